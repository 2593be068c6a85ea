// Label files as bytes and text, and the custom sets written to CustomLabels.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "LabelsFixture.h"
#include "data/labels/voLabelFile.h"
#include "data/labels/voLabelSetCommands.h"
#include "data/labels/voLabelSets.h"
#include "data/labels/voLabelTemplates.h"

namespace {

QStringList Captions(const QString& prefix) {
  QStringList captions;
  for (int k = 1; k <= LabelCount; ++k) captions << prefix + QString::number(k);
  return captions;
}

}  // namespace

TEST(LabelFileTest, ReadsKeysWithoutCaseFirstOneWinsValuesTrimmedUnquotedCommasKept) {
  const QString text = QStringLiteral(
      "; a comment\r\n"
      "[Other]\r\nCollection=Not this one\r\nLabel1=Nor this\r\n"
      "[ arcavo ]\r\n"
      "collection=  Fair Finds  \r\n"
      "label5=  Price Paid   \r\n"
      "LABEL7=Signed, dated\r\n"
      "Label8=\"  Quoted, kept  \"\r\n"
      "Label9='single'\r\n"
      "Label5=Second one loses\r\n"
      "Label10=E-mail address\r\n"
      "Label05=not a key of ours\r\n"
      "Label2=a=b\r\n");
  const std::optional<TLabelFileContent> content = ParseLabelFile(text);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->Collection, "Fair Finds");
  ASSERT_EQ(content->Labels.size(), 28);
  EXPECT_EQ(content->Labels[4], "Price Paid");
  EXPECT_EQ(content->Labels[6], "Signed, dated");
  EXPECT_EQ(content->Labels[7], "  Quoted, kept  ");
  EXPECT_EQ(content->Labels[8], "single");
  EXPECT_EQ(content->Labels[1], "a=b");
  // Cut to the label's limit: 6 characters for label 10.
  EXPECT_EQ(content->Labels[9], "E-mail");
  // Missing labels take the "Generic" captions by label index, not by template entry.
  EXPECT_EQ(content->Labels[0], "Item");
  EXPECT_EQ(content->Labels[12], "City");
  EXPECT_EQ(content->Labels[16], "Location in Collection");
}

TEST(LabelFileTest, AFileWithoutACollectionKeyIsNoLabelFile) {
  EXPECT_FALSE(ParseLabelFile(QStringLiteral("[Arcavo]\r\nLabel1=Item\r\n")));
  EXPECT_FALSE(ParseLabelFile(QStringLiteral("[Other]\r\nCollection=Coins\r\n")));
  EXPECT_FALSE(ParseLabelFile(QString()));
}

TEST(LabelFileTest, ReadsUtf8AndOlderWindows1252FilesAndSkipsABom) {
  const QString expected = QStringLiteral("Caf\u00E9 \u20AC");
  // "Café €" as the earlier edition wrote it: é is 0xE9, € is 0x80.
  EXPECT_EQ(DecodeLabelFileBytes(QByteArray("Caf\xE9 \x80")), expected);
  EXPECT_EQ(DecodeLabelFileBytes(expected.toUtf8()), expected);
  EXPECT_EQ(DecodeLabelFileBytes(QByteArray("\xEF\xBB\xBF") + expected.toUtf8()), expected);
  const std::optional<TLabelFileContent> content =
      ParseLabelFile(DecodeLabelFileBytes(QByteArray("\xEF\xBB\xBF[Arcavo]\r\nCollection=Caf\xC3\xA9s\r\n")));
  ASSERT_TRUE(content);
  EXPECT_EQ(content->Collection, QStringLiteral("Caf\u00E9s"));
}

TEST(LabelFileTest, WritesThirtyCrlfLinesInUtf8AndReadsThemBack) {
  TTempFolder temp;
  QStringList captions = Captions(QStringLiteral("Caption "));
  captions[6] = QStringLiteral("Signed, dated \u20AC");
  const QString path = temp.File(QStringLiteral("fairs.txt"));
  ASSERT_TRUE(WriteLabelFile(path, QStringLiteral("Caf\u00E9 Fairs"), captions).Ok);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const QList<QByteArray> lines = bytes.split('\n');
  ASSERT_EQ(lines.size(), 31);  // 30 lines, each ended
  EXPECT_TRUE(lines.last().isEmpty());
  EXPECT_EQ(lines[0], "[Arcavo]\r");
  EXPECT_EQ(lines[1], "Collection=Caf\xC3\xA9 Fairs\r");
  EXPECT_EQ(lines[8], "Label7=Signed, dated \xE2\x82\xAC\r");
  EXPECT_EQ(lines[29], "Label28=Caption 28\r");

  const TLabelFileResult read = ReadLabelFile(path);
  ASSERT_TRUE(read.Ok && read.Content);
  EXPECT_EQ(read.Content->Collection, QStringLiteral("Caf\u00E9 Fairs"));
  EXPECT_EQ(read.Content->Labels[6], captions[6].left(MaxLabelLength(7)));
}

// Success is told only when the file is really there; a failed write leaves no half file.
TEST(LabelFileTest, AWriteThatFailsIsReportedAndLeavesNothingBehind) {
  TTempFolder temp;
  const QString path = temp.File(QStringLiteral("no such folder/labels.txt"));
  const TLabelFileResult written = WriteLabelFile(path, QStringLiteral("Fairs"), Captions(QStringLiteral("c")));
  EXPECT_FALSE(written.Ok);
  EXPECT_TRUE(written.Error.contains(QStringLiteral("labels.txt"))) << written.Error.toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

// A label file is a few hundred bytes: one past a megabyte is refused by its size, unread,
// however well formed it is.
TEST(LabelFileTest, AFileLargerThanAMegabyteIsRefusedUnread) {
  TTempFolder temp;
  const QByteArray set = LabelFileBytes(QStringLiteral("Fairs"), Captions(QStringLiteral("c")));
  const struct {
    const char* Name;
    qint64 Size;
    bool Read;
  } cases[] = {{"megabyte.txt", 1 << 20, true}, {"larger.txt", (1 << 20) + 1, false}};
  for (const auto& c : cases) {
    const QString path = temp.File(QString::fromLatin1(c.Name));
    // The set, then a comment line filling the file up to its size.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(set + ';' + QByteArray(c.Size - set.size() - 1, 'x'));
    file.close();
    ASSERT_EQ(QFileInfo(path).size(), c.Size);
    const TLabelFileResult read = ReadLabelFile(path);
    EXPECT_EQ(read.Ok, c.Read) << c.Name;
    EXPECT_EQ(read.Content.has_value(), c.Read) << c.Name;
    if (!c.Read) {
      EXPECT_TRUE(read.Error.contains(path)) << read.Error.toStdString();
    }
  }
}

TEST(LabelFileTest, AFileNameWithoutExtensionGetsTheDefaultOne) {
  EXPECT_EQ(WithDefaultExtension(QStringLiteral("/tmp/a.b/labels"), QStringLiteral(".txt")), "/tmp/a.b/labels.txt");
  EXPECT_EQ(WithDefaultExtension(QStringLiteral("/tmp/labels.TXT"), QStringLiteral(".txt")), "/tmp/labels.TXT");
  EXPECT_EQ(WithDefaultExtension(QString(), QStringLiteral(".txt")), "");
}

// --- custom sets in the database ------------------------------------------------------------

TEST(CustomLabelSetWriteTest, AnEmptyNameOrOneLongerThanTheColumnIsRefusedAndNothingStored) {
  TLabelsDatabase db;
  const QString fifty(50, QLatin1Char('n'));
  const struct {
    QString Name;
    bool Stored;
  } cases[] = {{QString(), false}, {QStringLiteral("   "), false}, {fifty + QLatin1Char('n'), false},
               {QStringLiteral("\x01\t\x1f\x7f"), false}, {fifty, true}, {QStringLiteral("Fairs   "), true}};
  for (const auto& c : cases) {
    const TLabelSetWrite written = StoreCustomLabelSet(db.Db(), c.Name, Captions(QStringLiteral("c")), false);
    EXPECT_EQ(written.Ok, c.Stored) << c.Name.size();
    EXPECT_EQ(written.Error.isEmpty(), c.Stored) << c.Name.size();
  }
  QStringList names = CustomLabelSetNames(db.Db());
  names.sort();
  EXPECT_EQ(names, QStringList({QStringLiteral("Fairs"), fifty}));
}

TEST(CustomLabelSetWriteTest, StoresOverwritesWithoutRegardToCaseAndDeletes) {
  TLabelsDatabase db;
  ASSERT_TRUE(StoreCustomLabelSet(db.Db(), QStringLiteral("Fairs"), Captions(QStringLiteral("old ")), false).Ok);
  // A second new set of the same name is refused by the key, and the first stays.
  EXPECT_FALSE(StoreCustomLabelSet(db.Db(), QStringLiteral("FAIRS"), Captions(QStringLiteral("new ")), false).Ok);
  EXPECT_EQ(ReadCustomLabelSet(db.Db(), QStringLiteral("fairs"))->value(0), "old 1");
  ASSERT_TRUE(StoreCustomLabelSet(db.Db(), QStringLiteral("FAIRS"), Captions(QStringLiteral("new ")), true).Ok);
  EXPECT_EQ(CustomLabelSetNames(db.Db()), QStringList{QStringLiteral("Fairs")});
  EXPECT_EQ(ReadCustomLabelSet(db.Db(), QStringLiteral("Fairs"))->value(27), "new 28");
  // Overwriting a set that is not there is an internal fault, told as such.
  EXPECT_EQ(StoreCustomLabelSet(db.Db(), QStringLiteral("Markets"), Captions(QStringLiteral("x")), true).Error,
            "voitems:  FCollectibles expected but not found");

  EXPECT_TRUE(DeleteCustomLabelSet(db.Db(), QStringLiteral("fairs  ")).Ok);
  EXPECT_TRUE(CustomLabelSetNames(db.Db()).isEmpty());
}

TEST(CustomLabelSetWriteTest, TheSetAndTheFoldersChoiceOfItAreStoredTogetherOrNotAtAll) {
  TLabelsDatabase db;
  db.Exec(QStringLiteral("Alter table Folders add column FCollectionOf Text(50)"));
  db.Exec(QStringLiteral("Insert into Folders (FFOLDERKEY, FFOLDER, FCollectionOf) values (7, 'Shelf', 'Generic')"));
  ASSERT_TRUE(StoreCustomLabelSet(db.Db(), QStringLiteral("Fairs"), Captions(QStringLiteral("c")), false, 7).Ok);
  EXPECT_EQ(ExecSql(db.Db(), QStringLiteral("Select FCollectionOf from Folders where FFOLDERKEY = 7")).toString(), "Fairs");

  // The folder went away meanwhile: the set is not stored either.
  const TLabelSetWrite failed = StoreCustomLabelSet(db.Db(), QStringLiteral("Markets"), Captions(QStringLiteral("c")),
                                                    false, 8);
  EXPECT_FALSE(failed.Ok);
  EXPECT_FALSE(failed.Error.isEmpty());
  EXPECT_EQ(CustomLabelSetNames(db.Db()), QStringList{QStringLiteral("Fairs")});
}

// What an imported file is refused with names the fault: an empty "Collection=" is the file's
// fault, not a box the user left empty; a name too long says the limit.
TEST(LabelFileImportTest, AFileThatNamesNoUsableCollectionIsRefusedWithItsReason) {
  TLabelsDatabase db;
  const struct {
    const char* Name;
    QString Collection;
    QString Refusal;  // a part of the refusal
  } cases[] = {{"empty", QString(), QStringLiteral("names no collection: its line \"Collection=\" is empty")},
               {"spaces", QStringLiteral("   "), QStringLiteral("names no collection")},
               {"too long", QString(51, QLatin1Char('n')),
                QStringLiteral("is too long: a label set's name has at most 50 characters.")}};
  for (const auto& c : cases) {
    const QString file = db.Temp.File(QString::fromLatin1(c.Name) + QStringLiteral(".txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray("[Arcavo]\r\nCollection=") + c.Collection.toUtf8() + "\r\nLabel1=Coin\r\n");
    out.close();
    TLabelSetCommands commands(db.Database);
    const TLabelSetNotice notice = commands.ImportLabelFile(file);
    EXPECT_FALSE(notice.Ok) << c.Name;
    EXPECT_TRUE(notice.Text.contains(c.Refusal)) << c.Name << ": " << notice.Text.toStdString();
    if (QString(c.Name) == QLatin1String("empty")) {
      EXPECT_TRUE(notice.Text.contains(file)) << notice.Text.toStdString();
    }
  }
  EXPECT_TRUE(CustomLabelSetNames(db.Db()).isEmpty());
}
