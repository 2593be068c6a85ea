// Backup and restore as the user reaches them: File > Backup and File > Restore Backup of the
// real main window, every question answered by the scripted desktop, real archives on disk.
#include <unistd.h>

#include <QAction>
#include <QRegularExpression>
#include <QSqlRecord>

#include "backup/BackupFixture.h"
#include "base/voCommon.h"
#include "data/backup/voBackupEngine.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/db/voUpgradeCopy.h"
#include "db/DbFiles.h"
#include "screens/database/voBackupCommands.h"

namespace {

class BackupRestore : public BackupFixture {
protected:
  // File > Restore Backup of `archive` into the two folders; the questions after the folders
  // are the caller's to script before calling.
  void Restore(const QString& archive, const QString& databaseFolder, const QString& imagesFolder) {
    // Marks where this restore's calls begin in the desktop log, so CallsSinceRestore counts only
    // the calls that come after it.
    RestoreCalls = Desktop.Calls().size();
    // The answers are queued in the order the command asks: the archive first, then the database
    // folder, then the pictures folder.
    Desktop.AnswerFile(archive).AnswerFile(databaseFolder).AnswerFile(imagesFolder);
  }
  // Kept apart from Restore so a test can queue its button answers in between. A failing
  // ASSERT_TRUE here only returns from this helper, not from the calling test.
  void Run() { ASSERT_TRUE(Main->RunCommand(TCommand::RestoreBackup)); }
  QList<TDesktopCall> CallsSinceRestore() const { return Desktop.Calls().mid(RestoreCalls); }
  // Index into Desktop.Calls() of the first call after the last Restore; it stays zero until
  // Restore runs.
  qsizetype RestoreCalls = 0;
};

TEST_F(BackupRestore, BackupAndRestoreIntoFreshFoldersBringBackEverything) {
  // The state before the backup, compared with the restored database at the end.
  const QString original = Main->Database().FilePath();
  const QStringList itemsBefore = TableRows(Main->Database().Connection(), "Items", "FItemKey");
  const QStringList imagesBefore = ImagePaths();

  const QString backups = Folder("backups");
  const QString archive = Backup(backups);
  // An empty path means no archive was made; the folder's contents are printed to show what was
  // left instead.
  ASSERT_FALSE(archive.isEmpty()) << FilesIn(backups).join(", ").toStdString();
  // Exactly one file is allowed, so any part file written during the backup must be gone or
  // renamed into the archive.
  EXPECT_EQ(FilesIn(backups).size(), 1) << "a temporary file was left: " << FilesIn(backups).join(", ").toStdString();
  EXPECT_EQ(Desktop.Messages().constLast(), FormatMessage(59, QDir::toNativeSeparators(archive)));
  EXPECT_EQ(Desktop.Calls().constFirst().Heading, GetMessage(1613));
  // The commands are turned off while the backup runs and must be turned back on afterwards.
  EXPECT_TRUE(Main->Action(TCommand::Backup)->isEnabled()) << "the commands came back";
  EXPECT_EQ(ImagePaths(), imagesBefore) << "the backup changed the open database";

  // The database first, then one entry per existing picture; the second "coin.png" renamed.
  const TZipListing listing = ReadZip(archive);
  // The missing.png row has no file and gets no entry, so only three pictures are stored. The
  // second picture shares the first one's name and is stored as "coin (2).png" so that entry names
  // stay unique.
  EXPECT_EQ(listing.Names, (QStringList{"Collection.avdb", "coin.png", "coin (2).png", "Stamp ü.png"}));
  // Every entry, the database too, carries the "ARCAVO" comment; the refusal test below shows that
  // an archive with an unmarked entry is turned away.
  EXPECT_EQ(listing.Comments, QStringList(4, "ARCAVO"));
  EXPECT_EQ(listing.Data.value(1), Bytes(Pictures[0]));
  EXPECT_EQ(listing.Data.value(2), Bytes(Pictures[1]));
  EXPECT_EQ(listing.Data.value(3), Bytes(Pictures[2]));
  {
    // Read as the format says, without guessing: the name carries the UTF-8 flag.
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    ASSERT_NE(zip, nullptr);
    // With ZIP_FL_ENC_STRICT, libzip decodes a name as UTF-8 only when the entry's UTF-8 flag is
    // set and as CP437 otherwise, so "ü" comes back only if the flag was written.
    EXPECT_EQ(QString::fromUtf8(zip_get_name(zip, 3, ZIP_FL_ENC_STRICT)), "Stamp ü.png");
    // zip_discard closes a read-only archive without writing anything back.
    zip_discard(zip);
  }

  // A second backup preselects the folder of the first.
  Desktop.ClearLog();
  Desktop.AnswerFile(QString());
  Main->RunCommand(TCommand::Backup);
  // The folder question's preset text is the cleaned path of the folder used by the first backup.
  EXPECT_EQ(Desktop.Calls().constFirst().Text, QDir::cleanPath(backups));

  const QString databaseFolder = Folder("restored/db");
  const QString imagesFolder = Folder("restored/pictures");
  Restore(archive, databaseFolder, imagesFolder);
  Run();
  const QList<TDesktopCall> calls = CallsSinceRestore();
  // The file, the check's progress, two folders, the restore's and the repointing's progress.
  ASSERT_EQ(calls.size(), 6);
  EXPECT_EQ(calls[2].Heading, GetMessage(1614));
  EXPECT_EQ(calls[3].Heading, GetMessage(1615));
  // The pictures' folder question opens at the database folder that was just chosen, not at the
  // pictures folder.
  EXPECT_EQ(calls[3].Text, databaseFolder) << "the pictures' folder starts at the database's";

  ASSERT_TRUE(Main->Database().IsOpen());
  EXPECT_EQ(Main->Database().FilePath(), JoinPath(databaseFolder, "Collection.avdb"));
  // The restored database is both opened and recorded in the registry as the current file.
  EXPECT_EQ(Registry.GetDataBaseFullPath(), JoinPath(databaseFolder, "Collection.avdb"));
  EXPECT_EQ(Bytes(JoinPath(imagesFolder, "coin.png")), Bytes(Pictures[0]));
  EXPECT_EQ(Bytes(JoinPath(imagesFolder, "coin (2).png")), Bytes(Pictures[1]));
  EXPECT_EQ(Bytes(JoinPath(imagesFolder, "Stamp ü.png")), Bytes(Pictures[2]));
  // Every row points into the chosen folder, the missing picture's row too.
  EXPECT_EQ(ImagePaths(), (QStringList{JoinPath(imagesFolder, "coin.png"), JoinPath(imagesFolder, "coin (2).png"),
                                       JoinPath(imagesFolder, "Stamp ü.png"), JoinPath(imagesFolder, "missing.png")}));
  // Item rows come back unchanged. Folder rows are compared with the original file, opened
  // directly through TSqliteFile.
  EXPECT_EQ(TableRows(Main->Database().Connection(), "Items", "FItemKey"), itemsBefore);
  TSqliteFile before(original);
  EXPECT_EQ(TableRows(before.Db(), "Folders", "FFOLDERKEY"),
            TableRows(Main->Database().Connection(), "Folders", "FFOLDERKEY"));
  // Only the database is left in its folder, with no snapshot or part file next to it.
  EXPECT_EQ(FilesIn(databaseFolder), QStringList{"Collection.avdb"});
}

// The replace question for the database and the pictures, with each answer.
TEST_F(BackupRestore, ReplaceQuestionAnswers) {
  const QString archive = Backup(Folder("backups"));
  ASSERT_FALSE(archive.isEmpty());
  const QString db = Folder("db");
  const QString pictures = Folder("pictures");
  const QStringList names{"coin.png", "coin (2).png", "Stamp ü.png"};
  // Each round starts the same way. The open database is closed so its file can be replaced, a
  // fresh database is made at the target, every picture is pre-written as "OLD" so each one meets
  // an existing file, and the fixture's own database is reopened. A failing ASSERT only leaves the
  // lambda.
  const auto prepare = [&] {
    Main->DatabaseFile().CloseDatabase();
    QFile::remove(JoinPath(db, "Collection.avdb"));
    ASSERT_TRUE(CreateCurrentDatabase(JoinPath(db, "Collection.avdb")));
    for (const QString& name : names) Write(JoinPath(pictures, name), "OLD");
    Main->DatabaseFile().OpenDatabase(Temp.File(FileName));
  };
  // One flag per picture: true once its bytes are no longer "OLD".
  const auto replaced = [&] {
    QList<bool> result;
    for (const QString& name : names) result << (Bytes(JoinPath(pictures, name)) != "OLD");
    return result;
  };
  // Catalogue text 61 filled with a path is the replace question; the same template is used for
  // the pictures below.
  const QString replace = FormatMessage(61, JoinPath(db, "Collection.avdb"));

  // No for the database: the existing file is opened after the user is told, unrepointed.
  // Yes for the first picture, All for the second: the third is not asked.
  prepare();
  Restore(archive, db, pictures);
  // No keeps the database. Yes replaces coin.png. All replaces "coin (2).png" and every later
  // picture without asking. OK answers the closing notice.
  Desktop.AnswerButton(TButton::No).AnswerButton(TButton::Yes).AnswerButton(TButton::All).AnswerButton(TButton::OK);
  Run();
  EXPECT_EQ(replaced(), (QList<bool>{true, true, true}));
  // The last four messages: the database question, two picture questions, and the notice that the
  // database was kept.
  QStringList texts = Desktop.Messages().mid(Desktop.Messages().size() - 4);
  EXPECT_EQ(texts.value(0), replace);
  EXPECT_EQ(texts.value(1), FormatMessage(61, JoinPath(pictures, "coin.png")));
  EXPECT_TRUE(texts.value(3).contains("was not replaced")) << texts.value(3).toStdString();
  EXPECT_EQ(Main->Database().FilePath(), JoinPath(db, "Collection.avdb"));
  // The freshly made database has no image rows, so a count of zero proves the backup's database
  // did not replace it.
  EXPECT_EQ(Count("Images"), 0) << "the kept database is the user's own, not the backup's";

  // Yes for the database; No for the first picture, Cancel at the second: the picture
  // restore ends, nothing more is replaced, and the database is restored and repointed.
  prepare();
  Restore(archive, db, pictures);
  // Cancel at the second picture ends the picture restore, so the third picture gets no question
  // either.
  Desktop.AnswerButton(TButton::Yes).AnswerButton(TButton::No).AnswerButton(TButton::Cancel);
  Run();
  EXPECT_EQ(replaced(), (QList<bool>{false, false, false}));
  EXPECT_EQ(Main->Database().FilePath(), JoinPath(db, "Collection.avdb"));
  EXPECT_EQ(Count("Images"), 4);
  // All four rows, the missing picture's too, now start with the pictures folder and a slash.
  EXPECT_EQ(Count("Images", "FImage LIKE ?", {pictures + "/%"}), 4);

  // Cancel for the database keeps it; Yes, No, Yes for the pictures.
  prepare();
  Restore(archive, db, pictures);
  // Cancel at the database keeps it just as No does; OK answers the closing notice.
  Desktop.AnswerButton(TButton::Cancel)
      .AnswerButton(TButton::Yes)
      .AnswerButton(TButton::No)
      .AnswerButton(TButton::Yes)
      .AnswerButton(TButton::OK);
  Run();
  EXPECT_EQ(replaced(), (QList<bool>{true, false, true}));
  // The kept database is the freshly made one, so it has no image rows.
  EXPECT_EQ(Count("Images"), 0);
}

TEST_F(BackupRestore, ArchivesThatAreNotWholeBackupsAreRefusedBeforeAnythingIsAsked) {
  const QString archive = Backup(Folder("backups"));
  ASSERT_FALSE(archive.isEmpty());
  const QByteArray whole = Bytes(archive);
  const QByteArray picture = Bytes(Pictures[0]);
  // Each case pairs a name with the entries to zip. An empty list means the first two thirds of
  // the real backup's bytes are written instead.
  const struct {
    const char* Case;
    QList<TZipEntryData> Entries;  // empty: the cut backup
  } cases[] = {
      {"a zip of another program", {{"Collection.avdb", "x", nullptr}, {"coin.png", picture, nullptr}}},
      {"one entry without the mark", {{"coin.png", picture}, {"notes.txt", "x", "OTHER"}}},
      {"an entry climbing out", {{"../x", "x"}}},
      {"an entry deeper out", {{"sub/../../x", "x"}}},
      {"an absolute entry", {{"/tmp/x", "x"}}},
      {"a backslash entry", {{"..\\x", "x"}}},
      {"a drive letter", {{"C:x.png", "x"}}},
      {"a link", {{"link.png", "/etc/passwd", "ARCAVO", S_IFLNK | 0777}}},
      {"a folder entry", {{"sub/", "", "ARCAVO", S_IFDIR | 0755}}},
      {"a cut backup", {}},
  };
  // Each refusal must leave this database open again.
  const QString previous = Main->Database().FilePath();
  const QString target = Folder("target");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Every case overwrites the same file, so a case sees nothing of the one before.
    const QString path = Temp.File("refused.zip");
    if (c.Entries.isEmpty())
      Write(path, whole.left(whole.size() * 2 / 3));
    else
      WriteZip(path, c.Entries);
    Desktop.ClearLog();
    // Only the archive answer and the OK for the refusal are queued. Three calls (archive
    // question, check progress, refusal) show that no folder question was reached.
    Desktop.AnswerFile(path).AnswerButton(TButton::OK);
    Run();
    ASSERT_EQ(Desktop.Calls().size(), 3);
    EXPECT_EQ(Desktop.Calls()[2].Heading, GetMessage(1612));
    // The refusal has heading 1612 and its text begins with the archive's path in native form.
    EXPECT_TRUE(Desktop.Calls()[2].Text.startsWith(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(FilesIn(target).isEmpty());
    // No entry was written out: no file named x appears in the temporary folder, wherever its
    // entry's name pointed.
    EXPECT_FALSE(QFileInfo::exists(Temp.File("x")));
    EXPECT_EQ(Main->Database().FilePath(), previous) << "the previous database is open again";
  }
}

TEST_F(BackupRestore, EmptyArchiveRestoresNothingAndReopensThePreviousDatabase) {
  const QString path = Temp.File("empty.zip");
  WriteZip(path, {});
  const QString db = Folder("db");
  // One folder serves as both targets. Because the archive holds nothing, no button answer is
  // queued.
  Restore(path, db, db);
  Run();
  EXPECT_TRUE(FilesIn(db).isEmpty());
  EXPECT_EQ(Main->Database().FilePath(), Temp.File(FileName));
  // No message at all: nothing was asked and nothing was reported.
  EXPECT_TRUE(Desktop.Messages().isEmpty());
}

TEST_F(BackupRestore, DamagedEntryLeavesTheExistingFileWholeAndSaysWhichEntry) {
  const QByteArray data(4000, 'A');
  const QString path = Temp.File("damaged.zip");
  // coin.png carries setuid and every execute bit, to check below that modes are not copied.
  // stamp.png's 4000 bytes must appear in the file just as they are, because the search below
  // looks for them directly.
  WriteZip(path, {{"coin.png", "fine", "ARCAVO", S_IFREG | S_ISUID | 0777}, {"stamp.png", data, "ARCAVO", S_IFREG | 0644, true}});
  QByteArray bytes = Bytes(path);
  const qsizetype at = bytes.indexOf(data);
  ASSERT_GT(at, 0);
  // One byte is changed and the size is kept, so only the CRC check can notice it.
  bytes[at + 100] = 'B';
  Write(path, bytes);
  const QString pictures = Folder("pictures");
  // An existing stamp.png makes the restore ask whether to replace it; the Yes below lets the
  // damaged entry reach the write.
  Write(JoinPath(pictures, "stamp.png"), "OLD");

  Restore(path, pictures, pictures);
  Desktop.AnswerButton(TButton::Yes).AnswerButton(TButton::OK);
  Run();
  // The damaged entry never overwrites the existing file; the good entry before it is still
  // written.
  EXPECT_EQ(Bytes(JoinPath(pictures, "stamp.png")), "OLD");
  EXPECT_EQ(Bytes(JoinPath(pictures, "coin.png")), "fine");
  struct stat extracted {};
  ASSERT_EQ(::stat(QFile::encodeName(JoinPath(pictures, "coin.png")).constData(), &extracted), 0);
  // Setuid and every execute bit are cleared from the written file, whatever the archive's mode
  // says.
  EXPECT_EQ(extracted.st_mode & (S_ISUID | S_IXUSR | S_IXGRP | S_IXOTH), 0u) << "the archive's permission bits were applied";
  EXPECT_EQ(FilesIn(pictures), (QStringList{"coin.png", "stamp.png"})) << "no temporary file is left";
  const QString report = Desktop.Messages().constLast();
  // The report names the damaged entry in quotes and gives the CRC as the reason.
  EXPECT_TRUE(report.contains("\"stamp.png\"")) << report.toStdString();
  EXPECT_TRUE(report.contains("CRC")) << report.toStdString();
  // The archive holds no database, so the previous database is opened again.
  EXPECT_EQ(Main->Database().FilePath(), Temp.File(FileName));
}

TEST_F(BackupRestore, ArchiveOfThePreviousEditionComesBackThroughTheImport) {
  const QString path = Temp.File("old backup.zip");
  // An archive holding an .mdb database and one picture, which is brought in through the import
  // rather than copied.
  WriteZip(path, {{"Arcvn.mdb", Bytes(QStringLiteral(ARCAVO_TEST_DATA "/legacy/legacy-current.mdb"))},
                  {"coin.jpg", "picture"}});
  const QString db = Folder("db");
  const QString pictures = Folder("pictures");
  Restore(path, db, pictures);
  Desktop.AnswerButton(TButton::OK);  // the import's report
  Run();
  ASSERT_TRUE(Main->Database().IsOpen()) << Desktop.Messages().join("\n").toStdString();
  // The imported database is written next to the archive's name, with the .avdb extension, inside
  // the chosen database folder.
  EXPECT_EQ(Main->Database().FilePath(), JoinPath(db, "Arcvn.avdb"));
  EXPECT_EQ(Bytes(JoinPath(pictures, "coin.jpg")), "picture");
  EXPECT_GT(Count("Images"), 0);
  EXPECT_EQ(Count("Images", "FImage NOT LIKE ?", {pictures + "/%"}), 0) << ImagePaths().join("\n").toStdString();
  // char(92) is a backslash: no imported path keeps a backslash separator.
  EXPECT_EQ(Count("Images", "instr(FImage, char(92)) > 0"), 0);
}

TEST_F(BackupRestore, CancelledBackupLeavesNoFileAndCancelledRestoreReopensThePrevious) {
  // A picture big enough that the cancel lands in the middle of the archive.
  QByteArray noise(4 << 20, '\0');
  // 4 MiB filled from a formula, so the bytes are not all the same.
  for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919) >> 3);
  const QString big = Temp.File("pics/big.bin");
  Write(big, noise);
  Exec("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (1, 1, ?)", {big});
  const QString backups = Folder("backups");
  // Cancels at the database's size plus 2 MiB, which is meant to land halfway through the big
  // picture.
  Desktop.AnswerFile(backups).CancelProgressAtStep(QFileInfo(Temp.File(FileName)).size() + (2 << 20));
  ASSERT_TRUE(Main->RunCommand(TCommand::Backup));
  EXPECT_TRUE(FilesIn(backups).isEmpty()) << FilesIn(backups).join(", ").toStdString();
  // A cancelled backup leaves no file and shows no message, and the database stays open with its
  // command enabled.
  EXPECT_TRUE(Desktop.Messages().isEmpty());
  EXPECT_TRUE(Main->Database().IsOpen());
  EXPECT_TRUE(Main->Action(TCommand::Backup)->isEnabled());

  const QString archive = Backup(backups);
  ASSERT_FALSE(archive.isEmpty());
  const QString pictures = Folder("pictures");
  Write(JoinPath(pictures, "big.bin"), "OLD");
  Restore(archive, pictures, pictures);
  // The archive's check runs as work of its own first, and is not cancelled.
  Desktop.AnswerButton(TButton::Yes).CancelProgressAtStep(-1).CancelProgressAtStep(
      QFileInfo(Temp.File(FileName)).size() + 1);
  Run();
  // The cancel stops big.bin from replacing the old file, and the previous database is open again.
  EXPECT_EQ(Bytes(JoinPath(pictures, "big.bin")), "OLD");
  EXPECT_EQ(Main->Database().FilePath(), Temp.File(FileName));
  EXPECT_TRUE(Main->Action(TCommand::RestoreBackup)->isEnabled());
}

TEST_F(BackupRestore, DamagedDatabaseIsNotBackedUpAndTheUserIsToldWhy) {
  // One transaction for the 400 rows of 400 characters, enough for the file to grow past 40 pages
  // of 4096 bytes.
  Main->Database().Connection().transaction();
  for (int i = 0; i < 400; ++i)
    Exec("INSERT INTO Items (FItemFolderKey, FItem, FComments) VALUES (1, ?, ?)", {i, QString(400, QChar('a' + i % 26))});
  Main->Database().Connection().commit();
  const QString path = Main->Database().FilePath();
  // The file is closed before its bytes are overwritten on disk.
  Main->DatabaseFile().CloseDatabase();
  {
    // A page in the middle of the items gets a page type no b-tree has.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 40 * 4096);
    // Offset 30 * 4096 is the start of a page past the first one, where the b-tree page type byte
    // sits; 0x7f is none of SQLite's page types.
    file.seek(30 * 4096);
    file.write("\x7f\x7f\x7f\x7f", 4);
  }
  // The damaged file still opens, so only the backup's own check can stop it.
  ASSERT_TRUE(Main->DatabaseFile().OpenDatabase(path));
  const QString backups = Folder("backups");
  Desktop.AnswerFile(backups).AnswerButton(TButton::OK);
  ASSERT_TRUE(Main->RunCommand(TCommand::Backup));
  EXPECT_EQ(Desktop.Calls().constLast().Heading, "The database did not pass its check");
  // A database that fails its check leaves no archive or part file behind.
  EXPECT_TRUE(FilesIn(backups).isEmpty()) << FilesIn(backups).join(", ").toStdString();
}

// A picture the program may not open is found before the archive is written; one that fails
// in the middle of reading (here a file of the system that cannot be read from its start) is
// found while it is written, and the archive is written again without it.
TEST_F(BackupRestore, PicturesThatCannotBeReadAreLeftOutAndListed) {
  // The root user can read the unreadable picture, so the expected entries and the list depend on
  // it.
  const bool superuser = ::geteuid() == 0;  // reads every file whatever its permissions
  // Leaves only the owner's write bit, so a non-root process cannot open Pictures[1] for reading.
  ASSERT_TRUE(QFile::setPermissions(Pictures[1], QFileDevice::WriteOwner));
  Exec("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (1, 1, '/proc/self/mem')");
  const QString backups = Folder("backups");
  // One OK answers the success message, the other the list of pictures left out.
  Desktop.AnswerFile(backups).AnswerButton(TButton::OK).AnswerButton(TButton::OK);
  ASSERT_TRUE(Main->RunCommand(TCommand::Backup));
  const QStringList made = QDir(backups).entryList({"arcavo backup (*).zip"}, QDir::Files);
  ASSERT_EQ(made.size(), 1) << Desktop.Messages().join("\n").toStdString();
  // The archive's name follows the "arcavo backup (...).zip" form of BackupFileName.
  const QString archive = QDir(backups).filePath(made.constFirst());
  const QStringList expected = superuser ? QStringList{"Collection.avdb", "coin.png", "coin (2).png", "Stamp ü.png"}
                                         : QStringList{"Collection.avdb", "coin.png", "Stamp ü.png"};
  EXPECT_EQ(ReadZip(archive).Names, expected);
  // The success message comes first and the list of pictures left out second.
  EXPECT_EQ(Desktop.Messages().value(0), FormatMessage(59, QDir::toNativeSeparators(archive)));
  const QString listed = Desktop.Messages().value(1);
  // /proc/self/mem opens but fails when read from its start, so it is always listed, root or not.
  EXPECT_TRUE(listed.contains("/proc/self/mem")) << listed.toStdString();
  EXPECT_EQ(listed.contains(QDir::toNativeSeparators(Pictures[1])), !superuser) << listed.toStdString();
  // The archive written again replaces the first try, leaving a single file.
  EXPECT_EQ(FilesIn(backups).size(), 1);
}

// --- the engine's rules on their own ----------------------------------------------------------

TEST(ArchiveRules, EntryNames) {
  // Names with dots inside a segment, spaces, subfolders and non-ASCII letters are accepted.
  for (const char* safe : {"coin.jpg", "sub/coin.jpg", "a b/ü.png", "..coin", "coin..jpg"})
    EXPECT_TRUE(IsSafeEntryName(QString::fromUtf8(safe))) << safe;
  // Refused: empty, absolute, "." or ".." segments, doubled or trailing slashes, backslashes,
  // drive prefixes in either case, and control characters.
  for (const char* unsafe : {"", "/etc/passwd", "../x", "a/../../x", "a/./x", "..", ".", "a//b", "a\\b", "C:x",
                             "c:/x", "sub/", "a\nb"})
    EXPECT_FALSE(IsSafeEntryName(QString::fromUtf8(unsafe))) << unsafe;
  // A name of 256 characters is refused for its length alone.
  EXPECT_FALSE(IsSafeEntryName(QString(256, 'a')));
  // A picture name that a restore would refuse is stored under one it accepts.
  EXPECT_TRUE(IsSafeEntryName(PictureEntryName("/pics/C:odd\\name.png")));
  // Both separators split the path, so a Windows path yields its bare file name.
  EXPECT_EQ(BarePictureName("C:\\Pictures\\coin.jpg"), "coin.jpg");
}

TEST(ArchiveRules, BackupFileNameFollowsTheLanguage) {
  const QDateTime afternoon(QDate(2010, 3, 5), QTime(15, 45));
  // English uses day, short month and year with a 12-hour clock, e.g. 15:45 becomes "03 45 PM".
  EXPECT_EQ(BackupFileName(afternoon, QLocale(QLocale::English, QLocale::UnitedStates)),
            "arcavo backup (05-Mar-2010 03 45 PM)");
  // Midnight plus five minutes becomes "12 05 AM" on the 12-hour clock.
  EXPECT_EQ(BackupFileName(QDateTime(QDate(2010, 12, 31), QTime(0, 5)), QLocale(QLocale::English, QLocale::UnitedStates)),
            "arcavo backup (31-Dec-2010 12 05 AM)");
  // German takes its own month abbreviation and a 24-hour time with no AM or PM.
  EXPECT_EQ(BackupFileName(afternoon, QLocale(QLocale::German, QLocale::Germany)), "arcavo backup (05-Mär-2010 15 45)");
}

TEST(ArchiveRules, RepointRefusesAPathLongerThanTheColumnAndChangesNothing) {
  TTempFolder temp;
  ASSERT_TRUE(CreateCurrentDatabase(temp.File("a.avdb")));
  TDatabase db;
  ASSERT_TRUE(db.Connect(temp.File("a.avdb")));
  // A Windows-style path and a POSIX one, to check that both separators are split when repointing.
  RunSql(db.Connection(), "INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (1, 1, 'C:\\old\\a.jpg')");
  RunSql(db.Connection(), "INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (1, 2, '/old/b.jpg')");
  TProgress progress;
  QString error;
  // The new folder plus a file name is longer than the column allows. The call fails, and the
  // error names the picture that did not fit.
  EXPECT_FALSE(RepointImages(db, "/" + QString(250, 'f'), progress, &error));
  EXPECT_TRUE(error.contains("a.jpg")) << error.toStdString();
  // The other row also keeps its old path, so the refusal changes no row.
  EXPECT_EQ(ExecSql(db.Connection(), "SELECT FImage FROM Images WHERE FItemKey = 2").toString(), "/old/b.jpg");
  // With a short folder, both rows keep only their bare names, e.g. "C:\old\a.jpg" becomes
  // "/new/a.jpg".
  EXPECT_TRUE(RepointImages(db, "/new/", progress, &error)) << error.toStdString();
  EXPECT_EQ(ExecSql(db.Connection(), "SELECT group_concat(FImage, ',') FROM Images").toString(),
            "/new/a.jpg,/new/b.jpg");
}

// --- the copy kept before an upgrade -------------------------------------------------------------

TEST_F(BackupRestore, AnOlderLayoutIsCopiedBeforeTheUpgradeChangesIt) {
  const QString path = Temp.File("Older.avdb");
  ASSERT_TRUE(CreateCurrentDatabase(path));
  {
    TSqliteFile file(path);
    // user_version 0 marks the file as an older layout, and the Folders row is the content the
    // copy must keep.
    file.Exec("PRAGMA user_version = 0");
    file.Exec("INSERT INTO Folders (FFOLDER) VALUES ('Kept')");
  }
  // A copy for another layout number is already on disk; it must be removed once the new copy is
  // made.
  const QString stale = PreUpgradeCopyPath(path, 0);
  Write(stale, "an older copy");
  // OK answers the notice that names the copy.
  Desktop.AnswerButton(TButton::OK);
  ASSERT_TRUE(Main->DatabaseFile().OpenDatabase(path));
  // The copy is named after the current layout number, in the same folder as the database.
  const QString copy = Temp.File(QStringLiteral("Older (before layout %1).avdb").arg(CurrentSchemaVersion));
  EXPECT_TRUE(Desktop.Messages().constLast().contains(QFileInfo(copy).fileName()));
  EXPECT_EQ(ReadSchemaVersion(Main->Database().Connection()), CurrentSchemaVersion);
  EXPECT_FALSE(QFileInfo::exists(stale)) << "only the newest copy is kept";
  TSqliteFile kept(copy);
  // The copy holds the file as it was before the upgrade: the old layout number and the added row.
  EXPECT_EQ(kept.Value("PRAGMA user_version").toInt(), 0);
  EXPECT_EQ(kept.Value("SELECT FFOLDER FROM Folders").toString(), "Kept");

  // A file already at the current layout is opened without a copy or a word.
  Desktop.ClearLog();
  Main->DatabaseFile().CloseDatabase();
  QFile::remove(copy);
  ASSERT_TRUE(Main->DatabaseFile().OpenDatabase(path));
  EXPECT_FALSE(QFileInfo::exists(copy));
  // Once at the current layout, opening again neither copies nor tells the user anything.
  EXPECT_TRUE(Desktop.Messages().isEmpty());
}

}  // namespace

namespace {

// More pictures than the classic zip format can count: the archive goes over to Zip64 and
// reads back whole.
TEST(BackupEngine, MorePicturesThanTheClassicFormatHoldsGoIntoOneArchive) {
  // 65600 is more than the 65535 entries a classic zip's 16-bit counts can hold.
  constexpr int Pictures = 65600;
  TTempFolder temp;
  ASSERT_TRUE(CreateCurrentDatabase(temp.File("big.avdb")));
  TDatabase db;
  ASSERT_TRUE(db.Connect(temp.File("big.avdb")));
  QDir().mkpath(temp.File("pics"));
  // One transaction for all the rows, so 65600 inserts are not committed one at a time.
  db.Connection().transaction();
  QSqlQuery insert(db.Connection());
  insert.prepare("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (1, 1, ?)");
  for (int i = 0; i < Pictures; ++i) {
    const QString path = temp.File(QStringLiteral("pics/p%1.png").arg(i));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(i));
    insert.addBindValue(path);
    ASSERT_TRUE(insert.exec());
  }
  db.Connection().commit();
  QDir().mkpath(temp.File("out"));
  TProgress progress;
  // Part files of a backup killed earlier (the archive, the zip writer's own, the snapshot) go.
  const QStringList stale = {".backup.zip.0a1b2c3d.part", ".backup.zip.0a1b2c3d.part.Ab12Cd",
                             ".big.avdb.snapshot.ffffffff.part", ".big.avdb.snapshot.ffffffff.part-journal"};
  for (const QString& name : stale) WriteBytes(temp.File("out/" + name), "left by a killed backup");
  const TBackupResult made = TBackupEngine::Backup(db, temp.File("out/backup.zip"), progress);
  ASSERT_EQ(made.Outcome, TBackupResult::TOutcome::Done) << made.Reason.toStdString();
  EXPECT_EQ(made.Pictures, Pictures);
  // QDir::Hidden is needed for the dot-named part files to show, so this proves they are gone.
  EXPECT_EQ(QDir(temp.File("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"});
  // "PK\x06\x06" is the signature of the Zip64 end of central directory record.
  EXPECT_TRUE(Bytes(temp.File("out/backup.zip")).contains(QByteArray("PK\x06\x06", 4))) << "no Zip64 end record";
  // ZIP_CHECKCONS makes libzip check the archive's records against each other on opening.
  zip_t* zip = zip_open(QFile::encodeName(temp.File("out/backup.zip")).constData(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip_get_num_entries(zip, 0), Pictures + 1);
  // Index 0 is the database, so index 65600 is the last picture, "p65599.png".
  EXPECT_STREQ(zip_get_name(zip, Pictures, 0), "p65599.png");
  zip_discard(zip);
}

}  // namespace
