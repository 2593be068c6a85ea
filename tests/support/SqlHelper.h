#pragma once
// Statements a test runs behind the program's back, with the values bound in order.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <gtest/gtest.h>

// A failure is reported and the test goes on. Gives the first value of a select's first row,
// otherwise the key of the row just inserted.
inline QVariant ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString() << " in " << sql.toStdString();
  for (const QVariant& v : values) query.addBindValue(v);
  EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString() << " in " << sql.toStdString();
  if (query.isSelect()) return query.next() ? query.value(0) : QVariant();
  return query.lastInsertId();
}

inline int CountRows(const QSqlDatabase& db, const QString& table, const QString& where = QStringLiteral("1"),
                     const QVariantList& values = {}) {
  return ExecSql(db, QStringLiteral("Select count(*) from %1 where %2").arg(table, where), values).toInt();
}

// For building a fixture: a failure is fatal, so a test whose SetUp it ends does not run.
inline void RunSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString() << " in " << sql.toStdString();
  for (const QVariant& v : values) query.addBindValue(v);
  ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString() << " in " << sql.toStdString();
}
