/*
 * Holds one ITEMS row as a list of QVariants sized to the column count. Values can be read by
 * position or by name, with range checks, and there are typed getters for the key, record number,
 * item text and acquisition date. The two totals are worked out from Qty with Price or with
 * EstimatedValue.
 */
#include "data/items/voItemRecord.h"

#include "data/items/voItemColumns.h"

TItemRecord::TItemRecord() { Values.resize(ItemColumns::Count()); }

QVariant TItemRecord::Value(int column) const {
  // A position out of range, including -1 from an unknown name, gives an invalid QVariant.
  return column >= 0 && column < Values.size() ? Values.at(column) : QVariant();
}

QVariant TItemRecord::Value(const QString& columnName) const { return Value(ItemColumns::IndexOf(columnName)); }

void TItemRecord::SetValue(int column, const QVariant& value) {
  // Positions out of range are ignored, so the list never changes size.
  if (column >= 0 && column < Values.size()) Values[column] = value;
}

qint64 TItemRecord::ItemKey() const { return Values.at(ItemColumns::ItemKey).toLongLong(); }

qint64 TItemRecord::RecordNumber() const { return Values.at(ItemColumns::RecordNumber).toLongLong(); }

QString TItemRecord::Item() const { return Values.at(ItemColumns::Item).toString(); }

QDate TItemRecord::DateAcquired() const {
  const QString text = Values.at(ItemColumns::DateAcquired).toString();
  // Only the first ten characters are parsed, so a stored value with a time after the day still
  // yields the day.
  return QDate::fromString(text.left(10), Qt::ISODate);
}

// A missing factor gives a plain 0 (not the -0 a negative price times 0 would give).
static double Product(const QVariant& quantity, const QVariant& each) {
  // If either factor is null, the result is 0. Example: Qty 3 and Price 2.5 give 7.5; Qty 3 and a
  // null Price give 0.
  if (quantity.isNull() || each.isNull()) return 0.0;
  return quantity.toDouble() * each.toDouble();
}

double TItemRecord::CalcTotalCost() const {
  return Product(Values.at(ItemColumns::Qty), Values.at(ItemColumns::Price));
}

double TItemRecord::CalcTotalValue() const {
  return Product(Values.at(ItemColumns::Qty), Values.at(ItemColumns::EstimatedValue));
}
