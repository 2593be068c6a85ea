/*
 * Runs the database backup and restore commands. Each disables the window's commands, runs the
 * long work through RunBackgroundWork with a progress object whose text is copied to the status
 * line, and gets the commands back through Finished when its scope ends. Backup writes one dated
 * zip into a chosen folder. Restore checks the whole archive, asks for a database folder and a
 * pictures folder and before each replacement, restores, then opens the restored or kept database
 * and repoints a replaced one's pictures.
 */
#include "screens/database/voBackupCommands.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "data/backup/voBackupEngine.h"
#include "data/db/voDatabase.h"
#include "screens/database/voDatabaseFile.h"
#include "shell/voBackgroundWork.h"

namespace {
// Message numbers passed to GetMessage and FormatMessage.
const int BackupCompleteMessage = 59;
const int ReplaceMessage = 61;
const int NotOurDatabaseMessage = 1608;
const int InvalidBackupMessage = 1612;
const int BackupFolderMessage = 1613;
const int DatabaseFolderMessage = 1614;
const int ImagesFolderMessage = 1615;
// Shown at most, of the pictures that could not be read.
const int ListedPictures = 20;

const char* const ReplaceHeading = "Replace?";
const char* const BackupCaption = "Making the backup…";
const char* const CheckCaption = "Checking the backup file…";
const char* const RestoreCaption = "Restoring the backup…";
const char* const RepointCaption = "Pointing the pictures at their new folder…";

// For messages only; the paths handed to the work keep their own separators.
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The work's current entry on the status line while the work runs.
class TStatusFollower {
public:
  // Copies the progress text to the status callback every 100 ms; with no callback it does
  // nothing. The timer stops when the follower leaves scope, and progress must outlive it, since
  // the lambda holds a reference.
  TStatusFollower(const TProgress& progress, const std::function<void(const QString&)>& show) {
    if (!show) return;
    QObject::connect(&Timer, &QTimer::timeout, [&progress, show] { show(progress.Text()); });
    Timer.start(100);
  }

private:
  QTimer Timer;
};

// The commands come back however the work ends, an exception included.
class TAtExit {
public:
  // Done runs in the destructor, so Finished happens on every return and on an exception.
  explicit TAtExit(std::function<void()> done) : Done(std::move(done)) {}
  ~TAtExit() { Done(); }
  TAtExit(const TAtExit&) = delete;
  TAtExit& operator=(const TAtExit&) = delete;

private:
  std::function<void()> Done;
};

// At most 20 names, one per line, then a count of the rest: 23 skipped files show 20 names and "…
// and 3 more".
QString ListOf(const QStringList& files) {
  QStringList shown = files.mid(0, ListedPictures);
  if (files.size() > ListedPictures) shown << QStringLiteral("… and %1 more").arg(files.size() - ListedPictures);
  return shown.join(QLatin1Char('\n'));
}

}  // namespace

TBackupCommands::TBackupCommands(TDatabaseHost& host, TDesktop& desktop, TRegistry& registry, TDatabase& database,
                                 TDatabaseCommands& files, TBackupWindow window)
    : Host(host), Desktop(desktop), Registry(registry), Database(database), Files(files), Window(std::move(window)) {}

// Clears the status line and lets the host re-enable commands and menus.
void TBackupCommands::Finished() {
  if (Window.ShowStatus) Window.ShowStatus(QString());
  Host.UpdateCommands();
  Host.UpdateMenus();
}

// Does nothing without an open database; the guard is made right after disabling, so every later
// return, a cancelled folder choice included, brings the commands back.
void TBackupCommands::BackupDatabase() {
  if (!Database.IsOpen()) return;
  if (Window.DisableCommands) Window.DisableCommands();
  const TAtExit commandsBack([this] { Finished(); });
  const QString folder =
      Desktop.FolderName(GetMessage(BackupFolderMessage), Registry.ReadText(QLatin1String(BackupFolderSetting)));
  if (folder.isEmpty()) return;
  // Remembered quietly: a settings store that cannot be written only loses the preselection.
  Registry.WriteText(QLatin1String(BackupFolderSetting), QDir::cleanPath(folder), 0);
  const QString archive = JoinPath(QDir::cleanPath(folder), BackupFileName(QDateTime::currentDateTime()) +
                                                                QStringLiteral(".zip"));
  TProgress progress;
  TBackupResult result;
  {
    const TStatusFollower status(progress, Window.ShowStatus);
    // A reason reported by the run becomes a Failed result naming the archive, so the switch below
    // sees every ending as a result.
    result = RunBackgroundWork<TBackupResult>(
        Desktop, QLatin1String(BackupCaption), Database,
        [archive](TDatabase& database, TProgress& steps) { return TBackupEngine::Backup(database, archive, steps); },
        [archive](const QString& reason) {
          TBackupResult failed;
          failed.Outcome = TBackupResult::TOutcome::Failed;
          failed.File = Native(archive);
          failed.Reason = reason;
          return failed;
        },
        &progress);
  }
  // Cleared here as well as in Finished, so the status line is empty before any message box.
  if (Window.ShowStatus) Window.ShowStatus(QString());
  switch (result.Outcome) {
    case TBackupResult::TOutcome::Done:
      Desktop.MessageBox(FormatMessage(BackupCompleteMessage, Native(archive)), TMsgKind::Information, TButtons::OK);
      // A completed backup can still have left pictures out; they are listed after the completion
      // message.
      if (!result.Skipped.isEmpty())
        Desktop.HeadingBox(QStringLiteral("Some pictures are not in the backup"),
                           QStringLiteral("These pictures could not be read and were left out:\n%1")
                               .arg(ListOf(result.Skipped)),
                           TMsgKind::Information, TButtons::OK);
      break;
    case TBackupResult::TOutcome::Cancelled: break;  // nothing was left behind
    case TBackupResult::TOutcome::Damaged:
      Desktop.HeadingBox(QStringLiteral("The database did not pass its check"),
                         QStringLiteral("%1\n\nBefore backing up, Arcavo checks the database, and found this: %2\n\n"
                                        "No backup was made, so an earlier backup is not replaced by a damaged one.")
                             .arg(result.File, result.Reason),
                         TMsgKind::Error, TButtons::OK);
      break;
    case TBackupResult::TOutcome::Failed:
      Desktop.HeadingBox(QStringLiteral("Unable to make the backup"), result.File + QStringLiteral("\n\n") + result.Reason,
                         TMsgKind::Error, TButtons::OK);
      break;
  }
}

// Closes the current database first, remembering whether it was open and where. If the restore
// returns empty, nothing is open, it had been open and its file still exists, that database is
// reopened, so a cancelled or failed restore leaves the user where they were. Returns the open
// database's path, or empty.
QString TBackupCommands::RestoreBackup() {
  const bool wasOpen = Database.IsOpen();
  const QString previous = Registry.GetDataBaseFullPath();
  Files.CloseDatabase();
  if (Window.DisableCommands) Window.DisableCommands();
  const TAtExit commandsBack([this] { Finished(); });
  const QString restored = RunRestore();
  if (restored.isEmpty() && !Database.IsOpen() && wasOpen && QFileInfo(previous).isFile())
    Files.OpenDatabase(previous);
  return restored;
}

// Returns empty on any cancel or failure; every question before the run can end it before anything
// is written.
QString TBackupCommands::RunRestore() {
  TFileDialogRequest request;
  request.Caption = QStringLiteral("Select a Arcavo backup file");
  request.StartPath = LastArchiveFolder.isEmpty() ? Registry.ReadText(QLatin1String(BackupFolderSetting))
                                                  : LastArchiveFolder;
  request.Filters = QStringList{QStringLiteral("Zip (*.zip)")};
  const QString archive = Desktop.OpenFileName(request);
  if (archive.isEmpty()) return {};
  // Kept for this object only, so the next restore starts in the same folder; the first one starts
  // in the backup folder setting.
  LastArchiveFolder = QFileInfo(archive).absolutePath();

  // Read whole before any folder is asked for: a foreign or unsafe archive is refused here.
  QList<TArchiveEntry> entries;
  // A reason from the run becomes a NotAZip verdict carrying that reason, reported below like any
  // invalid check.
  const TArchiveCheck check = RunBackgroundWork<TArchiveCheck>(
      Desktop, QLatin1String(CheckCaption), [archive, &entries](TProgress&) { return CheckBackupArchive(archive, &entries); },
      [](const QString& reason) { return TArchiveCheck{TArchiveVerdict::NotAZip, {}, reason}; });
  if (!check.IsValid()) {
    Desktop.HeadingBox(GetMessage(InvalidBackupMessage), Native(archive) + QStringLiteral("\n\n") + check.Reason,
                       TMsgKind::Error, TButtons::OK);
    return {};
  }
  const QString databaseFolder = QDir::cleanPath(Desktop.FolderName(GetMessage(DatabaseFolderMessage), QString()));
  // Both an empty answer and "." count as no folder chosen.
  if (databaseFolder.isEmpty() || databaseFolder == QLatin1String(".")) return {};
  // The pictures-folder dialog starts in the database folder just chosen.
  const QString imagesFolder = QDir::cleanPath(Desktop.FolderName(GetMessage(ImagesFolderMessage), databaseFolder));
  if (imagesFolder.isEmpty() || imagesFolder == QLatin1String(".")) return {};

  TRestoreRequest restore;
  restore.ArchivePath = archive;
  restore.DatabaseFolder = databaseFolder;
  restore.ImagesFolder = imagesFolder;
  // The first ".avdb" entry is the database; an archive of the earlier Windows edition has an
  // ".mdb" one instead.
  QString databaseEntry;
  for (const TArchiveEntry& entry : entries)
    if (entry.Name.endsWith(QLatin1String(".avdb"), Qt::CaseInsensitive)) {
      databaseEntry = entry.Name;
      break;
    }
  if (databaseEntry.isEmpty())
    for (const TArchiveEntry& entry : entries)
      if (IsLegacyDatabaseEntry(entry.Name)) {
        databaseEntry = entry.Name;
        break;
      }
  // An existing database file is replaced only on Yes; otherwise DatabaseEntry stays empty and
  // that file is kept, while databaseEntry still names it for opening below.
  if (!databaseEntry.isEmpty()) {
    const QString target = JoinPath(databaseFolder, databaseEntry);
    if (!QFileInfo::exists(target) ||
        Desktop.HeadingBox(QLatin1String(ReplaceHeading), FormatMessage(ReplaceMessage, Native(target)),
                           TMsgKind::Information, TButtons::YesNoCancel) == TButton::Yes)
      restore.DatabaseEntry = databaseEntry;
  }
  // A picture is asked about only when its target exists and All was not given. Yes takes it, All
  // takes it and every later one unasked, No skips it, and Cancel stops with the entries taken so
  // far. The set keeps a repeated name from being asked or listed twice.
  bool replaceAll = false;
  QSet<QString> chosen;
  for (const TArchiveEntry& entry : entries) {
    // Database entries are left to the database choice above.
    if (IsDatabaseEntry(entry.Name) || chosen.contains(entry.Name)) continue;
    const QString target = JoinPath(imagesFolder, entry.Name);
    if (!replaceAll && QFileInfo::exists(target)) {
      const TButton answer = Desktop.HeadingBox(QLatin1String(ReplaceHeading),
                                                FormatMessage(ReplaceMessage, Native(target)), TMsgKind::Information,
                                                TButtons::YesNoCancelAll);
      if (answer == TButton::Cancel) break;  // what was chosen before stays chosen
      if (answer == TButton::All) replaceAll = true;
      if (answer != TButton::Yes && answer != TButton::All) continue;
    }
    chosen.insert(entry.Name);
    restore.PictureEntries << entry.Name;
  }

  TProgress progress;
  TRestoreResult result;
  {
    const TStatusFollower status(progress, Window.ShowStatus);
    result = RunBackgroundWork<TRestoreResult>(
        Desktop, QLatin1String(RestoreCaption),
        [restore](TProgress& steps) { return TBackupEngine::Restore(restore, steps); },
        [archive](const QString& reason) {
          TRestoreResult failed;
          failed.Outcome = TRestoreResult::TOutcome::Failed;
          failed.Target = Native(archive);
          failed.Reason = reason;
          return failed;
        },
        &progress);
  }
  if (Window.ShowStatus) Window.ShowStatus(QString());
  switch (result.Outcome) {
    // Only Done goes on; every other outcome returns empty, which lets RestoreBackup reopen the
    // previous database.
    case TRestoreResult::TOutcome::Done: break;
    case TRestoreResult::TOutcome::Cancelled: return {};
    case TRestoreResult::TOutcome::NotOurDatabase:
      Desktop.HeadingBox(QStringLiteral("Invalid Database File"),
                         FormatMessage(NotOurDatabaseMessage, result.Entry) +
                             QStringLiteral("\n\nNothing was restored from %1.").arg(Native(archive)),
                         TMsgKind::Error, TButtons::OK);
      return {};
    case TRestoreResult::TOutcome::Failed:
      Desktop.HeadingBox(
          QStringLiteral("Unable to restore the backup"),
          (result.Entry.isEmpty() ? result.Target + QStringLiteral("\n\n") + result.Reason
                                  : QStringLiteral("The entry \"%1\" of %2 could not be restored to %3.\n\n%4")
                                        .arg(result.Entry, Native(archive), result.Target, result.Reason)) +
              QStringLiteral("\n\nThe restore stopped there; a file that was already at that place is unchanged."),
          TMsgKind::Error, TButtons::OK);
      return {};
  }
  // An archive without a database entry restores pictures only and opens nothing.
  if (databaseEntry.isEmpty()) return {};

  const QString databasePath = JoinPath(databaseFolder, databaseEntry);
  const bool legacy = IsLegacyDatabaseEntry(databaseEntry);
  if (!result.DatabaseRestored) {
    // The user kept the file that was there; it is theirs, so its pictures stay where it says.
    Desktop.HeadingBox(QStringLiteral("The existing database was kept"),
                       QStringLiteral("%1 was not replaced by the database in the backup. It is opened now as it "
                                      "was; the places of its pictures are not changed.")
                           .arg(Native(databasePath)),
                       TMsgKind::Information, TButtons::OK);
    // The returned path is what the database reports once open, or empty when opening fails.
    return Files.OpenChosenDatabase(databasePath) ? Database.FilePath() : QString();
  }
  // A legacy database is imported and opened; a current one is opened directly. Only a replaced
  // and opened database has its pictures repointed.
  const bool opened = legacy ? Files.ImportAndOpen(databasePath) : Files.OpenDatabase(databasePath);
  if (!opened) return {};
  Repoint(imagesFolder);
  return Database.FilePath();
}

// Runs RepointImages on the open database in the background; a failure from the work or the runner
// fills error, and the database stays open with its old picture places while a message says why.
void TBackupCommands::Repoint(const QString& imagesFolder) {
  QString error;
  const bool repointed = RunBackgroundWork<bool>(
      Desktop, QLatin1String(RepointCaption), Database,
      [imagesFolder, &error](TDatabase& database, TProgress& steps) {
        return RepointImages(database, imagesFolder, steps, &error);
      },
      [&error](const QString& reason) {
        error = reason;
        return false;
      });
  if (!repointed)
    Desktop.HeadingBox(QStringLiteral("The pictures' places were not changed"),
                       QStringLiteral("The restored database %1 is open, but it could not be told where its pictures "
                                      "are now.\n\n%2")
                           .arg(Native(Database.FilePath()), error),
                       TMsgKind::Error, TButtons::OK);
}
