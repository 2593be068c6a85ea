/*
 * Works out which sidebar entries, menu entries and other window switches are on for a command
 * context, and which captions the sidebar shows for the screen on top. ComputeCommandState sets
 * the sidebar from the top screen's state, then overrides it when no database is open. It fills
 * the menu entries last, from the command table's declared rules, so the menu part never depends
 * on the sidebar part.
 */
#include "shell/voCommands.h"

#include "shell/voCommandTable.h"

namespace {

using E = TSidebarEntry;
using C = TCommand;

// Both overloads index the state's arrays by the enum's integer value.
void Set(TCommandState& s, E entry, bool on) { s.Sidebar[static_cast<int>(entry)] = on; }
void Set(TCommandState& s, C command, bool on) { s.Menu[static_cast<int>(command)] = on; }

bool OnListPage(int page) { return page == ItemsPage || page == ViewAllPage; }

// Clears every sidebar entry, Help and Exit included, so callers switch those back on afterwards.
// BuySell is forced off only when the item screen is on top.
void DisableSidebar(TCommandState& s, int top) {
  s.Sidebar.fill(false);
  if (top == ItemScreen) s.BuySell = false;
}

// The menu entries by their declared rules; a submenu is enabled when one of its entries is.
void MenuRules(const TCommandContext& c, TCommandState& s) {
  // Every menu entry starts off. Command lines are skipped by the loop, so their entries stay off.
  s.Menu.fill(false);
  for (const TMenuLine& line : MenuLines()) {
    if (line.Kind != TMenuLine::Entry) continue;
    const TCommandDesign& d = line.Design;
    // With no database the rule is never called and only WithoutDatabase decides: Open Database
    // stays on, Print goes off.
    const bool on = c.DatabaseOpen ? d.Enabled(c) : d.WithoutDatabase;
    Set(s, d.Command, on);
    if (on && line.Menu == TMenuId::Export) s.ExportMenu = true;
    if (on && line.Menu == TMenuId::Reports) s.ReportsMenu = true;
  }
  // Websites is switched on whatever the context.
  s.Websites = true;
}

}  // namespace

TCommandState ComputeCommandState(const TCommandContext& c) {
  TCommandState s;
  const TScreenState& x = c.Screen;
  // The keyboard entries Web and Help, the sidebar Help and Exit are always there...
  s.KeyboardWeb = s.KeyboardHelp = true;
  Set(s, E::Help, true);
  Set(s, E::Exit, true);
  // ...everything else starts switched off and is switched on by the top screen's rules.
  Set(s, E::Folders, !c.FoldersOnStack);
  Set(s, E::Close, c.Top != NoScreen);
  switch (c.Top) {
    case AddressBookScreen:
      Set(s, E::Folders, !c.FoldersOnStack && x.Browsing);
      Set(s, E::Add, x.Browsing);
      Set(s, E::Edit, x.Browsing);
      Set(s, E::Save, x.Editing);
      Set(s, E::Cancel, x.Editing);
      Set(s, E::Delete, x.Browsing);
      s.AddressNavigator = x.Browsing;
      break;
    case FolderScreen:
      Set(s, E::Open, x.CanOpen && x.Browsing);
      Set(s, E::Add, x.Browsing);
      Set(s, E::Edit, x.Browsing && x.Rows);
      Set(s, E::Save, x.Editing);
      Set(s, E::Cancel, x.Editing);
      Set(s, E::Delete, x.Browsing && x.Rows);
      break;
    case ItemScreen:
      // Label mode clears the whole sidebar; Help and Exit, cleared with the rest, come back
      // beside Save and Cancel.
      if (x.LabelMode) {
        DisableSidebar(s, c.Top);
        Set(s, E::Save, true);
        Set(s, E::Cancel, true);
        Set(s, E::Help, true);
        Set(s, E::Exit, true);
      } else if (OnListPage(x.Page)) {
        Set(s, E::Add, x.Browsing);
        Set(s, E::Edit, x.Browsing);
        Set(s, E::Save, x.Editing);
        Set(s, E::Cancel, x.Editing);
        // Delete is only considered when there are rows; otherwise it stays off.
        Set(s, E::Delete, x.Rows && x.Browsing);
        s.BuySell = x.Browsing && x.Rows;
        s.ItemNavigator = x.Browsing;
        s.Calendar = x.Editing;
        // Add Image follows BuySell, so on a list page it needs browsing with at least one row.
        Set(s, E::AddImage, *s.BuySell);
      } else if (x.Page == ImagesPage) {
        Set(s, E::AddImage, x.Browsing && x.Rows);
        // Delete on the Images page also needs pictures in the viewer and one of them selected.
        Set(s, E::Delete, x.Browsing && x.Rows && x.ViewerHasPictures && x.PictureSelected);
      }
      break;
    default:
      break;
  }
  // Placed after the switch, so it overrides whatever the top screen turned on.
  if (!c.DatabaseOpen) {
    // Without a database only Help and Exit stay in the sidebar, and the keyboard's Web
    // and Help go too.
    DisableSidebar(s, c.Top);
    s.KeyboardWeb = s.KeyboardHelp = false;
    Set(s, E::Help, true);
    Set(s, E::Exit, true);
  }
  // Runs last and writes only the menu part, the submenu flags and Websites.
  MenuRules(c, s);
  s.EnableItemPages = c.Top == ItemScreen && !x.LabelMode;
  return s;
}

// Returns six captions in the sidebar's order: Open, Add, Edit, Save, Delete, Close. On the Images
// page the Add caption is the caller's currentAdd, used as given. Any other code, including no
// screen, gets the plain captions.
TSidebarCaptions SidebarCaptionsFor(int code, const TScreenState& screen, const QString& currentAdd) {
  switch (code) {
    case AddressBookScreen:
      return {QStringLiteral("&Open"), QStringLiteral("&Add Name"), QStringLiteral("&Edit Name"),
              QStringLiteral("&Save Name"), QStringLiteral("&Delete Name"), QStringLiteral("C&lose Book")};
    case FolderScreen:
      return {QStringLiteral("&Open Folder"), QStringLiteral("&Add Folder"),
              QStringLiteral("&Edit Folder"), QStringLiteral("&Save"),
              QStringLiteral("&Delete Folder"), QStringLiteral("C&lose Folders")};
    case ItemScreen: {
      const bool images = screen.Page == ImagesPage;
      return {QStringLiteral("&Open"),
              images ? currentAdd : QStringLiteral("&Add Item"),
              QStringLiteral("&Edit Item"),
              screen.LabelMode ? QStringLiteral("&Save Labels") : QStringLiteral("&Save Item"),
              images ? QStringLiteral("&Delete Image") : QStringLiteral("&Delete Item"),
              QStringLiteral("C&lose Items")};
    }
    default:
      return {QStringLiteral("&Open"), QStringLiteral("&Add"), QStringLiteral("&Edit"),
              QStringLiteral("&Save"), QStringLiteral("&Delete"), QStringLiteral("C&lose")};
  }
}
