#pragma once
// Opening, creating, closing and copying the database file, the quick start and the
// location dialog. The rules live here; the main window only hands over its commands and
// answers the few requests of TDatabaseHost.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/TDesktop.h"

class QWidget;
class TDatabase;
class TLocationAndName;
class TQuickStartDialogBox;
class TRegistry;

// What the database commands need of the main window.
class TDatabaseHost {
public:
  virtual ~TDatabaseHost() = default;
  // Closes every screen down to none. A screen that refuses is asked again until it closes:
  // the user cannot back out of closing the database.
  virtual void CloseAllScreens() = 0;
  virtual void UpdateMenus() = 0;
  virtual void UpdateCommands() = 0;
  virtual void UpdateTitle() = 0;
  virtual void EnableNoDatabaseCommands() = 0;
  virtual void EnableMainMenu() = 0;
  // A database has just been opened: the folder window reads its folders.
  virtual void LoadFolderTree() = 0;
  // The user's guide at a topic; 30 is the quick start's.
  virtual void ShowHelpTopic(int context) = 0;
};

// The filters of the database file dialogs.
inline constexpr const char* DatabaseFilter = "Arcavo database (*.avdb)";
inline constexpr const char* OlderDatabaseFilter = "Older databases (*.mdb)";
inline constexpr const char* DatabaseExtension = ".avdb";

// A file named on the command line as a path: "file:" addresses made local, relative paths
// taken from the current folder.
QString StartupFilePath(const QString& argument);

class TDatabaseCommands {
public:
  TDatabaseCommands(TDatabaseHost& host, TDesktop& desktop, TRegistry& registry, TDatabase& database,
                    QWidget* dialogParent = nullptr);
  ~TDatabaseCommands();
  TDatabaseCommands(const TDatabaseCommands&) = delete;
  TDatabaseCommands& operator=(const TDatabaseCommands&) = delete;

  // Connects the connection to an existing file of ours after checking, without writing,
  // that SQLite can read it, that it may be written and that nobody holds a lock on it.
  // Reports a missing file (31) or any other failure (30); false leaves nothing open.
  bool ConnectDatabase(const QString& path);
  // The table test on the connected file.
  bool IsValidDatabase() const;
  // How much of a file is read before it is used. Reading it whole costs time that grows
  // with the file, so it is done only where damage is likely to have crept in or would spread.
  enum class TFileCheck {
    HeaderAndSchema,  // every open; the whole file too after a run that never closed it
    WholeFile,        // a copy just made by Save As
  };
  // Connect, recognise, upgrade, remember; true when the file is open afterwards.
  bool OpenDatabase(const QString& path, TFileCheck check = TFileCheck::HeaderAndSchema);

  // The File menu.
  void ChooseAndOpenDatabase();
  void NewDatabase();
  void CloseDatabase();
  void SaveDatabaseAs();
  // "Show the Database Location and Filename".
  void ShowLocation();

  TButton ConfirmCloseForNew();
  TButton ConfirmCloseForOpen();

  // Start-up: reopens the database of the last run, then offers the quick start.
  void OpenLastDatabase();
  // Start-up with a file named on the command line: that file (an older .mdb is brought over
  // first); when it cannot be opened, the database of the last run.
  void OpenFileAtStart(const QString& path);
  void RunQuickStart();
  void CreateFirstDatabase();
  void FindPreviousDatabase();

  // The earlier edition's database, opened where it lies.
  QString PreviousDatabasePath() const;

  // Opens a file the user chose: one of ours directly, an older ".mdb" through the import.
  bool OpenChosenDatabase(const QString& path);
  // Brings an older ".mdb" over into a new file beside it ("name.avdb", or "name (2).avdb"
  // when the user keeps an existing one), with progress and Cancel, then opens that file.
  bool ImportAndOpen(const QString& mdbPath);

  TQuickStartDialogBox& QuickStartDialog() { return *QuickStart; }
  TLocationAndName& LocationDialog() { return *Location; }

private:
  enum class TConnectOutcome { Connected, Failed, NotOurs };
  struct TRefusal {
    QString Heading;
    QString Text;  // empty for message 30
  };
  TConnectOutcome Connect(const QString& path, bool wholeFile = false);
  std::optional<TRefusal> VerifyConnection(bool wholeFile);
  TConnectOutcome RefuseConnection(const QString& heading, const QString& path, const QString& text = {});
  // The files this program has open are listed in the settings folder while they are open;
  // one still listed at the next start was never closed, and is read whole before use.
  QString OpenFilesListPath() const;
  bool WasLeftOpen(const QString& path) const;
  void ListAsOpen(const QString& path);
  void ListAsClosed();
  void CloseConnection();
  void ForgetLocation();
  void RememberLocation(const QString& path);
  void ReportFailure(const QString& heading, const QString& path, const QString& reason);
  void LetWindowRepaint();
  // Where the import of `mdbPath` goes; empty when the user stops. With openExisting the
  // database made from it before is opened instead (the default answer).
  QString ImportTarget(const QString& mdbPath, bool& openExisting);

  // Runs an opening at start-up; whatever it throws is reported and leaves no database open.
  void OpenAtStart(const QString& path, const std::function<void()>& open);
  TDatabaseHost& Host;
  TDesktop& Desktop;
  TRegistry& Registry;
  TDatabase& Database;
  // In the program's start-up order: the location dialog, then the quick start.
  std::unique_ptr<TLocationAndName> Location;
  std::unique_ptr<TQuickStartDialogBox> QuickStart;
  QString LastFolder;  // where the last open dialog should start
  QString ListedPath;  // the open file as listed, empty when none is
};
