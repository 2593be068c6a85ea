#pragma once
// Every entry of the main window, declared once: the menu lines in menu order, the sidebar
// entries and the keys of the hidden keyboard menu, each with its object name, caption, hint
// (a catalogue number) and shortcut. The main window builds its menus and sidebar from these
// lists and routes each command as declared here; nothing else names an entry's design.
#include <QKeyCombination>
#include <QStringList>
#include <optional>
#include <span>

#include "shell/voCommands.h"

inline constexpr QKeyCombination NoKey = QKeyCombination::fromCombined(0);

// The menus of the bar in bar order, then the two submenus.
enum class TMenuId { File, Edit, Record, Database, Customizer, Websites, Help, Export, Reports };
inline constexpr int MenuIdCount = 9;

struct TMenuDesign {
  TMenuId Id;
  const char* Name;     // object name; its menu action is Name + "Action"
  const char* Caption;
  int Hint;             // 0: none
  std::optional<TMenuId> Parent;  // a submenu's menu; unset for the menus of the bar
  bool Shown = true;    // the keyboard menu stays out of the bar
  bool UpdatesOnOpen = true;  // brings the entries up to date before it opens
};

// Who runs a command: the main window (or a window that registers with it), or the screen
// on top through the handlers it registers (TScreen::RegisterCommands).
enum class TRouteTo { MainWindow, TopScreen };

// Whether a command is enabled while a database is open, from the context alone.
using TEnabledRule = bool (*)(const TCommandContext&);

// One command, declared once: where its entry sits, what it says, its key, who runs it and
// when it is enabled. Menus, sidebar targets, keyboard and the command tests are built from
// these. Adding a command: its id in TCommand, one line in the table, and its handler.
struct TCommandDesign {
  TCommand Command = TCommand::Count_;
  TRouteTo Route = TRouteTo::MainWindow;
  std::optional<TMenuId> Menu;         // unset: no menu entry (a sidebar or keyboard command)
  const char* Name = nullptr;          // the entry's object name
  const char* Caption = nullptr;       // UTF-8
  int Hint = 0;                        // 0: none
  QKeyCombination Shortcut = NoKey;
  const char* HintValue = nullptr;     // fills the hint's "%s"
  // With a database open; null where the command follows its sidebar entry instead.
  TEnabledRule Enabled = nullptr;
  bool WithoutDatabase = false;        // enabled too while no database is open
  bool Pending = false;                // declared but not built yet: says so when chosen
};

// One line of a menu, in order: a command's entry, a separator, or a submenu. The table of
// lines is also where the commands without an entry are declared (Kind Command).
struct TMenuLine {
  enum TKind { Entry, Separator, Submenu, Command } Kind;
  TMenuId Menu = TMenuId::File;        // the menu the line sits in
  TCommandDesign Design;               // Entry and Command
  TMenuId Opens = TMenuId::File;       // Submenu
};

// The sidebar commands as RunSidebarCommand numbers them. Add Image has no number of its own
// in the keyboard menu; it gets one here so every entry runs through the same path.
inline constexpr int SidebarFoldersCommand = 0;
inline constexpr int SidebarCloseCommand = 7;
inline constexpr int SidebarWebCommand = 8;
inline constexpr int SidebarWebHelpCommand = 9;
inline constexpr int SidebarExitCommand = 12;
inline constexpr int SidebarHelpCommand = 13;
inline constexpr int SidebarAddImageCommand = 14;

// A sidebar command with its sidebar entry and its key in the hidden keyboard menu, where it
// has them.
struct TSidebarCommandDesign {
  int Number;
  std::optional<TSidebarEntry> Entry;
  const char* Label = nullptr;    // the caption's object name ("MainRun")
  const char* Picture = nullptr;  // the picture's object name ("MainRunImage")
  const char* Caption = nullptr;  // the caption before any screen changes it
  const char* Icon = nullptr;     // resource ":/icons/<Icon>.svg"
  int Hint = 0;
  const char* KeyName = nullptr;  // the keyboard entry's object name; null: none
  const char* KeyCaption = nullptr;
  QKeyCombination Key = NoKey;
  int KeyHint = 0;
  // The command it runs with this screen on top; none where it has nothing to do there.
  std::optional<TCommand> (*Target)(int top, const TScreenState& screen) = nullptr;
};

std::span<const TMenuDesign> MenuDesigns();
const TMenuDesign& MenuDesign(TMenuId id);
// Every line of the table in order: the menus' lines, then the commands without an entry.
std::span<const TMenuLine> MenuLines();
// The declaration of a command; every TCommand has exactly one (CommandTableFaults says
// otherwise).
const TCommandDesign& CommandDesign(TCommand command);
// What is wrong with the table itself: a command declared twice or never, a rule missing.
// Empty for a sound table; the tests and a debug start-up check it.
QStringList CommandTableFaults();
// Sidebar entries in TSidebarEntry order, then the keyboard-only commands; the keyboard
// entries, taken in this order, are numbers 0 to 9.
std::span<const TSidebarCommandDesign> SidebarCommands();
const TSidebarCommandDesign* SidebarCommand(int number);
inline constexpr int KeyboardEntryCount = 10;

// The command a sidebar command runs with this screen on top, or none where it has nothing
// to do there (Open away from the folder list, Add on the item screen's Images page, ...).
std::optional<TCommand> SidebarTarget(int number, int top, const TScreenState& screen);

// Whether the screen on top serves the command (with the handler it registered); the others
// are the main window's or a window's that registers with it.
inline bool GoesToTopScreen(TCommand command) { return CommandDesign(command).Route == TRouteTo::TopScreen; }

// The commands that have an entry but no handler yet. Where nothing serves one of them, its
// entry says so when chosen. The command-table test keeps this honest both ways.
inline bool IsNotBuiltYet(TCommand command) { return CommandDesign(command).Pending; }
