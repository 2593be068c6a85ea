// The main window driven as a user would: the screen stack, the sidebar captions, the
// command state, the title, the keyboard entries and closing the program.
#include <QAccessible>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include "MainFixture.h"
#include "base/voMessages.h"
#include "shell/voStatusLine.h"
#include "screens/custom/voBanner.h"
#include "widgets/voLinkLabel.h"

// Qt's own hook for delivering a key the way the keyboard does: shortcuts first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace {

// Presses a key on a widget: a matching shortcut takes it, else the widget gets it.
void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  // The shortcut override is tried first. If a shortcut accepts the key, the key is consumed there
  // and no press or release is sent. The timestamp is 0, the key is not auto-repeated and the
  // count is 1.
  if (qt_sendShortcutOverrideEvent(widget, 0, key, modifiers, text, false, 1)) return;
  // Otherwise the widget gets a press followed by a release, sent synchronously.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

// The object names of the menu entries enabled without a database, sorted once so they can be
// compared directly against EnabledMenuEntries as a sorted list.
const QStringList NoDatabaseEntries = [] {
  QStringList names{"NewDatabaseMenuItem", "OpenDatabaseMenuItem", "RestoreBackupMenuItem",
                    "ExitMenuItem", "LocationAndNameMenuItem", "ChangeProgramNameMenuItem",
                    "ChangeProgramImageMenuItem", "RestoreDefaultsMenuItem",
                    "TableOfContentsMenuItem", "IndexMenuItem", "WebHelpMenuItem", "AboutMenuItem",
                    // the Websites menu, its submenus and links
                    "OnlineStorageMenu", "WebHostingMenu", "WebsiteTemplatesMenu",
                    "BooksandSuppliesMenu", "DropBoxMenuItem", "GoogleDocsMenuItem",
                    "MozyMenuItem", "HostMonsterMenuItem", "TemplateMonsterMenuItem",
                    "BooksShopMenuItem", "SuppliesShopMenuItem", "AlbumsShopMenuItem"};
  names.sort();
  return names;
}();

}  // namespace

TEST_F(MainWindowTest, WithoutADatabaseOnlyTheNoDatabaseCommandsAreEnabled) {
  Main->show();
  EXPECT_EQ(EnabledMenuEntries(), NoDatabaseEntries);
  // The entry enum's values 0 through SidebarEntryCount-1 are walked, and only Help and Exit may
  // be on.
  for (int i = 0; i < SidebarEntryCount; ++i) {
    const auto entry = static_cast<TSidebarEntry>(i);
    EXPECT_EQ(SidebarOn(entry), entry == TSidebarEntry::Help || entry == TSidebarEntry::Exit) << i;
    // Picture and caption always agree.
    EXPECT_EQ(Main->SidebarEntry(entry).Image().isEnabled(), SidebarOn(entry)) << i;
  }
  // The top menus themselves stay enabled even when most of their entries are off.
  for (QMenu* menu : Main->TopMenus()) EXPECT_TRUE(menu->menuAction()->isEnabled());
  EXPECT_EQ(Main->windowTitle(), "Arcavo");
  // With no hint shown, the status line holds the default message 48, which other tests also
  // return to.
  EXPECT_EQ(Main->StatusLine().SingleText(), GetMessage(48));

  // Ctrl+F, the sidebar and the menus do nothing while their entries are off.
  Main->RunSidebarCommand(0);
  Click(TSidebarEntry::Folders);
  EXPECT_FALSE(Main->RunCommand(TCommand::AddressBook));
  EXPECT_FALSE(Main->RunCommand(TCommand::SortUp));
  // Nothing was pushed, neither test screen was shown, and the folder screen received no commands.
  EXPECT_EQ(StackCodes(), QList<int>{NoScreen});
  EXPECT_EQ(Folders.ShownCount + Book.ShownCount, 0);
  EXPECT_TRUE(Folders.Commands.isEmpty());

  // Opening a menu recomputes it: still the same state.
  emit Main->TopMenus().first()->aboutToShow();
  EXPECT_EQ(EnabledMenuEntries(), NoDatabaseEntries);
}

TEST_F(MainWindowTest, WithADatabaseAndNoScreenTheStartCommandsAreEnabled) {
  OpenDatabase();
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Folders));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Close));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Add));
  for (TCommand on : {TCommand::AddressBook, TCommand::Backup, TCommand::RestoreBackup,
                      TCommand::CloseDatabase, TCommand::SaveDatabaseAs, TCommand::PrintSetup,
                      TCommand::ImportCustomLabels, TCommand::DeleteCustomLabels})
    EXPECT_TRUE(MenuOn(on)) << static_cast<int>(on);
  for (TCommand off : {TCommand::Print, TCommand::ExportCsv, TCommand::FirstRecord,
                       TCommand::SortUp, TCommand::Find, TCommand::ChangeLabels})
    EXPECT_FALSE(MenuOn(off)) << static_cast<int>(off);
  // Keyboard actions mirror the sidebar entries' enabled state: index 0 follows Folders and index
  // 7 follows Close.
  EXPECT_TRUE(Main->KeyboardAction(0)->isEnabled());   // Ctrl+F follows "&Folders"
  EXPECT_FALSE(Main->KeyboardAction(7)->isEnabled());  // Ctrl+L follows "C&lose"
  // Once a database is open, the title adds the database file name.
  EXPECT_EQ(Main->windowTitle(), "Arcavo database file = coins.avdb");
}

TEST_F(MainWindowTest, FoldersItemsAndAddressBookStackUpAndCloseBackInOrder) {
  OpenDatabase();
  Click(TSidebarEntry::Folders);
  EXPECT_EQ(StackCodes(), (QList<int>{NoScreen, FolderScreen}));
  // The Folders click itself sends SortUp to the folder screen, once.
  EXPECT_EQ(Folders.Commands, QList<TCommand>{TCommand::SortUp}) << "the sidebar resets the sort";
  EXPECT_FALSE(Folders.isHidden());
  // The Add and Close captions depend on which screen is on top.
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Add), "&Add Folder");
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Close), "C&lose Folders");
  EXPECT_EQ(Main->windowTitle(), "Arcavo (Select/Create a Folder) database file = coins.avdb");
  EXPECT_TRUE(Main->StatusLine().SingleTextMode());

  // Opening a folder pushes the item screen; the folder list was asked to close first.
  Main->PushScreen(ItemScreen);
  EXPECT_EQ(Folders.CloseQuestions, 1);
  EXPECT_TRUE(Folders.isHidden());
  EXPECT_FALSE(Items.isHidden());
  EXPECT_FALSE(Main->StatusLine().SingleTextMode());
  EXPECT_EQ(Main->windowTitle(), "Arcavo My Coins (Collection of Generic) database file = coins.avdb");

  // The address book is pushed above the item screen, which leaves four codes on the stack.
  ASSERT_TRUE(MenuOn(TCommand::AddressBook));
  ASSERT_TRUE(Main->RunCommand(TCommand::AddressBook));
  EXPECT_EQ(StackCodes(), (QList<int>{NoScreen, FolderScreen, ItemScreen, AddressBookScreen}));
  // The captions of six entries while the book is on top.
  const QStringList bookCaptions{SidebarCaption(TSidebarEntry::Open), SidebarCaption(TSidebarEntry::Add),
                                 SidebarCaption(TSidebarEntry::Edit), SidebarCaption(TSidebarEntry::Save),
                                 SidebarCaption(TSidebarEntry::Delete), SidebarCaption(TSidebarEntry::Close)};
  EXPECT_EQ(bookCaptions, (QStringList{"&Open", "&Add Name", "&Edit Name", "&Save Name",
                                       "&Delete Name", "C&lose Book"}));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Folders));
  EXPECT_FALSE(MenuOn(TCommand::AddressBook));
  EXPECT_TRUE(MenuOn(TCommand::Find));
  EXPECT_EQ(Main->windowTitle(), "Arcavo (Address Book) database file = coins.avdb");

  // "C&lose Book" brings the item screen back as it was.
  const int itemsShown = Items.ShownCount;
  Click(TSidebarEntry::Close);
  EXPECT_EQ(StackCodes(), (QList<int>{NoScreen, FolderScreen, ItemScreen}));
  EXPECT_EQ(Items.ShownCount, itemsShown + 1);
  EXPECT_FALSE(Items.isHidden());
  EXPECT_TRUE(Book.isHidden());
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Add), "&Add Item");
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Close), "C&lose Items");
  EXPECT_TRUE(MenuOn(TCommand::AddressBook));

  // Two more closes pop the item screen and then the folder list. The captions, the status line
  // mode and the title all return to their no-screen forms.
  Click(TSidebarEntry::Close);
  Click(TSidebarEntry::Close);
  EXPECT_EQ(StackCodes(), QList<int>{NoScreen});
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Add), "&Add");
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Close));
  EXPECT_TRUE(Main->StatusLine().SingleTextMode());
  EXPECT_EQ(Main->windowTitle(), "Arcavo database file = coins.avdb");
}

TEST_F(MainWindowTest, TheImagesPageShowsDeleteImageAndKeepsTheAddCaption) {
  OpenDatabase();
  Click(TSidebarEntry::Folders);
  Main->PushScreen(ItemScreen);
  // The fixture's item screen is set to browse the Images page with a selected picture, and the
  // captions and commands are recomputed explicitly.
  Items.Browse(true, ImagesPage);
  Items.Data.ViewerHasPictures = true;
  Items.Data.PictureSelected = true;
  Main->SetSidebarCaptions(ItemScreen);
  Main->UpdateCommands();
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Delete), "&Delete Image");
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Add), "&Add Item");
  // Delete removes the picture on this page, and Add does nothing here.
  ASSERT_TRUE(SidebarOn(TSidebarEntry::Delete));
  Items.Commands.clear();
  // Exactly one command is recorded: the Delete click's RemoveImage. Running sidebar command 2
  // here adds nothing.
  Click(TSidebarEntry::Delete);
  Main->RunSidebarCommand(2);
  EXPECT_EQ(Items.Commands, QList<TCommand>{TCommand::RemoveImage});

  // In label mode Save saves the labels, and almost everything else is off.
  Items.Browse(true, ItemsPage);
  Items.Data.LabelMode = true;
  Main->SetSidebarCaptions(ItemScreen);
  Main->UpdateCommands();
  EXPECT_EQ(SidebarCaption(TSidebarEntry::Save), "&Save Labels");
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Close));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Add));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Save));
  // In label mode the window tells the item screen to disable its BuySell control.
  EXPECT_EQ(Items.Controls.BuySell, std::optional<bool>(false));
  Items.Commands.clear();
  Click(TSidebarEntry::Save);
  // The click on Save records SaveLabels. Running sidebar command 7 records nothing and the stack
  // keeps all three screens, so nothing closed.
  Main->RunSidebarCommand(7);
  EXPECT_EQ(Items.Commands, QList<TCommand>{TCommand::SaveLabels});
  EXPECT_EQ(StackCodes().size(), 3);
}

TEST_F(MainWindowTest, ItemScreenCommandRulesFollowPageStateAndPosition) {
  OpenDatabase();
  Click(TSidebarEntry::Folders);
  Main->PushScreen(ItemScreen);
  using C = TCommand;
  // One row of the rule table: the page and mode, the row position and count, the picture and copy
  // flags, and the commands expected on and off.
  struct Case {
    const char* what;
    int page;
    bool editing;
    bool rows;
    int position, count;
    bool itemPictures, copied;
    QList<C> on;
    QList<C> off;
  };
  const Case cases[] = {
      {"items page, first of three", ItemsPage, false, true, 1, 3, false, false,
       {C::NextRecord, C::LastRecord, C::Insert, C::Copy, C::AttachImage, C::SortUp, C::Find,
        C::ChangeLabels, C::BasicReport, C::ExportCsv, C::Print, C::ExportCurrentLabels},
       {C::FirstRecord, C::PreviousRecord, C::Paste, C::SelectColumns, C::RemoveImage, C::Backup}},
      {"items page, last with a copied record", ItemsPage, false, true, 3, 3, false, true,
       {C::FirstRecord, C::PreviousRecord, C::Paste},
       {C::NextRecord, C::LastRecord}},
      {"view all page", ViewAllPage, false, true, 2, 3, false, false,
       {C::SelectColumns, C::Copy, C::Filter},
       {C::FirstRecord, C::NextRecord, C::ChangeLabels}},
      {"totals page", TotalsPage, false, true, 2, 3, false, false,
       {C::AttachImage, C::BasicReport},
       {C::Copy, C::SortUp, C::Find, C::FirstRecord}},
      {"images page with a picture", ImagesPage, false, true, 2, 3, true, false,
       {C::RemoveImage, C::LaunchPaint, C::FirstRecord, C::NextRecord},
       {C::Copy, C::Insert}},
      {"editing", ItemsPage, true, true, 2, 3, false, false,
       {C::Print, C::ExportCurrentLabels},
       {C::Insert, C::Copy, C::SortUp, C::Find, C::ExportCsv, C::BasicReport, C::AttachImage}},
      {"empty folder", ItemsPage, false, false, 0, 0, false, false,
       {C::Insert, C::SortUp},
       {C::Copy, C::AttachImage, C::FirstRecord, C::NextRecord}},
  };
  // Each case first puts the screen in edit or browse mode, then overwrites every data field.
  // Because the cases share one screen, no value can leak from one case into the next.
  for (const Case& c : cases) {
    if (c.editing) Items.Edit(); else Items.Browse(c.rows, c.page);
    Items.Data.Page = c.page;
    Items.Data.Rows = c.rows;
    Items.Data.Position = c.position;
    Items.Data.Count = c.count;
    Items.Data.ItemHasPictures = c.itemPictures;
    Items.Data.ViewerHasPictures = c.itemPictures;
    // All four picture flags follow itemPictures together, so "with a picture" means the picture
    // is present, selected and readable.
    Items.Data.PictureSelected = Items.Data.PictureReadable = c.itemPictures;
    Items.Data.RecordCopied = c.copied;
    Main->UpdateCommands();
    for (C command : c.on) EXPECT_TRUE(MenuOn(command)) << c.what << " " << static_cast<int>(command);
    for (C command : c.off) EXPECT_FALSE(MenuOn(command)) << c.what << " " << static_cast<int>(command);
  }

  // The sidebar and the item screen's own controls on the Items page.
  Items.Browse(true, ItemsPage);
  Main->UpdateCommands();
  EXPECT_TRUE(SidebarOn(TSidebarEntry::AddImage));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Delete));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Save));
  EXPECT_TRUE(Items.Controls.Navigator);
  EXPECT_EQ(Items.Controls.BuySell, std::optional<bool>(true));
  EXPECT_EQ(Items.Controls.Calendar, std::optional<bool>(false));
  EXPECT_TRUE(Items.Controls.EnablePages);
  // Editing disables the navigator and enables the calendar, the opposite of browsing.
  Items.Edit();
  Main->UpdateCommands();
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Save));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Cancel));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Add));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::AddImage));
  EXPECT_FALSE(Items.Controls.Navigator);
  EXPECT_EQ(Items.Controls.Calendar, std::optional<bool>(true));
}

TEST_F(MainWindowTest, FolderListRulesAndADeclinedFirstFolder) {
  OpenDatabase();
  // No folders and the user declines to create one: the banner stays.
  Folders.AcceptPush = false;
  Click(TSidebarEntry::Folders);
  EXPECT_EQ(StackCodes(), QList<int>{NoScreen});
  EXPECT_TRUE(Folders.isHidden());
  EXPECT_EQ(Folders.PushedCount, 0);

  Folders.AcceptPush = true;
  // Browsing with no rows turns Add on and turns Open, Edit and Delete off.
  Folders.Browse(false);
  Click(TSidebarEntry::Folders);
  EXPECT_EQ(Folders.PushedCount, 1);
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Add));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Open));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Edit));
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Delete));
  EXPECT_TRUE(MenuOn(TCommand::SortUp));
  EXPECT_FALSE(MenuOn(TCommand::Backup));
  // Once rows exist and a row can be opened, recomputing the commands turns Open and Delete on.
  Folders.Data.Rows = true;
  Folders.Data.CanOpen = true;
  Main->UpdateCommands();
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Open));
  EXPECT_TRUE(SidebarOn(TSidebarEntry::Delete));
  Folders.Commands.clear();
  Click(TSidebarEntry::Open);
  // Because sidebar command 4 records nothing here, the list holds only Open from the click and
  // SortDown from the menu command.
  Main->RunSidebarCommand(4);  // Save has nothing to do on the folder list
  ASSERT_TRUE(Main->RunCommand(TCommand::SortDown));
  EXPECT_EQ(Folders.Commands, (QList<TCommand>{TCommand::Open, TCommand::SortDown}));
}

TEST_F(MainWindowTest, ARefusedCloseKeepsTheScreenOnTopAndTheProgramRunning) {
  OpenDatabase();
  Click(TSidebarEntry::Folders);
  Main->PushScreen(ItemScreen);
  Main->show();
  // Each of the next three close requests is refused: the Close click, pushing the address book
  // and exiting the program each ask the item screen once.
  Items.RefusalsLeft = 3;
  Click(TSidebarEntry::Close);
  Main->RunCommand(TCommand::AddressBook);
  Main->ExitProgram();
  EXPECT_EQ(StackCodes(), (QList<int>{NoScreen, FolderScreen, ItemScreen}));
  EXPECT_FALSE(Items.isHidden());
  EXPECT_TRUE(Main->isVisible());
  EXPECT_EQ(Items.CloseQuestions, 3);
  EXPECT_EQ(Items.ClosedCount, 0);
  // The folder screen was asked only once, when the item screen was pushed over it, and none of
  // the refused attempts reached it.
  EXPECT_EQ(Folders.CloseQuestions, 1) << "screens below the top are not asked again";

  // Closing the database closes everything, asking the refusing screen again until it agrees.
  Items.RefusalsLeft = 2;
  // CloseAllScreens asks again until the screen agrees. Two more refusals plus the accepting
  // answer bring the count from 3 to 6.
  Main->CloseAllScreens();
  EXPECT_EQ(StackCodes(), QList<int>{NoScreen});
  EXPECT_EQ(Items.CloseQuestions, 6);
  EXPECT_TRUE(Items.isHidden());
}

TEST_F(MainWindowTest, CtrlCCancelsAnEditAndOtherwiseCopies) {
  OpenDatabase();
  Click(TSidebarEntry::Folders);
  Main->PushScreen(ItemScreen);
  Main->show();
  // Shortcuts only fire in the active window, so the window is activated before any key is
  // pressed.
  QApplication::setActiveWindow(Main.get());
  ASSERT_TRUE(Main->isActiveWindow());
  Items.Editor->setText(QStringLiteral("Morgan dollar"));
  Items.Editor->selectAll();
  Items.Editor->setFocus();
  // The clipboard is cleared so that its text afterwards shows whether the editor copied.
  QApplication::clipboard()->clear();

  Items.Edit();
  Main->UpdateCommands();
  Items.Commands.clear();
  // While editing, the Cancel shortcut takes Ctrl+C in the override pass, so the editor never gets
  // the key and the clipboard stays empty.
  PressKey(Items.Editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Items.Commands, QList<TCommand>{TCommand::Cancel});
  EXPECT_EQ(QApplication::clipboard()->text(), "");

  // While browsing Cancel is off, so the text box copies as usual; F5 is the record's Copy.
  Items.Browse(true, ItemsPage);
  Main->UpdateCommands();
  Items.Commands.clear();
  // While browsing, Cancel is off, no shortcut accepts the override, and the line edit copies its
  // selected text.
  PressKey(Items.Editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Items.Commands.isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), "Morgan dollar");
  PressKey(Items.Editor, Qt::Key_F5, Qt::NoModifier);
  // F5 and Ctrl+A reach the screen as Copy and Add, in the order they were pressed.
  PressKey(Items.Editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Items.Commands, (QList<TCommand>{TCommand::Copy, TCommand::Add}));

  // Ctrl+L closes the item screen from the keyboard.
  PressKey(Items.Editor, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(StackCodes(), (QList<int>{NoScreen, FolderScreen}));
}

TEST_F(MainWindowTest, HintsGoToTheStatusLine) {
  OpenDatabase();
  Main->DisplayHint(QStringLiteral("Close the current screen"));
  EXPECT_EQ(Main->StatusLine().SingleText(), "Close the current screen");
  // An empty hint brings back the default message 48.
  Main->DisplayHint(QString());
  EXPECT_EQ(Main->StatusLine().SingleText(), GetMessage(48));
  // The Find action's status tip depends on the top screen: message 12 without the address book,
  // message 1579 with it.
  EXPECT_EQ(Main->Action(TCommand::Find)->statusTip(), GetMessage(12));

  Main->RunCommand(TCommand::AddressBook);
  Main->DisplayHint(QStringLiteral("Open the address book"));
  // With a screen on top the status line is in panel mode, and hints go to panel 0.
  EXPECT_EQ(Main->StatusLine().PanelText(0), "Open the address book");
  EXPECT_EQ(Main->Action(TCommand::Find)->statusTip(), GetMessage(1579));
  Click(TSidebarEntry::Close);

  // The item screen's field-label hints stay off the status line on its list pages.
  Click(TSidebarEntry::Folders);
  Main->PushScreen(ItemScreen);
  // A hint listed in FieldHints is kept off panel 0 on the Items page, where the default stays. On
  // the Totals page the same hint is shown.
  Items.FieldHints = {QStringLiteral("Mint mark")};
  Main->DisplayHint(QStringLiteral("Mint mark"));
  EXPECT_EQ(Main->StatusLine().PanelText(0), GetMessage(48));
  Items.Browse(true, TotalsPage);
  Main->DisplayHint(QStringLiteral("Mint mark"));
  EXPECT_EQ(Main->StatusLine().PanelText(0), "Mint mark");
}

TEST_F(MainWindowTest, WebCommandsOpenTheHomeAndHelpPages) {
  OpenDatabase();
  // Six URLs are opened in this order: the sidebar web command, the sidebar web help command, the
  // WebHelp menu command, the banner's third line and two menu entries. The menu command repeats
  // the help page and the banner repeats the home page.
  Main->RunSidebarCommand(TMain::WebCommand);
  Main->RunSidebarCommand(TMain::WebHelpCommand);
  Main->RunCommand(TCommand::WebHelp);
  Main->Banner().BannerLine3().Clicked();
  Main->findChild<QAction*>(QStringLiteral("GoogleDocsMenuItem"))->trigger();
  Main->findChild<QAction*>(QStringLiteral("DropBoxMenuItem"))->trigger();
  const QList<QUrl> urls = Desktop.OpenedUrls();
  ASSERT_EQ(urls.size(), 6);
  EXPECT_EQ(urls[0].toString(), "http://www.quarrydell.com");
  EXPECT_EQ(urls[1].toString(), "http://www.quarrydell.com/help.html");
  EXPECT_EQ(urls[2], urls[1]);
  EXPECT_EQ(urls[3], urls[0]);
  EXPECT_TRUE(urls[4].toString().startsWith("https://www.google.com/accounts/NewAccount?"));
  EXPECT_EQ(urls[5].toString(), "http://www.dropbox.com");
}

TEST(ClassicStack, PopsInOrderAndAFullStackIsAnInternalError) {
  TClassicStack stack;
  // Popping an empty stack returns EmptyCode instead of failing.
  EXPECT_EQ(stack.Pop(), TClassicStack::EmptyCode);
  // Duplicates are kept, since 3 is pushed twice. These five codes fill the stack.
  for (int code : {0, 2, 3, 1, 3}) stack.Push(code);
  EXPECT_TRUE(stack.Contains(2));
  EXPECT_FALSE(stack.Contains(4));
  EXPECT_EQ(stack.Top(), 3);
  // A sixth push must throw. If it does not, FAIL reports it, and the catch checks the exact
  // message.
  try {
    stack.Push(1);
    FAIL() << "a sixth code was taken";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "voStack:  the form stack is full");
  }
  // The refused push leaves the size at 5. Popping 3 and then 1 leaves the first 3 on top.
  EXPECT_EQ(stack.Size(), 5);
  EXPECT_EQ(stack.Pop(), 3);
  EXPECT_EQ(stack.Pop(), 1);
  EXPECT_EQ(stack.Top(), 3);
}

TEST_F(MainWindowTest, SidebarEntriesShowTheirHintsAndEveryControlHasAnAccessibleName) {
  Main->show();
  // Moving the pointer over Help's picture shows its hint, message 27, on the status line.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&Main->SidebarEntry(TSidebarEntry::Help).Image(), &enter);
  EXPECT_EQ(Main->StatusLine().SingleText(), GetMessage(27));
  // Hint message numbers indexed by the sidebar entry enum. Each entry's label tooltip and picture
  // status tip must both equal its message.
  const int hints[SidebarEntryCount] = {18, 19, 20, 21, 22, 23, 24, 25, 53, 27, 28};
  for (int i = 0; i < SidebarEntryCount; ++i) {
    TSidebarButton& entry = Main->SidebarEntry(static_cast<TSidebarEntry>(i));
    EXPECT_EQ(entry.Label().toolTip(), GetMessage(hints[i])) << i;
    EXPECT_EQ(entry.Image().statusTip(), GetMessage(hints[i])) << i;
    EXPECT_EQ(entry.Label().cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(entry.Image().cursor().shape(), Qt::PointingHandCursor);
  }
  // What a screen reader or an automation tool reads: captions for buttons, hints for
  // pictures, the text of every link and menu entry.
  QList<QWidget*> controls;
  for (QAbstractButton* button : Main->findChildren<QAbstractButton*>()) controls.append(button);
  controls.append(&Main->Banner().BannerLine3());
  for (QWidget* control : controls) {
    // Hidden controls are skipped, and only those visible within the window must have an
    // accessible name.
    if (!control->isVisibleTo(Main.get())) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
  }
  // The label's accessible name is its caption with the '&' removed, so "C&lose" becomes "Close".
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&Main->SidebarEntry(TSidebarEntry::Close).Label())
                ->text(QAccessible::Name),
            "Close");
  // A picture's accessible name is its hint message.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&Main->SidebarEntry(TSidebarEntry::Close).Image())
                ->text(QAccessible::Name),
            GetMessage(25));
  // Every action carrying a "tag" property must have non-empty text.
  for (QAction* action : Main->findChildren<QAction*>())
    if (action->property("tag").isValid()) {
      EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, AltLettersOpenTheMenusEvenWhereASidebarCaptionSharesTheLetter) {
  // "&Folders" and "&File", "&Help" and "&Help": the sidebar answers to Ctrl+letter only,
  // Alt+letter belongs to the menu bar.
  OpenDatabase();
  Main->show();
  QApplication::setActiveWindow(Main.get());
  ASSERT_TRUE(Main->isActiveWindow());
  ASSERT_TRUE(SidebarOn(TSidebarEntry::Folders));
  ASSERT_TRUE(SidebarOn(TSidebarEntry::Help));
  // Each case gives the key, the text typed with it, and the object name of the menu popup Alt+key
  // must open.
  const struct {
    Qt::Key key;
    const char* text;
    const char* menu;
  } cases[] = {{Qt::Key_F, "f", "FileMenu"}, {Qt::Key_H, "h", "HelpMenu"}, {Qt::Key_D, "d", "DatabaseMenu"}};
  for (const auto& c : cases) {
    // Any popup is closed after each case so that the next key starts with no menu open.
    PressKey(Main.get(), c.key, Qt::AltModifier, QString::fromLatin1(c.text));
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_TRUE(popup && popup->objectName() == QLatin1String(c.menu)) << c.menu;
    if (popup) popup->close();
  }
  // The stack is unchanged, which shows that no Alt press triggered a sidebar command.
  EXPECT_EQ(StackCodes(), QList<int>{NoScreen}) << "Alt+F is not the Folders command";
}
