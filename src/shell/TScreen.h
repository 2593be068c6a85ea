#pragma once
// What the main window needs of a screen it shows in its content panel: the address book
// (code 1), the folder list (code 2) and the item screen (code 3). The screen's own window
// implements this; the main window decides when each hook runs (see TMain::PushScreen,
// ShowScreen, CloseScreen and UpdateCommands). Hooks a screen has no use for keep their
// defaults.
#include <QList>
#include <QString>
#include <optional>

#include "shell/voCommands.h"

class QWidget;
class TPrintSetup;
class TStatusLine;

// One column of the item screen's View All grid, in the grid's current order.
struct TGridColumn {
  bool Visible = true;
  int Width = 0;
};

// The controls of a screen that the command rules switch besides the sidebar and menus.
struct TScreenControls {
  bool Navigator = false;         // the record navigator (address book, item screen)
  std::optional<bool> BuySell;    // item screen: "Buy/Sell" label and picture; unset: leave
  std::optional<bool> Calendar;   // item screen: the calendar button; unset: leave
  bool EnablePages = false;       // item screen: enable pages 1, 2 and 3
};

class TScreen {
public:
  virtual ~TScreen() = default;

  // --- the window -------------------------------------------------------------------------
  // The window the main window embeds in its content panel, fills it with and hides.
  virtual QWidget& Widget() = 0;
  // Its caption as the title shows it: "Address Book", "Select/Create a Folder", the
  // folder's name.
  virtual QString Caption() const = 0;

  // --- life on the stack --------------------------------------------------------------------
  // Asked before the screen is shown and pushed, after the screen below agreed to close.
  // False leaves it off the stack (the folder list of a database without folders whose user
  // declines to create one).
  virtual bool MayPush() { return true; }
  // Right after the push (the folder list adds the first folder the user asked for).
  virtual void Pushed() {}
  // Before the window becomes visible (open its table, apply the labels, ...) and after it
  // is visible (put the focus, select the first tab).
  virtual void BeforeShow() {}
  virtual void AfterShow() {}
  // The close question; false keeps the screen open and on top.
  virtual bool CloseQuery() { return true; }
  // The screen may close and is about to be hidden (reset thumbnails, leave label mode).
  virtual void Closing() {}
  // The program is ending (the close question was answered): store what would otherwise be lost.
  virtual void ProgramClosing() {}

  // --- state the command rules read ------------------------------------------------------------
  virtual TScreenState State() const = 0;
  // Item screen: whether a hint is one of its field labels' hints (not shown on the status
  // line on the Items and View All pages).
  virtual bool IsFieldLabelHint(const QString& /*hint*/) const { return false; }
  // Item screen: the View All grid's columns, written to the INI file at exit.
  virtual QList<TGridColumn> GridColumns() const { return {}; }

  // --- controls and commands ------------------------------------------------------------
  virtual void ApplyControls(const TScreenControls& /*controls*/) {}
  // The commands of the sidebar or the menus that this screen serves while it is on top, each
  // with its handler; called once, when the main window takes the screen in. Only enabled
  // commands arrive. What arrives where:
  // - sidebar and keyboard: Open (folder list only), Add (not on the item screen's Images
  //   page), Edit, Save (SaveLabels instead on the item screen in label mode; nothing on the
  //   folder list), Cancel (address book, item screen), Delete (RemoveImage instead on the
  //   item screen's Images page), AttachImage (the sidebar's "Add Image");
  // - the folder list also gets SortUp whenever the sidebar's "&Folders" entry was used, so
  //   the list goes back to name order;
  // - menus: the Record and Database entries, Print, the exports, Export Custom Labels,
  //   Change Labels and Create Custom Labels go to the top screen; the rest is the main
  //   window's (database file, customizer, help, web) or a registered handler's.
  virtual void RegisterCommands(TCommandHandlers& /*handlers*/) {}
};

// What a screen may ask of the main window.
class TScreenHost {
public:
  virtual ~TScreenHost() = default;
  virtual int TopScreen() const = 0;
  virtual void PushScreen(int code) = 0;
  virtual void UpdateCommands() = 0;
  virtual void UpdateTitle() = 0;
  virtual void SetSidebarCaptions(int code) = 0;
  // The sidebar command of that number (0 Folders ... 7 Close, 8 Web, 9 Help on the web,
  // 12 Exit, 13 Help), as if its entry was clicked; disabled entries do nothing.
  virtual void RunSidebarCommand(int number) = 0;
  virtual TStatusLine& StatusLine() = 0;
  // The open folder's label-set name, kept once by the main window: stores the name when it
  // is a template or an existing custom set, otherwise "Generic".
  virtual void SetCurrentLabelSetName(const QString& name) = 0;
  virtual QString CurrentLabelSetName() const = 0;
  // The page set up with "Print &Setup"; null where there is none to keep (the defaults apply).
  virtual TPrintSetup* PrintSetup() { return nullptr; }
  // While set, UpdateCommands leaves the sidebar and menus as they are (a report is running).
  virtual void SetSuppressCommandUpdates(bool /*suppress*/) {}
};

// The item screen's part in opening a folder: it loads the folder's items under the folder's
// label set, and the folder list then pushes it. False when the items could not be read (the
// user has been told): the list stays on top rather than show another folder's items.
class TFolderOpener {
public:
  virtual ~TFolderOpener() = default;
  virtual bool OpenFolder(int key, const QString& name) = 0;
};
