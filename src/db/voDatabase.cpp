/*
 * Each instance holds one named Qt SQLite connection for its whole life. Connect closes any file
 * already open and reuses the registered connection, Close only closes it, and the destructor
 * finally unregisters it.
 */
#include "db/voDatabase.h"

#include <QSqlError>
#include <QUuid>

TDatabase::TDatabase()
    : Name(QStringLiteral("arcavo-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

TDatabase::~TDatabase() {
  Close();
  QSqlDatabase::removeDatabase(Name);
}

bool TDatabase::Connect(const QString& filePath) {
  Close();
  QSqlDatabase db = QSqlDatabase::contains(Name) ? QSqlDatabase::database(Name, false)
                                                 : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
  db.setDatabaseName(filePath);
  if (!db.open()) {
    Error = db.lastError().text();
    return false;
  }
  // Path is set only after a successful open, and IsOpen checks it first.
  Path = filePath;
  Error.clear();
  return true;
}

void TDatabase::Close() {
  if (QSqlDatabase::contains(Name)) QSqlDatabase::database(Name, false).close();
  Path.clear();
}

bool TDatabase::IsOpen() const {
  return !Path.isEmpty() && QSqlDatabase::contains(Name) && QSqlDatabase::database(Name, false).isOpen();
}

QSqlDatabase TDatabase::Connection() const { return QSqlDatabase::database(Name, false); }
