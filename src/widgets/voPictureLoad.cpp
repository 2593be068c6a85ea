#include "widgets/voPictureLoad.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <cstring>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "base/voMetafileImage.h"

namespace {

const char* const HelperName = "arcavo-metafile";

QSize Shrunk(const QSize& size, const QSize& bound) {
  if (!bound.isValid() || bound.isEmpty()) return size;
  if (size.width() <= bound.width() && size.height() <= bound.height()) return size;
  return size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

TPictureRead ReadDrawing(const QString& fileName, const QSize& bound) {
  std::optional<QImage> image = DrawMetafile(fileName, bound);
  if (!image) return {TPictureStatus::Invalid, {}};
  return {TPictureStatus::Ok, std::move(*image)};
}

}  // namespace

QString MetafileHelperPath() { return HelperProgramPath(QLatin1String(HelperName)); }

std::optional<QImage> DrawMetafile(const QString& fileName, const QSize& bound, int timeLimitMs) {
  const int side = MetafileImage::LargestSide;
  const QSize box = bound.isValid() && !bound.isEmpty() ? bound.boundedTo(QSize(side, side)) : QSize(side, side);
  QProcess helper;
  helper.setStandardErrorFile(QProcess::nullDevice());
  helper.start(MetafileHelperPath(), {fileName, QString::number(box.width()), QString::number(box.height())},
               QIODevice::ReadOnly);
  if (!helper.waitForStarted()) return std::nullopt;
  QByteArray bytes;
  QDeadlineTimer deadline(timeLimitMs);
  // Read as it comes, so the image never fills the pipe and stalls the helper; more than the
  // largest image it may send means something is wrong, and it is stopped there.
  const auto stop = [&helper] {
    helper.kill();
    helper.waitForFinished(-1);
    return std::nullopt;
  };
  while (helper.state() != QProcess::NotRunning) {
    if (deadline.hasExpired()) return stop();
    helper.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 100)));
    bytes += helper.readAllStandardOutput();
    if (bytes.size() > MetafileImage::LargestOutput) return stop();
  }
  bytes += helper.readAllStandardOutput();
  if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) return std::nullopt;
  const QSize size = MetafileImage::ReadHeader(bytes);
  if (!size.isValid() || size.width() > box.width() || size.height() > box.height() ||
      bytes.size() != MetafileImage::HeaderBytes + qsizetype(size.width()) * size.height() * 4)
    return std::nullopt;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return std::nullopt;
  const char* pixels = bytes.constData() + MetafileImage::HeaderBytes;
  for (int y = 0; y < size.height(); ++y)
    std::memcpy(image.scanLine(y), pixels + qsizetype(y) * size.width() * 4, size_t(size.width()) * 4);
  return image;
}

TPictureRead ReadPicture(const QString& fileName, const QSize& bound) {
  const QFileInfo file(fileName);
  if (!file.isFile()) return {TPictureStatus::Missing, {}};
  const QString extension = ImageExtension(fileName);
  if (!IsImageExtension(extension)) return {TPictureStatus::Unsupported, {}};
  if (IsMetafileExtension(extension)) return ReadDrawing(fileName, bound);

  QImageReader reader(fileName);
  reader.setAutoTransform(true);
  const QSize stored = reader.size();  // before the EXIF turn
  if (stored.isValid() && bound.isValid() && !bound.isEmpty()) {
    QSize box = bound;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) box.transpose();
    const QSize target = Shrunk(stored, box);
    if (target != stored) reader.setScaledSize(target);
  }
  QImage image = reader.read();
  if (image.isNull()) return {TPictureStatus::Invalid, {}};
  // A damaged file may decode to another size than its header states, which the reader's
  // scaling went by: the bound holds anyway.
  const QSize fitted = Shrunk(image.size(), bound);
  if (fitted != image.size()) image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return {TPictureStatus::Ok, std::move(image)};
}

QString PictureReadMessage(const TPictureRead& read, const QString& fileName) {
  switch (read.Status) {
    case TPictureStatus::Ok: return {};
    case TPictureStatus::Missing: return FormatMessage(50, fileName);
    case TPictureStatus::Unsupported: return FormatMessage(52, ImageExtension(fileName));
    case TPictureStatus::Invalid: break;
  }
  return FormatInvalidFileMessage(fileName, ImageKindWord(ImageExtension(fileName)));
}

int LoadPicture(QLabel& control, const QString& fileName) {
  // Only ever shrunk to the control, so there is no point decoding more than it shows.
  const QSize bound = control.size().isEmpty() ? QSize() : control.size() * control.devicePixelRatioF();
  TPictureRead read = ReadPicture(fileName, bound);
  if (read.Status != TPictureStatus::Ok) return 63;
  control.setPixmap(QPixmap::fromImage(read.Image));
  control.setVisible(true);
  return 0;
}

int LoadJpegPicture(QLabel& control, const QString& fileName) {
  // Qt decodes a JPEG in colour and at best quality, without progressive display, which is
  // all this variant adds.
  return LoadPicture(control, fileName);
}
