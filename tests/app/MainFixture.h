#pragma once
// A fresh main window per test, with settings in a temporary folder, a scripted desktop and
// three fake screens registered as the address book, the folder list and the item screen.
#include <QAction>
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "FakeScreen.h"
#include "app/voMain.h"
#include "base/voRegistry.h"
#include "app/voSidebar.h"
#include "data/db/voSchema.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override { Create(); }
  void TearDown() override {
    Main.reset();
    EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for";
  }

  void Create(bool withScreens = true) {
    Main.reset();
    Main = std::make_unique<TMain>(Desktop, Registry);
    if (withScreens) {
      Main->SetScreen(AddressBookScreen, &Book);
      Main->SetScreen(FolderScreen, &Folders);
      Main->SetScreen(ItemScreen, &Items);
    }
  }

  // A database file with the program's tables, named in the settings and reopened as at
  // start-up.
  QString OpenDatabase(const QString& name = QStringLiteral("coins.avdb")) {
    const QString path = Temp.File(name);
    {
      QSqlDatabase maker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
      maker.setDatabaseName(path);
      EXPECT_TRUE(maker.open());
      QSqlQuery query(maker);
      for (const QString& sql : {Schema::CreateFoldersSql(), Schema::CreateItemsSql(),
                                 Schema::CreateImagesSql(), Schema::CreateAddBookSql(),
                                 Schema::CreateCustomLabelsSql()})
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
      maker.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    Registry.WriteDataBasePath(Temp.Path());
    Registry.WriteDataBaseFileName(name);
    Main->OpenLastDatabase();
    EXPECT_TRUE(Main->Database().IsOpen());
    return path;
  }

  QList<int> StackCodes() const {
    QList<int> codes;
    for (int i = 0; i < Main->Stack().Size(); ++i) codes.append(Main->Stack().At(i));
    return codes;
  }

  void Click(TSidebarEntry entry) { Main->SidebarEntry(entry).Label().click(); }
  bool SidebarOn(TSidebarEntry entry) { return Main->SidebarEntry(entry).EntryEnabled(); }
  QString SidebarCaption(TSidebarEntry entry) { return Main->SidebarEntry(entry).Caption(); }
  bool MenuOn(TCommand command) { return Main->Action(command)->isEnabled(); }

  // The object names of every enabled entry below the top-level menus, sorted.
  QStringList EnabledMenuEntries() const {
    QStringList names;
    for (QAction* action : Main->findChildren<QAction*>())
      if (action->property("tag").isValid() && action->property("tag").toInt() == 0 &&
          action->isEnabled())
        names.append(action->objectName());
    names.sort();
    return names;
  }

  TTempFolder Temp;
  TScriptedDesktop Desktop;
  TRegistry Registry{Desktop, Temp.Settings()};
  // The screens outlive the main window, which lets go of them when it is destroyed.
  TFakeScreen Book{QStringLiteral("Address Book")};
  TFakeScreen Folders{QStringLiteral("Select/Create a Folder")};
  TFakeScreen Items{QStringLiteral("My Coins")};
  std::unique_ptr<TMain> Main;
};
