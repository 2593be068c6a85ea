/*
 * Builds what Copy keeps for Paste. CopiedColumns picks the columns from ItemColumns, and
 * CopyOfRecord takes their stored values from a TItemRecord. The two picture functions read an
 * item's picture file names, and write them as new Images rows for another item.
 */
#include "data/items/voCopiedRecord.h"

#include <QSqlQuery>

#include "data/db/voSqlLog.h"
#include "data/items/voItemColumns.h"
#include "data/items/voItemRecord.h"

QList<int> CopiedColumns() {
  QList<int> columns;
  for (int i = 0; i < ItemColumns::Count(); ++i)
    if (ItemColumns::IsUserColumn(i) && ItemColumns::Name(i).compare(QLatin1String("FUno"), Qt::CaseInsensitive) != 0)
      columns << i;
  return columns;
}

TCopiedRecord CopyOfRecord(const TItemRecord& record) {
  TCopiedRecord copy;
  for (int column : CopiedColumns()) copy.Values.append({column, record.Value(column)});
  return copy;
}

std::optional<QStringList> ReadPictureFiles(const QSqlDatabase& db, qint64 itemKey, QString& error) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  query.prepare(QStringLiteral("SELECT FImage FROM Images WHERE FItemKey = ? ORDER BY FImageKey"));
  query.addBindValue(itemKey);
  if (!query.exec()) {
    error = LogFailedSql(query);
    return std::nullopt;
  }
  QStringList files;
  while (query.next()) files << query.value(0).toString();
  return files;
}

QString AddPictureRows(const QSqlDatabase& db, qint64 itemKey, qint64 folderKey, const QStringList& files) {
  QSqlQuery query(db);
  // Prepared once and run once per file with fresh bindings. The first failed insert stops the
  // loop and returns its text; rows already inserted stay in the caller's transaction. An empty
  // list inserts nothing and returns empty text.
  query.prepare(QStringLiteral("INSERT INTO Images (FItemKey, FItemFolderKey, FImage) VALUES (?, ?, ?)"));
  for (const QString& file : files) {
    query.bindValue(0, itemKey);
    query.bindValue(1, folderKey);
    query.bindValue(2, file);
    if (!query.exec()) return LogFailedSql(query);
  }
  return {};
}
