#pragma once
// The one way to run long work off the window's thread: export, backup, restore, reports,
// statistics, totals and the import of older files all start here. A database connection may
// only be used by the thread that opened it, so a task over the database opens its own
// connection to the same file and closes it when it ends. A task always finishes: an
// exception thrown by the work, or a connection that cannot be opened, becomes the task's
// failure in plain words (through `failed`), never a future that hangs.
#include <QFuture>
#include <QPromise>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "base/voProgress.h"
#include "data/db/voDatabase.h"

template <typename Result>
using TDatabaseWork = std::function<Result(TDatabase&, TProgress&)>;
template <typename Result>
using TPlainWork = std::function<Result(TProgress&)>;
// Turns the words of a failure into the work's own result type.
template <typename Result>
using TFailure = std::function<Result(const QString&)>;

namespace TaskRunner {
// Starts `job` on the pool the tasks share; the job must not throw.
void Start(std::function<void()> job);
// The words for an exception that escaped a task.
QString Words(const std::exception_ptr& error);
// Whether `databasePath` can be opened by `database`; the reason goes to `error`.
bool Connect(TDatabase& database, const QString& databasePath, QString& error);
}  // namespace TaskRunner

// Runs `work` on the task pool. An exception the work throws ends it through `failed`.
template <typename Result>
QFuture<Result> StartTask(TProgress& progress, TPlainWork<Result> work, TFailure<Result> failed) {
  auto promise = std::make_shared<QPromise<Result>>();
  QFuture<Result> future = promise->future();
  promise->start();
  TaskRunner::Start([promise, &progress, work = std::move(work), failed = std::move(failed)] {
    std::exception_ptr error;
    try {
      promise->addResult(work(progress));
    } catch (...) {
      error = std::current_exception();
    }
    if (error) promise->addResult(failed(TaskRunner::Words(error)));
    promise->finish();
  });
  return future;
}

// Runs `work` on the task pool over its own connection to `databasePath`. When that file
// cannot be opened there, or the work throws, the result is `failed` called with the reason.
template <typename Result>
QFuture<Result> StartDatabaseTask(const QString& databasePath, TProgress& progress, TDatabaseWork<Result> work,
                                  TFailure<Result> failed) {
  return StartTask<Result>(
      progress,
      [databasePath, work = std::move(work), failed](TProgress& steps) {
        TDatabase database;
        QString error;
        if (!TaskRunner::Connect(database, databasePath, error)) return failed(error);
        return work(database, steps);
      },
      failed);
}
