#include "common/voPictureLoad.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

int LoadPicture(QLabel& control, const QString& fileName) {
  QImageReader reader(fileName);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) return 63;
  control.setPixmap(QPixmap::fromImage(image));
  control.setVisible(true);
  return 0;
}

int LoadJpegPicture(QLabel& control, const QString& fileName) {
  // Qt decodes a JPEG at full size, in colour and at best quality, without progressive
  // display, which is all this variant adds.
  return LoadPicture(control, fileName);
}
