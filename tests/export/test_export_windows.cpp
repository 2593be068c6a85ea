// File › Export through the real main window: the item screen and the address book, every
// question answered by the scripted desktop.
#include <QTabBar>

#include "ExportReaders.h"
#include "base/voMessages.h"
#include "items/ItemFormFixture.h"
#include "screens/addressbook/voAddrBook.h"

namespace {

// Desktop.Calls keeps growing until ClearLog is called, so each helper counts everything since the
// last clear.
class ExportWindowsTest : public ItemFormTest {
protected:
  // Counts progress dialogs with the given heading; each finished export shows exactly one, and a
  // refused one shows none.
  int ProgressCalls(const QString& caption) {
    int calls = 0;
    for (const TDesktopCall& call : Desktop.Calls())
      if (call.Type == TDesktopCall::ProgressCall && call.Heading == caption) ++calls;
    return calls;
  }
  // The filter strings of every save-file dialog, in the order they were shown.
  QStringList SaveFilters() {
    QStringList filters;
    for (const TDesktopCall& call : Desktop.Calls())
      if (call.Type == TDesktopCall::SaveFileCall) filters << call.Filters;
    return filters;
  }
  // Heading boxes and message boxes together, in the order shown.
  QList<TDesktopCall> Boxes() {
    QList<TDesktopCall> boxes;
    for (const TDesktopCall& call : Desktop.Calls())
      if (call.Type == TDesktopCall::HeadingBoxCall || call.Type == TDesktopCall::MessageBoxCall) boxes << call;
    return boxes;
  }
};

TEST_F(ExportWindowsTest, TheFolderIsExportedAsShownAndTheUserKeepsTheirPlace) {
  const int folder = AddFolder("Coins", "Rocks and Gems");
  AddItem(folder, 1, "Penny, 1909", 2, 1.5);
  AddItem(folder, 2, "Dime \"Mercury\"", 1, 12.25);
  AddItem(folder, 3, "Quarter", 4);
  OpenFolder("Coins");
  Menu(TCommand::LastRecord);
  Menu(TCommand::PreviousRecord);
  // LastRecord then PreviousRecord lands on the second item, so the end of the test can show that
  // exporting did not move the current record.
  ASSERT_EQ(Position(), "2 of 3");
  ASSERT_TRUE(MenuOn(TCommand::ExportCsv));

  // A name without its extension gets it.
  Desktop.AnswerFile(Temp.File("coins"));
  // The answer "coins" has no extension; the file is then read as coins.csv.
  Menu(TCommand::ExportCsv);
  // The file is read back by a separate CSV reader, so the quoted comma and the doubled quotes
  // must round-trip.
  const QList<QStringList> records = ReadCsvWithPython(Temp.File("coins.csv"));
  ASSERT_EQ(records.size(), 3);
  // The fields with no value come back empty, and quantity and price come back as plain number
  // text.
  EXPECT_EQ(records[0].mid(0, 5), (QStringList{"Penny, 1909", "", "", "2", "1.5"}));
  EXPECT_EQ(records[1][0], "Dime \"Mercury\"");
  EXPECT_EQ(records[1][4], "12.25");

  Desktop.AnswerFile(Temp.File("coins.xml"));
  Menu(TCommand::ExportXml);
  EXPECT_EQ(XmlLintErrors(Temp.File("coins.xml")), QString());
  const TXmlFile xml = ReadXmlRecords(Temp.File("coins.xml"));
  // The root takes the folder's label-set name with its spaces removed, as XmlElementName does:
  // "Rocks and Gems" becomes "RocksAndGems".
  EXPECT_EQ(xml.Root, "arcavo.RocksAndGems");
  EXPECT_EQ(xml.Records.size(), 3);

  EXPECT_EQ(ProgressCalls("Exporting Data"), 2);
  // One save dialog for each format, CSV first, matching the order of the two exports.
  EXPECT_EQ(SaveFilters(), (QStringList{"csv Document (*.csv)", "XML Document (*.xml)"}));
  EXPECT_TRUE(Boxes().isEmpty());
  // After both exports the current record, its item and the export command are as they were.
  EXPECT_EQ(Position(), "2 of 3");
  EXPECT_EQ(Form().Rowset().CurrentRecord().Item(), "Dime \"Mercury\"");
  EXPECT_TRUE(MenuOn(TCommand::ExportCsv));
}

// An empty folder stops before the save dialog: one "Export" box answered with the queued OK, and
// no filter is ever offered.
TEST_F(ExportWindowsTest, AnEmptyFolderHasNothingToExport) {
  AddFolder("Empty");
  OpenFolder("Empty");
  Desktop.AnswerButton(TButton::OK);
  Menu(TCommand::ExportXml);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes()[0].Heading, "Export");
  EXPECT_EQ(Boxes()[0].Text, GetMessage(1594));
  EXPECT_TRUE(SaveFilters().isEmpty());
}

TEST_F(ExportWindowsTest, AWrongExtensionAFailedWriteAndACancelAreEachHandled) {
  const int full = AddFolder("Full");
  AddItem(full, 1, "Only");
  OpenFolder("Full");
  // Answers chain and are used in the order the dialogs appear: first the file name, then the OK
  // for the box it causes.
  Desktop.AnswerFile(Temp.File("items.txt")).AnswerButton(TButton::OK);
  Menu(TCommand::ExportCsv);
  ASSERT_EQ(Boxes().size(), 1);
  // A wrong extension is refused with a box before any progress appears, unlike a missing
  // extension, which is added.
  EXPECT_EQ(Boxes()[0].Heading, "Wrong File Extension");
  EXPECT_EQ(Boxes()[0].Text, FormatMessage(1617, ".csv"));
  EXPECT_EQ(ProgressCalls("Exporting Data"), 0);

  Desktop.ClearLog();
  // The folder in this path does not exist, so the write fails; the error box must name the full
  // path.
  const QString unreachable = Temp.File("no such folder/items.csv");
  Desktop.AnswerFile(unreachable).AnswerButton(TButton::OK);
  Menu(TCommand::ExportCsv);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes()[0].Heading, "Export");
  EXPECT_EQ(Boxes()[0].MsgKind, TMsgKind::Error);
  EXPECT_TRUE(Boxes()[0].Text.contains(unreachable)) << Boxes()[0].Text.toStdString();

  // A cancelled export says nothing and leaves nothing.
  Desktop.ClearLog();
  // Cancelling at the first progress step shows no box and leaves no file behind.
  Desktop.AnswerFile(Temp.File("cancelled.csv")).CancelProgressAtStep(1);
  Menu(TCommand::ExportCsv);
  EXPECT_TRUE(Boxes().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Temp.File("cancelled.csv")));
}

// While a record is being edited both export commands are off; cancelling the edit turns them on
// again.
TEST_F(ExportWindowsTest, ExportWaitsWhileARecordIsEdited) {
  const int folder = AddFolder("Coins");
  AddItem(folder, 1, "Penny");
  OpenFolder("Coins");
  Click(TSidebarEntry::Edit);
  EXPECT_FALSE(MenuOn(TCommand::ExportCsv));
  EXPECT_FALSE(MenuOn(TCommand::ExportXml));
  Click(TSidebarEntry::Cancel);
  EXPECT_TRUE(MenuOn(TCommand::ExportCsv));
}

// Every contact is exported, sorted by last name with case ignored ("adams" before "Baker"),
// whatever tab and contact are selected.
TEST_F(ExportWindowsTest, TheAddressBookExportsEveryContactWhateverTabIsShown) {
  for (const char* name : {"Baker", "adams", "Brown", "Carter"})
    Exec("Insert into AddBook (FLName, FFName, FComments) values (?, 'Jo', 'line one\r\nline two')", {QString(name)});
  ASSERT_TRUE(Main->RunCommand(TCommand::AddressBook));
  ASSERT_EQ(Main->TopScreen(), AddressBookScreen);
  TAddressForm& book = Main->AddressForm();
  ASSERT_TRUE(book.Book().SelectTab(1));  // "B"
  // Moving next inside tab "B" lands on Brown, which the next check confirms.
  book.Book().Move(TContactBook::TMove::Next);
  const QString current = book.Book().CurrentRecord().Text("FLName");
  ASSERT_EQ(current, "Brown");

  Desktop.AnswerFile(Temp.File("book.csv"));
  Main->Action(TCommand::ExportCsv)->trigger();
  const QList<QStringList> records = ReadCsvWithPython(Temp.File("book.csv"));
  ASSERT_EQ(records.size(), 4);
  QStringList names;
  for (const QStringList& record : records) {
    // Each record has 22 fields, and the comment is the last one, at index 21.
    EXPECT_EQ(record.size(), 22);
    names << record[0];
  }
  EXPECT_EQ(names, (QStringList{"adams", "Baker", "Brown", "Carter"}));
  EXPECT_EQ(records[0][21], "line one\r\nline two");

  Desktop.AnswerFile(Temp.File("book.xml"));
  Main->Action(TCommand::ExportXml)->trigger();
  EXPECT_EQ(XmlLintErrors(Temp.File("book.xml")), QString());
  EXPECT_EQ(ReadXmlRecords(Temp.File("book.xml")).Records.size(), 4);

  // The selected tab and current contact are unchanged after both exports.
  EXPECT_EQ(book.Book().Tab(), 1);
  EXPECT_EQ(book.Book().CurrentRecord().Text("FLName"), current);
  EXPECT_EQ(ProgressCalls("Exporting Data"), 2);
  EXPECT_TRUE(Boxes().isEmpty());

  // An empty book: nothing to export.
  Exec("Delete from AddBook");
  Desktop.AnswerButton(TButton::OK);
  Main->Action(TCommand::ExportCsv)->trigger();
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes()[0].Text, GetMessage(1594));
}

}  // namespace
