#pragma once
// How a folder stores its View All arrangement: 28 integers column1..column28 of its FOLDERS
// row, each packing visibility (bit 24), the field index shown there (bits 16-23) and the
// width in pixels (bits 0-15).
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

inline constexpr int LayoutPositions = 28;
inline constexpr int DefaultColumnWidth = 60;

struct TColumnLayout {
  bool Visible = true;
  int FieldIndex = 0;  // 0..27
  int Width = DefaultColumnWidth;
  bool operator==(const TColumnLayout&) const = default;
};

int EncodeColumn(bool visible, int fieldIndex, int width);
// The arrangement of position 1..28 from its stored value; null, negative or a field index
// beyond 27 (a damaged row) gives the default for that position.
TColumnLayout DecodeColumn(int position, const QVariant& stored);
// "column1" .. "column28".
QString LayoutColumnName(int position);
// The stored value of position 1..28 in the default arrangement.
int DefaultColumnValue(int position);

// Writes the default arrangement into a folder's row. False (with a reason) on failure.
bool SaveDefaultColumns(const QSqlDatabase& db, int folderKey, QString* error = nullptr);
