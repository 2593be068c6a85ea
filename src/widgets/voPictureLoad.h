#pragma once
// Reading picture files of every kind the program shows, for the item pictures, the banner and
// the about box. ReadPicture has no windows and may run off the window's thread; the Load...
// functions put a picture into a label.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

class QLabel;

enum class TPictureStatus { Ok, Missing, Unsupported, Invalid };

struct TPictureRead {
  TPictureStatus Status = TPictureStatus::Invalid;
  QImage Image;
};

// Reads a picture, turned by its EXIF orientation. With a bound, it is decoded at no more
// than that size (proportions kept, never enlarged): JPEGs then decode at a fraction of their
// size, which is far quicker and smaller. WMF and EMF are drawn by the metafile converter.
TPictureRead ReadPicture(const QString& fileName, const QSize& bound = {});
// What to tell the user of a failed read: message 50, 52 or 63; empty for success.
QString PictureReadMessage(const TPictureRead& read, const QString& fileName);

// The metafile converter (a program beside this one) and a run of it, which draws the picture
// in its own process no larger than `bound` (and never past 2048 pixels on a side); nothing
// when it fails, crashes, takes longer than the limit or sends more than such an image.
QString MetafileHelperPath();
std::optional<QImage> DrawMetafile(const QString& fileName, const QSize& bound = {}, int timeLimitMs = 5000);

// 0 on success, 63 when the file cannot be read as a picture. A label with a size is filled
// with the picture shrunk to that size at most.
int LoadPicture(QLabel& control, const QString& fileName);
int LoadJpegPicture(QLabel& control, const QString& fileName);
