#pragma once
// The program's one database connection. Every table, query and statement of the program
// goes through it; a database is open exactly while it is connected.
#include <QSqlDatabase>
#include <QString>

class TDatabase {
public:
  TDatabase();
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  // Connects to an existing SQLite file. False (with LastError()) when it cannot be opened.
  bool Connect(const QString& filePath);
  void Close();
  bool IsOpen() const;
  // Full path of the connected file, empty while none is open.
  QString FilePath() const { return Path; }
  QSqlDatabase Connection() const;
  QString LastError() const { return Error; }

private:
  QString Name;  // the Qt connection name, unique per instance
  QString Path;
  QString Error;
};
