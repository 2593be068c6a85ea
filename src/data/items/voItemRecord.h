#pragma once
// One row of ITEMS as the item screen sees it: every column in the table's order, plus the
// two calculated totals, which are never stored.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class TItemRecord {
public:
  TItemRecord();

  QVariant Value(int column) const;
  // By column name (any case); an invalid QVariant for a name that is not an ITEMS column.
  QVariant Value(const QString& columnName) const;
  void SetValue(int column, const QVariant& value);

  // 0 for a row that has not been stored yet.
  qint64 ItemKey() const;
  // 0 when the number is null.
  qint64 RecordNumber() const;
  QString Item() const;
  // FDateAcquired as stored (ISO text); an invalid date when empty.
  QDate DateAcquired() const;

  // Quantity times price and quantity times estimated value; a missing factor counts as 0,
  // so both are always numbers, never null.
  double CalcTotalCost() const;
  double CalcTotalValue() const;

  // Set on a row that could not be read: the words to show instead of its (empty) values.
  QString ReadError() const { return Unread; }
  void SetReadError(const QString& error) { Unread = error; }

  friend bool operator==(const TItemRecord&, const TItemRecord&) = default;

private:
  QList<QVariant> Values;
  QString Unread;
};
