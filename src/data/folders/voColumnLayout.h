#pragma once
// How a folder stores its View All arrangement: 28 integers column1..column28 of its FOLDERS
// row, each packing visibility (bit 24), the field index shown there (bits 16-23) and the
// width in pixels (bits 0-15).
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

inline constexpr int LayoutPositions = 28;
inline constexpr int DefaultColumnWidth = 60;

struct TColumnLayout {
  bool Visible = true;
  int FieldIndex = 0;  // 0..27
  int Width = DefaultColumnWidth;
  bool operator==(const TColumnLayout&) const = default;
};

using TFolderLayout = std::array<TColumnLayout, 28>;

// The width is kept as its size, at most 65535, so it never reaches the field index.
int EncodeColumn(bool visible, int fieldIndex, int width);
// The arrangement of position 1..28 from its stored value; null, negative or a field index
// beyond 27 (a damaged row) gives the default for that position.
TColumnLayout DecodeColumn(int position, const QVariant& stored);
// "column1" .. "column28".
QString LayoutColumnName(int position);
// The stored value of position 1..28 in the default arrangement.
int DefaultColumnValue(int position);

// Writes the default arrangement into a folder's row. False (with a reason) on failure.
[[nodiscard]] bool SaveDefaultColumns(const QSqlDatabase& db, int folderKey, QString* error = nullptr);

// Every position visible, showing field N - 1, 60 pixels wide.
TFolderLayout DefaultLayout();
// The arrangement of the 28 stored values. Null values take their position's default; an
// arrangement that does not show every field exactly once, or holds a value that is no
// packing of ours, is read as the default arrangement, so no column is ever lost.
TFolderLayout DecodeLayout(const QVariantList& stored);
// A folder's arrangement; nothing when there is no such folder or it could not be read.
std::optional<TFolderLayout> LoadColumnLayout(const QSqlDatabase& db, int folderKey, QString* error = nullptr);
// Writes an arrangement into the folder's row with that key. False (with a reason) on failure.
[[nodiscard]] bool SaveColumnLayout(const QSqlDatabase& db, int folderKey, const TFolderLayout& layout, QString* error = nullptr);
