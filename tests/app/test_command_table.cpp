// The menus, the hidden keyboard menu and the sidebar as they are built, and the walk over
// every entry: each one chosen while enabled does something, or says it is not built yet.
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

namespace {

// A hint by its catalogue number where it is one text of the catalogue.
QString Hint(const QString& text) {
  if (text.isEmpty()) return {};
  const int number = FindMessageNumber(text);
  return number > 0 ? QString::number(number) : text;
}

// One line per menu entry: object name, caption, hint, shortcut; "-" for a separator, a
// submenu's entries indented under it.
void Outline(const QMenu* menu, const QString& indent, QStringList& lines) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      lines << indent + QStringLiteral("-");
      continue;
    }
    lines << indent + QStringList{action->objectName(), action->text(), Hint(action->statusTip()),
                                  action->shortcut().toString()}
                          .join(QStringLiteral(" | "));
    if (action->menu()) Outline(action->menu(), indent + QStringLiteral("  "), lines);
  }
}

}  // namespace

// Menu bar, top menus with their entries, then the sidebar entries with their hints.
TEST_F(MainWindowTest, TheMenusKeepTheirEntriesOrderSeparatorsHintsAndShortcuts) {
  QStringList lines;
  for (QMenu* menu : Main->TopMenus()) {
    lines << QStringList{menu->objectName(), menu->title(), Hint(menu->menuAction()->statusTip())}.join(" | ");
    Outline(menu, QStringLiteral("  "), lines);
  }
  QStringList bar;
  for (QAction* action : Main->menuBar()->actions()) bar << action->text();
  lines.prepend(bar.join(QStringLiteral(",")));
  for (int i = 0; i < SidebarEntryCount; ++i) {
    TSidebarButton& entry = Main->SidebarEntry(static_cast<TSidebarEntry>(i));
    lines << QStringList{entry.Label().objectName(), entry.Image().objectName(), entry.Caption(),
                         Hint(entry.Label().statusTip()), Hint(entry.Image().statusTip())}
                 .join(QStringLiteral(" | "));
  }
  // As the window was before the menus were built from the command table.
  const QString expected = QString::fromUtf8(R"(&File,&Record,&Database,&Customizer,&Websites,&Help
FileMenu | &File | 1
  NewDatabaseMenuItem | New Database | 1610 | 
  OpenDatabaseMenuItem | Open Database | 1606 | 
  CloseDatabaseMenuItem | Close Database | 1607 | 
  SaveDatabaseAsMenuItem | Save Database As | 1611 | 
  -
  AddressBookMenuItem | &Address Book | 5 | 
  -
  ImportCustomLabelsMenuItem | Import Custom Folder/Labels Template | 1565 | 
  ExportCurrentLabelsMenuItem | Export Custom Folder/Labels Template | 1566 | 
  -
  DeleteCustomLabelsMenuItem | Delete Custom Folder/Labels from the Database | 1571 | 
  -
  PrintSetupMenuItem | Print &Setup | 6 | 
  PrintMenuItem | &Print | 7 | 
  -
  BackupMenuItem | Backup | 60 | 
  RestoreBackupMenuItem | Restore Backup | 1596 | 
  -
  ExportMenuItemAction | Export ... | 1591 | 
    CSVFormat | CSV Document | 1592 | 
    XMLFormat | XML Document | 1593 | 
  -
  ExitMenuItem | Exit | 28 | Ctrl+X
EditMenu | &Edit | 
  FolderMenuItem | Folder |  | Ctrl+F
  OpenMenuItem | Open |  | Ctrl+O
  AddMenuItem | Add |  | Ctrl+A
  EditMenuItem | Edit |  | Ctrl+E
  SaveMenuItem | Save |  | Ctrl+S
  CancelMenuItem | Cancel |  | Ctrl+C
  DeleteMenuItem | Delete |  | Ctrl+D
  CloseMenuItem | Close |  | Ctrl+L
  WebMenuItem | Web | 26 | Ctrl+W
  HelpMenuItem | Help |  | Ctrl+H
RecordMenu | &Record | 2
  FirstRecordMenuItem | First | 1598 | 
  NextRecordMenuItem | Next | 1599 | 
  PreviousRecordMenuItem | Previous | 1600 | 
  LastRecordMenuItem | Last | 1601 | 
  -
  InsertMenuItem | &Insert | 9 | 
  -
  AttachImageMenuItem | Add Ima&ge | 53 | 
  RemoveImageMenuItem | &Delete Image | 54 | 
  LaunchMsPaintMenuItem | Open in Picture Program | Launch Microsoft ® Paint to view/edit an image | 
  -
  CopyMenuItem | Copy | 10 | F5
  PasteMenuItem | Paste | 11 | F6
DatabaseMenu | &Database | 3
  SortUpMenuItem | Sort Up | 1602 | 
  SortDownMenuItem | Sort Down | 1603 | 
  AdvancedSortMenuItem | Advanced Sort | 13 | 
  FilterMenuItem | &Filter | 16 | 
  -
  UndoSortMenuItem | &Undo Sort | 14 | 
  -
  RemoveFilterMenuItem | &Remove Filter | 15 | 
  FindMenuItem | Find | 12 | 
  -
  SelectColumnsMenuItem | Setup &Columns on View All Page | 17 | 
  -
  ReportsMenuItemAction | &Reports | 49 | 
    BasicReportMenuItem | &Basic Report | 67 | 
    BasicReportTabularMenuItem | Basic &Report (Tabular) | 68 | 
  -
  LocationAndNameMenuItem | Show the Database Location and Filename | 1609 | 
CustomizeMenu | &Customizer | 1573
  ChangeProgramNameMenuItem | Change Program Name | 1564 | 
  ChangeProgramImageMenuItem | Change Program Image | 1574 | 
  RestoreDefaultsMenuItem | Restore Defaults | 1575 | 
  -
  ChangeLabelsMenuItem | Change Labels | 71 | 
  CreateCustomLabelsMenuItem | Create Custom Labels | 1560 | 
WebsitesMenu | &Websites | 
  OnlineStorageMenu | Online Storage |  | 
    DropBoxMenuItem | www.dropbox.com |  | 
    GoogleDocsMenuItem | docs.google.com |  | 
    MozyMenuItem | www.mozy.com |  | 
  WebHostingMenu | Web Hosting |  | 
    HostMonsterMenuItem | www.hostmonster.com |  | 
  WebsiteTemplatesMenu | Website Templates |  | 
    TemplateMonsterMenuItem | www.templatemonster.com |  | 
  BooksandSuppliesMenu | Books and Supplies |  | 
    BooksShopMenuItem | books.quarrydell.com |  | 
    SuppliesShopMenuItem | supplies.quarrydell.com |  | 
    AlbumsShopMenuItem | albums.quarrydell.com |  | 
HelpMenu | &Help | 4
  TableOfContentsMenuItem | Table of Contents | 1604 | 
  IndexMenuItem | Index | 1605 | 
  -
  WebHelpMenuItem | Web Help | 56 | 
  -
  AboutMenuItem | &About |  | 
MainRun | MainRunImage | &Folders | 18 | 18
MainOpen | MainOpenImage | &Open | 19 | 19
MainAdd | MainAddImage | &Add | 20 | 20
MainEdit | MainEditImage | &Edit | 21 | 21
MainSave | MainSaveImage | &Save | 22 | 22
MainCancel | MainCancelImage | &Cancel | 23 | 23
MainDelete | MainDeleteImage | &Delete | 24 | 24
MainClose | MainCloseImage | C&lose | 25 | 25
MainAddImageLabel | MainAddImageImage | Add Image | 53 | 53
MainHelp | MainHelpImage | &Help | 27 | 27
MainExit | MainExitImage | E&xit | 28 | 28)");
  EXPECT_EQ(lines, expected.split(QLatin1Char('\n')));
}

namespace {

// The real main window over a real database with one folder of two items.
class CommandWalkTest : public TMainOverDatabase {
protected:
  CommandWalkTest() : TMainOverDatabase(QStringLiteral("walk.avdb")) {}
  void TearDown() override {
    TMainOverDatabase::TearDown();
    EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for";
  }

  void OpenFolderWithItems() {
    const int folder = Exec(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf) values ('Coins', 'Generic')")).toInt();
    for (int number : {1, 2})
      Exec(QStringLiteral("Insert into Items (FRecordNumber, FItemFolderKey, FItem) values (?, ?, ?)"),
           {number, folder, QStringLiteral("coin %1").arg(number)});
    // The items have a picture, so the picture commands have something to work on.
    const QString picture = MakePictureFile(Temp, QStringLiteral("coin.png"));
    Exec(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) "
                        "select FItemFolderKey, FItemKey, ? from Items"),
         {picture});
    Main->LoadFolderTree();
    Click(TSidebarEntry::Folders);
    ASSERT_EQ(Main->TopScreen(), FolderScreen);
    auto* list = Main->findChild<QListWidget*>(QStringLiteral("FolderTree"));
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(0);
    Main->UpdateCommands();
    Click(TSidebarEntry::Open);
    ASSERT_EQ(Main->TopScreen(), ItemScreen);
  }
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
    for (const TMenuLine& line : MenuLines())
      if (line.Kind == TMenuLine::Entry && Main->Action(line.Command)->isEnabled())
        note(QString::fromLatin1(line.Name), line.Command);
    int key = 0;
    for (const TSidebarCommandDesign& d : SidebarCommands()) {
      if (d.KeyName && Main->KeyboardAction(key++)->isEnabled())
        note(QString::fromLatin1(d.KeyName), Main->SidebarCommandTarget(d.Number));
      if (d.Entry && Main->SidebarEntry(*d.Entry).EntryEnabled())
        note(QString::fromLatin1(d.Label), Main->SidebarCommandTarget(d.Number));
    }
  }

  QStringList Faults;
  QSet<QString> SeenEnabled;
  std::map<int, std::set<int>> Routes;  // command: the routes it took in the walk
};

}  // namespace

// Every entry chosen while it is enabled reaches a handler or says it is not built yet; the
// not-built list names nothing that has a handler everywhere it is enabled.
TEST_F(CommandWalkTest, EveryEnabledEntryHasAHandlerOrIsListedAsNotBuiltYet) {
  Look(QStringLiteral("no screen"));
  ASSERT_NO_FATAL_FAILURE(OpenFolderWithItems());
  Main->UpdateCommands();
  Look(QStringLiteral("item screen, first item"));
  Main->RunCommand(TCommand::LastRecord);
  Look(QStringLiteral("item screen, last item"));
  ASSERT_TRUE(Main->RunCommand(TCommand::Copy));
  Look(QStringLiteral("item screen, a record copied"));
  ASSERT_TRUE(Main->RunCommand(TCommand::CreateCustomLabels));
  ASSERT_EQ(Main->SidebarCommandTarget(4), TCommand::SaveLabels);
  Look(QStringLiteral("item screen, label editor"));
  Click(TSidebarEntry::Cancel);
  ASSERT_EQ(Main->SidebarCommandTarget(4), TCommand::Save);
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
  ASSERT_TRUE(Main->RunCommand(TCommand::CloseDatabase));
  ASSERT_FALSE(Main->Database().IsOpen());
  Look(QStringLiteral("no database"));

  EXPECT_EQ(Faults, QStringList());

  // The walk reaches every entry, except those of commands listed as not built yet whose
  // rules need what is not there (a picture to remove).
  for (const TMenuLine& line : MenuLines())
    if (line.Kind == TMenuLine::Entry && !IsNotBuiltYet(line.Command))
      EXPECT_TRUE(SeenEnabled.contains(QString::fromLatin1(line.Name))) << line.Name << " never enabled in the walk";
  for (const TSidebarCommandDesign& d : SidebarCommands()) {
    if (d.KeyName) EXPECT_TRUE(SeenEnabled.contains(QString::fromLatin1(d.KeyName))) << d.KeyName;
    if (d.Entry) EXPECT_TRUE(SeenEnabled.contains(QString::fromLatin1(d.Label))) << d.Label;
  }

  for (TCommand command : NotBuiltYetCommands()) {
    const auto found = Routes.find(static_cast<int>(command));
    if (found == Routes.end()) continue;
    EXPECT_TRUE(found->second.count(static_cast<int>(TMain::TRoute::NotBuiltYet)))
        << "command " << static_cast<int>(command) << " is served wherever it is enabled: take it off the not-built list";
  }
}

TEST_F(CommandWalkTest, ChoosingAnEntryThatIsNotBuiltYetSaysSoWithItsCaption) {
  const QString notBuilt = QStringLiteral("This part of Arcavo is not built yet.");
  auto chosen = [&](const char* heading, const std::function<void()>& choose) {
    Desktop.AnswerButton(TButton::OK);
    Desktop.ClearLog();
    const int top = Main->TopScreen();
    choose();
    ASSERT_EQ(Desktop.Calls().size(), 1) << heading;
    const TDesktopCall& call = Desktop.Calls().first();
    EXPECT_EQ(call.Type, TDesktopCall::HeadingBoxCall) << heading;
    EXPECT_EQ(call.Heading, QString::fromUtf8(heading));
    EXPECT_EQ(call.Text, notBuilt) << heading;
    EXPECT_EQ(call.MsgKind, TMsgKind::Information) << heading;
    EXPECT_EQ(Main->TopScreen(), top) << heading;
  };
  chosen("Backup", [&] { Main->Action(TCommand::Backup)->trigger(); });
  chosen("Help", [&] { Click(TSidebarEntry::Help); });
  ASSERT_NO_FATAL_FAILURE(OpenFolderWithItems());
  chosen("CSV Document", [&] { Main->Action(TCommand::ExportCsv)->trigger(); });
  // The quick start's Help, with no viewer plugged in.
  chosen("Table of Contents", [&] { Main->ShowHelpTopic(1); });
}

TEST_F(CommandWalkTest, AWindowThatRegistersAHandlerTakesTheCommandOver) {
  QStringList ran;
  Main->SetCommandHandler(TCommand::Backup, [&] { ran << "backup"; });
  Main->SetCommandHandler(TCommand::About, [&] { ran << "about"; });
  EXPECT_TRUE(Main->RunCommand(TCommand::Backup));
  EXPECT_TRUE(Main->RunCommand(TCommand::About));
  EXPECT_EQ(ran, (QStringList{"backup", "about"}));
  EXPECT_TRUE(Desktop.Calls().isEmpty());
  EXPECT_EQ(Main->RouteOf(TCommand::Backup), TMain::TRoute::Window);
  // Taken away again, the command is back to not built yet.
  Main->SetCommandHandler(TCommand::Backup, nullptr);
  EXPECT_EQ(Main->RouteOf(TCommand::Backup), TMain::TRoute::NotBuiltYet);
}
