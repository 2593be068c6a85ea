/*
 * Reads and changes the Folders table through the connection of the TDatabase it was given. Every
 * failure goes through Fail, which stores a message for LastError(). A failed read returns an
 * empty optional or a TLookup that is not Ok, so callers can tell a failed read from an empty
 * result. AddFolder and DeleteFolder run their statements inside one TScopedTransaction and return
 * before Commit on any failure. RenameFolder and SetLabelSet go through UpdateFolderColumn.
 * Successful writes clear Error; successful reads leave it as it was.
 */
#include "data/folders/voFolderStore.h"

#include <QSqlError>
#include <QSqlQuery>

#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "data/db/voTransaction.h"
#include "data/folders/voColumnLayout.h"

namespace {
// The longest label-set text AddFolder accepts. A labelSet of 51 characters is refused before any
// transaction is opened.
constexpr int CollectionOfWidth = 50;  // FCollectionOf is Character(50)
}

TFolderStore::TFolderStore(TDatabase& database) : Database(database) {}

// Joins the summary and the detail with a blank line, or uses the summary alone when the detail is
// empty. It always returns false, so a caller can write return Fail(...).
bool TFolderStore::Fail(const QString& what, const QString& detail) const {
  Error = detail.isEmpty() ? what : what + QStringLiteral("\n\n") + detail;
  return false;
}

std::optional<QList<TFolderEntry>> TFolderStore::Folders() const {
  QList<TFolderEntry> folders;
  QSqlQuery query(Database.Connection());
  // Forward-only because the rows are read once and in order, so the query need not keep rows for
  // moving back.
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("Select FFOLDERKEY, FFOLDER from Folders order by FFOLDERKEY"))) {
    Fail(QStringLiteral("The folders could not be read."), LogFailedSql(query));
    return std::nullopt;
  }
  while (query.next()) folders.append({query.value(0).toInt(), query.value(1).toString()});
  // next() returns false both at the end of the rows and on a read error. This check tells the two
  // apart, so a half-read list is never returned as the whole table.
  if (query.lastError().isValid()) {
    Fail(QStringLiteral("The folders could not be read."), LogFailedSql(query));
    return std::nullopt;
  }
  return folders;
}

std::optional<bool> TFolderStore::HasFolders() const {
  QSqlQuery query(Database.Connection());
  if (!query.exec(QStringLiteral("Select 1 from Folders limit 1"))) {
    Fail(QStringLiteral("The folders could not be read."), LogFailedSql(query));
    return std::nullopt;
  }
  // True when the one-row query produced a row. The limit stops the read at the first folder.
  return query.next();
}

// Three outcomes: {false, nothing} when the statement fails, {true, nothing} when no row has the
// key, and {true, row} otherwise. A default-built TLookup is the failure case.
TFolderStore::TLookup TFolderStore::FindFolder(int key) const {
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral(
      "Select FFOLDERKEY, FFOLDER, FCollectionOf, FDateCreated from Folders where FFOLDERKEY = ?"));
  query.addBindValue(key);
  if (!query.exec()) {
    Fail(QStringLiteral("The folder could not be read."), LogFailedSql(query));
    return {};
  }
  if (!query.next()) {
    if (query.lastError().isValid()) {
      Fail(QStringLiteral("The folder could not be read."), LogFailedSql(query));
      return {};
    }
    return {true, std::nullopt};
  }
  // CollectionOf and DateCreated stay QVariants, so a null column stays null instead of becoming
  // empty text.
  return {true, TFolderRecord{query.value(0).toInt(), query.value(1).toString(), query.value(2), query.value(3)}};
}

std::optional<int> TFolderStore::CountItems(int key) const {
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("Select count(*) from Items where FItemFolderKey = ?"));
  query.addBindValue(key);
  // count(*) always yields one row, so a missing row is treated as a failure, the same as a failed
  // exec. A folder with no items gives 0.
  if (!query.exec() || !query.next()) {
    Fail(QStringLiteral("The records in the folder could not be counted."), LogFailedSql(query));
    return std::nullopt;
  }
  return query.value(0).toInt();
}

int TFolderStore::AddFolder(const QString& name, const QString& labelSet, const QDate& today) {
  const QString what = QStringLiteral("The folder \"%1\" could not be added.").arg(name);
  // Both lengths are checked before any transaction starts. QString::size counts UTF-16 units.
  if (name.size() > FolderNameWidth) {
    Fail(what, QStringLiteral("A folder name can have at most %1 characters.").arg(FolderNameWidth));
    return -1;
  }
  if (labelSet.size() > CollectionOfWidth) {
    Fail(what, QStringLiteral("A collection name can have at most %1 characters.").arg(CollectionOfWidth));
    return -1;
  }

  // The row and its View All arrangement go in together, so no folder ever lacks one.
  TScopedTransaction transaction(Database.Connection());
  if (!transaction.IsActive()) {
    Fail(what, transaction.LastError().text());
    return -1;
  }
  QSqlQuery insert(Database.Connection());
  insert.prepare(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf, FDateCreated) values (?, ?, ?)"));
  insert.addBindValue(name);
  insert.addBindValue(labelSet);
  insert.addBindValue(today.toString(Qt::ISODate));
  if (!insert.exec()) {
    Fail(what, LogFailedSql(insert));
    return -1;
  }
  // The new row's key, which SaveDefaultColumns needs to attach the View All arrangement.
  const int key = insert.lastInsertId().toInt();
  QString detail;
  // Runs on the same connection, so its writes fall inside the transaction opened above.
  if (!SaveDefaultColumns(Database.Connection(), key, &detail)) {
    Fail(what, detail);
    return -1;
  }
  if (!transaction.Commit()) {
    Fail(what, transaction.LastError().text());
    return -1;
  }
  // Cleared only after the commit, so an earlier failure message does not outlive a success.
  Error.clear();
  return key;
}

bool TFolderStore::UpdateFolderColumn(int key, const char* column, const QString& value,
                                      const QString& what) {
  QSqlQuery query(Database.Connection());
  // The column name is pasted into the statement text, because a bound value cannot stand for a
  // column name. The callers here pass only FFOLDER or FCollectionOf.
  query.prepare(QStringLiteral("Update Folders set %1 = ? where FFOLDERKEY = ?").arg(QLatin1String(column)));
  query.addBindValue(value);
  query.addBindValue(key);
  if (!query.exec()) return Fail(what, LogFailedSql(query));
  // No matching row means the key no longer exists. The update then changed nothing, and it is
  // reported as a failure rather than a success.
  if (query.numRowsAffected() != 1)
    return Fail(what, QStringLiteral("The folder is no longer in the database."));
  Error.clear();
  return true;
}

bool TFolderStore::RenameFolder(int key, const QString& name) {
  const QString what = QStringLiteral("The folder could not be renamed to \"%1\".").arg(name);
  if (name.size() > FolderNameWidth)
    return Fail(what, QStringLiteral("A folder name can have at most %1 characters.").arg(FolderNameWidth));
  return UpdateFolderColumn(key, "FFOLDER", name, what);
}

bool TFolderStore::SetLabelSet(int key, const QString& labelSet) {
  return UpdateFolderColumn(key, "FCollectionOf", labelSet,
                            QStringLiteral("The labels of this folder could not be changed."));
}

bool TFolderStore::DeleteFolder(int key) {
  const QString what = QStringLiteral("The folder could not be deleted; nothing was removed.");
  // All in one transaction: a failure part-way leaves the folder whole, never half deleted.
  TScopedTransaction transaction(Database.Connection());
  if (!transaction.IsActive()) return Fail(what, transaction.LastError().text());
  // Child rows go first: the folder's images, then its items, then the folder row itself. All
  // three run under the one transaction.
  const char* const statements[] = {
      "Delete from Images where FItemFolderKey = ?",
      "Delete from Items where FItemFolderKey = ?",
      "Delete from Folders where FFOLDERKEY = ?",
  };
  for (const char* statement : statements) {
    QSqlQuery query(Database.Connection());
    query.prepare(QLatin1String(statement));
    query.addBindValue(key);
    if (!query.exec()) return Fail(what, LogFailedSql(query));
  }
  if (!transaction.Commit()) return Fail(what, transaction.LastError().text());
  Error.clear();
  return true;
}
