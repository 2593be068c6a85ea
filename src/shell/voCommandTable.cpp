#include "shell/voCommandTable.h"

#include <algorithm>

namespace {

using C = TCommand;
using M = TMenuId;

const TMenuDesign Menus[] = {
    {M::File, "FileMenu", "&File", 1, std::nullopt},
    // Its entries exist only as the keys of the sidebar commands.
    {M::Edit, "EditMenu", "&Edit", 0, std::nullopt, false},
    {M::Record, "RecordMenu", "&Record", 2, std::nullopt},
    {M::Database, "DatabaseMenu", "&Database", 3, std::nullopt},
    {M::Customizer, "CustomizeMenu", "&Customizer", 1573, std::nullopt},
    // Its links come from the program's list of web addresses.
    {M::Websites, "WebsitesMenu", "&Websites", 0, std::nullopt},
    // Nothing in it ever changes.
    {M::Help, "HelpMenu", "&Help", 4, std::nullopt, true, false},
    {M::Export, "ExportMenuItem", "Export ...", 1591, M::File},
    {M::Reports, "ReportsMenuItem", "&Reports", 49, M::Database},
};

constexpr TMenuLine Entry(M menu, C command, const char* name, const char* caption, int hint,
                          QKeyCombination shortcut = NoKey, const char* hintValue = nullptr) {
  return {TMenuLine::Entry, menu, command, name, caption, hint, shortcut, hintValue};
}
constexpr TMenuLine Separator(M menu) { return {TMenuLine::Separator, menu}; }
constexpr TMenuLine Submenu(M menu, M opens) {
  TMenuLine line{TMenuLine::Submenu, menu};
  line.Opens = opens;
  return line;
}

const TMenuLine Lines[] = {
    Entry(M::File, C::NewDatabase, "NewDatabaseMenuItem", "New Database", 1610),
    Entry(M::File, C::OpenDatabase, "OpenDatabaseMenuItem", "Open Database", 1606),
    Entry(M::File, C::CloseDatabase, "CloseDatabaseMenuItem", "Close Database", 1607),
    Entry(M::File, C::SaveDatabaseAs, "SaveDatabaseAsMenuItem", "Save Database As", 1611),
    Separator(M::File),
    Entry(M::File, C::AddressBook, "AddressBookMenuItem", "&Address Book", 5),
    Separator(M::File),
    Entry(M::File, C::ImportCustomLabels, "ImportCustomLabelsMenuItem", "Import Custom Folder/Labels Template", 1565),
    Entry(M::File, C::ExportCurrentLabels, "ExportCurrentLabelsMenuItem", "Export Custom Folder/Labels Template", 1566),
    Separator(M::File),
    Entry(M::File, C::DeleteCustomLabels, "DeleteCustomLabelsMenuItem",
          "Delete Custom Folder/Labels from the Database", 1571),
    Separator(M::File),
    Entry(M::File, C::PrintSetup, "PrintSetupMenuItem", "Print &Setup", 6),
    Entry(M::File, C::Print, "PrintMenuItem", "&Print", 7),
    Separator(M::File),
    Entry(M::File, C::Backup, "BackupMenuItem", "Backup", 60),
    Entry(M::File, C::RestoreBackup, "RestoreBackupMenuItem", "Restore Backup", 1596),
    Separator(M::File),
    Submenu(M::File, M::Export),
    Entry(M::Export, C::ExportCsv, "CSVFormat", "CSV Document", 1592),
    Entry(M::Export, C::ExportXml, "XMLFormat", "XML Document", 1593),
    Separator(M::File),
    Entry(M::File, C::Exit, "ExitMenuItem", "Exit", 28, Qt::CTRL | Qt::Key_X),

    Entry(M::Record, C::FirstRecord, "FirstRecordMenuItem", "First", 1598),
    Entry(M::Record, C::NextRecord, "NextRecordMenuItem", "Next", 1599),
    Entry(M::Record, C::PreviousRecord, "PreviousRecordMenuItem", "Previous", 1600),
    Entry(M::Record, C::LastRecord, "LastRecordMenuItem", "Last", 1601),
    Separator(M::Record),
    Entry(M::Record, C::Insert, "InsertMenuItem", "&Insert", 9),
    Separator(M::Record),
    Entry(M::Record, C::AttachImage, "AttachImageMenuItem", "Add Ima&ge", 53),
    Entry(M::Record, C::RemoveImage, "RemoveImageMenuItem", "&Delete Image", 54),
    Entry(M::Record, C::LaunchPaint, "LaunchMsPaintMenuItem", "Open in Picture Program", 69, NoKey, "\u00AE"),
    Separator(M::Record),
    Entry(M::Record, C::Copy, "CopyMenuItem", "Copy", 10, QKeyCombination(Qt::Key_F5)),
    Entry(M::Record, C::Paste, "PasteMenuItem", "Paste", 11, QKeyCombination(Qt::Key_F6)),

    Entry(M::Database, C::SortUp, "SortUpMenuItem", "Sort Up", 1602),
    Entry(M::Database, C::SortDown, "SortDownMenuItem", "Sort Down", 1603),
    Entry(M::Database, C::AdvancedSort, "AdvancedSortMenuItem", "Advanced Sort", 13),
    Entry(M::Database, C::Filter, "FilterMenuItem", "&Filter", 16),
    Separator(M::Database),
    Entry(M::Database, C::UndoSort, "UndoSortMenuItem", "&Undo Sort", 14),
    Separator(M::Database),
    Entry(M::Database, C::RemoveFilter, "RemoveFilterMenuItem", "&Remove Filter", 15),
    Entry(M::Database, C::Find, "FindMenuItem", "Find", 12),
    Separator(M::Database),
    Entry(M::Database, C::SelectColumns, "SelectColumnsMenuItem", "Setup &Columns on View All Page", 17),
    Separator(M::Database),
    Submenu(M::Database, M::Reports),
    Entry(M::Reports, C::BasicReport, "BasicReportMenuItem", "&Basic Report", 67),
    Entry(M::Reports, C::BasicReportTabular, "BasicReportTabularMenuItem", "Basic &Report (Tabular)", 68),
    Separator(M::Database),
    Entry(M::Database, C::LocationAndName, "LocationAndNameMenuItem", "Show the Database Location and Filename", 1609),

    Entry(M::Customizer, C::ChangeProgramName, "ChangeProgramNameMenuItem", "Change Program Name", 1564),
    Entry(M::Customizer, C::ChangeProgramImage, "ChangeProgramImageMenuItem", "Change Program Image", 1574),
    Entry(M::Customizer, C::RestoreDefaults, "RestoreDefaultsMenuItem", "Restore Defaults", 1575),
    Separator(M::Customizer),
    Entry(M::Customizer, C::ChangeLabels, "ChangeLabelsMenuItem", "Change Labels", 71),
    Entry(M::Customizer, C::CreateCustomLabels, "CreateCustomLabelsMenuItem", "Create Custom Labels", 1560),

    Entry(M::Help, C::TableOfContents, "TableOfContentsMenuItem", "Table of Contents", 1604),
    Entry(M::Help, C::Index, "IndexMenuItem", "Index", 1605),
    Separator(M::Help),
    Entry(M::Help, C::WebHelp, "WebHelpMenuItem", "Web Help", 56),
    Separator(M::Help),
    Entry(M::Help, C::About, "AboutMenuItem", "&About", 0),
};

using E = TSidebarEntry;

const TSidebarCommandDesign Sidebar[] = {
    {0, E::Folders, "MainRun", "MainRunImage", "&Folders", "folders", 18,
     "FolderMenuItem", "Folder", Qt::CTRL | Qt::Key_F},
    {1, E::Open, "MainOpen", "MainOpenImage", "&Open", "open", 19, "OpenMenuItem", "Open", Qt::CTRL | Qt::Key_O},
    {2, E::Add, "MainAdd", "MainAddImage", "&Add", "add", 20, "AddMenuItem", "Add", Qt::CTRL | Qt::Key_A},
    {3, E::Edit, "MainEdit", "MainEditImage", "&Edit", "edit", 21, "EditMenuItem", "Edit", Qt::CTRL | Qt::Key_E},
    {4, E::Save, "MainSave", "MainSaveImage", "&Save", "save", 22, "SaveMenuItem", "Save", Qt::CTRL | Qt::Key_S},
    {5, E::Cancel, "MainCancel", "MainCancelImage", "&Cancel", "cancel", 23,
     "CancelMenuItem", "Cancel", Qt::CTRL | Qt::Key_C},
    {6, E::Delete, "MainDelete", "MainDeleteImage", "&Delete", "delete", 24,
     "DeleteMenuItem", "Delete", Qt::CTRL | Qt::Key_D},
    {7, E::Close, "MainClose", "MainCloseImage", "C&lose", "close", 25, "CloseMenuItem", "Close", Qt::CTRL | Qt::Key_L},
    {SidebarAddImageCommand, E::AddImage, "MainAddImageLabel", "MainAddImageImage", "Add Image", "addimage", 53},
    {SidebarHelpCommand, E::Help, "MainHelp", "MainHelpImage", "&Help", "help", 27},
    {SidebarExitCommand, E::Exit, "MainExit", "MainExitImage", "E&xit", "exit", 28},
    {SidebarWebCommand, std::nullopt, nullptr, nullptr, nullptr, nullptr, 0,
     "WebMenuItem", "Web", Qt::CTRL | Qt::Key_W, 26},
    {SidebarWebHelpCommand, std::nullopt, nullptr, nullptr, nullptr, nullptr, 0,
     "HelpMenuItem", "Help", Qt::CTRL | Qt::Key_H},
};

// What the screen on top serves; the rest belongs to the main window.
const TCommand TopScreenCommands[] = {
    C::Open, C::Add, C::Edit, C::Save, C::Cancel, C::Delete, C::SaveLabels,
    C::ExportCurrentLabels, C::Print, C::ExportCsv, C::ExportXml,
    C::FirstRecord, C::NextRecord, C::PreviousRecord, C::LastRecord, C::Insert, C::AttachImage,
    C::RemoveImage, C::LaunchPaint, C::Copy, C::Paste,
    C::SortUp, C::SortDown, C::AdvancedSort, C::Filter, C::UndoSort, C::RemoveFilter, C::Find,
    C::SelectColumns, C::BasicReport, C::BasicReportTabular,
    C::ChangeLabels, C::CreateCustomLabels,
};

// Not built yet. Remove a command from here in the change that gives it its handler.
const TCommand NotBuiltYet[] = {
    // backup and restore
    C::Backup, C::RestoreBackup,
    // exports
    C::ExportCsv, C::ExportXml,
    // the user's guide
    C::TableOfContents, C::Index,
};

template <typename T>
bool Contains(std::span<const T> list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::span<const TMenuDesign> MenuDesigns() { return Menus; }

const TMenuDesign& MenuDesign(TMenuId id) {
  for (const TMenuDesign& menu : Menus)
    if (menu.Id == id) return menu;
  return Menus[0];
}

std::span<const TMenuLine> MenuLines() { return Lines; }

std::span<const TSidebarCommandDesign> SidebarCommands() { return Sidebar; }

const TSidebarCommandDesign* SidebarCommand(int number) {
  for (const TSidebarCommandDesign& command : Sidebar)
    if (command.Number == number) return &command;
  return nullptr;
}

std::optional<TCommand> SidebarTarget(int number, int top, const TScreenState& screen) {
  switch (number) {
    case 0: return C::Folders;
    case 1:
      if (top == FolderScreen) return C::Open;
      return std::nullopt;
    case 2:
      if (top == FolderScreen || top == AddressBookScreen || (top == ItemScreen && screen.Page != ImagesPage))
        return C::Add;
      return std::nullopt;
    case 3:
      if (top != NoScreen) return C::Edit;
      return std::nullopt;
    case 4:
      if (top == AddressBookScreen) return C::Save;
      if (top == ItemScreen) return screen.LabelMode ? C::SaveLabels : C::Save;
      return std::nullopt;
    case 5:
      if (top == AddressBookScreen || top == ItemScreen) return C::Cancel;
      return std::nullopt;
    case 6:
      if (top == ItemScreen && screen.Page == ImagesPage) return C::RemoveImage;
      if (top != NoScreen) return C::Delete;
      return std::nullopt;
    case SidebarCloseCommand: return C::Close;
    case SidebarWebCommand: return C::Web;
    case SidebarWebHelpCommand: return C::WebHelp;
    case SidebarExitCommand: return C::Exit;
    case SidebarHelpCommand: return C::TableOfContents;
    case SidebarAddImageCommand: return C::AttachImage;
    default: return std::nullopt;
  }
}

bool GoesToTopScreen(TCommand command) { return Contains<TCommand>(TopScreenCommands, command); }

bool IsNotBuiltYet(TCommand command) { return Contains<TCommand>(NotBuiltYet, command); }

std::span<const TCommand> NotBuiltYetCommands() { return NotBuiltYet; }
