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
#include "common/voMessages.h"
#include "common/voRegistry.h"
#include "app/voSidebar.h"
#include "shell/voStatusLine.h"
#include "app/voWindowSettings.h"
#include "common/voCommon.h"
#include "custom/voAboutBox.h"
#include "custom/voBanner.h"
#include "custom/voWebLinks.h"
#include "folders/voAddNewFolder.h"
#include "folders/voDataChangedDialog.h"
#include "folders/voFolder.h"
#include "folders/voFolderProperties.h"
#include "folders/voGetCollectionOf.h"
#include "folders/voOKBottomDlg.h"
#include "folders/voRenameFolder.h"
#include "folders/voWarningForm.h"
#include "items/voItems.h"
#include "labels/voLabelSelector.h"
#include "labels/voLabelSets.h"
#include "labels/voLabelTemplates.h"
#include "platform/TDesktop.h"

namespace {

const char* const TagProperty = "tag";
const QSize DesignSize(1000, 680);

struct TSidebarDesign {
  const char* Label;
  const char* Picture;
  const char* Caption;
  const char* Icon;
  int Hint;
};

// Top to bottom, in TSidebarEntry order.
const TSidebarDesign SidebarDesign[SidebarEntryCount] = {
    {"MainRun", "MainRunImage", "&Folders", "folders", 18},
    {"MainOpen", "MainOpenImage", "&Open", "open", 19},
    {"MainAdd", "MainAddImage", "&Add", "add", 20},
    {"MainEdit", "MainEditImage", "&Edit", "edit", 21},
    {"MainSave", "MainSaveImage", "&Save", "save", 22},
    {"MainCancel", "MainCancelImage", "&Cancel", "cancel", 23},
    {"MainDelete", "MainDeleteImage", "&Delete", "delete", 24},
    {"MainClose", "MainCloseImage", "C&lose", "close", 25},
    {"MainAddImageLabel", "MainAddImageImage", "Add Image", "addimage", 53},
    {"MainHelp", "MainHelpImage", "&Help", "help", 27},
    {"MainExit", "MainExitImage", "E&xit", "exit", 28},
};

struct TKeyboardDesign {
  const char* Name;
  const char* Caption;
  QKeyCombination Key;
};

// The hidden Edit menu: keyboard entries for sidebar commands 0 to 9.
const TKeyboardDesign KeyboardDesign[TMain::KeyboardEntryCount] = {
    {"FolderMenuItem", "Folder", Qt::CTRL | Qt::Key_F},
    {"OpenMenuItem", "Open", Qt::CTRL | Qt::Key_O},
    {"AddMenuItem", "Add", Qt::CTRL | Qt::Key_A},
    {"EditMenuItem", "Edit", Qt::CTRL | Qt::Key_E},
    {"SaveMenuItem", "Save", Qt::CTRL | Qt::Key_S},
    {"CancelMenuItem", "Cancel", Qt::CTRL | Qt::Key_C},
    {"DeleteMenuItem", "Delete", Qt::CTRL | Qt::Key_D},
    {"CloseMenuItem", "Close", Qt::CTRL | Qt::Key_L},
    {"WebMenuItem", "Web", Qt::CTRL | Qt::Key_W},
    {"HelpMenuItem", "Help", Qt::CTRL | Qt::Key_H},
};

QString PlainCaption(QString caption) { return caption.remove(QLatin1Char('&')); }

}  // namespace

TMain::TMain(TDesktop& desktop, TRegistry& registry, QWidget* parent)
    : QMainWindow(parent), Desktop(desktop), Registry(registry) {
  setObjectName(QStringLiteral("Main"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/arcavo.svg")));
  resize(DesignSize);
  // Low enough for a 1024x600 screen with a desktop panel and the title bar.
  setMinimumSize(780, 480);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }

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
  // The menu shortcuts win over the text boxes' own keys while this window is active.
  qApp->installEventFilter(this);
}

TMain::~TMain() {
  qApp->removeEventFilter(this);
  // The screens leave the content panel before it goes: their owners free them.
  for (TScreen*& screen : Screens)
    if (screen) {
      screen->Widget().hide();
      screen->Widget().setParent(nullptr);
      screen = nullptr;
    }
}

// --- building the window ------------------------------------------------------------------

void TMain::BuildSidebar() {
  SidebarPanel = new TSidebar(this);
  for (int i = 0; i < SidebarEntryCount; ++i) {
    const TSidebarDesign& d = SidebarDesign[i];
    auto* button = new TSidebarButton(QString::fromLatin1(d.Label), QString::fromLatin1(d.Picture),
                                      QString::fromLatin1(d.Caption),
                                      QStringLiteral(":/icons/%1.svg").arg(QLatin1String(d.Icon)),
                                      SidebarPanel);
    SidebarEntries[i] = button;
    SidebarPanel->AddEntry(button);
    const auto entry = static_cast<TSidebarEntry>(i);
    connect(button, &TSidebarButton::Clicked, this, [this, entry] { RunSidebarEntry(entry); });
  }
}

QMenu* TMain::AddTopMenu(const char* name, const QString& caption, int hint) {
  auto* menu = new QMenu(caption, this);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
  menu->menuAction()->setProperty(TagProperty, 1);
  if (hint > 0) menu->menuAction()->setStatusTip(GetMessage(hint));
  menu->menuAction()->setToolTip(PlainCaption(caption));
  return menu;
}

QAction* TMain::AddMenuEntry(QMenu* menu, TCommand command, const char* name,
                             const QString& caption, int hint, const QKeySequence& shortcut) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty(TagProperty, 0);
  if (hint > 0) action->setStatusTip(GetMessage(hint));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    ShortcutActions.append(action);
  }
  menu->addAction(action);
  Actions[static_cast<int>(command)] = action;
  connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  return action;
}

void TMain::BuildMenus() {
  using C = TCommand;
  auto tagSubmenu = [](QMenu* submenu, const char* name, int hint) {
    submenu->setObjectName(QString::fromLatin1(name));
    submenu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
    submenu->menuAction()->setProperty(TagProperty, 0);
    if (hint > 0) submenu->menuAction()->setStatusTip(GetMessage(hint));
  };

  QMenu* file = AddTopMenu("FileMenu", QStringLiteral("&File"), 1);
  AddMenuEntry(file, C::NewDatabase, "NewDatabaseMenuItem", QStringLiteral("New Database"), 1610);
  AddMenuEntry(file, C::OpenDatabase, "OpenDatabaseMenuItem", QStringLiteral("Open Database"), 1606);
  AddMenuEntry(file, C::CloseDatabase, "CloseDatabaseMenuItem", QStringLiteral("Close Database"), 1607);
  AddMenuEntry(file, C::SaveDatabaseAs, "SaveDatabaseAsMenuItem", QStringLiteral("Save Database As"), 1611);
  file->addSeparator();
  AddMenuEntry(file, C::AddressBook, "AddressBookMenuItem", QStringLiteral("&Address Book"), 5);
  file->addSeparator();
  AddMenuEntry(file, C::ImportCustomLabels, "ImportCustomLabelsMenuItem",
               QStringLiteral("Import Custom Folder/Labels Template"), 1565);
  AddMenuEntry(file, C::ExportCurrentLabels, "ExportCurrentLabelsMenuItem",
               QStringLiteral("Export Custom Folder/Labels Template"), 1566);
  file->addSeparator();
  AddMenuEntry(file, C::DeleteCustomLabels, "DeleteCustomLabelsMenuItem",
               QStringLiteral("Delete Custom Folder/Labels from the Database"), 1571);
  file->addSeparator();
  AddMenuEntry(file, C::PrintSetup, "PrintSetupMenuItem", QStringLiteral("Print &Setup"), 6);
  AddMenuEntry(file, C::Print, "PrintMenuItem", QStringLiteral("&Print"), 7);
  file->addSeparator();
  AddMenuEntry(file, C::Backup, "BackupMenuItem", QStringLiteral("Backup"), 60);
  AddMenuEntry(file, C::RestoreBackup, "RestoreBackupMenuItem", QStringLiteral("Restore Backup"), 1596);
  file->addSeparator();
  ExportSubmenu = file->addMenu(QStringLiteral("Export ..."));
  tagSubmenu(ExportSubmenu, "ExportMenuItem", 1591);
  AddMenuEntry(ExportSubmenu, C::ExportCsv, "CSVFormat", QStringLiteral("CSV Document"), 1592);
  AddMenuEntry(ExportSubmenu, C::ExportXml, "XMLFormat", QStringLiteral("XML Document"), 1593);
  file->addSeparator();
  AddMenuEntry(file, C::Exit, "ExitMenuItem", QStringLiteral("Exit"), 28,
               QKeySequence(Qt::CTRL | Qt::Key_X));

  // The hidden keyboard menu: its entries exist only as shortcuts of the window.
  EditMenu = AddTopMenu("EditMenu", QStringLiteral("&Edit"), 0);
  for (int i = 0; i < KeyboardEntryCount; ++i) {
    const TKeyboardDesign& d = KeyboardDesign[i];
    auto* action = new QAction(QString::fromLatin1(d.Caption), this);
    action->setObjectName(QString::fromLatin1(d.Name));
    action->setProperty(TagProperty, 0);
    action->setShortcut(QKeySequence(d.Key));
    action->setShortcutContext(Qt::WindowShortcut);
    if (i == WebCommand) action->setStatusTip(GetMessage(26));
    EditMenu->addAction(action);
    addAction(action);
    KeyboardActions[i] = action;
    ShortcutActions.append(action);
    connect(action, &QAction::triggered, this, [this, i] { RunKeyboardEntry(i); });
  }

  QMenu* record = AddTopMenu("RecordMenu", QStringLiteral("&Record"), 2);
  AddMenuEntry(record, C::FirstRecord, "FirstRecordMenuItem", QStringLiteral("First"), 1598);
  AddMenuEntry(record, C::NextRecord, "NextRecordMenuItem", QStringLiteral("Next"), 1599);
  AddMenuEntry(record, C::PreviousRecord, "PreviousRecordMenuItem", QStringLiteral("Previous"), 1600);
  AddMenuEntry(record, C::LastRecord, "LastRecordMenuItem", QStringLiteral("Last"), 1601);
  record->addSeparator();
  AddMenuEntry(record, C::Insert, "InsertMenuItem", QStringLiteral("&Insert"), 9);
  record->addSeparator();
  AddMenuEntry(record, C::AttachImage, "AttachImageMenuItem", QStringLiteral("Add Ima&ge"), 53);
  AddMenuEntry(record, C::RemoveImage, "RemoveImageMenuItem", QStringLiteral("&Delete Image"), 54);
  AddMenuEntry(record, C::LaunchPaint, "LaunchMsPaintMenuItem", QStringLiteral("Launch Microsoft Paint"), 0);
  record->addSeparator();
  AddMenuEntry(record, C::Copy, "CopyMenuItem", QStringLiteral("Copy"), 10, QKeySequence(Qt::Key_F5));
  AddMenuEntry(record, C::Paste, "PasteMenuItem", QStringLiteral("Paste"), 11, QKeySequence(Qt::Key_F6));

  QMenu* database = AddTopMenu("DatabaseMenu", QStringLiteral("&Database"), 3);
  AddMenuEntry(database, C::SortUp, "SortUpMenuItem", QStringLiteral("Sort Up"), 1602);
  AddMenuEntry(database, C::SortDown, "SortDownMenuItem", QStringLiteral("Sort Down"), 1603);
  AddMenuEntry(database, C::AdvancedSort, "AdvancedSortMenuItem", QStringLiteral("Advanced Sort"), 13);
  AddMenuEntry(database, C::Filter, "FilterMenuItem", QStringLiteral("&Filter"), 16);
  database->addSeparator();
  AddMenuEntry(database, C::UndoSort, "UndoSortMenuItem", QStringLiteral("&Undo Sort"), 14);
  database->addSeparator();
  AddMenuEntry(database, C::RemoveFilter, "RemoveFilterMenuItem", QStringLiteral("&Remove Filter"), 15);
  AddMenuEntry(database, C::Find, "FindMenuItem", QStringLiteral("Find"), 12);
  database->addSeparator();
  AddMenuEntry(database, C::SelectColumns, "SelectColumnsMenuItem",
               QStringLiteral("Setup &Columns on View All Page"), 17);
  database->addSeparator();
  ReportsSubmenu = database->addMenu(QStringLiteral("&Reports"));
  tagSubmenu(ReportsSubmenu, "ReportsMenuItem", 49);
  AddMenuEntry(ReportsSubmenu, C::BasicReport, "BasicReportMenuItem", QStringLiteral("&Basic Report"), 67);
  AddMenuEntry(ReportsSubmenu, C::BasicReportTabular, "BasicReportTabularMenuItem",
               QStringLiteral("Basic &Report (Tabular)"), 68);
  database->addSeparator();
  AddMenuEntry(database, C::LocationAndName, "LocationAndNameMenuItem",
               QStringLiteral("Show the Database Location and Filename"), 1609);

  QMenu* customize = AddTopMenu("CustomizeMenu", QStringLiteral("&Customizer"), 1573);
  AddMenuEntry(customize, C::ChangeProgramName, "ChangeProgramNameMenuItem",
               QStringLiteral("Change Program Name"), 1564);
  AddMenuEntry(customize, C::ChangeProgramImage, "ChangeProgramImageMenuItem",
               QStringLiteral("Change Program Image"), 1574);
  AddMenuEntry(customize, C::RestoreDefaults, "RestoreDefaultsMenuItem",
               QStringLiteral("Restore Defaults"), 1575);
  customize->addSeparator();
  AddMenuEntry(customize, C::ChangeLabels, "ChangeLabelsMenuItem", QStringLiteral("Change Labels"), 71);
  AddMenuEntry(customize, C::CreateCustomLabels, "CreateCustomLabelsMenuItem",
               QStringLiteral("Create Custom Labels"), 1560);

  WebsitesTopMenu = AddTopMenu("WebsitesMenu", QStringLiteral("&Websites"), 0);
  QMenu* submenu = nullptr;
  for (const TWebLink& link : WebsiteLinks()) {
    const QString menuName = QString::fromUtf8(link.Menu);
    if (!submenu || submenu->title() != menuName) {
      submenu = WebsitesTopMenu->addMenu(menuName);
      submenu->setObjectName(QString(menuName).remove(QLatin1Char(' ')) + QStringLiteral("Menu"));
      submenu->menuAction()->setObjectName(submenu->objectName());
      submenu->menuAction()->setProperty(TagProperty, 0);
      WebsiteEntries.append(submenu->menuAction());
    }
    auto* action = submenu->addAction(QString::fromUtf8(link.Caption));
    action->setObjectName(QString::fromLatin1(link.Name));
    action->setProperty(TagProperty, 0);
    WebsiteEntries.append(action);
    const QString address = QString::fromUtf8(link.Address);
    const bool verbatim = link.Verbatim;
    connect(action, &QAction::triggered, this, [this, action, address, verbatim] {
      if (!action->isEnabled()) return;
      // A secure address goes to the desktop as it is; the others get "http://" if missing.
      if (verbatim)
        Desktop.OpenUrl(QUrl(address));
      else
        OpenWebPage(Desktop, address);
    });
  }

  QMenu* help = AddTopMenu("HelpMenu", QStringLiteral("&Help"), 4);
  AddMenuEntry(help, C::TableOfContents, "TableOfContentsMenuItem", QStringLiteral("Table of Contents"), 1604);
  AddMenuEntry(help, C::Index, "IndexMenuItem", QStringLiteral("Index"), 1605);
  help->addSeparator();
  AddMenuEntry(help, C::WebHelp, "WebHelpMenuItem", QStringLiteral("Web Help"), 56);
  help->addSeparator();
  AddMenuEntry(help, C::About, "AboutMenuItem", QStringLiteral("&About"), 0);

  // File, Edit (hidden), Record, Database, Customizer, Websites, Help.
  TopLevelMenus = {file, EditMenu, record, database, customize, WebsitesTopMenu, help};
  for (QMenu* menu : TopLevelMenus) {
    if (menu == EditMenu) continue;
    menuBar()->addMenu(menu);
  }
  // Opening a menu brings its entries up to date first (the Help menu never changes).
  for (QMenu* menu : {file, record, database, customize, WebsitesTopMenu})
    connect(menu, &QMenu::aboutToShow, this, &TMain::UpdateMenus);
}

// --- creation -----------------------------------------------------------------------------

void TMain::FormCreate() {
  HomePage = QString::fromLatin1(HomePageAddress);
  BannerPanel->SetHomePage(HomePage);
  FormStack.Push(NoScreen);
  Status->SetSingleTextMode(true);
  // The menus took their hints from the catalogue as they were built; the sidebar's come
  // now, and Paint's carries the registered sign.
  for (int i = 0; i < SidebarEntryCount; ++i) SidebarEntries[i]->SetHint(GetMessage(SidebarDesign[i].Hint));
  Action(TCommand::LaunchPaint)->setStatusTip(FormatMessage(69, QStringLiteral("\u00AE")));
  LoadSettings();
  setWindowTitle(Registry.ReadProgramName());
  UpdateCommands();
  Action(TCommand::LaunchPaint)->setText(QStringLiteral("Launch Microsoft \u00AE Paint"));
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
  SetFolderTreeLoader([this] { FolderFormWindow->LoadFolderTree(); });
  WarningFormDialog = std::make_unique<TWarningForm>(Desktop, this);
  AddNewFolderDialog = std::make_unique<TAddNewFolder>(Desktop, this);
  ItemFormWindow = std::make_unique<TItemForm>(*this, Desktop, Registry, Db);
  SetScreen(ItemScreen, ItemFormWindow.get());
  FolderFormWindow->AttachItemScreen(*ItemFormWindow);
  DataChangedDialogWindow = std::make_unique<TDataChangedDialog>(Desktop, this);
  RenameFolderDialog = std::make_unique<TRenameFolder>(Desktop, this);
  LabelSelectorDialog = std::make_unique<TLabelSelector>(Desktop, Db, this);
  GetCollectionOfDialog = std::make_unique<TGetCollectionOf>(Desktop, Db, this);
  OKBottomDialog = std::make_unique<TOKBottomDlg>(this);
  FolderPropertiesDialog = std::make_unique<TFolderProperties>(Desktop, this);
  FolderFormWindow->AttachDialogs({AddNewFolderDialog.get(), LabelSelectorDialog.get(), RenameFolderDialog.get(),
                                   WarningFormDialog.get(), FolderPropertiesDialog.get()});
  ItemFormWindow->AttachDialogs({DataChangedDialogWindow.get(), LabelSelectorDialog.get()});
  // Makes TLocationAndName and TQuickStartDialogBox, the last two of the order.
  DatabaseCommands = std::make_unique<TDatabaseCommands>(*this, Desktop, Registry, Db, this);
}

void TMain::LoadSettings() {
  HomePage = QString::fromLatin1(HomePageAddress);
  SetApplicationTitle(Registry.ReadProgramName());
  // Only a maximised window is restored; a minimised one opens normally.
  if (ReadWindowState(Registry.IniFilePath()) == 2) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMain::SetSplash(std::unique_ptr<TAboutBox> splash) { Splash = std::move(splash); }

void TMain::FormShow() {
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
  if (!event->spontaneous()) FormShow();
}

void TMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// --- database ------------------------------------------------------------------------------

bool TMain::OpenDatabase(const QString& path) { return DatabaseCommands->OpenDatabase(path); }

void TMain::OpenLastDatabase() {
  const QString path = Registry.GetDataBaseFullPath();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  QString failure;
  try {
    OpenDatabase(Registry.GetDataBaseFullPath());
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
    if (failure.isEmpty()) failure = GetMessage(35);
  } catch (...) {
    failure = GetMessage(35);
  }
  if (!failure.isEmpty()) {
    // Whatever went wrong, the program goes on without a database.
    CloseAllScreens();
    Db.Close();
    Desktop.HeadingBox(QStringLiteral("Unable to Open the Database"),
                       QStringLiteral("The database \"%1\" could not be opened:\n%2\n\n"
                                      "Arcavo continues without a database; use File > Open "
                                      "Database to choose one.")
                           .arg(QDir::toNativeSeparators(path), failure),
                       TMsgKind::Error, TButtons::OK);
  }
  UpdateCommands();
}

void TMain::ExecuteQuickStart() {
  if (Db.IsOpen() || !Registry.ReadDisplayQuickStart()) return;
  RunQuickStart();
}

void TMain::RunQuickStart() { DatabaseCommands->RunQuickStart(); }

void TMain::NewDatabaseMenuItemClick() { DatabaseCommands->NewDatabase(); }
void TMain::OpenDatabaseMenuItemClick() { DatabaseCommands->ChooseAndOpenDatabase(); }
void TMain::CloseDatabaseMenuItemClick() { DatabaseCommands->CloseDatabase(); }
void TMain::SaveDatabaseAsMenuItemClick() { DatabaseCommands->SaveDatabaseAs(); }
void TMain::LocationAndNameMenuItemClick() { DatabaseCommands->ShowLocation(); }

void TMain::LoadFolderTree() {
  if (FolderTreeLoader) FolderTreeLoader();
}

void TMain::ShowHelpTopic(int context) {
  if (HelpTopicHandler)
    HelpTopicHandler(context);
  else
    Dispatch(TCommand::TableOfContents);
}

// --- screens ---------------------------------------------------------------------------------

void TMain::SetScreen(int code, TScreen* screen) {
  if (code < AddressBookScreen || code > ItemScreen) return;
  if (Screens[code]) {
    Screens[code]->Widget().hide();
    ContentLayout->removeWidget(&Screens[code]->Widget());
  }
  Screens[code] = screen;
  ScreenCommands[code] = TCommandHandlers();
  if (!screen) return;
  screen->RegisterCommands(ScreenCommands[code]);
  QWidget& widget = screen->Widget();
  widget.hide();
  widget.setParent(ContentPanel);
  ContentLayout->addWidget(&widget, 0, 0);
}

TScreen* TMain::Screen(int code) const {
  return code >= AddressBookScreen && code <= ItemScreen ? Screens[code] : nullptr;
}

int TMain::TopScreen() const { return FormStack.Top(); }

void TMain::ShowScreen(int code) {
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

bool TMain::CloseScreen(int code) {
  TScreen* screen = Screen(code);
  if (screen) {
    if (!screen->CloseQuery()) return false;
    screen->Closing();
    if (code == AddressBookScreen || code == ItemScreen) {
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
  const bool mayPush = closed && screen->MayPush();
  setUpdatesEnabled(false);
  if (closed) {
    if (mayPush) {
      ShowScreen(code);
      try {
        FormStack.Push(code);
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
  UpdateCommands();
  UpdateTitle();
  setUpdatesEnabled(true);
}

void TMain::CloseAllScreens() {
  // A screen that refuses is asked again: the loop ends only when every screen has closed.
  while (TopScreen() != NoScreen) {
    SidebarEntry(TSidebarEntry::Close).SetEntryEnabled(true);
    RunSidebarCommand(static_cast<int>(TSidebarEntry::Close));
  }
}

void TMain::SetSidebarCaptions(int code) {
  const TScreenState state = Screen(code) ? Screen(code)->State() : TScreenState{};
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

bool TMain::SidebarCommandEnabled(int number) const {
  if (number >= 0 && number <= static_cast<int>(TSidebarEntry::Close))
    return SidebarEntries[number]->EntryEnabled();
  switch (number) {
    case WebCommand:
    case WebHelpCommand: return KeyboardActions[number]->isEnabled();
    case ExitCommand: return SidebarEntries[static_cast<int>(TSidebarEntry::Exit)]->EntryEnabled();
    case HelpCommand: return SidebarEntries[static_cast<int>(TSidebarEntry::Help)]->EntryEnabled();
    default: return false;
  }
}

void TMain::RunSidebarEntry(TSidebarEntry entry) {
  switch (entry) {
    case TSidebarEntry::AddImage:
      if (!SidebarEntry(entry).EntryEnabled()) return;
      SendToTopScreen(TCommand::AttachImage);
      return;
    case TSidebarEntry::Help: RunSidebarCommand(HelpCommand); return;
    case TSidebarEntry::Exit: RunSidebarCommand(ExitCommand); return;
    case TSidebarEntry::Folders:
      if (!SidebarEntry(entry).EntryEnabled()) return;
      RunSidebarCommand(0);
      // The sidebar entry (not its keyboard entry) also puts the folder list back in name
      // order.
      if (Screen(FolderScreen)) ScreenCommands[FolderScreen].Run(TCommand::SortUp);
      return;
    default: RunSidebarCommand(static_cast<int>(entry)); return;
  }
}

void TMain::RunKeyboardEntry(int number) {
  if (!KeyboardActions[number]->isEnabled()) return;
  RunSidebarCommand(number);
}

void TMain::RunSidebarCommand(int number) {
  if (!SidebarCommandEnabled(number)) return;
  const int top = TopScreen();
  TScreen* screen = Screen(top);
  const TScreenState state = screen ? screen->State() : TScreenState{};
  switch (number) {
    case 0: PushScreen(FolderScreen); break;
    case 1:
      if (top == FolderScreen) SendToTopScreen(TCommand::Open);
      break;
    case 2:
      if (top == FolderScreen || top == AddressBookScreen || (top == ItemScreen && state.Page != ImagesPage))
        SendToTopScreen(TCommand::Add);
      break;
    case 3:
      if (top != NoScreen) SendToTopScreen(TCommand::Edit);
      break;
    case 4:
      if (top == AddressBookScreen) SendToTopScreen(TCommand::Save);
      if (top == ItemScreen) SendToTopScreen(state.LabelMode ? TCommand::SaveLabels : TCommand::Save);
      break;
    case 5:
      if (top == AddressBookScreen || top == ItemScreen) SendToTopScreen(TCommand::Cancel);
      break;
    case 6:
      if (top == ItemScreen && state.Page == ImagesPage)
        SendToTopScreen(TCommand::RemoveImage);
      else if (top != NoScreen)
        SendToTopScreen(TCommand::Delete);
      break;
    case 7:
      if (CloseScreen(top)) {
        FormStack.Pop();
        ShowScreen(TopScreen());
      }
      UpdateCommands();
      break;
    case WebCommand: OpenWebPage(Desktop, HomePage); break;
    case WebHelpCommand: OpenWebPage(Desktop, QString::fromLatin1(HelpPageAddress)); break;
    case ExitCommand: ExitProgram(); break;
    case HelpCommand:
      // An hourglass left over from earlier work must not stay over the guide.
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
      Dispatch(TCommand::TableOfContents);
      break;
    default: break;
  }
}

bool TMain::RunCommand(TCommand command) {
  QAction* action = Action(command);
  if (!action || !action->isEnabled()) return false;
  Dispatch(command);
  return true;
}

void TMain::SetCommandHandler(TCommand command, std::function<void()> handler) {
  Handlers[static_cast<int>(command)] = std::move(handler);
}

void TMain::SendToTopScreen(TCommand command) {
  if (Screen(TopScreen())) ScreenCommands[TopScreen()].Run(command);
}

void TMain::Dispatch(TCommand command) {
  if (const auto& handler = Handlers[static_cast<int>(command)]) {
    handler();
    return;
  }
  using C = TCommand;
  switch (command) {
    case C::NewDatabase: NewDatabaseMenuItemClick(); break;
    case C::OpenDatabase: OpenDatabaseMenuItemClick(); break;
    case C::CloseDatabase: CloseDatabaseMenuItemClick(); break;
    case C::SaveDatabaseAs: SaveDatabaseAsMenuItemClick(); break;
    case C::LocationAndName: LocationAndNameMenuItemClick(); break;
    case C::AddressBook: PushScreen(AddressBookScreen); break;
    case C::Exit: ExitProgram(); break;
    case C::ChangeProgramName: ChangeProgramNameMenuItemClick(); break;
    case C::ChangeProgramImage: ChangeProgramImageMenuItemClick(); break;
    case C::RestoreDefaults: RestoreDefaultsMenuItemClick(); break;
    case C::About: AboutMenuItemClick(); break;
    case C::WebHelp: OpenWebPage(Desktop, QString::fromLatin1(HelpPageAddress)); break;
    // Commands of the screens: the one on top handles them.
    case C::ExportCurrentLabels:
    case C::Print:
    case C::ExportCsv:
    case C::ExportXml:
    case C::FirstRecord:
    case C::NextRecord:
    case C::PreviousRecord:
    case C::LastRecord:
    case C::Insert:
    case C::AttachImage:
    case C::RemoveImage:
    case C::LaunchPaint:
    case C::Copy:
    case C::Paste:
    case C::SortUp:
    case C::SortDown:
    case C::AdvancedSort:
    case C::Filter:
    case C::UndoSort:
    case C::RemoveFilter:
    case C::Find:
    case C::SelectColumns:
    case C::BasicReport:
    case C::BasicReportTabular:
    case C::ChangeLabels:
    case C::CreateCustomLabels: SendToTopScreen(command); break;
    // The rest (labels import and deletion, print setup, backup and restore, the user's
    // guide) are handled by the windows that provide them, through SetCommandHandler.
    default: break;
  }
}

void TMain::ReportInternalError(const QString& text) {
  Desktop.MessageBox(text, TMsgKind::Error, TButtons::OK);
}

// --- command state ----------------------------------------------------------------------------

TCommandContext TMain::CommandContext() const {
  TCommandContext context;
  context.DatabaseOpen = Db.IsOpen();
  context.Top = TopScreen();
  context.FoldersOnStack = FormStack.Contains(FolderScreen);
  context.AddressBookOnStack = FormStack.Contains(AddressBookScreen);
  if (TScreen* screen = Screen(context.Top)) context.Screen = screen->State();
  return context;
}

void TMain::ApplySidebar(const TCommandState& state) {
  for (int i = 0; i < SidebarEntryCount; ++i) SidebarEntries[i]->SetEntryEnabled(state.Sidebar[i]);
  // The keyboard entries of the sidebar commands follow their entries.
  for (int i = 0; i <= static_cast<int>(TSidebarEntry::Close); ++i)
    KeyboardActions[i]->setEnabled(state.Sidebar[i]);
}

void TMain::ApplyMenus(const TCommandState& state) {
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
  const TCommandState state = ComputeCommandState(CommandContext());
  ApplySidebar(state);
  ApplyScreenControls(state);
  ApplyMenus(state);
  UpdateTitle();
}

void TMain::UpdateMenus() {
  const TCommandState state = ComputeCommandState(CommandContext());
  ApplyMenus(state);
  // Without a database the sidebar is part of the menu state too.
  if (!Db.IsOpen()) ApplySidebar(state);
}

void TMain::EnableNoDatabaseCommands() {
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
  LabelSetName = Db.IsOpen() ? ResolveLabelSetName(Db.Connection(), StripTrailingSpaces(name))
                             : GetMessage(GenericTemplateNumber);
}

void TMain::UpdateTitle() {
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
  if (isMinimized()) return 1;
  if (isMaximized()) return 2;
  return 0;
}

void TMain::FormClose() {
  const TScreen* items = Screen(ItemScreen);
  WriteWindowSettings(Registry.IniFilePath(), CurrentWindowState(),
                      items ? items->GridColumns() : QList<TGridColumn>{});
}

void TMain::closeEvent(QCloseEvent* event) {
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
  Action(TCommand::Find)->setStatusTip(GetMessage(TopScreen() == AddressBookScreen ? 1579 : 12));
  QString shown = hint;
  if (TopScreen() == ItemScreen) {
    if (TScreen* items = Screen(ItemScreen)) {
      const int page = items->State().Page;
      if ((page == ItemsPage || page == ViewAllPage) && items->IsFieldLabelHint(hint)) shown.clear();
    }
  }
  if (shown.isEmpty()) shown = GetMessage(48);
  if (Status->SingleTextMode())
    Status->SetSingleText(shown);
  else
    Status->SetPanelText(0, shown);
  Status->show();
}

void TMain::StatusLineResize() { Status->ArrangePanels(width()); }

bool TMain::event(QEvent* event) {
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
      const QKeySequence pressed(key->keyCombination());
      for (QAction* action : ShortcutActions)
        if (action->isEnabled() && action->shortcut() == pressed) {
          event->ignore();
          return true;
        }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMain::ChangeProgramNameMenuItemClick() { Customizer->ChangeProgramName(*AddNewFolderDialog); }

void TMain::ChangeProgramImageMenuItemClick() { Customizer->ChangeProgramImage(); }

void TMain::RestoreDefaultsMenuItemClick() { Customizer->RestoreDefaults(); }

void TMain::AboutMenuItemClick() { ShowAboutBox(Registry, Desktop, this); }

void TMain::BannerLine3Click() { OpenWebPage(Desktop, HomePage); }
