#pragma once
// File > Backup and File > Restore Backup: the questions asked before and after the work, and
// the reopening of a database afterwards. The archive work itself is TBackupEngine's, run off
// the window's thread with progress and Cancel.
#include <QList>
#include <QString>
#include <functional>

#include "base/TDesktop.h"
#include "data/backup/voArchiveRules.h"

class TDatabase;
class TDatabaseCommands;
class TDatabaseHost;
class TRegistry;

// What the two commands need of the main window beyond the database host.
struct TBackupWindow {
  std::function<void()> DisableCommands;               // menus and sidebar, while they run
  std::function<void(const QString&)> ShowStatus;      // the status line's text
};

class TBackupCommands {
public:
  TBackupCommands(TDatabaseHost& host, TDesktop& desktop, TRegistry& registry, TDatabase& database,
                  TDatabaseCommands& files, TBackupWindow window);

  // The setting that remembers the folder of the last backup.
  static constexpr const char* BackupFolderSetting = "BackupFolder";

  void BackupDatabase();
  // The path of the database opened from the backup; empty when none was (and then the
  // database that was open before is open again).
  QString RestoreBackup();

private:
  QString RunRestore();
  // The folder's pictures get their new places in IMAGES.
  void Repoint(const QString& imagesFolder);
  void Finished();

  TDatabaseHost& Host;
  TDesktop& Desktop;
  TRegistry& Registry;
  TDatabase& Database;
  TDatabaseCommands& Files;
  TBackupWindow Window;
  QString LastArchiveFolder;  // where the restore's file dialog starts
};
