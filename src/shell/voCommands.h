#pragma once
// Which command of the main window is enabled in which state, and what the sidebar says on
// each screen. Plain data in, plain data out, so the rules can be read and tested in one
// place; the main window only applies the answer to its controls.
#include <QString>
#include <array>
#include <functional>
#include <optional>

// Screen codes on the main window's stack.
inline constexpr int NoScreen = 0;
inline constexpr int AddressBookScreen = 1;
inline constexpr int FolderScreen = 2;
inline constexpr int ItemScreen = 3;

// Pages of the item screen.
inline constexpr int ItemsPage = 0;
inline constexpr int ViewAllPage = 1;
inline constexpr int TotalsPage = 2;
inline constexpr int ImagesPage = 3;

// The eleven sidebar entries, top to bottom.
enum class TSidebarEntry { Folders, Open, Add, Edit, Save, Cancel, Delete, Close, AddImage, Help, Exit };
inline constexpr int SidebarEntryCount = 11;

// Every command of the menu bar, plus the screen commands the sidebar sends to the top
// screen. A screen serves the ones that concern it through the handlers it registers
// (TScreen::RegisterCommands).
enum class TCommand {
  // sidebar commands for the top screen
  Open, Add, Edit, Save, Cancel, Delete, SaveLabels,
  // File
  NewDatabase, OpenDatabase, CloseDatabase, SaveDatabaseAs, AddressBook, ImportCustomLabels,
  ExportCurrentLabels, DeleteCustomLabels, PrintSetup, Print, Backup, RestoreBackup, ExportCsv,
  ExportXml, Exit,
  // Record
  FirstRecord, NextRecord, PreviousRecord, LastRecord, Insert, AttachImage, RemoveImage,
  LaunchPaint, Copy, Paste,
  // Database
  SortUp, SortDown, AdvancedSort, Filter, UndoSort, RemoveFilter, Find, SelectColumns,
  BasicReport, BasicReportTabular, LocationAndName, Statistics,
  // Customizer
  ChangeProgramName, ChangeProgramImage, RestoreDefaults, ChangeLabels, CreateCustomLabels,
  // Help
  TableOfContents, Index, WebHelp, About,
  // the main window's sidebar and keyboard commands: "&Folders", "C&lose", Ctrl+W
  Folders, Close, Web,
  Count_
};
inline constexpr int CommandCount = static_cast<int>(TCommand::Count_);

// What the top screen tells about itself. Browse: its main data is open and neither edited
// nor inserted; editing: being edited or inserted. Rows: the folder table or the item query
// holds a row.
struct TScreenState {
  bool Browsing = false;
  bool Editing = false;
  bool Rows = false;
  bool CanOpen = false;            // folder list: the current folder has a name
  int Page = ItemsPage;            // item screen
  bool LabelMode = false;          // item screen: editing the labels
  int Position = 0;                // item screen: current item, counting from 1
  int Count = 0;                   // item screen: items in the query
  bool ViewerHasPictures = false;  // item screen: the Images page shows a picture
  bool ItemHasPictures = false;    // item screen: the current item has an attached picture
  bool PictureSelected = false;    // item screen: a picture is chosen in the Images page's strip
  bool PictureReadable = false;    // item screen: and its file can be read now
  bool RecordCopied = false;       // item screen: a record waits to be pasted
  bool Exporting = false;          // item screen, address book: an export is running
};

struct TCommandContext {
  bool DatabaseOpen = false;
  int Top = NoScreen;
  bool FoldersOnStack = false;
  bool AddressBookOnStack = false;
  TScreenState Screen;  // the top screen's state; ignored for code 0
};

struct TCommandState {
  std::array<bool, SidebarEntryCount> Sidebar{};
  std::array<bool, CommandCount> Menu{};
  bool ExportMenu = false;   // the "Export ..." submenu entry
  bool ReportsMenu = false;  // the "&Reports" submenu entry
  bool Websites = false;     // every entry of the Websites menu
  bool KeyboardWeb = false;
  bool KeyboardHelp = false;
  // Controls of the screens that the rules switch too.
  bool AddressNavigator = false;
  bool ItemNavigator = false;
  std::optional<bool> BuySell;   // unset: left as it was
  std::optional<bool> Calendar;  // unset: left as it was
  bool EnableItemPages = false;

  bool SidebarOn(TSidebarEntry entry) const { return Sidebar[static_cast<int>(entry)]; }
  bool MenuOn(TCommand command) const { return Menu[static_cast<int>(command)]; }
};

TCommandState ComputeCommandState(const TCommandContext& context);

// The six sidebar captions that change with the screen.
struct TSidebarCaptions {
  QString Open, Add, Edit, Save, Delete, Close;
};
// currentAdd: the Add caption now showing (kept on the item screen's Images page).
TSidebarCaptions SidebarCaptionsFor(int code, const TScreenState& screen, const QString& currentAdd);

// The commands a screen serves and what each does there. The screen fills this in once, when
// the main window takes it in; while the screen is on top, the main window runs its handler.
class TCommandHandlers {
public:
  void On(TCommand command, std::function<void()> handler) {
    Handlers[static_cast<int>(command)] = std::move(handler);
  }
  bool Serves(TCommand command) const { return static_cast<bool>(Handlers[static_cast<int>(command)]); }
  // False when the command has no handler here.
  bool Run(TCommand command) const {
    const auto& handler = Handlers[static_cast<int>(command)];
    if (!handler) return false;
    handler();
    return true;
  }

private:
  std::array<std::function<void()>, CommandCount> Handlers{};
};
