/*
 * Builds a new database file by running the four creation statements in one transaction on a
 * private connection to a temporary sibling. It then moves that file over the target, and removes
 * the temporary and its journals if either step fails. CreateCurrentDatabase afterwards opens the
 * file in place on another private connection and runs TSchemaUpgrade on it, reporting the first
 * failure from either stage.
 */
#include "data/db/voDbCreator.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "data/db/voDatabase.h"
#include "data/db/voSchema.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/db/voSqlLog.h"
#include "data/db/voTransaction.h"

namespace {

// Runs the work on a private connection to the file, closed and removed before returning.
template <typename Work>
bool WithConnection(const QString& filePath, QString& error, Work work) {
  const QString name = QStringLiteral("arcavo-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool done = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // A plain path with no mode option, so SQLite creates the file when it is missing.
    db.setDatabaseName(filePath);
    if (!db.open()) {
      error = LogFailedSql(QStringLiteral("open (the new database file)"), db.lastError());
    } else if (!MakeDefensive(SqliteHandle(db))) {
      error = QStringLiteral("The database connection could not be made safe.");
      db.close();
    } else {
      done = work(db);
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return done;
}

bool ExecAll(QSqlDatabase& db, const QStringList& statements, QString& error) {
  TScopedTransaction transaction(db);
  if (!transaction.IsActive()) {
    error = transaction.LastError().text();
    return false;
  }
  // One query object runs the statements in order; the first failure is logged into error and
  // returns before Commit is reached.
  QSqlQuery query(db);
  for (const QString& statement : statements) {
    if (!query.exec(statement)) {
      error = LogFailedSql(query);
      return false;
    }
  }
  if (transaction.Commit()) return true;
  error = transaction.LastError().text();
  return false;
}

}  // namespace

TdbCreator::TdbCreator(QString filePath, QString addBookSql, QString foldersSql, QString imagesSql,
                       QString itemsSql)
    : FilePath(std::move(filePath)),
      Statements{std::move(addBookSql), std::move(foldersSql), std::move(imagesSql), std::move(itemsSql)} {}

bool TdbCreator::CreateDatabase() {
  Error.clear();
  // The temporary file goes into the target's folder, so that folder must already exist; an empty
  // path is refused before any path is derived from it.
  if (FilePath.isEmpty() || !QFileInfo(QFileInfo(FilePath).absolutePath()).isDir()) {
    Error = QStringLiteral("The folder does not exist.");
    return false;
  }
  if (QFileInfo(FilePath).isDir()) {
    Error = QStringLiteral("A folder of that name is in the way.");
    return false;
  }
  const QString temporary = SiblingTemporaryPath(FilePath);
  const QStringList statements(std::begin(Statements), std::end(Statements));
  const bool built = WithConnection(temporary, Error,
                                    [&](QSqlDatabase& db) { return ExecAll(db, statements, Error); });
  if (!built || !MoveIntoPlace(temporary, FilePath, &Error)) {
    // After a failed rename the temporary may be complete, but it is removed all the same, with
    // its journals.
    RemoveDatabaseFiles(temporary);
    return false;
  }
  return true;
}

TdbCreator MakeDatabaseCreator(const QString& filePath) {
  return TdbCreator(filePath, Schema::CreateAddBookSql(), Schema::CreateFoldersSql(),
                    Schema::CreateImagesSql(), Schema::CreateItemsSql());
}

bool CreateCurrentDatabase(const QString& filePath, QString* error) {
  TdbCreator creator = MakeDatabaseCreator(filePath);
  QString failure;
  bool done = creator.CreateDatabase();
  if (!done) failure = creator.LastError();
  if (done)
    done = WithConnection(filePath, failure, [&](QSqlDatabase& db) {
      TSchemaUpgrade upgrade(db);
      if (upgrade.UpgradeDatabase()) return true;
      failure = upgrade.LastError();
      return false;
    });
  if (error) *error = failure;
  return done;
}
