#pragma once
// Every entry of the main window, declared once: the menu lines in menu order, the sidebar
// entries and the keys of the hidden keyboard menu, each with its object name, caption, hint
// (a catalogue number) and shortcut. The main window builds its menus and sidebar from these
// lists and routes each command as declared here; nothing else names an entry's design.
#include <QKeyCombination>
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

// One line of a menu, in order: an entry that runs a command, a separator, or a submenu.
struct TMenuLine {
  enum TKind { Entry, Separator, Submenu } Kind;
  TMenuId Menu;                        // the menu the line sits in
  TCommand Command = TCommand::Count_;  // Entry
  const char* Name = nullptr;          // Entry: object name
  const char* Caption = nullptr;       // Entry: UTF-8
  int Hint = 0;                        // Entry: 0 none
  QKeyCombination Shortcut = NoKey;    // Entry
  const char* HintValue = nullptr;     // Entry: fills the hint's "%s"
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
};

std::span<const TMenuDesign> MenuDesigns();
const TMenuDesign& MenuDesign(TMenuId id);
std::span<const TMenuLine> MenuLines();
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
bool GoesToTopScreen(TCommand command);

// The commands that have an entry but no handler yet. Where nothing serves one of them, its
// entry says so when chosen. The command-table test keeps this list honest both ways.
bool IsNotBuiltYet(TCommand command);
std::span<const TCommand> NotBuiltYetCommands();
