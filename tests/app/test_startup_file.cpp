// "arcavo FILE": the file named on the command line is opened at start-up through the real
// windows instead of the last run's database; a missing or foreign file says so and the last
// run's database comes back.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "app/voMain.h"
#include "app/voSidebar.h"
#include "base/voRegistry.h"
#include "data/db/voDbCreator.h"
#include "screens/database/voDatabaseFile.h"
#include "screens/folders/voFolder.h"
#include "support/SqlHelper.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

namespace {

// Each test builds its own window through Start over a temporary settings folder and a scripted
// desktop, so message boxes are answered from a queue the test fills beforehand.
class StartupFile : public ::testing::Test {
protected:
  // Main is destroyed before the queue is checked, so the check also covers anything asked while
  // the window goes away.
  void TearDown() override {
    Main.reset();
    EXPECT_TRUE(Desktop.AllAnswersUsed());
  }
  // Creates a current-format database at the path with one folder of collection 'Coins' named
  // `folder`; the inner block ends the TDatabase before the path is returned and a window opens
  // the same file.
  QString MakeDatabase(const QString& name, const QString& folder) {
    const QString path = Temp.File(name);
    QString error;
    EXPECT_TRUE(CreateCurrentDatabase(path, &error)) << error.toStdString();
    {
      TDatabase database;
      EXPECT_TRUE(database.Connect(path, TDatabase::TMissingFile::Refuse));
      ExecSql(database.Connection(), QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf) values (?, 'Coins')"),
              {folder});
    }
    return path;
  }
  // The last run's database, named in the settings.
  void RememberLast(const QString& path) {
    // The settings keep the folder and the file name as two values, so the full path is split
    // here.
    Registry.WriteDataBasePath(QFileInfo(path).absolutePath());
    Registry.WriteDataBaseFileName(QFileInfo(path).fileName());
  }
  // Assigning a new TMain replaces any window left from an earlier Start in the same test.
  void Start(const QString& argument) {
    Main = std::make_unique<TMain>(Desktop, Registry);
    Main->OpenFileAtStart(argument);
  }
  // Shows the folder screen through its sidebar entry and returns the folder list's rows in
  // display order, which proves which database is really open.
  QStringList FoldersShown() {
    Main->SidebarEntry(TSidebarEntry::Folders).Label().click();
    EXPECT_EQ(Main->TopScreen(), FolderScreen);
    QStringList names;
    QListWidget& list = *Main->FolderForm().FolderTree;
    for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
    return names;
  }

  TTempFolder Temp;
  TScriptedDesktop Desktop;
  // Declared after Temp and Desktop because members are built in declaration order and the
  // registry needs both; Main comes last, so it is destroyed first.
  TRegistry Registry{Desktop, Temp.Settings()};
  std::unique_ptr<TMain> Main;
};

TEST_F(StartupFile, TheNamedDatabaseOpensInsteadOfTheLastOneAndIsRemembered) {
  RememberLast(MakeDatabase(QStringLiteral("last.avdb"), QStringLiteral("Stamps")));
  const QString named = MakeDatabase(QStringLiteral("My Coins.avdb"), QStringLiteral("World Coins"));
  // As a file manager passes it, as a relative path and as a file address.
  const QString relative = QDir::current().relativeFilePath(named);
  // The same file three ways: absolute, relative to the working folder, and as a file URL.
  for (const QString& argument : {named, relative, QUrl::fromLocalFile(named).toString()}) {
    Start(argument);
    ASSERT_TRUE(Main->Database().IsOpen()) << argument.toStdString();
    EXPECT_EQ(Main->Database().FilePath(), named);
    EXPECT_EQ(Main->windowTitle(), "Arcavo database file = My Coins.avdb");
    EXPECT_EQ(FoldersShown(), QStringList{"World Coins"});
    // The opened file replaces the last one in the settings.
    EXPECT_EQ(Registry.GetDataBaseFullPath(), named);
    Main.reset();
    // Restores last.avdb as the remembered database so the next argument starts from the same
    // settings.
    RememberLast(Temp.File("last.avdb"));
  }
  EXPECT_TRUE(Desktop.Messages().isEmpty()) << Desktop.Messages().join('\n').toStdString();
}

TEST_F(StartupFile, AMissingOrForeignFileSaysSoAndTheLastDatabaseComesBack) {
  const QString last = MakeDatabase(QStringLiteral("last.avdb"), QStringLiteral("Stamps"));
  QFile notes(Temp.File("notes.avdb"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("shopping list: bread, milk\n");
  notes.close();
  struct Case {
    QString argument;
    QString heading;  // empty: a plain message box
    QString text;
  };
  // A missing file gives a box with an empty heading and the path after two spaces; a file that is
  // not a database gives a heading and names the file in the text.
  const Case cases[] = {
      {Temp.File("gone.avdb"), {}, "File not found:  " + Temp.File("gone.avdb")},
      {Temp.File("notes.avdb"), "The file is not a database", Temp.File("notes.avdb")},
  };
  for (const Case& c : cases) {
    RememberLast(last);
    Desktop.ClearLog();
    // Exactly one OK is queued per case, and TearDown fails if it goes unused.
    Desktop.AnswerButton(TButton::OK);
    Start(c.argument);
    ASSERT_EQ(Desktop.Calls().size(), 1) << c.argument.toStdString();
    const TDesktopCall& call = Desktop.Calls().first();
    EXPECT_EQ(call.MsgKind, TMsgKind::Error);
    EXPECT_EQ(call.Heading, c.heading);
    EXPECT_TRUE(call.Text.contains(c.text)) << call.Text.toStdString();
    ASSERT_TRUE(Main->Database().IsOpen()) << c.argument.toStdString();
    EXPECT_EQ(Main->Database().FilePath(), last);
    EXPECT_EQ(FoldersShown(), QStringList{"Stamps"});
    Main.reset();
  }
  // The text written above is 27 bytes, so any other size means the failed open wrote to the file.
  EXPECT_EQ(QFile(Temp.File("notes.avdb")).size(), 27) << "the foreign file was changed";
}

TEST_F(StartupFile, AnOlderDatabaseIsBroughtOverBesideItAndOpened) {
  const QString mdb = Temp.File("Old Coins.mdb");
  ASSERT_TRUE(QFile::copy(QStringLiteral(ARCAVO_TEST_DATA "/legacy/legacy-current.mdb"), mdb));
  // The single OK answers the report on the conversion; the converted file is expected beside the
  // .mdb with the same base name.
  Desktop.AnswerButton(TButton::OK);  // what was brought over
  Start(mdb);
  ASSERT_TRUE(Main->Database().IsOpen());
  EXPECT_EQ(Main->Database().FilePath(), Temp.File("Old Coins.avdb"));
  EXPECT_FALSE(FoldersShown().isEmpty());
}

TEST(StartupFilePath, FileAddressesAndRelativePathsBecomeFullPaths) {
  // A file URL is percent-decoded, an absolute path stays as it is, a relative one is resolved
  // against the current folder, and an empty argument stays empty.
  EXPECT_EQ(StartupFilePath(QStringLiteral("file:///tmp/My%20Coins.avdb")), "/tmp/My Coins.avdb");
  EXPECT_EQ(StartupFilePath(QStringLiteral("/tmp/a.avdb")), "/tmp/a.avdb");
  EXPECT_EQ(StartupFilePath(QStringLiteral("a.avdb")), QDir::current().absoluteFilePath("a.avdb"));
  EXPECT_EQ(StartupFilePath(QString()), QString());
}

}  // namespace
