#pragma once
// Long database work off the window's thread. A connection may only be used by the thread
// that opened it, so each task opens its own connection to the same file and closes it when
// it ends.
#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "base/voProgress.h"
#include "data/db/voDatabase.h"

template <typename Result>
using TDatabaseWork = std::function<Result(TDatabase&, TProgress&)>;

// Runs `work` on a pool thread over its own connection to `databasePath`. When that file
// cannot be opened there, the result is `failed` called with the reason.
template <typename Result>
QFuture<Result> RunDatabaseTask(const QString& databasePath, TProgress& progress, TDatabaseWork<Result> work,
                                std::function<Result(const QString&)> failed) {
  auto promise = std::make_shared<QPromise<Result>>();
  QFuture<Result> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, databasePath, &progress, work = std::move(work),
                                        failed = std::move(failed)] {
    TDatabase database;
    if (databasePath.isEmpty())
      promise->addResult(failed(QStringLiteral("No database is open.")));
    else if (database.Connect(databasePath, TDatabase::TMissingFile::Refuse))
      promise->addResult(work(database, progress));
    else
      promise->addResult(failed(database.LastError()));
    promise->finish();
  });
  return future;
}
