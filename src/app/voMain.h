#pragma once
// The main window: the sidebar on the left, the content panel that shows the banner or the
// screen on top of the stack, the menu bar and the status line. It creates every other
// window of the program once, owns the database connection and decides which command is
// enabled.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "shell/TScreen.h"
#include "shell/voCommandTable.h"
#include "shell/voCommands.h"
#include "app/voStack.h"
#include "screens/custom/voCustomize.h"
#include "data/db/voDatabase.h"
#include "screens/database/voDatabaseFile.h"
#include "widgets/voPrintSetup.h"

class QAction;
class QMenu;
class QGridLayout;
class TAboutBox;
class TAddressForm;
class TAddNewFolder;
class TDataChangedDialog;
class TCustomLabelCommands;
class TDeleteCustomLabels;
class TFolderForm;
class TFilterDialog;
class TFindDialog;
class TFolderProperties;
class TSelectColumnsDialog;
class TSortDialog;
class TGetCollectionOf;
class TItemForm;
class TLabelSelector;
class TOKBottomDlg;
class TRenameFolder;
class TWarningForm;
class TBackupCommands;
class TBanner;
class TDesktop;
class TRegistry;
class TSidebar;
class TSidebarButton;
class TStatusLine;

class TMain : public QMainWindow, public TScreenHost, public TCustomizeHost, public TDatabaseHost {
  Q_OBJECT
public:
  // Sidebar command numbers that are not entries of the sidebar's top eight.
  static constexpr int WebCommand = SidebarWebCommand;
  static constexpr int WebHelpCommand = SidebarWebHelpCommand;
  static constexpr int ExitCommand = SidebarExitCommand;
  static constexpr int HelpCommand = SidebarHelpCommand;
  static constexpr int AddImageCommand = SidebarAddImageCommand;
  // The hidden keyboard menu: Folder, Open, Add, Edit, Save, Cancel, Delete, Close, Web, Help.
  static constexpr int KeyboardEntryCount = ::KeyboardEntryCount;

  TMain(TDesktop& desktop, TRegistry& registry, QWidget* parent = nullptr);
  ~TMain() override;

  // --- start-up --------------------------------------------------------------------------
  // The splash stays until the main window is first shown.
  void SetSplash(std::unique_ptr<TAboutBox> splash);
  // Reopens the database named in the settings, when its file exists. A failure is reported
  // and the program goes on without a database.
  void OpenLastDatabase();
  // The file named on the command line instead (an older ".mdb" through the import); when it
  // cannot be opened, that is reported and the last run's database is opened as usual.
  void OpenFileAtStart(const QString& argument);
  // Offers the quick start when the settings allow it and no database is open.
  void ExecuteQuickStart();
  // Opens a database file for the program. Filled in by the database commands; any failure
  // they do not report themselves they throw.
  bool OpenDatabase(const QString& path);

  // --- screens -----------------------------------------------------------------------------
  // Makes a screen's window available for code 1, 2 or 3 and embeds it (hidden) in the
  // content panel. The main window does not take ownership; the screen must outlive it or be
  // unregistered with nullptr first.
  void SetScreen(int code, TScreen* screen);
  TScreen* Screen(int code) const;
  const TClassicStack& Stack() const { return FormStack; }

  int TopScreen() const override;
  void PushScreen(int code) override;
  void ShowScreen(int code);
  bool CloseScreen(int code);
  void CloseAllScreens() override;
  void RunSidebarCommand(int number) override;
  void SetSidebarCaptions(int code) override;

  // --- command state -------------------------------------------------------------------------
  void UpdateCommands() override;
  void UpdateMenus() override;
  void EnableNoDatabaseCommands() override;
  void DisableMenuItems();
  void DisableSidebar();
  void EnableMainMenu() override;
  void UpdateTitle() override;
  void ExitProgram();

  // A menu command as if its entry was chosen; false (and nothing done) while it is disabled.
  bool RunCommand(TCommand command);
  // Lets a window that arrives later handle a command (backup, help viewer, ...). A handler
  // takes precedence over the main window's own handler and the top screen's; an empty one
  // takes it away again.
  void SetCommandHandler(TCommand command, std::function<void()> handler);

  // Where a command chosen now goes: a handler of the main window or of a window registered
  // with it, the top screen's handler, the "not built yet" box, or nowhere (a fault).
  enum class TRoute { Window, TopScreen, NotBuiltYet, Nothing };
  TRoute RouteOf(TCommand command) const;
  // Handlers registered where the command table does not route their command (they would
  // never run), and faults of the table itself; empty when sound.
  const QStringList& CommandFaults() const { return HandlerFaults; }
  // The command the sidebar command of that number runs now; none where it has nothing to do
  // with the screen on top.
  std::optional<TCommand> SidebarCommandTarget(int number) const;

  // --- banner, hints, status line -------------------------------------------------------------
  void ArrangeBanner() override;
  void SetApplicationTitle(const QString& title) override;
  void DisplayHint(const QString& hint);
  void StatusLineResize();
  TStatusLine& StatusLine() override { return *Status; }
  void SetCurrentLabelSetName(const QString& name) override;
  QString CurrentLabelSetName() const override { return LabelSetName; }
  // The page of "Print &Setup", kept for the session.
  TPrintSetup* PrintSetup() override { return &PageSetup; }
  // SuppressCommandUpdates: set while a report runs.
  void SetSuppressCommandUpdates(bool suppress) override { SuppressUpdates = suppress; }
  bool SuppressCommandUpdates() const { return SuppressUpdates; }

  // --- the database file -------------------------------------------------------------------
  // The folder window reads its folders after a database was opened.
  void LoadFolderTree() override;
  void SetFolderTreeLoader(std::function<void()> loader) { FolderTreeLoader = std::move(loader); }
  // The user's guide at the page of a context number (the quick start's Help).
  void ShowHelpTopic(int context) override;
  // The user's guide in the help window, on its contents, its index or a page.
  void ShowHelp(THelpView view, const QString& topic = {});
  // F1: the guide's page for the screen on top.
  void ShowHelpForTopScreen();
  TDatabaseCommands& DatabaseFile() { return *DatabaseCommands; }
  TBackupCommands& Backups() { return *BackupCommands; }

  // --- parts, for the windows that plug in and for tests ---------------------------------------
  TDatabase& Database() { return Db; }
  TBanner& Banner() { return *BannerPanel; }
  TSidebarButton& SidebarEntry(TSidebarEntry entry) { return *SidebarEntries[static_cast<int>(entry)]; }
  QAction* Action(TCommand command) const { return Actions[static_cast<int>(command)]; }
  QAction* KeyboardAction(int number) const { return KeyboardActions[number]; }
  QMenu* ExportMenu() const { return ExportSubmenu; }
  QMenu* ReportsMenu() const { return ReportsSubmenu; }
  QMenu* WebsitesMenu() const { return WebsitesTopMenu; }
  QList<QMenu*> TopMenus() const { return TopLevelMenus; }
  TAddNewFolder& AddNewFolder() { return *AddNewFolderDialog; }
  TFolderForm& FolderForm() { return *FolderFormWindow; }
  TItemForm& ItemForm() { return *ItemFormWindow; }
  TWarningForm& WarningForm() { return *WarningFormDialog; }
  TDataChangedDialog& DataChangedDialog() { return *DataChangedDialogWindow; }
  TRenameFolder& RenameFolder() { return *RenameFolderDialog; }
  TLabelSelector& LabelSelector() { return *LabelSelectorDialog; }
  TGetCollectionOf& GetCollectionOf() { return *GetCollectionOfDialog; }
  TDeleteCustomLabels& DeleteCustomLabels() { return *DeleteCustomLabelsDialog; }
  TOKBottomDlg& OKBottomDlg() { return *OKBottomDialog; }
  TFolderProperties& FolderProperties() { return *FolderPropertiesDialog; }
  TAddressForm& AddressForm() { return *AddressFormWindow; }
  // The one Find dialog; every screen that searches shows it for itself.
  TFindDialog& FindDialog() { return *FindDialogWindow; }

public slots:
  // The quick-start dialog (runs only when ExecuteQuickStart allows it).
  void RunQuickStart();
  void BannerLine3Click();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QString LabelSetName = QStringLiteral("Generic");
  // Runs an opening at start-up; any failure it throws is reported and leaves no database.
  void BuildMenus();
  void BuildSidebar();
  void FormCreate();
  void CreateWindows();
  void LoadSettings();
  void FormShow();
  void FormActivate();
  void FormResize();
  bool FormCloseQuery();
  void FormClose();

  QAction* AddMenuEntry(QMenu* menu, const TCommandDesign& design);
  QMenu* AddMenu(const TMenuDesign& design);
  void AddWebsiteLinks();
  void RegisterOwnCommands();
  void CheckHandlers(const TCommandHandlers& handlers, TRouteTo route, const QString& owner);
  void RunKeyboardEntry(int number);
  void RunSidebarEntry(TSidebarEntry entry);
  bool SidebarCommandEnabled(int number) const;
  QString SidebarCommandCaption(int number) const;
  // Runs a chosen command where RouteOf sends it; caption: the chosen entry's.
  void Run(TCommand command, const QString& caption);
  void CloseTopScreen();
  void ReportInternalError(const QString& text);
  TCommandContext CommandContext() const;
  void ApplySidebar(const TCommandState& state);
  void ApplyMenus(const TCommandState& state);
  void ApplyScreenControls(const TCommandState& state);
  int CurrentWindowState() const;

  TDesktop& Desktop;
  TRegistry& Registry;
  // Declared before the screens and dialogs so it outlives every user of the connection.
  TDatabase Db;
  TClassicStack FormStack;
  TPrintSetup PageSetup;
  bool SuppressUpdates = false;
  QString HomePage;
  std::unique_ptr<TAboutBox> Splash;

  TSidebar* SidebarPanel = nullptr;
  std::array<TSidebarButton*, SidebarEntryCount> SidebarEntries{};
  QWidget* ContentPanel = nullptr;
  QGridLayout* ContentLayout = nullptr;
  TBanner* BannerPanel = nullptr;
  TStatusLine* Status = nullptr;

  std::array<QAction*, CommandCount> Actions{};
  std::array<QAction*, KeyboardEntryCount> KeyboardActions{};
  QList<QMenu*> TopLevelMenus;
  QMenu* EditMenu = nullptr;
  QMenu* ExportSubmenu = nullptr;
  QMenu* ReportsSubmenu = nullptr;
  QMenu* WebsitesTopMenu = nullptr;
  QList<QAction*> WebsiteEntries;  // the Websites menu's links and submenus
  QList<QAction*> ShortcutActions;  // every action with a shortcut, for the key filter
  // The main window's own handlers and those of the windows that register with it.
  TCommandHandlers WindowCommands;
  QStringList HandlerFaults;

  std::array<TScreen*, 4> Screens{};
  std::array<TCommandHandlers, 4> ScreenCommands;  // what each screen serves

  // The windows, created once in start-up order after the main window's own creation.
  // (The folder list, the item screen, the address book and their dialogs join here.)
  std::unique_ptr<TFolderForm> FolderFormWindow;
  std::unique_ptr<TWarningForm> WarningFormDialog;
  std::unique_ptr<TAddNewFolder> AddNewFolderDialog;
  std::unique_ptr<TItemForm> ItemFormWindow;
  std::unique_ptr<TDataChangedDialog> DataChangedDialogWindow;
  std::unique_ptr<TRenameFolder> RenameFolderDialog;
  std::unique_ptr<TLabelSelector> LabelSelectorDialog;
  std::unique_ptr<TGetCollectionOf> GetCollectionOfDialog;
  std::unique_ptr<TDeleteCustomLabels> DeleteCustomLabelsDialog;
  std::unique_ptr<TCustomLabelCommands> CustomLabelCommands;
  std::unique_ptr<TOKBottomDlg> OKBottomDialog;
  std::unique_ptr<TFolderProperties> FolderPropertiesDialog;
  // The one Find dialog of all screens.
  std::unique_ptr<TFindDialog> FindDialogWindow;
  std::unique_ptr<TAddressForm> AddressFormWindow;
  std::unique_ptr<TSelectColumnsDialog> SelectColumnsDialog;
  std::unique_ptr<TSortDialog> SortDialog;
  std::unique_ptr<TFilterDialog> FilterDialog;
  std::unique_ptr<TProgramCustomizer> Customizer;
  // New, Open, Close, Save As, the quick start and the location dialog.
  std::unique_ptr<TDatabaseCommands> DatabaseCommands;
  std::unique_ptr<TBackupCommands> BackupCommands;
  std::function<void()> FolderTreeLoader;
};
