// The folder list as the user reaches it: through the main window's sidebar, menus, keys and
// the list's pop-up menu, every question answered by the scripted desktop.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include "base/voMessages.h"
#include "screens/folders/voFolder.h"
#include "support/QtPrint.h"
#include "support/TMainOverDatabase.h"

namespace {

// Stands in for the item screen, which takes over once a folder is opened.
// Records each folder with the label-set name the main window holds at that moment.
struct TOpenedFolders : TFolderOpener {
  // Each entry is "key name label-set" for one open, so a test can compare the whole history of
  // opens in one check.
  QStringList Calls;
  TScreenHost* Host = nullptr;
  // Reads the label-set name from Host at the moment of the open; Host must be set first, as SetUp
  // does. It always reports success.
  bool OpenFolder(int key, const QString& name) override {
    Calls << QStringLiteral("%1 %2 %3").arg(key).arg(name, Host->CurrentLabelSetName());
    return true;
  }
};

// Each test gets a main window over the "folders.avdb" database. SetUp registers Opened with the
// folder form, so opening a folder only records it.
class FolderScreenTest : public TMainOverDatabase {
protected:
  FolderScreenTest() : TMainOverDatabase(QStringLiteral("folders.avdb")) {}
  void SetUp() override {
    // Wrapped so that a fatal failure in the base setup stops here, before Main is dereferenced
    // below.
    ASSERT_NO_FATAL_FAILURE(TMainOverDatabase::SetUp());
    // Must come before any folder can be opened, because OpenFolder dereferences Host.
    Opened.Host = Main.get();
    Form().AttachItemScreen(Opened);
  }

  TFolderForm& Form() { return Main->FolderForm(); }
  QListWidget& List() { return *Form().FolderTree; }

  // Writes the row directly with SQL, so the folder list does not learn of it until it is
  // reloaded. Label set and date stay null unless given. Tests use the result as the new folder's
  // key.
  int AddFolderRow(const QString& name, const QVariant& labelSet = QVariant(), const QVariant& date = QVariant()) {
    return Exec("Insert into Folders (FFOLDER, FCollectionOf, FDateCreated) values (?, ?, ?)", {name, labelSet, date}).toInt();
  }
  // Adds one item named 'x' to the folder. Quantity, price and estimated value stay null unless
  // given, which the property totals rely on.
  int AddItem(int folder, const QVariant& qty = QVariant(), const QVariant& price = QVariant(),
              const QVariant& value = QVariant()) {
    return Exec("Insert into Items (FItemFolderKey, FItem, FQty, FPrice, FEstimatedValue) values (?, 'x', ?, ?, ?)",
                {folder, qty, price, value}).toInt();
  }
  // Folders put in behind the list's back, then the list opened with the sidebar.
  void ShowFolders() {
    // The reload is needed because AddFolderRow bypassed the list. The sidebar click then brings
    // the folder screen to the top.
    Main->LoadFolderTree();
    Click(TSidebarEntry::Folders);
    ASSERT_EQ(Main->TopScreen(), FolderScreen);
  }

  // Lists names in the form's node order, which is the order the sort commands change.
  QStringList Names() {
    QStringList names;
    for (const TFolderEntry& node : Form().Nodes()) names << node.Name;
    return names;
  }
  QString Selected() {
    const std::optional<TFolderEntry> node = Form().SelectedNode();
    return node ? node->Name : QStringLiteral("<none>");
  }
  // Requires exactly one item with that exact text; otherwise the assertion fails and prints the
  // name.
  void Select(const QString& name) {
    const QList<QListWidgetItem*> found = List().findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    List().setCurrentItem(found.first());
  }
  QString Caption(TSidebarEntry entry) { return Main->SidebarEntry(entry).Caption(); }
  // Sends the event straight to the list widget, bypassing focus. Return carries "\r" as its text,
  // like a real key press.
  void Key(QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QCoreApplication::sendEvent(&List(), &event);
  }

  // Answers for the category chooser and the name dialog.
  void ChooseCategory(const QString& category) {
    // Queues a handler for the next modal dialog. If the category is missing, value(0) yields a
    // null item, so nothing gets selected.
    Desktop.AnswerModal([category](QDialog& d) {
      auto* choices = d.findChild<QListWidget*>("Choices");
      choices->setCurrentItem(choices->findItems(category, Qt::MatchExactly).value(0));
      d.findChild<QPushButton*>("OKBtn")->click();
    });
  }
  // Optionally captures "title|prefilled text|max length" before overwriting the name, so the
  // proposal can be checked in one string.
  void NameFolder(const QString& name, QString* proposed = nullptr) {
    Desktop.AnswerModal([name, proposed](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>("FolderNameEditBox");
      if (proposed) *proposed = d.windowTitle() + "|" + edit->text() + "|" + QString::number(edit->maxLength());
      edit->setText(name);
      d.findChild<QPushButton*>("OKBtn")->click();
    });
  }
  // Once the item screen takes over a folder, closing it brings the list back.
  void BackToFolders() {
    // Only clicks Close when an open folder has put the item screen on top; either way the folder
    // screen must end up on top.
    if (Main->TopScreen() == ItemScreen) Click(TSidebarEntry::Close);
    ASSERT_EQ(Main->TopScreen(), FolderScreen);
  }
  // Clicks a dialog button found by its object name; the button must exist.
  static void Press(QDialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }

  // Lives as long as the fixture, since the form holds onto it after SetUp.
  TOpenedFolders Opened;
};

// Answers are queued in the order the dialogs appear: Yes to the "No Folders" question, then the
// category chooser, then the name dialog, then OK for the error raised inside that dialog.
TEST_F(FolderScreenTest, TheFirstFolderOfAnEmptyDatabase) {
  Desktop.AnswerButton(TButton::Yes);
  int chooserRow = -1;
  // Records which row the chooser starts on before picking Coins.
  Desktop.AnswerModal([&](QDialog& d) {
    auto* choices = d.findChild<QListWidget*>("Choices");
    chooserRow = choices->currentRow();
    choices->setCurrentItem(choices->findItems("Coins", Qt::MatchExactly).value(0));
    Press(d, "OKBtn");
  });
  QString proposed;
  // Set to true only if the dialog survives the refused empty name, which lets the second try
  // inside the same handler go ahead.
  bool stayedOpen = false;
  Desktop.AnswerModal([&](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("FolderNameEditBox");
    proposed = d.windowTitle() + "|" + edit->text() + "|" + QString::number(edit->maxLength());
    edit->clear();
    Press(d, "OKBtn");  // refused with 1562
    stayedOpen = d.isVisible();
    edit->setText("My Coins");
    Press(d, "OKBtn");
  });
  // This OK is used by the error box raised while the name dialog's handler is still running,
  // which is why it is the fourth call.
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Folders);

  const QList<TDesktopCall>& calls = Desktop.Calls();
  // The four calls are the question, the chooser, the name dialog and the error box.
  ASSERT_EQ(calls.size(), 4);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(calls.at(3).Text, "This field cannot be empty");
  EXPECT_EQ(calls.at(3).MsgKind, TMsgKind::Error);
  EXPECT_EQ(calls.at(0).Type, TDesktopCall::HeadingBoxCall);
  EXPECT_EQ(calls.at(0).Heading, "No Folders");
  EXPECT_EQ(calls.at(0).Text, GetMessage(44));
  EXPECT_EQ(calls.at(0).MsgKind, TMsgKind::Information);
  EXPECT_EQ(calls.at(0).Buttons, TButtons::YesNo);
  EXPECT_EQ(calls.at(1).Heading, "Collectibles");
  EXPECT_EQ(chooserRow, 0);
  // The dialog is titled "Add Folder", starts with the chosen category as the name, and allows at
  // most 50 characters.
  EXPECT_EQ(proposed, "Add Folder|Coins|50");

  EXPECT_EQ(Main->TopScreen(), FolderScreen);
  EXPECT_FALSE(Form().isHidden());
  EXPECT_EQ(Names(), QStringList{"My Coins"});
  EXPECT_EQ(Selected(), "My Coins");
  // The date is stored as today's date in ISO form, e.g. "2024-03-05".
  EXPECT_EQ(Count("Folders", "FFOLDER = 'My Coins' and FCollectionOf = 'Coins' and FDateCreated = ?",
                  {QDate::currentDate().toString(Qt::ISODate)}),
            1);
  // The main window's label set follows the category picked in the chooser.
  EXPECT_EQ(Main->CurrentLabelSetName(), "Coins");
  EXPECT_TRUE(Main->windowTitle().contains("(Select/Create a Folder)")) << Main->windowTitle().toStdString();
  // Once the folder screen is up, the sidebar captions switch to folder wording.
  EXPECT_EQ(Caption(TSidebarEntry::Open), "&Open Folder");
  EXPECT_EQ(Caption(TSidebarEntry::Add), "&Add Folder");
  EXPECT_EQ(Caption(TSidebarEntry::Edit), "&Edit Folder");
  EXPECT_EQ(Caption(TSidebarEntry::Save), "&Save");
  EXPECT_EQ(Caption(TSidebarEntry::Delete), "&Delete Folder");
  EXPECT_EQ(Caption(TSidebarEntry::Close), "C&lose Folders");
}

// Covers three attempts with 1, 2 and 3 dialogs each (question; question and chooser; question,
// chooser and name), which gives the six calls counted below.
TEST_F(FolderScreenTest, DecliningTheFirstFolderAddsNothingAndShowsNoList) {
  // No at the question; Cancel in the chooser (no name dialog follows); Cancel in the name dialog.
  Desktop.AnswerButton(TButton::No);
  Click(TSidebarEntry::Folders);
  Desktop.AnswerButton(TButton::Yes).AnswerModal([](QDialog& d) { Press(d, "CancelBtn"); });
  Click(TSidebarEntry::Folders);
  Desktop.AnswerButton(TButton::Yes);
  ChooseCategory("Stamps");
  Desktop.AnswerModal([](QDialog& d) { Press(d, "CancelBtn"); });
  Click(TSidebarEntry::Folders);

  // Shows that every queued answer was used, so each expected dialog did appear.
  EXPECT_TRUE(Desktop.AllAnswersUsed());
  EXPECT_EQ(Desktop.Calls().size(), 6);
  EXPECT_EQ(Main->TopScreen(), NoScreen);
  EXPECT_TRUE(Form().isHidden());
  EXPECT_EQ(Count("Folders"), 0);
  // The Folders entry stays on, so the user can try again.
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Folders));
}

TEST_F(FolderScreenTest, SortModesFromTheMenusTheSidebarAndAnAddedFolder) {
  // Keys 2, 9 and 10: by key as text the order is 10, 2, 9.
  for (int i = 1; i <= 10; ++i) AddFolderRow(QStringLiteral("filler"));
  Exec("Update Folders set FFOLDER = 'gamma' where FFOLDERKEY = 2");
  Exec("Update Folders set FFOLDER = 'Alpha' where FFOLDERKEY = 9");
  Exec("Update Folders set FFOLDER = 'beta' where FFOLDERKEY = 10");
  Exec("Delete from Folders where FFOLDER = 'filler'");
  // The sidebar opens the list in mode 0: by name, ascending, ignoring case.
  ShowFolders();
  EXPECT_EQ(Names(), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(Selected(), "Alpha");

  for (TCommand c : {TCommand::SortUp, TCommand::SortDown, TCommand::UndoSort})
    EXPECT_TRUE(Main->Action(c)->isEnabled());
  // Mode 1 sorts names descending. The selection is kept rather than reset to the first row.
  EXPECT_TRUE(Main->RunCommand(TCommand::SortDown));
  EXPECT_EQ(Names(), (QStringList{"gamma", "beta", "Alpha"}));
  EXPECT_EQ(Selected(), "Alpha") << "sorting keeps the selection";
  // Key order compares keys as text: "10" < "2" < "9", which gives beta, gamma, Alpha, and mode 2.
  EXPECT_TRUE(Main->RunCommand(TCommand::UndoSort));
  EXPECT_EQ(Names(), (QStringList{"beta", "gamma", "Alpha"}));
  EXPECT_EQ(Form().SortMode(), 2);
  // Back to descending, so the added folder must be placed by that order.
  EXPECT_TRUE(Main->RunCommand(TCommand::SortDown));

  // A new folder takes its place in the order in force and is selected.
  ChooseCategory("Coins");
  // The chooser is answered first, then the name dialog, matching the order they appear.
  NameFolder("Delta");
  Click(TSidebarEntry::Add);
  // In descending order ignoring case, Delta falls between gamma and beta.
  EXPECT_EQ(Names(), (QStringList{"gamma", "Delta", "beta", "Alpha"}));
  EXPECT_EQ(Selected(), "Delta");
  EXPECT_EQ(Main->CurrentLabelSetName(), "Coins");

  // The keyboard's Folder entry keeps the order; the sidebar's "&Folders" resets it.
  Click(TSidebarEntry::Close);
  ASSERT_EQ(Main->TopScreen(), NoScreen);
  // Reopens the list through the keyboard action at index 0, without going through the sidebar.
  Main->KeyboardAction(0)->trigger();
  ASSERT_EQ(Main->TopScreen(), FolderScreen);
  EXPECT_EQ(Form().SortMode(), 1);
  EXPECT_EQ(Names(), (QStringList{"gamma", "Delta", "beta", "Alpha"}));
  Click(TSidebarEntry::Close);
  // Opening from the sidebar again sets the mode back to 0.
  Click(TSidebarEntry::Folders);
  EXPECT_EQ(Form().SortMode(), 0);
  EXPECT_EQ(Names(), (QStringList{"Alpha", "beta", "Delta", "gamma"}));
}

TEST_F(FolderScreenTest, RenameReloadsTheListAndAnEmptyNameChangesNothing) {
  const int coins = AddFolderRow("Coins", "Coins");
  AddFolderRow("Stamps", "Stamps");
  ShowFolders();
  Select("Coins");
  QString shown;
  // The name dialog must start with the folder's current name.
  Desktop.AnswerModal([&](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("FolderNameEditBox");
    shown = edit->text();
    edit->setText("Ancient Coins");
    Press(d, "OKBtn");
  });
  Click(TSidebarEntry::Edit);
  EXPECT_EQ(shown, "Coins");
  EXPECT_EQ(Names(), (QStringList{"Ancient Coins", "Stamps"}));
  EXPECT_EQ(Selected(), "Ancient Coins");
  // The key stays the same, so the rename updates the existing row, and the selection follows the
  // renamed node.
  EXPECT_EQ(Form().SelectedNode()->Key, coins);
  EXPECT_EQ(Exec("Select FFOLDER from Folders where FFOLDERKEY = ?", {coins}).toString(), "Ancient Coins");

  Select("Stamps");
  // An empty name counts as no change: nothing is written, and no message is shown, as checked
  // below.
  Desktop.AnswerModal([](QDialog& d) {
    d.findChild<QLineEdit*>("FolderNameEditBox")->clear();
    Press(d, "OKBtn");
  });
  Click(TSidebarEntry::Edit);
  EXPECT_EQ(Names(), (QStringList{"Ancient Coins", "Stamps"}));
  EXPECT_EQ(Count("Folders", "FFOLDER = 'Stamps'"), 1);
  EXPECT_TRUE(Desktop.Messages().isEmpty());
}

TEST_F(FolderScreenTest, DeleteAfterBothQuestionsTakesItemsAndPictureRowsWithIt) {
  // The folder to delete gets three items, each with one picture row; the kept folder gets one of
  // each.
  const int doomed = AddFolderRow("Old Stamps", "Stamps");
  const int kept = AddFolderRow("Coins", "Coins");
  for (int i = 0; i < 3; ++i)
    Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)",
         {doomed, AddItem(doomed), QStringLiteral("/pics/%1.jpg").arg(i)});
  Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, '/pics/kept.jpg')", {kept, AddItem(kept)});
  ShowFolders();

  // No at the first question, then "Do Not Delete": nothing changes.
  Select("Old Stamps");
  // A No at the confirmation ends the delete before the warning dialog appears.
  Desktop.AnswerButton(TButton::No);
  Click(TSidebarEntry::Delete);
  QStringList warning;
  Desktop.AnswerButton(TButton::Yes).AnswerModal([&](QDialog& d) {
    // Reads the warning's three label lines, then declines.
    for (const char* line : {"Line1", "Line2", "Line3"}) warning << d.findChild<QLabel*>(line)->text();
    Press(d, "DoNotDelete");
  });
  Click(TSidebarEntry::Delete);
  // The second line gives the folder's item count: three here.
  EXPECT_EQ(warning, (QStringList{"Old Stamps", "This folder contains 3 records.",
                                  "Are you certain that you want to delete this folder?"}));
  EXPECT_EQ(Names(), (QStringList{"Coins", "Old Stamps"}));
  EXPECT_EQ(Count("Items"), 4);
  EXPECT_EQ(Count("Images"), 4);

  // Yes to the confirmation, then the warning's delete button.
  Desktop.AnswerButton(TButton::Yes).AnswerModal([](QDialog& d) { Press(d, "DeleteTheFolder"); });
  Click(TSidebarEntry::Delete);
  // The desktop log is never cleared in this test. Call 0 is the first confirmation, call 1 the
  // second, and call 2 the warning dialog from that second attempt.
  EXPECT_EQ(Desktop.Messages().first(), "About to delete the folder named 'Old Stamps'.  Are you sure?");
  EXPECT_EQ(Desktop.Calls().first().MsgKind, TMsgKind::Confirmation);
  EXPECT_EQ(Desktop.Calls().at(2).Heading, "***Warning***");
  EXPECT_EQ(Names(), QStringList{"Coins"});
  EXPECT_EQ(Count("Folders", "FFOLDERKEY = ?", {doomed}), 0);
  EXPECT_EQ(Count("Items", "FItemFolderKey = ?", {doomed}), 0);
  EXPECT_EQ(Count("Images", "FItemFolderKey = ?", {doomed}), 0);
  EXPECT_EQ(Count("Items", "FItemFolderKey = ?", {kept}), 1);
  // Only the kept folder's picture row is left.
  EXPECT_EQ(Count("Images"), 1);
}

TEST_F(FolderScreenTest, CommandRulesAndThePopUpMenuFollowTheList) {
  AddFolderRow("Only", "Coins");
  ShowFolders();
  using E = TSidebarEntry;
  // Each entry is cast to int, so a failure shows which entry it was.
  for (E on : {E::Open, E::Add, E::Edit, E::Delete, E::Close}) EXPECT_TRUE(SidebarOn(on)) << static_cast<int>(on);
  for (E off : {E::Folders, E::Save, E::Cancel, E::AddImage}) EXPECT_FALSE(SidebarOn(off)) << static_cast<int>(off);
  for (TCommand off : {TCommand::AdvancedSort, TCommand::Filter, TCommand::Find, TCommand::Backup})
    EXPECT_FALSE(Main->Action(off)->isEnabled()) << static_cast<int>(off);

  // Emitting aboutToShow runs the menu's enable step without opening a real menu.
  emit Form().PopupMenu->aboutToShow();
  for (QAction* a : {Form().PopUpOpenMenuItem, Form().PopUpAddMenuItem, Form().PopUpEditMenuItem,
                     Form().PopUpDeleteMenuItem, Form().PopUpPropertiesMenuItem})
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

  // Without a selection only adding is possible from the pop-up menu; Open follows it.
  List().clearSelection();
  // The sidebar's Open follows the selection at once, with no menu involved.
  EXPECT_FALSE(SidebarOn(E::Open));
  emit Form().PopupMenu->aboutToShow();
  EXPECT_TRUE(Form().PopUpAddMenuItem->isEnabled());
  for (QAction* a : {Form().PopUpOpenMenuItem, Form().PopUpEditMenuItem, Form().PopUpDeleteMenuItem,
                     Form().PopUpPropertiesMenuItem})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

  // With the last folder gone, Edit and Delete are off.
  Select("Only");
  emit Form().PopupMenu->aboutToShow();
  Desktop.AnswerButton(TButton::Yes).AnswerModal([](QDialog& d) { Press(d, "DeleteTheFolder"); });
  Form().PopUpDeleteMenuItem->trigger();
  EXPECT_EQ(Form().FolderTree->count(), 0);
  EXPECT_FALSE(SidebarOn(E::Edit));
  EXPECT_FALSE(SidebarOn(E::Delete));
  EXPECT_FALSE(SidebarOn(E::Open));
  EXPECT_TRUE(SidebarOn(E::Add));

  // A folder without a name (an old file's) cannot be opened, though the pop-up offers it:
  // the pop-up goes through the sidebar command, which is off.
  AddFolderRow("");
  Main->LoadFolderTree();
  ASSERT_EQ(Selected(), "");
  emit Form().PopupMenu->aboutToShow();
  EXPECT_TRUE(Form().PopUpOpenMenuItem->isEnabled());
  EXPECT_FALSE(SidebarOn(E::Open));
  // Edit stays on, so a nameless folder can still be given a name.
  EXPECT_TRUE(SidebarOn(E::Edit));
  Form().PopUpOpenMenuItem->trigger();
  EXPECT_TRUE(Opened.Calls.isEmpty());
}

TEST_F(FolderScreenTest, EnterReleasedAfterAPressInTheListAndDoubleClickOpenTheFolder) {
  // The label set is padded with trailing spaces. The open records "Coins" without them, and an
  // unknown collection opens as "Generic".
  const int coins = AddFolderRow("Coins", "Coins                                   ");
  const int odd = AddFolderRow("Odd", "No such collection");
  ShowFolders();
  Select("Coins");
  // An Enter pressed elsewhere and released over the list does nothing.
  Key(QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_TRUE(Opened.Calls.isEmpty());
  // A press followed by a release over the list opens Coins, after which BackToFolders returns to
  // the list.
  Key(QEvent::KeyPress, Qt::Key_Return);
  Key(QEvent::KeyRelease, Qt::Key_Return);
  BackToFolders();
  Select("Odd");
  // Emitting the signal directly is enough to open the current item.
  emit List().itemDoubleClicked(List().currentItem());
  BackToFolders();
  // Another key released in between clears the flag.
  Key(QEvent::KeyPress, Qt::Key_Return);
  Key(QEvent::KeyRelease, Qt::Key_Down);
  Key(QEvent::KeyRelease, Qt::Key_Return);
  // Exactly two opens are expected: Coins by Enter and Odd by double-click. The last Return, after
  // Down cleared the flag, opens nothing.
  EXPECT_EQ(Opened.Calls, (QStringList{QStringLiteral("%1 Coins Coins").arg(coins),
                                       QStringLiteral("%1 Odd Generic").arg(odd)}));
}

TEST_F(FolderScreenTest, PropertiesShowTheKindTotalsAndDateOrUnknown) {
  // The stored date is 1850-05-01 and is shown as 5/1/1850: month/day/year without leading zeros.
  const int coins = AddFolderRow("My Coins", "Coins", "1850-05-01");
  // The expected totals follow quantity times price (1.5 × 4 = 6; the others count as 0) and
  // quantity times value (2 × 10 + 1.5 × 5 = 27.5).
  AddItem(coins, 2, QVariant(), 10.0);
  AddItem(coins, 1.5, 4.0, 5.0);
  AddItem(coins, QVariant(), 5.0, QVariant());
  // With no label set and no date, both lines read "unknown".
  AddFolderRow("Old Folder");
  ShowFolders();
  QStringList seen;
  // Collects the title and the six label lines. This dialog's OK button is named "OKButton", not
  // "OKBtn".
  auto read = [&](QDialog& d) {
    seen << d.windowTitle();
    for (int i = 1; i <= 6; ++i) seen << d.findChild<QLabel*>(QStringLiteral("Line%1").arg(i))->text();
    Press(d, "OKButton");
  };
  Select("My Coins");
  Desktop.AnswerModal(read);
  Form().PopUpPropertiesMenuItem->trigger();
  EXPECT_EQ(seen, (QStringList{"Properties of:  My Coins", "Collection Type:  Coins", "Total Records in Folder:  3",
                               "Total Items in Folder:  3", "Total Cost:  $6.00", "Total Estimated Value:  $27.50",
                               "Date Created:  5/1/1850"}));
  seen.clear();
  Select("Old Folder");
  Desktop.AnswerModal(read);
  Form().PopUpPropertiesMenuItem->trigger();
  // Empty totals are still shown with two decimals.
  EXPECT_EQ(seen, (QStringList{"Properties of:  Old Folder", "Collection Type:  unknown", "Total Records in Folder:  0",
                               "Total Items in Folder:  0", "Total Cost:  $0.00", "Total Estimated Value:  $0.00",
                               "Date Created:  unknown"}));
}

TEST_F(FolderScreenTest, PropertiesStoppedWhileAddingUpShowNothing) {
  const int coins = AddFolderRow("My Coins", "Coins", "2010-05-01");
  AddItem(coins, 1, 1.0, 1.0);
  ShowFolders();
  Select("My Coins");
  // No properties dialog is scripted: showing one would fail the test.
  Desktop.CancelProgressAtStep(0);
  Form().PopUpPropertiesMenuItem->trigger();
  ASSERT_FALSE(Desktop.Calls().isEmpty());
  // The last call must be the progress itself, and no message may follow it.
  EXPECT_EQ(Desktop.Calls().last().Type, TDesktopCall::ProgressCall);
  EXPECT_TRUE(Desktop.Messages().isEmpty());
}

TEST_F(FolderScreenTest, DatabaseFailuresAreReportedAndLeaveListAndDatabaseAsTheyWere) {
  const int coins = AddFolderRow("Coins", "Coins");
  const int stamps = AddFolderRow("Stamps", "Stamps");
  ShowFolders();
  // These triggers make every insert and every rename of FFOLDER fail with the given text.
  Exec("Create Trigger NoNew before insert on Folders begin select raise(abort, 'disk is full'); end");
  Exec("Create Trigger NoRename before update of FFOLDER on Folders begin select raise(abort, 'read only'); end");

  // Chooser, name, then OK for the error box about the failed add.
  ChooseCategory("Wine");
  NameFolder("Cellar");
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Add);
  Select("Coins");
  Desktop.AnswerModal([](QDialog& d) {
    d.findChild<QLineEdit*>("FolderNameEditBox")->setText("Gold");
    Press(d, "OKBtn");
  });
  // OK for the error box about the failed rename.
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Edit);
  ASSERT_EQ(Desktop.Messages().size(), 2);
  // The add failure names the folder and carries the database's own cause.
  EXPECT_TRUE(Desktop.Messages().at(0).startsWith("The folder \"Cellar\" could not be added."));
  EXPECT_TRUE(Desktop.Messages().at(0).contains("disk is full"));
  EXPECT_TRUE(Desktop.Messages().at(1).contains("could not be renamed"));
  EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Error);
  // The list is unchanged: no Cellar node, and Coins is not renamed.
  EXPECT_EQ(Names(), (QStringList{"Coins", "Stamps"}));
  EXPECT_EQ(Count("Folders"), 2);

  // A folder removed behind the list's back leaves no stale node once it is touched.
  Exec("Delete from Folders where FFOLDERKEY = ?", {stamps});
  Select("Stamps");
  // No dialog answer is queued; the missing row must lead to a reload that drops the stale node.
  Click(TSidebarEntry::Edit);
  EXPECT_EQ(Names(), QStringList{"Coins"});
  // After the reload the selection lands on the remaining folder.
  EXPECT_EQ(Form().SelectedNode()->Key, coins);
}

TEST_F(FolderScreenTest, AReadThatFailsIsReportedNeverTakenForAnEmptyTable) {
  const int coins = AddFolderRow("Coins", "Coins");
  AddItem(coins);
  AddItem(coins);

  // The folder table cannot be read: no offer to make a first folder, the failure instead.
  Exec("Alter Table Folders rename to FoldersAway");
  Desktop.AnswerButton(TButton::OK);
  Click(TSidebarEntry::Folders);
  // Only the error box appears, not the "No Folders" question.
  ASSERT_EQ(Desktop.Calls().size(), 1);
  EXPECT_EQ(Desktop.Calls().at(0).Type, TDesktopCall::MessageBoxCall);
  EXPECT_EQ(Desktop.Calls().at(0).MsgKind, TMsgKind::Error);
  EXPECT_TRUE(Desktop.Messages().at(0).startsWith("The folders could not be read.")) << Desktop.Messages().at(0).toStdString();
  EXPECT_EQ(Main->TopScreen(), NoScreen);
  // Restores the table so the rest of the test can read folders.
  Exec("Alter Table FoldersAway rename to Folders");

  // The items cannot be counted: the warning never says "0 records" and nothing is deleted.
  ShowFolders();
  Select("Coins");
  // Renamed after selecting, so only the item count during the delete fails.
  Exec("Alter Table Items rename to ItemsAway");
  // Cleared so that call indices below count only this delete.
  Desktop.ClearLog();
  // Yes to the confirmation, then OK to the error; the warning dialog must not appear.
  Desktop.AnswerButton(TButton::Yes).AnswerButton(TButton::OK);
  Click(TSidebarEntry::Delete);
  EXPECT_TRUE(Desktop.AllAnswersUsed());
  ASSERT_EQ(Desktop.Calls().size(), 2);
  EXPECT_EQ(Desktop.Calls().at(1).Type, TDesktopCall::MessageBoxCall);
  EXPECT_EQ(Desktop.Calls().at(1).MsgKind, TMsgKind::Error);
  EXPECT_TRUE(Desktop.Messages().at(1).startsWith("The folder \"Coins\" was not deleted."))
      << Desktop.Messages().at(1).toStdString();
  EXPECT_TRUE(Desktop.Messages().at(1).contains("could not be counted")) << Desktop.Messages().at(1).toStdString();
  // The table is put back before Count reads Items again.
  Exec("Alter Table ItemsAway rename to Items");
  EXPECT_EQ(Names(), QStringList{"Coins"});
  EXPECT_EQ(Count("Items"), 2);
}

}  // namespace
