/*
 * Holds the fixed tables behind the command declarations: the bar's menus and their two submenus,
 * the menu lines in display order followed by the commands that have no entry, and the sidebar
 * commands with their keyboard keys. Each enabled rule is a plain function of the command context,
 * and reads the top screen through Top so that an empty stack reads as a blank state. The
 * accessors at the end hand these arrays out as spans, or look an entry up by id or number.
 * CommandDesign goes through an index over the lines that is built on first use; building it also
 * gathers the faults that CommandTableFaults reports.
 */
#include "shell/voCommandTable.h"

#include <array>

namespace {

using C = TCommand;
using M = TMenuId;

// Fields in order: id, object name, caption, hint, parent menu, then Shown and UpdatesOnOpen where
// they differ from their default of true. Export and Reports are the only entries with a parent,
// so they are the submenus; the other seven sit in the bar in this order.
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

// --- the enabled rules, with a database open ------------------------------------------------

// The top screen's state; a blank one with no screen on top.
TScreenState Top(const TCommandContext& c) { return c.Top == NoScreen ? TScreenState{} : c.Screen; }
bool OnItems(const TCommandContext& c) { return c.Top == ItemScreen; }
// While the labels are being edited nothing may leave the editor or change records: the
// record commands and the other pages wait until the labels are saved or given up.
bool Labelling(const TCommandContext& c) { return OnItems(c) && Top(c).LabelMode; }
bool OnBook(const TCommandContext& c) { return c.Top == AddressBookScreen; }
// The Items and View All pages: the pages that list records.
bool OnListPage(const TCommandContext& c) {
  return OnItems(c) && (Top(c).Page == ItemsPage || Top(c).Page == ViewAllPage);
}
// The pages that show one record.
bool OnRecordPage(const TCommandContext& c) {
  // ItemsPage is in both this test and OnListPage, so the Items page counts as a list and as a
  // one-record page; View All is only a list and Images only a record page.
  return OnItems(c) && (Top(c).Page == ItemsPage || Top(c).Page == ImagesPage);
}

// Even Always applies only while a database is open; the entries that stay on without one also
// carry NoDatabaseToo.
bool Always(const TCommandContext&) { return true; }
// Backup and Restore Backup use this, so both are on only once every screen has been closed.
bool NoScreenOnTop(const TCommandContext& c) { return c.Top == NoScreen; }
// The Address Book entry stays off while the book is anywhere on the stack, even under another
// screen.
bool BookClosed(const TCommandContext& c) { return !c.AddressBookOnStack; }
bool ItemsNotInLabelMode(const TCommandContext& c) { return OnItems(c) && !Top(c).LabelMode; }
// Print works on the address book, or on the item screen outside label mode; the folder list never
// prints.
bool Printable(const TCommandContext& c) { return OnBook(c) || ItemsNotInLabelMode(c); }
// Not while an export runs: a second one would race the first for the same file.
bool Exportable(const TCommandContext& c) { return (OnBook(c) || OnItems(c)) && Top(c).Browsing && !Top(c).Exporting; }
// The tests treat Position as counting from 1 up to Count. At 1 of 5, First and Previous are off
// and Next and Last are on; at 5 of 5 it is the reverse. With Count 0 and Position 0 both tests
// fail, so all four are off.
bool NotFirst(const TCommandContext& c) { return OnRecordPage(c) && !Labelling(c) && Top(c).Position > 1; }
bool NotLast(const TCommandContext& c) {
  return OnRecordPage(c) && !Labelling(c) && Top(c).Position < Top(c).Count;
}
// Insert, Advanced Sort, Filter and Remove Filter share this rule: a list page, browse mode, and
// no label editing.
bool ListBrowsing(const TCommandContext& c) { return OnListPage(c) && Top(c).Browsing && !Labelling(c); }
bool ItemsBrowsing(const TCommandContext& c) { return OnItems(c) && Top(c).Browsing; }
// Add Image needs the item screen browsing with at least one row, on any of its pages, and not in
// label mode.
bool ItemRows(const TCommandContext& c) { return ItemsBrowsing(c) && Top(c).Rows && !Labelling(c); }
bool PictureShown(const TCommandContext& c) {
  // Each picture rule builds on the one before: this one adds the Images page and pictures on the
  // item, PictureChosen adds a selection, and PictureOpenable adds a readable file. Whenever
  // Delete Image is on, Add Image is on too.
  return ItemRows(c) && Top(c).Page == ImagesPage && Top(c).ItemHasPictures;
}
// Delete Image acts on the picture chosen in the strip.
bool PictureChosen(const TCommandContext& c) { return PictureShown(c) && Top(c).PictureSelected; }
// The picture program gets only a file it can read.
bool PictureOpenable(const TCommandContext& c) { return PictureChosen(c) && Top(c).PictureReadable; }
// Copy needs a row to copy. Paste (Copied) instead needs an earlier copy, whether or not rows are
// shown.
bool ListRows(const TCommandContext& c) { return ListBrowsing(c) && Top(c).Rows; }
bool Copied(const TCommandContext& c) { return ListBrowsing(c) && Top(c).RecordCopied; }
// The sort entries work on the folder list in any mode, but on the item screen only on a list page
// while browsing.
bool Sortable(const TCommandContext& c) { return c.Top == FolderScreen || ListBrowsing(c); }
// Find also works on the address book while browsing; Advanced Sort and Filter do not.
bool Findable(const TCommandContext& c) { return ListBrowsing(c) || (OnBook(c) && Top(c).Browsing); }
bool OnViewAll(const TCommandContext& c) { return ItemsBrowsing(c) && Top(c).Page == ViewAllPage; }
bool OnItemsPage(const TCommandContext& c) {
  // Change Labels and Create Custom Labels use this, so both go off once label mode has begun.
  return ItemsBrowsing(c) && Top(c).Page == ItemsPage && !Labelling(c);
}
bool OnFolderList(const TCommandContext& c) { return c.Top == FolderScreen; }

// --- the lines ---------------------------------------------------------------------------------

constexpr TRouteTo Window = TRouteTo::MainWindow;
// Short names for the two routes, used on every line of Lines.
constexpr TRouteTo Screen = TRouteTo::TopScreen;

// Options of a line beyond its place, caption and hint.
struct TEntryOptions {
  QKeyCombination Shortcut = NoKey;
  const char* HintValue = nullptr;
  // MenuRules uses this in place of the enabled rule whenever no database is open.
  bool WithoutDatabase = false;
  bool Pending = false;
};
// Sets only the shortcut; the other options keep their defaults.
constexpr TEntryOptions Key(QKeyCombination key) { return {key}; }
// The positional order is Shortcut, HintValue, WithoutDatabase, Pending, so NoDatabaseToo sets
// WithoutDatabase and NotBuiltYet sets Pending. The Exit line spells out the same form to add
// Ctrl+X.
constexpr TEntryOptions NoDatabaseToo{NoKey, nullptr, true};
constexpr TEntryOptions NotBuiltYet{NoKey, nullptr, false, true};
constexpr TEntryOptions NoDatabaseTooNotBuiltYet{NoKey, nullptr, true, true};

// The menu is stored both on the line, where menu building reads it, and in the design, where an
// unset Menu marks a command without an entry. Opens is left at File and means nothing for an
// entry.
TMenuLine Entry(M menu, C command, TRouteTo route, const char* name, const char* caption, int hint,
                TEnabledRule enabled, TEntryOptions options = {}) {
  TMenuLine line{TMenuLine::Entry, menu, {}, M::File};
  line.Design = {command, route, menu, name, caption, hint, options.Shortcut, options.HintValue, enabled,
                 options.WithoutDatabase, options.Pending};
  return line;
}
// A command without a menu entry: the sidebar or the keyboard runs it.
TMenuLine Command(C command, TRouteTo route) {
  // Menu and Opens are File only as fillers. The design keeps no menu, name, caption or rule;
  // MenuRules reads only Entry lines and never sets this command, and TCommandIndex accepts the
  // missing rule for this kind.
  TMenuLine line{TMenuLine::Command, M::File, {}, M::File};
  line.Design.Command = command;
  line.Design.Route = route;
  return line;
}
// Separators and submenus carry an empty design, which the index skips, so they declare no
// command.
TMenuLine Separator(M menu) { return {TMenuLine::Separator, menu, {}, M::File}; }
// Opens names the submenu; its entries are the following lines that give that id as their menu.
TMenuLine Submenu(M menu, M opens) {
  return {TMenuLine::Submenu, menu, {}, opens};
}

// The order here is the menu order. Each TCommand must appear on exactly one Entry or Command
// line, which TCommandIndex checks. A submenu's entries name the submenu's id, and the next
// separator or entry goes back to the parent menu.
const TMenuLine Lines[] = {
    Entry(M::File, C::NewDatabase, Window, "NewDatabaseMenuItem", "New Database", 1610, Always, NoDatabaseToo),
    Entry(M::File, C::OpenDatabase, Window, "OpenDatabaseMenuItem", "Open Database", 1606, Always, NoDatabaseToo),
    Entry(M::File, C::CloseDatabase, Window, "CloseDatabaseMenuItem", "Close Database", 1607, Always),
    Entry(M::File, C::SaveDatabaseAs, Window, "SaveDatabaseAsMenuItem", "Save Database As", 1611, Always),
    Separator(M::File),
    Entry(M::File, C::AddressBook, Window, "AddressBookMenuItem", "&Address Book", 5, BookClosed),
    Separator(M::File),
    Entry(M::File, C::ImportCustomLabels, Window, "ImportCustomLabelsMenuItem",
          "Import Custom Folder/Labels Template", 1565, Always),
    Entry(M::File, C::ExportCurrentLabels, Screen, "ExportCurrentLabelsMenuItem",
          "Export Custom Folder/Labels Template", 1566, ItemsNotInLabelMode),
    Separator(M::File),
    Entry(M::File, C::DeleteCustomLabels, Window, "DeleteCustomLabelsMenuItem",
          "Delete Custom Folder/Labels from the Database", 1571, Always),
    Separator(M::File),
    Entry(M::File, C::PrintSetup, Window, "PrintSetupMenuItem", "Print &Setup", 6, Always),
    Entry(M::File, C::Print, Screen, "PrintMenuItem", "&Print", 7, Printable),
    Separator(M::File),
    Entry(M::File, C::Backup, Window, "BackupMenuItem", "Backup", 60, NoScreenOnTop),
    Entry(M::File, C::RestoreBackup, Window, "RestoreBackupMenuItem", "Restore Backup", 1596, NoScreenOnTop,
          NoDatabaseToo),
    Separator(M::File),
    Submenu(M::File, M::Export),
    Entry(M::Export, C::ExportCsv, Screen, "CSVFormat", "CSV Document", 1592, Exportable),
    Entry(M::Export, C::ExportXml, Screen, "XMLFormat", "XML Document", 1593, Exportable),
    Separator(M::File),
    Entry(M::File, C::Exit, Window, "ExitMenuItem", "Exit", 28, Always,
          {Qt::CTRL | Qt::Key_X, nullptr, true}),

    Entry(M::Record, C::FirstRecord, Screen, "FirstRecordMenuItem", "First", 1598, NotFirst),
    Entry(M::Record, C::NextRecord, Screen, "NextRecordMenuItem", "Next", 1599, NotLast),
    Entry(M::Record, C::PreviousRecord, Screen, "PreviousRecordMenuItem", "Previous", 1600, NotFirst),
    Entry(M::Record, C::LastRecord, Screen, "LastRecordMenuItem", "Last", 1601, NotLast),
    Separator(M::Record),
    Entry(M::Record, C::Insert, Screen, "InsertMenuItem", "&Insert", 9, ListBrowsing),
    Separator(M::Record),
    Entry(M::Record, C::AttachImage, Screen, "AttachImageMenuItem", "Add Ima&ge", 53, ItemRows),
    Entry(M::Record, C::RemoveImage, Screen, "RemoveImageMenuItem", "&Delete Image", 54, PictureChosen),
    Entry(M::Record, C::LaunchPaint, Screen, "LaunchMsPaintMenuItem", "Open in Picture Program", 1626, PictureOpenable),
    Separator(M::Record),
    Entry(M::Record, C::Copy, Screen, "CopyMenuItem", "Copy", 10, ListRows, Key(QKeyCombination(Qt::Key_F5))),
    Entry(M::Record, C::Paste, Screen, "PasteMenuItem", "Paste", 11, Copied, Key(QKeyCombination(Qt::Key_F6))),

    Entry(M::Database, C::SortUp, Screen, "SortUpMenuItem", "Sort Up", 1602, Sortable),
    Entry(M::Database, C::SortDown, Screen, "SortDownMenuItem", "Sort Down", 1603, Sortable),
    Entry(M::Database, C::AdvancedSort, Screen, "AdvancedSortMenuItem", "Advanced Sort", 13, ListBrowsing),
    Entry(M::Database, C::Filter, Screen, "FilterMenuItem", "&Filter", 16, ListBrowsing),
    Separator(M::Database),
    Entry(M::Database, C::UndoSort, Screen, "UndoSortMenuItem", "&Undo Sort", 14, Sortable),
    Separator(M::Database),
    Entry(M::Database, C::RemoveFilter, Screen, "RemoveFilterMenuItem", "&Remove Filter", 15, ListBrowsing),
    Entry(M::Database, C::Find, Screen, "FindMenuItem", "Find", 12, Findable),
    Separator(M::Database),
    Entry(M::Database, C::SelectColumns, Screen, "SelectColumnsMenuItem", "Setup &Columns on View All Page", 17,
          OnViewAll),
    Separator(M::Database),
    Submenu(M::Database, M::Reports),
    Entry(M::Reports, C::BasicReport, Screen, "BasicReportMenuItem", "&Basic Report", 67, ItemsBrowsing),
    Entry(M::Reports, C::BasicReportTabular, Screen, "BasicReportTabularMenuItem", "Basic &Report (Tabular)", 68,
          ItemsBrowsing),
    Entry(M::Database, C::Statistics, Screen, "StatisticsMenuItem", "Statistics", 0, OnFolderList),
    Separator(M::Database),
    Entry(M::Database, C::LocationAndName, Window, "LocationAndNameMenuItem",
          "Show the Database Location and Filename", 1609, Always, NoDatabaseToo),

    Entry(M::Customizer, C::ChangeProgramName, Window, "ChangeProgramNameMenuItem", "Change Program Name", 1564,
          Always, NoDatabaseToo),
    Entry(M::Customizer, C::ChangeProgramImage, Window, "ChangeProgramImageMenuItem", "Change Program Image", 1574,
          Always, NoDatabaseToo),
    Entry(M::Customizer, C::RestoreDefaults, Window, "RestoreDefaultsMenuItem", "Restore Defaults", 1575, Always,
          NoDatabaseToo),
    Separator(M::Customizer),
    Entry(M::Customizer, C::ChangeLabels, Screen, "ChangeLabelsMenuItem", "Change Labels", 71, OnItemsPage),
    Entry(M::Customizer, C::CreateCustomLabels, Screen, "CreateCustomLabelsMenuItem", "Create Custom Labels", 1560,
          OnItemsPage),

    Entry(M::Help, C::TableOfContents, Window, "TableOfContentsMenuItem", "Table of Contents", 1604, Always,
          NoDatabaseToo),
    Entry(M::Help, C::Index, Window, "IndexMenuItem", "Index", 1605, Always, NoDatabaseToo),
    Separator(M::Help),
    Entry(M::Help, C::WebHelp, Window, "WebHelpMenuItem", "Web Help", 56, Always, NoDatabaseToo),
    Separator(M::Help),
    Entry(M::Help, C::About, Window, "AboutMenuItem", "&About", 0, Always, NoDatabaseToo),

    // Run by the sidebar and the keyboard menu only.
    Command(C::Open, Screen),
    Command(C::Add, Screen),
    Command(C::Edit, Screen),
    Command(C::Save, Screen),
    Command(C::Cancel, Screen),
    Command(C::Delete, Screen),
    Command(C::SaveLabels, Screen),
    Command(C::Folders, Window),
    Command(C::Close, Window),
    Command(C::Web, Window),
};

// --- the sidebar -------------------------------------------------------------------------------

std::optional<TCommand> To(C command) { return command; }
std::optional<TCommand> FoldersTarget(int, const TScreenState&) { return C::Folders; }
// To wraps the command in an optional so that both arms of the conditional have the same type; a
// bare TCommand next to std::nullopt would not compile.
std::optional<TCommand> OpenTarget(int top, const TScreenState&) {
  return top == FolderScreen ? To(C::Open) : std::nullopt;
}
// On the Images page Add has no target. Elsewhere on the item screen, and on the folder list and
// the book, it runs Add.
std::optional<TCommand> AddTarget(int top, const TScreenState& screen) {
  if (top == FolderScreen || top == AddressBookScreen || (top == ItemScreen && screen.Page != ImagesPage))
    return C::Add;
  return std::nullopt;
}
// Edit goes to whichever screen is on top.
std::optional<TCommand> EditTarget(int top, const TScreenState&) {
  return top != NoScreen ? To(C::Edit) : std::nullopt;
}
// On the item screen Save follows the mode: label mode saves the labels, otherwise it saves the
// record. Any other screen gets none.
std::optional<TCommand> SaveTarget(int top, const TScreenState& screen) {
  if (top == AddressBookScreen) return C::Save;
  if (top == ItemScreen) return screen.LabelMode ? C::SaveLabels : C::Save;
  return std::nullopt;
}
std::optional<TCommand> CancelTarget(int top, const TScreenState&) {
  return top == AddressBookScreen || top == ItemScreen ? To(C::Cancel) : std::nullopt;
}
// On the Images page Delete removes the chosen picture instead of the record; with any other
// screen on top it runs Delete.
std::optional<TCommand> DeleteTarget(int top, const TScreenState& screen) {
  if (top == ItemScreen && screen.Page == ImagesPage) return C::RemoveImage;
  if (top != NoScreen) return C::Delete;
  return std::nullopt;
}
// These targets run the same command whatever screen is on top.
std::optional<TCommand> CloseTarget(int, const TScreenState&) { return C::Close; }
std::optional<TCommand> AddImageTarget(int, const TScreenState&) { return C::AttachImage; }
std::optional<TCommand> HelpTarget(int, const TScreenState&) { return C::TableOfContents; }
std::optional<TCommand> ExitTarget(int, const TScreenState&) { return C::Exit; }
std::optional<TCommand> WebTarget(int, const TScreenState&) { return C::Web; }
std::optional<TCommand> WebHelpTarget(int, const TScreenState&) { return C::WebHelp; }

using E = TSidebarEntry;

// Fields: number, sidebar entry, caption and picture object names, caption, icon, hint, then the
// keyboard entry's name, caption, key and hint, and the target. Add Image, Help and Exit have a
// sidebar entry but no key; Web and Web Help have a key but no entry. The ten entries with a
// KeyName, taken in this order, are keyboard entries 0 to 9.
const TSidebarCommandDesign Sidebar[] = {
    {0, E::Folders, "MainRun", "MainRunImage", "&Folders", "folders", 18,
     "FolderMenuItem", "Folder", Qt::CTRL | Qt::Key_F, 0, FoldersTarget},
    {1, E::Open, "MainOpen", "MainOpenImage", "&Open", "open", 19, "OpenMenuItem", "Open", Qt::CTRL | Qt::Key_O, 0, OpenTarget},
    {2, E::Add, "MainAdd", "MainAddImage", "&Add", "add", 20, "AddMenuItem", "Add", Qt::CTRL | Qt::Key_A, 0, AddTarget},
    {3, E::Edit, "MainEdit", "MainEditImage", "&Edit", "edit", 21, "EditMenuItem", "Edit", Qt::CTRL | Qt::Key_E, 0, EditTarget},
    {4, E::Save, "MainSave", "MainSaveImage", "&Save", "save", 22, "SaveMenuItem", "Save", Qt::CTRL | Qt::Key_S, 0, SaveTarget},
    {5, E::Cancel, "MainCancel", "MainCancelImage", "&Cancel", "cancel", 23,
     "CancelMenuItem", "Cancel", Qt::CTRL | Qt::Key_C, 0, CancelTarget},
    {6, E::Delete, "MainDelete", "MainDeleteImage", "&Delete", "delete", 24,
     "DeleteMenuItem", "Delete", Qt::CTRL | Qt::Key_D, 0, DeleteTarget},
    {7, E::Close, "MainClose", "MainCloseImage", "C&lose", "close", 25, "CloseMenuItem", "Close", Qt::CTRL | Qt::Key_L, 0, CloseTarget},
    {SidebarAddImageCommand, E::AddImage, "MainAddImageLabel", "MainAddImageImage", "Add Image", "addimage", 53,
     nullptr, nullptr, NoKey, 0, AddImageTarget},
    {SidebarHelpCommand, E::Help, "MainHelp", "MainHelpImage", "&Help", "help", 27, nullptr, nullptr, NoKey, 0, HelpTarget},
    {SidebarExitCommand, E::Exit, "MainExit", "MainExitImage", "E&xit", "exit", 28, nullptr, nullptr, NoKey, 0, ExitTarget},
    {SidebarWebCommand, std::nullopt, nullptr, nullptr, nullptr, nullptr, 0,
     "WebMenuItem", "Web", Qt::CTRL | Qt::Key_W, 26, WebTarget},
    {SidebarWebHelpCommand, std::nullopt, nullptr, nullptr, nullptr, nullptr, 0,
     "HelpMenuItem", "Help", Qt::CTRL | Qt::Key_H, 0, WebHelpTarget},
};

}  // namespace

// The spans cover static arrays, so they stay valid for the whole run.
std::span<const TMenuDesign> MenuDesigns() { return Menus; }

// Searches the nine menus in turn; an id that is not in the table yields the File menu rather than
// failing.
const TMenuDesign& MenuDesign(TMenuId id) {
  for (const TMenuDesign& menu : Menus)
    if (menu.Id == id) return menu;
  return Menus[0];
}

std::span<const TMenuLine> MenuLines() { return Lines; }

std::span<const TSidebarCommandDesign> SidebarCommands() { return Sidebar; }

// Numbers are not positions (8 and 9 are Web and Web Help, 12 to 14 are Exit, Help and Add Image),
// so the lookup searches by Number. Unknown numbers, such as 10, give null.
const TSidebarCommandDesign* SidebarCommand(int number) {
  for (const TSidebarCommandDesign& command : Sidebar)
    if (command.Number == number) return &command;
  return nullptr;
}

// Returns none both for an unknown number and for a design without a target.
std::optional<TCommand> SidebarTarget(int number, int top, const TScreenState& screen) {
  const TSidebarCommandDesign* design = SidebarCommand(number);
  if (!design || !design->Target) return std::nullopt;
  return design->Target(top, screen);
}

namespace {
// Each command's line, found once.
struct TCommandIndex {
  // Indexed by the command's integer value; each pointer points into Lines, which lives as long as
  // the program.
  std::array<const TCommandDesign*, CommandCount> Designs{};
  QStringList Faults;
  TCommandIndex() {
    for (const TMenuLine& line : Lines) {
      if (line.Kind != TMenuLine::Entry && line.Kind != TMenuLine::Command) continue;
      const int at = static_cast<int>(line.Design.Command);
      // A design left at its default holds Count_, which falls outside the range and is reported
      // here.
      if (at < 0 || at >= CommandCount) {
        Faults << QStringLiteral("a line declares no command");
        continue;
      }
      // On a duplicate the fault is recorded and the later line wins.
      if (Designs[at]) Faults << QStringLiteral("command %1 is declared twice").arg(at);
      Designs[at] = &line.Design;
      // Only entries need a rule: MenuRules calls it for every Entry while a database is open,
      // whereas Command lines follow their sidebar entry.
      if (line.Kind == TMenuLine::Entry && !line.Design.Enabled)
        Faults << QStringLiteral("%1 has no enabled rule").arg(QLatin1String(line.Design.Name));
    }
    // A second pass reports each id that no line declared. For example, with CommandCount 5 and
    // lines for 0, 1 and 3, commands 2 and 4 are reported.
    for (int at = 0; at < CommandCount; ++at)
      if (!Designs[at]) Faults << QStringLiteral("command %1 is never declared").arg(at);
  }
};
const TCommandIndex& Index() {
  // A function-local static is built once, on the first call, and C++ makes that initialisation
  // thread-safe.
  static const TCommandIndex index;
  return index;
}
// Its defaults (Command Count_, route MainWindow, Pending false) make GoesToTopScreen and
// IsNotBuiltYet answer false for an undeclared command.
const TCommandDesign Undeclared{};
}  // namespace

const TCommandDesign& CommandDesign(TCommand command) {
  const int at = static_cast<int>(command);
  // Both an out-of-range id and a gap in the index return Undeclared, so callers always get a
  // valid reference.
  if (at < 0 || at >= CommandCount || !Index().Designs[at]) return Undeclared;
  return *Index().Designs[at];
}

// Returns a copy of the list gathered when the index was built; every call gets the same faults.
QStringList CommandTableFaults() { return Index().Faults; }
