#pragma once
// Small Windows metafiles made by hand for the picture tests: a red square on white as a
// placeable WMF and as an EMF. Written little-endian, record by record.
#include <QByteArray>
#include <QtEndian>
#include <initializer_list>

namespace MetafileSamples {

inline void Put16(QByteArray& out, int value) {
  char bytes[2];
  qToLittleEndian<quint16>(quint16(value), bytes);
  out.append(bytes, 2);
}
inline void Put32(QByteArray& out, qint64 value) {
  char bytes[4];
  qToLittleEndian<quint32>(quint32(value), bytes);
  out.append(bytes, 4);
}

// A WMF record: size in 16-bit words, function, parameters.
inline void WmfRecord(QByteArray& out, int function, std::initializer_list<int> parameters) {
  Put32(out, 3 + qint64(parameters.size()));
  Put16(out, function);
  for (int p : parameters) Put16(out, p);
}

// A placeable WMF whose page is `width` by `height` logical units (96 to the inch) with a
// red filled rectangle from (left, top) to (right, bottom) on it.
inline QByteArray RedRectangleWmf(int width, int height, int left, int top, int right, int bottom) {
  QByteArray records;
  WmfRecord(records, 0x020B, {0, 0});              // SETWINDOWORG
  WmfRecord(records, 0x020C, {height, width});     // SETWINDOWEXT y, x
  WmfRecord(records, 0x02FC, {0, 0x00FF, 0, 0});   // CREATEBRUSHINDIRECT solid, red
  WmfRecord(records, 0x012D, {0});                 // SELECTOBJECT
  WmfRecord(records, 0x041B, {bottom, right, top, left});  // RECTANGLE b,r,t,l
  WmfRecord(records, 0x0000, {});                  // EOF
  QByteArray header;
  Put16(header, 1);   // memory metafile
  Put16(header, 9);   // header words
  Put16(header, 0x0300);
  Put32(header, (18 + records.size()) / 2);
  Put16(header, 1);   // objects
  Put32(header, 7);   // largest record
  Put16(header, 0);
  QByteArray placeable;
  Put32(placeable, 0x9AC6CDD7);
  Put16(placeable, 0);
  for (int v : {0, 0, width, height}) Put16(placeable, v);
  Put16(placeable, 96);  // units per inch
  Put32(placeable, 0);
  quint16 checksum = 0;
  for (int k = 0; k < 20; k += 2) checksum ^= qFromLittleEndian<quint16>(placeable.constData() + k);
  Put16(placeable, checksum);
  return placeable + header + records;
}

// A placeable WMF of `size` by `size` logical units with a red filled square in the middle.
inline QByteArray RedSquareWmf(int size = 100) {
  return RedRectangleWmf(size, size, size / 4, size / 4, size * 3 / 4, size * 3 / 4);
}

// An EMF of `size` by `size` pixels with a red filled square inside; with `extra`, that many
// more small squares after it (a blow-up: a small file that is costly to draw).
inline QByteArray RedSquareEmf(int size = 100, int extra = 0) {
  QByteArray records;
  Put32(records, 39); Put32(records, 24); Put32(records, 1);        // CREATEBRUSHINDIRECT, handle 1
  Put32(records, 0); Put32(records, 0x000000FF); Put32(records, 0);  // solid, red
  Put32(records, 37); Put32(records, 12); Put32(records, 1);         // SELECTOBJECT 1
  Put32(records, 43); Put32(records, 24);                            // RECTANGLE
  for (int v : {size / 4, size / 4, size * 3 / 4, size * 3 / 4}) Put32(records, v);
  for (int k = 0; k < extra; ++k) {
    const int x = k * 7 % qMax(1, size - 10), y = k * 13 % qMax(1, size - 10);
    Put32(records, 43); Put32(records, 24);
    for (int v : {x, y, x + 10, y + 10}) Put32(records, v);
  }
  Put32(records, 14); Put32(records, 20); Put32(records, 0); Put32(records, 16); Put32(records, 20);  // EOF
  QByteArray header;
  Put32(header, 1); Put32(header, 88);
  for (int v : {0, 0, size - 1, size - 1}) Put32(header, v);            // bounds, pixels
  for (int v : {0, 0, size * 2646 / 100, size * 2646 / 100}) Put32(header, v);  // frame, 0.01 mm at 96 dpi
  Put32(header, 0x464D4520);
  Put32(header, 0x10000);
  Put32(header, 88 + records.size());
  Put32(header, 5 + extra);         // records, with the header
  Put16(header, 2); Put16(header, 0);
  Put32(header, 0); Put32(header, 0); Put32(header, 0);
  Put32(header, 1024); Put32(header, 768);   // reference device, pixels
  Put32(header, 271); Put32(header, 203);    // and millimetres
  return header + records;
}

}  // namespace MetafileSamples
