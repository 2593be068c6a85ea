/*
 * Tests for the item rowset over a real database file, seeded and inspected through the fixture's
 * AddItem, AddImage, Exec, Scalar and Count helpers. Each test opens a folder and drives the
 * rowset's navigation, editing, saving, deleting, filtering and sorting calls. It then checks the
 * rowset's own view (State, RecordPositionText, FieldValue, RowAt) against what SQL reads back
 * from the tables. Calls answer with a TItemResult, whose Ok, Message, Column and MessageNumber
 * say why a call was refused. TSignalCount hooks the rowset's signals so tests can count what was
 * emitted.
 */
#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "data/items/voItemColumns.h"
#include "data/items/voItemRowset.h"

namespace {

// Counts how often a signal came, with the last argument it carried.
template <typename... Args>
struct TSignalCount {
  // The signal is any pointer to a TItemRowset signal, and Args must match its parameter types for
  // the lambda to connect. The lambda captures this, so the counter must stay where it was built,
  // not copied or moved, while the rowset can still emit.
  template <typename Signal>
  TSignalCount(TItemRowset& rowset, Signal signal) {
    QObject::connect(&rowset, signal, [this](Args... args) {
      ++Count;
      // Skipped at compile time for signals without arguments. QVariant::fromValue takes one
      // value, so this works only for signals with at most one argument.
      if constexpr (sizeof...(Args) > 0) Last = QVariant::fromValue(args...);
    });
  }
  int Count = 0;
  // Stays an invalid QVariant until a one-argument signal arrives, and holds only the latest
  // argument, not a history.
  QVariant Last;
};

class ItemRowset : public TItemsFixture {
protected:
  // Folder 1 with items "A" to "E" numbered 1 to 5.
  void FiveItems() {
    // Folder 1 gets i = 0 to 4, so i = 2 gives item "C" with record number 3.
    for (int i = 0; i < 5; ++i) AddItem(1, i + 1, QString(QChar(u'A' + i)));
  }
  // Reads rows through RowAt up to RecordCount, so the list follows whatever order, filter or
  // unsaved new row the rowset currently shows.
  QStringList ItemsInOrder() {
    QStringList items;
    for (int i = 0; i < Rowset.RecordCount(); ++i) items << Rowset.RowAt(i).Item();
    return items;
  }
  // A failed ASSERT here ends only this helper; the calling test keeps running with the failure
  // recorded.
  void Type(const QString& column, const QString& text) {
    const TItemResult typed = Rowset.SetFieldText(column, text);
    ASSERT_TRUE(typed.Ok) << typed.Message.toStdString();
  }

  // Built on the fixture's Database, which the base fixture has set up before this member is
  // constructed.
  TItemRowset Rowset{Database};
};

TEST_F(ItemRowset, AddInAFolderStartsWithItsNameAndSavesAsTheLastRecord) {
  // Folder 4 has no items yet; the name passed here is what its new records start with.
  ASSERT_TRUE(Rowset.OpenFolder(4, QStringLiteral("Coins 1999")));
  EXPECT_EQ(Rowset.RecordPositionText(), "0 of 0");
  EXPECT_EQ(EditStateText(Rowset.State()), "Browse");

  Rowset.AddRecord();
  EXPECT_EQ(EditStateText(Rowset.State()), "Insert");
  EXPECT_EQ(Rowset.FieldValue("FItem").toString(), "Coins 1999");
  Type("FPrice", "2.50");
  ASSERT_TRUE(Rowset.SaveRecord());

  EXPECT_EQ(EditStateText(Rowset.State()), "Browse");
  EXPECT_EQ(Rowset.RecordPositionText(), "1 of 1");
  // The text "2.50" is stored as the number 2.5, and the record takes number 1 and folder key 4.
  EXPECT_EQ(Scalar("SELECT FItem || '|' || FRecordNumber || '|' || FItemFolderKey || '|' || FPrice FROM Items"),
            "Coins 1999|1|4|2.5");
  EXPECT_EQ(Rowset.HighestRecordNumber(), 1);

  Rowset.AddRecord(false);  // from another tab the new row starts empty
  EXPECT_TRUE(Rowset.FieldValue("FItem").isNull());
}

TEST_F(ItemRowset, NewRecordIsNumberedAboveTheFolderHighestAfterAnEdit) {
  FiveItems();
  // Record number 40 is in folder 2, so the highest for folder 1 stays 5: numbering is counted per
  // folder.
  AddItem(2, 40, "other folder");
  ASSERT_TRUE(Rowset.OpenFolder(1, "Stamps"));
  EXPECT_EQ(Rowset.HighestRecordNumber(), 5);

  // Two steps from the first row reach "C", record number 3.
  Rowset.NextRecord();
  Rowset.NextRecord();
  ASSERT_TRUE(Rowset.EditRecord());
  Type("FDescription", "edited");
  ASSERT_TRUE(Rowset.SaveRecord());
  EXPECT_EQ(Rowset.RecordPositionText(), "3 of 5");
  EXPECT_EQ(Scalar("SELECT FRecordNumber FROM Items WHERE FDescription = 'edited'"), 3);
  EXPECT_EQ(Rowset.HighestRecordNumber(), 5) << "saving an edited record leaves the highest number";

  Rowset.AddRecord();
  Type("FItem", "F");
  ASSERT_TRUE(Rowset.SaveRecord());
  // The new record is numbered one above the folder's highest: 5 + 1 = 6.
  EXPECT_EQ(Scalar("SELECT FRecordNumber FROM Items WHERE FItem = 'F'"), 6);
  EXPECT_EQ(Rowset.RecordPositionText(), "6 of 6");
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "F");
  EXPECT_EQ(Rowset.HighestRecordNumber(), 6);
}

TEST_F(ItemRowset, OpeningNumbersUnnumberedItemsByTheirKeys) {
  // Rows whose FRecordNumber is NULL or 0 count as unnumbered. Opening gives each its own key as
  // its number, so keys 3, 5 and 7 become numbers 3, 5 and 7, and the highest becomes 7.
  Exec("INSERT INTO Items (FItemKey, FItemFolderKey, FItem, FRecordNumber) VALUES (7, 1, 'seven', NULL)");
  Exec("INSERT INTO Items (FItemKey, FItemFolderKey, FItem, FRecordNumber) VALUES (3, 1, 'three', 0)");
  Exec("INSERT INTO Items (FItemKey, FItemFolderKey, FItem, FRecordNumber) VALUES (5, 1, 'five', NULL)");
  ASSERT_TRUE(Rowset.OpenFolder(1));
  EXPECT_EQ(ItemsInOrder(), QStringList({"three", "five", "seven"}));
  EXPECT_EQ(Scalar("SELECT group_concat(FRecordNumber) FROM (SELECT FRecordNumber FROM Items ORDER BY FItemKey)"),
            "3,5,7");
  EXPECT_EQ(Rowset.HighestRecordNumber(), 7);
}

TEST_F(ItemRowset, EmptyFolderShowsZeroOfZeroAndEditAddsInstead) {
  ASSERT_TRUE(Rowset.OpenFolder(9, "Empty"));
  EXPECT_EQ(Rowset.RecordPositionText(), "0 of 0");
  EXPECT_FALSE(Rowset.NextRecord());
  EXPECT_FALSE(Rowset.LastRecord());
  EXPECT_FALSE(Rowset.DeleteRecord().Ok);
  // With no row to edit, Edit starts a new record instead, filled with the folder name just as Add
  // does.
  ASSERT_TRUE(Rowset.EditRecord());
  EXPECT_EQ(Rowset.State(), TRowsetState::Insert);
  EXPECT_FALSE(Rowset.EditingExistingRecord());
  EXPECT_EQ(Rowset.FieldValue("FItem").toString(), "Empty");
}

TEST_F(ItemRowset, NavigationStopsAtBothEnds) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // Moving before the first row reports false and leaves the position at row 1.
  EXPECT_FALSE(Rowset.PriorRecord());
  EXPECT_EQ(Rowset.RecordPositionText(), "1 of 5");
  EXPECT_TRUE(Rowset.LastRecord());
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "E");
  EXPECT_FALSE(Rowset.NextRecord());
  EXPECT_EQ(Rowset.RecordPositionText(), "5 of 5");
  EXPECT_TRUE(Rowset.PriorRecord());
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "D");
  EXPECT_TRUE(Rowset.FirstRecord());
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "A");
}

TEST_F(ItemRowset, DeletingTheOnlyItemRemovesItsPictureRowsOnly) {
  const qint64 only = AddItem(1, 1, "Penny");
  const qint64 elsewhere = AddItem(2, 1, "Dime");
  AddImage(1, only, "/pictures/penny-front.jpg");
  AddImage(1, only, "/pictures/penny-back.jpg");
  AddImage(2, elsewhere, "/pictures/dime.jpg");
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // ItemDeleted carries the deleted item's key, caught here as a qint64.
  TSignalCount<qint64> deleted(Rowset, &TItemRowset::ItemDeleted);

  ASSERT_TRUE(Rowset.DeleteRecord());
  EXPECT_EQ(Rowset.RecordPositionText(), "0 of 0");
  EXPECT_EQ(Count("Items", "FItemKey = ?", {only}), 0);
  EXPECT_EQ(Count("Images", "FItemKey = ?", {only}), 0);
  EXPECT_EQ(Count("Images", "FItemKey = ?", {elsewhere}), 1);
  ASSERT_EQ(deleted.Count, 1);
  EXPECT_EQ(deleted.Last.toLongLong(), only);
}

TEST_F(ItemRowset, DeleteMovesToTheNextRowOrThePreviousAtTheEnd) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // MoveTo takes a zero-based row, so 1 is "B", and deleting it moves on to "C". Deleting the last
  // row "E" moves back to "D" instead, leaving three rows.
  Rowset.MoveTo(1);
  ASSERT_TRUE(Rowset.DeleteRecord());
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "C");
  Rowset.LastRecord();
  ASSERT_TRUE(Rowset.DeleteRecord());
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "D");
  EXPECT_EQ(Rowset.RecordPositionText(), "3 of 3");
}

TEST_F(ItemRowset, AFailedDeleteKeepsTheItemAndItsPictureRows) {
  const qint64 key = AddItem(1, 1, "Penny");
  AddImage(1, key, "/pictures/penny.jpg");
  // The trigger aborts every delete on Items, so the item delete fails and the test checks that
  // its Images rows stayed too.
  Exec("CREATE TRIGGER NoDelete BEFORE DELETE ON Items BEGIN SELECT RAISE(ABORT, 'item is locked'); END");
  ASSERT_TRUE(Rowset.OpenFolder(1));

  const TItemResult result = Rowset.DeleteRecord();
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.Message.contains("item is locked")) << result.Message.toStdString();
  EXPECT_EQ(Count("Images", "FItemKey = ?", {key}), 1) << "picture rows go only together with the item";
  EXPECT_EQ(Rowset.RecordPositionText(), "1 of 1");
}

TEST_F(ItemRowset, ADeleteInsideACallersTransactionLeavesTheCallersWorkToTheCaller) {
  const qint64 penny = AddItem(1, 1, "Penny");
  AddImage(1, penny, "/pictures/penny.jpg");
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // Larger changes (a paste with its pictures) will wrap the delete in work of their own.
  Exec("BEGIN");
  // The transaction opened on the fixture's connection is still open when the rowset deletes. The
  // delete neither commits nor rolls it back, so the caller's ROLLBACK undoes the item delete as
  // well.
  AddItem(2, 1, "Caller's item");
  ASSERT_TRUE(Rowset.DeleteRecord());
  EXPECT_EQ(Count("Items", "FItem = 'Caller''s item'"), 1) << "the caller's work is still there";
  EXPECT_EQ(Count("Images", "FItemKey = ?", {penny}), 0);
  Exec("ROLLBACK");
  EXPECT_EQ(Count("Items", "FItemKey = ?", {penny}), 1) << "the caller's rollback takes the delete back too";
}

TEST_F(ItemRowset, CancelRestoresTheStoredRecordAndThePreviousRow) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  Rowset.MoveTo(1);
  ASSERT_TRUE(Rowset.EditRecord());
  Type("FItem", "changed");
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "changed");
  // Cancelling an edit rereads the stored record, so "B" comes back and nothing typed reaches the
  // table.
  Rowset.CancelRecord();
  EXPECT_EQ(Rowset.State(), TRowsetState::Browse);
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "B");
  EXPECT_EQ(Count("Items", "FItem = 'changed'"), 0);

  Rowset.AddRecord();
  // The unsaved new row shows as the sixth. Cancelling it goes back to the row shown before, "2 of
  // 5", not to the end.
  EXPECT_EQ(Rowset.RecordPositionText(), "6 of 6");
  Rowset.CancelRecord();
  EXPECT_EQ(Rowset.RecordPositionText(), "2 of 5");
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "B");
  EXPECT_EQ(Count("Items", "1"), 5);
}

TEST_F(ItemRowset, APostingFailureKeepsWhatWasTypedInEditing) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // The trigger aborts every insert, so the save fails at the database after the typed values were
  // accepted.
  Exec("CREATE TRIGGER Full BEFORE INSERT ON Items BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  Rowset.AddRecord();
  Type("FItem", "Silver dollar");
  Type("FQty", "3");

  const TItemResult failed = Rowset.SaveRecord();
  EXPECT_FALSE(failed.Ok);
  EXPECT_TRUE(failed.Message.startsWith("The record could not be saved.")) << failed.Message.toStdString();
  EXPECT_TRUE(failed.Message.contains("database or disk is full"));
  EXPECT_EQ(Rowset.State(), TRowsetState::Insert);
  EXPECT_EQ(Rowset.FieldValue("FItem").toString(), "Silver dollar");
  EXPECT_EQ(Rowset.FieldValue("FQty").toDouble(), 3.0);
  // A failed insert leaves no number in the buffer and the highest still at 5, so the retry after
  // the trigger is dropped still gets 6.
  EXPECT_TRUE(Rowset.FieldValue("FRecordNumber").isNull());
  EXPECT_EQ(Rowset.HighestRecordNumber(), 5);

  Exec("DROP TRIGGER Full");
  ASSERT_TRUE(Rowset.SaveRecord());
  EXPECT_EQ(Scalar("SELECT FRecordNumber FROM Items WHERE FItem = 'Silver dollar'"), 6);
}

TEST_F(ItemRowset, SavingARowThatWasRemovedMeanwhileIsAFailure) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  ASSERT_TRUE(Rowset.EditRecord());
  Type("FItem", "typed");
  // The row is removed behind the rowset's back after editing began. The save must report it gone
  // and keep the typed text in Edit state.
  Exec("DELETE FROM Items WHERE FItem = 'A'");
  const TItemResult result = Rowset.SaveRecord();
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.Message.contains("no longer exists")) << result.Message.toStdString();
  EXPECT_EQ(Rowset.State(), TRowsetState::Edit);
  EXPECT_EQ(Rowset.FieldValue("FItem").toString(), "typed");
}

TEST_F(ItemRowset, EmptyFirstFieldIsRefusedUnderItsCaption) {
  ASSERT_TRUE(Rowset.OpenFolder(1, "Coins"));
  // Any column other than FItem gets an empty caption here.
  Rowset.SetCaptionSource([](const QString& column) {
    return column == "FItem" ? QStringLiteral("Series") : QString();
  });
  Rowset.AddRecord();
  Type("FItem", "");
  Type("FSerialNumber", "S-1");
  const TItemResult refused = Rowset.SaveRecord();
  EXPECT_FALSE(refused.Ok);
  // MessageNumber and Column let a caller show the refusal and put the focus back on FItem.
  EXPECT_EQ(refused.MessageNumber, 41);
  EXPECT_EQ(refused.Message, "Series is a required field");
  EXPECT_EQ(refused.Column, "FItem");
  EXPECT_EQ(Rowset.State(), TRowsetState::Insert);
  EXPECT_EQ(Rowset.FieldValue("FSerialNumber").toString(), "S-1");
  EXPECT_EQ(Count("Items", "1"), 0);
}

TEST_F(ItemRowset, TypedValuesAreCheckedAsTheyAreLeft) {
  AddItem(1, 1, "Penny", 1.0);
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // FZip's caption is used literally: the "%1" in it must come out unchanged in the message.
  Rowset.SetCaptionSource([](const QString& column) {
    if (column == "FContact") return QStringLiteral("Dealer");
    if (column == "FPrice") return QStringLiteral("Price Paid");
    if (column == "FZip") return QStringLiteral("Zip %1");  // a caption is never searched for placeholders
    return QString();
  });
  ASSERT_TRUE(Rowset.EditRecord());

  struct TCase {
    const char* Column;
    QString Text;
    QString Refusal;  // empty when the value is taken
    QVariant Stored;
  };
  // FContact, FState and FZip are held to 25, 25 and 10 characters, so 26 and 11 are refused, and
  // FItem refuses 256. Price text is trimmed and may carry thousands commas: " 12.50 " gives 12.5
  // and "1,234.5" gives 1234.5. An empty quantity stores null. "2/9/2011" is read month first and
  // stored as "2011-02-09", while February 30 and year zero in either form are refused. A refusal
  // names the field by its caption, or by its column name when the caption is empty.
  const QList<TCase> cases = {
      {"FContact", QString(25, 'c'), {}, QString(25, 'c')},
      {"FContact", QString(26, 'c'), "The text for 'Dealer' is too long: it holds at most 25 characters, and 26 were typed.", {}},
      {"FState", QString(25, 's'), {}, QString(25, 's')},
      {"FState", QString(26, 's'), "The text for 'FState' is too long", {}},
      {"FItem", QString(256, 'i'), "The text for 'FItem' is too long", {}},
      {"FZip", "12345-6789", {}, "12345-6789"},
      {"FZip", "12345-67890", "The text for 'Zip %1' is too long: it holds at most 10 characters, and 11 were typed.", {}},
      {"FPrice", "ten", "'ten' is not a valid floating point value for field 'Price Paid'", {}},
      {"FPrice", "1.2.3", "'1.2.3' is not a valid floating point value", {}},
      {"FPrice", " 12.50 ", {}, 12.5},
      {"FPrice", "1,234.5", {}, 1234.5},
      {"FPrice", "-3", {}, -3.0},
      {"FQty", "", {}, QVariant()},
      {"FEstimatedValue", "1e3", {}, 1000.0},
      {"FDateAcquired", "2/9/2011", {}, "2011-02-09"},
      {"FDateAcquired", "2/30/2010", "not a valid date", {}},
      {"FDateAcquired", "1/1/0000", "not a valid date", {}},
      {"FDateAcquired", "0000-01-01", "not a valid date", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Column) + " = " + c.Text.toStdString());
    // Taken before typing, so a refused value can be compared against the field as it stood.
    const QVariant before = Rowset.FieldValue(c.Column);
    const TItemResult result = Rowset.SetFieldText(c.Column, c.Text);
    if (c.Refusal.isEmpty()) {
      EXPECT_TRUE(result.Ok) << result.Message.toStdString();
      EXPECT_EQ(Rowset.FieldValue(c.Column), c.Stored);
    } else {
      EXPECT_FALSE(result.Ok);
      EXPECT_TRUE(result.Message.contains(c.Refusal)) << result.Message.toStdString();
      EXPECT_EQ(result.Column, c.Column);
      EXPECT_EQ(Rowset.FieldValue(c.Column), before) << "a refused value leaves the field as it was";
    }
  }
  // The key and the record number are set only by the rowset and cannot be typed.
  EXPECT_FALSE(Rowset.SetFieldText("FItemKey", "99").Ok);
  EXPECT_FALSE(Rowset.SetFieldText("FRecordNumber", "99").Ok);
  ASSERT_TRUE(Rowset.SaveRecord());
  // The last accepted FPrice was -3, stored as the real -3.0; FQty was emptied, so typeof gives
  // null.
  EXPECT_EQ(Scalar("SELECT FContact || '|' || FPrice || '|' || FDateAcquired || '|' || typeof(FQty) FROM Items"),
            QString(25, 'c') + "|-3.0|2011-02-09|null");
}

// An older file may hold a number as text the store could not take as a number; saving the
// row for another change must write that number, not 0.
TEST_F(ItemRowset, ANumberStoredAsTextIsSavedAsTheNumberItReads) {
  // Quantity "1,234.5" and price "2,5" go in as text, as the typeof check then confirms.
  const qint64 key = AddItem(1, 1, "Penny", QString("1,234.5"), QString("2,5"));
  ASSERT_EQ(Scalar("SELECT typeof(FQty) || typeof(FPrice) FROM Items"), "texttext");
  ASSERT_TRUE(Rowset.OpenFolder(1));
  ASSERT_TRUE(Rowset.EditRecord());
  Type("FItem", "Penny, 1909");
  // "2,5" is no number the English way; saving refuses it rather than guess.
  EXPECT_FALSE(Rowset.SaveRecord().Ok);
  Type("FPrice", "2.5");
  ASSERT_TRUE(Rowset.SaveRecord().Ok);
  // The quantity text was read as 1234.5 and written back as that number.
  EXPECT_EQ(Scalar("SELECT FQty FROM Items WHERE FItemKey = ?", {key}), QVariant(1234.5));
  EXPECT_EQ(Scalar("SELECT FPrice FROM Items WHERE FItemKey = ?", {key}), QVariant(2.5));
}

TEST_F(ItemRowset, TypingWhileBrowsingChangesNothing) {
  AddItem(1, 1, "Penny");
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // In Browse state typing and saving are both refused, and the shown row stays as stored.
  EXPECT_FALSE(Rowset.SetFieldText("FItem", "Dime").Ok);
  EXPECT_FALSE(Rowset.SaveRecord().Ok);
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "Penny");
}

TEST_F(ItemRowset, FilterNarrowsSortDoesNotAndRequeryReadsFreshRows) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  EXPECT_FALSE(Rowset.IsFilterOn());
  // With no filter, the condition is just the folder clause.
  EXPECT_EQ(Rowset.CurrentWhere(), "(FItemFolderKey = 1)");

  // The column name matches regardless of case and comes back in its listed spelling; a name
  // carrying extra SQL is refused.
  ASSERT_TRUE(Rowset.SortItems("fitem", true));
  EXPECT_EQ(Rowset.OrderBy(), "FItem DESC");
  EXPECT_EQ(ItemsInOrder(), QStringList({"E", "D", "C", "B", "A"}));
  EXPECT_FALSE(Rowset.IsFilterOn());
  EXPECT_FALSE(Rowset.SortItems("FItem; DROP TABLE Items", false).Ok);

  // MakeComparison yields SQL text with a placeholder plus its parameters. The test joins it to
  // the folder clause as a filter would, leaving records 4 and 5.
  const auto greater = MakeComparison("FRecordNumber", ">", 3);
  ASSERT_TRUE(greater);
  ASSERT_TRUE(Rowset.ApplyWhere(Rowset.FolderClause() + " AND (" + greater->Sql + ")", greater->Parameters));
  EXPECT_TRUE(Rowset.IsFilterOn());
  // Applying a new condition re-runs the query without an order.
  EXPECT_EQ(Rowset.OrderBy(), "") << "re-running drops the order";
  EXPECT_EQ(ItemsInOrder(), QStringList({"D", "E"}));
  EXPECT_EQ(Rowset.RecordPositionText(), "1 of 2");

  Exec("UPDATE Items SET FItem = 'd' WHERE FItem = 'D'");
  // Requery reads the rows again under the condition in force, so the changed "d" shows and the
  // filter stays on.
  ASSERT_TRUE(Rowset.RequeryItems());
  EXPECT_TRUE(Rowset.IsFilterOn());
  EXPECT_EQ(ItemsInOrder(), QStringList({"d", "E"}));

  // An unknown column makes the query fail, and the rowset keeps the rows and condition it had.
  const TItemResult broken = Rowset.ApplyWhere(Rowset.FolderClause() + " AND (NoSuchColumn = ?)", {1});
  EXPECT_FALSE(broken.Ok);
  EXPECT_TRUE(broken.Message.startsWith("The items of this folder could not be read.")) << broken.Message.toStdString();
  EXPECT_EQ(ItemsInOrder(), QStringList({"d", "E"})) << "a failed re-run keeps the rows and condition in force";
  EXPECT_TRUE(Rowset.IsFilterOn());

  // RemoveFilter emits FilterRemoved once and returns to all five rows of the folder.
  TSignalCount<> removed(Rowset, &TItemRowset::FilterRemoved);
  ASSERT_TRUE(Rowset.RemoveFilter());
  EXPECT_EQ(removed.Count, 1);
  EXPECT_FALSE(Rowset.IsFilterOn());
  EXPECT_EQ(Rowset.RecordCount(), 5);
}

TEST_F(ItemRowset, ComparisonsComeOnlyFromTheFixedLists) {
  // Both the column and the operator must match a fixed list. Anything with extra SQL, or a column
  // of the Folders table, gives no comparison.
  EXPECT_FALSE(MakeComparison("FItem = 1 OR 1", "=", 1));
  EXPECT_FALSE(MakeComparison("FItem", "= 1 OR FItem =", 1));
  EXPECT_FALSE(MakeComparison("FFOLDER", "=", 1));
  const auto like = MakeComparison("fcomments", "like", "%rare%");
  ASSERT_TRUE(like);
  // Names and operators match without regard to case and are written in their listed spelling; the
  // value goes only as a bound parameter.
  EXPECT_EQ(like->Sql, "FComments Like ?");
  EXPECT_EQ(like->Parameters, QVariantList({"%rare%"}));
}

TEST_F(ItemRowset, SortKeepsTheCurrentRecordAndEntryOrderReturns) {
  AddItem(1, 1, "Penny");
  AddItem(1, 2, "Dime");
  AddItem(1, 3, "Nickel");
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // Zero-based row 2 is "Nickel". The sort moves it to row 1, and the current record follows it
  // there.
  Rowset.MoveTo(2);  // Nickel
  ASSERT_TRUE(Rowset.SortItems("FItem", false));
  EXPECT_EQ(ItemsInOrder(), QStringList({"Dime", "Nickel", "Penny"}));
  EXPECT_EQ(Rowset.CurrentRecord().Item(), "Nickel");
  // Entry order is record-number order: 1, 2, 3.
  ASSERT_TRUE(Rowset.SortByEntryOrder());
  EXPECT_EQ(ItemsInOrder(), QStringList({"Penny", "Dime", "Nickel"}));
}

TEST_F(ItemRowset, SavingFromTheGridDropsTheFilterAndKeepsTheRowNumber) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // Records 4 and 5 remain, "D" and "E".
  ASSERT_TRUE(Rowset.ApplyWhere(Rowset.FolderClause() + " AND (FRecordNumber >= ?)", {4}));
  Rowset.NextRecord();  // E, row 2 of the filtered rows
  ASSERT_TRUE(Rowset.EditRecord());
  Type("FDescription", "x");
  // true marks a save from the grid. The filter is dropped and the position stays at row 2 instead
  // of following "E" to row 5.
  ASSERT_TRUE(Rowset.SaveRecord(true));
  EXPECT_FALSE(Rowset.IsFilterOn());
  EXPECT_EQ(Rowset.RecordPositionText(), "2 of 5");
}

TEST_F(ItemRowset, ReRunningWhileEditingIsRefusedSoNothingTypedIsLost) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  ASSERT_TRUE(Rowset.EditRecord());
  Type("FItem", "typed");
  // Each of these calls would re-run the query or move off the row. While editing, each is refused
  // and the typed text stays.
  EXPECT_FALSE(Rowset.RemoveFilter().Ok);
  EXPECT_FALSE(Rowset.SortByEntryOrder().Ok);
  EXPECT_FALSE(Rowset.NextRecord());
  EXPECT_EQ(Rowset.FieldValue("FItem").toString(), "typed");
  EXPECT_EQ(Rowset.State(), TRowsetState::Edit);
}

TEST_F(ItemRowset, APendingInsertionTakesItsNumberAndShowsInEntryOrder) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  Rowset.MoveTo(2);  // C, number 3
  // Row 2 is "C", so the point is 3.
  const qint64 point = Rowset.CurrentRecord().RecordNumber();
  // What the insert command does before adding the row.
  Exec("UPDATE Items SET FRecordNumber = FRecordNumber + 1 WHERE FRecordNumber >= ? AND FItemFolderKey = ?", {point, 1});
  // After the shift, C, D and E hold 4, 5 and 6, leaving 3 free. The pending point makes the next
  // save use 3 instead of one above the highest.
  Rowset.SetPendingInsertionPoint(point);
  ASSERT_TRUE(Rowset.RequeryItems());
  Rowset.AddRecord(false);
  Type("FItem", "inserted");
  ASSERT_TRUE(Rowset.SaveRecord());

  // A successful save clears the point to 0 and orders by FRecordNumber, so the new row shows in
  // its slot. The highest stays 6 because 3 came from the gap.
  EXPECT_EQ(Rowset.PendingInsertionPoint(), 0);
  EXPECT_EQ(Rowset.OrderBy(), "FRecordNumber");
  EXPECT_EQ(ItemsInOrder(), QStringList({"A", "B", "inserted", "C", "D", "E"}));
  EXPECT_EQ(Rowset.RecordPositionText(), "3 of 6");
  EXPECT_EQ(Rowset.HighestRecordNumber(), 6);

  Rowset.AddRecord();
  // Cancelling the new record also clears a pending point.
  Rowset.SetPendingInsertionPoint(2);
  Rowset.CancelRecord();
  EXPECT_EQ(Rowset.PendingInsertionPoint(), 0) << "cancel forgets a pending insertion";
}

TEST_F(ItemRowset, RowsComeWithTheirCalculatedTotals) {
  struct TCase {
    QVariant Qty, Price, Value;
    double Cost, Worth;
  };
  // Total cost is quantity times price, and total value is quantity times estimated value; a
  // missing factor makes the product 0. So {2, none, 10} gives cost 0 and worth 20, and {2, -5, 1}
  // gives cost -10 and worth 2.
  const QList<TCase> cases = {
      {2.0, {}, 10.0, 0, 20},   {{}, 5.0, 5.0, 0, 0}, {{}, -5.0, -1.0, 0, 0}, {3.0, {}, {}, 0, 0},
      {1.5, 2.0, {}, 3, 0},     {2.0, 4.0, 6.0, 8, 12}, {2.0, -5.0, 1.0, -10, 2},
  };
  // No record number is given, so opening numbers these rows by their keys, which keeps them in
  // insertion order for RowAt.
  for (const TCase& c : cases) AddItem(1, {}, "x", c.Qty, c.Price, c.Value);
  ASSERT_TRUE(Rowset.OpenFolder(1));
  ASSERT_EQ(Rowset.RecordCount(), cases.size());
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const TItemRecord row = Rowset.RowAt(i);
    EXPECT_EQ(row.CalcTotalCost(), cases[i].Cost);
    EXPECT_EQ(row.CalcTotalValue(), cases[i].Worth);
    // A zero built from a missing factor and a negative one, such as null times -5, must not come
    // out as -0.
    EXPECT_FALSE(std::signbit(row.CalcTotalCost()) && cases[i].Cost == 0) << "no negative zero";
  }
  // The buffer recomputes as the user types.
  ASSERT_TRUE(Rowset.EditRecord());
  // The current row is the first case, with value 10, so quantity 4 gives 40.
  Type("FQty", "4");
  EXPECT_EQ(Rowset.CurrentRecord().CalcTotalValue(), 40);
}

TEST_F(ItemRowset, GridSignalsFrameEveryChangeOfRows) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // These count reset notifications; the grid expects each reset to be framed by both.
  TSignalCount<> before(Rowset, &TItemRowset::RowsAboutToReset);
  TSignalCount<> after(Rowset, &TItemRowset::RowsReset);
  TSignalCount<int> changed(Rowset, &TItemRowset::RowChanged);
  Rowset.AddRecord();
  // The new row is shown while it is entered, so the count is already 6 before saving.
  EXPECT_EQ(Rowset.RecordCount(), 6) << "the new row shows at the end while it is entered";
  EXPECT_EQ(Rowset.RowAt(5).Item(), Rowset.FolderName());
  Type("FItem", "F");
  ASSERT_TRUE(Rowset.SaveRecord());
  Rowset.FirstRecord();
  ASSERT_TRUE(Rowset.DeleteRecord());
  EXPECT_EQ(before.Count, after.Count);
  // Add, save and delete each reset the rows once, while typing a field changes one row in place.
  EXPECT_EQ(after.Count, 3);    // add, save, delete
  EXPECT_EQ(changed.Count, 1);  // the typing
}

TEST_F(ItemRowset, ClosingReturnsToInactive) {
  FiveItems();
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // Close clears the state, position, condition and filter.
  Rowset.Close();
  EXPECT_EQ(EditStateText(Rowset.State()), "Inactive");
  EXPECT_EQ(Rowset.RecordPositionText(), "0 of 0");
  EXPECT_EQ(Rowset.CurrentWhere(), "");
  EXPECT_FALSE(Rowset.IsFilterOn());
}

}  // namespace

TEST_F(ItemRowset, ARowThatCannotBeReadIsNeverEditedSoNoSaveWritesBlanks) {
  FiveItems();
  Exec("UPDATE Items SET FDescription = 'kept' WHERE FItem = 'A'");
  ASSERT_TRUE(Rowset.OpenFolder(1));
  // DropRowCache makes the next CurrentRecord read the row from the file, so that read meets the
  // lock below.
  Rowset.DropRowCache();
  // Another program holds the file locked while the row is read.
  {
    // A second, named connection on the same file. BEGIN EXCLUSIVE plus a write keeps the rowset's
    // reads out until its ROLLBACK.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "locker");
    other.setDatabaseName(Database.FilePath());
    ASSERT_TRUE(other.open());
    RunSql(other, "BEGIN EXCLUSIVE");
    RunSql(other, "UPDATE Items SET FQty = FQty");

    const TItemRecord shown = Rowset.CurrentRecord();
    // The row still comes back, marked with a read error instead of blank fields.
    EXPECT_FALSE(shown.ReadError().isEmpty()) << "an unread row says so";
    const TItemResult edit = Rowset.EditRecord();
    EXPECT_FALSE(edit.Ok);
    EXPECT_TRUE(edit.Message.startsWith("The record could not be read: ")) << edit.Message.toStdString();
    EXPECT_TRUE(edit.Message.contains("locked")) << edit.Message.toStdString();
    // The refused edit stays in Browse, so the save fails too and no blank row is written over
    // "kept".
    EXPECT_EQ(Rowset.State(), TRowsetState::Browse);
    EXPECT_FALSE(Rowset.SaveRecord().Ok);
    RunSql(other, "ROLLBACK");
    other.close();
  }
  // Removed only after the block has closed, once no QSqlDatabase handle to "locker" remains.
  QSqlDatabase::removeDatabase("locker");
  EXPECT_EQ(Scalar("SELECT FDescription FROM Items WHERE FItem = 'A'").toString(), "kept");
  // Once readable again the row is shown and edited whole.
  EXPECT_TRUE(Rowset.CurrentRecord().ReadError().isEmpty());
  ASSERT_TRUE(Rowset.EditRecord());
  // The full stored row is back, so the edit starts from "kept".
  EXPECT_EQ(Rowset.FieldValue("FDescription").toString(), "kept");
}

// An older file may store text longer than its column now holds: saving another change writes
// it back as it was; only what is typed is held to the limit.
TEST_F(ItemRowset, AnOverLongStoredValueIsWrittenBackUntouchedButTypedTextIsHeldToTheLimit) {
  // 40 characters in FState and 30 in FContact exceed the 25 each that typing allows.
  AddItem(1, 1, "Penny");
  const QString longState(40, 's');
  Exec("UPDATE Items SET FState = ?, FContact = ?", {longState, QString(30, 'c')});
  ASSERT_TRUE(Rowset.OpenFolder(1));
  struct TCase {
    const char* Column;
    QString Text;
    bool Taken;
  };
  // Text handed back unchanged from the stored value is taken whatever its length; any other text
  // over the limit is refused.
  const TCase cases[] = {
      {"FState", longState, true},                    // left as it was (the field hands it back)
      {"FState", longState + "x", false},             // typed longer
      {"FState", QString(41, 't'), false},            // typed, other text
      {"FContact", QString(30, 'c'), true},
      {"FItem", "Dime", true},
  };
  ASSERT_TRUE(Rowset.EditRecord());
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Column) + " = " + c.Text.toStdString());
    EXPECT_EQ(Rowset.SetFieldText(c.Column, c.Text).Ok, c.Taken);
  }
  const TItemResult saved = Rowset.SaveRecord();
  ASSERT_TRUE(saved.Ok) << saved.Message.toStdString();
  // The save writes FState and FContact back exactly as stored, alongside the typed "Dime".
  EXPECT_EQ(Scalar("SELECT FItem || '|' || FState || '|' || FContact FROM Items"),
            "Dime|" + longState + "|" + QString(30, 'c'));
  // A new record gets no such allowance.
  Rowset.AddRecord();
  // A new record has no stored value to match, so the same 40 characters are refused.
  EXPECT_FALSE(Rowset.SetFieldText("FState", longState).Ok);
}
