#pragma once
// A real database file of the current layout in a folder of its own, with helpers to put
// folders, items and picture rows into it and to count what is left.
#include <gtest/gtest.h>

#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "support/SqlHelper.h"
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
    return ExecSql(Database.Connection(), sql, values);
  }
  int Count(const QString& table, const QString& where = QStringLiteral("1"), const QVariantList& values = {}) {
    return CountRows(Database.Connection(), table, where, values);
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
