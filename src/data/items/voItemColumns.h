#pragma once
// The fixed lists that item conditions and orders may use: the ITEMS columns and the
// comparison operators. Nothing outside these lists ever reaches an item statement as SQL.
#include <QString>
#include <QStringList>

namespace ItemColumns {

// Positions of the ITEMS columns in the table's order.
enum : int {
  RecordNumber = 0,
  ItemKey = 1,
  ItemFolderKey = 2,
  Item = 3,
  DateAcquired = 5,
  Qty = 6,
  Price = 7,
  EstimatedValue = 8,
  Comments = 22,
  Contact = 32,
};

int Count();
// The column's name as the table spells it.
QString Name(int index);
// Position of a column name (any case), or -1 when it is not an ITEMS column.
int IndexOf(const QString& name);
bool IsItemsColumn(const QString& name);
// The 30 columns a user may change (all but the record number and the two keys).
bool IsUserColumn(int index);
bool IsNumberColumn(int index);
// Most characters the column holds in its current layout; 0 when unlimited or not text.
int MaxLength(int index);

// "=", ">", "<", ">=", "<=", "<>" and "Like": the only operators an item condition may use.
const QStringList& ComparisonOperators();
bool IsComparisonOperator(const QString& op);

}  // namespace ItemColumns
