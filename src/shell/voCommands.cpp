#include "shell/voCommands.h"

namespace {

using E = TSidebarEntry;
using C = TCommand;

void Set(TCommandState& s, E entry, bool on) { s.Sidebar[static_cast<int>(entry)] = on; }
void Set(TCommandState& s, C command, bool on) { s.Menu[static_cast<int>(command)] = on; }
void Set(TCommandState& s, std::initializer_list<C> commands, bool on) {
  for (C command : commands) Set(s, command, on);
}

bool OnListPage(int page) { return page == ItemsPage || page == ViewAllPage; }

void DisableSidebar(TCommandState& s, int top) {
  s.Sidebar.fill(false);
  if (top == ItemScreen) s.BuySell = false;
}

void DisableMenuItems(TCommandState& s) {
  s.Menu.fill(false);
  s.ExportMenu = s.ReportsMenu = s.Websites = false;
  s.KeyboardWeb = s.KeyboardHelp = false;
}

void EnableNoDatabaseCommands(TCommandState& s, int top) {
  DisableMenuItems(s);
  DisableSidebar(s, top);
  s.Websites = true;
  Set(s, {C::TableOfContents, C::Index, C::WebHelp, C::About, C::ChangeProgramName,
          C::ChangeProgramImage, C::RestoreDefaults, C::NewDatabase, C::OpenDatabase,
          C::RestoreBackup, C::Exit, C::LocationAndName},
      true);
  Set(s, E::Help, true);
  Set(s, E::Exit, true);
}

void DatabaseMenuRules(const TCommandContext& c, TCommandState& s) {
  const TScreenState& x = c.Top == NoScreen ? TScreenState{} : c.Screen;
  const bool items = c.Top == ItemScreen;
  const bool book = c.Top == AddressBookScreen;
  const bool listPage = items && OnListPage(x.Page);
  const bool recordPage = items && (x.Page == ItemsPage || x.Page == ImagesPage);

  Set(s, C::AddressBook, !c.AddressBookOnStack);
  Set(s, {C::NewDatabase, C::OpenDatabase, C::CloseDatabase, C::SaveDatabaseAs,
          C::ImportCustomLabels, C::DeleteCustomLabels, C::PrintSetup, C::Exit,
          C::LocationAndName, C::ChangeProgramName, C::ChangeProgramImage, C::RestoreDefaults,
          C::TableOfContents, C::Index, C::WebHelp, C::About},
      true);
  s.Websites = true;
  Set(s, C::ExportCurrentLabels, items && !x.LabelMode);
  Set(s, C::Print, (book || items) && !(items && x.LabelMode));
  Set(s, {C::Backup, C::RestoreBackup}, c.Top == NoScreen);
  const bool exportable = (book || items) && x.Browsing && !x.Exporting;
  s.ExportMenu = exportable;
  Set(s, {C::ExportCsv, C::ExportXml}, exportable);
  Set(s, {C::FirstRecord, C::PreviousRecord}, recordPage && x.Position > 1);
  Set(s, {C::NextRecord, C::LastRecord}, recordPage && x.Position < x.Count);
  Set(s, C::Insert, listPage && x.Browsing);
  Set(s, C::AttachImage, items && x.Browsing && x.Rows);
  Set(s, {C::RemoveImage, C::LaunchPaint},
      items && x.Page == ImagesPage && x.Browsing && x.Rows && x.ItemHasPictures);
  Set(s, C::Copy, listPage && x.Browsing && x.Rows);
  Set(s, C::Paste, listPage && x.Browsing && x.RecordCopied);
  Set(s, {C::SortUp, C::SortDown, C::UndoSort}, c.Top == FolderScreen || (listPage && x.Browsing));
  Set(s, {C::AdvancedSort, C::Filter, C::RemoveFilter}, listPage && x.Browsing);
  Set(s, C::Find, (listPage && x.Browsing) || (book && x.Browsing));
  Set(s, C::SelectColumns, items && x.Page == ViewAllPage && x.Browsing);
  s.ReportsMenu = items && x.Browsing;
  Set(s, {C::BasicReport, C::BasicReportTabular}, items && x.Browsing);
  Set(s, {C::ChangeLabels, C::CreateCustomLabels}, items && x.Page == ItemsPage && x.Browsing);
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
        Set(s, E::AddImage, *s.BuySell);
      } else if (x.Page == ImagesPage) {
        Set(s, E::AddImage, x.Browsing && x.Rows);
        Set(s, E::Delete, x.Browsing && x.Rows && x.ViewerHasPictures);
      }
      break;
    default:
      break;
  }
  if (c.DatabaseOpen)
    DatabaseMenuRules(c, s);
  else
    EnableNoDatabaseCommands(s, c.Top);
  s.EnableItemPages = c.Top == ItemScreen;
  return s;
}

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
