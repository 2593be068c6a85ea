#pragma once
// A real database file of the current layout in a folder of its own, with helpers to put
// folders, items and picture rows into it and to count what is left.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <gtest/gtest.h>

#include "db/voDatabase.h"
#include "db/voDbCreator.h"
#include "support/TTempFolder.h"

class TFolderDatabase {
public:
  TFolderDatabase() {
    QString error;
    EXPECT_TRUE(CreateCurrentDatabase(Path(), &error)) << error.toStdString();
    EXPECT_TRUE(Database.Connect(Path())) << Database.LastError().toStdString();
  }
  QString Path() const { return Temp.File(QStringLiteral("folders.avdb")); }

  QVariant Exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(Database.Connection());
    EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (const QVariant& v : values) query.addBindValue(v);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString() << " in " << sql.toStdString();
    if (query.isSelect()) return query.next() ? query.value(0) : QVariant();
    return query.lastInsertId();
  }
  int Count(const QString& table, const QString& where = QStringLiteral("1"), const QVariantList& values = {}) {
    return Exec(QStringLiteral("Select count(*) from %1 where %2").arg(table, where), values).toInt();
  }
  // A folder row as an older file would have it: no label set, no date, no arrangement.
  int AddBareFolder(const QString& name) {
    return Exec(QStringLiteral("Insert into Folders (FFOLDER) values (?)"), {name}).toInt();
  }
  int AddItem(int folderKey, const QString& item = QStringLiteral("thing")) {
    return Exec(QStringLiteral("Insert into Items (FItemFolderKey, FItem) values (?, ?)"), {folderKey, item}).toInt();
  }
  void AddImage(int folderKey, int itemKey, const QString& file) {
    Exec(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)"),
         {folderKey, itemKey, file});
  }

  TTempFolder Temp;
  TDatabase Database;
};
