#pragma once
// What a screen uses for long database work: it runs off the window's thread, with the
// progress dialog of the desktop, and the screen gets the work's result when it has ended.
#include <QString>

#include "data/db/voTaskRunner.h"
#include "base/TDesktop.h"

template <typename Result>
Result RunWithProgress(TDesktop& desktop, const QString& caption, const TDatabase& database,
                       TDatabaseWork<Result> work, std::function<Result(const QString&)> failed) {
  TProgress progress;
  QFuture<Result> future;
  desktop.RunWithProgress(caption, progress, [&] {
    future = RunDatabaseTask<Result>(database.FilePath(), progress, work, failed);
    return QFuture<void>(future);
  });
  if (!future.isValid()) return failed(QStringLiteral("The work was not started."));
  future.waitForFinished();
  return future.result();
}
