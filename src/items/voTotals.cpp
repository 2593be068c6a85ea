#include "items/voTotals.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "common/voMessages.h"
#include "common/voCommon.h"
#include "db/voDatabase.h"

TTotalsResult ComputeFolderTotals(TDatabase& database, qint64 folderKey) {
  TTotalsResult result;
  QSqlQuery query(database.Connection());
  query.setForwardOnly(true);
  // TOTAL() skips nulls and gives 0.0 for no rows, and a product with a null factor is null:
  // so a missing quantity, price or value adds nothing, as it should.
  query.prepare(QStringLiteral("SELECT COUNT(*), TOTAL(FQty), TOTAL(FQty * FPrice), TOTAL(FQty * FEstimatedValue) "
                               "FROM Items WHERE FItemFolderKey = ?"));
  query.addBindValue(folderKey);
  if (!query.exec() || !query.next()) {
    result.Error = QStringLiteral("The totals of this folder could not be computed. The database reported: ") +
                   query.lastError().text();
    return result;
  }
  result.Totals.Records = query.value(0).toLongLong();
  result.Totals.Items = query.value(1).toDouble();
  result.Totals.Cost = query.value(2).toDouble();
  result.Totals.Value = query.value(3).toDouble();
  result.Ok = true;
  return result;
}

QString RecordCountText(qint64 records) {
  if (records < 0) return QLatin1Char('-') + GroupThousands(QString::number(-records));
  return GroupThousands(QString::number(records));
}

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
