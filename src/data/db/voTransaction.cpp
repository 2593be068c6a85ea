#include "data/db/voTransaction.h"

#include <sqlite3.h>

#include <QSqlQuery>
#include <atomic>

#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"

namespace {
// Whether the connection is inside a transaction right now, whoever began it.
bool InTransaction(const QSqlDatabase& connection) {
  sqlite3* handle = SqliteHandle(connection);
  return handle && sqlite3_get_autocommit(handle) == 0;
}

std::atomic<unsigned> SavepointNumber{0};
}  // namespace

TScopedTransaction::TScopedTransaction(QSqlDatabase connection, TBegin begin) : Connection(std::move(connection)) {
  if (!Connection.isOpen()) {
    Error = QSqlError(QStringLiteral("The database is not open."), {}, QSqlError::ConnectionError);
    return;
  }
  if (InTransaction(Connection)) {
    Savepoint = QStringLiteral("arcavo_%1").arg(++SavepointNumber);
    Active = Run(QStringLiteral("SAVEPOINT ") + Savepoint);
  } else {
    Active = Run(begin == TBegin::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
  }
}

TScopedTransaction::~TScopedTransaction() { Rollback(); }

bool TScopedTransaction::Commit() {
  if (!Active) {
    if (Error.type() == QSqlError::NoError)
      Error = QSqlError(QStringLiteral("No transaction is open."), {}, QSqlError::TransactionError);
    return false;
  }
  if (!Run(IsNested() ? QStringLiteral("RELEASE ") + Savepoint : QStringLiteral("COMMIT"))) return false;
  Active = false;
  return true;
}

void TScopedTransaction::Rollback() {
  if (!Active) return;
  Active = false;
  // Some failures (a full disk, a lost lock) make the engine end the whole transaction by
  // itself; then there is nothing left to undo here.
  if (!InTransaction(Connection)) return;
  if (IsNested()) {
    // Rolling back to a savepoint keeps it open; releasing it then ends it.
    if (Run(QStringLiteral("ROLLBACK TO ") + Savepoint, false)) Run(QStringLiteral("RELEASE ") + Savepoint, false);
  } else {
    Run(QStringLiteral("ROLLBACK"), false);
  }
}

bool TScopedTransaction::Run(const QString& statement, bool keepError) {
  QSqlQuery query(Connection);
  if (query.exec(statement)) return true;
  // A failed rollback is logged, but the error that led to it stays the one reported.
  if (keepError) Error = query.lastError();
  LogFailedSql(query);
  return false;
}
