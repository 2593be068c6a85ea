// Copy, paste and insert without any window, over a real database file.
#include "ItemsFixture.h"
#include "screens/items/voCopyPasteCommands.h"
#include "data/items/voItemColumns.h"
#include "support/TPinnedLocale.h"
#include "support/TScriptedDesktop.h"

namespace {

// Stands in for the item screen: it records what the copy and paste commands ask of it, and the
// Fields and Grid flags tell the commands which page is showing.
class TCountingView : public TItemRecordView {
public:
  // Adds one entry for each refresh of the commands; while Mark is unset every entry is false.
  void UpdateCommands() override { Marks << (Mark && Mark()); }
  void FocusField(const QString& column, bool) override { Focused << column; }
  bool FieldsShowing() const override { return Fields; }
  bool GridShowing() const override { return Grid; }
  std::function<bool()> Mark;  // the paste-in-progress mark at each refresh
  QList<bool> Marks;
  bool Fields = true;
  bool Grid = false;
  QStringList Focused;
};

// Folders 1 Coins, 2 Stamps and 3 Empty get fixed keys, so tests can open and check folders by
// number.
class CopyPasteTest : public TItemsFixture {
protected:
  void SetUp() override {
    TItemsFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO Folders (FFOLDERKEY, FFOLDER) VALUES (1, 'Coins'), (2, 'Stamps'), (3, 'Empty')"));
  }
  void TearDown() override { EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for"; }

  // Folder 1 is opened under the name "Coins" and any other under "Other"; an insert in an empty
  // folder fills FItem with this name.
  void Open(qint64 folder) { ASSERT_TRUE(Commands.OpenFolder(folder, folder == 1 ? QStringLiteral("Coins") : QStringLiteral("Other"))); }
  QVariant Value(qint64 key, const char* column) {
    return Scalar(QStringLiteral("SELECT %1 FROM Items WHERE FItemKey = ?").arg(QLatin1String(column)), {key});
  }
  // Lists record numbers in key order, so a renumbering shows as changed values at fixed places
  // and a newly stored record shows last.
  QList<qint64> NumbersInKeyOrder(qint64 folder) {
    QSqlQuery query(Database.Connection());
    query.prepare(QStringLiteral("SELECT FRecordNumber FROM Items WHERE FItemFolderKey = ? ORDER BY FItemKey"));
    query.addBindValue(folder);
    query.exec();
    QList<qint64> numbers;
    while (query.next()) numbers << query.value(0).toLongLong();
    return numbers;
  }

  TScriptedDesktop Desktop;
  // Members are built in declaration order: Items needs the base's Database, Commands needs Items,
  // Desktop and View, and CopyPaste needs Commands, so reordering these would hand over references
  // to objects not yet built.
  TItemRowset Items{Database};
  TCountingView View;
  TItemRecordCommands Commands{Items, Desktop, &View};
  TCopyPasteCommands CopyPaste{Items, Database, Desktop, Commands, &View};
};

}  // namespace

// Stored values travel as they are: a paste under a decimal-comma, day-first locale gives
// the same price and date, null stays null and empty text stays empty text.
TEST_F(CopyPasteTest, APasteInAnotherFolderIsTheSameRecordWithItsOwnPictureRows) {
  // A decimal-comma, day-first locale, so any value passed through locale text would come back
  // changed.
  TPinnedLocale german(QStringLiteral("de_DE"));
  const qint64 source = AddItem(1, 4, QStringLiteral("Penny"), 3, 12.5);
  Exec(QStringLiteral("UPDATE Items SET FDateAcquired = '2010-05-01', FSerialNumber = '', FComments = ?, "
                      "FUno = 'u' WHERE FItemKey = ?"),
       {QStringLiteral("line one\nline two"), source});
  AddImage(1, source, QStringLiteral("/pictures/front.jpg"));
  AddImage(1, source, QStringLiteral("/pictures/back, left.png"));
  // The target folder's highest number is 8, so the two pastes take 9 and 10.
  AddItem(2, 8, QStringLiteral("Stamp"));
  Open(1);
  EXPECT_FALSE(CopyPaste.HasCopiedRecord());
  CopyPaste.CopyRecord();
  ASSERT_TRUE(CopyPaste.HasCopiedRecord());

  Open(2);
  ASSERT_TRUE(CopyPaste.PasteRecord());
  ASSERT_TRUE(CopyPaste.PasteRecord());
  // Three rows in the target folder: the stamp at index 0, then the two pastes at 1 and 2.
  EXPECT_EQ(Items.State(), TRowsetState::Browse);
  EXPECT_EQ(Items.RecordCount(), 3);
  const qint64 first = Items.KeyAt(1), second = Items.KeyAt(2);
  for (qint64 pasted : {first, second}) {
    EXPECT_EQ(Value(pasted, "FItemFolderKey").toLongLong(), 2);
    EXPECT_EQ(Value(pasted, "FItem").toString(), "Penny");
    EXPECT_DOUBLE_EQ(Value(pasted, "FPrice").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Value(pasted, "FQty").toDouble(), 3);
    EXPECT_TRUE(Value(pasted, "FEstimatedValue").isNull());
    EXPECT_EQ(Value(pasted, "FDateAcquired").toString(), "2010-05-01");
    // Empty text is copied as empty text and does not become null.
    EXPECT_FALSE(Value(pasted, "FSerialNumber").isNull());
    EXPECT_EQ(Value(pasted, "FSerialNumber").toString(), "");
    EXPECT_TRUE(Value(pasted, "FCountry").isNull());
    EXPECT_EQ(Value(pasted, "FComments").toString(), "line one\nline two");
    // The source's FUno of 'u' does not reach the paste.
    EXPECT_TRUE(Value(pasted, "FUno").isNull());
    // Each paste gets two picture rows of its own under folder 2, in the source's FImageKey order,
    // with the comma in a file name kept.
    EXPECT_EQ(Count(QStringLiteral("Images"), QStringLiteral("FItemKey = ? AND FItemFolderKey = 2"), {pasted}), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(FImage, '|') FROM (SELECT FImage FROM Images "
                                    "WHERE FItemKey = ? ORDER BY FImageKey)"),
                     {pasted})
                  .toString(),
              "/pictures/front.jpg|/pictures/back, left.png");
  }
  EXPECT_EQ(Value(first, "FRecordNumber").toLongLong(), 9);
  EXPECT_EQ(Value(second, "FRecordNumber").toLongLong(), 10);
  // The source keeps its own rows.
  EXPECT_EQ(Count(QStringLiteral("Images"), QStringLiteral("FItemKey = ?"), {source}), 2);
}

// The screen skips refreshes while the mark is set; the last one comes with the record stored.
TEST_F(CopyPasteTest, APasteRefreshesTheCommandsUnmarkedOnlyWithTheRecordComplete) {
  AddItem(1, 1, QStringLiteral("Penny"));
  Open(1);
  CopyPaste.CopyRecord();
  // Reads the paste mark at each refresh; the copy's own refreshes are cleared first so only the
  // paste's are counted.
  View.Mark = [this] { return CopyPaste.PasteInProgress(); };
  View.Marks.clear();
  ASSERT_TRUE(CopyPaste.PasteRecord());
  ASSERT_GE(View.Marks.size(), 2);
  // Exactly one refresh sees the mark cleared, and it is the last one.
  EXPECT_EQ(View.Marks.count(false), 1);
  EXPECT_FALSE(View.Marks.last());
  EXPECT_FALSE(CopyPaste.PasteInProgress());
}

// The item and its picture rows are one write: a picture row that cannot be written leaves
// no item behind either, and the record stays open with the copied values.
TEST_F(CopyPasteTest, APasteWhosePictureRowsFailStoresNothing) {
  const qint64 source = AddItem(1, 1, QStringLiteral("Penny"), 1, 2.5);
  AddImage(1, source, QStringLiteral("/pictures/front.jpg"));
  Open(1);
  CopyPaste.CopyRecord();
  // Every picture row insert now aborts with 'disk full', so the item insert in the same write
  // must be rolled back with it.
  Exec(QStringLiteral("CREATE TRIGGER NoPictures BEFORE INSERT ON Images BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  // The single OK answers the error message the failed paste shows.
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(CopyPaste.PasteRecord());
  EXPECT_FALSE(CopyPaste.PasteInProgress());
  // Only the source item and its one picture row remain.
  EXPECT_EQ(Count(QStringLiteral("Items"), QStringLiteral("1")), 1);
  EXPECT_EQ(Count(QStringLiteral("Images"), QStringLiteral("1")), 1);
  ASSERT_EQ(Desktop.Messages().size(), 1);
  EXPECT_TRUE(Desktop.Messages().first().contains(QStringLiteral("disk full"))) << Desktop.Messages().first().toStdString();
  // The record stays in Insert with the copied values, so the user can correct it and save again.
  EXPECT_EQ(Items.State(), TRowsetState::Insert);
  EXPECT_EQ(Items.CurrentRecord().Item(), "Penny");
}

TEST_F(CopyPasteTest, APasteOfARecordWithoutFirstFieldIsRefusedAndStaysOpenWithoutPictureRows) {
  // An empty FItem makes the paste fail the required-field check before any picture row is
  // written.
  const qint64 source = AddItem(1, 1, QString());
  AddImage(1, source, QStringLiteral("/pictures/front.jpg"));
  Open(1);
  CopyPaste.CopyRecord();
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(CopyPaste.PasteRecord());
  EXPECT_EQ(Desktop.Messages().value(0), "FItem is a required field");
  EXPECT_EQ(Items.State(), TRowsetState::Insert);
  EXPECT_EQ(Count(QStringLiteral("Images"), QStringLiteral("1")), 1);
}

TEST_F(CopyPasteTest, NothingIsCopiedWhileEditingAndNothingPastedBeforeACopy) {
  AddItem(1, 1, QStringLiteral("Penny"));
  Open(1);
  // With nothing copied the paste refuses, and no scripted answer is used.
  EXPECT_FALSE(CopyPaste.PasteRecord());
  Commands.EditRecord();
  CopyPaste.CopyRecord();
  EXPECT_FALSE(CopyPaste.HasCopiedRecord());
  Commands.CancelRecord();
  EXPECT_EQ(Count(QStringLiteral("Items"), QStringLiteral("1")), 1);
}

TEST_F(CopyPasteTest, InsertOnTheThirdOfFiveShiftsThreeToFiveAndTheNewRecordTakesNumberThree) {
  for (int n = 1; n <= 5; ++n) AddItem(1, n, QStringLiteral("coin %1").arg(n));
  const qint64 other = AddItem(2, 3, QStringLiteral("stamp"));
  Open(1);
  // A filter hides nothing from the renumbering.
  ASSERT_TRUE(Items.ApplyWhere(QStringLiteral("(FItemFolderKey = 1) AND FRecordNumber >= 2")));
  Items.MoveTo(1);  // coin 3
  ASSERT_EQ(Items.CurrentRecord().Item(), "coin 3");
  CopyPaste.InsertRecord();
  // Coins 3, 4 and 5 move to 4, 5 and 6, which frees number 3 for the new record.
  EXPECT_EQ(NumbersInKeyOrder(1), QList<qint64>({1, 2, 4, 5, 6}));
  EXPECT_EQ(Value(other, "FRecordNumber").toLongLong(), 3);  // another folder is not touched
  EXPECT_EQ(Items.State(), TRowsetState::Insert);
  // The pending insertion point is the number the new record will take on save.
  EXPECT_EQ(Items.PendingInsertionPoint(), 3);
  EXPECT_EQ(Items.CurrentRecord().Item(), "");  // not filled with the folder's name
  EXPECT_EQ(View.Focused, QStringList{QStringLiteral("FItem")});
  ASSERT_TRUE(Items.SetFieldText(QStringLiteral("FItem"), QStringLiteral("new coin")));
  ASSERT_TRUE(Commands.SaveRecord());
  // The new record is stored last in key order, with the freed number 3.
  EXPECT_EQ(NumbersInKeyOrder(1), QList<qint64>({1, 2, 4, 5, 6, 3}));
  EXPECT_EQ(Items.CurrentRecord().Item(), "new coin");
  // Under the filter the rows run 2, 3, 4, 5, 6, so the new record with number 3 sits at index 1.
  EXPECT_EQ(Items.CurrentIndex(), 1);  // shown in data-entry order under the filter: 2, 3, 4 ...
  EXPECT_EQ(Items.PendingInsertionPoint(), 0);
}

// The cancel keeps the shift: numbers stay 1, 2, 4, 5, 6, and the next add takes the highest plus
// one, 7.
TEST_F(CopyPasteTest, ACancelledInsertLeavesTheGapAndTheNextAddGoesToTheEnd) {
  for (int n = 1; n <= 5; ++n) AddItem(1, n, QStringLiteral("coin %1").arg(n));
  Open(1);
  Items.MoveTo(2);
  CopyPaste.InsertRecord();
  Commands.CancelRecord();
  EXPECT_EQ(Items.PendingInsertionPoint(), 0);
  EXPECT_EQ(NumbersInKeyOrder(1), QList<qint64>({1, 2, 4, 5, 6}));
  Commands.AddRecord();
  ASSERT_TRUE(Commands.SaveRecord());
  EXPECT_EQ(NumbersInKeyOrder(1), QList<qint64>({1, 2, 4, 5, 6, 7}));
}

TEST_F(CopyPasteTest, InsertInAnEmptyFolderIsAdd) {
  Open(1);
  CopyPaste.InsertRecord();
  EXPECT_EQ(Items.State(), TRowsetState::Insert);
  // With no record to insert before, the insert acts as an add and fills FItem with the folder's
  // name.
  EXPECT_EQ(Items.CurrentRecord().Item(), "Coins");
  EXPECT_EQ(Items.PendingInsertionPoint(), 0);
}

// The renumbering is refused by the database: nothing moves, no record is started.
TEST_F(CopyPasteTest, AFailedRenumberingAbandonsTheInsert) {
  for (int n = 1; n <= 3; ++n) AddItem(1, n, QStringLiteral("coin %1").arg(n));
  Open(1);
  Items.MoveTo(1);
  // Index 1 is coin 2, so the shift moves 2 to 3 and 3 to 4; only the update to 4 aborts, and the
  // numbers staying 1, 2, 3 show the whole shift is one write.
  Exec(QStringLiteral("CREATE TRIGGER NoShift BEFORE UPDATE ON Items WHEN NEW.FRecordNumber = 4 "
                      "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
  // The single OK answers the error that reports the refused renumbering.
  Desktop.AnswerButton(TButton::OK);
  CopyPaste.InsertRecord();
  EXPECT_EQ(Items.State(), TRowsetState::Browse);
  EXPECT_EQ(Items.PendingInsertionPoint(), 0);
  EXPECT_EQ(NumbersInKeyOrder(1), QList<qint64>({1, 2, 3}));
  EXPECT_TRUE(Desktop.Messages().value(0).contains(QStringLiteral("locked")));
}

// A paste saves as a save on the page showing does: on View All that removes the filter, on
// the Items page the filter stays.
TEST_F(CopyPasteTest, APasteOnViewAllUnderAFilterRemovesTheFilterAsASaveThere) {
  // Items A to D are numbered 1 to 4.
  for (int i = 0; i < 4; ++i) AddItem(1, i + 1, QString(QChar(u'A' + i)));
  Open(1);
  const struct {
    bool Grid;
    bool FilterAfter;
    int Rows;
  } cases[] = {{false, true, 3}, {true, false, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Grid ? "View All" : "Items");
    // The filter is applied anew on each pass, so each case starts with it on.
    ASSERT_TRUE(Items.ApplyWhere(Items.FolderClause() + " AND (FRecordNumber >= ?)", {3}));
    CopyPaste.CopyRecord();
    View.Fields = !c.Grid;
    View.Grid = c.Grid;
    ASSERT_TRUE(CopyPaste.PasteRecord());
    EXPECT_EQ(Items.IsFilterOn(), c.FilterAfter);
    EXPECT_EQ(Items.RecordCount(), c.Rows);
  }
}
