// The address book through the real main window, every question answered by the scripted
// desktop.
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTableView>

#include "screens/addressbook/voAddrBook.h"
#include "screens/addressbook/voContactListModel.h"
#include "widgets/voFindDialog.h"
#include "base/voMessages.h"
#include "shell/voStatusLine.h"
#include "support/TMainOverDatabase.h"

namespace {

class AddressFormTest : public TMainOverDatabase {
protected:
  // The file name given here is the one the window title must show after the book opens.
  AddressFormTest() : TMainOverDatabase(QStringLiteral("book.avdb")) {}
  void TearDown() override {
    // Every answer a test scripts on the desktop must be used up, so a question the form never
    // asked fails the test.
    EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for";
    TMainOverDatabase::TearDown();
  }

  TAddressForm& Form() { return Main->AddressForm(); }
  void OpenBook() {
    // An ASSERT inside a void helper only ends the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(Main->RunCommand(TCommand::AddressBook));
    ASSERT_EQ(Main->TopScreen(), AddressBookScreen);
  }
  // The qobject_cast gives null for a control that is not a line edit, such as the combo box
  // behind FState, so use Edit only on line-edit columns.
  QLineEdit* Edit(const char* column) { return qobject_cast<QLineEdit*>(Form().FieldControl(QLatin1String(column))); }
  void Type(const char* column, const QString& text) {
    QWidget* control = Form().FieldControl(QLatin1String(column));
    // Type works for both kinds of control: a combo box gets edit text, and anything else is taken
    // to be a line edit.
    if (auto* combo = qobject_cast<QComboBox*>(control))
      combo->setEditText(text);
    else
      qobject_cast<QLineEdit*>(control)->setText(text);
  }
  QString Panel(int n) { return Main->StatusLine().PanelText(n); }
  // The Base palette role is the box background, which the form paints white, cyan or yellow.
  QColor Colour(const char* column) { return Edit(column)->palette().color(QPalette::Base); }
  QStringList ListNames() {
    QStringList names;
    const TContactListModel& model = Form().ListModel();
    // Column 0 of the list model holds the last name.
    for (int row = 0; row < model.rowCount(); ++row) names << model.data(model.index(row, 0)).toString();
    return names;
  }
  // The close question of the data-changed dialog, answered with one of its buttons.
  void AnswerClose(const char* button, QString* prompt = nullptr) {
    // The handler runs when the dialog is shown modally, so it reads the prompt before the click
    // closes the dialog.
    Desktop.AnswerModal([button, prompt](QDialog& d) {
      if (prompt) *prompt = d.findChild<QLabel*>("Prompt")->text();
      d.findChild<QPushButton*>(button)->click();
    });
  }
};

}  // namespace

TEST_F(AddressFormTest, OpensOnTabAWithItsCaptionsTitleStatusAndTabOrder) {
  Exec("Insert into AddBook (FLName, FFName) values ('Adams', 'Amy'), ('Brown', 'Bo'), ('allen', 'Al')");
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  EXPECT_EQ(Main->SidebarEntry(TSidebarEntry::Add).Caption(), "&Add Name");
  EXPECT_EQ(Main->SidebarEntry(TSidebarEntry::Close).Caption(), "C&lose Book");
  EXPECT_EQ(Main->windowTitle(), "Arcavo (Address Book) database file = book.avdb");
  // Tab A lists 'Adams' and 'allen' because the first letter is matched without regard to case,
  // and 'Brown' waits for its own tab.
  EXPECT_EQ(ListNames(), (QStringList{"Adams", "allen"}));
  EXPECT_EQ(Edit("FLName")->text(), "Adams");
  // Panel 1 counts only the rows in the current tab, so 2 rows here rather than 3.
  EXPECT_EQ(Panel(1), "1 of 2");
  EXPECT_EQ(Panel(2), "Browse");
  EXPECT_TRUE(Edit("FLName")->isReadOnly());
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Save));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Delete));
  EXPECT_FALSE(Main->Action(TCommand::AddressBook)->isEnabled());
  auto* tabs = Form().findChild<QTabBar*>("AddrBookTabSet");
  // The tab bar has 26 letter tabs and a last "Show All" tab at index 26.
  ASSERT_EQ(tabs->count(), 27);
  EXPECT_EQ(tabs->tabText(26), "Show All");
  tabs->setCurrentIndex(26);
  EXPECT_EQ(ListNames(), (QStringList{"Adams", "allen", "Brown"}));
  EXPECT_EQ(Panel(1), "1 of 3");
  // A click in the list shows that contact.
  auto* list = Form().findChild<QTableView*>("AddrLookupList");
  // Row 2 of the Show All list is Brown, and any column of that row selects the contact.
  list->setCurrentIndex(Form().ListModel().index(2, 1));
  EXPECT_EQ(Edit("FFName")->text(), "Bo");
  EXPECT_EQ(Panel(1), "3 of 3");

  QStringList order;
  // The tab order lists the widgets' object names, which are not the database column names.
  for (QWidget* w : Form().TabOrder()) order << w->objectName();
  EXPECT_EQ(order, (QStringList{"DBLastName", "DBFirstName", "DBAddr1", "DBAddr2", "DBCity", "DBState", "DBZipCode",
                                "DBHomePhone", "DBCellularPhone", "DBHomeFax", "DBEmailAddress", "DBBusinessCompany",
                                "DBBusinessAddr1", "DBBusinessAddr2", "DBBusinessCity", "DBBusinessState",
                                "DBBusinessZipCode", "DBBusinessPhone", "DBBusinessExtension", "DBOfficeFax",
                                "DBBusinessWebPage", "DBComments"}));
  Click(TSidebarEntry::Close);
  EXPECT_EQ(Main->TopScreen(), NoScreen);
  // With no screen open, the position panel is cleared.
  EXPECT_EQ(Panel(1), "");
}

TEST_F(AddressFormTest, AddTypeAndSaveThroughTheSidebar) {
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  EXPECT_EQ(Panel(1), "0 of 0");
  Click(TSidebarEntry::Add);
  EXPECT_EQ(Panel(2), "Insert");
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Save));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Delete));
  // In Insert state the last-name box turns cyan (0, 255, 255) and becomes editable.
  EXPECT_EQ(Colour("FLName"), QColor(0, 255, 255));
  EXPECT_FALSE(Edit("FLName")->isReadOnly());
  // An empty phone value takes the mask.
  EXPECT_TRUE(Form().PhoneMasked("FHomePhone"));
  Type("FLName", "Carter");
  Type("FState", "NY");
  Type("FEmail", "c@example.com");
  // The cursor goes to the start so the ten digits fill the mask from its first slot.
  Edit("FHomePhone")->setCursorPosition(0);
  Edit("FHomePhone")->insert("5551234567");
  EXPECT_EQ(Edit("FHomePhone")->text(), "(555) 123-4567");
  Click(TSidebarEntry::Save);
  EXPECT_EQ(Panel(2), "Browse");
  // The phone is stored as bare digits, without the mask's brackets, space or dash.
  EXPECT_EQ(Count("AddBook", "FLName = 'Carter' and FState = 'NY' and FHomePhone = '5551234567'"), 1);
  EXPECT_EQ(Colour("FLName"), QColor(Qt::white));
  // After the save the book moves to the saved name's own letter tab: counting A as 0, index 2 is
  // C for Carter.
  EXPECT_EQ(Form().findChild<QTabBar*>("AddrBookTabSet")->currentIndex(), 2);
  EXPECT_EQ(ListNames(), QStringList{"Carter"});

  // An incomplete number is refused, not cut.
  Click(TSidebarEntry::Edit);
  Edit("FCellPhone")->setText("555");
  // The refusal is a modal message, so its OK is scripted before the click that brings it up.
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Save);
  EXPECT_EQ(Desktop.Messages().value(0),
            "The number for 'Cell Phone' is incomplete: type all ten digits, or clear the box.");
  EXPECT_EQ(Panel(2), "Edit");
  Click(TSidebarEntry::Cancel);
  // Cancel drops the partial number, so the column stays null.
  EXPECT_TRUE(Exec("Select FCellPhone from AddBook").isNull());

  // The links: mail to the address shown; no web page, message 65.
  Form().findChild<QLabel*>("EmailLabel");
  Form().EmailLabelClick();
  // This OK answers the message that the web-page click raises when the contact has no web page.
  Desktop.AnswerButton(TButton::OK);
  Form().BusinessWebPageLabelClick();
  ASSERT_EQ(Desktop.OpenedUrls().size(), 1);
  EXPECT_EQ(Desktop.OpenedUrls()[0].scheme(), "mailto");
  EXPECT_EQ(Desktop.Messages().last(), GetMessage(65));
}

// A number from abroad (or any text that is not ten digits) is shown and kept as stored.
TEST_F(AddressFormTest, AnInternationalNumberIsShownAndKeptAsStored) {
  Exec("Insert into AddBook (FLName, FWorkPhone, FHomePhone) values ('Abroad', '+44 2079 460958', '5559876543')");
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  // A value that is not ten digits gets no mask and is shown just as it is stored.
  EXPECT_FALSE(Form().PhoneMasked("FWorkPhone"));
  EXPECT_EQ(Edit("FWorkPhone")->text(), "+44 2079 460958");
  EXPECT_TRUE(Form().PhoneMasked("FHomePhone"));
  EXPECT_EQ(Edit("FHomePhone")->text(), "(555) 987-6543");
  Click(TSidebarEntry::Edit);
  Type("FCity", "London");
  Click(TSidebarEntry::Save);
  // The phone numbers left untouched come back unchanged when the edited city is saved.
  EXPECT_EQ(Count("AddBook", "FWorkPhone = '+44 2079 460958' and FHomePhone = '5559876543' and FCity = 'London'"), 1);
}

TEST_F(AddressFormTest, ClosingWithUnsavedChangesAsksAndEachAnswerDoesItsPart) {
  Exec("Insert into AddBook (FLName) values ('Avery')");
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  // Cancel: the book stays, still editing.
  Click(TSidebarEntry::Edit);
  Type("FCity", "Dover");
  QString prompt;
  AnswerClose("CancelBtn", &prompt);
  Click(TSidebarEntry::Close);
  // The prompt text was taken from the dialog's "Prompt" label before Cancel was clicked.
  EXPECT_TRUE(prompt.contains(GetMessage(34))) << prompt.toStdString();
  EXPECT_EQ(Main->TopScreen(), AddressBookScreen);
  EXPECT_EQ(Panel(2), "Edit");
  // No: the changes go, the book closes.
  AnswerClose("No");
  Click(TSidebarEntry::Close);
  EXPECT_EQ(Main->TopScreen(), NoScreen);
  // Answering No throws away the typed city.
  EXPECT_TRUE(Exec("Select FCity from AddBook").isNull());
  // Yes with an empty last name: message 36, the book stays.
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  Click(TSidebarEntry::Add);
  Type("FCity", "Dover");
  AnswerClose("Yes");
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Close);
  // Yes with no last name shows message 36, and the close is refused.
  EXPECT_EQ(Desktop.Messages().last(), GetMessage(36));
  EXPECT_EQ(Main->TopScreen(), AddressBookScreen);
  // Yes with a last name: saved, closed.
  Type("FLName", "Dale");
  AnswerClose("Yes");
  Click(TSidebarEntry::Close);
  EXPECT_EQ(Main->TopScreen(), NoScreen);
  EXPECT_EQ(Count("AddBook", "FLName = 'Dale' and FCity = 'Dover'"), 1);
}

TEST_F(AddressFormTest, DeleteAContactWithoutALastNameThroughTheSidebar) {
  Exec("Insert into AddBook (FFName) values ('Nolast')");
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  // A contact with no last name appears only under Show All.
  Form().findChild<QTabBar*>("AddrBookTabSet")->setCurrentIndex(26);
  EXPECT_EQ(Edit("FFName")->text(), "Nolast");
  Desktop.AnswerButton(TButton::Yes);
  Click(TSidebarEntry::Delete);
  // With no last name, the delete question names the contact by its first name.
  EXPECT_EQ(Desktop.Messages(), QStringList{FormatMessage(33, "Nolast")});
  EXPECT_EQ(Count("AddBook"), 0);
  EXPECT_EQ(Panel(1), "0 of 0");
}

// Find from the Database menu: the book's own hint, the hits highlighted yellow, round and
// round; closing the dialog paints the boxes white again.
TEST_F(AddressFormTest, FindThroughTheMenuHighlightsTheHitsUntilTheDialogCloses) {
  Exec("Insert into AddBook (FLName, FCity, FComments) values ('Baker', 'Dover', 'met in Dover'), "
       "('Cole', 'Leeds', NULL), ('Adams', 'dover', NULL)");
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  // Before any hint is shown, the Find action's status tip is message 12; an empty hint changes it
  // to message 1579.
  EXPECT_EQ(Main->Action(TCommand::Find)->statusTip(), GetMessage(12));
  Main->DisplayHint(QString());
  EXPECT_EQ(Main->Action(TCommand::Find)->statusTip(), GetMessage(1579));
  ASSERT_TRUE(Main->RunCommand(TCommand::Find));
  TFindDialog& find = Main->FindDialog();
  ASSERT_TRUE(find.isVisible());
  find.SetFindText("dover");
  QStringList shown;
  for (int i = 0; i < 3; ++i) {
    find.FindNextClick();
    shown << Edit("FLName")->text();
  }
  // "dover" matches Adams's city 'dover' and Baker's 'Dover' regardless of case, but not Cole, and
  // the fourth step wraps round to Adams.
  EXPECT_EQ(shown, (QStringList{"Adams", "Baker", "Adams"}));
  // The search switches to the Show All tab.
  EXPECT_EQ(Form().findChild<QTabBar*>("AddrBookTabSet")->currentIndex(), 26);
  // In Show All, Adams sorts first of the three, so the position reads "1 of 3".
  EXPECT_EQ(Panel(1), "1 of 3");
  // This step reaches Baker, whose city and comments both contain the text, so both boxes turn
  // yellow.
  find.FindNextClick();
  EXPECT_EQ(Colour("FCity"), QColor(255, 255, 0));
  EXPECT_EQ(Colour("FComments"), QColor(255, 255, 0));
  EXPECT_EQ(Colour("FLName"), QColor(Qt::white));
  find.close();
  EXPECT_EQ(Colour("FCity"), QColor(Qt::white));
  EXPECT_EQ(Colour("FComments"), QColor(Qt::white));
  // While editing the command is off.
  Click(TSidebarEntry::Edit);
  // The Find command is turned off while a contact is being edited.
  EXPECT_FALSE(Main->Action(TCommand::Find)->isEnabled());
  Click(TSidebarEntry::Cancel);
  // After Cancel, Find goes back to the top screen.
  EXPECT_EQ(Main->RouteOf(TCommand::Find), TMain::TRoute::TopScreen);
}

// Every box and the list show whole in the window's usual size; the picture is for a look.
TEST_F(AddressFormTest, EveryBoxShowsWholeInsideTheMainWindow) {
  Exec("Insert into AddBook (FLName, FFName, FAddr1, FCity, FState, FZip, FHomePhone, FEmail, FCompany, FWorkPhone, "
       "FExt, FWebPage, FComments) values ('Abbott', 'Grace', '12 Elm Street', 'Springfield', 'IL', '62701', "
       "'2175550123', 'grace@example.com', 'Abbott Coins', '+44 2079 460958', '12', 'www.example.com', "
       "'Buys silver dollars')");
  for (const char* name : {"Adams", "Allen", "Archer", "Atkins"})
    Exec("Insert into AddBook (FLName, FFName) values (?, 'Pat')", {QString::fromLatin1(name)});
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  // The window's usual size, in which every box must fit.
  Main->resize(1000, 680);
  Main->show();
  // The screenshot is saved to the temp folder only for a person to look at; no check depends on
  // its content.
  const QString path = QDir::temp().filePath("arcavo-address-book.png");
  EXPECT_TRUE(Main->grab().save(path));
  const QRect list = Form().findChild<QTableView*>("AddrLookupList")->geometry();
  const QRect tabs = Form().findChild<QTabBar*>("AddrBookTabSet")->geometry();
  EXPECT_TRUE(Form().rect().contains(list)) << "list";
  for (QWidget* box : Form().TabOrder()) {
    EXPECT_TRUE(Form().rect().contains(box->geometry())) << box->objectName().toStdString();
    // A box may neither lie under the lookup list nor overlap the letter tabs.
    EXPECT_FALSE(box->geometry().intersects(list)) << box->objectName().toStdString();
    EXPECT_FALSE(box->geometry().intersects(tabs)) << box->objectName().toStdString();
  }
}

// A screen reader names every box of the form by its caption (the state boxes too, whatever
// state they show), business boxes as such, and second address lines after the first.
TEST_F(AddressFormTest, EveryBoxHasANameForScreenReaders) {
  OpenBook();
  const std::pair<const char*, const char*> cases[] = {
      {"FLName", "Last Name"},          {"FAddr1", "Address"},
      {"FAddr2", "Address, second line"}, {"FState", "State"},
      {"FHomeFax", "FAX"},              {"FCompany", "Company"},
      {"FCompAddr2", "Business Address, second line"}, {"FCompState", "Business State"},
      {"FWorkPhone", "Business Phone"}, {"FWorkFax", "Business FAX"}};
  for (const auto& [column, name] : cases) {
    QWidget* box = Form().FieldControl(QLatin1String(column));
    ASSERT_NE(box, nullptr) << column;
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(heard, nullptr) << column;
    EXPECT_EQ(heard->text(QAccessible::Name), name) << column;
  }
  // FState is a combo box; its accessible value comes back with padding, hence the trimmed().
  Type("FState", "NY");
  QAccessibleInterface* state = QAccessible::queryAccessibleInterface(Form().FieldControl("FState"));
  EXPECT_EQ(state->text(QAccessible::Name), "State");
  EXPECT_EQ(state->text(QAccessible::Value).trimmed(), "NY");
  // Every box that takes the focus has a name, and no two boxes share one.
  QStringList names;
  for (QWidget* child : Form().findChildren<QWidget*>()) {
    // Only controls that can take the focus by Tab and are visible within the form are checked.
    if (!(child->focusPolicy() & Qt::TabFocus) || !child->isVisibleTo(&Form())) continue;
    if (!qobject_cast<QLineEdit*>(child) && !qobject_cast<QComboBox*>(child)) continue;
    const QString name = QAccessible::queryAccessibleInterface(child)->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << child->objectName().toStdString();
    // A combo box's own edit line takes its parent's name, so it is left out of the duplicate
    // count.
    if (!qobject_cast<QComboBox*>(child->parentWidget())) names << name;
  }
  // The set shrinks only when two boxes share a name, and the message lists all the names.
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(" | ").toStdString();
}
