#pragma once
// A change made of several statements, all or nothing. The transaction begins when the
// object is made and is rolled back when it goes out of scope unless Commit() succeeded, so
// an early return or a failed statement can never leave half a change in the file.
//
// Made while the connection is already inside a transaction (one of ours or anyone's), it
// becomes a savepoint of that transaction: Commit() keeps its statements as part of the outer
// work, and a rollback undoes only them. The outer transaction alone decides what is stored.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class TScopedTransaction {
public:
  enum class TBegin {
    Deferred,   // the write lock is taken by the first write
    Immediate,  // the write lock is taken now, so another program's lock is found at once
  };

  explicit TScopedTransaction(QSqlDatabase connection, TBegin begin = TBegin::Deferred);
  ~TScopedTransaction();
  TScopedTransaction(const TScopedTransaction&) = delete;
  TScopedTransaction& operator=(const TScopedTransaction&) = delete;

  // False when the begin failed (LastError() says why); nothing may then be written.
  bool IsActive() const { return Active; }
  // True for a savepoint inside a transaction that was already open.
  bool IsNested() const { return !Savepoint.isEmpty(); }

  // Stores the work. False (with LastError()) when it was never begun, is already finished,
  // or the engine refused the commit; the work is then rolled back at the latest when the
  // object goes out of scope.
  bool Commit();
  // Undoes the work now instead of at the end of the scope.
  void Rollback();

  QSqlError LastError() const { return Error; }

private:
  bool Run(const QString& statement, bool keepError = true);

  QSqlDatabase Connection;
  QString Savepoint;  // empty for an outermost transaction
  QSqlError Error;
  bool Active = false;
};
