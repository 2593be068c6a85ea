/*
 * Reads and writes the field a folder's chart is drawn by, stored in the folder's FChartField row.
 * Both directions hand back or store the canonical column name from ItemColumns. Failures go to an
 * optional error text.
 */
#include "data/statistics/voChartField.h"

#include <QSqlQuery>
#include <QVariant>

#include "data/db/voSqlLog.h"
#include "data/items/voItemColumns.h"

std::optional<QString> LoadChartField(const QSqlDatabase& db, qint64 folderKey, QString* error) {
  QSqlQuery query(db);
  query.prepare(QStringLiteral("SELECT FChartField FROM Folders WHERE FFOLDERKEY = ?"));
  query.addBindValue(folderKey);
  if (!query.exec()) {
    if (error) *error = LogFailedSql(query);
    return std::nullopt;
  }
  if (!query.next()) {
    if (error) *error = QStringLiteral("The folder is no longer in the database.");
    return std::nullopt;
  }
  const int column = ItemColumns::IndexOf(query.value(0).toString());
  // A stored value that is no user column, such as an empty or unknown name, falls back to
  // DefaultChartField instead of failing.
  if (!ItemColumns::IsUserColumn(column)) return QString::fromLatin1(DefaultChartField);
  return ItemColumns::Name(column);
}

bool SaveChartField(const QSqlDatabase& db, qint64 folderKey, const QString& column, QString* error) {
  const int index = ItemColumns::IndexOf(column);
  // Unknown names are refused before any SQL runs.
  if (!ItemColumns::IsUserColumn(index)) {
    if (error) *error = QStringLiteral("\"%1\" is no field of an item.").arg(column);
    return false;
  }
  QSqlQuery query(db);
  query.prepare(QStringLiteral("UPDATE Folders SET FChartField = ? WHERE FFOLDERKEY = ?"));
  query.addBindValue(ItemColumns::Name(index));
  query.addBindValue(folderKey);
  if (!query.exec()) {
    if (error) *error = LogFailedSql(query);
    return false;
  }
  // Zero affected rows means no folder has this key, and that is reported as a failure.
  if (query.numRowsAffected() != 1) {
    if (error) *error = QStringLiteral("The folder is no longer in the database.");
    return false;
  }
  return true;
}
