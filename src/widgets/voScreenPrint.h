#pragma once
// "&Print" of a screen: a picture of the screen as it is displayed, scaled to the printed page
// with its proportions kept.
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPixmap;
class QWidget;
class TDesktop;

// Asks for the printer (on the given page) and prints the screen's picture; false when the
// user cancelled or the printer failed (the user has been told).
bool PrintScreenPicture(TDesktop& desktop, const QPageLayout& page, QWidget& screen, const QString& documentName);

// Draws a picture on the device's printable area, as large as it fits without distortion, at
// the top and centred across. False when the device could not be painted on.
bool DrawScaledPicture(QPagedPaintDevice& device, const QPixmap& picture);
