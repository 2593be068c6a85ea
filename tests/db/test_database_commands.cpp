/*
 * Drives the database commands (new, open, close, save as, reopen last, quick start and the
 * location dialog) against real SQLite files in a temporary folder. A scripted desktop hands out
 * queued answers to message boxes, file dialogs and modal dialogs and records every call, while
 * THostLog records what the commands asked of the main window. Answers must be queued in the order
 * a command will ask for them. Many tests snapshot a file's bytes before an open and compare them
 * afterwards, so a refused file is shown to be untouched.
 */
#include <sys/stat.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <gtest/gtest.h>

#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "db/DbFiles.h"
#include "data/db/voDatabase.h"
#include "screens/database/voDatabaseFile.h"
#include "data/db/voDbCreator.h"
#include "screens/database/voLocationAndName.h"
#include "screens/database/voQuickStart.h"
#include "data/db/voSchemaUpgrade.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

namespace {

// Stands in for the main window: records what the commands asked of it.
class THostLog : public TDatabaseHost {
public:
  void CloseAllScreens() override { Calls << "CloseAllScreens"; }
  void UpdateMenus() override { Calls << "UpdateMenus"; }
  void UpdateCommands() override { Calls << "UpdateCommands"; }
  void UpdateTitle() override { Calls << "UpdateTitle"; }
  void EnableNoDatabaseCommands() override { Calls << "EnableNoDatabaseCommands"; }
  void EnableMainMenu() override { Calls << "EnableMainMenu"; }
  void LoadFolderTree() override { Calls << "LoadFolderTree"; }
  void ShowHelpTopic(int context) override { Calls << QStringLiteral("Help %1").arg(context); }
  // Each override only appends its own name, or the topic number for help, so tests can check both
  // which host calls were made and their order.
  QStringList Calls;
};

class DatabaseCommands : public ::testing::Test {
protected:
  // A creation failure is only EXPECTed, so the path is returned even then.
  QString Make(const QString& name) {
    const QString path = Temp.File(name);
    EXPECT_TRUE(CreateCurrentDatabase(path));
    return path;
  }
  void Open(const QString& path) {
    // Opening must succeed. Afterwards the desktop log and the host calls are cleared, so later
    // checks see only what follows.
    ASSERT_TRUE(Commands.OpenDatabase(path)) << Desktop.Messages().join(" | ").toStdString();
    Desktop.ClearLog();
    Host.Calls.clear();
  }
  // The remembered location, as the next start will read it.
  QString Remembered() { return Registry.ReadDataBasePath() + "|" + Registry.ReadDataBaseFilename(); }
  QString Settings() { return Registry.GetSettingsFolder(); }

  // Members are built in declaration order, so Temp and Desktop exist before Registry uses them,
  // and all four exist before Commands takes them.
  TTempFolder Temp;
  TScriptedDesktop Desktop;
  TRegistry Registry{Desktop, Temp.Settings()};
  TDatabase Database;
  THostLog Host;
  TDatabaseCommands Commands{Host, Desktop, Registry, Database};
};

// Presses OK in the location dialog and keeps what it said.
std::function<void(QDialog&)> ReadLocation(QStringList& seen) {
  // The list is captured by reference, so it must outlive the modal run. The handler records the
  // title, status, location and name labels, in that order.
  return [&seen](QDialog& dialog) {
    auto& location = dynamic_cast<TLocationAndName&>(dialog);
    seen << location.windowTitle() << location.StatusLabel->text() << location.LocationLabel->text()
         << location.NameLabel->text();
    location.OkButton->click();
  };
}

enum class TChoice { None, Create, Find };
std::function<void(QDialog&)> AnswerQuickStart(TChoice choice, bool doNotShowAgain) {
  // Each handler first checks that the dialog opens with nothing chosen and the box unticked;
  // TChoice::None clicks neither radio button.
  return [=](QDialog& dialog) {
    auto& quick = dynamic_cast<TQuickStartDialogBox&>(dialog);
    EXPECT_FALSE(quick.CreateDatabaseRadioButton->isChecked());
    EXPECT_FALSE(quick.FindExistingDataBaseRadioButton->isChecked());
    EXPECT_FALSE(quick.DoNotShowThisDialogBoxAgainCheckBox->isChecked());
    if (choice == TChoice::Create) quick.CreateDatabaseRadioButton->click();
    if (choice == TChoice::Find) quick.FindExistingDataBaseRadioButton->click();
    quick.DoNotShowThisDialogBoxAgainCheckBox->setChecked(doNotShowAgain);
    quick.OkBtn->click();
  };
}

}  // namespace

TEST_F(DatabaseCommands, NewDatabaseCreatesOpensAndRemembersTheFile) {
  // A name typed without an extension gets .avdb. The folder is remembered with a trailing slash
  // and stored apart from the file name.
  Desktop.AnswerFile(Temp.File("Coins"));  // the extension is added
  Commands.NewDatabase();
  EXPECT_TRUE(Database.IsOpen());
  EXPECT_EQ(Database.FilePath(), Temp.File("Coins.avdb"));
  EXPECT_EQ(Remembered(), Temp.Path() + "/|Coins.avdb");
  ASSERT_EQ(Desktop.Calls().size(), 1);
  EXPECT_EQ(Desktop.Calls()[0].Filters, QStringList{"Arcavo database (*.avdb)"});
  // Only the last four host calls are compared, so any calls made before them may differ.
  EXPECT_EQ(Host.Calls.mid(Host.Calls.size() - 4),
            (QStringList{"UpdateMenus", "UpdateCommands", "LoadFolderTree", "UpdateTitle"}));
  TSqliteFile file(Temp.File("Coins.avdb"));
  // A fresh file holds 5 tables, and Folders has 33 columns.
  EXPECT_EQ(file.Tables().size(), 5);
  EXPECT_EQ(file.ColumnCount("Folders"), 33);
}

TEST_F(DatabaseCommands, NewOrOpenWhileOpenAsksFirst) {
  Open(Make("first.avdb"));
  const QString second = Make("second.avdb");

  Desktop.AnswerButton(TButton::No);
  Commands.ChooseAndOpenDatabase();
  ASSERT_EQ(Desktop.Calls().size(), 1);
  EXPECT_EQ(Desktop.Calls()[0].Heading, "Database already open");
  EXPECT_EQ(Desktop.Calls()[0].Text, "Close first.avdb and open another database?");
  EXPECT_EQ(Desktop.Calls()[0].Buttons, TButtons::YesNo);
  EXPECT_EQ(Database.FilePath(), Temp.File("first.avdb"));
  // Answering No leaves the open file, the remembered location and the host untouched.
  EXPECT_TRUE(Host.Calls.isEmpty()) << "No changes nothing, not even the title";

  Desktop.AnswerButton(TButton::No);
  Commands.NewDatabase();
  EXPECT_EQ(Desktop.Messages().last(), "Close first.avdb and create a new database?");
  EXPECT_EQ(Database.FilePath(), Temp.File("first.avdb"));

  Desktop.ClearLog();
  // Yes comes before the file answer, because the confirmation is asked before the open dialog,
  // which is therefore the second call.
  Desktop.AnswerButton(TButton::Yes).AnswerFile(second);
  Commands.ChooseAndOpenDatabase();
  EXPECT_EQ(Desktop.Calls()[1].Heading, "Open Database File");
  EXPECT_EQ(Desktop.Calls()[1].Filters, (QStringList{"Arcavo database (*.avdb)", "Older databases (*.mdb)"}));
  EXPECT_EQ(Database.FilePath(), second);
  EXPECT_EQ(Remembered(), Temp.Path() + "/|second.avdb");

  // Yes, then Cancel in the file dialog: the old database is closed and none is open.
  Desktop.AnswerButton(TButton::Yes).AnswerFile({});
  // The old database is closed right after Yes, so cancelling the file dialog leaves no database
  // open and clears the remembered location, which then reads "/|".
  Commands.ChooseAndOpenDatabase();
  EXPECT_FALSE(Database.IsOpen());
  EXPECT_EQ(Remembered(), "/|");
}

TEST_F(DatabaseCommands, CloseClosesScreensThenTheConnection) {
  Open(Make("a.avdb"));
  Commands.CloseDatabase();
  EXPECT_FALSE(Database.IsOpen());
  EXPECT_EQ(Remembered(), "/|");
  EXPECT_EQ(Registry.GetDataBaseFullPath(), "");
  // Screens are closed before the connection, then only menus and title are refreshed; no dialog
  // is shown.
  EXPECT_EQ(Host.Calls, (QStringList{"CloseAllScreens", "UpdateMenus", "UpdateTitle"}));
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

TEST_F(DatabaseCommands, FilesThatAreNotOursAreRefusedUntouched) {
  // The good file's bytes are kept and the file removed, so only the bytes remain for building the
  // truncated and corrupted cases.
  const QByteArray good = FileBytes(Make("good.avdb"));
  QFile::remove(Temp.File("good.avdb"));
  QByteArray corrupted = good;
  corrupted.replace(100, 200, QByteArray(200, '\x7f'));  // the schema page
  // Another program's Jet database: read, never written, and refused as not ours.
  const QByteArray jet = FileBytes(QStringLiteral(ARCAVO_TEST_DATA "/legacy/other-program-V2000.mdb"));
  const QString wrongTables = Temp.File("wrong.avdb");
  {
    TSqliteFile file(wrongTables);
    file.Exec("CREATE TABLE Recipes (Name TEXT)");
  }
  QByteArray picture;
  {
    ASSERT_TRUE(QImage(16, 16, QImage::Format_RGB32).save(Temp.File("pic.png"), "PNG"));
    picture = FileBytes(Temp.File("pic.png"));
  }
  // Each case pairs a file name and its content with the expected message number and error
  // heading.
  const struct {
    const char* Name;
    QByteArray Bytes;  // not used for wrong.avdb, made above
    int Message;
    const char* Heading;
  } cases[] = {
      {"text.avdb", "My coins\r\nPenny 1943\r\n", 30, "The file is not a database"},
      {"picture.avdb", picture, 30, "The file is not a database"},
      {"empty.avdb", QByteArray(), 30, "The file is not a database"},
      {"truncated.avdb", good.left(good.size() - 4096), 30, "The database file is damaged"},
      {"corrupted.avdb", corrupted, 30, "The database file is damaged"},
      {"Arcvn.mdb", jet, 1608, "Invalid Database File"},
      {"wrong.avdb", QByteArray(), 1608, "Invalid Database File"},
  };
  // A database is open before each case, so each refusal also shows that the earlier one was
  // closed and the remembered location cleared.
  Open(Make("open.avdb"));
  for (const auto& c : cases) {
    const QString path = Temp.File(c.Name);
    // wrong.avdb already holds a table built through SQLite; writing its empty Bytes over it would
    // leave an empty file instead.
    if (QLatin1String(c.Name) != QLatin1String("wrong.avdb")) WriteBytes(path, c.Bytes);
    const QByteArray before = FileBytes(path);
    Desktop.ClearLog();
    // Yes confirms closing the open database, then the file is chosen, then OK dismisses the
    // error.
    Desktop.AnswerButton(TButton::Yes).AnswerFile(path).AnswerButton(TButton::OK);
    Commands.ChooseAndOpenDatabase();
    EXPECT_FALSE(Database.IsOpen()) << c.Name;
    EXPECT_EQ(Remembered(), "/|") << c.Name;
    ASSERT_FALSE(Desktop.Messages().isEmpty()) << c.Name;
    EXPECT_EQ(Desktop.Messages().last(), FormatMessage(c.Message, path)) << c.Name;
    EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Error) << c.Name;
    EXPECT_EQ(Desktop.Calls().last().Heading, c.Heading) << c.Name;
    EXPECT_EQ(FileBytes(path), before) << c.Name << " was written into";
    // Identical bytes and the absence of a rollback journal show that no write transaction was
    // started on the refused file.
    EXPECT_FALSE(QFile::exists(path + "-journal")) << c.Name;
    // Still usable: the next file opens.
    Open(Temp.File("open.avdb"));
  }

  // A name typed without its extension that does not exist.
  Desktop.AnswerButton(TButton::Yes).AnswerFile(Temp.File("typed")).AnswerButton(TButton::OK);
  // A typed name that does not exist is reported by its own message number and is not created, not
  // even with the extension added.
  Commands.ChooseAndOpenDatabase();
  EXPECT_EQ(Desktop.Messages().last(), FormatMessage(31, Temp.File("typed")));
  EXPECT_FALSE(QFile::exists(Temp.File("typed")));
  EXPECT_FALSE(Database.IsOpen());
}

TEST_F(DatabaseCommands, AFileWhoseTablesOnlyBorrowOurNamesIsRefusedUnwritten) {
  // Another program's file with tables called like ours: it passes the table test, but the
  // upgrade cannot finish on it, and nothing of the attempt may stay in the file.
  const QString path = Temp.File("borrowed.avdb");
  {
    TSqliteFile file(path);
    // The tables borrow the program's names in lower case, with columns of their own and one row
    // of data.
    for (const char* table : {"addbook", "folders", "images", "items"})
      file.Exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, note TEXT)").arg(QLatin1String(table)));
    file.Exec("INSERT INTO folders (note) VALUES ('precious')");
  }
  const QByteArray before = FileBytes(path);
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(Commands.OpenDatabase(path));
  EXPECT_FALSE(Database.IsOpen());
  EXPECT_EQ(Remembered(), "/|");
  EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Error);
  // Whatever the failed upgrade attempted was rolled back, so the file is byte-identical and its
  // four tables remain.
  EXPECT_EQ(FileBytes(path), before) << "the refused file was written into";
  TSqliteFile file(path);
  EXPECT_EQ(file.Tables(), (QStringList{"addbook", "folders", "images", "items"}));
}

TEST_F(DatabaseCommands, AFileThatCannotBeWrittenIsRefusedAtOpen) {
  const QString readOnlyFile = Make("readonly.avdb");
  // 0444 makes the file itself read-only.
  ASSERT_EQ(::chmod(QFile::encodeName(readOnlyFile).constData(), 0444), 0);
  QDir(Temp.Path()).mkdir("locked folder");
  const QString inReadOnlyFolder = Temp.File("locked folder/a.avdb");
  ASSERT_TRUE(CreateCurrentDatabase(inReadOnlyFolder));
  // The folder is made read-only only after its database was created, so that file is writable
  // itself but nothing new can be created next to it.
  ASSERT_EQ(::chmod(QFile::encodeName(Temp.File("locked folder")).constData(), 0555), 0);
  // Both kinds are refused at open under one heading and one message number, with the file left
  // unchanged.
  for (const QString& path : {readOnlyFile, inReadOnlyFolder}) {
    const QByteArray before = FileBytes(path);
    Desktop.ClearLog();
    Desktop.AnswerButton(TButton::OK);
    EXPECT_FALSE(Commands.OpenDatabase(path));
    EXPECT_FALSE(Database.IsOpen());
    ASSERT_EQ(Desktop.Calls().size(), 1);
    EXPECT_EQ(Desktop.Calls()[0].Heading, "The database file is read-only");
    EXPECT_EQ(Desktop.Calls()[0].Text, FormatMessage(30, path));
    EXPECT_EQ(FileBytes(path), before);
  }
  ::chmod(QFile::encodeName(Temp.File("locked folder")).constData(), 0755);
}

TEST_F(DatabaseCommands, ADatabaseLockedByAnotherProgramIsReportedNotWaitedFor) {
  const QString path = Make("shared.avdb");
  {
    // Merely open elsewhere, even reading: that is fine.
    TSqliteFile other(path);
    // BEGIN alone is deferred, and the SELECT takes only a shared read lock, so the open below
    // still succeeds.
    other.Exec("BEGIN");
    other.Value("SELECT count(*) FROM Folders");
    Open(path);
    other.Exec("COMMIT");
  }
  Commands.CloseDatabase();
  Desktop.ClearLog();
  TSqliteFile other(path);
  // A reserved lock (IMMEDIATE) and an exclusive one each make the open fail at once with a
  // message. Each lock is rolled back before the next one, and the final open shows the file is
  // usable again.
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    other.Exec(lock);
    Desktop.ClearLog();
    Desktop.AnswerButton(TButton::OK);
    EXPECT_FALSE(Commands.OpenDatabase(path)) << lock;
    EXPECT_FALSE(Database.IsOpen());
    ASSERT_EQ(Desktop.Calls().size(), 1);
    EXPECT_EQ(Desktop.Calls()[0].Heading, "The database file is in use by another program") << lock;
    EXPECT_EQ(Desktop.Calls()[0].Text, FormatMessage(30, path));
    other.Exec("ROLLBACK");
  }
  Open(path);
}

// The first open may rewrite the file. Afterwards it has 5 tables and Items.FItem declared as
// Text(255), and a second open of this now-current file must leave its bytes identical.
TEST_F(DatabaseCommands, OpeningAnOlderFileUpgradesItAndACurrentOneIsNotWritten) {
  const QString old = Temp.File("old.avdb");
  ASSERT_TRUE(MakeDatabaseCreator(old).CreateDatabase());
  Open(old);
  Commands.CloseDatabase();
  {
    TSqliteFile file(old);
    EXPECT_EQ(file.Tables().size(), 5);
    EXPECT_EQ(file.DeclaredType("Items", "FItem"), "Text(255)");
  }
  const QByteArray current = FileBytes(old);
  Open(old);
  Commands.CloseDatabase();
  EXPECT_EQ(FileBytes(old), current);
}

TEST_F(DatabaseCommands, AFileOfANewerArcavoIsRefusedAndNotWritten) {
  // Columns an older layout would widen: an upgrade run on this file would rewrite it.
  const QString path = Temp.File("newer.avdb");
  ASSERT_TRUE(MakeDatabaseCreator(path).CreateDatabase());
  {
    TSqliteFile file(path);
    // The layout number is set 6 above the current one. The refusal must come before any write,
    // which the bytes, the modification time and the missing journal check.
    file.Exec(QStringLiteral("PRAGMA user_version = %1").arg(CurrentSchemaVersion + 6));
  }
  const QByteArray before = FileBytes(path);
  const QDateTime modified = QFileInfo(path).lastModified();
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(Commands.OpenDatabase(path));
  EXPECT_FALSE(Database.IsOpen());
  EXPECT_EQ(Remembered(), "/|");
  ASSERT_EQ(Desktop.Calls().size(), 1);
  const TDesktopCall& call = Desktop.Calls().first();
  EXPECT_EQ(call.MsgKind, TMsgKind::Error);
  EXPECT_EQ(call.Heading, "The database file was made by a newer version of Arcavo");
  EXPECT_TRUE(call.Text.contains(path)) << call.Text.toStdString();
  // The message carries the file's layout number directly followed by a comma.
  EXPECT_TRUE(call.Text.contains(QStringLiteral("layout version %1,").arg(CurrentSchemaVersion + 6))) << call.Text.toStdString();
  EXPECT_TRUE(call.Text.contains("newer Arcavo")) << call.Text.toStdString();
  EXPECT_EQ(FileBytes(path), before) << "the newer file was written into";
  EXPECT_EQ(QFileInfo(path).lastModified(), modified);
  EXPECT_FALSE(QFile::exists(path + "-journal"));
}

// A file cannot act on its own: a trigger or view the program did not make is refused before
// anything is written, and no statement of the program ever sets it off.
TEST_F(DatabaseCommands, AFileWithATriggerOrViewOfItsOwnIsRefusedAndNotWritten) {
  // Each case adds one object to an otherwise valid database, and the message must name the
  // object's kind and name.
  const struct Case {
    const char* name;
    const char* sql;
    const char* object;
  } cases[] = {
      {"trigger.avdb", "CREATE TRIGGER Wipe AFTER UPDATE ON Items BEGIN DELETE FROM Folders; END", "trigger Wipe"},
      {"view.avdb", "CREATE VIEW Everything AS SELECT * FROM Items", "view Everything"},
  };
  for (const Case& c : cases) {
    // Tags every failure in the loop with the case's file name.
    SCOPED_TRACE(c.name);
    const QString path = Make(c.name);
    {
      TSqliteFile file(path);
      file.Exec(c.sql);
    }
    const QByteArray before = FileBytes(path);
    Desktop.ClearLog();
    Desktop.AnswerButton(TButton::OK);
    EXPECT_FALSE(Commands.OpenDatabase(path));
    EXPECT_FALSE(Database.IsOpen());
    ASSERT_EQ(Desktop.Calls().size(), 1);
    const TDesktopCall& call = Desktop.Calls().first();
    EXPECT_EQ(call.MsgKind, TMsgKind::Error);
    EXPECT_EQ(call.Heading, "The database file holds instructions Arcavo did not put there");
    EXPECT_TRUE(call.Text.contains(path)) << call.Text.toStdString();
    EXPECT_TRUE(call.Text.contains(c.object)) << call.Text.toStdString();
    EXPECT_TRUE(call.Text.contains("has not been changed")) << call.Text.toStdString();
    EXPECT_EQ(FileBytes(path), before) << "the file was written into";
  }
}

// A layout number below zero was never written by any Arcavo: refused like a newer one, as it
// is no layout the upgrade knows.
TEST_F(DatabaseCommands, AFileWithANegativeLayoutIsRefusedAndNotWritten) {
  const QString path = Make("negative.avdb");
  {
    TSqliteFile file(path);
    // A layout number below zero; the refusal message must quote it as written.
    file.Exec("PRAGMA user_version = -3");
  }
  const QByteArray before = FileBytes(path);
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(Commands.OpenDatabase(path));
  EXPECT_FALSE(Database.IsOpen());
  ASSERT_EQ(Desktop.Calls().size(), 1);
  EXPECT_EQ(Desktop.Calls().first().MsgKind, TMsgKind::Error);
  EXPECT_TRUE(Desktop.Calls().first().Text.contains("layout version -3")) << Desktop.Calls().first().Text.toStdString();
  EXPECT_EQ(FileBytes(path), before) << "the file was written into";
}

TEST_F(DatabaseCommands, TheWholeFileIsCheckedAfterAnUncleanShutdownAndOnASaveAsCopy) {
  const QString path = Make("damaged.avdb");
  int pageSize = 0, itemsRoot = 0;
  {
    TSqliteFile file(path);
    // 300 rows of 200 characters each make Items span many pages beyond its root page.
    for (int i = 0; i < 300; ++i)
      file.Exec("INSERT INTO Items (FItemFolderKey, FDescription) VALUES (1, ?)", {QString(200, QChar('a' + i % 26))});
    // The page size and the Items root page are read before the damage, so the damaged page's
    // offset can be computed.
    pageSize = file.Value("PRAGMA page_size").toInt();
    itemsRoot = file.Value("SELECT rootpage FROM sqlite_master WHERE name = 'Items'").toInt();
  }
  // Damage the items, which nothing read at open touches.
  ASSERT_GT(itemsRoot, 1);
  QByteArray bytes = FileBytes(path);
  // SQLite numbers pages from 1, so page n starts at (n - 1) × pageSize; for example root 3 with
  // 4096-byte pages starts at offset 8192. The first 8 bytes there, the page header, are
  // overwritten.
  bytes.replace(qsizetype(itemsRoot - 1) * pageSize, 8, QByteArray(8, '\x7f'));
  WriteBytes(path, bytes);
  {
    TSqliteFile file(path);
    // A full read of the column must now fail, which proves the damage lands in data that is read.
    EXPECT_FALSE(QSqlQuery(file.Db()).exec("SELECT sum(length(FDescription)) FROM Items")) << "not damaged";
  }

  // Closed cleanly, or still open when the program ended normally: the next open reads only
  // the header and the schema.
  Open(path);
  // After a clean close, a fresh TDatabase with its own TDatabaseCommands plays the next run, and
  // its open succeeds despite the damaged items.
  Commands.CloseDatabase();
  {
    TDatabase database;
    TDatabaseCommands run{Host, Desktop, Registry, database};
    ASSERT_TRUE(run.OpenDatabase(path)) << Desktop.Messages().join(" | ").toStdString();
  }
  // The fixture's connection is left open here, so the nested run below finds a file that was not
  // closed.
  Open(path);

  // A run that ended without closing it: the next run reads it whole and finds the damage.
  {
    TDatabase database;
    TDatabaseCommands nextRun{Host, Desktop, Registry, database};
    // One OK for the single damage error, which cites message 30 with the file's path.
    Desktop.AnswerButton(TButton::OK);
    EXPECT_FALSE(nextRun.OpenDatabase(path));
    EXPECT_FALSE(database.IsOpen());
    ASSERT_EQ(Desktop.Calls().size(), 1);
    EXPECT_EQ(Desktop.Calls().last().Heading, "The database file is damaged");
    EXPECT_EQ(Desktop.Messages().last(), FormatMessage(30, path));
  }

  // Save As reads its copy whole before working on it.
  Desktop.ClearLog();
  const QString copy = Temp.File("copy.avdb");
  // The copy is made, then refused as damaged with one OK; AllAnswersUsed shows that both answers
  // were taken. The fixture's own database ends closed as well.
  Desktop.AnswerFile(copy).AnswerButton(TButton::OK);
  Commands.SaveDatabaseAs();
  EXPECT_TRUE(Desktop.AllAnswersUsed());
  EXPECT_EQ(Desktop.Calls().last().Heading, "The database file is damaged");
  EXPECT_EQ(Desktop.Messages().last(), FormatMessage(30, copy));
  EXPECT_FALSE(Database.IsOpen());
}

TEST_F(DatabaseCommands, SaveAsCopiesAndWorksOnTheCopy) {
  const QString original = Make("coins.avdb");
  Open(original);
  // The row is written before the copy, so the copy must carry it.
  QSqlQuery(Database.Connection()).exec("INSERT INTO Folders (FFOLDER) VALUES ('Pennies')");
  const QByteArray before = FileBytes(original);

  Desktop.AnswerFile(Temp.File("copy.avdb"));
  Commands.SaveDatabaseAs();
  EXPECT_EQ(Desktop.Calls()[0].Heading, "Save Database As");
  EXPECT_EQ(Database.FilePath(), Temp.File("copy.avdb"));
  EXPECT_EQ(Remembered(), Temp.Path() + "/|copy.avdb");
  // CloseAllScreens comes first, so screens have saved their changes before the file is copied.
  EXPECT_EQ(Host.Calls.first(), "CloseAllScreens") << "screens save their changes before the copy";
  EXPECT_EQ(Host.Calls.last(), "UpdateTitle");
  // A row added after Save As goes only into the copy, which shows that the program now works on
  // the copy.
  QSqlQuery(Database.Connection()).exec("INSERT INTO Folders (FFOLDER) VALUES ('Only in the copy')");
  EXPECT_EQ(FileBytes(original), before);
  {
    TSqliteFile copy(Temp.File("copy.avdb"));
    EXPECT_EQ(copy.Column("SELECT FFOLDER FROM Folders ORDER BY FFOLDERKEY"),
              (QStringList{"Pennies", "Only in the copy"}));
  }

  // Onto itself: closed and opened again, contents unchanged.
  const QByteArray copyBytes = FileBytes(Temp.File("copy.avdb"));
  // Saving onto the file already open closes and reopens it, leaving its bytes unchanged.
  Desktop.AnswerFile(Temp.File("copy.avdb"));
  Commands.SaveDatabaseAs();
  EXPECT_EQ(Database.FilePath(), Temp.File("copy.avdb"));
  EXPECT_EQ(FileBytes(Temp.File("copy.avdb")), copyBytes);

  // A copy that fails: said so, the open database stays open, nothing is left behind.
  QDir(Temp.Path()).mkdir("taken.avdb");
  Desktop.ClearLog();
  // A folder bearing the target name makes the copy fail: one file dialog and one error, with the
  // current database kept open.
  Desktop.AnswerFile(Temp.File("taken.avdb")).AnswerButton(TButton::OK);
  Commands.SaveDatabaseAs();
  ASSERT_EQ(Desktop.Calls().size(), 2);
  EXPECT_EQ(Desktop.Calls()[1].Heading, "Unable to save a copy of the database");
  EXPECT_EQ(Database.FilePath(), Temp.File("copy.avdb"));
  EXPECT_EQ(Remembered(), Temp.Path() + "/|copy.avdb");
  // Hidden files are listed too, so any leftover partial copy or journal would show up here.
  EXPECT_EQ(QDir(Temp.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"coins.avdb", "copy.avdb"}));
}

TEST_F(DatabaseCommands, NewDatabaseThatCannotBeCreatedSaysSo) {
  // The folder "no folder" does not exist, so creation fails with an error.
  Desktop.AnswerFile(Temp.File("no folder/x.avdb")).AnswerButton(TButton::OK);
  Commands.NewDatabase();
  EXPECT_FALSE(Database.IsOpen());
  EXPECT_EQ(Desktop.Calls().last().Heading, "Unable to create a database.");
}

TEST_F(DatabaseCommands, OpenLastDatabaseReopensOnlyAnExistingFile) {
  const QString path = Make("last.avdb");
  // Trailing slashes in the stored folder still give a single separator: Temp plus "/last.avdb".
  Registry.WriteDataBasePath(Temp.Path() + "///");
  Registry.WriteDataBaseFileName("last.avdb");
  Commands.OpenLastDatabase();
  EXPECT_EQ(Database.FilePath(), Temp.Path() + "/last.avdb");
  Commands.CloseDatabase();

  Registry.WriteDataBasePath(Temp.Path());
  Registry.WriteDataBaseFileName("gone.avdb");
  Commands.OpenLastDatabase();  // nothing opened, nothing said
  EXPECT_FALSE(Database.IsOpen());
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

// Three creations give the plain name, then the suffix 2, then 3: each run takes the first name
// not yet taken in the settings folder.
TEST_F(DatabaseCommands, QuickStartCreatesTheFirstFreeName) {
  // The settings folder does not exist yet: the quick start makes it.
  ASSERT_FALSE(QFileInfo::exists(Settings()));
  QStringList seen;
  Desktop.AnswerModal(AnswerQuickStart(TChoice::Create, false)).AnswerModal(ReadLocation(seen));
  Commands.RunQuickStart();
  EXPECT_EQ(Desktop.Calls()[0].Heading, "Arcavo Quick Start");
  EXPECT_EQ(Database.FilePath(), Settings() + "Arcavo.avdb");
  EXPECT_EQ(seen, (QStringList{"Database Location and Database Filename",
                               "Success.  You have created a new Arcavo database.", Settings(), "Arcavo.avdb"}));
  // With "do not show again" left unticked, the quick start stays enabled.
  EXPECT_TRUE(Registry.ReadDisplayQuickStart());

  for (const char* expected : {"Arcavo2.avdb", "Arcavo3.avdb"}) {
    Commands.CloseDatabase();
    seen.clear();
    Desktop.AnswerModal(AnswerQuickStart(TChoice::Create, false)).AnswerModal(ReadLocation(seen));
    Commands.RunQuickStart();
    EXPECT_EQ(Database.FilePath(), Settings() + expected);
    EXPECT_EQ(seen.value(3), expected);
  }
  // The main menu is enabled once for each of the three successful creations.
  EXPECT_EQ(Host.Calls.filter("EnableMainMenu").size(), 3);
}

TEST_F(DatabaseCommands, QuickStartCloseBoxAndDoNotShowAgain) {
  // Closed by its close box: nothing happens and the setting is not written.
  Desktop.AnswerModal([](QDialog& dialog) {
    dynamic_cast<TQuickStartDialogBox&>(dialog).CreateDatabaseRadioButton->click();
    // close() instead of OK, so the radio choice clicked before it is ignored.
    dialog.close();
  });
  Commands.RunQuickStart();
  EXPECT_FALSE(Database.IsOpen());
  // Not even the settings store file is created.
  EXPECT_FALSE(QFile::exists(Temp.Settings().StoreFile));

  // Help opens the guide at the quick start's topic; OK with no choice only writes the setting.
  Desktop.AnswerModal([](QDialog& dialog) {
    auto& quick = dynamic_cast<TQuickStartDialogBox&>(dialog);
    quick.HelpBtn->click();
    EXPECT_TRUE(quick.isVisible());
    quick.DoNotShowThisDialogBoxAgainCheckBox->setChecked(true);
    quick.OkBtn->click();
  });
  Commands.RunQuickStart();
  // Help only adds its topic call to the host, and the dialog stays open after it.
  EXPECT_EQ(Host.Calls, QStringList{"Help 30"});
  EXPECT_FALSE(Registry.ReadDisplayQuickStart());
  // The setting is stored as "0" in the INI file.
  EXPECT_EQ(QSettings(Temp.Settings().StoreFile, QSettings::IniFormat).value("DisplayQuickStartDialogBox").toString(), "0");
  Commands.RunQuickStart();  // not offered again
  // Only the two earlier runs left calls, so the third run offered nothing.
  EXPECT_EQ(Desktop.Calls().size(), 2);

  // Nor while a database is open.
  Registry.WriteDisplayQuickStart(true);
  // Open clears the log. With a database open, the quick start shows nothing even though its
  // setting is on.
  Open(Make("open.avdb"));
  Commands.RunQuickStart();
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

TEST_F(DatabaseCommands, QuickStartFindsThePreviousEditionsFile) {
  QStringList seen;
  // Nothing at the earlier edition's place: the open dialog is offered, and cancelling it
  // ends as not found.
  Desktop.AnswerModal(AnswerQuickStart(TChoice::Find, true)).AnswerFile(QString()).AnswerModal(ReadLocation(seen));
  // With nothing at the earlier place, the second call is the open dialog, which lists three
  // filters.
  Commands.RunQuickStart();
  EXPECT_EQ(Desktop.Calls()[1].Type, TDesktopCall::OpenFileCall);
  EXPECT_EQ(Desktop.Calls()[1].Filters, (QStringList{"Arcavo databases (*.avdb *.mdb)", "Arcavo database (*.avdb)",
                                                    "Older databases (*.mdb)"}));
  EXPECT_EQ(seen, (QStringList{"Database Location and Database Filename", "Unable to find existing database.",
                               "<null>", "<null>"}));
  EXPECT_FALSE(Registry.ReadDisplayQuickStart());

  // A Jet file there that is not a database of ours is refused, and left as it was.
  const QString previous = Registry.GetAppDataFolder() + "/Brackwater Software/Arcvn/Arcvn.mdb";
  // The earlier edition's file is looked for under a fixed subfolder of the app data folder.
  EXPECT_EQ(Commands.PreviousDatabasePath(), previous);
  QDir().mkpath(QFileInfo(previous).absolutePath());
  ASSERT_TRUE(QFile::copy(QStringLiteral(ARCAVO_TEST_DATA "/legacy/empty-V2000.mdb"), previous));
  const QByteArray jet = FileBytes(previous);
  Registry.WriteDisplayQuickStart(true);
  seen.clear();
  Desktop.ClearLog();
  // With a file found at that place no file answer is queued: it is tried directly, refused with
  // one OK, and the location dialog reports "not found".
  Desktop.AnswerModal(AnswerQuickStart(TChoice::Find, false)).AnswerButton(TButton::OK).AnswerModal(ReadLocation(seen));
  Commands.RunQuickStart();
  EXPECT_EQ(Desktop.Calls()[2].Heading, "Invalid Database File");
  EXPECT_EQ(Desktop.Calls()[2].Text, FormatMessage(1608, previous));
  EXPECT_EQ(seen.value(1), "Unable to find existing database.");
  EXPECT_EQ(FileBytes(previous), jet);
  // Nothing was added next to the refused file, such as a journal.
  EXPECT_EQ(QDir(QFileInfo(previous).absolutePath()).entryList(QDir::Files), QStringList{"Arcvn.mdb"});
}

TEST_F(DatabaseCommands, QuickStartWithoutASettingsFolderCannotCreate) {
  // This store has an empty settings folder, so the quick start has nowhere to create a database.
  TRegistry nowhere(Desktop, TSettingsLocation{Temp.File("config/store.conf"), QString()});
  TDatabaseCommands commands(Host, Desktop, nowhere, Database);
  QStringList seen;
  Desktop.AnswerModal(AnswerQuickStart(TChoice::Create, false)).AnswerModal(ReadLocation(seen));
  commands.RunQuickStart();
  EXPECT_EQ(seen.value(1), "Unable to create a database.");
  EXPECT_FALSE(Database.IsOpen());
}

TEST_F(DatabaseCommands, LocationDialogSaysWhetherADatabaseIsOpen) {
  QStringList seen;
  Desktop.AnswerModal(ReadLocation(seen));
  // With no database open the dialog says so, and both location labels are left unset.
  Commands.ShowLocation();
  EXPECT_EQ(seen, (QStringList{"Database Location and Database Filename", "A database is not open.", "<null>", "<null>"}));
  Open(Make("here.avdb"));
  seen.clear();
  Desktop.AnswerModal(ReadLocation(seen));
  Commands.ShowLocation();
  EXPECT_EQ(seen, (QStringList{"Database Location and Database Filename", "A database is open.", Temp.Path() + "/",
                               "here.avdb"}));
}
