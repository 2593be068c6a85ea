/*
 * Builds, once, a table of the ITEMS columns from Schema::ItemsColumns(): their names, a
 * case-folded map from name to position, and their current widths. Every look-up is answered from
 * that table. The file also holds the fixed list of comparison operators.
 */
#include "data/items/voItemColumns.h"

#include <QHash>

#include "base/voCommon.h"
#include "data/db/voSchema.h"

namespace ItemColumns {

namespace {

struct TColumnTable {
  QStringList Names;
  QHash<QString, int> ByFoldedName;
  QList<int> Widths;
  TColumnTable() {
    for (const Schema::TColumn& column : Schema::ItemsColumns()) {
      const QString name = QString::fromLatin1(column.Name);
      // Inserted before Names grows, so Names.size() is the position this column is about to take.
      ByFoldedName.insert(FoldAsciiCase(name), int(Names.size()));
      Widths << Schema::CurrentWidth(QStringLiteral("Items"), name);
      Names << name;
    }
  }
};

const TColumnTable& Table() {
  // A function-local static: it is built on first use, and C++ makes that first initialization
  // thread-safe.
  static const TColumnTable table;
  return table;
}

}  // namespace

int Count() { return int(Table().Names.size()); }

// A position out of range, including the -1 that IndexOf returns, gives an empty name instead of
// failing.
QString Name(int index) { return index >= 0 && index < Count() ? Table().Names.at(index) : QString(); }

int IndexOf(const QString& name) { return Table().ByFoldedName.value(FoldAsciiCase(name), -1); }

bool IsItemsColumn(const QString& name) { return IndexOf(name) >= 0; }

bool IsUserColumn(int index) {
  // Also false for -1, so an unknown name passed through IndexOf never counts as a user column.
  return index >= 0 && index < Count() && index != RecordNumber && index != ItemKey && index != ItemFolderKey;
}

bool IsNumberColumn(int index) { return index == Qty || index == Price || index == EstimatedValue; }

int MaxLength(int index) { return index >= 0 && index < Count() ? Table().Widths.at(index) : 0; }

const QStringList& ComparisonOperators() {
  static const QStringList operators{QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),
                                     QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                     QStringLiteral("Like")};
  return operators;
}

bool IsComparisonOperator(const QString& op) {
  for (const QString& known : ComparisonOperators())
    if (SameTextIgnoringCase(op, known)) return true;
  return false;
}

}  // namespace ItemColumns
