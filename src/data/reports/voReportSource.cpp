/*
 * Reads a report's records in two steps, using the item rowset's condition and its bound
 * parameters. ReadReportData runs one query for the count and both grand totals, then a second for
 * the item keys in print order, stepping progress and allowing cancellation. ReadReportRows later
 * takes any slice of those keys and turns the matching items into printable texts placed in key
 * order. All three queries bind the same parameters positionally, after a WHERE text built from
 * the same condition.
 */
#include "data/reports/voReportSource.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "base/voCommon.h"
#include "base/voProgress.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "data/items/voItemColumns.h"
#include "data/items/voItemRecord.h"
#include "data/items/voItemRowset.h"
#include "data/items/voTotals.h"

namespace {

QString ReadFailure(const QSqlQuery& query) {
  return QStringLiteral("The items of the report could not be read. The database reported: ") + LogFailedSql(query);
}

// Keys are read in steps of this many, so the work can show how far it is and stop.
constexpr int KeyStep = 10000;

}  // namespace

TReportDataResult ReadReportData(TDatabase& database, const TReportQuery& query, TProgress* progress) {
  TReportDataResult result;
  // An empty condition becomes 0, so the queries match no rows instead of every item.
  const QString where = query.Where.isEmpty() ? QStringLiteral("0") : query.Where;

  QSqlQuery sums(database.Connection());
  sums.setForwardOnly(true);
  // TOTAL() skips nulls, and a product with a null factor is null: a missing factor adds nothing.
  sums.prepare(QStringLiteral("SELECT COUNT(*), TOTAL(FQty * FPrice), TOTAL(FQty * FEstimatedValue) "
                              "FROM Items WHERE ") + where);
  for (const QVariant& value : query.Parameters) sums.addBindValue(value);
  if (!sums.exec() || !sums.next()) {
    result.Error = ReadFailure(sums);
    return result;
  }
  // The count only sizes the key vector and the progress total; the keys query decides how many
  // keys are read.
  const qint64 count = sums.value(0).toLongLong();
  result.Data.GrandTotalCost = sums.value(1).toDouble();
  result.Data.GrandTotalValue = sums.value(2).toDouble();
  // Releases the first statement before the keys query runs on the same connection.
  sums.finish();
  if (progress) progress->SetTotal(count);

  QSqlQuery keys(database.Connection());
  keys.setForwardOnly(true);
  // The rowset's order, ties and the natural order in key order: the order the screen shows.
  if (!keys.prepare(QStringLiteral("SELECT FItemKey FROM Items WHERE ") + where + QStringLiteral(" ORDER BY ") +
                    ItemOrderSql(query.Order))) {
    result.Error = ReadFailure(keys);
    return result;
  }
  for (const QVariant& value : query.Parameters) keys.addBindValue(value);
  if (!keys.exec()) {
    result.Error = ReadFailure(keys);
    return result;
  }
  std::vector<qint64>& read = result.Data.Keys;
  read.reserve(size_t(count));
  while (keys.next()) {
    read.push_back(keys.value(0).toLongLong());
    // Progress is stepped every 10,000 keys. If Step returns false, reading stops with Cancelled
    // set, Ok false and the keys read so far.
    if (progress && read.size() % KeyStep == 0 && !progress->Step(qint64(read.size()))) {
      result.Cancelled = true;
      return result;
    }
  }
  // next() also returns false on a failure, so the error is checked after the loop.
  if (keys.lastError().isValid()) {
    result.Error = ReadFailure(keys);
    return result;
  }
  if (progress) progress->Step(qint64(read.size()));
  result.Ok = true;
  return result;
}

bool ReadReportRows(TDatabase& database, std::span<const qint64> keys, std::vector<TReportRow>& rows,
                    QString& error) {
  rows.clear();
  // Every key gets an empty row first, so a key whose item is not returned keeps an empty row in
  // its place.
  rows.resize(keys.size());
  if (keys.empty()) return true;
  QStringList marks;
  marks.reserve(qsizetype(keys.size()));
  // One placeholder per key, so 3 keys give "IN (?,?,?)".
  for (size_t i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
  QSqlQuery query(database.Connection());
  query.setForwardOnly(true);
  query.prepare(QStringLiteral("SELECT FItemKey, FItem, FSerialNumber, FDateAcquired, FQty, FPrice, FEstimatedValue "
                               "FROM Items WHERE FItemKey IN (%1)")
                    .arg(marks.join(QLatin1Char(','))));
  for (qint64 key : keys) query.addBindValue(key);
  if (!query.exec()) {
    error = ReadFailure(query);
    return false;
  }
  QHash<qint64, qsizetype> place;
  place.reserve(qsizetype(keys.size()));
  // With a duplicate key the later position wins, and the earlier row stays empty.
  for (size_t i = 0; i < keys.size(); ++i) place.insert(keys[i], qsizetype(i));
  const auto text = [](const QVariant& value) {
    // A line break would draw a second line over the record's next field.
    return value.isNull() ? QString() : value.toString().simplified();
  };
  const auto number = [](const QVariant& value) { return value.isNull() ? QString() : PlainNumberText(value.toDouble()); };
  const auto money = [](const QVariant& value) { return value.isNull() ? QString() : MoneyText(value.toDouble()); };
  while (query.next()) {
    const auto at = place.constFind(query.value(0).toLongLong());
    if (at == place.cend()) continue;
    TItemRecord record;
    record.SetValue(ItemColumns::Qty, query.value(4));
    record.SetValue(ItemColumns::Price, query.value(5));
    // The totals are computed by TItemRecord from a record that holds only these three values.
    record.SetValue(ItemColumns::EstimatedValue, query.value(6));
    // Rows arrive in whatever order SQL gives them; the map puts each at its key's position.
    TReportRow& row = rows[size_t(*at)];
    using F = TReportField;
    row.Texts[int(F::Item)] = text(query.value(1));
    row.Texts[int(F::SerialNumber)] = text(query.value(2));
    row.Texts[int(F::DateAcquired)] = StoredDateText(query.value(3));
    row.Texts[int(F::Qty)] = number(query.value(4));
    row.Texts[int(F::Price)] = money(query.value(5));
    row.Texts[int(F::EstimatedValue)] = money(query.value(6));
    row.Texts[int(F::TotalCost)] = MoneyText(record.CalcTotalCost());
    // The totals always get a money text, even when a factor is null.
    row.Texts[int(F::TotalValue)] = MoneyText(record.CalcTotalValue());
  }
  if (query.lastError().isValid()) {
    error = ReadFailure(query);
    return false;
  }
  return true;
}
