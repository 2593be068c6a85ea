#pragma once
// A real main window per test over a real database file of the current layout, named in
// settings in a temporary folder; every question is answered by the scripted desktop.
#include <gtest/gtest.h>
#include <memory>

#include "app/voMain.h"
#include "base/voRegistry.h"
#include "app/voSidebar.h"
#include "data/db/voDbCreator.h"
#include "support/SqlHelper.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

class TMainOverDatabase : public ::testing::Test {
protected:
  // The file name shows in the window title, so each screen's tests keep their own.
  explicit TMainOverDatabase(QString fileName) : FileName(std::move(fileName)) {}

  void SetUp() override {
    QString error;
    ASSERT_TRUE(CreateCurrentDatabase(Temp.File(FileName), &error)) << error.toStdString();
    Registry.WriteDataBasePath(Temp.Path());
    Registry.WriteDataBaseFileName(FileName);
    Main = std::make_unique<TMain>(Desktop, Registry);
    Main->OpenLastDatabase();
    ASSERT_TRUE(Main->Database().IsOpen());
  }
  void TearDown() override { Main.reset(); }

  QVariant Exec(const QString& sql, const QVariantList& values = {}) {
    return ExecSql(Main->Database().Connection(), sql, values);
  }
  int Count(const QString& table, const QString& where = QStringLiteral("1"), const QVariantList& values = {}) {
    return CountRows(Main->Database().Connection(), table, where, values);
  }

  void Click(TSidebarEntry entry) { Main->SidebarEntry(entry).Label().click(); }
  bool SidebarOn(TSidebarEntry entry) { return Main->SidebarEntry(entry).EntryEnabled(); }

  const QString FileName;
  TTempFolder Temp;
  TScriptedDesktop Desktop;
  TRegistry Registry{Desktop, Temp.Settings()};
  std::unique_ptr<TMain> Main;
};
