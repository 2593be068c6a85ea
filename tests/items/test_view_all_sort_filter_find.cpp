// The View All grid, sort, filter and find as the user reaches them: through the main
// window's menus, the real dialogs (answered by the scripted desktop) and the grid itself.
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>

#include "ItemFormFixture.h"
#include "widgets/voFindDialog.h"
#include "base/voMessages.h"
#include "data/folders/voColumnLayout.h"
#include "support/TPinnedLocale.h"

namespace {

// Fixture for the View All tests: a folder "Coins" with five items. Three makers differ only in
// case (Acme, acme, ACME), and "Penny" and "penny" differ only in case, so case-blind filter, sort
// and find each give one clear answer.
class ViewAllSortFilterFind : public ItemFormTest {
protected:
  void SetUp() override {
    ItemFormTest::SetUp();
    // The folder's key is kept for Add and for the queries that check stored rows.
    Folder = AddFolder(QStringLiteral("Coins"));
    // Under "Generic": "Manufacturer" is FCountry, "Quantity" FQty, "Purchase Date" FDateAcquired.
    Add(1, "Penny", "Acme", 5, "2010-05-01");
    Add(2, "Dime", "acme", 12, "2009-01-02");
    Add(3, "Nickel", "Zenith", 20, "2011-03-04");
    // Quarter has no purchase date, so the date sorts show where a null lands.
    Add(4, "Quarter", "ACME", 9, {});
    Add(5, "penny", "Other", 1, "2008-07-08");
  }
  // Inserts straight through SQL with an explicit record number, bypassing the form, into the
  // fixture's folder.
  void Add(int number, const char* item, const char* maker, double qty, const QVariant& date) {
    Exec(QStringLiteral("Insert into Items (FRecordNumber, FItemFolderKey, FItem, FCountry, FQty, FDateAcquired) "
                        "values (?, ?, ?, ?, ?, ?)"),
         {number, Folder, item, maker, qty, date});
  }
  QTableView* Grid() { return Control<QTableView>("DBGrid"); }
  // Reads column 0 (FItem) of every grid row in display order, so sort and filter results read as
  // item names.
  QStringList GridItems() {
    QStringList items;
    for (int row = 0; row < Grid()->model()->rowCount(); ++row)
      items << Grid()->model()->index(row, 0).data().toString();
    return items;
  }
  // The item name of the rowset's current record, which may differ from the grid's clicked row.
  QString Current() { return Form().Rowset().CurrentRecord().Value(QStringLiteral("FItem")).toString(); }
  // A column's field at a position of the grid, and its width.
  int FieldAt(int position) { return Grid()->horizontalHeader()->logicalIndex(position); }

  // Set in SetUp and used by Add and by the checks on stored rows.
  int Folder = 0;
};

}  // namespace

TEST_F(ViewAllSortFilterFind, FilterWithTwoAndRowsThenSortByADateAndRemoveTheFilter) {
  OpenFolder(QStringLiteral("Coins"));
  Page(ViewAllPage);
  // Each dialog answer is queued before Menu, since the modal dialog opens and runs inside that
  // call.
  ASSERT_TRUE(MenuOn(TCommand::Filter));
  Desktop.AnswerModal([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Filter");
    // Opening the folder unchecked every row.
    EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBox1")->isChecked());
    d.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    auto* label1 = d.findChild<QComboBox*>("LabelCombo1");
    EXPECT_EQ(label1->itemText(0), "Address") << "captions in alphabetical order";
    label1->setCurrentIndex(label1->findText(QStringLiteral("Manufacturer")));
    d.findChild<QLineEdit*>("Value1")->setText(QStringLiteral("ACME"));
    // The criteria read Manufacturer = "ACME" AND Quantity > 6. "ACME" matches Acme, acme and ACME
    // (Penny, Dime, Quarter), and only Dime (12) and Quarter (9) exceed 6.
    d.findChild<QComboBox*>("AndOrCombo1")->setCurrentText(QStringLiteral("AND"));
    d.findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    auto* label2 = d.findChild<QComboBox*>("LabelCombo2");
    label2->setCurrentIndex(label2->findText(QStringLiteral("Quantity")));
    d.findChild<QComboBox*>("ComparisonCombo2")->setCurrentText(QStringLiteral(">"));
    d.findChild<QLineEdit*>("Value2")->setText(QStringLiteral("6"));
    d.findChild<QPushButton*>("ApplyFilterBtn")->click();
    d.findChild<QPushButton*>("DoneBtn")->click();
  });
  Menu(TCommand::Filter);
  EXPECT_EQ(GridItems(), (QStringList{"Dime", "Quarter"}));
  EXPECT_EQ(Position(), "1 of 2 (Filter = On)");

  // Advanced Sort by the date, descending; the filter stays.
  Desktop.AnswerModal([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Sort");
    d.findChild<QComboBox*>("SortComboBox")->setCurrentText(QStringLiteral("Purchase Date"));
    d.findChild<QCheckBox*>("DescendingCheckBox")->setChecked(true);
    d.findChild<QPushButton*>("Sort")->click();
    d.findChild<QPushButton*>("DoneBtn")->click();
  });
  Menu(TCommand::AdvancedSort);
  // Descending by date puts Dime (2009-01-02) first and Quarter, with its null date, last.
  EXPECT_EQ(GridItems(), (QStringList{"Dime", "Quarter"}));
  Menu(TCommand::RemoveFilter);
  // Removing the filter brings back all five rows in record-number order, with the position text
  // no longer marking a filter.
  EXPECT_EQ(GridItems(), (QStringList{"Penny", "Dime", "Nickel", "Quarter", "penny"}));
  EXPECT_EQ(Position(), "1 of 5");
  Desktop.AnswerModal([](QDialog& d) {
    d.findChild<QComboBox*>("SortComboBox")->setCurrentText(QStringLiteral("Purchase Date"));
    EXPECT_TRUE(d.findChild<QCheckBox*>("DescendingCheckBox")->isChecked()) << "kept from the last use";
    d.findChild<QCheckBox*>("DescendingCheckBox")->setChecked(false);
    d.findChild<QPushButton*>("Sort")->click();
    d.findChild<QPushButton*>("DoneBtn")->click();
  });
  Menu(TCommand::AdvancedSort);
  // Ascending puts Quarter's null date first, then penny 2008, Dime 2009, Penny 2010 and Nickel
  // 2011.
  EXPECT_EQ(GridItems(), (QStringList{"Quarter", "penny", "Dime", "Penny", "Nickel"}));
  Menu(TCommand::SortDown);
  // Sort Down orders by the grid's first column descending, with "Penny" and "penny" side by side.
  EXPECT_EQ(GridItems(), (QStringList{"Quarter", "Penny", "penny", "Nickel", "Dime"})) << "case ignored";
  Menu(TCommand::UndoSort);
  // Undo Sort returns to record-number order.
  EXPECT_EQ(GridItems(), (QStringList{"Penny", "Dime", "Nickel", "Quarter", "penny"}));

  // The filter rows were unchecked when the filter went; a bad number keeps its focus.
  Desktop.AnswerModal([](QDialog& d) {
    EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_EQ(d.findChild<QComboBox*>("LabelCombo2")->currentText(), "Quantity") << "the position is kept";
    d.findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    d.findChild<QLineEdit*>("Value2")->setText(QStringLiteral("six"));
    d.findChild<QPushButton*>("ApplyFilterBtn")->click();
    EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>("Value2"));
    d.findChild<QPushButton*>("DoneBtn")->click();
  });
  // OK is queued for the message box the bad number raises while the filter dialog is open.
  Desktop.AnswerButton(TButton::OK);
  Menu(TCommand::Filter);
  EXPECT_EQ(Desktop.Messages().last(), "Invalid number");
  // No filter was applied, so all five rows remain.
  EXPECT_EQ(Position(), "1 of 5");
}

TEST_F(ViewAllSortFilterFind, FindWrapsRoundHighlightsAndClosingTheDialogClearsIt) {
  OpenFolder(QStringLiteral("Coins"));
  ASSERT_TRUE(MenuOn(TCommand::Find));
  Menu(TCommand::Find);
  TFindDialog& find = Main->FindDialog();
  ASSERT_TRUE(find.isVisible());
  find.SetFindText(QStringLiteral("PENNY"));
  QStringList walked;
  // Each press moves to the next case-blind hit: Penny at 1, penny at 5, then a wrap back to
  // record 1.
  for (int press = 0; press < 3; ++press) {
    find.FindNextClick();
    walked << Current() + " " + Position();
  }
  EXPECT_EQ(walked, (QStringList{"Penny 1 of 5", "penny 5 of 5", "Penny 1 of 5"}));
  const auto yellow = [&](const char* column) {
    return Form().FieldControl(QLatin1String(column))->palette().color(QPalette::Base) == QColor(Qt::yellow);
  };
  EXPECT_TRUE(yellow("FItem"));
  EXPECT_FALSE(yellow("FCountry"));
  // Searching up from Penny at record 1 wraps to penny at record 5.
  find.SetDown(false);
  find.FindNextClick();
  EXPECT_EQ(Current(), "penny");
  // Cancel closes the dialog and clears the highlight.
  find.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_FALSE(yellow("FItem"));

  // No hit: the message headed "Find", and the record stays.
  Menu(TCommand::Find);
  find.SetFindText(QStringLiteral("Florin"));
  Desktop.AnswerButton(TButton::OK);
  // No record matches, so the queued OK answers the "not found" message and the current record
  // does not move.
  find.FindNextClick();
  EXPECT_EQ(Desktop.Messages().last(), "Florin not found");
  EXPECT_EQ(Current(), "penny");
  find.close();
}

TEST_F(ViewAllSortFilterFind, TheArrangementSurvivesClosingAndReopeningTheDatabase) {
  OpenFolder(QStringLiteral("Coins"));
  Page(ViewAllPage);
  QHeaderView* header = Grid()->horizontalHeader();
  // In the default arrangement, field 0 sits at position 0.
  EXPECT_EQ(FieldAt(0), 0);
  // The comments first, 150 wide; Setup Columns hides the column now at position 3.
  header->moveSection(header->visualIndex(27), 0);
  header->resizeSection(27, 150);
  const int fitted = header->sectionSize(1);
  Desktop.AnswerModal([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Setup Columns");
    EXPECT_EQ(d.findChild<QCheckBox*>("CheckBox1")->text(), "Comments and Missing Parts");
    // The check boxes follow the positions from 1, so CheckBox1 is field 27 and CheckBox3 is
    // position 3, now field 1.
    d.findChild<QCheckBox*>("CheckBox3")->setChecked(false);
    d.findChild<QPushButton*>("OKBtn")->click();
  });
  Menu(TCommand::SelectColumns);
  EXPECT_TRUE(header->isSectionHidden(1));
  Page(ItemsPage);
  // Each stored value is field × 65536 + width. The 16777216 term appears on the shown column and
  // not on the hidden one, so field 27 at width 150 stores 16777216 + 27 × 65536 + 150.
  EXPECT_EQ(Exec(QStringLiteral("Select column1 from Folders where FFOLDERKEY = ?"), {Folder}).toInt(),
            16777216 + 27 * 65536 + 150);
  EXPECT_EQ(Exec(QStringLiteral("Select column3 from Folders where FFOLDERKEY = ?"), {Folder}).toInt(),
            1 * 65536 + fitted) << "hidden, with the width it had";

  // Closing the screen and the program, then starting again.
  Click(TSidebarEntry::Close);
  // A new TMain on the same desktop and registry stands in for a restart, and OpenLastDatabase
  // opens the database again.
  Main.reset();
  Main = std::make_unique<TMain>(Desktop, Registry);
  Main->OpenLastDatabase();
  OpenFolder(QStringLiteral("Coins"));
  Page(ViewAllPage);
  header = Grid()->horizontalHeader();
  EXPECT_EQ(FieldAt(0), 27);
  EXPECT_EQ(header->sectionSize(27), 150);
  EXPECT_TRUE(header->isSectionHidden(1));
  // The order 27, 0, 1, … comes back. Hidden field 1 still keeps position 2, so position 1 is
  // field 0.
  EXPECT_EQ(FieldAt(1), 0);

  // Restore Defaults writes the default arrangement at once.
  Desktop.AnswerModal([](QDialog& d) {
    d.findChild<QPushButton*>("DefaultsBtn")->click();
    // Defaults refills the boxes in default order, so CheckBox2 stands for field 1, which is shown
    // again.
    EXPECT_TRUE(d.findChild<QCheckBox*>("CheckBox2")->isChecked());
    d.findChild<QPushButton*>("OKBtn")->click();
  });
  Menu(TCommand::SelectColumns);
  EXPECT_EQ(FieldAt(0), 0);
  EXPECT_FALSE(header->isSectionHidden(1));
  EXPECT_EQ(Exec(QStringLiteral("Select column1 from Folders where FFOLDERKEY = ?"), {Folder}).toInt(),
            DefaultColumnValue(1));
}

TEST_F(ViewAllSortFilterFind, ARowTypedIntoInTheGridIsSavedWithTheChecksAndNumberingOfASave) {
  OpenFolder(QStringLiteral("Coins"));
  Page(ViewAllPage);
  Click(TSidebarEntry::Add);
  // Add on the View All page enters insert state with a new last row in the grid.
  ASSERT_EQ(EditState(), "Insert");
  QAbstractItemModel* model = Grid()->model();
  const int row = model->rowCount() - 1;
  // Column 7 can be edited only on the row being inserted, not on row 0, which is browsed.
  EXPECT_TRUE(model->flags(model->index(row, 7)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(0, 7)) & Qt::ItemIsEditable);
  ASSERT_TRUE(model->setData(model->index(row, 0), QStringLiteral("Florin"), Qt::EditRole));
  ASSERT_TRUE(model->setData(model->index(row, 7), QStringLiteral("Mint"), Qt::EditRole));
  // Moving to another row saves the inserted one, as the Save command would.
  Grid()->setCurrentIndex(model->index(1, 0));
  EXPECT_EQ(EditState(), "Browse");
  // The new row gets record number 6, after 1 to 5, and the folder's key, and grid column 7 stores
  // into FCountry.
  EXPECT_EQ(Exec(QStringLiteral("Select FRecordNumber from Items where FItem = 'Florin'")).toInt(), 6);
  EXPECT_EQ(Exec(QStringLiteral("Select FItemFolderKey from Items where FItem = 'Florin'")).toInt(), Folder);
  EXPECT_EQ(Exec(QStringLiteral("Select FCountry from Items where FItem = 'Florin'")).toString(), "Mint");
  // The current record follows the row moved to (row 1, Dime).
  EXPECT_EQ(Current(), "Dime");

  // Leaving a row with an empty first field is refused as a save is: nothing is stored and
  // the record waits on the Items page.
  Click(TSidebarEntry::Add);
  ASSERT_TRUE(model->setData(model->index(model->rowCount() - 1, 7), QStringLiteral("Worn"), Qt::EditRole));
  Desktop.AnswerButton(TButton::OK);
  // The log is cleared so the check below sees only the messages from leaving this row.
  Desktop.ClearLog();
  Grid()->setCurrentIndex(model->index(0, 0));
  // Still six rows: the row with an empty item name was not stored.
  EXPECT_EQ(Count(QStringLiteral("Items"), QStringLiteral("FItemFolderKey = ?"), {Folder}), 6);
  // Said once: turning to the fields does not try the refused save again.
  EXPECT_EQ(Desktop.Messages(), QStringList{FormatMessage(41, QStringLiteral("Item"))});
  EXPECT_TRUE(Form().Rowset().IsEditing());
  EXPECT_EQ(Form().ActivePage(), ItemsPage);
  EXPECT_EQ(Shown(QStringLiteral("FCountry")), "Worn");
  // Cancel drops the waiting insert so the test ends in browse state.
  Click(TSidebarEntry::Cancel);
}

// Typing into a row under a filter and clicking another: the save drops the filter and the rows
// come back in another place; the row marked is the current record, not the row clicked.
TEST_F(ViewAllSortFilterFind, AfterASaveThatMovesTheRowsTheMarkedRowIsTheCurrentRecord) {
  OpenFolder(QStringLiteral("Coins"));
  // The window is shown so visualRect and the global mapping give real geometry for the click.
  Main->show();
  Page(ViewAllPage);
  TItemRowset& rows = Form().Rowset();
  // The filter is put straight on the rowset and keeps records 3 to 5.
  ASSERT_TRUE(rows.ApplyWhere(rows.FolderClause() + " AND (FRecordNumber >= ?)", {3}));
  ASSERT_EQ(GridItems(), (QStringList{"Nickel", "Quarter", "penny"}));
  Click(TSidebarEntry::Edit);
  ASSERT_EQ(EditState(), "Edit");
  QAbstractItemModel* model = Grid()->model();
  ASSERT_TRUE(model->setData(model->index(0, 7), QStringLiteral("Mint"), Qt::EditRole));
  const QPointF at = Grid()->visualRect(model->index(2, 0)).center();
  const QPointF global = Grid()->viewport()->mapToGlobal(at);
  // A press and release at the centre of row 2 (penny), sent to the viewport as a real click would
  // be.
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Grid()->viewport(), &press);
  QCoreApplication::sendEvent(Grid()->viewport(), &release);
  QCoreApplication::processEvents();
  EXPECT_EQ(EditState(), "Browse");
  // The save dropped the filter, so penny moves from row 2 to row 4, and the current index and
  // selection follow the record to row 4.
  EXPECT_EQ(GridItems(), (QStringList{"Penny", "Dime", "Nickel", "Quarter", "penny"}));
  EXPECT_EQ(Current(), "penny");
  EXPECT_EQ(Grid()->currentIndex().row(), 4);
  QList<int> marked;
  for (const QModelIndex& index : Grid()->selectionModel()->selectedRows()) marked << index.row();
  EXPECT_EQ(marked, QList<int>{4});
}

// The fields marked yellow are those by which Find found the record, as they show: a date by
// its day however it is typed, a number by its value (so "07" marks a 7, not a July date).
TEST_F(ViewAllSortFilterFind, FindMarksTheFieldsThatMatchAsTheyShow) {
  // With en_US pinned, "5/1/2010" reads as May 1, 2010, which is Penny's 2010-05-01.
  TPinnedLocale us(QStringLiteral("en_US"));
  // Nickel gets a July date and a quantity of 7, so "07" could touch either field, yet only FQty
  // is marked.
  Exec(QStringLiteral("Update Items set FDateAcquired = '2015-07-04', FQty = 7 where FItem = 'Nickel'"));
  OpenFolder(QStringLiteral("Coins"));
  Menu(TCommand::Find);
  TFindDialog& find = Main->FindDialog();
  const struct {
    const char* Text;
    const char* Found;
    QStringList Marked;
  } cases[] = {
      {"5/1/2010", "Penny", {"FDateAcquired"}},
      {"07", "Nickel", {"FQty"}},
      {"acme", "Penny", {"FCountry"}},  // a new text starts from the first hit
      {"pen%", "Penny", {"FItem"}},
  };
  const QStringList columns{"FItem", "FCountry", "FQty", "FDateAcquired"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    find.SetFindText(QString::fromUtf8(c.Text));
    find.FindNextClick();
    EXPECT_EQ(Current(), c.Found);
    QStringList marked;
    for (const QString& column : columns)
      if (Form().FieldControl(column)->palette().color(QPalette::Base) == QColor(Qt::yellow)) marked << column;
    EXPECT_EQ(marked, c.Marked);
  }
  find.close();
}

// A folder without a stored arrangement shows each column as wide as its title (60 to 240
// pixels); a narrowed title ends in "…"; the sorted column carries the sort arrow.
TEST_F(ViewAllSortFilterFind, ColumnsFitTheirTitlesAndTheSortedOneIsMarked) {
  OpenFolder(QStringLiteral("Coins"));
  // A fixed window size keeps the column widths from depending on the screen.
  Main->resize(1000, 700);
  Page(ViewAllPage);
  QCoreApplication::processEvents();
  QHeaderView* header = Grid()->horizontalHeader();
  const QFontMetrics metrics = header->fontMetrics();
  for (int logical = 0; logical < LayoutPositions; ++logical) {
    const QString title = Grid()->model()->headerData(logical, Qt::Horizontal).toString().trimmed();
    const int width = header->sectionSize(logical);
    EXPECT_GE(width, 60) << title.toStdString();
    EXPECT_LE(width, 240) << title.toStdString();
    // Titles narrower than 200 pixels must get a column wider than their text. Longer ones may be
    // held at the 240 cap.
    if (metrics.horizontalAdvance(title) < 200) {
      EXPECT_GT(width, metrics.horizontalAdvance(title)) << title.toStdString();
    }
  }
  // A screenshot is saved only when the variable names a folder, and it has no effect on the
  // outcome.
  if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/view-all.png");
  // A section of −1 means the header shows no sort arrow.
  EXPECT_EQ(header->sortIndicatorSection(), -1);
  Menu(TCommand::SortDown);
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  // Sections 0 and 2 are narrowed below their titles for the narrowed screenshot.
  header->resizeSection(0, 30);
  header->resizeSection(2, 40);
  QCoreApplication::processEvents();
  if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/view-all-narrowed.png");
  Menu(TCommand::UndoSort);
  // Undo Sort also removes the sort arrow.
  EXPECT_EQ(header->sortIndicatorSection(), -1);
}
