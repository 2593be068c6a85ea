/*
 * Reads and writes the Images rows that tie picture file names to items. It also provides the
 * "file name,key" text form that carries an entry as one string. Each TImageStore method runs one
 * statement on the TDatabase connection. On failure it stores a message through Fail and returns
 * nothing or false. A success does not clear an earlier message.
 */
#include "data/images/voImageStore.h"

#include <QSqlQuery>
#include <QVariant>

#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"

QString ImageListEntry(const TImageEntry& entry) {
  // Example: file a,b.jpg with key 42 gives "a,b.jpg,42". SplitImageEntry reads this back by
  // splitting at the last comma.
  return entry.FileName + QLatin1Char(',') + QString::number(entry.Key);
}

TImageEntry SplitImageEntry(const QString& entry) {
  const qsizetype comma = entry.lastIndexOf(QLatin1Char(','));
  if (comma < 0) return {entry, 0};
  bool ok = false;
  // trimmed() allows spaces around the key. A key that is not a number, or is out of range for
  // qint64, fails toLongLong and reads as 0. Example: "a,b.jpg,42" splits into "a,b.jpg" and 42.
  const qint64 key = entry.mid(comma + 1).trimmed().toLongLong(&ok);
  return {entry.left(comma), ok ? key : 0};
}

TImageStore::TImageStore(TDatabase& database) : Database(database) {}

bool TImageStore::Fail(const QString& what, const QString& detail) const {
  Error = detail.isEmpty() ? what : what + QStringLiteral("\n\n") + detail;
  return false;
}

std::optional<QList<TImageEntry>> TImageStore::ItemImages(qint64 itemKey) const {
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  // In the order they were attached: keys are never reused, so they grow with each attach.
  query.prepare(QStringLiteral("Select FImage, FImageKey from Images where FItemKey = ? and FImage is not null "
                               "order by FImageKey"));
  query.addBindValue(itemKey);
  if (!query.exec()) {
    Fail(QStringLiteral("The pictures of this item could not be read."), LogFailedSql(query));
    return std::nullopt;
  }
  QList<TImageEntry> entries;
  while (query.next()) entries.append({query.value(0).toString(), query.value(1).toLongLong()});
  return entries;
}

std::optional<qint64> TImageStore::AddImage(qint64 folderKey, qint64 itemKey, const QString& fileName) {
  // Checked here so an overlong path is refused whole, with its full text in the message.
  if (fileName.size() > ImagePathWidth) {
    Fail(QStringLiteral("The picture's full name is longer than %1 characters, so it cannot be stored:\n\n%2")
             .arg(ImagePathWidth)
             .arg(fileName));
    return std::nullopt;
  }
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)"));
  query.addBindValue(folderKey);
  query.addBindValue(itemKey);
  query.addBindValue(fileName);
  if (!query.exec()) {
    Fail(QStringLiteral("The picture could not be attached."), LogFailedSql(query));
    return std::nullopt;
  }
  return query.lastInsertId().toLongLong();
}

bool TImageStore::DeleteImageRow(qint64 imageKey) {
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("Delete from Images where FImageKey = ?"));
  query.addBindValue(imageKey);
  // A key that matches no row still succeeds: nothing is deleted and no error is set.
  if (!query.exec()) return Fail(QStringLiteral("The picture could not be removed."), LogFailedSql(query));
  return true;
}

bool TImageStore::DeleteItemImages(qint64 itemKey) {
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("Delete from Images where FItemKey = ?"));
  query.addBindValue(itemKey);
  if (!query.exec()) return Fail(QStringLiteral("The pictures could not be removed."), LogFailedSql(query));
  return true;
}
