#pragma once
// A real database file in a temporary folder, in the layout the program opens, and a quick way to put items and picture rows into it.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "data/db/voDatabase.h"
#include "data/db/voSchema.h"
#include "data/db/voSchemaUpgrade.h"
#include "support/QtPrint.h"
#include "support/SqlHelper.h"
#include "support/TTempFolder.h"

class TItemsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Database.Connect(Temp.File(QStringLiteral("Arcavo.avdb")))) << Database.LastError().toStdString();
    // A new file as the program makes it, then brought to the current layout with its indexes.
    for (const QString& sql : {Schema::CreateAddBookSql(), Schema::CreateFoldersSql(), Schema::CreateImagesSql(),
                               Schema::CreateItemsSql()})
      Exec(sql);
    TSchemaUpgrade upgrade(Database.Connection());
    ASSERT_TRUE(upgrade.UpgradeDatabase()) << upgrade.LastError().toStdString();
  }

  void Exec(const QString& sql, const QVariantList& values = {}) { RunSql(Database.Connection(), sql, values); }

  QVariant Scalar(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(Database.Connection());
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec() || !query.next()) {
      ADD_FAILURE() << query.lastError().text().toStdString() << " in " << sql.toStdString();
      return {};
    }
    return query.value(0);
  }

  // Stores an item and gives its key; a null number stays null.
  qint64 AddItem(qint64 folder, const QVariant& recordNumber, const QString& item, const QVariant& qty = {},
                 const QVariant& price = {}, const QVariant& value = {}) {
    QSqlQuery query(Database.Connection());
    query.prepare(QStringLiteral("INSERT INTO Items (FRecordNumber, FItemFolderKey, FItem, FQty, FPrice, "
                                 "FEstimatedValue) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : {recordNumber, QVariant(folder), QVariant(item), qty, price, value}) query.addBindValue(v);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    return query.lastInsertId().toLongLong();
  }

  void AddImage(qint64 folder, qint64 item, const QString& file) {
    Exec(QStringLiteral("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (?, ?, ?)"), {folder, item, file});
  }

  qint64 Count(const QString& table, const QString& where, const QVariantList& values = {}) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toLongLong();
  }

  TTempFolder Temp;
  TDatabase Database;
};
