#pragma once
// What the metafile helper hands back to the program: a fixed header, then the pixels row by
// row, 4 bytes each (QImage::Format_ARGB32_Premultiplied). The side is capped, so the program
// knows before reading how much it can be sent at most and refuses anything past it.
#include <QByteArray>
#include <QSize>
#include <QtEndian>

namespace MetafileImage {

inline constexpr int LargestSide = 2048;
inline constexpr char Magic[8] = {'A', 'V', 'M', 'F', 'I', 'M', 'G', '1'};
inline constexpr qsizetype HeaderBytes = 16;
inline constexpr qsizetype LargestOutput = HeaderBytes + qsizetype(LargestSide) * LargestSide * 4;

inline QByteArray Header(QSize size) {
  QByteArray header(Magic, 8);
  char number[4];
  qToLittleEndian<quint32>(quint32(size.width()), number);
  header.append(number, 4);
  qToLittleEndian<quint32>(quint32(size.height()), number);
  header.append(number, 4);
  return header;
}

// The image's size from a header, or an invalid size when the header is not one.
inline QSize ReadHeader(const QByteArray& bytes) {
  if (bytes.size() < HeaderBytes || !bytes.startsWith(QByteArray(Magic, 8))) return {};
  const qint64 width = qFromLittleEndian<quint32>(bytes.constData() + 8);
  const qint64 height = qFromLittleEndian<quint32>(bytes.constData() + 12);
  if (width < 1 || height < 1 || width > LargestSide || height > LargestSide) return {};
  return QSize(int(width), int(height));
}

}  // namespace MetafileImage
