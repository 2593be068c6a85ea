/*
 * Exercises the settings store on an INI file inside a temporary folder. It covers the defaults
 * when no store exists, how the database path and file name are cleaned on write and joined on
 * read, and values written by hand with other key case. It also covers the quick-start flag kept
 * as 0 or 1, and what happens when the store can't be written or read. Each failed write returns
 * false and shows one message through the scripted desktop, so tests queue one OK per expected
 * message.
 */
#include <unistd.h>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "base/voRegistry.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

namespace {
// Creates the store's folder first so the file can be opened, then writes raw INI text, letting
// tests choose key spellings and values directly.
void WriteStore(const TSettingsLocation& location, const QString& text) {
  QDir().mkpath(QFileInfo(location.StoreFile).absolutePath());
  QFile file(location.StoreFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}
// Reads a value straight through QSettings, apart from the registry, to see what was really
// stored.
QString StoredValue(const TSettingsLocation& location, const QString& name) {
  return QSettings(location.StoreFile, QSettings::IniFormat).value(name).toString();
}
}  // namespace

TEST(Registry, DefaultsWithoutAStore) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  EXPECT_EQ(registry.ReadProgramName(), "Arcavo");
  EXPECT_EQ(registry.ReadDataBasePath(), "");
  EXPECT_EQ(registry.ReadDataBaseFilename(), "");
  EXPECT_EQ(registry.GetDataBaseFullPath(), "");
  EXPECT_EQ(registry.ReadProgramImage(), "");
  EXPECT_TRUE(registry.ReadDisplayQuickStart());
  EXPECT_FALSE(QFile::exists(temp.Settings().StoreFile)) << "reading must not create the store";
  // Both folder paths end with a separator, and the INI file lives in the settings folder two
  // levels below the data folder.
  EXPECT_EQ(registry.GetSettingsFolder(), temp.File("data") + "/Quarrydell/Arcavo/");
  EXPECT_EQ(registry.IniFilePath(), temp.File("data") + "/Quarrydell/Arcavo/Arcavo.ini");
}

TEST(Registry, DatabaseLocationRules) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  // Trailing separators collapse to one, trailing spaces on the file name are cut, and the full
  // path joins the two parts.
  EXPECT_TRUE(registry.WriteDataBasePath("/home/ann/coins///"));
  EXPECT_TRUE(registry.WriteDataBaseFileName("coins.avdb  "));
  EXPECT_EQ(registry.ReadDataBasePath(), "/home/ann/coins/");
  EXPECT_EQ(registry.ReadDataBaseFilename(), "coins.avdb");
  EXPECT_EQ(registry.GetDataBaseFullPath(), "/home/ann/coins/coins.avdb");
  // The state after closing a database: a lone separator and no file name.
  EXPECT_TRUE(registry.WriteDataBasePath(""));
  EXPECT_TRUE(registry.WriteDataBaseFileName(""));
  // An empty path is stored as a lone separator, and with no file name the full path is empty.
  EXPECT_EQ(registry.ReadDataBasePath(), "/");
  EXPECT_EQ(registry.GetDataBaseFullPath(), "");
}

TEST(Registry, StoredValuesWrittenByHandFollowTheSameRules) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  WriteStore(temp.Settings(),
             "DataBasePath=/data///\ndatabasefilename=a.avdb\nProgramName=\nprogramimage=/p.jpg\n");
  TRegistry registry(desktop, temp.Settings());
  EXPECT_EQ(registry.GetDataBaseFullPath(), "/data/a.avdb");  // names match without case
  EXPECT_EQ(registry.ReadProgramName(), "Arcavo");            // empty counts as missing
  EXPECT_EQ(registry.ReadProgramImage(), "/p.jpg");
  EXPECT_TRUE(registry.WriteProgramName("My Coins"));
  EXPECT_EQ(registry.ReadProgramName(), "My Coins");
  EXPECT_TRUE(registry.WriteProgramImage("/pictures/me.png   "));
  EXPECT_EQ(registry.ReadProgramImage(), "/pictures/me.png");
  // Exactly one spelling of a value remains after a write.
  EXPECT_EQ(QSettings(temp.Settings().StoreFile, QSettings::IniFormat).allKeys().filter("image", Qt::CaseInsensitive).size(), 1);
}

TEST(Registry, QuickStartIsStoredAsAnIntegerAndRepaired) {
  struct Case { const char* stored; bool expected; const char* afterRead; };
  // Any stored text other than 0 reads as true, and reading rewrites the value as 0 or 1; that is
  // why yes becomes 1 and a missing value is added as 1.
  const Case cases[] = {
      {"DisplayQuickStartDialogBox=0\n", false, "0"},
      {"DisplayQuickStartDialogBox=1\n", true, "1"},
      {"DisplayQuickStartDialogBox=yes\n", true, "1"},
      {"ProgramName=x\n", true, "1"},  // the store exists but the value is missing
  };
  for (const Case& c : cases) {
    TTempFolder temp;
    TScriptedDesktop desktop;
    WriteStore(temp.Settings(), c.stored);
    TRegistry registry(desktop, temp.Settings());
    EXPECT_EQ(registry.ReadDisplayQuickStart(), c.expected) << c.stored;
    EXPECT_EQ(StoredValue(temp.Settings(), "DisplayQuickStartDialogBox"), c.afterRead) << c.stored;
  }
  TTempFolder temp;
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  EXPECT_TRUE(registry.WriteDisplayQuickStart(false));
  EXPECT_EQ(StoredValue(temp.Settings(), "DisplayQuickStartDialogBox"), "0");
  EXPECT_FALSE(registry.ReadDisplayQuickStart());
}

TEST(Registry, AStoreThatCannotBeWrittenGivesTheMessageAndFalse) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  TTempFolder temp;
  WriteStore(temp.Settings(), "ProgramName=Mine\n");
  // The store is made read-only for its owner, so every write fails while reading still works.
  QFile::setPermissions(temp.Settings().StoreFile, QFileDevice::ReadOwner);
  TScriptedDesktop desktop;
  // One OK for each failed write; the database path write shows the same text as the name write.
  desktop.AnswerButton(TButton::OK).AnswerButton(TButton::OK).AnswerButton(TButton::OK);
  TRegistry registry(desktop, temp.Settings());
  EXPECT_FALSE(registry.WriteProgramName("Other"));
  EXPECT_FALSE(registry.WriteProgramImage("/x.png"));
  EXPECT_FALSE(registry.WriteDataBasePath("/x"));
  // The failed write left the stored name unchanged.
  EXPECT_EQ(registry.ReadProgramName(), "Mine");
  EXPECT_EQ(desktop.Messages(),
            (QStringList{
                "Unable to change the program's name; administrative privileges are required to change it",
                "Unable to change the program's image; administrative privileges are required to change it",
                "Unable to change the program's name; administrative privileges are required to change it"}));
}

TEST(Registry, AStoreInAPlaceThatCannotExistGivesTheMessageAndFalse) {
  // A file where the store's folder should be: no user, root included, can write there.
  TTempFolder temp;
  // A plain file named config takes the place that a folder on the store's path would need.
  QFile blocker(temp.File("config"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TScriptedDesktop desktop;
  desktop.AnswerButton(TButton::OK);
  TRegistry registry(desktop, temp.Settings());
  // The failed flag write shows the message about the image, and reading falls back to the default
  // of true.
  EXPECT_FALSE(registry.WriteDisplayQuickStart(false));
  EXPECT_TRUE(registry.ReadDisplayQuickStart());
  EXPECT_EQ(desktop.Messages().size(), 1);
  EXPECT_TRUE(desktop.Messages().value(0).contains("program's image"));
}

TEST(Registry, AnUnreadableStoreGivesTheDefaults) {
  TTempFolder temp;
  // With a folder at the file's path, nothing can be read, so the defaults come back.
  QDir().mkpath(temp.Settings().StoreFile);  // a folder where the file should be
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  EXPECT_EQ(registry.ReadProgramName(), "Arcavo");
  EXPECT_TRUE(registry.ReadDisplayQuickStart());
}
