#pragma once
// The single definition of the database file: the five tables, their columns in order with
// their declared types and widths. SQLite keeps the declared type text, so the widths can be
// read back (PRAGMA table_info) by the upgrade and by the writers that refuse values longer
// than their column.
#include <QString>
#include <QStringList>
#include <span>

namespace Schema {

struct TColumn {
  const char* Name;
  const char* Type;  // declared type as created, e.g. "Text(50)", "DOUBLE", "LongText"
};

// Columns as a new file gets them (ITEMS.FItem and FState are widened by the upgrade).
std::span<const TColumn> ItemsColumns();
std::span<const TColumn> AddBookColumns();
std::span<const TColumn> ImagesColumns();
std::span<const TColumn> FoldersCreatedColumns();  // FFOLDERKEY, FFOLDER
std::span<const TColumn> CustomLabelsColumns();

// The statements that create each table.
QString CreateAddBookSql();
QString CreateFoldersSql();
QString CreateImagesSql();
QString CreateItemsSql();
QString CreateCustomLabelsSql();

// Width of a declared type: 50 for "Text(50)" or "Character(50)", 0 for types without one.
int DeclaredWidth(const QString& declaredType);

// Width of a column in its current (upgraded) layout, 0 when it has none or is unknown.
int CurrentWidth(const QString& table, const QString& column);

}  // namespace Schema
