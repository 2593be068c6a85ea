#pragma once
// What a screen uses for long work: it runs on the task runner off the window's thread, the
// desktop shows its progress (with the work's step text and Cancel) and keeps the window
// painting, and the screen gets the work's result when it has ended.
#include <QString>

#include "base/TDesktop.h"
#include "data/db/voTaskRunner.h"

// Work over its own connection to the open database.
template <typename Result>
Result RunBackgroundWork(TDesktop& desktop, const QString& caption, const TDatabase& database,
                         TDatabaseWork<Result> work, TFailure<Result> failed, TProgress* progressOut = nullptr) {
  TProgress own;
  TProgress& progress = progressOut ? *progressOut : own;
  QFuture<Result> future;
  desktop.RunWithProgress(caption, progress, [&] {
    future = StartDatabaseTask<Result>(database.FilePath(), progress, work, failed);
    return QFuture<void>(future);
  });
  if (!future.isValid()) return failed(QStringLiteral("The work was not started."));
  future.waitForFinished();
  return future.result();
}

// Work that opens what it needs itself (a file to import, an archive to read).
template <typename Result>
Result RunBackgroundWork(TDesktop& desktop, const QString& caption, TPlainWork<Result> work,
                         TFailure<Result> failed, TProgress* progressOut = nullptr) {
  TProgress own;
  TProgress& progress = progressOut ? *progressOut : own;
  QFuture<Result> future;
  desktop.RunWithProgress(caption, progress, [&] {
    future = StartTask<Result>(progress, work, failed);
    return QFuture<void>(future);
  });
  if (!future.isValid()) return failed(QStringLiteral("The work was not started."));
  future.waitForFinished();
  return future.result();
}
