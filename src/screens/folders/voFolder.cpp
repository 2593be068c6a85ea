/*
 * Shows the open database's folders as a flat list in which each item carries its folder key under
 * KeyRole, and binds the folder commands to that list. Reads and writes go through FolderStore.
 * After each change the list is patched or reloaded and re-sorted in the current Mode, and
 * Host.UpdateCommands refreshes the commands against the selection. The pop-up menu, double-click
 * and Enter all go through the host's sidebar commands rather than calling methods directly.
 * AttachDialogs must come before any command that asks a dialog. MayPush and Pushed split the
 * first-folder case: the first asks for a folder, the second creates it.
 */
#include "screens/folders/voFolder.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

#include "base/voMessages.h"
#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "widgets/voWaitCursor.h"
#include "dialogs/voAddNewFolder.h"
#include "screens/folders/voFolderProperties.h"
#include "data/folders/voFolderSort.h"
#include "screens/folders/voRenameFolder.h"
#include "screens/folders/voWarningForm.h"
#include "data/items/voTotals.h"
#include "dialogs/voTotalsWithProgress.h"
#include "dialogs/voLabelSelector.h"
#include "dialogs/voStatisticsWindow.h"
#include "base/TDesktop.h"

namespace {
// Each item stores its folder key in this role, and NodeOf, SelectedNode, Nodes and SortFolderTree
// read it back.
constexpr int KeyRole = Qt::UserRole;
const char* const UnknownText = "unknown";

// Both the main Return key and the keypad Enter count.
bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The sidebar numbers the pop-up menu sends its commands through, so a disabled sidebar
// entry also disables the menu's command.
constexpr int SidebarOpen = 1;
constexpr int SidebarAdd = 2;
constexpr int SidebarEdit = 3;
constexpr int SidebarDelete = 6;
}  // namespace

TFolderForm::TFolderForm(TScreenHost& host, TDesktop& desktop, TDatabase& database, QWidget* parent)
    : QWidget(parent), Host(host), Desktop(desktop), Database(database), FolderStore(database) {
  setObjectName(QStringLiteral("FolderForm"));
  setWindowTitle(QStringLiteral("Select/Create a Folder"));

  FolderTree = new QListWidget(this);
  FolderTree->setObjectName(QStringLiteral("FolderTree"));
  FolderTree->setAccessibleName(QStringLiteral("Folders"));
  FolderTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FolderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FolderTree->setUniformItemSizes(true);  // thousands of folders lay out at once
  FolderTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter lets eventFilter see the list's key events before the list handles them, for the
  // Enter-to-open rule.
  FolderTree->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FolderTree);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  PopUpOpenMenuItem = PopupMenu->addAction(QStringLiteral("Open Folder"));
  PopUpAddMenuItem = PopupMenu->addAction(QStringLiteral("Add Folder"));
  PopUpEditMenuItem = PopupMenu->addAction(QStringLiteral("Rename Folder"));
  PopUpDeleteMenuItem = PopupMenu->addAction(QStringLiteral("Delete Folder"));
  PopupMenu->addSeparator();
  PopUpPropertiesMenuItem = PopupMenu->addAction(QStringLiteral("Properties"));
  PopUpOpenMenuItem->setObjectName(QStringLiteral("PopUpOpenMenuItem"));
  PopUpAddMenuItem->setObjectName(QStringLiteral("PopUpAddMenuItem"));
  PopUpEditMenuItem->setObjectName(QStringLiteral("PopUpEditMenuItem"));
  PopUpDeleteMenuItem->setObjectName(QStringLiteral("PopUpDeleteMenuItem"));
  PopUpPropertiesMenuItem->setObjectName(QStringLiteral("PopUpPropertiesMenuItem"));
  connect(PopupMenu, &QMenu::aboutToShow, this, &TFolderForm::PopupMenuPopup);
  connect(PopUpOpenMenuItem, &QAction::triggered, this, [this] { Host.RunSidebarCommand(SidebarOpen); });
  connect(PopUpAddMenuItem, &QAction::triggered, this, [this] { Host.RunSidebarCommand(SidebarAdd); });
  connect(PopUpEditMenuItem, &QAction::triggered, this, [this] { Host.RunSidebarCommand(SidebarEdit); });
  connect(PopUpDeleteMenuItem, &QAction::triggered, this, [this] { Host.RunSidebarCommand(SidebarDelete); });
  connect(PopUpPropertiesMenuItem, &QAction::triggered, this, &TFolderForm::ShowFolderProperties);

  connect(FolderTree, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->exec(FolderTree->viewport()->mapToGlobal(at)); });
  connect(FolderTree, &QListWidget::itemDoubleClicked, this, [this] { Host.RunSidebarCommand(SidebarOpen); });
  // The selected folder is the current one, and the commands follow it.
  connect(FolderTree, &QListWidget::itemSelectionChanged, this, [this] { Host.UpdateCommands(); });
}

TFolderForm::~TFolderForm() = default;

// Copies the pointers. Until this is called each one is null, and the methods that ask a dialog
// dereference them.
void TFolderForm::AttachDialogs(const TFolderDialogs& dialogs) { Dialogs = dialogs; }

QString TFolderForm::Caption() const { return windowTitle(); }

// --- nodes --------------------------------------------------------------------------------

QListWidgetItem* TFolderForm::NodeOf(int key) const {
  // Linear scan of every row on each call. It returns the first row holding the key, or null when
  // no row does.
  for (int row = 0; row < FolderTree->count(); ++row) {
    QListWidgetItem* item = FolderTree->item(row);
    if (item->data(KeyRole).toInt() == key) return item;
  }
  return nullptr;
}

void TFolderForm::AddFolderNode(const QString& name, int key) {
  // Static, so the icon comes from the first form's style once and is shared by every later call.
  static const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  auto* item = new QListWidgetItem(folderIcon, name);
  item->setData(KeyRole, key);
  FolderTree->addItem(item);
}

// Deleting an item removes it from the list. For an unknown key NodeOf gives null, and deleting
// null does nothing.
void TFolderForm::RemoveFolderNode(int key) { delete NodeOf(key); }

void TFolderForm::SelectFolderNode(int key) {
  if (QListWidgetItem* item = NodeOf(key)) {
    FolderTree->setCurrentItem(item);
    FolderTree->scrollToItem(item);
  }
}

std::optional<TFolderEntry> TFolderForm::SelectedNode() const {
  const QList<QListWidgetItem*> selected = FolderTree->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  // The list allows single selection only, so the first selected item is the only one.
  return TFolderEntry{selected.first()->data(KeyRole).toInt(), selected.first()->text()};
}

QList<TFolderEntry> TFolderForm::Nodes() const {
  QList<TFolderEntry> nodes;
  nodes.reserve(FolderTree->count());
  for (int row = 0; row < FolderTree->count(); ++row)
    nodes.append({FolderTree->item(row)->data(KeyRole).toInt(), FolderTree->item(row)->text()});
  return nodes;
}

// --- the list -----------------------------------------------------------------------------

void TFolderForm::LoadFolderTree() {
  // The list is emptied before the read, so after a failed read it stays empty while the error is
  // shown.
  FolderTree->clear();
  const std::optional<QList<TFolderEntry>> folders = FolderStore.Folders();
  if (!folders) return ReportFailure();
  // Painting is paused while thousands of items are appended, so the list repaints once at the
  // end.
  FolderTree->setUpdatesEnabled(false);
  for (const TFolderEntry& folder : *folders) AddFolderNode(folder.Name, folder.Key);
  FolderTree->setUpdatesEnabled(true);
  // Rows arrive in store order and are then arranged by the current Mode, after which the top row
  // becomes current.
  SortFolderTree(Mode);
  if (FolderTree->count() > 0) FolderTree->setCurrentRow(0);
}

void TFolderForm::SortFolderTree(int mode) {
  const QList<TFolderEntry> nodes = Nodes();
  // For each target row the order gives the index in nodes to put there. For example, an order of
  // [1, 0] gives row 0 what was in row 1 and row 1 what was in row 0. The order needs at least
  // nodes.size() entries. With no order, both the list and Mode stay as they were.
  const std::optional<QList<int>> order = FolderSortOrder(nodes, mode);
  if (!order) return;
  Mode = mode;
  // Every node looks alike but for its text and key, so sorting rewrites those in place
  // instead of moving thousands of items around.
  const std::optional<TFolderEntry> selected = SelectedNode();
  // Blocks the list's signals during the rewrite, so itemSelectionChanged does not run
  // UpdateCommands over half-rewritten rows.
  const QSignalBlocker quiet(FolderTree);
  for (int row = 0; row < nodes.size(); ++row) {
    const TFolderEntry& node = nodes.at((*order)[row]);
    QListWidgetItem* item = FolderTree->item(row);
    item->setText(node.Name);
    item->setData(KeyRole, node.Key);
  }
  FolderTree->clearSelection();
  // Reselects the same folder at its new row and scrolls it into view.
  if (selected) SelectFolderNode(selected->Key);
}

bool TFolderForm::LocateFolder(int key) {
  // TLookup tells a failed read, which tests false, from a successful read that found no row,
  // which has an empty Row.
  const TFolderStore::TLookup found = FolderStore.FindFolder(key);
  if (!found) ReportFailure();
  // A failed read shows the error and returns false, the same answer as for a folder that is gone.
  return found.Row.has_value();
}

void TFolderForm::AddFolder(const QString& name, const QString& labelSet) {
  FolderTree->setFocus();
  // The creation date is today's date. A negative key means the store could not add the folder.
  const int key = FolderStore.AddFolder(name, labelSet, QDate::currentDate());
  if (key < 0) {
    ReportFailure();
  } else {
    AddFolderNode(name, key);
    // The new node is appended at the bottom, so it is re-sorted into place before it is selected.
    SortFolderTree(Mode);
    SelectFolderNode(key);
  }
  // The commands are refreshed whether or not the add worked.
  Host.UpdateCommands();
}

void TFolderForm::RenameSelectedFolder() {
  const std::optional<TFolderEntry> node = SelectedNode();
  if (node) {
    const TFolderStore::TLookup found = FolderStore.FindFolder(node->Key);
    const std::optional<TFolderRecord>& row = found.Row;
    if (!found) {
      ReportFailure();  // unread, not gone: the node stays
    } else if (!row) {
      LoadFolderTree();  // someone else removed it: drop the stale node
    } else {
      QString name = row->Name;
      // The dialog is seeded with the stored name, not the list text, and edits name in place.
      // False means cancelled or blank.
      if (Dialogs.RenameFolder->AskFolderName(name)) {
        FolderTree->setFocus();
        if (!FolderStore.RenameFolder(node->Key, name)) ReportFailure();
        // The list is reloaded even when the rename failed, so it shows what the store holds. The
        // reload makes the top row current, hence the reselect.
        LoadFolderTree();
        SelectFolderNode(node->Key);
      }
    }
  }
  Host.UpdateCommands();
}

void TFolderForm::DeleteSelectedFolder() {
  const std::optional<TFolderEntry> node = SelectedNode();
  // The user confirms before anything is counted, and only Yes goes on.
  if (node && Desktop.MessageBox(FormatMessage(38, node->Name), TMsgKind::Confirmation, TButtons::YesNo) ==
                  TButton::Yes) {
    // A count that cannot be read must not pass for an empty folder in the warning.
    const std::optional<int> count = FolderStore.CountItems(node->Key);
    // When the count cannot be read nothing is deleted, and the store's error text follows the
    // message.
    if (!count)
      Desktop.MessageBox(QStringLiteral("The folder \"%1\" was not deleted.\n\n").arg(node->Name) + FolderStore.LastError(),
                         TMsgKind::Error, TButtons::OK);
    else if (Dialogs.WarningForm->ShowWarning(node->Name, *count))
      DeleteFolder(node->Key);
  }
  Host.UpdateCommands();
}

void TFolderForm::DeleteFolder(int key) {
  bool deleted = false;
  {
    // The wait cursor lasts only for the store call and ends before any error box appears.
    const TWaitCursor wait;
    deleted = FolderStore.DeleteFolder(key);
  }
  if (!deleted) return ReportFailure();
  // The node is removed only after the store reports the delete.
  RemoveFolderNode(key);
}

void TFolderForm::OpenSelectedFolder() {
  const std::optional<TFolderEntry> node = SelectedNode();
  // With nothing selected, only the commands are refreshed.
  if (!node) return Host.UpdateCommands();
  const TFolderStore::TLookup found = FolderStore.FindFolder(node->Key);
  const std::optional<TFolderRecord>& row = found.Row;
  if (!found) {
    ReportFailure();  // unread, not gone: the node stays
    return Host.UpdateCommands();
  }
  if (!row) {
    // The folder was removed elsewhere, so reloading drops its node instead of opening it.
    LoadFolderTree();
    return Host.UpdateCommands();
  }
  // The label set goes to the host before the item screen is asked, and it stays set even if
  // opening fails.
  Host.SetCurrentLabelSetName(StripTrailingSpaces(row->CollectionOf.toString()));
  // The item screen is pushed only when one is attached and it accepts the folder.
  if (ItemScreenLink && ItemScreenLink->OpenFolder(row->Key, node->Name)) Host.PushScreen(ItemScreen);
  Host.UpdateCommands();
}

void TFolderForm::ShowFolderProperties() {
  // Both texts stay "unknown" when the folder row is gone or the field is null.
  QString labelSetText = QLatin1String(UnknownText);
  QString dateText = QLatin1String(UnknownText);
  const std::optional<TFolderEntry> node = SelectedNode();
  if (!node) return;
  const QString keyText = QString::number(node->Key);
  const TFolderStore::TLookup found = FolderStore.FindFolder(node->Key);
  // A failed read stops here. A missing row still shows the dialog, with the "unknown" texts.
  if (!found) return ReportFailure();
  if (const std::optional<TFolderRecord>& row = found.Row) {
    if (!row->CollectionOf.isNull()) labelSetText = StripTrailingSpaces(row->CollectionOf.toString());
    if (!row->DateCreated.isNull()) dateText = StoredDateText(row->DateCreated);
  }
  // The totals are computed with a progress display. Cancelling shows nothing. A failure shows the
  // error, then the dialog with blank totals lines.
  const TTotalsResult totals = ComputeFolderTotalsWithProgress(Desktop, Database, node->Key);
  if (totals.Cancelled) return;
  if (!totals.Ok) Desktop.MessageBox(totals.Error, TMsgKind::Error, TButtons::OK);
  Dialogs.FolderProperties->ShowProperties(node->Name, keyText, dateText, labelSetText,
                                           totals.Ok ? TotalsLines(totals.Totals) : QStringList());
}

// --- adding -------------------------------------------------------------------------------

TNewFolder TFolderForm::AskNewFolder() {
  // The kind of collection first: its name is the proposed folder name.
  const QString labelSet = Dialogs.LabelSelector->ChooseLabelSet();
  // An empty label set means the first dialog was cancelled, and the name is then not asked for.
  if (labelSet.isEmpty()) return {};
  const QString name = Dialogs.AddNewFolder->AskFolderName(labelSet);
  // Both fields come back empty on either cancel, so callers test only LabelSet.
  if (name.isEmpty()) return {};
  return {name, labelSet};
}

bool TFolderForm::AskCreateFirstFolder() {
  return Desktop.HeadingBox(QStringLiteral("No Folders"), GetMessage(44), TMsgKind::Information,
                            TButtons::YesNo) == TButton::Yes;
}

void TFolderForm::AddNewFolder() {
  const TNewFolder folder = AskNewFolder();
  if (folder.LabelSet.isEmpty()) return;
  AddFolder(folder.Name, folder.LabelSet);
  Host.SetCurrentLabelSetName(folder.LabelSet);
}

// --- TScreen ------------------------------------------------------------------------------

bool TFolderForm::MayPush() {
  // Cleared first, so a folder asked for during an earlier push is not created by a later one.
  PendingFirstFolder.reset();
  const std::optional<bool> hasFolders = FolderStore.HasFolders();
  if (!hasFolders) {
    ReportFailure();
    return false;
  }
  if (*hasFolders) return true;
  // The database is empty: the push goes on only if the user agrees and then chooses a label set
  // and a name.
  if (!AskCreateFirstFolder()) return false;
  const TNewFolder folder = AskNewFolder();
  if (folder.LabelSet.isEmpty()) return false;
  Host.SetCurrentLabelSetName(folder.LabelSet);
  // The folder is kept here and created in Pushed, once the screen has been pushed.
  PendingFirstFolder = folder;
  return true;
}

void TFolderForm::Pushed() {
  if (!PendingFirstFolder) return;
  const TNewFolder folder = *PendingFirstFolder;
  // Reset before AddFolder, so a second Pushed call does not add the folder again.
  PendingFirstFolder.reset();
  AddFolder(folder.Name, folder.LabelSet);
}

void TFolderForm::AfterShow() {
  FolderTree->setFocus();
  Host.UpdateCommands();
}

TScreenState TFolderForm::State() const {
  TScreenState state;
  // Folder changes happen inside single operations, so the table is always browsing.
  state.Browsing = Database.IsOpen();
  state.Editing = false;
  state.Rows = FolderTree->count() > 0;
  const std::optional<TFolderEntry> node = SelectedNode();
  // A selected node whose text is empty cannot be opened.
  state.CanOpen = node.has_value() && !node->Name.isEmpty();
  return state;
}

void TFolderForm::RegisterCommands(TCommandHandlers& handlers) {
  handlers.On(TCommand::Open, [this] { OpenSelectedFolder(); });
  handlers.On(TCommand::Add, [this] { AddNewFolder(); });
  handlers.On(TCommand::Edit, [this] { RenameSelectedFolder(); });
  handlers.On(TCommand::Delete, [this] { DeleteSelectedFolder(); });
  handlers.On(TCommand::SortUp, [this] { SortFolderTree(SortByNameUp); });
  handlers.On(TCommand::SortDown, [this] { SortFolderTree(SortByNameDown); });
  // Undo Sort reuses SortFolderTree with SortByKey as its mode.
  handlers.On(TCommand::UndoSort, [this] { SortFolderTree(SortByKey); });
  handlers.On(TCommand::Statistics, [this] { ShowDatabaseStatistics(); });
}

void TFolderForm::ShowDatabaseStatistics() {
  // Made on first use with this form as its parent, then reused on later calls.
  if (!Statistics) Statistics = new TStatisticsWindow(Desktop, Database, this);
  Statistics->ShowStatistics();
}

// The window's figures belong to the database the list shows.
void TFolderForm::Closing() {
  if (Statistics) Statistics->close();
}

// --- events -------------------------------------------------------------------------------

bool TFolderForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FolderTree) {
    if (event->type() == QEvent::KeyPress) {
      // Only an Enter pressed here may open a folder on its release: an Enter pressed in a
      // dialog that closed over the list must not.
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnterKey(key->key()) && !key->isAutoRepeat()) EnterFlag = true;
    } else if (event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) {
        // The flag is cleared on every release that is not auto-repeat, Enter or not, so a stale
        // press never carries over.
        const bool open = EnterFlag && IsEnterKey(key->key());
        EnterFlag = false;
        if (open) Host.RunSidebarCommand(SidebarOpen);
      }
    }
  }
  // Events are always passed on, so the list still gets its own key handling.
  return QWidget::eventFilter(watched, event);
}

void TFolderForm::PopupMenuPopup() {
  const bool selected = SelectedNode().has_value();
  PopUpOpenMenuItem->setEnabled(selected);
  // Add needs no selection, so it is always enabled. The other entries need a selected folder.
  PopUpAddMenuItem->setEnabled(true);
  PopUpEditMenuItem->setEnabled(selected);
  PopUpDeleteMenuItem->setEnabled(selected);
  PopUpPropertiesMenuItem->setEnabled(selected);
}

void TFolderForm::ReportFailure() {
  // Each failure path shows the store's last error text in an error box.
  Desktop.MessageBox(FolderStore.LastError(), TMsgKind::Error, TButtons::OK);
}
