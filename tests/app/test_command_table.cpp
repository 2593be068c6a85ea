// The menus and the sidebar as they are built from the command table, the enabled rules, and
// the walk over every entry: each one chosen while enabled does something, or says it is not
// built yet.
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <map>
#include <set>

#include "MainFixture.h"
#include "images/ImagesFixture.h"
#include "screens/items/voItems.h"
#include "base/voMessages.h"
#include "shell/voCommandTable.h"
#include "support/TMainOverDatabase.h"

// The menus as the window builds them follow the declarations line for line.
TEST_F(MainWindowTest, EveryDeclaredEntryIsBuiltInItsMenuInItsPlace) {
  // Two separate checks must both report nothing before the comparison starts: the command table's
  // own consistency check and the window's check of the handlers registered on it.
  EXPECT_EQ(CommandTableFaults(), QStringList());
  EXPECT_EQ(Main->CommandFaults(), QStringList());
  for (const TMenuDesign& design : MenuDesigns()) {
    if (design.Id == TMenuId::Websites || design.Id == TMenuId::Edit) continue;  // not from the lines
    QStringList expected;
    for (const TMenuLine& line : MenuLines()) {
      if (line.Menu != design.Id) continue;
      // Each declared line becomes one token in `expected`: a separator is "-", and a submenu is
      // the name of the menu it opens, which must equal that submenu's objectName on the built
      // side.
      if (line.Kind == TMenuLine::Separator) expected << QStringLiteral("-");
      if (line.Kind == TMenuLine::Submenu) expected << QString::fromLatin1(MenuDesign(line.Opens).Name);
      if (line.Kind != TMenuLine::Entry) continue;
      const TCommandDesign& d = line.Design;
      // The expected status tip is empty when Hint is 0. When HintValue is set it is the formatted
      // message with HintValue substituted, and otherwise it is the plain message.
      const QString hint = d.Hint == 0 ? QString()
                           : d.HintValue ? FormatMessage(d.Hint, QString::fromUtf8(d.HintValue))
                                         : GetMessage(d.Hint);
      // An entry is encoded as "Name | Caption | hint | shortcut", so one string comparison checks
      // the object name, text, status tip and shortcut together. The shortcut goes through
      // QKeySequence so both sides produce the same text form.
      expected << QStringList{QString::fromLatin1(d.Name), QString::fromUtf8(d.Caption), hint,
                              QKeySequence(d.Shortcut).toString()}
                      .join(QStringLiteral(" | "));
    }
    // The menu is located by object name, so each built QMenu must carry its design's Name as
    // objectName.
    auto* menu = Main->findChild<QMenu*>(QString::fromLatin1(design.Name));
    ASSERT_NE(menu, nullptr) << design.Name;
    QStringList built;
    // The built actions are walked in their on-screen order with the same token encoding. A
    // missing, extra or reordered action therefore shows up as a list mismatch tagged with the
    // menu's name.
    for (QAction* action : menu->actions()) {
      if (action->isSeparator())
        built << QStringLiteral("-");
      else if (action->menu())
        built << action->menu()->objectName();
      else
        built << QStringList{action->objectName(), action->text(), action->statusTip(), action->shortcut().toString()}
                     .join(QStringLiteral(" | "));
    }
    EXPECT_EQ(built, expected) << design.Name;
  }
  // The menu bar's top-level captions, mnemonics included, must appear in exactly this order.
  QStringList bar;
  for (QAction* action : Main->menuBar()->actions()) bar << action->text();
  EXPECT_EQ(bar.join(QStringLiteral(",")), QStringLiteral("&File,&Record,&Database,&Customizer,&Websites,&Help"));
  // Sidebar commands without an Entry have no button and are skipped here. They are reached
  // through the keyboard actions instead.
  for (const TSidebarCommandDesign& d : SidebarCommands()) {
    if (!d.Entry) continue;
    TSidebarButton& entry = Main->SidebarEntry(*d.Entry);
    EXPECT_EQ(entry.Label().objectName(), QString::fromLatin1(d.Label));
    EXPECT_EQ(entry.Image().objectName(), QString::fromLatin1(d.Picture));
    // The label's status tip is the plain message for Hint, never a formatted one.
    EXPECT_EQ(entry.Label().statusTip(), GetMessage(d.Hint)) << d.Label;
  }
}

// A handler registered where the table does not route its command would never run: the
// window reports it.
TEST_F(MainWindowTest, AHandlerForACommandRoutedElsewhereIsAFault) {
  EXPECT_EQ(Main->CommandFaults(), QStringList());
  // SortUp is routed to the top screen, so a window handler for it can never run. Registering one
  // must add exactly one fault.
  Main->SetCommandHandler(TCommand::SortUp, [] {});  // a top-screen command, taken by the window
  ASSERT_EQ(Main->CommandFaults().size(), 1);
  EXPECT_TRUE(Main->CommandFaults().first().contains(QStringLiteral("routes elsewhere")));
}

namespace {
// The default context has a database open and a list browsed at row 1 of 2. From there
// First/Previous are expected off and Next/Last on, and each case changes only what tells it
// apart.
TCommandContext Context(int top, bool database = true) {
  TCommandContext c;
  c.DatabaseOpen = database;
  c.Top = top;
  // This mirrors the real stack, where the item screen sits above the folder list, so folders
  // count as stacked for both screens.
  c.FoldersOnStack = top == FolderScreen || top == ItemScreen;
  c.Screen.Browsing = true;
  c.Screen.Rows = true;
  c.Screen.Position = 1;
  c.Screen.Count = 2;
  return c;
}
}  // namespace

// The enabled rules in the states that tell them apart.
TEST(CommandRules, EachStateEnablesWhatItsRulesSay) {
  using C = TCommand;
  // Each case names a state and lists commands that must be on and commands that must be off.
  // Commands in neither list go unchecked for that case.
  struct TCase {
    const char* Name;
    TCommandContext Context;
    std::vector<C> On;
    std::vector<C> Off;
  };
  // Starts from the item screen at row 1 of 2 and applies only the case's changes to the screen
  // state. Each case therefore differs from "item 1 of 2" by exactly the fields it sets.
  auto items = [](auto change) {
    TCommandContext c = Context(ItemScreen);
    change(c.Screen);
    return c;
  };
  TCommandContext noDatabase = Context(NoScreen, false);
  // With a database open and no screen on top but the address book flagged as stacked, AddressBook
  // must turn off while Backup stays on.
  TCommandContext bookOpen = Context(NoScreen);
  bookOpen.AddressBookOnStack = true;
  const std::vector<TCase> cases = {
      {"no database", noDatabase,
       {C::NewDatabase, C::OpenDatabase, C::RestoreBackup, C::Exit, C::About, C::LocationAndName, C::TableOfContents},
       {C::CloseDatabase, C::Backup, C::AddressBook, C::Print, C::SortUp, C::PrintSetup}},
      {"database, no screen", Context(NoScreen),
       {C::Backup, C::RestoreBackup, C::AddressBook, C::CloseDatabase, C::PrintSetup},
       {C::Print, C::ExportCsv, C::SortUp, C::Insert, C::BasicReport}},
      {"address book on the stack", bookOpen, {C::Backup}, {C::AddressBook}},
      {"folder list", Context(FolderScreen), {C::SortUp, C::SortDown, C::UndoSort}, {C::Backup, C::Filter, C::Print, C::Find}},
      {"item 1 of 2", Context(ItemScreen),
       {C::NextRecord, C::LastRecord, C::Insert, C::Copy, C::Filter, C::Find, C::Print, C::ExportCsv, C::BasicReport,
        C::ChangeLabels, C::AttachImage},
       {C::FirstRecord, C::PreviousRecord, C::Paste, C::SelectColumns, C::RemoveImage, C::Backup}},
      {"item 2 of 2, a record copied", items([](TScreenState& x) { x.Position = 2; x.RecordCopied = true; }),
       {C::FirstRecord, C::PreviousRecord, C::Paste},
       {C::NextRecord, C::LastRecord}},
      {"editing an item", items([](TScreenState& x) { x.Browsing = false; x.Editing = true; }),
       {C::Print, C::ExportCurrentLabels},
       {C::Insert, C::Copy, C::Find, C::ExportCsv, C::BasicReport, C::AttachImage, C::ChangeLabels}},
      // Nothing that would leave the editor or change records while the labels are open.
      {"label editor, a record copied", items([](TScreenState& x) { x.LabelMode = true; x.RecordCopied = true; }),
       {C::ExportCsv, C::CloseDatabase},
       {C::Print, C::ExportCurrentLabels, C::Insert, C::Paste, C::Copy, C::SortUp, C::SortDown, C::UndoSort,
        C::AdvancedSort, C::Filter, C::RemoveFilter, C::Find, C::NextRecord, C::LastRecord, C::AttachImage,
        C::ChangeLabels, C::CreateCustomLabels}},
      {"an export running", items([](TScreenState& x) { x.Exporting = true; }), {C::Print, C::Find},
       {C::ExportCsv, C::ExportXml}},
      {"View All", items([](TScreenState& x) { x.Page = ViewAllPage; }),
       {C::SelectColumns, C::Insert, C::Find},
       {C::FirstRecord, C::NextRecord, C::ChangeLabels}},
      {"Images, a picture chosen",
       items([](TScreenState& x) { x.Page = ImagesPage; x.ItemHasPictures = x.PictureSelected = x.PictureReadable = true; }),
       {C::RemoveImage, C::LaunchPaint, C::NextRecord},
       {C::Insert, C::Copy, C::Find, C::SortUp}},
      {"Images, no picture", items([](TScreenState& x) { x.Page = ImagesPage; }), {C::AttachImage},
       {C::RemoveImage, C::LaunchPaint}},
      {"Images, pictures but none chosen in the strip",
       items([](TScreenState& x) { x.Page = ImagesPage; x.ItemHasPictures = true; }), {C::AttachImage},
       {C::RemoveImage, C::LaunchPaint}},
      {"Images, the chosen picture's file cannot be read",
       items([](TScreenState& x) { x.Page = ImagesPage; x.ItemHasPictures = x.PictureSelected = true; }),
       {C::RemoveImage}, {C::LaunchPaint}},
      {"Totals", items([](TScreenState& x) { x.Page = TotalsPage; }), {C::BasicReport},
       {C::NextRecord, C::FirstRecord, C::Insert}},
      {"address book", Context(AddressBookScreen), {C::Find, C::Print, C::ExportXml},
       {C::Insert, C::SortUp, C::BasicReport, C::NextRecord}},
  };
  // The failure messages name both the case and the command's Name, so a broken rule says where it
  // broke.
  for (const TCase& c : cases) {
    const TCommandState state = ComputeCommandState(c.Context);
    for (C command : c.On) EXPECT_TRUE(state.MenuOn(command)) << c.Name << ": " << CommandDesign(command).Name;
    for (C command : c.Off) EXPECT_FALSE(state.MenuOn(command)) << c.Name << ": " << CommandDesign(command).Name;
    // A submenu is enabled exactly when one of its entries is.
    EXPECT_EQ(state.ExportMenu, state.MenuOn(C::ExportCsv) || state.MenuOn(C::ExportXml)) << c.Name;
    EXPECT_EQ(state.ReportsMenu, state.MenuOn(C::BasicReport)) << c.Name;
  }
  // The other pages are open to the item screen except while its labels are being edited.
  EXPECT_TRUE(ComputeCommandState(Context(ItemScreen)).EnableItemPages);
  EXPECT_FALSE(ComputeCommandState(items([](TScreenState& x) { x.LabelMode = true; })).EnableItemPages);
  // KeyboardWeb is checked in the two no-screen states only: off without a database, on with one.
  EXPECT_FALSE(ComputeCommandState(noDatabase).KeyboardWeb);
  EXPECT_TRUE(ComputeCommandState(Context(NoScreen)).KeyboardWeb);
}

namespace {

// The real main window over a real database with one folder of two items.
class CommandWalkTest : public TMainOverDatabase {
protected:
  CommandWalkTest() : TMainOverDatabase(QStringLiteral("walk.avdb")) {}
  // The base teardown runs first. Then every scripted desktop answer must have been consumed,
  // because a leftover answer means an expected dialog never appeared.
  void TearDown() override {
    TMainOverDatabase::TearDown();
    EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for";
  }

  void OpenFolderWithItems() {
    // The folder key returned by this insert is used as the foreign key of both items, numbered 1
    // and 2.
    const int folder = Exec(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf) values ('Coins', 'Generic')")).toInt();
    for (int number : {1, 2})
      Exec(QStringLiteral("Insert into Items (FRecordNumber, FItemFolderKey, FItem) values (?, ?, ?)"),
           {number, folder, QStringLiteral("coin %1").arg(number)});
    // The items have a picture, so the picture commands have something to work on.
    const QString picture = MakePictureFile(Temp, QStringLiteral("coin.png"));
    // The insert-select gives every item one Images row, and all of them point to the same picture
    // file.
    Exec(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) "
                        "select FItemFolderKey, FItemKey, ? from Items"),
         {picture});
    // After the inserts the window is driven as a user would drive it: reload the tree, show the
    // folder list, select the first folder, then Open. Each assertion confirms the screen reached
    // before the next step.
    Main->LoadFolderTree();
    Click(TSidebarEntry::Folders);
    ASSERT_EQ(Main->TopScreen(), FolderScreen);
    auto* list = Main->findChild<QListWidget*>(QStringLiteral("FolderTree"));
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(0);
    // The commands are recomputed after the row is selected so that Open's enabled state reflects
    // the selection before it is clicked.
    Main->UpdateCommands();
    Click(TSidebarEntry::Open);
    ASSERT_EQ(Main->TopScreen(), ItemScreen);
  }
  // Switches the item screen's tab, lets the image commands settle, and recomputes the commands so
  // that Look sees that page's state.
  void Page(int page) {
    auto* pages = Main->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pages, nullptr);
    pages->setCurrentIndex(page);
    Settle(Main->ItemForm().ImageCommands());
    Main->UpdateCommands();
  }

  // Every entry of the menus, the keyboard menu and the sidebar that is enabled now: where it
  // would go if chosen.
  void Look(const QString& state) {
    // An enabled entry with no target is a fault, and so is a target whose route is Nothing. In
    // both target cases the route is still recorded for the command and the entry is marked as
    // seen.
    auto note = [&](const QString& entry, std::optional<TCommand> target) {
      if (!target) {
        Faults << entry + QStringLiteral(" is enabled and does nothing (") + state + QStringLiteral(")");
        return;
      }
      const TMain::TRoute route = Main->RouteOf(*target);
      if (route == TMain::TRoute::Nothing)
        Faults << entry + QStringLiteral(" has no handler and is not listed as not built yet (") + state +
                      QStringLiteral(")");
      Routes[static_cast<int>(*target)].insert(static_cast<int>(route));
      SeenEnabled.insert(entry);
    };
    // Menu entries are judged by their actions' enabled state, and separators and submenus are
    // skipped.
    for (const TMenuLine& line : MenuLines())
      if (line.Kind == TMenuLine::Entry && Main->Action(line.Design.Command)->isEnabled())
        note(QString::fromLatin1(line.Design.Name), line.Design.Command);
    // `key` counts only the sidebar commands that have a KeyName, so keyboard action indices must
    // follow the declaration order of those commands.
    int key = 0;
    for (const TSidebarCommandDesign& d : SidebarCommands()) {
      // The keyboard action and the sidebar button both resolve through SidebarCommandTarget,
      // which depends on the state. Number 4, for example, targets SaveLabels in the label editor
      // and Save otherwise.
      if (d.KeyName && Main->KeyboardAction(key++)->isEnabled())
        note(QString::fromLatin1(d.KeyName), Main->SidebarCommandTarget(d.Number));
      if (d.Entry && Main->SidebarEntry(*d.Entry).EntryEnabled())
        note(QString::fromLatin1(d.Label), Main->SidebarCommandTarget(d.Number));
    }
  }

  QStringList Faults;
  QSet<QString> SeenEnabled;
  // Commands are keyed by their integer value, so one command reached from several entries gathers
  // all of its routes in one set.
  std::map<int, std::set<int>> Routes;  // command: the routes it took in the walk
};

}  // namespace

// Every entry chosen while it is enabled reaches a handler or says it is not built yet; the
// not-built list names nothing that has a handler everywhere it is enabled.
TEST_F(CommandWalkTest, EveryEnabledEntryHasAHandlerOrIsListedAsNotBuiltYet) {
  // Each step relies on the stack left by the one before. The walk goes from no screen through the
  // item screen's states, then back down through the folder list, then the address book, and
  // finally to no database.
  Look(QStringLiteral("no screen"));
  ASSERT_NO_FATAL_FAILURE(OpenFolderWithItems());
  Main->UpdateCommands();
  Look(QStringLiteral("item screen, first item"));
  // Moving to the last item turns First and Previous on, so those entries get seen.
  Main->RunCommand(TCommand::LastRecord);
  Look(QStringLiteral("item screen, last item"));
  // Copying a record is what enables Paste for the next look.
  ASSERT_TRUE(Main->RunCommand(TCommand::Copy));
  Look(QStringLiteral("item screen, a record copied"));
  // In the label editor, sidebar command 4 switches to SaveLabels. Cancel must switch it back to
  // Save before the page tour.
  ASSERT_TRUE(Main->RunCommand(TCommand::CreateCustomLabels));
  ASSERT_EQ(Main->SidebarCommandTarget(4), TCommand::SaveLabels);
  Look(QStringLiteral("item screen, label editor"));
  Click(TSidebarEntry::Cancel);
  ASSERT_EQ(Main->SidebarCommandTarget(4), TCommand::Save);
  // Each of these pages is visited in turn, and the Items page is restored afterwards so that Add
  // enters editing there.
  for (int page : {ViewAllPage, TotalsPage, ImagesPage}) {
    Page(page);
    Look(QStringLiteral("item screen, page %1").arg(page));
  }
  Page(ItemsPage);
  Click(TSidebarEntry::Add);
  ASSERT_TRUE(SidebarOn(TSidebarEntry::Save));
  Look(QStringLiteral("item screen, editing"));
  Click(TSidebarEntry::Cancel);
  Click(TSidebarEntry::Close);
  ASSERT_EQ(Main->TopScreen(), FolderScreen);
  Look(QStringLiteral("folder list"));
  // Closing the folder list leaves no screen, so the address book opens on an empty stack and its
  // Close returns to NoScreen.
  Click(TSidebarEntry::Close);
  ASSERT_TRUE(Main->RunCommand(TCommand::AddressBook));
  ASSERT_EQ(Main->TopScreen(), AddressBookScreen);
  Look(QStringLiteral("address book"));
  Click(TSidebarEntry::Add);
  ASSERT_TRUE(SidebarOn(TSidebarEntry::Save));
  Look(QStringLiteral("address book, editing"));
  Click(TSidebarEntry::Cancel);
  Click(TSidebarEntry::Close);
  ASSERT_EQ(Main->TopScreen(), NoScreen);
  // The database is closed last so that the final look sees the no-database state.
  ASSERT_TRUE(Main->RunCommand(TCommand::CloseDatabase));
  ASSERT_FALSE(Main->Database().IsOpen());
  Look(QStringLiteral("no database"));

  // Faults from every state are gathered into one list and checked once, so a single failure lists
  // them all.
  EXPECT_EQ(Faults, QStringList());

  // The walk reaches every entry, except those of commands listed as not built yet whose
  // rules need what is not there (a picture to remove).
  for (const TMenuLine& line : MenuLines()) {
    // Only entries take part, and pending ones are left out.
    if (line.Kind != TMenuLine::Entry || line.Design.Pending) continue;
    EXPECT_TRUE(SeenEnabled.contains(QString::fromLatin1(line.Design.Name)))
        << line.Design.Name << " never enabled in the walk";
  }
  // Every keyboard name and every sidebar label must have been enabled in at least one state of
  // the walk.
  for (const TSidebarCommandDesign& d : SidebarCommands()) {
    if (d.KeyName) {
      EXPECT_TRUE(SeenEnabled.contains(QString::fromLatin1(d.KeyName))) << d.KeyName;
    }
    if (d.Entry) {
      EXPECT_TRUE(SeenEnabled.contains(QString::fromLatin1(d.Label))) << d.Label;
    }
  }

  // A pending command never enabled in the walk has no routes and is skipped. If an enabled one
  // never took the NotBuiltYet route, every place it was enabled had a real handler, and the
  // message asks for it to leave the pending list.
  for (const TMenuLine& line : MenuLines()) {
    if (!line.Design.Pending) continue;
    const TCommand command = line.Design.Command;
    const auto found = Routes.find(static_cast<int>(command));
    if (found == Routes.end()) continue;
    EXPECT_TRUE(found->second.count(static_cast<int>(TMain::TRoute::NotBuiltYet)))
        << "command " << static_cast<int>(command) << " is served wherever it is enabled: take it off the not-built list";
  }
}

TEST_F(CommandWalkTest, ChoosingAnEntryThatIsNotBuiltYetSaysSoWithItsCaption) {
  const QString notBuilt = QStringLiteral("This part of Arcavo is not built yet.");
  // Scripts one OK answer and clears the log before each choice. Afterwards it requires exactly
  // one information heading box whose heading is the caption and whose text is the not-built
  // message, and the top screen must be unchanged. The teardown then checks that every scripted
  // answer was used.
  auto chosen = [&](const QString& heading, const std::function<void()>& choose) {
    Desktop.AnswerButton(TButton::OK);
    Desktop.ClearLog();
    const int top = Main->TopScreen();
    choose();
    ASSERT_EQ(Desktop.Calls().size(), 1) << heading.toStdString();
    const TDesktopCall& call = Desktop.Calls().first();
    EXPECT_EQ(call.Type, TDesktopCall::HeadingBoxCall) << heading.toStdString();
    EXPECT_EQ(call.Heading, heading);
    EXPECT_EQ(call.Text, notBuilt) << heading.toStdString();
    EXPECT_EQ(call.MsgKind, TMsgKind::Information) << heading.toStdString();
    EXPECT_EQ(Main->TopScreen(), top) << heading.toStdString();
  };
  // Every entry still declared as not built, chosen where it is enabled (no screen, or the
  // item screen).
  QList<TCommand> pending;
  for (const TMenuLine& line : MenuLines())
    if (line.Kind == TMenuLine::Entry && line.Design.Pending) pending << line.Design.Command;
  // With no pending entries there is nothing to choose, and the test is skipped instead of passing
  // vacuously.
  if (pending.isEmpty()) GTEST_SKIP() << "every command is built; no entry says it is not built yet";
  // Only the enabled pending actions are triggered. The heading is the caption with '&' removed,
  // so "&Print" is expected as "Print".
  const auto chooseEnabled = [&] {
    for (TCommand command : pending)
      if (Main->Action(command)->isEnabled())
        chosen(QString::fromUtf8(CommandDesign(command).Caption).remove(QLatin1Char('&')),
               [&] { Main->Action(command)->trigger(); });
  };
  // It runs once with no screen and once on the item screen, which covers the pending entries that
  // are enabled in either state.
  chooseEnabled();
  ASSERT_NO_FATAL_FAILURE(OpenFolderWithItems());
  chooseEnabled();
}

TEST_F(CommandWalkTest, AWindowThatRegistersAHandlerTakesTheCommandOver) {
  QStringList ran;
  // Window handlers run through RunCommand, which returns true, and the `ran` list shows that they
  // ran in call order.
  Main->SetCommandHandler(TCommand::PrintSetup, [&] { ran << "print setup"; });
  Main->SetCommandHandler(TCommand::About, [&] { ran << "about"; });
  EXPECT_TRUE(Main->RunCommand(TCommand::PrintSetup));
  EXPECT_TRUE(Main->RunCommand(TCommand::About));
  EXPECT_EQ(ran, (QStringList{"print setup", "about"}));
  // No desktop call was made, so neither command fell through to the not-built message box.
  EXPECT_TRUE(Desktop.Calls().isEmpty());
  EXPECT_EQ(Main->RouteOf(TCommand::PrintSetup), TMain::TRoute::Window);
  // Taken away again, nothing serves it.
  Main->SetCommandHandler(TCommand::PrintSetup, nullptr);
  EXPECT_EQ(Main->RouteOf(TCommand::PrintSetup), TMain::TRoute::Nothing);
}
