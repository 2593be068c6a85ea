#pragma once
// The program's one database connection. Every table, query and statement of the program
// goes through it; a database is open exactly while it is connected.
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

class TDatabase {
public:
  TDatabase();
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  enum class TMissingFile { Create, Refuse };
  // Connects to a SQLite file. The program's commands refuse a missing file (nothing may
  // appear where the user pointed); fixtures and importers may let SQLite make a new one.
  // False (with LastError()) when it cannot be opened.
  bool Connect(const QString& filePath, TMissingFile missing = TMissingFile::Create);
  void Close();
  bool IsOpen() const;
  // Full path of the connected file, empty while none is open.
  QString FilePath() const { return Path; }
  QSqlDatabase Connection() const;
  QString LastError() const { return Error; }

  // SQLite's own handle of the open connection (null while closed), for the backup API.
  sqlite3* Handle() const;

  // Copies the open database to another file with SQLite's online backup API: written under
  // a temporary name beside the target and then renamed over it, so a failed copy leaves
  // no half-written file and whatever was at the target stays as it was.
  bool CopyTo(const QString& targetPath);

  // How long a statement waits for another program's lock before it fails as busy. Short, so
  // a database held by someone else is reported instead of hanging the window.
  static constexpr int BusyTimeoutMs = 1000;

private:
  QString Name;  // the Qt connection name, unique per instance
  QString Path;
  QString Error;
};

// Turns on SQLite's defensive settings for a connection: the schema cannot be written
// directly and what a file's schema holds may not call functions with side effects. Every
// connection of the program gets them, so a file cannot change what the program does.
bool MakeDefensive(sqlite3* handle);

// SQLite's own handle of a QtSql SQLite connection, null when it has none.
sqlite3* SqliteHandle(const QSqlDatabase& connection);

// Whether SQLite's last failure on this handle was another connection's lock.
bool IsBusyError(sqlite3* handle);

// What a file on disk is, judged from its first bytes and its size alone, without opening it
// with SQLite (which could turn an empty file into a database).
enum class TDatabaseFileKind {
  Missing,  // nothing at the path, or a folder
  SQLite,   // a whole SQLite 3 file
  Jet,      // a Jet/ACE ".mdb" of the earlier edition or of another program
  Damaged,  // starts as SQLite but is cut short or its header is broken
  Other,    // anything else: text, a picture, an empty file
};
TDatabaseFileKind ProbeDatabaseFile(const QString& filePath);

// A file we may write, in a folder we may write (SQLite writes its journal beside the file).
// A file whose owner marked it read-only counts as read-only even for the superuser.
bool IsWritableDatabaseFile(const QString& filePath);

// Files written under a temporary name and then moved into place.
// A free name beside the target, in the same folder so the final rename cannot cross disks.
// Part files of earlier writes to the same target go first: only a program killed in the
// middle of its write leaves one, and nobody will finish it.
QString SiblingTemporaryPath(const QString& targetPath);
void RemoveStaleTemporaries(const QString& targetPath);
// Renames a finished file over the target in one step. A stale journal left beside the
// target would be replayed into the new file, so it goes first.
bool MoveIntoPlace(const QString& temporaryPath, const QString& targetPath, QString* error);
// Removes a database file with the journal files SQLite may have left beside it.
void RemoveDatabaseFiles(const QString& filePath);
