#include "widgets/voThumbnailCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QtEndian>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "base/voCommon.h"

namespace {

// The tag of the thumbnails this program writes. Its number changes when the drawing of a
// kind of picture changes, so thumbnails made by the earlier drawing are made again: "Arcavo"
// alone drew metafiles stretched out of proportion.
const QString SoftwareTag = QStringLiteral("Arcavo 2");

QString SizeFolder(TThumbnailSize size) {
  return size == TThumbnailSize::Large ? QStringLiteral("large") : QStringLiteral("normal");
}

QString FileUri(const QString& fileName) {
  return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded());
}

QString MTimeText(const QFileInfo& file) {
  return QString::number(file.lastModified().toSecsSinceEpoch());
}

// A zTXt chunk's text: a zlib stream, which qUncompress takes after a four-byte size hint.
QByteArray InflatedText(const QByteArray& stream) {
  // The cache's texts are a path and a few numbers: anything larger is no text of ours.
  if (stream.size() > 16 * 1024) return {};
  QByteArray sized(4, '\0');
  qToBigEndian<quint32>(quint32(stream.size() * 4), sized.data());
  return qUncompress(sized + stream);
}

// The tEXt and zTXt chunks before the pixels. Qt's reader cuts keys at their first colon, and
// every key of the cache has two; its writer compresses any text longer than 40 characters,
// so a file URI is usually zTXt.
QHash<QByteArray, QByteArray> PngTexts(const QByteArray& png) {
  QHash<QByteArray, QByteArray> texts;
  if (!png.startsWith("\x89PNG\r\n\x1a\n")) return texts;
  qsizetype at = 8;
  while (at + 12 <= png.size()) {
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    const QByteArray type = png.mid(at + 4, 4);
    if (type == "IDAT" || type == "IEND" || length > quint32(png.size() - at - 12)) break;
    if (type == "tEXt") {
      const QByteArray data = png.mid(at + 8, length);
      const qsizetype zero = data.indexOf('\0');
      if (zero > 0) texts.insert(data.left(zero), data.mid(zero + 1));
    } else if (type == "zTXt") {
      const QByteArray data = png.mid(at + 8, length);
      const qsizetype zero = data.indexOf('\0');
      // One compression method is defined: 0, deflate.
      if (zero > 0 && zero + 1 < data.size() && data.at(zero + 1) == '\0')
        texts.insert(data.left(zero), InflatedText(data.mid(zero + 2)));
    }
    at += 12 + qsizetype(length);
  }
  return texts;
}

}  // namespace

QString ThumbnailCacheFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails");
}

QString CachedThumbnailPath(const QString& fileName, TThumbnailSize size) {
  const QByteArray md5 = QCryptographicHash::hash(FileUri(fileName).toUtf8(), QCryptographicHash::Md5).toHex();
  return ThumbnailCacheFolder() + QLatin1Char('/') + SizeFolder(size) + QLatin1Char('/') +
         QString::fromLatin1(md5) + QStringLiteral(".png");
}

QImage ReadCachedThumbnail(const QString& fileName, TThumbnailSize size) {
  const QFileInfo file(fileName);
  QFile cached(CachedThumbnailPath(fileName, size));
  if (!cached.open(QIODevice::ReadOnly)) return {};
  const QByteArray png = cached.readAll();
  // The texts come before the pixels, so a stale thumbnail is found without decoding it.
  const QHash<QByteArray, QByteArray> texts = PngTexts(png);
  if (QString::fromUtf8(texts.value("Thumb::URI")) != FileUri(fileName) ||
      QString::fromLatin1(texts.value("Thumb::MTime")) != MTimeText(file))
    return {};
  // A metafile's thumbnail is taken only from this program's current drawing of it.
  if (IsMetafileExtension(ImageExtension(fileName)) && QString::fromUtf8(texts.value("Software")) != SoftwareTag)
    return {};
  return QImage::fromData(png, "PNG");
}

void WriteCachedThumbnail(const QString& fileName, TThumbnailSize size, const QImage& thumbnail) {
  if (thumbnail.isNull()) return;
  const QFileInfo file(fileName);
  const int edge = int(size);
  QImage image = thumbnail.width() > edge || thumbnail.height() > edge
                     ? thumbnail.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     : thumbnail;
  image.setText(QStringLiteral("Thumb::URI"), FileUri(fileName));
  image.setText(QStringLiteral("Thumb::MTime"), MTimeText(file));
  image.setText(QStringLiteral("Thumb::Size"), QString::number(file.size()));
  image.setText(QStringLiteral("Software"), SoftwareTag);
  const QString target = CachedThumbnailPath(fileName, size);
  const QString folder = QFileInfo(target).absolutePath();
  // The cache shows what the user's pictures are of: only the user may look into it.
  if (!QDir().mkpath(folder)) return;
  QFile::setPermissions(ThumbnailCacheFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return;
  out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QImageWriter writer(&out, "png");
  // A lighter deflate: a third of the time of the default for a tenth more bytes, which
  // matters when the writes sit beside decodes at an eighth of the size.
  writer.setQuality(70);
  if (!writer.write(image)) return out.cancelWriting();
  out.commit();
}
