/*
 * Prints a picture of a screen. PrintScreenPicture grabs the widget, asks for a printer on the
 * given page, and hands the grab to DrawScaledPicture, which paints it into the printable area.
 */
#include "widgets/voScreenPrint.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

#include "base/TDesktop.h"

bool DrawScaledPicture(QPagedPaintDevice& device, const QPixmap& picture) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The viewport is the device's printable area in device units.
  const QRect area = painter.viewport();
  QSize size = picture.size();
  size.scale(area.size(), Qt::KeepAspectRatio);
  // A 400×800 picture on a 4800×6800 area scales by 8.5 to 3400×6800 and is placed 700 units in
  // from the left.
  const QRect target(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(), size.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(target, picture);
  return painter.end();
}

bool PrintScreenPicture(TDesktop& desktop, const QPageLayout& page, QWidget& screen, const QString& documentName) {
  // Taken before the print dialog covers the screen.
  const QPixmap picture = screen.grab();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(page);
  printer.setDocName(documentName);
  if (!desktop.ChoosePrinter(printer)) return false;
  if (DrawScaledPicture(printer, picture)) return true;
  // The message names the output file when printing to PDF, and the printer otherwise.
  desktop.MessageBox(QStringLiteral("The screen could not be printed: the printer \"%1\" could not be started.")
                         .arg(printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                             : printer.printerName()),
                     TMsgKind::Error, TButtons::OK);
  return false;
}
