/*
 * Checks that StartTask and StartDatabaseTask hand back a future holding exactly one result. That
 * result is either the work's own value, or what the failure callback makes of words describing a
 * throw, a missing file or an empty database path. A second test checks that the work sees the
 * same TProgress the caller passed in, so a cancel arranged before the start and the text the work
 * sets are shared between both sides.
 */
#include <QFuture>
#include <gtest/gtest.h>
#include <stdexcept>

#include "data/db/voDbCreator.h"
#include "data/db/voTaskRunner.h"
#include "support/TTempFolder.h"

namespace {
// The failure callback for every case; the prefix lets a check tell a failure result apart from a
// value the work returned.
QString Failed(const QString& words) { return QStringLiteral("failed: ") + words; }
}  // namespace

// Whatever the work does, the task ends, and a failure arrives as words.
TEST(TaskRunner, EveryTaskEndsWithAResultOrWordsForItsFailure) {
  TTempFolder temp;
  const QString path = temp.File(QStringLiteral("tasks.avdb"));
  QString error;
  ASSERT_TRUE(CreateCurrentDatabase(path, &error)) << error.toStdString();

  struct TCase {
    const char* Name;
    std::function<QFuture<QString>(TProgress&)> Start;
    QString Expected;
  };
  // An empty Expected marks the missing-file case, whose words are checked only for the failure
  // prefix.
  const std::vector<TCase> cases = {
      {"plain work", [](TProgress& p) { return StartTask<QString>(p, [](TProgress&) { return QStringLiteral("done"); }, Failed); },
       "done"},
      {"throws", [](TProgress& p) {
         return StartTask<QString>(p, [](TProgress&) -> QString { throw std::runtime_error("disk gone"); }, Failed);
       },
       "failed: The work stopped on an unexpected error: disk gone."},
      {"throws a non-exception", [](TProgress& p) {
         // A thrown value that is no std::exception still yields words, only without a cause after
         // them.
         return StartTask<QString>(p, [](TProgress&) -> QString { throw 42; }, Failed);
       },
       "failed: The work stopped on an unexpected error."},
      {"own connection", [&](TProgress& p) {
         // StartDatabaseTask gives the work a TDatabase opened on the path, and this work returns
         // that database's FilePath.
         return StartDatabaseTask<QString>(path, p, [](TDatabase& db, TProgress&) { return db.FilePath(); }, Failed);
       },
       path},
      {"missing file", [&](TProgress& p) {
         return StartDatabaseTask<QString>(temp.File(QStringLiteral("none.avdb")), p,
                                           [](TDatabase&, TProgress&) { return QStringLiteral("opened"); }, Failed);
       },
       ""},
      {"no database", [](TProgress& p) {
         // An empty path is refused with its own words instead of an attempt to open a file.
         return StartDatabaseTask<QString>(QString(), p, [](TDatabase&, TProgress&) { return QStringLiteral("opened"); },
                                           Failed);
       },
       "failed: No database is open."},
  };
  for (const TCase& c : cases) {
    TProgress progress;
    QFuture<QString> future = c.Start(progress);
    future.waitForFinished();
    // Exactly one result: a task that ended without reporting, or reported twice, fails here.
    ASSERT_EQ(future.resultCount(), 1) << c.Name;
    if (c.Expected.isEmpty())
      EXPECT_TRUE(future.result().startsWith("failed: ")) << c.Name << ": " << future.result().toStdString();
    else
      EXPECT_EQ(future.result(), c.Expected) << c.Name;
  }
}

TEST(TaskRunner, StepTextAndCancelReachTheWork) {
  TProgress progress;
  progress.CancelAtStep(3);
  QFuture<int> future = StartTask<int>(
      progress,
      [](TProgress& p) {
        // CancelAtStep(3) makes Step(3) return false, so the text is set for steps 1 and 2 only
        // and the work returns 3.
        int step = 0;
        while (p.Step(++step)) p.SetText(QStringLiteral("step %1").arg(step));
        return step;
      },
      [](const QString&) { return -1; });
  future.waitForFinished();
  EXPECT_EQ(future.result(), 3);
  EXPECT_EQ(progress.Text(), QStringLiteral("step 2"));
  EXPECT_TRUE(progress.Cancelled());
}
