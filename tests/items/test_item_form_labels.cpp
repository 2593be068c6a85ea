// The item screen's labels, its Totals page and the command rules of the main window while
// the item screen is on top, all through the real windows.
#include <QAccessible>
#include <QImage>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>

#include "data/labels/voLabelSetCommands.h"
#include "ItemFormFixture.h"
#include "base/voMessages.h"
#include "data/items/voTotals.h"
#include "data/labels/voLabelTemplates.h"

namespace {

// A caption counts as a link only when all four marks hold together: underlined, bold, pure blue
// text in the Active palette group, and the pointing-hand cursor.
bool IsLink(QLabel* label) {
  return label->font().underline() && label->font().bold() &&
         label->palette().color(QPalette::Active, QPalette::WindowText) == QColor(0, 0, 255) &&
         label->cursor().shape() == Qt::PointingHandCursor;
}
// The plain look keeps bold but needs underline off, black text and the arrow cursor, so a label
// turned back from a link must reset every mark, not only its colour.
bool IsPlain(QLabel* label) {
  return !label->font().underline() && label->font().bold() &&
         label->palette().color(QPalette::Active, QPalette::WindowText) == QColor(Qt::black) &&
         label->cursor().shape() == Qt::ArrowCursor;
}

// What a caption says, as a screen reader reads it off the label.
QString CaptionOf(QLabel* label) {
  // The name is read through the accessibility interface, as a screen reader would get it.
  // Trailing spaces are stripped so that a padded caption still equals the field's accessible
  // name.
  return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).remove(QRegularExpression(" +$"));
}

// What a screen reader says for each field: the caption above it, or above the first address
// line for the second one, which has no caption of its own.
void ExpectFieldsNamedByTheirCaptions(TItemForm& form) {
  // Counts the labels that were checked, so a label missing from FieldLabelsOf fails the count of
  // 28 below instead of passing unnoticed.
  int named = 0;
  for (TClickLabel* label : FieldLabelsOf(form)) {
    // Each label carries its entry number in the dynamic "labelIndex" property. LabelIndexEntry
    // turns that number into the Items column that names the field under this label.
    const int index = label->property("labelIndex").toInt();
    QWidget* field = form.FieldControl(QLatin1String(LabelIndexEntry(index).ItemsColumn));
    ASSERT_NE(field, nullptr) << index;
    EXPECT_EQ(label->buddy(), field) << index;
    EXPECT_EQ(field->accessibleName(), CaptionOf(label)) << index;
    // The emptiness check comes after the comparison, so a label and a field that are both unnamed
    // cannot pass as equal.
    ASSERT_FALSE(field->accessibleName().isEmpty()) << index;
    // Every field says its name, the state box too (not its value), and its text box as well.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->text(QAccessible::Name), CaptionOf(label)) << index;
    // A combo box gets three more checks: its Label relation points back to this caption, its line
    // edit carries the same name, and its Value is the current text rather than the caption.
    if (auto* state = qobject_cast<QComboBox*>(field)) {
      const auto labelledBy = heard->relations(QAccessible::Label);
      ASSERT_FALSE(labelledBy.isEmpty()) << index;
      EXPECT_EQ(labelledBy.first().first->object(), label) << index;
      ASSERT_NE(state->lineEdit(), nullptr);
      EXPECT_EQ(state->lineEdit()->accessibleName(), CaptionOf(label)) << index;
      EXPECT_EQ(heard->text(QAccessible::Value), state->currentText()) << index;
    }
    ++named;
  }
  EXPECT_EQ(named, 28);
  // The second maker address line has no label of its own. Its name must be the caption at index
  // 11, which is the twelfth label.
  EXPECT_EQ(form.FieldControl(QStringLiteral("FMakerAddr2"))->accessibleName(), CaptionOf(FieldLabelsOf(form)[11]));
}

}  // namespace

TEST_F(ItemFormTest, EveryFieldIsNamedByItsCurrentCaption) {
  // Each custom caption gets its entry number appended below, so every one of the 28 is distinct.
  // For example "Ticket" becomes "Ticket1", and a field named by a neighbour's caption shows up.
  QStringList custom(28, QStringLiteral("Own caption"));
  custom[0] = QStringLiteral("Ticket");
  custom[6] = QStringLiteral("Size & Weight");  // shown as it is, no keyboard shortcut
  QString columns = QStringLiteral("FCollectibles");
  QString marks = QStringLiteral("?");
  QVariantList bound{QStringLiteral("Fairs")};
  // Builds the column list and placeholders together. After k = 1 they read "FCollectibles, FL1"
  // and "?, ?", and after k = 28 there are 29 columns, one for each bound value.
  for (int k = 1; k <= 28; ++k) {
    columns += QStringLiteral(", FL%1").arg(k);
    marks += QStringLiteral(", ?");
    bound << custom[k - 1] + QString::number(k);
  }
  Exec(QStringLiteral("Insert into CustomLabels (%1) values (%2)").arg(columns, marks), bound);
  AddFolder(QStringLiteral("Shelf"));
  // Only the second folder names the "Fairs" set. Shelf stays under the built-in labels until the
  // category is changed.
  AddFolder(QStringLiteral("Fair"), QStringLiteral("Fairs"));
  OpenFolder(QStringLiteral("Shelf"));
  ASSERT_EQ(Label(1), "Item");
  ExpectFieldsNamedByTheirCaptions(Form());
  // Under the built-in labels, "Location in Collection" sits over FContact. Under Stamps it moves
  // to FCounty, which is checked below.
  EXPECT_EQ(Form().FieldControl("FContact")->accessibleName(), "Location in Collection");

  // The names follow the labels when another kind of collection is chosen...
  ChooseCategory(QStringLiteral("Stamps"));
  // The category is chosen first, so it is ready when ChangeLabels runs and relabels the open
  // folder.
  Menu(TCommand::ChangeLabels);
  ASSERT_EQ(Label(1), "Class/Type");
  ExpectFieldsNamedByTheirCaptions(Form());
  EXPECT_EQ(Form().FieldControl("FItem")->accessibleName(), "Class/Type");
  EXPECT_EQ(Form().FieldControl("FCounty")->accessibleName(), "Location in Collection");

  // ...and under a custom set.
  Click(TSidebarEntry::Close);
  OpenFolder(QStringLiteral("Fair"));
  // The custom set is found through the folder's "Fairs" name, so label 1 shows the stored
  // "Ticket" with its number.
  ASSERT_EQ(Label(1), "Ticket1");
  ExpectFieldsNamedByTheirCaptions(Form());
  EXPECT_EQ(CaptionOf(FieldLabels()[6]), "Size & Weight7");
  EXPECT_EQ(Form().FieldControl("FMaker")->accessibleName(), "Size & Weight7");
  // The ampersand stays literal in three places: the caption, the accessible name and the form's
  // own label list.
  EXPECT_EQ(Form().FieldLabels().value(6), "Size & Weight7");
}

// Whatever the collection, no caption is cut short: its column takes the room it needs.
TEST_F(ItemFormTest, EveryTemplateCaptionShowsWholeAtTheFirstWindowSize) {
  AddFolder(QStringLiteral("Shelf"));
  OpenFolder(QStringLiteral("Shelf"));
  Main->resize(1000, 680);  // the window's size where the screen has room for it
  Main->show();
  QCoreApplication::processEvents();
  const auto* scroll = Form().findChild<QScrollArea*>("ItemsScroll");
  // Records which template makes the ItemsBlock widest, so the optional screenshots below show the
  // hardest case.
  int widest = GenericTemplateNumber;
  int widestWidth = 0;
  for (const int first : TemplateFirstNumbers()) {
    SCOPED_TRACE(TemplateCategoryName(first).toStdString());
    Form().ApplyTemplateLabels(first);
    if (Control<QWidget>("ItemsBlock")->width() > widestWidth) {
      widestWidth = Control<QWidget>("ItemsBlock")->width();
      widest = first;
    }
    // The wider block still fits the page without scrolling.
    EXPECT_TRUE(scroll->viewport()->rect().contains(Control<QWidget>("ItemsBlock")->geometry()));
    for (const TClickLabel* label : FieldLabels()) {
      const QWidget* panel = label->parentWidget();
      // The label must be at least as wide as its text's advance, which means the caption is not
      // cut short.
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
          << label->objectName().toStdString() << " " << label->text().toStdString();
      // The label must also lie wholly inside its parent panel, not spill past the panel's edge.
      EXPECT_TRUE(panel->rect().contains(label->geometry())) << label->objectName().toStdString();
    }
  }
  // Screenshots are taken only when ARCAVO_SHOTS names a folder. They are taken at the current
  // size and at 1024x600, and named for example captions-1000x680.png.
  const QString shots = qEnvironmentVariable("ARCAVO_SHOTS");
  if (!shots.isEmpty()) {
    Form().ApplyTemplateLabels(widest);
    for (const QSize size : {Main->size(), QSize(1024, 600)}) {
      Main->resize(size);
      QCoreApplication::processEvents();
      Main->grab().save(QStringLiteral("%1/captions-%2x%3.png").arg(shots).arg(size.width()).arg(size.height()));
    }
  }
}

TEST_F(ItemFormTest, TemplateLabelsFollowTheFolderWithEntriesThirteenToSeventeenMoved) {
  struct TCase {
    const char* LabelSet;  // as stored in the folder
    const char* Shown;     // the collection the title names
    QList<std::pair<int, const char*>> Labels;
  };
  // Case 2 shows that a stored set name is matched without regard to case or trailing blanks.
  // Unknown and empty names fall back to Generic, and so does a catalogue text that is not a
  // template.
  const TCase cases[] = {
      {"Coins", "Coins", {{1, "Series"}, {13, "City"}, {16, "Quick Note"}, {17, "Location in Collection"}}},
      {"stamps  ", "Stamps", {{1, "Class/Type"}, {16, "Location in Collection"}, {17, "Denomination"}}},
      {"Antique Steam Engines", "Antique Steam Engines", {{2, "Year Mfg          Model #"}, {17, "Location"}}},
      {"Nobody Knows This", "Generic", {{1, "Item"}, {17, "Location in Collection"}, {24, "Secondary Color"}}},
      {"", "Generic", {{1, "Item"}, {10, "Email"}}},
      // Another text of the catalogue is no template: its neighbours must not become labels.
      {"%s is a required field", "Generic", {{1, "Item"}, {2, "SKU/Serial Number"}, {28, "Comments and Missing Parts"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LabelSet);
    // All folders are deleted on each round, so only one "Shelf" exists and it carries this
    // round's label set.
    Exec("Delete from Folders");
    AddFolder(QStringLiteral("Shelf"), QString::fromLatin1(c.LabelSet));
    OpenFolder(QStringLiteral("Shelf"));
    for (const auto& [index, caption] : c.Labels) EXPECT_EQ(Label(index), caption) << index;
    EXPECT_EQ(Main->CurrentLabelSetName(), c.Shown);
    // The title names the collection in its matched spelling, for example "Shelf (Collection of
    // Stamps)" for the padded lower-case "stamps  ".
    EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral("Shelf (Collection of %1)").arg(c.Shown)));
    EXPECT_EQ(Form().FieldLabels().size(), 28);
    // The folder is closed at the end of each round, so the next OpenFolder starts again from the
    // folder list.
    Click(TSidebarEntry::Close);
  }
  // A folder without any label set opens under "Generic" too.
  Exec("Delete from Folders");
  // An empty QVariant stores a null label set, which is different from the empty string used in
  // the cases above.
  AddFolder(QStringLiteral("Bare"), QVariant());
  OpenFolder(QStringLiteral("Bare"));
  EXPECT_EQ(Label(1), "Item");
  EXPECT_EQ(Main->CurrentLabelSetName(), "Generic");
}

TEST_F(ItemFormTest, ChangeLabelsStoresTheChoiceAndCancellingChangesNothing) {
  const int folder = AddFolder(QStringLiteral("Mixed"));
  OpenFolder(QStringLiteral("Mixed"));
  ASSERT_TRUE(MenuOn(TCommand::ChangeLabels));

  // The queued answer clicks CancelBtn on the dialog that ChangeLabels opens. Both the labels and
  // the stored FCollectionOf must then stay at Generic.
  Desktop.AnswerModal([](QDialog& d) { d.findChild<QPushButton*>("CancelBtn")->click(); });
  Menu(TCommand::ChangeLabels);
  EXPECT_EQ(Label(1), "Item");
  // The stored value is trimmed before the comparison, since the column may hold padding.
  EXPECT_EQ(Exec("Select FCollectionOf from Folders where FFOLDERKEY = ?", {folder}).toString().trimmed(), "Generic");

  ChooseCategory(QStringLiteral("Coins"));
  Menu(TCommand::ChangeLabels);
  EXPECT_EQ(Label(1), "Series");
  EXPECT_EQ(Label(13), "City");
  EXPECT_EQ(Label(17), "Location in Collection");
  EXPECT_EQ(Exec("Select FCollectionOf from Folders where FFOLDERKEY = ?", {folder}).toString().trimmed(), "Coins");
  EXPECT_TRUE(Main->windowTitle().contains("Mixed (Collection of Coins)"));

  // The folder opens under its new labels next time, and a save's message uses them.
  Click(TSidebarEntry::Close);
  OpenFolder(QStringLiteral("Mixed"));
  EXPECT_EQ(Label(1), "Series");
  Click(TSidebarEntry::Add);
  // Clearing the required first field makes Save fail. Its message fills the required-field text
  // with the folder's current caption, so it reads "Series" and not "Item".
  Type("FItem", "");
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Save);
  EXPECT_EQ(Desktop.Messages().last(), "Series is a required field");
  Click(TSidebarEntry::Cancel);

  // Not while editing, and only on the Items page.
  Click(TSidebarEntry::Add);
  // ChangeLabels is off while a record is being added, and it is off again on the View All page.
  EXPECT_FALSE(MenuOn(TCommand::ChangeLabels));
  Click(TSidebarEntry::Cancel);
  Page(ViewAllPage);
  EXPECT_FALSE(MenuOn(TCommand::ChangeLabels));
}

TEST_F(ItemFormTest, CustomSetsAreCutToTheirLimitsAndTheirLinksComeAndGo) {
  QStringList values(28, QString());
  values[6] = QStringLiteral("url");                       // label 7, over FMaker
  values[9] = QStringLiteral("Notes");                     // label 10 is no link here
  values[12] = QStringLiteral("Same");                     // label 13, over FCity
  values[13] = QStringLiteral("Same");                     // label 14, over FState: searched earlier
  values[17] = QStringLiteral("e-mail");                   // label 18, over FDescription
  values[23] = QStringLiteral("Secondary Color");          // label 24 holds at most 14
  // The trailing spaces are not counted: the expected caption is the bare text cut to label 28's
  // limit.
  values[27] = QStringLiteral("A comment caption that is much too long for its label") + QStringLiteral("   ");
  QString columns = QStringLiteral("FCollectibles");
  QString marks = QStringLiteral("?");
  QVariantList bound{QStringLiteral("My Set")};
  for (int k = 1; k <= 28; ++k) {
    columns += QStringLiteral(", FL%1").arg(k);
    marks += QStringLiteral(", ?");
    bound << values[k - 1];
  }
  Exec(QStringLiteral("Insert into CustomLabels (%1) values (%2)").arg(columns, marks), bound);
  // The set is stored as "My Set" but the folder asks for "my set". It still matches, and the name
  // shown keeps the folder's own spelling.
  const int folder = AddFolder(QStringLiteral("Mine"), QStringLiteral("my set"));
  const int key = AddItem(folder, 1, QStringLiteral("thing"));
  // The stored address goes to the mail program whole: nothing in it becomes a parameter.
  const QString address = QStringLiteral("me@example.org?cc=a@b&attach=/etc/passwd#x");
  Exec("Update Items set FMaker = 'www.example.org', FDescription = ? where FItemKey = ?", {address, key});
  OpenFolder(QStringLiteral("Mine"));

  EXPECT_EQ(Main->CurrentLabelSetName(), "my set");
  // Label 24 holds at most 14 characters, so the 15 characters of "Secondary Color" lose their
  // last letter.
  EXPECT_EQ(Label(24), "Secondary Colo");
  EXPECT_EQ(Label(28), QString("A comment caption that is much too long for its label").left(MaxLabelLength(28)));
  EXPECT_EQ(Form().FieldLabels().value(23), "Secondary Colo");
  EXPECT_EQ(Form().LabelForField("fcity"), "Same");
  // Labels 13 and 14 are both "Same". The lookup ignores case and returns FState, the field under
  // label 14, and an unknown caption returns "?".
  EXPECT_EQ(Form().FieldForLabel("same"), "FState");
  EXPECT_EQ(Form().FieldForLabel("Nothing Like It"), "?");

  // The list is zero-based: index 6 is label 7, over FMaker, and index 17 is label 18, over
  // FDescription.
  QLabel* web = FieldLabels()[6];
  QLabel* mail = FieldLabels()[17];
  EXPECT_TRUE(IsLink(web));
  EXPECT_TRUE(IsLink(mail));
  EXPECT_TRUE(IsPlain(FieldLabels()[9]));
  ClickLabel(web);
  ClickLabel(mail);
  ASSERT_EQ(Desktop.OpenedUrls().size(), 2);
  EXPECT_EQ(Desktop.OpenedUrls()[0].toString(), "http://www.example.org");
  EXPECT_EQ(Desktop.OpenedUrls()[1].scheme(), "mailto");
  // The whole stored address, with its '?', '&' and '#', stays in the decoded mailto path. The
  // query holds only the empty Subject and Body, and there is no fragment.
  EXPECT_EQ(Desktop.OpenedUrls()[1].path(QUrl::FullyDecoded), address);
  EXPECT_EQ(Desktop.OpenedUrls()[1].query(), "Subject=&Body=");
  EXPECT_FALSE(Desktop.OpenedUrls()[1].hasFragment());

  // Empty fields launch nothing; the user is told.
  Exec("Update Items set FMaker = null, FDescription = '' where FItemKey = ?", {key});
  Click(TSidebarEntry::Edit);
  // Edit followed by Cancel makes the screen show the values just emptied in the database before
  // the captions are clicked.
  Click(TSidebarEntry::Cancel);
  // One OK is queued for each message. They come in click order, message 65 for the web field and
  // then 64 for the mail field.
  Desktop.AnswerButton(TButton::OK).AnswerButton(TButton::OK);
  ClickLabel(web);
  ClickLabel(mail);
  EXPECT_EQ(Desktop.Messages(), QStringList({GetMessage(65), GetMessage(64)}));
  // The count is still the two from before, so neither empty field opened anything.
  EXPECT_EQ(Desktop.OpenedUrls().size(), 2);

  // Under "Generic" label 7 is plain again and label 10 ("Email") is the link.
  ChooseCategory(QStringLiteral("Generic"));
  Menu(TCommand::ChangeLabels);
  EXPECT_EQ(Label(7), "Purchased From");
  EXPECT_TRUE(IsPlain(web));
  EXPECT_TRUE(IsLink(FieldLabels()[9]));
  EXPECT_EQ(Label(24), "Secondary Color");  // templates are never cut
  // The totals labels stay regular, the Buy/Sell caption blue.
  EXPECT_FALSE(Control<QLabel>("TotalCostLabel")->font().bold());
  // The Buy/Sell caption stays blue even though it is not a field label.
  EXPECT_EQ(Control<TClickLabel>("BuySell")->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(ItemFormTest, CustomLabelsTableIsMadeWhenMissingAndWithoutItNoCustomSetApplies) {
  // With the table gone, the folder's "My Set" cannot be found and the folder opens under Generic
  // instead.
  Exec("Drop Table CustomLabels");
  AddFolder(QStringLiteral("Mine"), QStringLiteral("My Set"));
  OpenFolder(QStringLiteral("Mine"));
  EXPECT_EQ(Label(1), "Item");
  EXPECT_EQ(Main->CurrentLabelSetName(), "Generic");
  // TableExists ignores case: "customlabels" is missing here, and "CUSTOMLABELS" is found once the
  // table is made.
  EXPECT_FALSE(Form().TableExists("customlabels"));
  // The notice carries Ok and its Text, and the Text is printed if creation fails. The new table
  // starts with no rows.
  const TLabelSetNotice made = TLabelSetCommands(Main->Database()).EnsureCustomLabelsTable();
  EXPECT_TRUE(made.Ok) << made.Text.toStdString();
  EXPECT_TRUE(Form().TableExists("CUSTOMLABELS"));
  EXPECT_EQ(Count("CustomLabels"), 0);
}

TEST_F(ItemFormTest, TheTotalsPageSumsTheWholeFolderAndComesBackToTheFirstRecord) {
  const int folder = AddFolder(QStringLiteral("Coins 1999"));
  // The arguments are quantity, price and value per unit. Item a gives 2 x 10 = 20 and no cost,
  // and item b has no quantity, so it adds nothing.
  AddItem(folder, 1, QStringLiteral("a"), 2, QVariant(), 10.0);   // value 20, no cost
  AddItem(folder, 2, QStringLiteral("b"), QVariant(), 5.0, 7.0);   // no quantity: nothing
  // Item c gives a cost of 1.5 x -4 = -6 and a value of 1.5 x 2 = 3. The totals become ($6.00) and
  // 20 + 3 = $23.00.
  AddItem(folder, 3, QStringLiteral("c"), 1.5, -4.0, 2.0);         // a negative price lowers the cost
  const int empty = AddFolder(QStringLiteral("Empty"));
  Q_UNUSED(empty);
  OpenFolder(QStringLiteral("Coins 1999"));
  // The screen is moved to the last record first, so the return to the Items page shows that the
  // Totals page resets to record 1.
  Menu(TCommand::LastRecord);
  EXPECT_EQ(Position(), "3 of 3");

  Page(TotalsPage);
  EXPECT_EQ(Control<QLabel>("FolderNameLabel")->text(), "Folder:  Coins 1999");
  EXPECT_EQ(Control<QLabel>("TotalRecordsLabel")->text(), "Total Records in Folder:  3");
  EXPECT_EQ(Control<QLabel>("TotalItemsLabel")->text(), "Total Items in Folder:  3");
  EXPECT_EQ(Control<QLabel>("TotalCostLabel")->text(), "Total Cost:  ($6.00)");
  EXPECT_EQ(Control<QLabel>("TotalEstimatedValueLabel")->text(), "Total Estimated Value:  $23.00");
  // Only the hint shows on the status line; no record command is offered.
  EXPECT_TRUE(Main->StatusLine().SingleTextMode());
  // In single-text mode the position field is empty instead of showing "3 of 3".
  EXPECT_EQ(Position(), "");
  for (TSidebarEntry entry : {TSidebarEntry::Add, TSidebarEntry::Edit, TSidebarEntry::Save, TSidebarEntry::Delete})
    EXPECT_FALSE(SidebarOn(entry));
  EXPECT_FALSE(MenuOn(TCommand::FirstRecord));

  Page(ItemsPage);
  EXPECT_FALSE(Main->StatusLine().SingleTextMode());
  EXPECT_EQ(Position(), "1 of 3");

  Click(TSidebarEntry::Close);
  OpenFolder(QStringLiteral("Empty"));
  Page(TotalsPage);
  EXPECT_EQ(Control<QLabel>("TotalRecordsLabel")->text(), "Total Records in Folder:  0");
  EXPECT_EQ(Control<QLabel>("TotalItemsLabel")->text(), "Total Items in Folder:  0");
  // A zero total is shown as $0.00, without the parentheses used for a negative cost.
  EXPECT_EQ(Control<QLabel>("TotalCostLabel")->text(), "Total Cost:  $0.00");

  // Stopped while adding up: no part-sum is shown as the folder's total, and nothing is asked.
  Page(ItemsPage);
  // Cancels the progress at its first step while the Totals page sums the folder.
  Desktop.CancelProgressAtStep(0);
  Page(TotalsPage);
  // The last desktop call is the progress itself, so no message or question followed the cancel.
  // The four lines are left blank rather than showing a part-sum.
  EXPECT_EQ(Desktop.Calls().last().Type, TDesktopCall::ProgressCall);
  for (QLabel* line : {Control<QLabel>("TotalRecordsLabel"), Control<QLabel>("TotalItemsLabel"), Control<QLabel>("TotalCostLabel"),
                       Control<QLabel>("TotalEstimatedValueLabel")})
    EXPECT_EQ(line->text(), "");
}

TEST_F(ItemFormTest, CommandRulesWhileTheItemScreenIsOnTop) {
  using E = TSidebarEntry;
  using C = TCommand;
  const int folder = AddFolder(QStringLiteral("Rules"));
  AddItem(folder, 1, QStringLiteral("one"));
  AddItem(folder, 2, QStringLiteral("two"));
  AddFolder(QStringLiteral("Nothing"));
  OpenFolder(QStringLiteral("Rules"));

  // Each case gives the sidebar entries and menu commands that must be on, and every other one in
  // the lists below must be off.
  struct TExpect {
    const char* Situation;
    std::function<void()> Arrange;
    QList<E> SidebarOn;  // among Open, Add, Edit, Save, Cancel, Delete, Close, Add Image
    QList<C> MenuOn;     // among the item screen's menu entries listed below
    bool Navigator, BuySell, Calendar;
    QString DeleteCaption;
  };
  const QList<E> entries{E::Open, E::Add, E::Edit, E::Save, E::Cancel, E::Delete, E::Close, E::AddImage};
  const QList<C> commands{C::FirstRecord, C::NextRecord, C::Insert,     C::Copy,         C::SortUp,
                          C::Filter,      C::Find,       C::SelectColumns, C::ChangeLabels, C::BasicReport,
                          C::ExportCsv,   C::Print,      C::AttachImage};
  // The cases run in order and each Arrange builds on the state the previous one left. Editing
  // starts from browsing the first record, and the third case cancels that edit before moving on.
  const TExpect cases[] = {
      {"Items page, browsing the first of two", [] {},
       {E::Add, E::Edit, E::Delete, E::Close, E::AddImage},
       {C::NextRecord, C::Insert, C::Copy, C::SortUp, C::Filter, C::Find, C::ChangeLabels, C::BasicReport,
        C::ExportCsv, C::Print, C::AttachImage},
       true, true, false, "&Delete Item"},
      {"Items page, editing", [this] { Click(E::Edit); },
       {E::Save, E::Cancel, E::Close},
       {C::NextRecord, C::Print},
       false, false, true, "&Delete Item"},
      {"View All page, browsing the second", [this] { Click(E::Cancel); Menu(C::NextRecord); Page(ViewAllPage); },
       {E::Add, E::Edit, E::Delete, E::Close, E::AddImage},
       {C::Insert, C::Copy, C::SortUp, C::Filter, C::Find, C::SelectColumns, C::BasicReport, C::ExportCsv,
        C::Print, C::AttachImage},
       true, true, false, "&Delete Item"},
      {"Totals page", [this] { Page(TotalsPage); },
       {E::Close},
       {C::BasicReport, C::ExportCsv, C::Print, C::AttachImage},
       false, true, false, "&Delete Item"},
      {"Images page", [this] { Page(ImagesPage); },
       {E::Close, E::AddImage},
       {C::NextRecord, C::BasicReport, C::ExportCsv, C::Print, C::AttachImage},
       false, true, false, "&Delete Image"},
      {"an empty folder", [this] { Click(E::Close); OpenFolder(QStringLiteral("Nothing")); },
       {E::Add, E::Edit, E::Close},
       {C::Insert, C::SortUp, C::Filter, C::Find, C::ChangeLabels, C::BasicReport, C::ExportCsv, C::Print},
       true, false, false, "&Delete Item"},
  };
  for (const TExpect& c : cases) {
    SCOPED_TRACE(c.Situation);
    c.Arrange();
    // contains() checks both ways: a listed entry must be on and any unlisted entry must be off.
    for (E entry : entries) EXPECT_EQ(SidebarOn(entry), c.SidebarOn.contains(entry)) << int(entry);
    for (C command : commands) EXPECT_EQ(MenuOn(command), c.MenuOn.contains(command)) << int(command);
    EXPECT_EQ(Control<TItemNavigator>("DBNavigator")->isEnabled(), c.Navigator);
    EXPECT_EQ(Control<TClickLabel>("BuySell")->isEnabled(), c.BuySell);
    EXPECT_EQ(Control<TClickLabel>("BuySellImage")->isEnabled(), c.BuySell);
    EXPECT_EQ(Control<QToolButton>("CalendarSpeedButton")->isEnabled(), c.Calendar);
    // The Delete caption follows the page: it reads "&Delete Image" only on the Images page.
    EXPECT_EQ(SidebarCaption(E::Delete), c.DeleteCaption);
    EXPECT_EQ(SidebarCaption(E::Add), "&Add Item");
    EXPECT_EQ(SidebarCaption(E::Close), "C&lose Items");
    // Every tab stays enabled in every situation, editing included. This loop relies on the page
    // numbers from ViewAllPage to ImagesPage being consecutive.
    for (int page = ViewAllPage; page <= ImagesPage; ++page) EXPECT_TRUE(Control<QTabWidget>("PageControl")->isTabEnabled(page));
  }
  // The Folders entry and the address book stay as the stack says.
  EXPECT_FALSE(SidebarOn(E::Folders));
  // The address book command stays on while the item screen is on top.
  EXPECT_TRUE(MenuOn(C::AddressBook));
}

TEST_F(ItemFormTest, TheViewAllGridShowsTheRowsUnderTheCurrentLabelsAndFollowsTheCurrentRecord) {
  const int folder = AddFolder(QStringLiteral("Grid"), QStringLiteral("Coins"));
  // Coin n gets quantity n and a price of 1.25. The folder's Coins labels give the grid's headers,
  // such as "Series" for column 0.
  for (int n = 1; n <= 3; ++n) AddItem(folder, n, QStringLiteral("coin %1").arg(n), n, 1.25);
  Exec("Update Items set FComments = ? where FItem = 'coin 2'", {QString(150, QLatin1Char('x'))});
  OpenFolder(QStringLiteral("Grid"));
  Page(ViewAllPage);
  QAbstractItemModel* model = Control<QTableView>("DBGrid")->model();
  ASSERT_EQ(model->rowCount(), 3);
  ASSERT_EQ(model->columnCount(), 28);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Series");
  EXPECT_EQ(model->headerData(16, Qt::Horizontal).toString(), "Location in Collection");
  EXPECT_EQ(model->index(1, 0).data().toString(), "coin 2");
  EXPECT_EQ(model->index(1, 4).data().toString(), "$1.25");
  // The 150-character comment is shown as its first 100 characters followed by "...".
  EXPECT_EQ(model->index(1, 27).data().toString(), QString(100, QLatin1Char('x')) + "...");

  // Choosing a cell in row 2 moves the current record, so the position reads "3 of 3" and the
  // Items page shows coin 3.
  Control<QTableView>("DBGrid")->setCurrentIndex(model->index(2, 3));
  EXPECT_EQ(Position(), "3 of 3");
  Page(ItemsPage);
  EXPECT_EQ(Shown("FItem"), "coin 3");
  // The grid's columns are what the settings file records at exit.
  EXPECT_EQ(Form().GridColumns().size(), 28);
  // The first saved column width is 60.
  EXPECT_EQ(Form().GridColumns().first().Width, 60);
}

TEST_F(ItemFormTest, ThePanelsStayWholeAndCentredAtCommonWindowSizes) {
  const int folder = AddFolder(QStringLiteral("Coins 1999"), QStringLiteral("Coins"));
  AddItem(folder, 1, QStringLiteral("1909 S VDB Lincoln cent"), 1, 850.0, 1200.0);
  OpenFolder(QStringLiteral("Coins 1999"));
  // The window is shown because isVisible on the labels below is true only for a window that is on
  // screen.
  Main->show();
  for (const QSize size : {QSize(1280, 800), QSize(1024, 700)}) {
    SCOPED_TRACE(size.width());
    Main->resize(size);
    QCoreApplication::processEvents();
    auto* scroll = Form().findChild<QScrollArea*>("ItemsScroll");
    const QRect viewport = scroll->viewport()->rect();
    const QRect block = Control<QWidget>("ItemsBlock")->geometry();
    // Everything fits without scrolling, in the middle of the page.
    EXPECT_TRUE(viewport.contains(block)) << block.width() << "x" << block.height();
    // One pixel of slack allows for QRect::center rounding to whole pixels when the widths differ
    // by an odd amount.
    EXPECT_LE(std::abs(block.center().x() - viewport.center().x()), 1);
    EXPECT_LE(std::abs(block.center().y() - viewport.center().y()), 1);
    for (int k = 1; k <= 28; ++k) EXPECT_TRUE(FieldLabels()[k - 1]->isVisible()) << k;
    const QString shots = qEnvironmentVariable("ARCAVO_SHOTS");
    if (!shots.isEmpty()) {
      Main->grab().save(QStringLiteral("%1/items-%2.png").arg(shots).arg(size.width()));
      Page(TotalsPage);
      Main->grab().save(QStringLiteral("%1/totals-%2.png").arg(shots).arg(size.width()));
      Page(ViewAllPage);
      Main->grab().save(QStringLiteral("%1/viewall-%2.png").arg(shots).arg(size.width()));
      Page(ImagesPage);
      Main->grab().save(QStringLiteral("%1/images-%2.png").arg(shots).arg(size.width()));
      Page(ItemsPage);
      // Edit and then Cancel captures the editing look and leaves the record browsing again before
      // the next size is tried.
      Click(TSidebarEntry::Edit);
      Main->grab().save(QStringLiteral("%1/editing-%2.png").arg(shots).arg(size.width()));
      Click(TSidebarEntry::Cancel);
    }
  }
}
