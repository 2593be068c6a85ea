#pragma once
// The desktop's shared thumbnail cache (~/.cache/thumbnails): one PNG per picture and size,
// named by the MD5 of the picture's file URI, carrying the URI and the picture's modification
// time, so file managers and this program reuse each other's thumbnails.
#include <QImage>
#include <QString>

enum class TThumbnailSize { Normal = 128, Large = 256 };

// The cache's folder; it follows XDG_CACHE_HOME.
QString ThumbnailCacheFolder();
QString CachedThumbnailPath(const QString& fileName, TThumbnailSize size);
// The cached thumbnail when it is there and was made from the file as it is now; else null.
QImage ReadCachedThumbnail(const QString& fileName, TThumbnailSize size);
// Stores a thumbnail made from the file (shrunk to the size first when larger). Best effort:
// a cache that cannot be written costs only speed.
void WriteCachedThumbnail(const QString& fileName, TThumbnailSize size, const QImage& thumbnail);
