/*
 * Tests for creating and upgrading the collection database files, run against real SQLite files in
 * a temporary folder. Each test builds a file with the database creator (the older four-table
 * layout at schema version 0) or with CreateCurrentDatabase, and may reshape it through a raw
 * TSqliteFile handle. It then runs the upgrade on a separate TDatabase connection and checks
 * tables, declared column types, rows and user_version. Raw handles sit in inner scopes so each
 * one ends before the upgrade or the next check opens the file. Byte-for-byte file comparisons
 * show that runs which should change nothing also write nothing.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "db/DbFiles.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/db/voSchema.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/statistics/voChartField.h"
#include "support/TTempFolder.h"

namespace {

// The list is taken by value, so sorting never reorders the caller's copy; case-blind order lets
// the expected list be written alphabetically regardless of case.
QStringList Sorted(QStringList list) {
  list.sort(Qt::CaseInsensitive);
  return list;
}

// Runs the upgrade on its own connection, as the open command does.
bool Upgrade(const QString& path, QString* error = nullptr, bool* busy = nullptr) {
  TDatabase database;
  // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
  // returns bool; a failed connect is recorded and the upgrade still runs and reports its own
  // failure.
  EXPECT_TRUE(database.Connect(path, TDatabase::TMissingFile::Refuse));
  TSchemaUpgrade upgrade(database.Connection());
  const bool done = upgrade.UpgradeDatabase();
  // Both out-parameters are optional and are read right after the single UpgradeDatabase call, so
  // they describe that run only.
  if (error) *error = upgrade.LastError();
  if (busy) *busy = upgrade.LastErrorWasBusy();
  return done;
}

}  // namespace

// The creator alone gives four tables at version 0; the upgrade adds CustomLabels, grows Folders
// from 2 to 33 columns, widens Items.FItem from Text(50) to Text(255), adds three named indexes
// and sets the current version.
TEST(Creator, NewFileHasTheFourOlderTablesAndTheUpgradeCompletesIt) {
  TTempFolder temp;
  const QString path = temp.File("new.avdb");
  TdbCreator creator = MakeDatabaseCreator(path);
  ASSERT_TRUE(creator.CreateDatabase()) << creator.LastError().toStdString();
  {
    TSqliteFile file(path);
    EXPECT_EQ(file.Tables(), (QStringList{"AddBook", "Folders", "Images", "Items"}));
    EXPECT_TRUE(IsValidDatabase(file.Db()));
    EXPECT_EQ(file.ColumnCount("Folders"), 2);
    EXPECT_EQ(file.DeclaredType("Items", "FItem"), "Text(50)");
    EXPECT_EQ(ReadSchemaVersion(file.Db()), 0);
  }
  ASSERT_TRUE(Upgrade(path));
  TSqliteFile file(path);
  EXPECT_EQ(file.Tables(), (QStringList{"AddBook", "CustomLabels", "Folders", "Images", "Items"}));
  EXPECT_TRUE(IsValidDatabase(file.Db()));
  EXPECT_EQ(file.ColumnCount("Folders"), 33);
  EXPECT_EQ(file.DeclaredType("Folders", "FCollectionOf"), "Character(50)");
  EXPECT_EQ(file.DeclaredType("Folders", "FDateCreated"), "DateTime");
  // Compared in lower case so either spelling of integer passes.
  EXPECT_EQ(file.DeclaredType("Folders", "column28").toLower(), "integer");
  EXPECT_EQ(file.DeclaredType("Folders", "FChartField"), "Text(50)");
  EXPECT_EQ(file.DeclaredType("Items", "FItem"), "Text(255)");
  EXPECT_EQ(file.DeclaredType("Items", "FState"), "Text(25)");
  for (const char* column : {"FADDR1", "FADDR2", "FCITY", "FCOMPANY", "FCOMPADDR1", "FCOMPADDR2", "FCOMPCITY", "FWEBPAGE"})
    EXPECT_EQ(file.DeclaredType("AddBook", column), "Text(255)") << column;
  EXPECT_EQ(file.DeclaredType("AddBook", "FLNAME"), "Text(35)");  // the others keep their widths
  EXPECT_EQ(file.ColumnCount("Items"), 33);
  EXPECT_EQ(file.ColumnCount("CustomLabels"), 29);
  // sql IS NOT NULL drops SQLite's automatic indexes for keys and unique constraints, which have
  // no SQL text, leaving only the indexes the schema creates.
  EXPECT_EQ(Sorted(file.Column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")),
            (QStringList{"AddBookLastName", "ImagesItem", "ItemsFolderOrder"}));
  EXPECT_EQ(ReadSchemaVersion(file.Db()), CurrentSchemaVersion);
}

// Checks that a stale journal is removed, that a failing CREATE statement leaves the target's
// bytes and the folder listing untouched, and that a path into a missing folder fails.
TEST(Creator, ReplacesAnOldFileOnlyWhenTheNewOneIsComplete) {
  TTempFolder temp;
  const QString path = temp.File("old.avdb");
  WriteBytes(path, "an older file the user agreed to overwrite");
  // A journal left by a crash beside the old file would be replayed into the new one.
  WriteBytes(path + "-journal", "stale journal");
  ASSERT_TRUE(MakeDatabaseCreator(path).CreateDatabase());
  EXPECT_FALSE(QFile::exists(path + "-journal"));
  {
    TSqliteFile file(path);
    EXPECT_EQ(file.Tables().size(), 4);
  }

  // A statement that fails leaves the target as it was and no temporary file behind.
  const QString kept = temp.File("kept.avdb");
  WriteBytes(kept, "keep me");
  // The four statements are passed in the order address book, folders, images, items, so the
  // malformed folders statement fails after the address-book step has already succeeded.
  TdbCreator broken(kept, Schema::CreateAddBookSql(), QStringLiteral("Create Table Folders (oops"),
                    Schema::CreateImagesSql(), Schema::CreateItemsSql());
  EXPECT_FALSE(broken.CreateDatabase());
  EXPECT_FALSE(broken.LastError().isEmpty());
  EXPECT_EQ(FileBytes(kept), "keep me");
  // Hidden and system files are listed too, so a leftover temporary or journal file would show up
  // as an extra entry.
  EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            (QStringList{"kept.avdb", "old.avdb"}));

  EXPECT_FALSE(MakeDatabaseCreator(temp.File("no such folder/x.avdb")).CreateDatabase());
}

// IsValidDatabase must accept the four core tables, with or without CustomLabels and in any case,
// and reject any missing, extra or substituted table, including an empty file.
TEST(TableTest, AcceptsExactlyTheFourOrFiveTablesInAnyCase) {
  struct TCase {
    const char* Name;
    QStringList Tables;
    bool Accepted;
  };
  const QList<TCase> cases{
      {"five", {"addbook", "CustomLabels", "Folders", "images", "items"}, true},
      {"four", {"addbook", "Folders", "images", "items"}, true},
      {"other case", {"ADDBOOK", "FOLDERS", "IMAGES", "ITEMS"}, true},
      {"five plus one", {"addbook", "CustomLabels", "Folders", "images", "items", "extra"}, false},
      {"three", {"addbook", "Folders", "items"}, false},
      {"CustomLabels for images", {"addbook", "CustomLabels", "Folders", "items"}, false},
      {"four with a stranger", {"addbook", "Folders", "images", "stranger"}, false},
      {"none", {}, false},
  };
  TTempFolder temp;
  int n = 0;
  for (const TCase& c : cases) {
    const QString path = temp.File(QStringLiteral("case%1.avdb").arg(++n));
    TSqliteFile file(path);
    // Each table gets an AUTOINCREMENT key so that inserting one row makes SQLite create
    // sqlite_sequence, which validation has to ignore.
    for (const QString& table : c.Tables) file.Exec(QStringLiteral("CREATE TABLE %1 (FKey INTEGER PRIMARY KEY AUTOINCREMENT)").arg(table));
    // SQLite's own tables do not count: the counter table exists once a key was assigned.
    if (!c.Tables.isEmpty()) file.Exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(c.Tables.first()));
    EXPECT_EQ(IsValidDatabase(file.Db()), c.Accepted) << c.Name;
    // The names are lowercased while some tables were created in upper case, so TableExists is
    // expected to match regardless of case.
    for (const QString& table : c.Tables) EXPECT_TRUE(TableExists(file.Db(), table.toLower())) << c.Name;
  }
}

// A file from before custom labels, with rows in the tables the upgrade rebuilds.
class OldLayout : public ::testing::Test {
protected:
  // Adds three address-book rows and three item rows, then deletes key 3 from both, so each
  // AUTOINCREMENT counter stands at 3 while the largest key is 2; a rebuild that lost
  // sqlite_sequence would hand out 3 again.
  void SetUp() override {
    ASSERT_TRUE(MakeDatabaseCreator(Path).CreateDatabase());
    TSqliteFile file(Path);
    for (int i = 1; i <= 3; ++i) {
      file.Exec("INSERT INTO AddBook (FLNAME, FADDR1, FWEBPAGE) VALUES (?, ?, ?)",
                {QStringLiteral("Name%1").arg(i), QStringLiteral("%1 High Street").arg(i), "example.org"});
      file.Exec("INSERT INTO Items (FRecordNumber, FItemFolderKey, FItem, FState, FQty, FDateAcquired) VALUES (?, 1, ?, 'NY', 2.5, '2010-05-01')",
                {i, QStringLiteral("Coin %1").arg(i)});
    }
    file.Exec("INSERT INTO Folders (FFOLDER) VALUES ('Old coins')");
    // The last rows are gone, but their keys must never come back.
    file.Exec("DELETE FROM AddBook WHERE FKEY = 3");
    file.Exec("DELETE FROM Items WHERE FItemKey = 3");
  }
  // Temp is declared before Path so it is constructed first, since Path's initializer calls
  // Temp.File and members initialize in declaration order.
  TTempFolder Temp;
  QString Path = Temp.File("old.avdb");
};

TEST_F(OldLayout, WideningKeepsRowsKeysAndTheCounter) {
  // Rows 1 and 2 must keep their keys and values, and Items must still declare AUTOINCREMENT after
  // the rebuild.
  ASSERT_TRUE(Upgrade(Path));
  TSqliteFile file(Path);
  EXPECT_EQ(file.Column("SELECT FKEY || ':' || FLNAME || ':' || FADDR1 FROM AddBook ORDER BY FKEY"),
            (QStringList{"1:Name1:1 High Street", "2:Name2:2 High Street"}));
  EXPECT_EQ(file.Column("SELECT FItemKey || ':' || FItem || ':' || FState || ':' || FQty || ':' || FDateAcquired FROM Items ORDER BY FItemKey"),
            (QStringList{"1:Coin 1:NY:2.5:2010-05-01", "2:Coin 2:NY:2.5:2010-05-01"}));
  // A value the old width refused now fits.
  file.Exec("INSERT INTO AddBook (FLNAME, FADDR1) VALUES ('New', ?)", {QString(200, 'a')});
  file.Exec("INSERT INTO Items (FRecordNumber, FItemFolderKey, FItem) VALUES (3, 1, 'Coin 4')");
  // Worked numbers: the counter was 3 after SetUp, so the next key is 4; without the counter it
  // would be max(2)+1 = 3.
  EXPECT_EQ(file.Value("SELECT max(FKEY) FROM AddBook").toInt(), 4);
  EXPECT_EQ(file.Value("SELECT max(FItemKey) FROM Items").toInt(), 4);
  EXPECT_NE(file.Value("SELECT sql FROM sqlite_master WHERE name = 'Items'").toString().indexOf("AUTOINCREMENT"), -1);
  // A folder made before the View All columns reads them empty.
  EXPECT_TRUE(file.Value("SELECT column1 FROM Folders").isNull());
  EXPECT_TRUE(file.Value("SELECT column28 FROM Folders").isNull());
  EXPECT_EQ(file.Value("PRAGMA integrity_check").toString(), "ok");
}

// A file of the layout before the charts' field: every folder keeps its row and arrangement,
// and gains the field empty, which reads as the default.
TEST(Upgrade, TheLayoutBeforeTheChartFieldGainsItAndKeepsEverything) {
  TTempFolder temp;
  const QString path = temp.File("one.avdb");
  ASSERT_TRUE(CreateCurrentDatabase(path));
  {
    TSqliteFile file(path);
    // Dropping FChartField and setting user_version to 1 turns a current file into one of the
    // earlier layout.
    file.Exec("ALTER TABLE Folders DROP COLUMN FChartField");
    file.Exec("PRAGMA user_version = 1");
    // The column1 and column28 values are checked verbatim afterwards to prove the rebuild copies
    // them unchanged.
    file.Exec("INSERT INTO Folders (FFOLDER, FCollectionOf, FDateCreated, column1, column28) "
              "VALUES ('Coins', 'Coins', '2020-01-02', 16777276, 18546748)");
    file.Exec("INSERT INTO Items (FRecordNumber, FItemFolderKey, FItem, FQty, FCountry) VALUES (1, 1, 'Penny', 2, 'Canada')");
    ASSERT_EQ(file.ColumnCount("Folders"), 32);
  }
  ASSERT_TRUE(Upgrade(path));
  TSqliteFile file(path);
  EXPECT_EQ(ReadSchemaVersion(file.Db()), CurrentSchemaVersion);
  EXPECT_EQ(file.ColumnCount("Folders"), 33);
  EXPECT_EQ(file.Column("SELECT FFOLDER || '|' || FCollectionOf || '|' || FDateCreated || '|' || column1 || '|' || "
                        "column28 || '|' || ifnull(FChartField, 'null') FROM Folders"),
            QStringList{"Coins|Coins|2020-01-02|16777276|18546748|null"});
  // FQty reads back as 2.0, so the inserted integer 2 comes back stored as a real.
  EXPECT_EQ(file.Column("SELECT FItem || '|' || FQty || '|' || FCountry FROM Items"), QStringList{"Penny|2.0|Canada"});
  // With FChartField null, loading the chart field for folder 1 is expected to give FCountry.
  EXPECT_EQ(LoadChartField(file.Db(), 1), QString("FCountry"));
  EXPECT_EQ(file.Value("PRAGMA integrity_check").toString(), "ok");
}

// Comparing whole file bytes proves the second run wrote nothing at all, not merely that it
// changed no schema.
TEST_F(OldLayout, ASecondRunFindsNothingToDoAndWritesNothing) {
  ASSERT_TRUE(Upgrade(Path));
  const QByteArray upgraded = FileBytes(Path);
  ASSERT_TRUE(Upgrade(Path));
  EXPECT_EQ(FileBytes(Path), upgraded);
}

TEST_F(OldLayout, AFailingStepLeavesItsTableAsItWas) {
  {
    TSqliteFile file(Path);
    // A trigger that names a missing table makes SQLite refuse the rename at the end of the
    // address-book rebuild, after the old table was already dropped inside the transaction.
    file.Exec("CREATE TRIGGER Broken AFTER INSERT ON Images BEGIN INSERT INTO Missing VALUES (1); END");
  }
  QString error;
  EXPECT_FALSE(Upgrade(Path, &error));
  EXPECT_FALSE(error.isEmpty());
  TSqliteFile file(Path);
  // AddBook keeps Text(35) and both rows, CustomLabels was not added and the version stays 0, so
  // the failed run left no partial change.
  EXPECT_EQ(file.DeclaredType("AddBook", "FADDR1"), "Text(35)");
  EXPECT_EQ(file.Column("SELECT FLNAME FROM AddBook ORDER BY FKEY"), (QStringList{"Name1", "Name2"}));
  EXPECT_EQ(file.Tables(), (QStringList{"AddBook", "Folders", "Images", "Items"}));
  EXPECT_EQ(ReadSchemaVersion(file.Db()), 0);
}

TEST_F(OldLayout, AnotherProgramsWriteLockIsReportedAsBusy) {
  // This separate handle takes the write lock with BEGIN IMMEDIATE and holds it while the upgrade
  // connects.
  TSqliteFile other(Path);
  other.Exec("BEGIN IMMEDIATE");
  QString error;
  bool busy = false;
  EXPECT_FALSE(Upgrade(Path, &error, &busy));
  EXPECT_TRUE(busy) << error.toStdString();
  // Releases the lock before the handle is destroyed.
  other.Exec("ROLLBACK");
}

// Text columns declared without a width (TEXT, LongText) must keep those declarations instead of
// being rewritten as Text(255) or Text(25).
TEST(Upgrade, ColumnsWithoutAWidthAreNotNarrowed) {
  TTempFolder temp;
  const QString path = temp.File("plain.avdb");
  ASSERT_TRUE(MakeDatabaseCreator(path).CreateDatabase());
  {
    TSqliteFile file(path);
    file.Exec("DROP TABLE Items");
    file.Exec("CREATE TABLE Items (FRecordNumber INT, FItemKey INTEGER PRIMARY KEY AUTOINCREMENT, FItemFolderKey INT, FItem TEXT, FState LongText)");
  }
  ASSERT_TRUE(Upgrade(path));
  TSqliteFile file(path);
  EXPECT_EQ(file.DeclaredType("Items", "FItem"), "TEXT");
  EXPECT_EQ(file.DeclaredType("Items", "FState"), "LongText");
}

TEST(Upgrade, CreateCurrentDatabaseGivesTheFullLayout) {
  TTempFolder temp;
  QString error;
  // One call builds the full five-table layout, with Folders at 33 columns, without a separate
  // upgrade.
  ASSERT_TRUE(CreateCurrentDatabase(temp.File("full.avdb"), &error)) << error.toStdString();
  TSqliteFile file(temp.File("full.avdb"));
  EXPECT_EQ(file.Tables().size(), 5);
  EXPECT_EQ(file.ColumnCount("Folders"), 33);
}

namespace {
// CustomLabels as files made before its key ignored case have it.
QString CaseSensitiveCustomLabelsSql() {
  // The key plus FL1 to FL28 makes 29 columns; the key has no COLLATE clause, so SQLite compares
  // it with the binary, case-sensitive collation.
  QStringList columns{"FCollectibles Character(50) NOT NULL PRIMARY KEY"};
  for (int n = 1; n <= 28; ++n) columns << QStringLiteral("FL%1 Character(50)").arg(n);
  return QStringLiteral("Create Table CustomLabels (%1)").arg(columns.join(", "));
}
// Returns exec's result instead of asserting, so callers can expect a refusal from a key clash.
bool InsertLabelSet(TSqliteFile& file, const QString& name, const QString& firstLabel) {
  QSqlQuery query(file.Db());
  query.prepare("INSERT INTO CustomLabels (FCollectibles, FL1) VALUES (?, ?)");
  query.addBindValue(name);
  query.addBindValue(firstLabel);
  return query.exec();
}
}  // namespace

TEST(Upgrade, LabelSetNamesIgnoreCaseAndAnOlderFileKeepsEveryRow) {
  TTempFolder temp;
  // A new file refuses a second set whose name differs only in case.
  {
    ASSERT_TRUE(CreateCurrentDatabase(temp.File("new.avdb")));
    TSqliteFile file(temp.File("new.avdb"));
    EXPECT_TRUE(InsertLabelSet(file, "Marbles", "Size"));
    // A name that differs only in case is refused by a new file.
    EXPECT_FALSE(InsertLabelSet(file, "marbles", "Colour"));
    EXPECT_EQ(file.DeclaredType("CustomLabels", "FCollectibles"), "Character(50)");
  }

  const QString path = temp.File("older.avdb");
  ASSERT_TRUE(MakeDatabaseCreator(path).CreateDatabase());
  const QString longName(50, 'x');
  {
    TSqliteFile file(path);
    file.Exec(CaseSensitiveCustomLabelsSql());
    // Three spellings of Marbles, an existing "marbles (2)", and a 50-character name with its
    // upper-case twin test renaming around taken names and within the 50-character width.
    const std::pair<QString, QString> rows[] = {
        {"Marbles", "a"}, {"Stamps", "b"}, {"marbles", "c"}, {"MARBLES", "d"}, {"marbles (2)", "e"},
        {longName, "f"},  {longName.toUpper(), "g"},
    };
    for (const auto& [name, label] : rows) ASSERT_TRUE(InsertLabelSet(file, name, label)) << name.toStdString();
  }
  ASSERT_TRUE(Upgrade(path));
  const QByteArray upgraded = FileBytes(path);
  ASSERT_TRUE(Upgrade(path));
  // A second upgrade must leave the bytes unchanged, so the case-blind key is detected as already
  // present.
  EXPECT_EQ(FileBytes(path), upgraded) << "the key was made case-blind a second time";
  TSqliteFile file(path);
  // Every row is still there; the first of each name keeps it (so folders find the set they
  // found before) and the later ones get a free name of their own.
  EXPECT_EQ(file.Column("SELECT FCollectibles || '=' || FL1 FROM CustomLabels ORDER BY FL1"),
            (QStringList{"Marbles=a", "Stamps=b", "marbles (3)=c", "MARBLES (4)=d", "marbles (2)=e",
                         longName + "=f", QString(46, 'X') + " (2)=g"}));
  // After the upgrade "STAMPS" clashes with "Stamps" regardless of case, while a different name is
  // still accepted.
  EXPECT_FALSE(InsertLabelSet(file, "STAMPS", "h"));
  EXPECT_TRUE(InsertLabelSet(file, "Stamps of France", "h"));
  EXPECT_EQ(file.DeclaredType("CustomLabels", "FCollectibles"), "Character(50)");
  EXPECT_EQ(file.Value("PRAGMA integrity_check").toString(), "ok");
}

// A user_version one past the current one must make the upgrade fail, with the error naming that
// version and the file's bytes unchanged.
TEST(Upgrade, AFileOfANewerLayoutIsNeitherUpgradedNorWritten) {
  TTempFolder temp;
  const QString path = temp.File("newer.avdb");
  ASSERT_TRUE(MakeDatabaseCreator(path).CreateDatabase());
  {
    TSqliteFile file(path);
    file.Exec(QStringLiteral("PRAGMA user_version = %1").arg(CurrentSchemaVersion + 1));
  }
  const QByteArray before = FileBytes(path);
  QString error;
  EXPECT_FALSE(Upgrade(path, &error));
  EXPECT_TRUE(error.contains(QString::number(CurrentSchemaVersion + 1))) << error.toStdString();
  EXPECT_EQ(FileBytes(path), before);
}
