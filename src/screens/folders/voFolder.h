#pragma once
// The folder list, screen 2 of the main window: one entry per folder of the open database,
// from which folders are opened, added, renamed, deleted and examined. The rules of the
// folders live in TFolderStore; this window binds them to the list and asks the questions.
#include <QWidget>
#include <optional>

#include "shell/TScreen.h"
#include "data/folders/voFolderStore.h"

class QListWidget;
class QListWidgetItem;
class QMenu;
class QAction;
class TAddNewFolder;
class TDatabase;
class TDesktop;
class TFolderProperties;
class TLabelSelector;
class TRenameFolder;
class TStatisticsWindow;
class TWarningForm;

// The dialogs the folder list asks with; they are made after it, so they arrive later.
struct TFolderDialogs {
  TAddNewFolder* AddNewFolder = nullptr;
  TLabelSelector* LabelSelector = nullptr;
  TRenameFolder* RenameFolder = nullptr;
  TWarningForm* WarningForm = nullptr;
  TFolderProperties* FolderProperties = nullptr;
};

// A folder the user asked for: its name and label set; both empty when cancelled.
struct TNewFolder {
  QString Name;
  QString LabelSet;
};

class TFolderForm : public QWidget, public TScreen {
  Q_OBJECT
public:
  TFolderForm(TScreenHost& host, TDesktop& desktop, TDatabase& database, QWidget* parent = nullptr);
  ~TFolderForm() override;

  void AttachDialogs(const TFolderDialogs& dialogs);
  void AttachItemScreen(TFolderOpener& itemScreen) { ItemScreenLink = &itemScreen; }

  // The label set of the folder being added or opened: the name when it is a template or a
  // custom set, else "Generic".

  // --- the list ---------------------------------------------------------------------------
  void LoadFolderTree();
  void SortFolderTree(int mode);
  int SortMode() const { return Mode; }
  void AddFolder(const QString& name, const QString& labelSet);
  void RenameSelectedFolder();
  void DeleteSelectedFolder();
  void DeleteFolder(int key);
  void OpenSelectedFolder();
  void ShowFolderProperties();
  // The Statistics command: the whole database's charts in a window of their own.
  void ShowDatabaseStatistics();
  TStatisticsWindow* StatisticsWindow() const { return Statistics; }
  // True when the database still has a folder with that key.
  bool LocateFolder(int key);

  void AddFolderNode(const QString& name, int key);
  void RemoveFolderNode(int key);
  void SelectFolderNode(int key);
  // The selected folder's name and key.
  std::optional<TFolderEntry> SelectedNode() const;
  // The nodes top to bottom.
  QList<TFolderEntry> Nodes() const;

  // --- adding -----------------------------------------------------------------------------
  // The category, then the name; both empty when the user cancelled either.
  TNewFolder AskNewFolder();
  // "No Folders": offers to make the first folder of an empty database.
  bool AskCreateFirstFolder();
  // The sidebar Add on this screen.
  void AddNewFolder();

  TFolderStore& Store() { return FolderStore; }

  QListWidget* FolderTree;
  QMenu* PopupMenu;
  QAction* PopUpOpenMenuItem;
  QAction* PopUpAddMenuItem;
  QAction* PopUpEditMenuItem;
  QAction* PopUpDeleteMenuItem;
  QAction* PopUpPropertiesMenuItem;

  // --- TScreen ----------------------------------------------------------------------------
  QWidget& Widget() override { return *this; }
  QString Caption() const override;
  bool MayPush() override;
  void Pushed() override;
  void AfterShow() override;
  void Closing() override;
  TScreenState State() const override;
  void RegisterCommands(TCommandHandlers& handlers) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PopupMenuPopup();
  void ReportFailure();
  QListWidgetItem* NodeOf(int key) const;

  TScreenHost& Host;
  TDesktop& Desktop;
  TDatabase& Database;
  TFolderStore FolderStore;
  TFolderDialogs Dialogs;
  TFolderOpener* ItemScreenLink = nullptr;
  TStatisticsWindow* Statistics = nullptr;  // made when first asked for
  int Mode = 0;
  bool EnterFlag = false;
  std::optional<TNewFolder> PendingFirstFolder;
};
