// The menus, the hidden keyboard menu and the sidebar as they are built, and the walk over
// every entry: each one chosen while enabled does something, or says it is not built yet.
#include <QMenu>
#include <QMenuBar>

#include "MainFixture.h"
#include "common/voMessages.h"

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
  LaunchMsPaintMenuItem | Launch Microsoft ® Paint | Launch Microsoft ® Paint to view/edit an image | 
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
