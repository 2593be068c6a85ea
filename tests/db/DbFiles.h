/*
 * Gives tests their own SQLite connection to a database file, separate from the program's, plus
 * raw byte read and write helpers. TSqliteFile registers a uniquely named Qt SQL connection in its
 * constructor and removes it in its destructor, so several instances can be open at once on the
 * same file. All of its query helpers go through Db(). FileBytes and WriteBytes let a test
 * snapshot a file, damage it, and compare it afterwards to prove the program did not write into
 * it.
 */
#pragma once
// Small tools for looking into database files from the outside, on a connection of the
// test's own.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <gtest/gtest.h>

#include "support/QtPrint.h"
#include "support/SqlHelper.h"

// A connection of the test's own to a file, removed again at the end of the scope.
class TSqliteFile {
public:
  // The connection name gets a fresh UUID, so two instances, even on one file, never collide in
  // Qt's process-wide connection registry.
  explicit TSqliteFile(const QString& path)
      : Name(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
    db.setDatabaseName(path);
    // EXPECT rather than ASSERT, since a constructor cannot return early; a failed open is
    // reported, and later queries then fail on their own.
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
  }
  ~TSqliteFile() {
    { QSqlDatabase::database(Name, false).close(); }
    QSqlDatabase::removeDatabase(Name);
  }
  // Passing false returns the existing handle without reopening a closed connection.
  QSqlDatabase Db() const { return QSqlDatabase::database(Name, false); }

  void Exec(const QString& sql, const QVariantList& values = {}) { RunSql(Db(), sql, values); }
  // Returns a null QVariant both when the statement fails and when it yields no row, so callers
  // cannot tell these two cases apart.
  QVariant Value(const QString& sql) {
    QSqlQuery query(Db());
    if (!query.exec(sql) || !query.next()) return {};
    return query.value(0);
  }
  QStringList Column(const QString& sql) {
    QStringList values;
    QSqlQuery query(Db());
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    while (query.next()) values << query.value(0).toString();
    return values;
  }
  QStringList Tables() {
    // Leaves out SQLite's internal tables (names starting with sqlite) and sorts
    // case-insensitively, so lower- and upper-case table names interleave alphabetically.
    QStringList names = Column(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name COLLATE NOCASE"));
    return names;
  }
  // Declared type of a column as PRAGMA table_info reads it back.
  QString DeclaredType(const QString& table, const QString& column) {
    QSqlQuery query(Db());
    query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    // Row field 1 of table_info is the column name and field 2 its declared type. The name match
    // ignores case, and an unknown table or column gives an empty string.
    while (query.next())
      if (query.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return query.value(2).toString();
    return {};
  }
  int ColumnCount(const QString& table) {
    QSqlQuery query(Db());
    query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    int count = 0;
    while (query.next()) ++count;
    return count;
  }

private:
  QString Name;
};

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  // An unreadable file and an empty file both give an empty array.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Truncate makes shorter content replace the old file instead of overlaying its start. The
  // ASSERT returns only from this helper.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}
