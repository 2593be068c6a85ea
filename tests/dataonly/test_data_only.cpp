// The data library on its own: Qt Core and Sql, no GUI. This program links the whole data
// library, so a widget or GUI call anywhere in data code stops it from linking; the test
// shows the library also works without a GUI application object.
#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/folders/voFolderStore.h"

TEST(DataOnly, CreatesADatabaseAndKeepsAFolderWithoutAGuiApplication) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("data-only.avdb"));
  QString error;
  ASSERT_TRUE(CreateCurrentDatabase(path, &error)) << error.toStdString();
  TDatabase database;
  ASSERT_TRUE(database.Connect(path)) << database.LastError().toStdString();
  TFolderStore store(database);
  const int key = store.AddFolder(QStringLiteral("Coins"), QStringLiteral("Coins"), QDate(2010, 5, 1));
  ASSERT_GT(key, 0) << store.LastError().toStdString();
  const std::optional<TFolderRecord> row = store.FindFolder(key).Row;
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Name, QStringLiteral("Coins"));
  EXPECT_EQ(QCoreApplication::instance()->inherits("QGuiApplication"), false);
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
