/*
 * Builds and drives the main window: a sidebar, menus built from design tables, a status line, and
 * a content panel whose single grid cell stacks the banner and the screens. The constructor builds
 * the widgets, and then FormCreate, CreateWindows and RegisterOwnCommands run in that order, each
 * using objects made by the earlier steps. Menu entries, sidebar buttons and keyboard actions all
 * end in Run, which sends a command to the window's handlers or to the top screen's, as the
 * command table routes it. FormStack records the open screens, with the top one shown.
 * UpdateCommands turns one computed command state into the enabled state of the sidebar, screen
 * controls and menus, and also updates the title.
 */
#include "app/voMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <stdexcept>

#include "app/voInternalError.h"
#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "app/voSidebar.h"
#include "shell/voHelpTopics.h"
#include "shell/voStatusLine.h"
#include "app/voWindowSettings.h"
#include "screens/addressbook/voAddrBook.h"
#include "base/voCommon.h"
#include "widgets/voFindDialog.h"
#include "screens/custom/voAboutBox.h"
#include "screens/custom/voBanner.h"
#include "screens/database/voBackupCommands.h"
#include "base/voWebLinks.h"
#include "dialogs/voAddNewFolder.h"
#include "dialogs/voDataChangedDialog.h"
#include "screens/folders/voFolder.h"
#include "screens/folders/voFolderProperties.h"
#include "dialogs/voGetCollectionOf.h"
#include "dialogs/voOKBottomDlg.h"
#include "screens/folders/voRenameFolder.h"
#include "screens/folders/voWarningForm.h"
#include "widgets/voFindDialog.h"
#include "screens/items/voColumnSelect.h"
#include "screens/items/voFilterDialog.h"
#include "screens/items/voSortDialog.h"
#include "screens/items/voItems.h"
#include "dialogs/voCustomLabelCommands.h"
#include "dialogs/voDeleteCustomLabels.h"
#include "dialogs/voLabelSelector.h"
#include "data/labels/voLabelSets.h"
#include "data/labels/voLabelTemplates.h"
#include "base/TDesktop.h"

namespace {

// A property set on menu actions: 1 on the bar's menus and 0 on everything under them.
// DisableMenuItems turns off only actions tagged 0, so the bar's menus stay clickable.
const char* const TagProperty = "tag";
// The size the layout is designed for. The constructor fits it to the available screen area.
const QSize DesignSize(1000, 680);

// Removes accelerator ampersands, so "&Open" becomes "Open", for tooltips and message headings.
QString PlainCaption(QString caption) { return caption.remove(QLatin1Char('&')); }

}  // namespace

// BuildMenus must run before FormCreate, because FormCreate calls UpdateCommands, which indexes
// Actions, KeyboardActions and the submenus. No screen exists at that point, so only the sidebar,
// menus and title are updated.
TMain::TMain(TDesktop& desktop, TRegistry& registry, QWidget* parent)
    : QMainWindow(parent), Desktop(desktop), Registry(registry) {
  setObjectName(QStringLiteral("Main"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/arcavo.svg")));
  resize(DesignSize);
  // Low enough for a 1024x600 screen with a desktop panel and the title bar.
  setMinimumSize(780, 480);
  // No larger than the screen it opens on.
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    setGeometry(OpeningGeometry(DesignSize, minimumSize(), screen->availableGeometry()));

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  BuildSidebar();
  row->addWidget(SidebarPanel);
  ContentPanel = new QWidget(central);
  ContentPanel->setObjectName(QStringLiteral("ContentPanel"));
  ContentLayout = new QGridLayout(ContentPanel);
  ContentLayout->setContentsMargins(0, 0, 0, 0);
  BannerPanel = new TBanner(ContentPanel);
  ContentLayout->addWidget(BannerPanel, 0, 0);
  row->addWidget(ContentPanel, 1);
  setCentralWidget(central);
  connect(BannerPanel, &TBanner::HomePageClicked, this, &TMain::BannerLine3Click);
  connect(BannerPanel, &TBanner::Resized, this, &TMain::ArrangeBanner);

  Status = new TStatusLine(this);
  setStatusBar(Status);
  BuildMenus();

  FormCreate();
  CreateWindows();
  RegisterOwnCommands();
  // The menu shortcuts win over the text boxes' own keys while this window is active.
  qApp->installEventFilter(this);
}

TMain::~TMain() {
  qApp->removeEventFilter(this);
  // The screens leave the content panel before it goes: their owners free them.
  for (TScreen*& screen : Screens)
    if (screen) {
      // Hidden and unparented so the content panel does not delete them. Clearing the slot keeps
      // Screen from returning them afterwards.
      screen->Widget().hide();
      screen->Widget().setParent(nullptr);
      screen = nullptr;
    }
}

// --- building the window ------------------------------------------------------------------

void TMain::BuildSidebar() {
  SidebarPanel = new TSidebar(this);
  // Only designs with an Entry get a button. Keyboard-only commands get their actions in
  // BuildMenus.
  for (const TSidebarCommandDesign& d : SidebarCommands()) {
    if (!d.Entry) continue;
    auto* button = new TSidebarButton(QString::fromLatin1(d.Label), QString::fromLatin1(d.Picture),
                                      QString::fromLatin1(d.Caption),
                                      QStringLiteral(":/icons/%1.svg").arg(QLatin1String(d.Icon)),
                                      SidebarPanel);
    const TSidebarEntry entry = *d.Entry;
    // Indexed by the entry's enum value, which is how SidebarEntry and ApplySidebar find each
    // button.
    SidebarEntries[static_cast<int>(entry)] = button;
    SidebarPanel->AddEntry(button);
    connect(button, &TSidebarButton::Clicked, this, [this, entry] { RunSidebarEntry(entry); });
  }
}

// Builds one menu from its design, naming the menu and its action after the design. A Hint of 0 or
// less means the menu has no status tip.
QMenu* TMain::AddMenu(const TMenuDesign& design) {
  const QString name = QString::fromLatin1(design.Name);
  auto* menu = new QMenu(QString::fromUtf8(design.Caption), this);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name + QStringLiteral("Action"));
  // The menus of the bar carry the tag 1, everything under them 0.
  menu->menuAction()->setProperty(TagProperty, design.Parent ? 0 : 1);
  if (design.Hint > 0) menu->menuAction()->setStatusTip(GetMessage(design.Hint));
  // Only bar menus get a tooltip: their caption without ampersands.
  if (!design.Parent) menu->menuAction()->setToolTip(PlainCaption(menu->title()));
  return menu;
}

// Records the action under its command in Actions, where RunCommand and ApplyMenus look it up.
// Only actions with a shortcut join ShortcutActions, the list eventFilter checks.
QAction* TMain::AddMenuEntry(QMenu* menu, const TCommandDesign& design) {
  auto* action = new QAction(QString::fromUtf8(design.Caption), this);
  action->setObjectName(QString::fromLatin1(design.Name));
  action->setProperty(TagProperty, 0);
  if (design.Hint > 0)
    action->setStatusTip(design.HintValue ? FormatMessage(design.Hint, QString::fromUtf8(design.HintValue))
                                          : GetMessage(design.Hint));
  // A combined key value of 0 means the design gives no shortcut.
  if (design.Shortcut.toCombined() != 0) {
    action->setShortcut(QKeySequence(design.Shortcut));
    ShortcutActions.append(action);
  }
  menu->addAction(action);
  const TCommand command = design.Command;
  Actions[static_cast<int>(command)] = action;
  // Goes through RunCommand, which checks again that the action is enabled before running the
  // command.
  connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  return action;
}

// Works in two passes. First every menu is created, so a menu line can attach any designed menu as
// a submenu whatever the design order. Then MenuLines fills them.
void TMain::BuildMenus() {
  std::array<QMenu*, MenuIdCount> menus{};
  QList<QMenu*> bar;
  for (const TMenuDesign& design : MenuDesigns()) {
    QMenu* menu = AddMenu(design);
    menus[static_cast<int>(design.Id)] = menu;
    if (!design.Parent) TopLevelMenus.append(menu);
    // A top menu that is not Shown still joins TopLevelMenus, so EnableMainMenu enables it, but it
    // never appears on the bar.
    if (!design.Parent && design.Shown) bar.append(menu);
    // Only shown bar menus that ask for it refresh the command state just before they open.
    if (design.Shown && design.UpdatesOnOpen && !design.Parent)
      connect(menu, &QMenu::aboutToShow, this, &TMain::UpdateMenus);
  }
  // Later code uses these four menus without checking for null, so MenuDesigns must contain their
  // ids.
  EditMenu = menus[static_cast<int>(TMenuId::Edit)];
  ExportSubmenu = menus[static_cast<int>(TMenuId::Export)];
  ReportsSubmenu = menus[static_cast<int>(TMenuId::Reports)];
  WebsitesTopMenu = menus[static_cast<int>(TMenuId::Websites)];

  for (const TMenuLine& line : MenuLines()) {
    QMenu* menu = menus[static_cast<int>(line.Menu)];
    switch (line.Kind) {
      case TMenuLine::Entry: AddMenuEntry(menu, line.Design); break;
      case TMenuLine::Separator: menu->addSeparator(); break;
      case TMenuLine::Submenu: menu->addMenu(menus[static_cast<int>(line.Opens)]); break;
      case TMenuLine::Command: break;  // no entry: the sidebar or the keyboard runs it
    }
  }

  // The hidden keyboard menu: its entries exist only as shortcuts of the window.
  int number = 0;
  // Keyboard commands get actions with a window-wide shortcut. They are added to the window itself
  // as well as to the Edit menu, so the key works wherever focus is in this window.
  for (const TSidebarCommandDesign& d : SidebarCommands()) {
    if (!d.KeyName) continue;
    auto* action = new QAction(QString::fromLatin1(d.KeyCaption), this);
    action->setObjectName(QString::fromLatin1(d.KeyName));
    action->setProperty(TagProperty, 0);
    action->setShortcut(QKeySequence(d.Key));
    action->setShortcutContext(Qt::WindowShortcut);
    if (d.KeyHint > 0) action->setStatusTip(GetMessage(d.KeyHint));
    EditMenu->addAction(action);
    addAction(action);
    // RunKeyboardEntry finds the entry by its sidebar number.
    Q_ASSERT(d.Number == number);
    // Because the counter equals d.Number, KeyboardActions[n] belongs to sidebar number n.
    // RunKeyboardEntry, SidebarCommandEnabled and ApplySidebar all index it that way.
    KeyboardActions[number] = action;
    ShortcutActions.append(action);
    const int sidebarNumber = d.Number;
    connect(action, &QAction::triggered, this, [this, sidebarNumber] { RunKeyboardEntry(sidebarNumber); });
    ++number;
  }

  // Runs before the bar is filled, while WebsitesTopMenu is still only built, not shown.
  AddWebsiteLinks();
  for (QMenu* menu : bar) menuBar()->addMenu(menu);

  // F1: the guide's page for the screen on top.
  auto* screenHelp = new QAction(QStringLiteral("Help on This Screen"), this);
  screenHelp->setObjectName(QStringLiteral("ScreenHelpAction"));
  // The platform's standard help key.
  screenHelp->setShortcut(QKeySequence::HelpContents);
  screenHelp->setShortcutContext(Qt::WindowShortcut);
  addAction(screenHelp);
  connect(screenHelp, &QAction::triggered, this, &TMain::ShowHelpForTopScreen);
}

// Links must arrive grouped by menu name. A new submenu starts whenever the name differs from the
// previous link's, so two non-adjacent links with the same name would create two submenus.
void TMain::AddWebsiteLinks() {
  QMenu* submenu = nullptr;
  for (const TWebLink& link : WebsiteLinks()) {
    const QString menuName = QString::fromUtf8(link.Menu);
    if (!submenu || submenu->title() != menuName) {
      submenu = WebsitesTopMenu->addMenu(menuName);
      // Spaces are removed from the object name, so a menu called "Web Sites" gets "WebSitesMenu".
      submenu->setObjectName(QString(menuName).remove(QLatin1Char(' ')) + QStringLiteral("Menu"));
      submenu->menuAction()->setObjectName(submenu->objectName());
      submenu->menuAction()->setProperty(TagProperty, 0);
      // The submenu's own action joins WebsiteEntries too, so enabling or disabling the websites
      // affects the whole group.
      WebsiteEntries.append(submenu->menuAction());
    }
    auto* action = submenu->addAction(QString::fromUtf8(link.Caption));
    action->setObjectName(QString::fromLatin1(link.Name));
    action->setProperty(TagProperty, 0);
    WebsiteEntries.append(action);
    const QString address = QString::fromUtf8(link.Address);
    const bool verbatim = link.Verbatim;
    connect(action, &QAction::triggered, this, [this, action, address, verbatim] {
      // Checks again here in case the action is triggered from code while disabled.
      if (!action->isEnabled()) return;
      // A secure address goes to the desktop as it is; the others get "http://" if missing.
      if (verbatim)
        OpenAddress(Desktop, QUrl(address));
      else
        OpenWebPage(Desktop, address);
    });
  }
}

// --- creation -----------------------------------------------------------------------------

void TMain::FormCreate() {
  HomePage = QString::fromLatin1(HomePageAddress);
  BannerPanel->SetHomePage(HomePage);
  // NoScreen stays at the bottom of the stack, so TopScreen returns NoScreen when no screen is
  // open.
  FormStack.Push(NoScreen);
  Status->SetSingleTextMode(true);
  // The menus took their hints from the catalogue as they were built; the sidebar's come now.
  for (const TSidebarCommandDesign& d : SidebarCommands())
    if (d.Entry) SidebarEntry(*d.Entry).SetHint(GetMessage(d.Hint));
  LoadSettings();
  setWindowTitle(Registry.ReadProgramName());
  UpdateCommands();
  // Needs the banner and the stored settings, so it is made after LoadSettings.
  Customizer = std::make_unique<TProgramCustomizer>(Desktop, Registry, *BannerPanel, *this);
  Customizer->ApplyStoredPicture();
  ArrangeBanner();
}

void TMain::CreateWindows() {
  // Start-up order: TFolderForm, TWarningForm, TAddNewFolder, TItemForm, TSelectColumnsDialog,
  // TDataChangedDialog, TSortDialog, TFilterDialog, TRenameFolder, TLabelSelector,
  // TGetCollectionOf, TDeleteCustomLabels, TOKBottomDlg, TFolderProperties, TAddressForm,
  // TAboutBackupRestore, TLocationAndName, TQuickStartDialogBox. Each joins here, in this
  // order, when it exists; screens also register with SetScreen.
  FolderFormWindow = std::make_unique<TFolderForm>(*this, Desktop, Db);
  SetScreen(FolderScreen, FolderFormWindow.get());
  // LoadFolderTree reaches the folder form only through this loader, and does nothing until it is
  // set.
  SetFolderTreeLoader([this] { FolderFormWindow->LoadFolderTree(); });
  WarningFormDialog = std::make_unique<TWarningForm>(Desktop, this);
  AddNewFolderDialog = std::make_unique<TAddNewFolder>(Desktop, this);
  ItemFormWindow = std::make_unique<TItemForm>(*this, Desktop, Registry, Db);
  SetScreen(ItemScreen, ItemFormWindow.get());
  // Attached before the dialogs, so the folder form knows the item screen it opens.
  FolderFormWindow->AttachItemScreen(*ItemFormWindow);
  SelectColumnsDialog = std::make_unique<TSelectColumnsDialog>(Desktop, this);
  DataChangedDialogWindow = std::make_unique<TDataChangedDialog>(Desktop, this);
  SortDialog = std::make_unique<TSortDialog>(Desktop, this);
  FilterDialog = std::make_unique<TFilterDialog>(Desktop, this);
  RenameFolderDialog = std::make_unique<TRenameFolder>(Desktop, this);
  LabelSelectorDialog = std::make_unique<TLabelSelector>(Desktop, Db, this);
  GetCollectionOfDialog = std::make_unique<TGetCollectionOf>(Desktop, Db, this);
  DeleteCustomLabelsDialog = std::make_unique<TDeleteCustomLabels>(Desktop, Db, this);
  OKBottomDialog = std::make_unique<TOKBottomDlg>(this);
  FolderPropertiesDialog = std::make_unique<TFolderProperties>(Desktop, this);
  FolderFormWindow->AttachDialogs({AddNewFolderDialog.get(), LabelSelectorDialog.get(), RenameFolderDialog.get(),
                                   WarningFormDialog.get(), FolderPropertiesDialog.get()});
  // One Find dialog for every screen that searches.
  FindDialogWindow = std::make_unique<TFindDialog>(Desktop, this);
  // Attached only after all seven dialogs exist, including the shared Find dialog.
  ItemFormWindow->AttachDialogs({DataChangedDialogWindow.get(), LabelSelectorDialog.get(), GetCollectionOfDialog.get(),
                                 SelectColumnsDialog.get(), SortDialog.get(), FilterDialog.get(),
                                 FindDialogWindow.get()});
  // Label files and deleting custom sets work whichever screen is on top.
  CustomLabelCommands = std::make_unique<TCustomLabelCommands>(Desktop, Db, *this, *DeleteCustomLabelsDialog);
  AddressFormWindow = std::make_unique<TAddressForm>(*this, Desktop, Db, DataChangedDialogWindow.get(),
                                                     FindDialogWindow.get());
  SetScreen(AddressBookScreen, AddressFormWindow.get());
  // Makes TLocationAndName and TQuickStartDialogBox, the last two of the order.
  DatabaseCommands = std::make_unique<TDatabaseCommands>(*this, Desktop, Registry, Db, this);
  // While a backup or restore runs, the backup commands disable every tagged menu entry and the
  // sidebar, and write their progress text to the status line.
  BackupCommands = std::make_unique<TBackupCommands>(
      *this, Desktop, Registry, Db, *DatabaseCommands,
      TBackupWindow{[this] {
                      DisableMenuItems();
                      DisableSidebar();
                    },
                    [this](const QString& text) { Status->SetSingleText(text); }});
}

void TMain::LoadSettings() {
  HomePage = QString::fromLatin1(HomePageAddress);
  SetApplicationTitle(Registry.ReadProgramName());
  // Only a maximised window is restored; a minimised one opens normally.
  if (ReadWindowState(Registry.IniFilePath()) == 2) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMain::SetSplash(std::unique_ptr<TAboutBox> splash) { Splash = std::move(splash); }

void TMain::FormShow() {
  // The splash closes on the first shown event, once everything has been created.
  if (Splash) {
    Splash->close();
    Splash.reset();
  }
  DisplayHint(QString());
  BannerPanel->SetLineFontSizes(32, 16, 8);
  ArrangeBanner();
}

void TMain::FormActivate() { UpdateCommands(); }

void TMain::FormResize() {
  ArrangeBanner();
  StatusLineResize();
}

void TMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only shows started by the program run FormShow. A show coming from the window system, such as
  // a restore, does not.
  if (!event->spontaneous()) FormShow();
}

void TMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Recomputes the command state every time this window becomes the active one.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// --- database ------------------------------------------------------------------------------

bool TMain::OpenDatabase(const QString& path) { return DatabaseCommands->OpenDatabase(path); }

void TMain::OpenLastDatabase() {
  DatabaseCommands->OpenLastDatabase();
  // Opening changes whether a database is open, so the commands are recomputed afterwards.
  UpdateCommands();
}

void TMain::OpenFileAtStart(const QString& argument) {
  DatabaseCommands->OpenFileAtStart(StartupFilePath(argument));
  UpdateCommands();
}

void TMain::ExecuteQuickStart() {
  // Quick start runs only when no database was opened at start-up and the stored setting asks for
  // it.
  if (Db.IsOpen() || !Registry.ReadDisplayQuickStart()) return;
  RunQuickStart();
}

void TMain::RunQuickStart() { DatabaseCommands->RunQuickStart(); }

void TMain::LoadFolderTree() {
  if (FolderTreeLoader) FolderTreeLoader();
}

void TMain::ShowHelpTopic(int context) { ShowHelp(THelpView::Topic, HelpTopicForContext(context)); }

void TMain::ShowHelp(THelpView view, const QString& topic) {
  // An hourglass left over from earlier work must not stay over the guide.
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  Desktop.ShowHelp(view, topic);
}

void TMain::ShowHelpForTopScreen() {
  const TScreen* screen = Screen(TopScreen());
  // With no screen open, a default screen state picks the topic.
  ShowHelp(THelpView::Topic, HelpTopicForScreen(TopScreen(), screen ? screen->State() : TScreenState{}));
}

// --- screens ---------------------------------------------------------------------------------

void TMain::SetScreen(int code, TScreen* screen) {
  // Only the screen codes from AddressBookScreen to ItemScreen have slots. Any other code is
  // ignored.
  if (code < AddressBookScreen || code > ItemScreen) return;
  if (Screens[code]) {
    Screens[code]->Widget().hide();
    ContentLayout->removeWidget(&Screens[code]->Widget());
  }
  Screens[code] = screen;
  // Replacing a screen drops every handler the old one registered before the new one registers its
  // own.
  ScreenCommands[code] = TCommandHandlers();
  if (code == AddressBookScreen)
    WindowCommands.On(TCommand::AddressBook,
                      screen ? std::function<void()>([this] { PushScreen(AddressBookScreen); }) : nullptr);
  if (!screen) return;
  screen->RegisterCommands(ScreenCommands[code]);
  // A screen may register only commands the table routes to the top screen. Anything else is
  // reported at once.
  CheckHandlers(ScreenCommands[code], TRouteTo::TopScreen, screen->Caption());
  QWidget& widget = screen->Widget();
  widget.hide();
  widget.setParent(ContentPanel);
  // Every screen shares the banner's grid cell, and ShowScreen raises the current one above the
  // others.
  ContentLayout->addWidget(&widget, 0, 0);
}

TScreen* TMain::Screen(int code) const {
  return code >= AddressBookScreen && code <= ItemScreen ? Screens[code] : nullptr;
}

int TMain::TopScreen() const { return FormStack.Top(); }

void TMain::ShowScreen(int code) {
  // Only the address book and item screens use the status line's panels. Every other code,
  // including NoScreen, gets single-text mode.
  Status->SetSingleTextMode(code != AddressBookScreen && code != ItemScreen);
  if (TScreen* screen = Screen(code)) {
    QWidget& widget = screen->Widget();
    screen->BeforeShow();
    widget.raise();
    widget.show();
    screen->AfterShow();
  }
  SetSidebarCaptions(code);
}

// Returns false only when the screen refuses to close, and then leaves it untouched. It does not
// pop the stack: PushScreen leaves the closed screen underneath, and CloseTopScreen pops it.
bool TMain::CloseScreen(int code) {
  TScreen* screen = Screen(code);
  if (screen) {
    if (!screen->CloseQuery()) return false;
    screen->Closing();
    if (code == AddressBookScreen || code == ItemScreen) {
      // Clears the panel texts the panel-mode screens write, so the next screen does not inherit
      // them.
      Status->SetPanelText(2, QString());
      Status->SetPanelText(1, QString());
    }
    screen->Widget().lower();
    screen->Widget().hide();
  }
  SetSidebarCaptions(TopScreen());
  return true;
}

void TMain::PushScreen(int code) {
  TScreen* screen = Screen(code);
  // A screen whose window does not exist is never pushed.
  if (!screen) return;
  // The close question and the screen's own questions are modal: the window keeps painting
  // under them, and only the swap of screens itself is done without repaints.
  const bool closed = CloseScreen(TopScreen());
  // MayPush is asked only after the top screen has agreed to close.
  const bool mayPush = closed && screen->MayPush();
  setUpdatesEnabled(false);
  if (closed) {
    if (mayPush) {
      ShowScreen(code);
      try {
        FormStack.Push(code);
        // If the push throws an internal error, the new screen is hidden, the previous top screen
        // is shown again and the error is reported.
        screen->Pushed();
      } catch (const TInternalError& error) {
        screen->Widget().hide();
        ShowScreen(TopScreen());
        ReportInternalError(error.Text());
      }
    } else {
      // Declined (no folder to show): the screen that was on top comes back as it was.
      ShowScreen(TopScreen());
    }
  }
  // Runs even when the top screen refused, so the command state always matches the stack.
  UpdateCommands();
  UpdateTitle();
  setUpdatesEnabled(true);
}

void TMain::CloseAllScreens() {
  // A screen that refuses is asked again: the loop ends only when every screen has closed.
  while (TopScreen() != NoScreen) {
    // Re-enabled on every pass because the UpdateCommands after each close may have disabled the
    // Close entry again.
    SidebarEntry(TSidebarEntry::Close).SetEntryEnabled(true);
    RunSidebarCommand(static_cast<int>(TSidebarEntry::Close));
  }
}

void TMain::SetSidebarCaptions(int code) {
  const TScreenState state = Screen(code) ? Screen(code)->State() : TScreenState{};
  // The six captions are computed from the screen code and its state. The Add entry's current
  // caption is passed in as well.
  const TSidebarCaptions captions =
      SidebarCaptionsFor(code, state, SidebarEntry(TSidebarEntry::Add).Caption());
  SidebarEntry(TSidebarEntry::Open).SetCaption(captions.Open);
  SidebarEntry(TSidebarEntry::Add).SetCaption(captions.Add);
  SidebarEntry(TSidebarEntry::Edit).SetCaption(captions.Edit);
  SidebarEntry(TSidebarEntry::Save).SetCaption(captions.Save);
  SidebarEntry(TSidebarEntry::Delete).SetCaption(captions.Delete);
  SidebarEntry(TSidebarEntry::Close).SetCaption(captions.Close);
}

// --- commands --------------------------------------------------------------------------------

void TMain::RegisterOwnCommands() {
  using C = TCommand;
  // The handlers reach the commands objects made in CreateWindows, so this runs after it.
  TCommandHandlers& own = WindowCommands;
  own.On(C::NewDatabase, [this] { DatabaseCommands->NewDatabase(); });
  own.On(C::OpenDatabase, [this] { DatabaseCommands->ChooseAndOpenDatabase(); });
  own.On(C::CloseDatabase, [this] { DatabaseCommands->CloseDatabase(); });
  own.On(C::SaveDatabaseAs, [this] { DatabaseCommands->SaveDatabaseAs(); });
  own.On(C::LocationAndName, [this] { DatabaseCommands->ShowLocation(); });
  own.On(C::Backup, [this] { BackupCommands->BackupDatabase(); });
  own.On(C::RestoreBackup, [this] { BackupCommands->RestoreBackup(); });
  own.On(C::ChangeProgramName, [this] { Customizer->ChangeProgramName(*AddNewFolderDialog); });
  own.On(C::ChangeProgramImage, [this] { Customizer->ChangeProgramImage(); });
  own.On(C::RestoreDefaults, [this] { Customizer->RestoreDefaults(); });
  own.On(C::About, [this] { ShowAboutBox(Registry, Desktop, this); });
  own.On(C::TableOfContents, [this] { ShowHelp(THelpView::Contents); });
  own.On(C::Index, [this] { ShowHelp(THelpView::Index); });
  own.On(C::WebHelp, [this] { OpenWebPage(Desktop, QString::fromLatin1(HelpPageAddress)); });
  own.On(C::Web, [this] { OpenWebPage(Desktop, HomePage); });
  own.On(C::Folders, [this] { PushScreen(FolderScreen); });
  own.On(C::Close, [this] { CloseTopScreen(); });
  own.On(C::Exit, [this] { ExitProgram(); });
  own.On(C::PrintSetup, [this] { PageSetup.Run(Desktop); });
  own.On(C::ImportCustomLabels, [this] { CustomLabelCommands->ImportCustomLabels(); });
  own.On(C::DeleteCustomLabels, [this] { CustomLabelCommands->DeleteCustomLabels(); });
  // "&Address Book" joins when the address book does (SetScreen).
  CheckHandlers(own, TRouteTo::MainWindow, QStringLiteral("the main window"));
  // Command-table faults join the handler faults, and a debug build stops here if there are any.
  HandlerFaults << CommandTableFaults();
  Q_ASSERT_X(CommandTableFaults().isEmpty(), "TMain", "the command table is not sound");
}

bool TMain::SidebarCommandEnabled(int number) const {
  // Numbers up to Close belong to sidebar buttons. The larger numbers are keyboard-only commands,
  // each checked through its own button or action. Any other number counts as disabled.
  if (number >= 0 && number <= static_cast<int>(TSidebarEntry::Close))
    return SidebarEntries[number]->EntryEnabled();
  switch (number) {
    case WebCommand:
    case WebHelpCommand: return KeyboardActions[number]->isEnabled();
    case ExitCommand: return SidebarEntries[static_cast<int>(TSidebarEntry::Exit)]->EntryEnabled();
    case HelpCommand: return SidebarEntries[static_cast<int>(TSidebarEntry::Help)]->EntryEnabled();
    case AddImageCommand: return SidebarEntries[static_cast<int>(TSidebarEntry::AddImage)]->EntryEnabled();
    default: return false;
  }
}

QString TMain::SidebarCommandCaption(int number) const {
  const TSidebarCommandDesign* design = SidebarCommand(number);
  if (!design) return {};
  // Sidebar commands take the button's current caption, and keyboard-only commands take their
  // fixed key caption. An unknown number gives an empty caption.
  if (design->Entry) return SidebarEntries[static_cast<int>(*design->Entry)]->Caption();
  return QString::fromLatin1(design->KeyCaption);
}

std::optional<TCommand> TMain::SidebarCommandTarget(int number) const {
  const int top = TopScreen();
  const TScreen* screen = Screen(top);
  // The target depends on the top screen and its state. An empty result means the command does
  // nothing there.
  return SidebarTarget(number, top, screen ? screen->State() : TScreenState{});
}

void TMain::RunSidebarEntry(TSidebarEntry entry) {
  for (const TSidebarCommandDesign& d : SidebarCommands()) {
    if (d.Entry != entry) continue;
    // Only the first design with this entry runs. The Folders entry checks its own enabled state,
    // and after running it also sorts the folder list up.
    if (entry == TSidebarEntry::Folders) {
      if (!SidebarEntry(entry).EntryEnabled()) return;
      RunSidebarCommand(d.Number);
      // The sidebar entry (not its keyboard entry) also puts the folder list back in name
      // order.
      if (Screen(FolderScreen)) ScreenCommands[FolderScreen].Run(TCommand::SortUp);
      return;
    }
    RunSidebarCommand(d.Number);
    return;
  }
}

void TMain::RunKeyboardEntry(int number) {
  if (!KeyboardActions[number]->isEnabled()) return;
  RunSidebarCommand(number);
}

void TMain::RunSidebarCommand(int number) {
  // Three gates in turn: enabled, then a target, then Run. The caption reaches Run for the "not
  // built yet" message.
  if (!SidebarCommandEnabled(number)) return;
  const std::optional<TCommand> target = SidebarCommandTarget(number);
  if (!target) return;
  Run(*target, SidebarCommandCaption(number));
}

void TMain::CloseTopScreen() {
  if (CloseScreen(TopScreen())) {
    // Pops only after the screen has agreed to close, then shows the screen that was under it.
    FormStack.Pop();
    ShowScreen(TopScreen());
  }
  UpdateCommands();
}

bool TMain::RunCommand(TCommand command) {
  // Returns false for commands without a menu action and for disabled ones. Neither runs.
  QAction* action = Action(command);
  if (!action || !action->isEnabled()) return false;
  Run(command, action->text());
  return true;
}

void TMain::SetCommandHandler(TCommand command, std::function<void()> handler) {
  WindowCommands.On(command, std::move(handler));
  // Each new window handler is checked against the command table as soon as it is bound.
  CheckHandlers(WindowCommands, TRouteTo::MainWindow, QStringLiteral("the main window"));
}

void TMain::CheckHandlers(const TCommandHandlers& handlers, TRouteTo route, const QString& owner) {
  // A handler the table does not route here would never run: say so at once, loudly in a
  // debug build, and keep the list for the tests.
  for (int i = 0; i < CommandCount; ++i) {
    const auto command = static_cast<TCommand>(i);
    // Commands this owner does not serve, or that the table routes here, pass. A fault is stored
    // only once however often it is found.
    if (!handlers.Serves(command) || CommandDesign(command).Route == route) continue;
    const QString fault = QStringLiteral("%1 registers a handler for command %2, which the command table routes "
                                         "elsewhere")
                              .arg(owner)
                              .arg(i);
    if (!HandlerFaults.contains(fault)) HandlerFaults << fault;
    Q_ASSERT_X(false, "TMain::CheckHandlers", qPrintable(fault));
  }
}

TMain::TRoute TMain::RouteOf(TCommand command) const {
  // The window handles a command only if the table does not send it to the top screen. A
  // top-screen command without a handler on that screen can still end up as not built yet.
  if (!GoesToTopScreen(command) && WindowCommands.Serves(command)) return TRoute::Window;
  if (GoesToTopScreen(command) && ScreenCommands[TopScreen()].Serves(command)) return TRoute::TopScreen;
  if (IsNotBuiltYet(command)) return TRoute::NotBuiltYet;
  return TRoute::Nothing;
}

void TMain::Run(TCommand command, const QString& caption) {
  switch (RouteOf(command)) {
    case TRoute::Window: WindowCommands.Run(command); break;
    case TRoute::TopScreen: ScreenCommands[TopScreen()].Run(command); break;
    case TRoute::NotBuiltYet:
      // An entry that cannot do its work yet says so rather than doing nothing.
      Desktop.HeadingBox(PlainCaption(caption), GetMessage(1631),
                         TMsgKind::Information, TButtons::OK);
      break;
    case TRoute::Nothing: break;
  }
}

void TMain::ReportInternalError(const QString& text) {
  Desktop.MessageBox(text, TMsgKind::Error, TButtons::OK);
}

// --- command state ----------------------------------------------------------------------------

TCommandContext TMain::CommandContext() const {
  // A snapshot of what the command state depends on: database open, top screen, which screens are
  // on the stack, and the top screen's state.
  TCommandContext context;
  context.DatabaseOpen = Db.IsOpen();
  context.Top = TopScreen();
  context.FoldersOnStack = FormStack.Contains(FolderScreen);
  context.AddressBookOnStack = FormStack.Contains(AddressBookScreen);
  if (TScreen* screen = Screen(context.Top)) context.Screen = screen->State();
  return context;
}

void TMain::ApplySidebar(const TCommandState& state) {
  // Every button follows its own flag. Only the keyboard actions of numbers 0 to Close follow the
  // sidebar, because the others have their own flags in ApplyMenus.
  for (int i = 0; i < SidebarEntryCount; ++i) SidebarEntries[i]->SetEntryEnabled(state.Sidebar[i]);
  // The keyboard entries of the sidebar commands follow their entries.
  for (int i = 0; i <= static_cast<int>(TSidebarEntry::Close); ++i)
    KeyboardActions[i]->setEnabled(state.Sidebar[i]);
}

void TMain::ApplyMenus(const TCommandState& state) {
  // Bar menus are enabled again first, because DisableMenuItems and backups may have turned
  // entries off.
  EnableMainMenu();
  for (int i = 0; i < CommandCount; ++i)
    if (Actions[i]) Actions[i]->setEnabled(state.Menu[i]);
  ExportSubmenu->menuAction()->setEnabled(state.ExportMenu);
  ReportsSubmenu->menuAction()->setEnabled(state.ReportsMenu);
  for (QAction* action : WebsiteEntries) action->setEnabled(state.Websites);
  KeyboardActions[WebCommand]->setEnabled(state.KeyboardWeb);
  KeyboardActions[WebHelpCommand]->setEnabled(state.KeyboardHelp);
}

void TMain::ApplyScreenControls(const TCommandState& state) {
  if (TScreen* book = Screen(AddressBookScreen)) {
    // Only the listed fields are set. The others keep their default values.
    TScreenControls controls;
    controls.Navigator = state.AddressNavigator;
    book->ApplyControls(controls);
  }
  if (TScreen* items = Screen(ItemScreen)) {
    TScreenControls controls;
    controls.Navigator = state.ItemNavigator;
    controls.BuySell = state.BuySell;
    controls.Calendar = state.Calendar;
    controls.EnablePages = state.EnableItemPages;
    items->ApplyControls(controls);
  }
}

void TMain::UpdateCommands() {
  // While SuppressUpdates is set, nothing is recomputed or applied.
  if (SuppressUpdates) return;
  const TCommandState state = ComputeCommandState(CommandContext());
  ApplySidebar(state);
  ApplyScreenControls(state);
  ApplyMenus(state);
  UpdateTitle();
}

void TMain::UpdateMenus() {
  // A lighter refresh for a menu that is about to open. The sidebar and screen controls stay as
  // they are while a database is open.
  const TCommandState state = ComputeCommandState(CommandContext());
  ApplyMenus(state);
  // Without a database the sidebar is part of the menu state too.
  if (!Db.IsOpen()) ApplySidebar(state);
}

void TMain::EnableNoDatabaseCommands() {
  // Computes the state as if no database were open, without changing Db. On the item screen the
  // buy and sell controls are also turned off.
  TCommandContext context = CommandContext();
  context.DatabaseOpen = false;
  const TCommandState state = ComputeCommandState(context);
  ApplyMenus(state);
  ApplySidebar(state);
  if (TopScreen() == ItemScreen && Screen(ItemScreen)) {
    TScreenControls controls;
    controls.BuySell = false;
    Screen(ItemScreen)->ApplyControls(controls);
  }
}

void TMain::DisableMenuItems() {
  // Turns off only actions tagged 0. Bar menus (tag 1) and untagged actions such as the help-key
  // action stay enabled.
  for (QAction* action : findChildren<QAction*>())
    if (action->property(TagProperty).isValid() && action->property(TagProperty).toInt() == 0)
      action->setEnabled(false);
  ExportSubmenu->menuAction()->setEnabled(false);
  ReportsSubmenu->menuAction()->setEnabled(false);
  for (QAction* action : WebsiteEntries) action->setEnabled(false);
}

void TMain::DisableSidebar() {
  for (TSidebarButton* entry : SidebarEntries) entry->SetEntryEnabled(false);
  for (int i = 0; i <= static_cast<int>(TSidebarEntry::Close); ++i) KeyboardActions[i]->setEnabled(false);
  if (TopScreen() == ItemScreen && Screen(ItemScreen)) {
    TScreenControls controls;
    controls.BuySell = false;
    Screen(ItemScreen)->ApplyControls(controls);
  }
}

void TMain::EnableMainMenu() {
  for (QMenu* menu : TopLevelMenus) menu->menuAction()->setEnabled(true);
}

void TMain::SetCurrentLabelSetName(const QString& name) {
  // With a database open, the name is resolved after trailing spaces are removed. Without one, the
  // generic template's message is used.
  LabelSetName = Db.IsOpen() ? ResolveLabelSetName(Db.Connection(), StripTrailingSpaces(name))
                             : GetMessage(GenericTemplateNumber);
}

void TMain::UpdateTitle() {
  // For program name P, item-screen caption C and label set L, the title reads "P C (Collection of
  // L) database file = x.avdb". The folder and address book screens give "P (C) database file =
  // x.avdb" instead.
  QString caption = Registry.ReadProgramName();
  if (Db.IsOpen()) {
    TScreen* screen = Screen(TopScreen());
    switch (TopScreen()) {
      case AddressBookScreen:
      case FolderScreen:
        if (screen) caption += QStringLiteral(" (") + screen->Caption() + QStringLiteral(")");
        break;
      case ItemScreen:
        if (screen)
          caption += QStringLiteral(" ") + screen->Caption() + QStringLiteral(" (Collection of ") +
                     CurrentLabelSetName() + QStringLiteral(")");
        break;
      default: break;
    }
    caption += QStringLiteral(" database file = ") + QFileInfo(Registry.GetDataBaseFullPath()).fileName();
  }
  setWindowTitle(caption);
}

void TMain::ExitProgram() { close(); }

// --- closing ---------------------------------------------------------------------------------

bool TMain::FormCloseQuery() {
  // Only the top screen is asked; those below were asked when they were covered.
  switch (TopScreen()) {
    case AddressBookScreen:
    case ItemScreen:
      if (TScreen* screen = Screen(TopScreen())) return screen->CloseQuery();
      return true;
    default: return true;
  }
}

int TMain::CurrentWindowState() const {
  // These codes are what FormClose saves and LoadSettings reads back, where only 2 is acted on.
  if (isMinimized()) return 1;
  if (isMaximized()) return 2;
  return 0;
}

void TMain::FormClose() {
  TScreen* items = Screen(ItemScreen);
  // The item screen is told the program is closing before its grid columns are read and saved.
  if (items) items->ProgramClosing();
  WriteWindowSettings(Registry.IniFilePath(), CurrentWindowState(),
                      items ? items->GridColumns() : QList<TGridColumn>{});
}

void TMain::closeEvent(QCloseEvent* event) {
  // A refusal keeps the window open, and nothing is saved.
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

// --- banner, hints, customising -------------------------------------------------------------

void TMain::ArrangeBanner() { BannerPanel->ArrangeBanner(Registry.ReadProgramName()); }

// The application's title is its display name: the desktop shows it for the program (task
// bar, window list) and beside the captions of its windows.
void TMain::SetApplicationTitle(const QString& title) { QGuiApplication::setApplicationDisplayName(title); }

void TMain::DisplayHint(const QString& hint) {
  // The Find entry's hint depends on whether the address book screen is on top.
  Action(TCommand::Find)->setStatusTip(GetMessage(TopScreen() == AddressBookScreen ? 1579 : 12));
  QString shown = hint;
  if (TopScreen() == ItemScreen) {
    if (TScreen* items = Screen(ItemScreen)) {
      const int page = items->State().Page;
      // On the items and view-all pages, a field label's hint is dropped, and the default message
      // is shown instead.
      if ((page == ItemsPage || page == ViewAllPage) && items->IsFieldLabelHint(hint)) shown.clear();
    }
  }
  if (shown.isEmpty()) shown = GetMessage(48);
  // Writes to the single text or to panel 0, whichever mode the top screen set.
  if (Status->SingleTextMode())
    Status->SetSingleText(shown);
  else
    Status->SetPanelText(0, shown);
  Status->show();
}

void TMain::StatusLineResize() { Status->ArrangePanels(width()); }

bool TMain::event(QEvent* event) {
  // Every status tip goes through DisplayHint instead of the default status bar handling, so the
  // mode and default-message rules apply.
  if (event->type() == QEvent::StatusTip) {
    DisplayHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
  // A text box claims keys such as Ctrl+C for itself; while this window is active its
  // enabled menu and keyboard entries come first, so Ctrl+C cancels an edit.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Only single-key combinations are compared, so a shortcut made of several keys never
      // matches here.
      const QKeySequence pressed(key->keyCombination());
      for (QAction* action : ShortcutActions)
        if (action->isEnabled() && action->shortcut() == pressed) {
          // Ignoring the override means the text box does not claim the key. Returning true also
          // keeps the event from it, so the enabled menu shortcut runs instead.
          event->ignore();
          return true;
        }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Clicking the banner's third line opens the home page.
void TMain::BannerLine3Click() { OpenWebPage(Desktop, HomePage); }
