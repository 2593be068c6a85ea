/*
 * Imports an older .mdb database into a new database file by running a separate helper program on
 * it and watching that process. Import first runs the header check and the helper check, which
 * start nothing. It then launches the helper with the source path and a temporary output path.
 * While the helper runs, a polling loop reads its line-based reports, feeds progress, and enforces
 * cancel, total-time and stall limits. Any failure kills the helper and removes the temporary
 * file. Only a clean exit with a counts report lets MoveIntoPlace put the new file at the target.
 */
#include "data/db/voLegacyImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voJetFile.h"

namespace {

const char* const HelperName = "arcavo-mdb-import";
// How often the watcher looks at the process, the cancel request and the clock.
const int PollMs = 50;

// Builds a result with zeroed counts, for every exit path except success, which fills its own
// result as the helper reports.
TImportResult Outcome(TImportOutcome outcome, const QString& reason = {}) {
  TImportResult result;
  result.Outcome = outcome;
  result.Reason = reason;
  return result;
}

// A minute, and a minute more for every 100 MB: a healthy file of any size the earlier
// edition could make is read well within it.
int DefaultTimeLimit(const QString& path) {
  // Integer division truncates, so anything under 1 MB counts as 0 and gets the bare minute.
  const qint64 megabytes = QFileInfo(path).size() / (1024 * 1024);
  // Example: a 250 MB file gets 60000 + 250 × 600 = 210000 ms. The one-hour cap is reached at 5900
  // MB.
  return int(std::min<qint64>(60000 + megabytes * 600, 3600000));
}

}  // namespace

// Resolved through HelperProgramPath from the fixed helper name, so a caller or test can pass
// another path to the constructor instead.
QString TLegacyImport::DefaultHelperPath() { return HelperProgramPath(QLatin1String(HelperName)); }

TLegacyImport::TLegacyImport(QString helperPath) : HelperPath(std::move(helperPath)) {}

TImportResult TLegacyImport::Import(const QString& mdbPath, const QString& targetPath, TProgress& progress) {
  // The cheap checks first, without starting anything.
  switch (CheckJetHeader(mdbPath).Check) {
    // Each header verdict maps straight to an outcome. Only a usable header goes on to start the
    // helper.
    case TJetHeaderCheck::Usable: break;
    case TJetHeaderCheck::NotJet: return Outcome(TImportOutcome::NotOurs);
    case TJetHeaderCheck::Damaged:
      return Outcome(TImportOutcome::Damaged, QStringLiteral("The file is cut short or its header is damaged."));
    case TJetHeaderCheck::PasswordProtected: return Outcome(TImportOutcome::PasswordProtected);
  }
  // Checked before a temporary path is chosen, so a missing helper leaves nothing to clean up.
  if (!QFileInfo(HelperPath).isExecutable())
    return Outcome(TImportOutcome::Failed,
                   QStringLiteral("The part of Arcavo that reads older databases (%1) is missing.").arg(HelperPath));

  // The helper writes here, not at targetPath, so an existing target stays untouched until the
  // final move.
  const QString temporary = SiblingTemporaryPath(targetPath);
  QProcess helper;
  // The helper inherits the system environment minus three MDB variables. LC_NUMERIC is pinned to
  // C so number formatting does not follow the user's locale.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("MDBPATH"));
  environment.remove(QStringLiteral("MDBICONV"));
  environment.remove(QStringLiteral("MDBOPTS"));
  environment.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("C"));
  helper.setProcessEnvironment(environment);
  // The reader's warnings are of no use to the user, and an unread pipe could block it.
  helper.setStandardErrorFile(QProcess::nullDevice());
  // Arguments are the source and the temporary path. ReadOnly because this side only reads the
  // helper's standard output and never writes to it.
  helper.start(HelperPath, {mdbPath, temporary}, QIODevice::ReadOnly);
  // The helper may have created the temporary file before failing, so it is removed on this path
  // too.
  if (!helper.waitForStarted()) {
    RemoveDatabaseFiles(temporary);
    return Outcome(TImportOutcome::Failed,
                   QStringLiteral("The part of Arcavo that reads older databases could not be started: %1")
                       .arg(helper.errorString()));
  }

  // A positive SetTimeLimit value wins; 0 or less falls back to the size-based default.
  const int timeLimit = TimeLimitMs > 0 ? TimeLimitMs : DefaultTimeLimit(mdbPath);
  // clock measures the whole run against timeLimit. quiet restarts on every line received and is
  // measured against StallLimitMs.
  QElapsedTimer clock, quiet;
  clock.start();
  quiet.start();
  TImportResult result;
  QString error, errorKind;
  bool counted = false;
  // Kills the helper and waits with no timeout before removing the temporary files, so the helper
  // cannot still be writing while they are deleted.
  const auto stop = [&](TImportOutcome outcome, const QString& reason) {
    helper.kill();
    helper.waitForFinished(-1);
    RemoveDatabaseFiles(temporary);
    return Outcome(outcome, reason);
  };
  // Parses whole lines as "word rest". total and step drive progress. "counts" needs exactly five
  // numbers: folders, items, pictures, contacts, label sets. "error kind text" splits again, so
  // "error damaged Table unreadable" gives errorKind "damaged" and error "Table unreadable".
  // Unknown words are ignored, and a later error line replaces an earlier one.
  const auto readLines = [&] {
    while (helper.canReadLine()) {
      const QString line = QString::fromUtf8(helper.readLine()).trimmed();
      // Any complete line, even an unrecognised one, counts as a sign of life for the stall limit.
      quiet.restart();
      const QString word = line.section(QLatin1Char(' '), 0, 0);
      const QString rest = line.section(QLatin1Char(' '), 1);
      if (word == QLatin1String("total")) {
        progress.SetTotal(rest.toLongLong());
      } else if (word == QLatin1String("step")) {
        progress.Step(rest.toLongLong());
      } else if (word == QLatin1String("counts")) {
        const QStringList n = rest.split(QLatin1Char(' '));
        if (n.size() == 5) {
          result.Counts = {n[0].toLongLong(), n[1].toLongLong(), n[2].toLongLong(), n[3].toLongLong(),
                           n[4].toLongLong()};
          // Only a well-formed counts line sets this. Without it the run is treated as failed even
          // when the exit code is 0.
          counted = true;
        }
      } else if (word == QLatin1String("error")) {
        errorKind = rest.section(QLatin1Char(' '), 0, 0);
        error = rest.section(QLatin1Char(' '), 1);
      }
    }
  };
  // Each pass waits at most PollMs for output, so cancel and both limits are checked roughly every
  // 50 ms even when the helper is silent.
  while (helper.state() != QProcess::NotRunning) {
    helper.waitForReadyRead(PollMs);
    readLines();
    if (progress.Cancelled()) return stop(TImportOutcome::Cancelled, {});
    if (clock.elapsed() > timeLimit || quiet.elapsed() > StallLimitMs)
      return stop(TImportOutcome::Damaged,
                  QStringLiteral("Reading it took too long and was stopped; the file may be damaged."));
  }
  // Output can arrive between the last poll and the process ending, so the remaining lines are
  // drained once more.
  helper.waitForFinished(-1);
  readLines();
  // A cancel that lands after the helper has finished still discards the result.
  if (progress.Cancelled()) return stop(TImportOutcome::Cancelled, {});

  // A crash or kill is always reported as Damaged, whatever the helper last printed.
  if (helper.exitStatus() != QProcess::NormalExit) {
    RemoveDatabaseFiles(temporary);
    return Outcome(TImportOutcome::Damaged,
                   QStringLiteral("Reading it failed unexpectedly; the file may be damaged."));
  }
  // Failure mapping: "notours" and "password" keep their own outcomes. "damaged" or no error line
  // at all becomes Damaged. Any other kind is Failed.
  if (helper.exitCode() != 0 || !counted) {
    RemoveDatabaseFiles(temporary);
    TImportOutcome outcome = TImportOutcome::Failed;
    if (errorKind == QLatin1String("notours")) outcome = TImportOutcome::NotOurs;
    else if (errorKind == QLatin1String("password")) outcome = TImportOutcome::PasswordProtected;
    else if (errorKind == QLatin1String("damaged") || errorKind.isEmpty()) outcome = TImportOutcome::Damaged;
    if (error.isEmpty()) error = QStringLiteral("Reading it failed; the file may be damaged.");
    return Outcome(outcome, error);
  }
  QString moveError;
  // A clean exit that produced no file is treated like a failed move.
  if (!QFileInfo(temporary).isFile() || !MoveIntoPlace(temporary, targetPath, &moveError)) {
    RemoveDatabaseFiles(temporary);
    return Outcome(TImportOutcome::Failed,
                   moveError.isEmpty() ? QStringLiteral("The new database could not be put in place.") : moveError);
  }
  // result already holds the counts gathered by readLines, so only the outcome is set here.
  result.Outcome = TImportOutcome::Imported;
  return result;
}
