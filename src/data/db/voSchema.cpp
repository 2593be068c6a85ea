/*
 * Defines the five tables of the database file as static column lists of name and declared type,
 * and builds the CREATE TABLE text from them. The lists give a new file's layout. The Widened
 * table records the widths the upgrade step sets afterwards, and CurrentWidth merges the two so
 * writers can check a value's length against the column as it is after the upgrade. Table and
 * column lookups ignore case, as SQLite does.
 */
#include "data/db/voSchema.h"

#include <QRegularExpression>
#include <array>

#include "base/voCommon.h"

namespace Schema {
namespace {

// The counter type: keys are assigned by the database and never reused.
constexpr const char* Counter = "INTEGER PRIMARY KEY AUTOINCREMENT";

// The element count in the type must equal the entries listed: missing ones would be left with
// null names and types.
constexpr std::array<TColumn, 33> Items{{
    {"FRecordNumber", "INT"},       {"FItemKey", Counter},          {"FItemFolderKey", "INT"},
    {"FItem", "Text(50)"},          {"FSerialNumber", "Text(50)"},  {"FDateAcquired", "Date"},
    {"FQty", "DOUBLE"},             {"FPrice", "DOUBLE"},           {"FEstimatedValue", "DOUBLE"},
    {"FMaker", "Text(50)"},         {"FPeriod1", "Text(50)"},       {"FPeriod2", "Text(50)"},
    {"FMakerAddr1", "Text(50)"},    {"FMakerAddr2", "Text(50)"},    {"FCity", "Text(50)"},
    {"FState", "Text(2)"},          {"FZip", "Text(10)"},           {"FCountry", "Text(50)"},
    {"FProvince", "Text(50)"},      {"FCounty", "Text(50)"},        {"FUno", "Text(10)"},
    {"FDescription", "Text(255)"},  {"FComments", "LongText"},      {"FMaterial", "Text(50)"},
    {"FDesign", "Text(50)"},        {"FFeatures", "Text(255)"},     {"FHeight", "Text(50)"},
    {"FWidth", "Text(50)"},         {"FPrimaryColor", "Text(25)"},  {"FSecondaryColor", "Text(25)"},
    {"FAutographed", "Text(50)"},   {"FCondition", "Text(25)"},     {"FContact", "Text(25)"},
}};

constexpr std::array<TColumn, 24> AddBook{{
    {"FKEY", Counter},            {"FLNAME", "Text(35)"},     {"FFNAME", "Text(35)"},
    {"FTITLE", "Text(5)"},        {"FADDR1", "Text(35)"},     {"FADDR2", "Text(35)"},
    {"FCITY", "Text(35)"},        {"FSTATE", "Text(2)"},      {"FZIP", "Text(10)"},
    {"FHOMEPHONE", "Text(15)"},   {"FHOMEFAX", "Text(15)"},   {"FCOMPANY", "Text(35)"},
    {"FCOMPADDR1", "Text(35)"},   {"FCOMPADDR2", "Text(35)"}, {"FCOMPCITY", "Text(35)"},
    {"FCOMPSTATE", "Text(2)"},    {"FCOMPZIP", "Text(10)"},   {"FWORKPHONE", "Text(15)"},
    {"FEXT", "Text(10)"},         {"FWORKFAX", "Text(15)"},   {"FEMAIL", "Text(50)"},
    {"FWEBPAGE", "Text(50)"},     {"FCOMMENTS", "Text(255)"}, {"FCELLPHONE", "Text(15)"},
}};

constexpr std::array<TColumn, 4> Images{{
    {"FImageKey", Counter}, {"FItemFolderKey", "INT"}, {"FItemKey", "INT"}, {"FImage", "Text(255)"},
}};

constexpr std::array<TColumn, 2> Folders{{{"FFOLDERKEY", Counter}, {"FFOLDER", "Text(50)"}}};

// Built by a constexpr lambda: the case-blind key, then FL1 to FL28, making 29 columns.
constexpr std::array<TColumn, 29> CustomLabels = [] {
  std::array<TColumn, 29> columns{};
  // Set names are compared without regard to case, so the key is too: "Marbles" and
  // "marbles" cannot both be stored.
  columns[0] = {"FCollectibles", "Character(50) COLLATE NOCASE NOT NULL PRIMARY KEY"};
  constexpr const char* names[] = {"FL1",  "FL2",  "FL3",  "FL4",  "FL5",  "FL6",  "FL7",
                                   "FL8",  "FL9",  "FL10", "FL11", "FL12", "FL13", "FL14",
                                   "FL15", "FL16", "FL17", "FL18", "FL19", "FL20", "FL21",
                                   "FL22", "FL23", "FL24", "FL25", "FL26", "FL27", "FL28"};
  // names[i] goes to i + 1 because slot 0 holds the key. Example: FL28 lands at index 28.
  for (int i = 0; i < 28; ++i) columns[i + 1] = {names[i], "Character(50)"};
  return columns;
}();

// Widths after the upgrade, where they differ from creation.
struct TWidened {
  const char* Table;
  const char* Column;
  int Width;
};
// These entries must match the widths TSchemaUpgrade passes to WidenColumns for Items and AddBook,
// or the width checks would disagree with the file.
constexpr TWidened Widened[] = {
    {"Items", "FItem", 255},       {"Items", "FState", 25},       {"AddBook", "FADDR1", 255},
    {"AddBook", "FADDR2", 255},    {"AddBook", "FCITY", 255},     {"AddBook", "FCOMPANY", 255},
    {"AddBook", "FCOMPADDR1", 255}, {"AddBook", "FCOMPADDR2", 255}, {"AddBook", "FCOMPCITY", 255},
    {"AddBook", "FWEBPAGE", 255},
};

// Example: Folders gives "Create Table Folders (FFOLDERKEY INTEGER PRIMARY KEY AUTOINCREMENT,
// FFOLDER Text(50))".
QString CreateSql(const char* table, std::span<const TColumn> columns) {
  QStringList parts;
  for (const TColumn& column : columns)
    parts << QString::fromLatin1(column.Name) + QLatin1Char(' ') + QString::fromLatin1(column.Type);
  return QStringLiteral("Create Table %1 (%2)").arg(QLatin1String(table), parts.join(QStringLiteral(", ")));
}

}  // namespace

// The spans view the static arrays above, so they stay valid for the whole program.
std::span<const TColumn> ItemsColumns() { return Items; }
std::span<const TColumn> AddBookColumns() { return AddBook; }
std::span<const TColumn> ImagesColumns() { return Images; }
std::span<const TColumn> FoldersCreatedColumns() { return Folders; }
std::span<const TColumn> CustomLabelsColumns() { return CustomLabels; }

QString CreateAddBookSql() { return CreateSql("AddBook", AddBook); }
QString CreateFoldersSql() { return CreateSql("Folders", Folders); }
QString CreateImagesSql() { return CreateSql("Images", Images); }
QString CreateItemsSql() { return CreateSql("Items", Items); }
QString CreateCustomLabelsSql() { return CreateSql("CustomLabels", CustomLabels); }

// Only "text" or "character", in any case, followed by a parenthesised number at the start counts.
// "Text(50)" gives 50, "Character(50) COLLATE NOCASE …" gives 50, and "DOUBLE", "LongText" or
// "varchar(20)" give 0.
int DeclaredWidth(const QString& declaredType) {
  static const QRegularExpression width(QStringLiteral("^\\s*(text|character)\\s*\\(\\s*(\\d+)\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = width.match(declaredType);
  return match.hasMatch() ? match.captured(2).toInt() : 0;
}

// Lookup order: Widened first, then the Folders columns the upgrade adds, then the creation type.
// Example: Items/FItem gives 255, Items/FZip gives 10, Items/FQty gives 0. An unknown table leaves
// the span empty and gives 0.
int CurrentWidth(const QString& table, const QString& column) {
  for (const TWidened& w : Widened)
    if (SameTextIgnoringCase(table, QLatin1String(w.Table)) &&
        SameTextIgnoringCase(column, QLatin1String(w.Column)))
      return w.Width;
  std::span<const TColumn> columns;
  if (SameTextIgnoringCase(table, QStringLiteral("Items"))) columns = Items;
  else if (SameTextIgnoringCase(table, QStringLiteral("AddBook"))) columns = AddBook;
  else if (SameTextIgnoringCase(table, QStringLiteral("Images"))) columns = Images;
  else if (SameTextIgnoringCase(table, QStringLiteral("Folders"))) {
    // FCollectionOf and FChartField are added by the upgrade and are not in the created Folders
    // list. Other added columns such as FDateCreated and column1 fall through and give 0.
    if (SameTextIgnoringCase(column, QStringLiteral("FCollectionOf"))) return 50;
    if (SameTextIgnoringCase(column, QStringLiteral("FChartField"))) return 50;
    columns = Folders;
  } else if (SameTextIgnoringCase(table, QStringLiteral("CustomLabels"))) columns = CustomLabels;
  for (const TColumn& c : columns)
    if (SameTextIgnoringCase(column, QLatin1String(c.Name))) return DeclaredWidth(QLatin1String(c.Type));
  return 0;
}

}  // namespace Schema
