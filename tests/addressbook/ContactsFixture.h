/*
 * A test fixture for the address book. SetUp creates a fresh database file of the current layout
 * in a temporary folder and connects to it. The helpers insert contacts and run SQL against that
 * connection, and TearDown checks that every scripted desktop answer was asked for.
 */
#pragma once
// A real database file of the current layout and a quick way to put contacts into it.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "support/SqlHelper.h"
#include "support/TPinnedLocale.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

class TContactsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    QString error;
    // A failed creation stops the test here, so no test runs against a missing database.
    ASSERT_TRUE(CreateCurrentDatabase(Temp.File(QStringLiteral("book.avdb")), &error)) << error.toStdString();
    ASSERT_TRUE(Database.Connect(Temp.File(QStringLiteral("book.avdb")))) << Database.LastError().toStdString();
  }
  // A test fails if it scripted an answer the code never asked for.
  void TearDown() override { EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for"; }

  qint64 AddContact(const QVariant& last, const QVariant& first = {}, const QVariant& company = {},
                    const QVariant& comments = {}) {
    // Returns the result ExecSql gives for the insert, as a 64-bit number.
    return ExecSql(Database.Connection(),
                   QStringLiteral("Insert into AddBook (FLName, FFName, FCompany, FComments) values (?, ?, ?, ?)"),
                   {last, first, company, comments})
        .toLongLong();
  }
  QVariant Scalar(const QString& sql, const QVariantList& values = {}) {
    return ExecSql(Database.Connection(), sql, values);
  }
  // The default condition "1" counts every row.
  int Count(const QString& where = QStringLiteral("1"), const QVariantList& values = {}) {
    return CountRows(Database.Connection(), QStringLiteral("AddBook"), where, values);
  }

  // Members are destroyed in reverse order, so the database closes before the temporary folder
  // goes.
  TTempFolder Temp;
  TDatabase Database;
  TScriptedDesktop Desktop;
};
