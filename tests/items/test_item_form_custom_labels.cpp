// Custom label sets, label files, copy, paste and insert through the real windows.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTableView>

#include "ItemFormFixture.h"
#include "base/voMessages.h"
#include "data/db/voDbCreator.h"
#include "dialogs/voGetCollectionOf.h"
#include "dialogs/voDeleteCustomLabels.h"
#include "data/labels/voLabelSets.h"
#include "data/labels/voLabelTemplates.h"
#include "support/TPinnedLocale.h"

namespace {

class CustomLabelsFormTest : public ItemFormTest {
protected:
  // The label boxes carry the names LabelEdit1 to LabelEdit28 and exist only while the label
  // editor is open; otherwise this returns null.
  QLineEdit* LabelEdit(int k) { return Form().findChild<QLineEdit*>(QStringLiteral("LabelEdit%1").arg(k)); }
  // The name dialog answered with a name and OK (and the dialog's own questions after it).
  void AnswerName(const QString& name) {
    // The name is captured by value so the handler can use it when the next modal dialog appears.
    Desktop.AnswerModal([name](QDialog& d) {
      d.findChild<QLineEdit*>("CollectionOfEditBox")->setText(name);
      d.findChild<QPushButton*>("OKBtn")->click();
      // A refused name keeps the dialog open: it is left with Cancel.
      if (d.isVisible() && d.result() != QDialog::Accepted) d.findChild<QPushButton*>("CancelBtn")->click();
    });
  }
  QString File(const QString& name) { return Temp.File(name); }
  // The bytes are written exactly as given, so tests choose the encoding and the line endings of a
  // label file.
  void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open ends only this helper and marks the test failed; nothing is written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
};

}  // namespace

TEST_F(CustomLabelsFormTest, ACreatedSetIsSavedUnderItsNameAndBecomesTheFoldersLabels) {
  const int folder = AddFolder(QStringLiteral("Shelf"));
  AddItem(folder, 1, QStringLiteral("Penny"));
  OpenFolder(QStringLiteral("Shelf"));
  ASSERT_TRUE(MenuOn(TCommand::CreateCustomLabels));
  Menu(TCommand::CreateCustomLabels);
  // In the label editor Save becomes "Save Labels", Save and Cancel stay on and Add and the label
  // export are off.
  ASSERT_TRUE(Form().LabelEditorActive());
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Save), "&Save Labels");
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Save));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Cancel));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Add));
  EXPECT_FALSE(MenuOn(TCommand::ExportCurrentLabels));
  // 28 boxes holding the captions, each as long as its label may be; captions and fields hidden.
  for (int k = 1; k <= 28; ++k) {
    QLineEdit* edit = LabelEdit(k);
    ASSERT_NE(edit, nullptr) << k;
    // Every box carries the tag property 414, and its length limit comes from MaxLabelLength for
    // its own label.
    EXPECT_EQ(edit->property("tag").toInt(), 414);
    EXPECT_EQ(edit->maxLength(), MaxLabelLength(k)) << k;
    EXPECT_FALSE(FieldLabels()[k - 1]->isVisibleTo(&Form())) << k;
  }
  EXPECT_EQ(LabelEdit(1)->text(), "Item");
  EXPECT_EQ(LabelEdit(17)->text(), "Location in Collection");
  EXPECT_FALSE(Form().FieldControl("FMakerAddr2")->isVisibleTo(&Form()));
  // Boxes take the width of the field they stand for, including hidden ones such as FMakerAddr2,
  // so label 12 and label 28 line up with their fields.
  EXPECT_EQ(LabelEdit(12)->width(), Form().FieldControl("FMakerAddr2")->width());
  EXPECT_EQ(LabelEdit(28)->width(), Form().FieldControl("FComments")->width());
  // The window is shown at a fixed size and saved as a picture in the temporary folder; no check
  // depends on that picture.
  Main->resize(1100, 760);
  Main->show();
  QCoreApplication::processEvents();
  Main->grab().save(QDir::temp().filePath(QStringLiteral("arcavo_label_editor.png")));

  LabelEdit(1)->setText(QStringLiteral("Ticket"));
  LabelEdit(7)->setText(QStringLiteral("Signed, dated"));
  // "coins" is a template, whatever its case: refused, and the editor stays with its texts.
  AnswerName(QStringLiteral("coins"));
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Save);
  // The refusal quotes the name exactly as typed, in lower case.
  EXPECT_EQ(Desktop.Messages().value(0), FormatMessage(1563, QStringLiteral("\"coins\"")));
  ASSERT_TRUE(Form().LabelEditorActive());
  EXPECT_EQ(LabelEdit(1)->text(), "Ticket");

  AnswerName(QStringLiteral("Fairs"));
  Click(TSidebarEntry::Save);
  // A valid name closes the editor: the boxes are gone, the captions carry the new texts and Save
  // reads "Save Item" again.
  EXPECT_FALSE(Form().LabelEditorActive());
  EXPECT_EQ(LabelEdit(1), nullptr);
  EXPECT_EQ(Label(1), "Ticket");
  EXPECT_EQ(Label(7), "Signed, dated");
  EXPECT_TRUE(FieldLabels()[0]->isVisibleTo(&Form()));
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Save), "&Save Item");
  // The folder now points at "Fairs", the set's seventh label is stored in FL7 and the window
  // caption names the collection.
  EXPECT_EQ(Exec(QStringLiteral("Select FCollectionOf from Folders where FFOLDERKEY = ?"), {folder}).toString(), "Fairs");
  EXPECT_EQ(Exec(QStringLiteral("Select FL7 from CustomLabels where FCollectibles = 'Fairs'")).toString(),
            "Signed, dated");
  EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral("(Collection of Fairs)"))) << Main->windowTitle().toStdString();

  // Saving again under the same name asks before it overwrites; No keeps the dialog.
  Menu(TCommand::CreateCustomLabels);
  LabelEdit(2)->setText(QStringLiteral("Row"));
  // Clearing the log makes the messages that follow easy to tell apart from the earlier ones.
  Desktop.ClearLog();
  // "FAIRS" matches the stored "Fairs" despite the case, so the overwrite question appears; No
  // keeps the editor open.
  AnswerName(QStringLiteral("FAIRS"));
  Desktop.AnswerButton(TButton::No);
  Click(TSidebarEntry::Save);
  EXPECT_TRUE(Form().LabelEditorActive());
  AnswerName(QStringLiteral("FAIRS"));
  // Yes overwrites the same row: the second label changes and the table still holds one set.
  Desktop.AnswerButton(TButton::Yes);
  Click(TSidebarEntry::Save);
  EXPECT_FALSE(Form().LabelEditorActive());
  EXPECT_EQ(Label(2), "Row");
  EXPECT_EQ(Count(QStringLiteral("CustomLabels")), 1);
}

TEST_F(CustomLabelsFormTest, CancelLeavesTheEditorAndStoresNothing) {
  AddFolder(QStringLiteral("Shelf"));
  OpenFolder(QStringLiteral("Shelf"));
  Menu(TCommand::CreateCustomLabels);
  LabelEdit(1)->setText(QStringLiteral("Ticket"));
  // Cancel brings back the folder's own captions and stores no set.
  Click(TSidebarEntry::Cancel);
  EXPECT_FALSE(Form().LabelEditorActive());
  EXPECT_EQ(Label(1), "Item");
  EXPECT_EQ(Count(QStringLiteral("CustomLabels")), 0);
  // Closing the screen in the editor (the program's exit) leaves it too.
  Menu(TCommand::CreateCustomLabels);
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Close));
  // Close is off in the editor, but closing the screen directly, as the program's exit does, still
  // succeeds and leaves the editor.
  ASSERT_TRUE(Main->CloseScreen(ItemScreen));
  EXPECT_FALSE(Form().LabelEditorActive());
}

TEST_F(CustomLabelsFormTest, AnExportedSetImportsIntoAnotherDatabase) {
  // The folder uses the "Coins" set, so its labels are exported under that collection name.
  AddFolder(QStringLiteral("Shelf"), QStringLiteral("Coins"));
  OpenFolder(QStringLiteral("Shelf"));
  // A name without extension gets ".txt".
  Desktop.AnswerFile(File(QStringLiteral("coins")));
  Desktop.AnswerButton(TButton::OK);
  Menu(TCommand::ExportCurrentLabels);
  const QString path = File(QStringLiteral("coins.txt"));
  EXPECT_EQ(Desktop.Messages().value(0), FormatMessage(1568, QDir::toNativeSeparators(path)));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  EXPECT_EQ(lines.value(1), "Collection=Coins\r");
  EXPECT_EQ(lines.value(14), "Label13=City\r");
  file.close();

  // "Coins" is a template: importing the file unchanged stores nothing.
  Desktop.AnswerFile(path);
  Desktop.AnswerButton(TButton::OK);
  // Importing the file unchanged is refused because "Coins" is a template name, and message 1569
  // names it.
  Main->RunCommand(TCommand::ImportCustomLabels);
  EXPECT_EQ(Desktop.Messages().value(1), FormatMessage(1569, QStringLiteral("Coins")));

  // Renamed, it goes into another database.
  QByteArray bytes = QFile(path).exists() ? [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();
  // Renaming the collection in the file's text turns it into a set that may be imported.
  bytes.replace("Collection=Coins", "Collection=Old Coins");
  WriteBytes(path, bytes);
  // Two Close clicks, one for each open screen, before another database is created and opened.
  Click(TSidebarEntry::Close);
  Click(TSidebarEntry::Close);
  QString error;
  const QString other = File(QStringLiteral("other.avdb"));
  ASSERT_TRUE(CreateCurrentDatabase(other, &error)) << error.toStdString();
  ASSERT_TRUE(Main->OpenDatabase(other));
  Desktop.AnswerFile(path);
  Desktop.AnswerButton(TButton::OK);
  Main->RunCommand(TCommand::ImportCustomLabels);
  EXPECT_EQ(Desktop.Messages().value(2), FormatMessage(1567, QStringLiteral("\"Old Coins\"")));
  // The imported set keeps label 13 from the file and label 17 as exported.
  EXPECT_EQ(Exec(QStringLiteral("Select FL13 from CustomLabels where FCollectibles = 'Old Coins'")).toString(), "City");
  EXPECT_EQ(Exec(QStringLiteral("Select FL17 from CustomLabels where FCollectibles = 'Old Coins'")).toString(),
            "Location in Collection");
}

TEST_F(CustomLabelsFormTest, ImportsOlderFilesLowerCaseKeysAndCommasAndTellsWhatWentWrong) {
  const QString older = File(QStringLiteral("older.txt"));
  // An older file in a single-byte encoding; the characters outside plain ASCII must come back as
  // the ones checked at the end.
  WriteBytes(older, "[Arcavo]\r\nCollection=Caf\xE9 Finds\r\nLabel5=Price \x80\r\n");
  const QString lower = File(QStringLiteral("lower"));  // chosen without ".txt"
  // Lower-case section and keys, a value padded with spaces and holding a comma, and label 5 given
  // after label 7.
  WriteBytes(File(QStringLiteral("lower.txt")),
             "[arcavo]\r\ncollection=Autographs\r\nlabel7=  Signed, dated  \r\nlabel5=Price Paid\r\n");
  const QString notLabels = File(QStringLiteral("notes.txt"));
  // This file has labels but no Collection line, so it is not taken as a label file.
  WriteBytes(notLabels, "[Arcavo]\r\nLabel1=Item\r\n");
  const QString missing = File(QStringLiteral("missing.txt"));

  // Each import takes the next queued file and OK in turn, so the four runs read the files in this
  // order.
  Desktop.AnswerFile(older).AnswerButton(TButton::OK);
  Desktop.AnswerFile(lower).AnswerButton(TButton::OK);
  Desktop.AnswerFile(notLabels).AnswerButton(TButton::OK);
  Desktop.AnswerFile(missing).AnswerButton(TButton::OK);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Main->RunCommand(TCommand::ImportCustomLabels));

  // Two successes, then message 1570 naming the file without a collection and message 31 naming
  // the missing file.
  EXPECT_EQ(Desktop.Messages(),
            QStringList({FormatMessage(1567, QStringLiteral("\"Caf\u00E9 Finds\"")),
                         FormatMessage(1567, QStringLiteral("\"Autographs\"")), FormatMessage(1570, notLabels),
                         FormatMessage(31, missing)}));
  EXPECT_EQ(Desktop.Calls().last().Heading, "File Not Found");
  // The set is found by a lower-case name, and value(4) is label 5 because the list counts from
  // zero.
  EXPECT_EQ(ReadCustomLabelSet(Main->Database().Connection(), QStringLiteral("caf\u00E9 finds"))->value(4),
            QStringLiteral("Price \u20AC"));
  const QStringList autographs = *ReadCustomLabelSet(Main->Database().Connection(), QStringLiteral("Autographs"));
  // Index 6 is label 7 with its padding trimmed and its comma kept; label 13 was absent from the
  // file and keeps "City".
  EXPECT_EQ(autographs[6], "Signed, dated");
  EXPECT_EQ(autographs[4], "Price Paid");
  EXPECT_EQ(autographs[12], "City");
}

TEST_F(CustomLabelsFormTest, AnExportThatCannotBeWrittenSaysSoInsteadOfSuccess) {
  AddFolder(QStringLiteral("Shelf"));
  OpenFolder(QStringLiteral("Shelf"));
  // The chosen path lies in a folder that does not exist, so writing the file fails.
  Desktop.AnswerFile(File(QStringLiteral("no such folder/labels.txt"))).AnswerButton(TButton::OK);
  Menu(TCommand::ExportCurrentLabels);
  ASSERT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Error);
  // The failure is shown as an Error, not as the success message.
  EXPECT_FALSE(Desktop.Messages().last().startsWith(QStringLiteral("Labels successfully exported")));
}

TEST_F(CustomLabelsFormTest, DeletingASetInUseTurnsTheFolderToGenericAndKeepsItsChoice) {
  // With no sets stored, the delete command only shows message 1572.
  Desktop.AnswerButton(TButton::OK);
  ASSERT_TRUE(Main->RunCommand(TCommand::DeleteCustomLabels));
  EXPECT_EQ(Desktop.Messages().value(0), GetMessage(1572));

  // Two sets of 28 labels each; the folder uses "fairs", so its first label reads "F".
  ASSERT_TRUE(StoreCustomLabelSet(Main->Database().Connection(), QStringLiteral("fairs"), QStringList(28, "F"), false).Ok);
  ASSERT_TRUE(StoreCustomLabelSet(Main->Database().Connection(), QStringLiteral("Beads"), QStringList(28, "B"), false).Ok);
  const int folder = AddFolder(QStringLiteral("Shelf"), QStringLiteral("fairs"));
  OpenFolder(QStringLiteral("Shelf"));
  ASSERT_EQ(Label(1), "F");
  ASSERT_TRUE(Main->windowTitle().contains(QStringLiteral("(Collection of fairs)")));
  QStringList listed;
  Desktop.AnswerModal([&](QDialog& d) {
    auto* choices = d.findChild<QListWidget*>("Choices");
    for (int i = 0; i < choices->count(); ++i) listed << choices->item(i)->text();
    // Row 1 is "fairs"; OK deletes it and the dialog stays with one entry left.
    choices->setCurrentRow(1);
    d.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);  // stays for more
    EXPECT_EQ(choices->count(), 1);
    // Rejecting, as Escape does, keeps the dialog open; only CancelBtn closes it.
    d.reject();  // Escape does not close it
    d.findChild<QPushButton*>("CancelBtn")->click();
  });
  Menu(TCommand::DeleteCustomLabels);
  EXPECT_EQ(listed, QStringList({QStringLiteral("Beads"), QStringLiteral("fairs")}));
  EXPECT_EQ(CustomLabelSetNames(Main->Database().Connection()), QStringList{QStringLiteral("Beads")});
  // Once its set is gone the caption falls back to Generic, while the folder's stored choice still
  // reads "fairs".
  EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral("(Collection of Generic)"))) << Main->windowTitle().toStdString();
  EXPECT_EQ(Exec(QStringLiteral("Select FCollectionOf from Folders where FFOLDERKEY = ?"), {folder}).toString(), "fairs");
}

TEST_F(CustomLabelsFormTest, CopyInOneFolderPasteInAnotherThroughTheMenus) {
  TPinnedLocale german(QStringLiteral("de_DE"));
  const int coins = AddFolder(QStringLiteral("Coins"));
  const int other = AddFolder(QStringLiteral("Other"));
  const int penny = AddItem(coins, 1, QStringLiteral("Penny"), 2, 12.5);
  // Two picture rows belong to the copied item; both must follow it into the other folder.
  for (const char* picture : {"/p/a.jpg", "/p/b.jpg"})
    Exec(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)"), {coins, penny, picture});
  AddItem(other, 1, QStringLiteral("Stamp"));
  OpenFolder(QStringLiteral("Coins"));
  EXPECT_FALSE(MenuOn(TCommand::Paste));
  ASSERT_TRUE(MenuOn(TCommand::Copy));
  // Paste stays off until something is copied; Copy is also bound to F5.
  EXPECT_EQ(Main->Action(TCommand::Copy)->shortcut(), QKeySequence(Qt::Key_F5));
  Menu(TCommand::Copy);
  EXPECT_TRUE(MenuOn(TCommand::Paste));
  Click(TSidebarEntry::Close);
  OpenFolder(QStringLiteral("Other"));
  ASSERT_TRUE(MenuOn(TCommand::Paste));
  // Pasting adds the copy after the one stored item, in Browse, with its price as a currency
  // string in the pinned German locale.
  Menu(TCommand::Paste);
  EXPECT_EQ(Position(), "2 of 2");
  EXPECT_EQ(EditState(), "Browse");
  EXPECT_EQ(Shown("FItem"), "Penny");
  EXPECT_EQ(Shown("FPrice"), QLocale().toCurrencyString(12.5));
  // Both picture rows now also exist under the other folder's key.
  EXPECT_EQ(Count(QStringLiteral("Images"), QStringLiteral("FItemFolderKey = ?"), {other}), 2);
  EXPECT_TRUE(MenuOn(TCommand::Copy));
}

TEST_F(CustomLabelsFormTest, InsertStartsAnEmptyRecordAtThePlaceAndCancelGivesItUp) {
  const int folder = AddFolder(QStringLiteral("Coins"));
  for (int n = 1; n <= 5; ++n) AddItem(folder, n, QStringLiteral("coin %1").arg(n));
  OpenFolder(QStringLiteral("Coins"));
  // Two Next steps from coin 1 reach the third record, where Insert is expected to place the new
  // one.
  Main->RunCommand(TCommand::NextRecord);
  Main->RunCommand(TCommand::NextRecord);
  ASSERT_TRUE(MenuOn(TCommand::Insert));
  Menu(TCommand::Insert);
  EXPECT_EQ(EditState(), "Insert");
  EXPECT_EQ(Shown("FItem"), "");
  // While inserting, Insert and Copy are off.
  EXPECT_FALSE(MenuOn(TCommand::Insert));
  EXPECT_FALSE(MenuOn(TCommand::Copy));
  Type(QStringLiteral("FItem"), QStringLiteral("new coin"));
  Click(TSidebarEntry::Save);
  // The saved record stays at the place it was inserted, third of six rather than last.
  EXPECT_EQ(Position(), "3 of 6");
  EXPECT_EQ(Shown("FItem"), "new coin");

  Menu(TCommand::Insert);
  Click(TSidebarEntry::Cancel);
  EXPECT_EQ(EditState(), "Browse");
  // Ordering in the subquery gives group_concat a fixed order; the expected numbers are six rows
  // with none numbered 3 after the cancelled insert.
  EXPECT_EQ(Exec(QStringLiteral("Select group_concat(FRecordNumber, ',') from (Select FRecordNumber from Items "
                                "where FItemFolderKey = ? order by FRecordNumber)"),
                 {folder})
                .toString(),
            "1,2,4,5,6,7");
}
