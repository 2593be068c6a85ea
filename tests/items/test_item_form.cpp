// The item screen's record flows through the real main window: adding, editing, numbering,
// refusals, deleting, moving, the calendar, the outside links and closing with unsaved changes.
#include <QCalendarWidget>
#include <QTableView>
#include <QToolButton>
#include <QHeaderView>
#include "data/folders/voColumnLayout.h"

#include "ItemFormFixture.h"
#include "base/voMessages.h"
#include "screens/items/voCalendarDialog.h"
#include "data/items/voItemColumns.h"
#include "screens/items/voItemGridModel.h"
#include "support/TPinnedLocale.h"

namespace {
// The base colour the first field is expected to take while a record is being entered; in browse
// it is expected to be white again.
const QColor Aqua(0, 255, 255);
// Reads the palette's Base role, which is the role the form is expected to recolour when the edit
// state changes.
QColor BaseOf(QWidget* w) { return w->palette().color(QPalette::Base); }
}  // namespace

TEST_F(ItemFormTest, AddingInAnEmptyFolderPutsTheFolderNameInTheFirstFieldAndNumbersTheRecord) {
  const int folder = AddFolder(QStringLiteral("Coins 1999"));
  OpenFolder(QStringLiteral("Coins 1999"));
  EXPECT_EQ(Position(), "0 of 0");
  EXPECT_EQ(EditState(), "Browse");
  // With the single-argument AddFolder the caption names the Generic collection, next to the
  // folder name and the database file name.
  EXPECT_EQ(Main->windowTitle(), "Arcavo Coins 1999 (Collection of Generic) database file = items.avdb");

  // In an empty folder, Add fills FItem with the folder's name and makes that field editable, so a
  // first record can be saved without typing in it.
  Click(TSidebarEntry::Add);
  EXPECT_EQ(Shown("FItem"), "Coins 1999");
  EXPECT_EQ(EditState(), "Insert");
  EXPECT_EQ(BaseOf(Form().FieldControl("FItem")), Aqua);
  EXPECT_FALSE(Edit("FItem")->isReadOnly());
  // While entering: only Save and Cancel among the record commands, the calendar on.
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Save));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Cancel));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Add));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Edit));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Delete));
  // The calendar button is on only while entering, and the navigator is off so the pending record
  // cannot be left by moving to another row.
  EXPECT_TRUE(Control<QToolButton>("CalendarSpeedButton")->isEnabled());
  EXPECT_FALSE(Control<TItemNavigator>("DBNavigator")->isEnabled());

  Type("FSerialNumber", "KM-12");
  // The first record in a folder gets record number 1; the count below checks folder key, the
  // filled-in name, the typed serial and that number in one row.
  Click(TSidebarEntry::Save);
  EXPECT_EQ(Position(), "1 of 1");
  EXPECT_EQ(EditState(), "Browse");
  EXPECT_EQ(BaseOf(Form().FieldControl("FItem")), QColor(Qt::white));
  EXPECT_TRUE(Edit("FItem")->isReadOnly());
  EXPECT_EQ(Count("Items", "FItemFolderKey = ? and FItem = 'Coins 1999' and FSerialNumber = 'KM-12' "
                           "and FRecordNumber = 1", {folder}), 1);
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Add));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Delete));
  // Back in browse the calendar button is off again.
  EXPECT_FALSE(Control<QToolButton>("CalendarSpeedButton")->isEnabled());

  // From the View All page the new row starts empty.
  Page(ViewAllPage);
  Click(TSidebarEntry::Add);
  EXPECT_EQ(Shown("FItem"), "");
  EXPECT_EQ(EditState(), "Insert");
  // Cancel gives up the empty record, so the folder still holds the one saved item.
  Click(TSidebarEntry::Cancel);
  EXPECT_EQ(Position(), "1 of 1");
}

TEST_F(ItemFormTest, ANewRecordIsNumberedAboveTheHighestAfterAnEditedOneKeepsItsNumber) {
  const int folder = AddFolder(QStringLiteral("Stamps"));
  QList<int> keys;
  // The second argument is stored as the record number, so the five items carry numbers 1 to 5 and
  // keys[2] is the item numbered 3.
  for (int n = 1; n <= 5; ++n) keys << AddItem(folder, n, QStringLiteral("item %1").arg(n));
  OpenFolder(QStringLiteral("Stamps"));
  EXPECT_EQ(Position(), "1 of 5");
  // Two Next steps from the first row reach the third item.
  Menu(TCommand::NextRecord);
  Menu(TCommand::NextRecord);
  EXPECT_EQ(Shown("FItem"), "item 3");
  Click(TSidebarEntry::Edit);
  EXPECT_EQ(EditState(), "Edit");
  Type("FDescription", "edited");
  Click(TSidebarEntry::Save);
  EXPECT_EQ(Position(), "3 of 5");
  // Saving an edited record keeps its number (3 here) instead of renumbering it.
  EXPECT_EQ(ItemValue(keys[2], "FRecordNumber").toInt(), 3);
  EXPECT_EQ(ItemValue(keys[2], "FDescription").toString(), "edited");

  // The new record takes the highest number plus one: 5 + 1 = 6, and it lands at the end, so the
  // position reads 6 of 6.
  Click(TSidebarEntry::Add);
  Type("FItem", "new one");
  Click(TSidebarEntry::Save);
  EXPECT_EQ(Position(), "6 of 6");
  EXPECT_EQ(Exec("Select FRecordNumber from Items where FItem = 'new one'").toInt(), 6);
  // The rowset's own highest number must also move to 6, so that a following Add would get 7
  // rather than 6 again.
  EXPECT_EQ(Form().Rowset().HighestRecordNumber(), 6);
}

TEST_F(ItemFormTest, OpeningAFolderNumbersUnnumberedItemsByTheirKeysAndShowsThemInThatOrder) {
  const int folder = AddFolder(QStringLiteral("Old"));
  // A null number and, on the next line, a number of 0 both count as unnumbered; opening the
  // folder gives each item its key as its number.
  const int a = AddItem(folder, QVariant(), QStringLiteral("first"));
  const int b = AddItem(folder, 0, QStringLiteral("second"));
  const int c = AddItem(folder, QVariant(), QStringLiteral("third"));
  OpenFolder(QStringLiteral("Old"));
  EXPECT_EQ(Position(), "1 of 3");
  QStringList seen;
  // Three reads with three Next steps: the third Next is pressed on the last row and must keep it.
  for (int i = 0; i < 3; ++i) {
    seen << Shown("FItem");
    Menu(TCommand::NextRecord);
  }
  EXPECT_EQ(seen, QStringList({"first", "second", "third"}));
  // Next on the last row keeps the last row.
  EXPECT_EQ(Position(), "3 of 3");
  EXPECT_FALSE(MenuOn(TCommand::NextRecord));
  // Each of the three items now carries its own key as its record number, which is what fixes the
  // order seen above.
  for (int key : {a, b, c}) EXPECT_EQ(ItemValue(key, "FRecordNumber").toInt(), key);
}

TEST_F(ItemFormTest, AFolderWhoseItemsCannotBeReadIsNotShownUnderItsName) {
  // Opening and closing "Coins" first leaves the form holding that folder, so the test can see
  // whether it wrongly stays behind under a new name.
  AddFolder(QStringLiteral("Coins"));
  OpenFolder(QStringLiteral("Coins"));
  Click(TSidebarEntry::Close);
  // The repair of the unnumbered item fails.
  const int stamps = AddFolder(QStringLiteral("Stamps"));
  AddItem(stamps, QVariant(), QStringLiteral("penny black"));
  // The trigger aborts every update on Items, so the numbering of the unnumbered "penny black"
  // fails while the folder opens.
  Exec("Create Trigger refuse Before Update On Items Begin Select Raise(Abort, 'disk is full'); End");
  // The folder list is reloaded so that "Stamps", added after the list was built, can be chosen.
  Main->LoadFolderTree();
  QListWidget& list = *Main->FolderForm().FolderTree;
  list.setCurrentItem(list.findItems(QStringLiteral("Stamps"), Qt::MatchExactly).value(0));
  // OK is queued for the error message the failed opening is expected to show.
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Open);
  ASSERT_EQ(Desktop.Messages().size(), 1);
  EXPECT_TRUE(Desktop.Messages().last().contains("disk is full"));
  // Not the empty "Coins" under the caption "Stamps", where a new item would land in "Coins".
  EXPECT_EQ(Main->TopScreen(), FolderScreen);
  EXPECT_EQ(Form().windowTitle(), "Coins");
}

TEST_F(ItemFormTest, AnEmptyFirstFieldIsRefusedUnderItsCaptionAndTheRecordKeepsWhatWasTyped) {
  // The second argument picks the "Coins" label set, whose caption for the first field is
  // "Series"; the refusal names that caption, not FItem.
  AddFolder(QStringLiteral("My Coins"), QStringLiteral("Coins"));
  OpenFolder(QStringLiteral("My Coins"));
  Click(TSidebarEntry::Add);
  // Typing an empty text clears the folder name that Add put there.
  Type("FItem", "");
  Type("FMaker", "a dealer");
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Save);
  ASSERT_EQ(Desktop.Messages().size(), 1);
  EXPECT_EQ(Desktop.Messages().last(), "Series is a required field");
  EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Information);
  EXPECT_EQ(EditState(), "Insert");
  EXPECT_EQ(Shown("FMaker"), "a dealer");
  // The refused save stores nothing, and the record stays in Insert with the other typed field
  // intact.
  EXPECT_EQ(Count("Items"), 0);

  // Leaving the page stores the record; a refused save lands on the Items page again.
  Desktop.AnswerButton(TButton::OK);
  // Changing the page first tries to save; with FItem still empty the save is refused and the
  // Items page is shown again.
  Page(TotalsPage);
  EXPECT_EQ(Form().ActivePage(), ItemsPage);
  EXPECT_EQ(EditState(), "Insert");
  Type("FItem", "1909 S VDB");
  // With FItem filled in, the same page change saves the record and is allowed to go through.
  Page(TotalsPage);
  EXPECT_EQ(Form().ActivePage(), TotalsPage);
  EXPECT_EQ(Count("Items", "FItem = '1909 S VDB' and FMaker = 'a dealer'"), 1);
}

TEST_F(ItemFormTest, RefusedValuesAreNamedAndTheFocusStaysInTheField) {
  const int folder = AddFolder(QStringLiteral("Cards"));
  // The two trailing values are stored as quantity 1 and price 2.5, the values checked after the
  // saves below.
  const int key = AddItem(folder, 1, QStringLiteral("rookie"), 1, 2.5);
  OpenFolder(QStringLiteral("Cards"));
  EXPECT_EQ(Shown("FPrice"), "$2.50");  // money shows in the user's currency while browsing
  Click(TSidebarEntry::Edit);
  EXPECT_EQ(Shown("FPrice"), "2.5");  // and is edited as a plain number

  Desktop.AnswerButton(TButton::OK);
  // A text that is not a number is refused as soon as it is typed: an Error message names the
  // field by its caption, and the text stays so it can be corrected.
  Type("FQty", "abc");
  ASSERT_EQ(Desktop.Messages().size(), 1);
  EXPECT_EQ(Desktop.Messages().last(), "'abc' is not a valid floating point value for field 'Quantity'");
  EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Error);
  EXPECT_EQ(Shown("FQty"), "abc");
  // Saving asks the same question and stores nothing.
  Desktop.AnswerButton(TButton::OK);
  // Save checks the field again, shows a second message and keeps the old quantity of 1.0 in the
  // database.
  Click(TSidebarEntry::Save);
  EXPECT_EQ(Desktop.Messages().size(), 2);
  EXPECT_EQ(EditState(), "Edit");
  EXPECT_DOUBLE_EQ(ItemValue(key, "FQty").toDouble(), 1.0);

  Type("FQty", "3");
  // Once the quantity is valid the save goes through, and the price edited as 2.5 is stored
  // unchanged.
  Click(TSidebarEntry::Save);
  EXPECT_DOUBLE_EQ(ItemValue(key, "FQty").toDouble(), 3.0);
  EXPECT_DOUBLE_EQ(ItemValue(key, "FPrice").toDouble(), 2.5);

  // No more can be typed than a column holds: FContact holds 25, the number fields take 7.
  EXPECT_EQ(Edit("FContact")->maxLength(), 25);
  // The limits of the number field and of FItem are checked in Edit state; Cancel afterwards
  // leaves the record as saved.
  Click(TSidebarEntry::Edit);
  EXPECT_EQ(Edit("FQty")->maxLength(), 7);
  EXPECT_EQ(Edit("FItem")->maxLength(), 255);
  Click(TSidebarEntry::Cancel);
}

TEST_F(ItemFormTest, NumbersAreShownAndReadTheWayTheUserWritesThem) {
  // The German locale applies for as long as this object lives, which here is the whole test.
  const TPinnedLocale german(QStringLiteral("de_DE"));
  const int folder = AddFolder(QStringLiteral("Karten"));
  // Quantity 2.5, price 1234.5 and estimated value 0.75, each shown below with a comma as the
  // decimal sign.
  const int key = AddItem(folder, 1, QStringLiteral("rookie"), 2.5, 1234.5, 0.75);
  OpenFolder(QStringLiteral("Karten"));
  EXPECT_EQ(Shown("FQty"), "2,5");
  // In browse the price is a currency string with two decimals in the pinned locale; in Edit it
  // becomes the plain number "1234,5".
  EXPECT_EQ(Shown("FPrice"), QLocale().toCurrencyString(1234.5, QString(), 2));
  Click(TSidebarEntry::Edit);
  EXPECT_EQ(Shown("FQty"), "2,5");
  EXPECT_EQ(Shown("FPrice"), "1234,5");
  EXPECT_EQ(Shown("FEstimatedValue"), "0,75");

  // "1.234" is a thousand and more here, not one and a bit; a plain "." still counts as the
  // decimal point where the German reading makes no sense of it.
  Type("FPrice", "1.234");
  // "1.234" reads as 1234 because the dot is the German thousands separator; in "12.50" the group
  // after the dot has two digits, not three, so the dot is taken as the decimal point, giving
  // 12.5.
  Type("FEstimatedValue", "12.50");
  Click(TSidebarEntry::Save);
  // The joined messages are printed if any appear, so a refused value is named in the failure
  // output.
  EXPECT_TRUE(Desktop.Messages().isEmpty()) << Desktop.Messages().join('|').toStdString();
  EXPECT_EQ(ItemValue(key, "FPrice"), QVariant(1234.0));
  EXPECT_EQ(ItemValue(key, "FEstimatedValue"), QVariant(12.5));
  EXPECT_EQ(ItemValue(key, "FQty"), QVariant(2.5));  // shown as "2,5" and left alone: unchanged
}

TEST_F(ItemFormTest, DatesShowTheirWholeYearOnTheItemsPageAndInTheGrid) {
  const int folder = AddFolder(QStringLiteral("Stamps"));
  const int older = AddItem(folder, 1, QStringLiteral("penny black"));
  const int newer = AddItem(folder, 2, QStringLiteral("airmail"));
  Exec("Update Items set FDateAcquired = '1850-03-04' where FItemKey = ?", {older});
  // One date is stored without a time and one with a time of day; both are shown with the full
  // four-digit year.
  Exec("Update Items set FDateAcquired = '1950-03-04 10:15:00' where FItemKey = ?", {newer});
  OpenFolder(QStringLiteral("Stamps"));
  EXPECT_EQ(Shown("FDateAcquired"), "3/4/1850");
  Menu(TCommand::NextRecord);
  EXPECT_EQ(Shown("FDateAcquired"), "3/4/1950");

  Page(ViewAllPage);
  int dateColumn = -1;
  // The date column is found by its field name rather than by a fixed index, so a change in the
  // grid's field order does not break the test.
  for (int i = 0; i < TItemGridModel::FieldCount; ++i)
    if (TItemGridModel::FieldName(i) == "FDateAcquired") dateColumn = i;
  ASSERT_GE(dateColumn, 0);
  QAbstractItemModel* model = Control<QTableView>("DBGrid")->model();
  EXPECT_EQ(model->index(0, dateColumn).data().toString(), "3/4/1850");
  EXPECT_EQ(model->index(1, dateColumn).data().toString(), "3/4/1950");
  {
    // Only inside this block does the grid show the German day-first form with dots; outside it
    // the first format applies again.
    const TPinnedLocale german(QStringLiteral("de_DE"));
    EXPECT_EQ(model->index(0, dateColumn).data().toString(), "04.03.1850");
  }
  // Nothing about the stored text changes.
  EXPECT_EQ(ItemValue(newer, "FDateAcquired").toString(), "1950-03-04 10:15:00");
}

TEST_F(ItemFormTest, AFailingWriteIsReportedInPlainWordsAndTheRecordStaysInEditing) {
  const int folder = AddFolder(QStringLiteral("Locked"));
  const int key = AddItem(folder, 1, QStringLiteral("vase"));
  // The trigger aborts every update on Items, so the save below is made to fail inside the
  // database.
  Exec("Create Trigger refuse Before Update On Items Begin Select Raise(Abort, 'disk is full'); End");
  OpenFolder(QStringLiteral("Locked"));
  Click(TSidebarEntry::Edit);
  Type("FItem", "vase, blue");
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Save);
  ASSERT_EQ(Desktop.Messages().size(), 1);
  // The message starts with a plain sentence and still carries the database's own reason.
  EXPECT_TRUE(Desktop.Messages().last().startsWith("The record could not be saved."));
  EXPECT_TRUE(Desktop.Messages().last().contains("disk is full"));
  // After the failure the record stays in Edit with the typed text on screen, the old text in the
  // database and Save still on, so the save can be tried again.
  EXPECT_EQ(EditState(), "Edit");
  EXPECT_EQ(Shown("FItem"), "vase, blue");
  EXPECT_EQ(ItemValue(key, "FItem").toString(), "vase");
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Save));
}

TEST_F(ItemFormTest, DeletingTheOnlyRecordAsksFirstAndRemovesItsPictureRows) {
  const int folder = AddFolder(QStringLiteral("Dolls"));
  const int other = AddFolder(QStringLiteral("Other"));
  const int key = AddItem(folder, 1, QStringLiteral("porcelain doll"));
  const int kept = AddItem(other, 1, QStringLiteral("kept"));
  const QString picture = Temp.File("doll.jpg");
  // Two picture rows belong to the item being deleted; the item in the other folder below points
  // at the same file name.
  for (const QString& file : {picture, Temp.File("doll2.jpg")})
    Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)", {folder, key, file});
  // This row shares the file name but not the item key, so only rows matching the deleted item's
  // key may go.
  Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)", {other, kept, picture});
  OpenFolder(QStringLiteral("Dolls"));

  // Answering No to the Yes/No question leaves the item, its pictures and the position untouched.
  Desktop.AnswerButton(TButton::No);
  Click(TSidebarEntry::Delete);
  EXPECT_EQ(Desktop.Messages().last(), "Delete 'porcelain doll'.  Are you sure?");
  EXPECT_EQ(Desktop.Calls().last().Buttons, TButtons::YesNo);
  EXPECT_EQ(Count("Items", "FItemKey = ?", {key}), 1);
  EXPECT_EQ(Position(), "1 of 1");

  // With Yes the only item goes: the position falls to 0 of 0, the fields empty and Delete and the
  // buy/sell link are turned off.
  Desktop.AnswerButton(TButton::Yes);
  Click(TSidebarEntry::Delete);
  EXPECT_EQ(Position(), "0 of 0");
  EXPECT_EQ(Shown("FItem"), "");
  EXPECT_EQ(Count("Items", "FItemKey = ?", {key}), 0);
  EXPECT_EQ(Count("Images", "FItemKey = ?", {key}), 0);
  EXPECT_EQ(Count("Images", "FItemKey = ?", {kept}), 1);
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Delete));
  EXPECT_FALSE(Control<TClickLabel>("BuySell")->isEnabled());
}

TEST_F(ItemFormTest, ClosingWithUnsavedChangesOffersSaveDiscardOrStay) {
  struct TCase {
    const char* Button;
    const char* Typed;
    bool Closes;
    int Stored;  // items stored afterwards
  };
  const TCase cases[] = {
      {"Yes", "saved coin", true, 1},     // "Save and Close"
      {"Yes", "", false, 0},              // the save is refused: the screen stays
      {"No", "discarded coin", true, 0},  // "Discard Changes and Close"
      {"CancelBtn", "kept coin", false, 0},
  };
  // Each case empties the Items and Folders tables first, so the stored count belongs to that case
  // alone.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Button) + " " + c.Typed);
    Exec("Delete from Items");
    Exec("Delete from Folders");
    AddFolder(QStringLiteral("Coins 1999"));
    OpenFolder(QStringLiteral("Coins 1999"));
    Click(TSidebarEntry::Add);
    Type("FItem", QString::fromLatin1(c.Typed));
    Type("FCity", "Denver");
    QString prompt;
    // The handler records the question's text and presses the case's button on the next modal
    // dialog.
    Desktop.AnswerModal([&prompt, button = c.Button](QDialog& d) {
      prompt = d.findChild<QLabel*>("Prompt")->text();
      d.findChild<QPushButton*>(button)->click();
    });
    // With an empty FItem the Yes save is refused, so an OK answer is queued for the
    // required-field message as well.
    if (QString::fromLatin1(c.Typed).isEmpty()) Desktop.AnswerButton(TButton::OK);  // "Item is a required field"
    Click(TSidebarEntry::Close);
    EXPECT_EQ(prompt, "Data has changed.  Save the current record and close this folder?");
    // Yes with data closes and stores 1; Yes with an empty field stays and stores 0; No closes
    // without storing; CancelBtn stays.
    EXPECT_EQ(Main->TopScreen(), c.Closes ? FolderScreen : ItemScreen);
    EXPECT_EQ(Count("Items"), c.Stored);
    // When the screen stays, Cancel and then Close leave it, so the next case starts from the
    // folder screen, which the assert below checks.
    if (!c.Closes) {
      // Still entering, with what was typed.
      EXPECT_EQ(EditState(), "Insert");
      EXPECT_EQ(Shown("FCity"), "Denver");
      Click(TSidebarEntry::Cancel);
      Click(TSidebarEntry::Close);
    }
    ASSERT_EQ(Main->TopScreen(), FolderScreen);
  }
}

TEST_F(ItemFormTest, ExitWithUnsavedChangesAsksTheSameQuestion) {
  AddFolder(QStringLiteral("Coins 1999"));
  OpenFolder(QStringLiteral("Coins 1999"));
  // The window is shown so that its visibility after Exit says whether the program actually
  // closed.
  Main->show();
  Click(TSidebarEntry::Add);
  // CancelBtn keeps the program running and the record in Insert.
  AnswerDataChanged("CancelBtn");
  Click(TSidebarEntry::Exit);
  EXPECT_TRUE(Main->isVisible());
  EXPECT_EQ(EditState(), "Insert");
  // Yes saves the record Add filled with the folder's name, so one item named "Coins 1999" is
  // stored and the window closes.
  AnswerDataChanged("Yes");
  Click(TSidebarEntry::Exit);
  EXPECT_FALSE(Main->isVisible());
  EXPECT_EQ(Count("Items", "FItem = 'Coins 1999'"), 1);
}

TEST_F(ItemFormTest, TheCalendarSetsThePurchaseDateAndCancellingChangesNothing) {
  const int folder = AddFolder(QStringLiteral("Lures"));
  const int key = AddItem(folder, 1, QStringLiteral("spinner"));
  OpenFolder(QStringLiteral("Lures"));
  // The date cannot be typed, and the calendar works only while editing.
  EXPECT_TRUE(Edit("FDateAcquired")->isReadOnly());
  EXPECT_FALSE(Control<QToolButton>("CalendarSpeedButton")->isEnabled());

  Click(TSidebarEntry::Edit);
  Type("FItem", "spinner, red");
  // Receives the date the calendar starts on; with no date in the field it is expected to be
  // today.
  QDate opened;
  Desktop.AnswerModal([&opened](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Select Date");
    auto* calendar = d.findChild<QCalendarWidget*>("Calendar");
    opened = calendar->selectedDate();
    // Choosing 9 February 2011 with OK shows "2/9/2011" month-first and is stored as "2011-02-09".
    calendar->setSelectedDate(QDate(2011, 2, 9));
    d.findChild<QPushButton*>("OKBtn")->click();
  });
  Control<QToolButton>("CalendarSpeedButton")->click();
  EXPECT_EQ(opened, QDate::currentDate());
  EXPECT_EQ(Shown("FDateAcquired"), "2/9/2011");
  EXPECT_EQ(Shown("FItem"), "spinner, red");  // typing elsewhere is untouched

  // Changing the selection and then pressing Cancel keeps the date chosen before.
  Desktop.AnswerModal([](QDialog& d) {
    d.findChild<QCalendarWidget*>("Calendar")->setSelectedDate(QDate(2000, 1, 1));
    d.findChild<QPushButton*>("CancelBtn")->click();
  });
  Control<QToolButton>("CalendarSpeedButton")->click();
  EXPECT_EQ(Shown("FDateAcquired"), "2/9/2011");
  Click(TSidebarEntry::Save);
  EXPECT_EQ(ItemValue(key, "FDateAcquired").toString(), "2011-02-09");
  EXPECT_EQ(ItemValue(key, "FItem").toString(), "spinner, red");

  // "No Date" empties the field again.
  Click(TSidebarEntry::Edit);
  // The No Date button clears the field, and the save stores a null date.
  Desktop.AnswerModal([](QDialog& d) { d.findChild<QPushButton*>("NoDateBtn")->click(); });
  Control<QToolButton>("CalendarSpeedButton")->click();
  Click(TSidebarEntry::Save);
  EXPECT_TRUE(ItemValue(key, "FDateAcquired").isNull());

  // Where the day is written first, the chosen day is still the one stored.
  const TPinnedLocale british(QStringLiteral("en_GB"));
  Click(TSidebarEntry::Edit);
  Desktop.AnswerModal([](QDialog& d) {
    d.findChild<QCalendarWidget*>("Calendar")->setSelectedDate(QDate(2011, 2, 9));
    d.findChild<QPushButton*>("OKBtn")->click();
  });
  Control<QToolButton>("CalendarSpeedButton")->click();
  // Under the British locale the same day is shown day-first, and the stored text is the same ISO
  // date as before.
  EXPECT_EQ(Shown("FDateAcquired"), "09/02/2011");
  Click(TSidebarEntry::Save);
  EXPECT_EQ(ItemValue(key, "FDateAcquired").toString(), "2011-02-09");
}

TEST_F(ItemFormTest, NavigationFollowsThePositionAndTheStateBoxIgnoresInputWhileBrowsing) {
  const int folder = AddFolder(QStringLiteral("Pins"));
  for (int n = 1; n <= 4; ++n) AddItem(folder, n, QStringLiteral("pin %1").arg(n));
  // Only the first pin has a state, so moving to another row must clear what the state box shows.
  Exec("Update Items set FState = 'CO' where FItem = 'pin 1'");
  OpenFolder(QStringLiteral("Pins"));
  EXPECT_EQ(Shown("FState"), "CO");
  // On the first row First and Prior are off in the menu and the navigator's First button is off
  // too, while Last is on.
  EXPECT_FALSE(MenuOn(TCommand::FirstRecord));
  EXPECT_FALSE(MenuOn(TCommand::PreviousRecord));
  EXPECT_TRUE(MenuOn(TCommand::LastRecord));
  EXPECT_FALSE(Control<TItemNavigator>("DBNavigator")->Button(TItemNavigator::First)->isEnabled());

  // The navigator's Last button reaches pin 4, whose empty state empties the box; Next is then
  // off.
  Control<TItemNavigator>("DBNavigator")->Button(TItemNavigator::Last)->click();
  EXPECT_EQ(Position(), "4 of 4");
  EXPECT_EQ(Shown("FItem"), "pin 4");
  EXPECT_EQ(Shown("FState"), "");
  EXPECT_FALSE(MenuOn(TCommand::NextRecord));
  Control<TItemNavigator>("DBNavigator")->Button(TItemNavigator::Prior)->click();
  EXPECT_EQ(Shown("FItem"), "pin 3");
  Menu(TCommand::FirstRecord);
  EXPECT_EQ(Position(), "1 of 4");

  // Choosing from the state list while browsing changes nothing.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // A Down key sent to the combo in browse would normally step to another list entry; the form
  // must leave the value at "CO".
  QCoreApplication::sendEvent(Control<QComboBox>("FState"), &down);
  EXPECT_EQ(Shown("FState"), "CO");

  // Moving off an edited record stores it first.
  Click(TSidebarEntry::Edit);
  // After Edit, a new state followed by Next saves the record, returns to Browse and moves to 2 of
  // 4.
  Control<QComboBox>("FState")->setCurrentText("WY");
  Menu(TCommand::NextRecord);
  EXPECT_EQ(Position(), "2 of 4");
  EXPECT_EQ(EditState(), "Browse");
  EXPECT_EQ(Exec("Select FState from Items where FItem = 'pin 1'").toString(), "WY");
}

TEST_F(ItemFormTest, WebSearchAndBuySellOpenTheirAddresses) {
  const int folder = AddFolder(QStringLiteral("Books"));
  // The name holds a space, an ampersand and a hash so the search address must escape each of
  // them.
  AddItem(folder, 1, QStringLiteral("Tom & Jerry #1"));
  OpenFolder(QStringLiteral("Books"));
  EXPECT_EQ(Control<TClickLabel>("GoogleSearch")->statusTip(), GetMessage(1618));
  EXPECT_EQ(Control<TClickLabel>("BuySell")->statusTip(), GetMessage(1619));

  ClickLabel(Control<TClickLabel>("GoogleSearch"));
  ASSERT_EQ(Desktop.OpenedUrls().size(), 1);
  // Fully encoded, "Tom & Jerry #1" becomes Tom%20%26%20Jerry%20%231: space as %20, & as %26 and #
  // as %23.
  EXPECT_EQ(Desktop.OpenedUrls().last().toString(QUrl::FullyEncoded),
            "https://duckduckgo.com/?q=Tom%20%26%20Jerry%20%231");
  // The picture next to the buy/sell text opens a fixed address, while the text itself shows a
  // message that OK answers.
  ClickLabel(Control<TClickLabel>("BuySellImage"));
  EXPECT_EQ(Desktop.OpenedUrls().last().toString(), "https://www.ebay.com/b/Collectibles/1");
  Desktop.AnswerButton(TButton::OK);
  ClickLabel(Control<TClickLabel>("BuySell"));
  EXPECT_EQ(Desktop.Messages().last(), GetMessage(37));

  // An empty first field searches for nothing.
  Click(TSidebarEntry::Edit);
  // With FItem emptied while editing, clicking the search caption opens nothing: the count of
  // opened addresses stays at 2.
  Type("FItem", "");
  ClickLabel(Control<TClickLabel>("GoogleLabel"));
  EXPECT_EQ(Desktop.OpenedUrls().size(), 2);
  Click(TSidebarEntry::Cancel);
}

TEST_F(ItemFormTest, TheStateBoxShowsAStoredValueWholeAndLimitsOnlyWhatIsNewlyTyped) {
  struct TCase {
    const char* Stored;
    bool SelectAll;      // else the cursor goes to the end
    int Backspaces;
    const char* Typed;
    const char* Saved;
  };
  const TCase cases[] = {
      {"Ontario", false, 0, "", "Ontario"},       // edited and saved untouched
      {"Ontario", false, 4, "xyz", "Ontxy"},      // shortened, then two new characters at most
      {"Ontario", true, 0, "Quebec", "Qu"},       // replaced: a two-letter code again
      {"", false, 0, "ONT", "ON"},
  };
  const int folder = AddFolder(QStringLiteral("Provinces"));
  const int key = AddItem(folder, 1, QStringLiteral("plate"));
  OpenFolder(QStringLiteral("Provinces"));
  // The combo's line edit receives the key presses directly, as typing into the box would.
  QLineEdit* edit = Control<QComboBox>("FState")->lineEdit();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored + std::string(" + ") + c.Typed);
    // Each case writes the stored value straight to the table and then closes and reopens the
    // folder, so the form reads it fresh.
    Exec("Update Items set FState = ? where FItemKey = ?", {QString::fromLatin1(c.Stored), key});
    Click(TSidebarEntry::Close);
    OpenFolder(QStringLiteral("Provinces"));
    EXPECT_EQ(Shown("FState"), QString(c.Stored));

    Click(TSidebarEntry::Edit);
    EXPECT_EQ(Shown("FState"), QString(c.Stored));
    if (c.SelectAll) edit->selectAll();
    else edit->end(false);
    for (int n = 0; n < c.Backspaces; ++n) {
      QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
      QCoreApplication::sendEvent(edit, &back);
    }
    for (const QChar ch : QString::fromLatin1(c.Typed)) {
      // Each key press carries the upper-case key code and the character itself as text, as a real
      // keyboard sends them.
      QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(Shown("FState"), QString(c.Saved));
    Click(TSidebarEntry::Save);
    EXPECT_EQ(EditState(), "Browse");
    EXPECT_EQ(ItemValue(key, "FState").toString(), QString(c.Saved));
    // After the save the box shows the same value as the database.
    EXPECT_EQ(Shown("FState"), QString(c.Saved));
  }
}

// A column widened on View All and then Exit: the arrangement is stored at program end too,
// not only when the page or the folder is left.
TEST_F(ItemFormTest, TheViewAllArrangementIsStoredWhenTheProgramEndsOnThatPage) {
  const int folder = AddFolder("Coins");
  AddItem(folder, 1, "Penny");
  OpenFolder("Coins");
  Main->show();
  Page(ViewAllPage);
  QHeaderView* header = Control<QTableView>("DBGrid")->horizontalHeader();
  // The section at visual position 0 is widened to 217; logicalIndex maps that position to its
  // model column.
  header->resizeSection(header->logicalIndex(0), 217);
  ASSERT_EQ(Form().ActivePage(), ViewAllPage);
  // The close must succeed and write the layout while the View All page is still active.
  ASSERT_TRUE(Main->close());
  // The layout is read back for this folder; its first entry must carry the new width of 217.
  const std::optional<TFolderLayout> stored = LoadColumnLayout(Main->Database().Connection(), folder);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)[0].Width, 217);
}
