// The export engine over a real database file, its files read back by other programs' readers.
#include <sys/resource.h>

#include <QRegularExpression>
#include <csignal>

#include "ExportFixture.h"
#include "ExportReaders.h"
#include "data/items/voItemRowset.h"
#include "support/TPinnedLocale.h"

namespace {

// The 28 exported columns in label-index order.
QStringList ExportedColumns() {
  // Names come in LabelIndexTable order; the tests index by position, such as 2 for the date and
  // 27 for the comments.
  QStringList columns;
  for (const TLabelIndexEntry& label : LabelIndexTable()) columns << QString::fromLatin1(label.ItemsColumn);
  return columns;
}

// What XML 1.0 can carry of a text: the characters it forbids are left out.
QString XmlCarried(const QString& text) {
  // Drops characters below 0x20 except tab, LF and CR; e.g. "bell\x07ring" becomes "bellring".
  QString kept;
  for (const QChar c : text)
    if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) kept += c;
  return kept;
}

class ExportEngineTest : public ExportFixture {
protected:
  // One item per awkward text, in every kind of text column, plus a long comment, numbers and
  // dates; returns the keys in record-number order.
  QList<qint64> AddAwkwardItems() {
    // Record numbers 1 to 14 go to the texts, then Long, Timed and Midnight follow, so those are
    // always the last three keys.
    QList<qint64> keys;
    QStringList texts = AwkwardTexts();
    // A character XML 1.0 cannot carry: the CSV test expects it kept, the XML test expects it
    // dropped.
    texts << QStringLiteral("bell\x07ring");
    for (int k = 0; k < texts.size(); ++k) {
      // A null QString is bound as a null variant so the column is stored NULL, not empty.
      const QVariant text = texts[k].isNull() ? QVariant() : QVariant(texts[k]);
      // FState is 'CA' for even k and NULL for odd k.
      keys << AddItem(k + 1, {{QStringLiteral("FItem"), QStringLiteral("Item %1").arg(k)},
                              {QStringLiteral("FSerialNumber"), text},
                              {QStringLiteral("FMaker"), text},
                              {QStringLiteral("FState"), k % 2 ? QVariant() : QVariant(QStringLiteral("CA"))},
                              {QStringLiteral("FDescription"), text},
                              {QStringLiteral("FComments"), text}});
    }
    // Repeats a line with quotes, accents and every kind of break, then cuts it to exactly 50000
    // characters so the tests can check the length.
    QString longComment;
    while (longComment.size() < 50000) longComment += QStringLiteral("line, \"quoted\"\r\nnext\rcr\nlf ü ");
    longComment.truncate(50000);
    keys << AddItem(texts.size() + 1, {{QStringLiteral("FItem"), QStringLiteral("Long")},
                                       {QStringLiteral("FDateAcquired"), QStringLiteral("1998-03-15")},
                                       {QStringLiteral("FQty"), 3.0},
                                       {QStringLiteral("FPrice"), 1234.5},
                                       {QStringLiteral("FEstimatedValue"), 0.1},
                                       {QStringLiteral("FComments"), longComment}});
    // A time of day other than midnight, kept in the export, unlike the Midnight item below.
    keys << AddItem(texts.size() + 2, {{QStringLiteral("FItem"), QStringLiteral("Timed")},
                                       {QStringLiteral("FDateAcquired"), QStringLiteral("2010-05-01 14:30:00")},
                                       {QStringLiteral("FPrice"), 1000000.0}});
    keys << AddItem(texts.size() + 3, {{QStringLiteral("FItem"), QStringLiteral("Midnight")},
                                       {QStringLiteral("FDateAcquired"), QStringLiteral("2010-05-01 00:00:00")}});
    return keys;
  }

  // The stored values of an item's 28 exported columns, as text where they are text.
  QStringList StoredTexts(qint64 key) {
    // A NULL column converts to an empty string, which is also what the readers give back for a
    // missing value.
    QStringList values;
    for (const QString& column : ExportedColumns())
      values << Exec(QStringLiteral("Select %1 from Items where FItemKey = ?").arg(column), {key}).toString();
    return values;
  }
};

// The CSV must parse strictly, and every column other than the four number and date ones must
// equal its stored value.
TEST_F(ExportEngineTest, CsvReadsBackValueForValueWithPythonsReader) {
  const TPinnedLocale german(QStringLiteral("de_DE"));  // numbers and dates must not follow it
  const QList<qint64> keys = AddAwkwardItems();
  const TExportResult result = Run(ItemRequest(TExportFormat::Csv, QStringLiteral("items.csv")));
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  // 13 awkward texts plus the bell text, plus Long, Timed and Midnight: 17 rows.
  EXPECT_EQ(result.Rows, keys.size());

  const QByteArray bytes = FileBytes(Temp.File(QStringLiteral("items.csv")));
  // The byte order mark comes first; row 0 has "plain" in its text columns and the four number and
  // date columns empty between them.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Item 0,plain,,,,,plain,"));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // Python's reader strips a single mark, so a doubled one would surface as text in the first
  // value.
  EXPECT_FALSE(bytes.contains("\xEF\xBB\xBF\xEF\xBB\xBF"));

  const QList<QStringList> records = ReadCsvWithPython(Temp.File(QStringLiteral("items.csv")));
  ASSERT_EQ(records.size(), keys.size());
  // Positions of the date, quantity, price and estimated value among the 28 columns.
  const int date = 2, qty = 3, price = 4, value = 5;
  for (int r = 0; r < keys.size(); ++r) {
    ASSERT_EQ(records[r].size(), 28) << r;
    QStringList expected = StoredTexts(keys[r]);
    // Numbers and dates are the only columns not written as stored.
    for (int c : {date, qty, price, value}) expected[c] = records[r][c];
    EXPECT_EQ(records[r], expected) << "record " << r;
  }
  // keys.size() - 3 is the Long item: the quantity 3.0 is written as "3", and the comment keeps
  // all 50000 characters, breaks included.
  const QStringList& numbers = records[keys.size() - 3];
  EXPECT_EQ(numbers.mid(date, 4), (QStringList{"1998-03-15", "3", "1234.5", "0.1"}));
  EXPECT_EQ(numbers[27].size(), 50000);
  // The Timed item keeps its time of day, has no quantity, and its price of 1000000.0 is written
  // as "1000000" with no exponent or decimals.
  EXPECT_EQ(records[keys.size() - 2].mid(date, 3), (QStringList{"2010-05-01 14:30:00", "", "1000000"}));
  // The Midnight item's 00:00:00 is dropped, leaving the bare date.
  EXPECT_EQ(records[keys.size() - 1][date], QStringLiteral("2010-05-01"));
}

// Each record has the 28 columns under generic element names, plus an images element. Text columns
// equal the stored value minus what XML cannot carry.
TEST_F(ExportEngineTest, XmlPassesXmllintAndReadsBackValueForValue) {
  const QList<qint64> keys = AddAwkwardItems();
  const QString path = Temp.File(QStringLiteral("items.xml"));
  const TExportResult result = Run(ItemRequest(TExportFormat::Xml, QStringLiteral("items.xml")));
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  EXPECT_EQ(XmlLintErrors(path), QString());

  const QByteArray bytes = FileBytes(path);
  // The item file starts directly with its root; every line ends with CR LF.
  EXPECT_TRUE(bytes.startsWith("<arcavo.Generic>\r\n<arcavo.item>\r\n<Item>Item 0</Item>\r\n"));
  EXPECT_TRUE(bytes.endsWith("</arcavo.item>\r\n</arcavo.Generic>\r\n"));
  // A NULL State, as on odd k, is written as an empty element.
  EXPECT_TRUE(bytes.contains("<State/>\r\n"));
  // All five predefined entities are escaped, the quote and apostrophe included.
  EXPECT_TRUE(bytes.contains("<Description>&amp; &lt; &gt; &quot; &apos; all five</Description>"));

  const TXmlFile file = ReadXmlRecords(path);
  ASSERT_EQ(file.Error, QString());
  EXPECT_EQ(file.Root, QStringLiteral("arcavo.Generic"));
  ASSERT_EQ(file.Records.size(), keys.size());
  const QStringList genericNames{
      "Item", "SKU.SerialNumber", "PurchaseDate", "Quantity", "Price.Each.", "Est.Value.Ea.", "PurchasedFrom",
      "Manufacturer", "Name", "Email", "Model.Type", "Address", "City", "State", "Zip", "Year",
      "LocationInCollection", "Description", "Height", "Width", "Material", "Design.Style", "PrimaryColor",
      "SecondaryColor", "Features", "Autographed", "Condition", "CommentsAndMissingParts"};
  for (int r = 0; r < keys.size(); ++r) {
    const TXmlRecord& record = file.Records[r];
    // 29 children: the 28 columns and one empty images element, as none of these items has a
    // picture.
    ASSERT_EQ(record.size(), 29) << r;
    const QStringList stored = StoredTexts(keys[r]);
    for (int c = 0; c < 28; ++c) {
      EXPECT_EQ(record[c].first, genericNames[c]);
      // Columns 2 to 5 hold numbers and dates, whose written form differs from the stored text;
      // they are checked on the Long item below.
      if (c < 2 || c > 5) {
        EXPECT_EQ(record[c].second, XmlCarried(stored[c])) << "record " << r << " " << c;
      }
    }
    EXPECT_EQ(record[28], (std::pair{QStringLiteral("images"), QString()}));
  }
  const TXmlRecord& numbers = file.Records[keys.size() - 3];
  EXPECT_EQ(numbers[2].second + "|" + numbers[3].second + "|" + numbers[4].second + "|" + numbers[5].second,
            QStringLiteral("1998-03-15|3|1234.5|0.1"));
  EXPECT_EQ(numbers[27].second.size(), 50000);
}

// Quantities 5, 1, 7 and 9: b is filtered out by FQty > 2, and d's picture row holds NULL and
// exports as no picture. a's two pictures keep the order they were added, not name order.
TEST_F(ExportEngineTest, PicturesFollowTheirItemInAttachOrderUnderTheRowsetsFilterAndOrder) {
  const qint64 a = AddItem(1, {{"FItem", "Alpha"}, {"FQty", 5.0}});
  const qint64 b = AddItem(2, {{"FItem", "beta"}, {"FQty", 1.0}});
  const qint64 c = AddItem(3, {{"FItem", "Gamma"}, {"FQty", 7.0}});
  const qint64 d = AddItem(4, {{"FItem", "delta"}, {"FQty", 9.0}});
  AddImage(a, "/pictures/z-last-name, first.jpg");
  AddImage(c, "/pictures/only.png");
  AddImage(a, "/pictures/a-attached-second.jpg");
  AddImage(b, "/pictures/filtered-out.jpg");
  Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, NULL)", {Folder, d});

  // The rowset as the item screen leaves it: filtered to a quantity above 2, newest name first.
  TItemRowset rowset(Database);
  ASSERT_TRUE(rowset.OpenFolder(Folder, "Stones"));
  // The folder clause plus one condition, FQty greater than 2, which leaves a, c and d.
  const TFilterBuild filter = BuildFilterCondition(rowset.FolderClause(), {{"FQty", ">", "2", ""}});
  ASSERT_TRUE(filter.Condition);
  ASSERT_TRUE(rowset.ApplyWhere(*filter.Condition));
  // The result is Gamma, delta, Alpha; a case-sensitive descending order would put the lowercase
  // "delta" first.
  ASSERT_TRUE(rowset.SortItems("FItem", true));
  ASSERT_EQ(rowset.RecordCount(), 3);

  TExportRequest request = ItemRequest(TExportFormat::Csv, "pictures.csv");
  // The export takes the rowset's own condition and order, so it yields the rows the screen shows.
  request.Where = rowset.CurrentCondition();
  request.OrderSql = rowset.CurrentOrderSql();
  ASSERT_TRUE(Run(request).Ok);
  const QList<QStringList> records = ReadCsvWithPython(Temp.File("pictures.csv"));
  ASSERT_EQ(records.size(), 3);
  // "Gamma", "delta", "Alpha": the order ignores case, as the rowset's does.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(records[r][0], rowset.RowAt(r).Item());
  EXPECT_EQ(records[0][0], "Gamma");
  // In CSV each picture is one more field after the 28 columns; an item without pictures has
  // exactly 28 fields.
  EXPECT_EQ(records[0].mid(28), QStringList{"/pictures/only.png"});
  EXPECT_EQ(records[1].size(), 28);
  EXPECT_EQ(records[2].mid(28), (QStringList{"/pictures/z-last-name, first.jpg", "/pictures/a-attached-second.jpg"}));

  request.Format = TExportFormat::Xml;
  request.FilePath = Temp.File("pictures.xml");
  ASSERT_TRUE(Run(request).Ok);
  EXPECT_EQ(XmlLintErrors(request.FilePath), QString());
  const TXmlFile xml = ReadXmlRecords(request.FilePath);
  ASSERT_EQ(xml.Records.size(), 3);
  // In XML an item without pictures still gets an empty images element, and pictures are numbered
  // image1, image2 in attach order.
  EXPECT_EQ(xml.Records[1].mid(28), (TXmlRecord{{"images", ""}}));
  EXPECT_EQ(xml.Records[2].mid(28), (TXmlRecord{{"images/image1", "/pictures/z-last-name, first.jpg"},
                                                {"images/image2", "/pictures/a-attached-second.jpg"}}));
  EXPECT_TRUE(FileBytes(request.FilePath).contains("<images>\r\n<image1>/pictures/only.png</image1>\r\n</images>\r\n"));
}

// These captions name Market Value twice; both columns must keep their own value. The root element
// is built from LabelSetName, "Rocks and Gems" becoming arcavo.RocksAndGems.
TEST_F(ExportEngineTest, EqualCaptionsKeepEachColumnsValueAndTheRootNamesTheLabelSet) {
  int steamEngines = -1;
  for (int first : TemplateFirstNumbers())
    if (TemplateCategoryName(first) == QLatin1String("Antique Steam Engines")) steamEngines = first;
  ASSERT_GT(steamEngines, 0);
  QStringList captions = TemplateCaptions(steamEngines);
  // Trimmed so the search for "Market Value" also finds a caption with surrounding spaces.
  for (QString& caption : captions) caption = caption.trimmed();
  const int firstMarket = int(captions.indexOf("Market Value"));
  const int secondMarket = int(captions.indexOf("Market Value", firstMarket + 1));
  ASSERT_GE(firstMarket, 0);
  ASSERT_GT(secondMarket, firstMarket);

  // One of the two is a number column (the estimated value), the other a text column.
  QList<std::pair<QString, QVariant>> values{{"FItem", "Engine"}, {"FEstimatedValue", 250.5}};
  const QStringList columns = ExportedColumns();
  // Columns 6 to 27 get text naming their own column, so a value written under the wrong caption
  // shows up.
  for (int c = 6; c < 28; ++c) values << std::pair{columns[c], QVariant(QStringLiteral("value of %1").arg(columns[c]))};
  AddItem(1, values);

  TExportRequest request = ItemRequest(TExportFormat::Xml, "steam.xml");
  request.Captions = captions;
  request.LabelSetName = "Rocks and Gems";
  ASSERT_TRUE(Run(request).Ok);
  EXPECT_EQ(XmlLintErrors(request.FilePath), QString());
  const TXmlFile xml = ReadXmlRecords(request.FilePath);
  EXPECT_EQ(xml.Root, "arcavo.RocksAndGems");
  ASSERT_EQ(xml.Records.size(), 1);
  const TXmlRecord& record = xml.Records[0];
  EXPECT_EQ(record[firstMarket].first, "MarketValue");
  EXPECT_EQ(record[secondMarket].first, "MarketValue");
  // The first Market Value is column 5, the estimated value, so it carries the number 250.5; the
  // second is a text column.
  EXPECT_EQ(firstMarket, 5);
  EXPECT_EQ(record[firstMarket].second, "250.5");
  EXPECT_EQ(record[secondMarket].second, "value of " + columns[secondMarket]);
}

// The 13 contacts get the awkward texts rotated across their columns. Last names run from "name z"
// down to "name n", so the export order reverses the insertion order.
TEST_F(ExportEngineTest, AddressBookIsEveryContactByLastNameIgnoringCase) {
  const QStringList columns{"FLName", "FFName", "FAddr1", "FAddr2", "FCity", "FState", "FZip", "FHomePhone",
                            "FCellPhone", "FHomeFax", "FEMail", "FCompany", "FCompAddr1", "FCompAddr2",
                            "FCompCity", "FCompState", "FCompZip", "FWorkPhone", "FExt", "FWorkFax",
                            "FWebPage", "FComments"};
  const QStringList texts = AwkwardTexts();
  QList<QStringList> expected;
  for (int k = 0; k < texts.size(); ++k) {
    QStringList row;
    // One name in capitals: the order ignores case.
    const QString last = QString::fromLatin1(k == 3 ? "Name %1" : "name %1").arg(QChar(char16_t(u'z' - k)));
    // (k + c) % 13 rotates the texts; e.g. k = 2 and c = 12 give texts[1].
    for (int c = 0; c < columns.size(); ++c) row << (c == 0 ? last : texts[(k + c) % texts.size()]);
    // FFName is "First" on even k and null on odd k, replacing the rotated text.
    row[1] = k % 2 ? QString() : QStringLiteral("First");
    QStringList marks(columns.size(), "?");
    QVariantList bound;
    for (const QString& value : row) bound << (value.isNull() ? QVariant() : QVariant(value));
    Exec(QStringLiteral("Insert into AddBook (%1) values (%2)").arg(columns.join(','), marks.join(',')), bound);
    // Prepending yields the expected order, so "name n", inserted last, comes first.
    expected.prepend(row);
  }

  TExportRequest request;
  request.Source = TExportRequest::TSource::AddressBook;
  request.FilePath = Temp.File("book.csv");
  ASSERT_TRUE(Run(request).Ok);
  // A NULL value reads back from CSV as an empty string, which QStringList equality treats as
  // equal to the null QString in expected.
  EXPECT_EQ(ReadCsvWithPython(request.FilePath), expected);

  request.Format = TExportFormat::Xml;
  request.FilePath = Temp.File("book.xml");
  ASSERT_TRUE(Run(request).Ok);
  EXPECT_EQ(XmlLintErrors(request.FilePath), QString());
  EXPECT_TRUE(FileBytes(request.FilePath)
                  .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<!-- Created by Arcavo Version 8.1 (http://www.quarrydell.com) -->\r\n"
                              "<arcavo.addressbook>\r\n<arcavo.address>\r\n<lastname>name n</lastname>\r\n"));
  const TXmlFile xml = ReadXmlRecords(request.FilePath);
  EXPECT_EQ(xml.Root, "arcavo.addressbook");
  ASSERT_EQ(xml.Records.size(), expected.size());
  for (int r = 0; r < expected.size(); ++r) {
    ASSERT_EQ(xml.Records[r].size(), 22);
    for (int c = 0; c < 22; ++c) {
      EXPECT_EQ(xml.Records[r][c].first, QString::fromLatin1(AddressExportColumns()[c].Element));
      EXPECT_EQ(xml.Records[r][c].second, expected[r][c]) << r << " " << c;
    }
  }
}

// A plain file named not-a-folder stands where a folder is needed, so the output cannot be
// created; the error must name the path, and nothing may be left behind.
TEST_F(ExportEngineTest, AFileThatCannotBeCreatedIsReportedWithItsPath) {
  AddItem(1, {{"FItem", "One"}});
  QFile blocker(Temp.File("not-a-folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TExportRequest request = ItemRequest(TExportFormat::Csv, "not-a-folder/items.csv");
  const TExportResult result = Run(request);
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Cancelled);
  EXPECT_TRUE(result.Error.contains(request.FilePath)) << result.Error.toStdString();
  EXPECT_EQ(Leftovers({"not-a-folder"}), QStringList());
}

// A disk that fills up while the file is written: the process may not make files larger than
// a few kilobytes for the length of the export.
class TFileSizeLimit {
public:
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
  // process; only the soft limit is lowered, and Ok tells whether setrlimit took.
  explicit TFileSizeLimit(rlim_t bytes) {
    Handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &Saved);
    rlimit limited = Saved;
    limited.rlim_cur = bytes;
    Ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~TFileSizeLimit() {
    // Puts back both the saved limit and the previous handler.
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, Handler);
  }
  bool Ok = false;

private:
  rlimit Saved{};
  void (*Handler)(int) = nullptr;
};

// 40 comments of 60000 characters make about 2.4 million characters, far past the 262144-byte
// limit, so each write fails partway. The earlier file must stay as it was, with no partial file
// left.
TEST_F(ExportEngineTest, AFailedWriteOrACancelLeavesTheEarlierFileWhole) {
  const QString bigComment(60000, QLatin1Char('x'));
  for (int i = 1; i <= 40; ++i) AddItem(i, {{"FItem", QStringLiteral("Item %1").arg(i)}, {"FComments", bigComment}});
  const QByteArray earlier = "the user's earlier file\r\n";
  for (const char* name : {"items.csv", "items.xml"}) {
    QFile old(Temp.File(name));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(earlier);
  }

  for (const TExportFormat format : {TExportFormat::Csv, TExportFormat::Xml}) {
    const TExportRequest request =
        ItemRequest(format, format == TExportFormat::Csv ? QStringLiteral("items.csv") : QStringLiteral("items.xml"));
    TExportResult result;
    {
      // The limit lasts only for this export, so the reads and the cancelled run after it are
      // unaffected.
      const TFileSizeLimit limit(256 * 1024);
      ASSERT_TRUE(limit.Ok);
      result = Run(request);
    }
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_TRUE(result.Error.contains(request.FilePath)) << result.Error.toStdString();
    // The error carries the system's message for the file-size failure.
    EXPECT_TRUE(result.Error.contains("could not be written: File too large")) << result.Error.toStdString();
    EXPECT_EQ(FileBytes(request.FilePath), earlier);

    TProgress progress;
    // Cancelled partway through the rows; the earlier file must still be intact.
    progress.CancelAtStep(5);
    result = RunExport(Database, request, progress);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(FileBytes(request.FilePath), earlier);
  }
  EXPECT_EQ(Leftovers({"items.csv", "items.xml"}), QStringList());

  // A cancelled export to a new name leaves nothing at all.
  TProgress progress;
  // Cancelled at the first step on a name that did not exist yet.
  progress.CancelAtStep(1);
  EXPECT_TRUE(RunExport(Database, ItemRequest(TExportFormat::Csv, "new.csv"), progress).Cancelled);
  EXPECT_FALSE(QFileInfo::exists(Temp.File("new.csv")));
  EXPECT_EQ(Leftovers({"items.csv", "items.xml"}), QStringList());
}

// The text is done over total as a whole percent, with two spaces after the colon; e.g. 2 of 3 is
// 66.67, shown as 67.
TEST_F(ExportEngineTest, ProgressCountsRowsAndSaysHowFarInWholePercent) {
  EXPECT_EQ(PercentCompleteText(1, 8), "Percent Complete:  12%");  // 12.5: halves to even
  EXPECT_EQ(PercentCompleteText(3, 8), "Percent Complete:  38%");  // 37.5
  EXPECT_EQ(PercentCompleteText(2, 3), "Percent Complete:  67%");
  EXPECT_EQ(PercentCompleteText(0, 3), "Percent Complete:  0%");
  EXPECT_EQ(PercentCompleteText(3, 3), "Percent Complete:  100%");

  for (int i = 1; i <= 7; ++i) AddItem(i, {{"FItem", QStringLiteral("Item %1").arg(i)}});
  TProgress progress;
  ASSERT_TRUE(RunExport(Database, ItemRequest(TExportFormat::Xml, "p.xml"), progress).Ok);
  // Total and Done both count the seven exported rows, and the last text set shows 100%.
  EXPECT_EQ(progress.Total(), 7);
  EXPECT_EQ(progress.Done(), 7);
  EXPECT_EQ(progress.Text(), "Percent Complete:  100%");
}

}  // namespace
