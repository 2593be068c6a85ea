#include "widgets/voPictureLoad.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSvgRenderer>

#include "base/voCommon.h"
#include "base/voMessages.h"

namespace {

const char* const HelperName = "arcavo-metafile";
// A drawing without a bound is rendered no larger than this, so a metafile that claims to be
// huge cannot claim the memory with it.
constexpr int LargestDrawing = 4096;

QSize Shrunk(const QSize& size, const QSize& bound) {
  if (!bound.isValid() || bound.isEmpty()) return size;
  if (size.width() <= bound.width() && size.height() <= bound.height()) return size;
  return size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

TPictureRead ReadDrawing(const QString& fileName, const QSize& bound) {
  const std::optional<QByteArray> svg = ConvertMetafileToSvg(fileName);
  if (!svg) return {TPictureStatus::Invalid, {}};
  QSvgRenderer renderer(*svg);
  if (!renderer.isValid() || renderer.defaultSize().isEmpty()) return {TPictureStatus::Invalid, {}};
  const QSize size = Shrunk(Shrunk(renderer.defaultSize(), bound), QSize(LargestDrawing, LargestDrawing));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  return {TPictureStatus::Ok, image};
}

}  // namespace

QString MetafileHelperPath() { return HelperProgramPath(QLatin1String(HelperName)); }

std::optional<QByteArray> ConvertMetafileToSvg(const QString& fileName, int timeLimitMs) {
  QProcess helper;
  helper.setStandardErrorFile(QProcess::nullDevice());
  helper.start(MetafileHelperPath(), {fileName}, QIODevice::ReadOnly);
  if (!helper.waitForStarted()) return std::nullopt;
  QByteArray svg;
  QDeadlineTimer deadline(timeLimitMs);
  // Read as it comes, so a large drawing never fills the pipe and stalls the helper.
  while (helper.state() != QProcess::NotRunning) {
    if (deadline.hasExpired()) {
      helper.kill();
      helper.waitForFinished(-1);
      return std::nullopt;
    }
    helper.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 100)));
    svg += helper.readAllStandardOutput();
  }
  svg += helper.readAllStandardOutput();
  if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0 || svg.isEmpty()) return std::nullopt;
  return svg;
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
