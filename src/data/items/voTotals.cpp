#include "data/items/voTotals.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>
#include <limits>

#include "base/voMessages.h"
#include "base/voCommon.h"
#include "base/voProgress.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"

namespace {

QString TotalsError(const QSqlQuery& query) {
  return QStringLiteral("The totals of this folder could not be computed. The database reported: ") +
         LogFailedSql(query);
}

}  // namespace

TTotalsResult ComputeFolderTotals(TDatabase& database, qint64 folderKey, TProgress* progress) {
  TTotalsResult result;
  QSqlQuery query(database.Connection());
  query.setForwardOnly(true);
  if (progress) {
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Items WHERE FItemFolderKey = ?"));
    query.addBindValue(folderKey);
    if (!query.exec() || !query.next()) {
      result.Error = TotalsError(query);
      return result;
    }
    progress->SetTotal(query.value(0).toLongLong());
  }
  // The folder is summed in slices along its index (data-entry order, then key), so long
  // work can report and stop between slices. Rows without a record number sort first and
  // cannot be sliced by it, so they make a slice of their own. TOTAL() skips nulls and gives
  // 0.0 for no rows, and a product with a null factor is null: so a missing quantity, price
  // or value adds nothing, as it should.
  const QString sums = QStringLiteral(
      "SELECT COUNT(*), TOTAL(FQty), TOTAL(FQty * FPrice), TOTAL(FQty * FEstimatedValue), "
      "MAX(FRecordNumber), MAX(FItemKey) FROM (SELECT FRecordNumber, FItemKey, FQty, FPrice, FEstimatedValue "
      "FROM Items WHERE FItemFolderKey = ? AND %1 ORDER BY FRecordNumber, FItemKey LIMIT %2)");
  const QString limit = QString::number(TotalsSliceRows);
  QSqlQuery unnumbered(database.Connection());
  unnumbered.setForwardOnly(true);
  unnumbered.prepare(sums.arg(QStringLiteral("FRecordNumber IS NULL"), QStringLiteral("-1")));
  QSqlQuery slice(database.Connection());
  slice.setForwardOnly(true);
  slice.prepare(sums.arg(QStringLiteral("(FRecordNumber, FItemKey) > (?, ?)"), limit));

  QVariant lastNumber = std::numeric_limits<qint64>::min();
  QVariant lastKey = std::numeric_limits<qint64>::min();
  for (bool first = true;; first = false) {
    QSqlQuery& step = first ? unnumbered : slice;
    step.addBindValue(folderKey);
    if (!first) {
      step.addBindValue(lastNumber);
      step.addBindValue(lastKey);
    }
    if (!step.exec() || !step.next()) {
      result.Error = TotalsError(step);
      return result;
    }
    const qint64 rows = step.value(0).toLongLong();
    result.Totals.Records += rows;
    result.Totals.Items += step.value(1).toDouble();
    result.Totals.Cost += step.value(2).toDouble();
    result.Totals.Value += step.value(3).toDouble();
    if (!first) {
      lastNumber = step.value(4);
      lastKey = step.value(5);
    }
    step.finish();
    if (progress && !progress->Step(result.Totals.Records)) {
      result.Cancelled = true;
      return result;
    }
    if (!first && rows < TotalsSliceRows) break;
  }
  result.Ok = true;
  return result;
}

QString RecordCountText(qint64 records) { return QLocale().toString(records); }

QString ItemCountText(double items) {
  const double whole = std::trunc(items);
  if (whole == 0) return QStringLiteral("0");
  return QString::number(whole, 'f', 0);
}

QString MoneyText(double amount) {
  // A sum that cancels out to -0.0 would otherwise show as a negative zero.
  if (amount == 0) amount = 0;
  return QLocale().toCurrencyString(amount, QString(), 2);
}

QStringList TotalsLines(const TFolderTotals& totals) {
  return {FormatMessage(1582, RecordCountText(totals.Records)), FormatMessage(1583, ItemCountText(totals.Items)),
          FormatMessage(1584, MoneyText(totals.Cost)), FormatMessage(1585, MoneyText(totals.Value))};
}

TTotalsLinesResult FolderTotalsLines(TDatabase& database, qint64 folderKey) {
  const TTotalsResult totals = ComputeFolderTotals(database, folderKey);
  if (!totals.Ok) return {false, {}, totals.Error};
  return {true, TotalsLines(totals.Totals), {}};
}
