/*
 * These tests cover the database file layer. ProbeDatabaseFile sorts files into kinds by their
 * bytes. TDatabase::Connect opens only existing files, under SQLite's defensive settings. CopyTo
 * and CreateCurrentDatabase write to a target. Each test works in its own TTempFolder and builds
 * its files with CreateCurrentDatabase or WriteBytes. Most tests end by listing the folder, so a
 * stray or half-written file fails them.
 */
#include <functional>

#include <QDir>
#include <QImage>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "db/DbFiles.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/db/voSchemaUpgrade.h"
#include "support/TTempFolder.h"

// Most fixtures share the .avdb extension and differ only in content, so the expected kinds show
// the probe judges bytes, not names.
TEST(Probe, TellsFilesApartByTheirBytes) {
  TTempFolder temp;
  ASSERT_TRUE(CreateCurrentDatabase(temp.File("good.avdb")));
  const QByteArray good = FileBytes(temp.File("good.avdb"));
  WriteBytes(temp.File("empty.avdb"), {});
  WriteBytes(temp.File("text.avdb"), "Coins I own\nA penny\n");
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(temp.File("picture.avdb"), "PNG"));
  // Half of a valid file keeps the SQLite header but lacks pages, which makes it Damaged rather
  // than Other.
  WriteBytes(temp.File("truncated.avdb"), good.left(good.size() / 2));
  // One extra byte leaves a size that is not a whole number of pages.
  WriteBytes(temp.File("oddsize.avdb"), good + "x");
  // 60 bytes is shorter than SQLite's 100-byte header but keeps its signature.
  WriteBytes(temp.File("header.avdb"), good.left(60));
  QByteArray jet(2048, '\0');
  // The Jet signature text at the start of an otherwise zeroed 2048-byte buffer is all this
  // fixture holds.
  jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
  WriteBytes(temp.File("old.mdb"), jet);
  // A directory with a database name must read as Missing, like a path that does not exist.
  QDir(temp.Path()).mkdir("folder.avdb");

  const struct {
    const char* File;
    TDatabaseFileKind Kind;
  } cases[] = {
      {"good.avdb", TDatabaseFileKind::SQLite},     {"empty.avdb", TDatabaseFileKind::Other},
      {"text.avdb", TDatabaseFileKind::Other},      {"picture.avdb", TDatabaseFileKind::Other},
      {"truncated.avdb", TDatabaseFileKind::Damaged}, {"oddsize.avdb", TDatabaseFileKind::Damaged},
      {"header.avdb", TDatabaseFileKind::Damaged},  {"old.mdb", TDatabaseFileKind::Jet},
      {"missing.avdb", TDatabaseFileKind::Missing}, {"folder.avdb", TDatabaseFileKind::Missing},
  };
  // The streamed file name tells which case failed, since every case runs in this one test.
  for (const auto& c : cases) EXPECT_EQ(ProbeDatabaseFile(temp.File(c.File)), c.Kind) << c.File;
}

TEST(Connection, RefusesAMissingFileInsteadOfCreatingOne) {
  TTempFolder temp;
  TDatabase database;
  // With Refuse, a failed connection must not create an empty file at the path, which the exists
  // check confirms.
  EXPECT_FALSE(database.Connect(temp.File("none.avdb"), TDatabase::TMissingFile::Refuse));
  EXPECT_FALSE(database.IsOpen());
  EXPECT_FALSE(QFile::exists(temp.File("none.avdb")));
  // Names that mean something in a URI stay plain file names.
  const QString odd = temp.File("50% off #1?.avdb");
  // The name holds %, # and ?, which SQLite URIs read as escape, fragment and query; the listing
  // proves this exact file was opened and no second one made.
  ASSERT_TRUE(CreateCurrentDatabase(odd));
  ASSERT_TRUE(database.Connect(odd, TDatabase::TMissingFile::Refuse)) << database.LastError().toStdString();
  EXPECT_NE(database.Handle(), nullptr);
  EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files), QStringList{"50% off #1?.avdb"});
}

// Every connection, the task runner's included (they all come through Connect), runs with
// SQLite's defensive settings: the file's schema cannot call functions with side effects nor
// be written directly.
TEST(Connection, RunsDefensivelyWithTheSchemaUntrusted) {
  TTempFolder temp;
  ASSERT_TRUE(CreateCurrentDatabase(temp.File("a.avdb")));
  TDatabase database;
  ASSERT_TRUE(database.Connect(temp.File("a.avdb"), TDatabase::TMissingFile::Refuse));
  // Passing -1 as the new value makes sqlite3_db_config only report the current setting into the
  // int.
  int defensive = -1, trusted = -1;
  ASSERT_EQ(sqlite3_db_config(database.Handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive), SQLITE_OK);
  ASSERT_EQ(sqlite3_db_config(database.Handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted), SQLITE_OK);
  EXPECT_EQ(defensive, 1);
  EXPECT_EQ(trusted, 0);
  QSqlQuery query(database.Connection());
  ASSERT_TRUE(query.exec("PRAGMA writable_schema = ON"));
  EXPECT_FALSE(query.exec("UPDATE sqlite_master SET sql = sql")) << "the schema could be written";
}

// A program killed in the middle of a write leaves its hidden part file beside the target; the
// next write to that target (Save As, the copy before an upgrade, New) clears them and
// leaves every other file alone, whatever characters the name holds.
TEST(Connection, TheNextWriteToATargetRemovesPartFilesOfKilledWrites) {
  // Each case pairs a target name holding glob-special characters with one way of writing to it.
  struct Case {
    const char* Target;
    std::function<bool(TDatabase&, const QString&)> Write;
  } cases[] = {{"Copy [1].avdb", [](TDatabase& db, const QString& to) { return db.CopyTo(to); }},
               {"New?.avdb", [](TDatabase&, const QString& to) { return CreateCurrentDatabase(to); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    TTempFolder temp;
    ASSERT_TRUE(CreateCurrentDatabase(temp.File("a.avdb")));
    TDatabase database;
    ASSERT_TRUE(database.Connect(temp.File("a.avdb")));
    const QString t = QString::fromUtf8(c.Target);
    // Stale names are "." + target + "." + eight hex digits + ".part", alone or followed by
    // "-journal" or a further dot suffix.
    const QStringList stale = {"." + t + ".0a1b2c3d.part", "." + t + ".0a1b2c3d.part-journal",
                               "." + t + ".ffffffff.part.Xy12Ab"};
    // Each kept name misses one part of that pattern: another target, no hex part, seven hex
    // digits, no leading dot, or "partly" for "part".
    const QStringList kept = {".other.avdb.0a1b2c3d.part", "." + t + ".part", "." + t + ".0a1b2c3.part",
                              t + ".0a1b2c3d.part", ".a.avdb.0a1b2c3d.partly"};
    for (const QString& name : stale + kept) WriteBytes(temp.File(name), "left by a killed write");
    ASSERT_TRUE(c.Write(database, temp.File(t))) << database.LastError().toStdString();
    QStringList expected = kept + QStringList{"a.avdb", t};
    expected.sort();
    // QDir::Hidden is needed or the dot-prefixed part files would not be listed at all.
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
  }
}

TEST(Connection, CopyToMakesAWholeCopyOfTheOpenDatabase) {
  TTempFolder temp;
  ASSERT_TRUE(CreateCurrentDatabase(temp.File("a.avdb")));
  TDatabase database;
  ASSERT_TRUE(database.Connect(temp.File("a.avdb")));
  // A row added after creation shows the copy takes the open database's current contents.
  QSqlQuery(database.Connection()).exec("INSERT INTO Folders (FFOLDER) VALUES ('Stamps')");
  // An existing file at the target must be replaced by the copy.
  WriteBytes(temp.File("b.avdb"), "an older file at the target");
  ASSERT_TRUE(database.CopyTo(temp.File("b.avdb"))) << database.LastError().toStdString();
  {
    TSqliteFile copy(temp.File("b.avdb"));
    EXPECT_EQ(copy.Column("SELECT FFOLDER FROM Folders"), QStringList{"Stamps"});
    EXPECT_EQ(copy.Value("PRAGMA user_version").toInt(), CurrentSchemaVersion);
  }
  // Hidden files are listed too, so a leftover part file beside the copy would show.
  EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.avdb", "b.avdb"}));

  // A copy that cannot be put in place leaves nothing half-written behind.
  QDir(temp.Path()).mkdir("taken.avdb");
  // The target is a directory, so putting the copy in place fails and LastError must say why.
  EXPECT_FALSE(database.CopyTo(temp.File("taken.avdb")));
  EXPECT_FALSE(database.LastError().isEmpty());
  // A missing parent folder fails as well; the listing after shows neither failure left a file.
  EXPECT_FALSE(database.CopyTo(temp.File("no such folder/c.avdb")));
  EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.avdb", "b.avdb"}));
  EXPECT_TRUE(QFileInfo(temp.File("taken.avdb")).isDir());
}
