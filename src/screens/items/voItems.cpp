#include "screens/items/voItems.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "widgets/voWaitCursor.h"
#include "data/db/voDatabase.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/folders/voColumnLayout.h"
#include "dialogs/voDataChangedDialog.h"
#include "data/folders/voFolderStore.h"
#include "screens/items/voColumnSelect.h"
#include "screens/items/voFilterDialog.h"
#include "screens/items/voImagesPage.h"
#include "screens/items/voSortDialog.h"
#include "data/items/voItemColumns.h"
#include "screens/items/voItemsPage.h"
#include "screens/items/voReportCommands.h"
#include "screens/items/voTotalsPage.h"
#include "dialogs/voTotalsWithProgress.h"
#include "screens/items/voViewAllPage.h"
#include "dialogs/voLabelSelector.h"
#include "data/labels/voLabelSets.h"
#include "data/labels/voLabelTemplates.h"
#include "base/TDesktop.h"
#include "shell/voStatusLine.h"

namespace {
constexpr int SaveCommand = 4;
}  // namespace

TItemForm::TItemForm(TScreenHost& host, TDesktop& desktop, TRegistry& registry, TDatabase& database,
                     QWidget* parent)
    : QWidget(parent), Host(host), Desktop(desktop), Registry(registry), Database(database), Items(database),
      RecordCommands(Items, desktop, this), CopyPasteCommands(Items, database, desktop, RecordCommands, this),
      Images(Items, database, desktop),
      Exporter(desktop, database, [this] { return ItemExportSubject(Items, Captions, Host.CurrentLabelSetName()); },
               [this] { UpdateCommands(); }) {
  setObjectName(QStringLiteral("ItemForm"));
  setAutoFillBackground(true);  // the tab row has the window's colour, not the banner's
  Items.SetCaptionSource([this](const QString& column) { return LabelForField(column); });

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setTabPosition(QTabWidget::South);
  PageControl->setDocumentMode(true);
  PageControl->tabBar()->setExpanding(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl);

  ItemsTab = new TItemsPage(Items, RecordCommands, Desktop, Registry);
  PageControl->addTab(ItemsTab, QIcon(QStringLiteral(":/icons/tabitems.svg")), QStringLiteral("&Items"));
  connect(ItemsTab, &TItemsPage::ThumbnailClicked, this, [this] { SetActivePage(ImagesPage); });

  ViewAllTab = new TViewAllPage(Items, [this](const QString& column) { return LabelForField(column); });
  PageControl->addTab(ViewAllTab, QIcon(QStringLiteral(":/icons/tabviewall.svg")), QStringLiteral("&View All"));
  connect(ViewAllTab, &TViewAllPage::RowChosen, this, [this](int row) {
    RecordCommands.MoveTo(row);
    // A refused save keeps the record being edited marked.
    ShowCurrentInGrid();
    // A save on leaving the row may re-read the rows in another order; the grid selects the
    // clicked row after this returns, so the current record is marked again afterwards.
    QMetaObject::invokeMethod(this, [this] { ShowCurrentInGrid(); }, Qt::QueuedConnection);
  });
  connect(ViewAllTab, &TViewAllPage::TypingRefused, this,
          [this](const TItemResult& result) { RecordCommands.ReportRefusal(result); });
  connect(ViewAllTab, &TViewAllPage::RowDoubleClicked, this, [this] {
    SetActivePage(ItemsPage);
    ShowRecordPosition();
    Host.UpdateCommands();
  });

  TotalsTab = new TTotalsPage(Desktop, Database);
  PageControl->addTab(TotalsTab, QIcon(QStringLiteral(":/icons/tabtotals.svg")), QStringLiteral("&Totals"));
  connect(TotalsTab, &TTotalsPage::ItemChosen, this, &TItemForm::ShowItemOfStatistics);

  ImagesTab = new TImagesPage(RecordCommands, Images);
  PageControl->addTab(ImagesTab, QIcon(QStringLiteral(":/icons/tabimages.svg")), QStringLiteral("Ima&ges"));
  ImagesTab->SetPageShowing([this](int page) { return OnTop() && ActivePage() == page; });
  Images.SetView(ImagesTab);
  connect(ImagesTab, &TImagesPage::MainThumbnailChanged, ItemsTab, &TItemsPage::ShowMainThumbNail);
  connect(ImagesTab, &TImagesPage::CommandsChanged, this, [this] { Host.UpdateCommands(); });
  // Another item current (a move, a deletion, a new order): its strip is rebuilt or dropped.
  connect(&Items, &TItemRowset::CurrentChanged, &Images, &TImageCommands::RecordChanged);
  connect(&Items, &TItemRowset::RowsReset, &Images, &TImageCommands::RecordChanged);
  connect(PageControl, &QTabWidget::currentChanged, this, &TItemForm::PageChanged);

  // The Items page shows each new current record itself; the grid follows it here.
  connect(&Items, &TItemRowset::CurrentChanged, this, [this] { ShowCurrentInGrid(); });

  ReportPrinting = std::make_unique<TReportCommands>(
      host, desktop, database, Items, *this, [this] { return FieldLabels(); },
      [this] {
        ShowRecordPosition();
        ShowEditState();
      });

  // The labels are never blank: "Generic" until a folder names its own.
  ApplyTemplateLabels(0);
  StyleLinkLabels();
}

TItemForm::~TItemForm() = default;

void TItemForm::AttachDialogs(const TItemDialogs& dialogs) {
  Dialogs = dialogs;
  if (TDataChangedDialog* dialog = Dialogs.DataChanged)
    RecordCommands.SetDataChangedQuestion([dialog](const QString& prompt) { return dialog->AskDataChanged(prompt); });
  if (TSortDialog* sort = Dialogs.Sort)
    sort->SetActions(
        [this](const QString& caption, bool descending) { RecordCommands.SortItems(FieldForLabel(caption), descending); },
        [this] { RecordCommands.SortByEntryOrder(); });
  if (TFilterDialog* filter = Dialogs.Filter) {
    filter->SetActions(
        [this](const QList<TFilterRow>& rows) {
          return RecordCommands.ApplyFilter(rows, [this](const QString& caption) { return FieldForLabel(caption); });
        },
        [this] { RecordCommands.RemoveFilter(); });
    connect(&Items, &TItemRowset::FilterRemoved, filter, &TFilterDialog::ResetFilterRows);
  }
}

const QStringList& TItemForm::DataFieldNames() const { return ItemsTab->DataFieldNames(); }

QWidget* TItemForm::FieldControl(const QString& column) const { return ItemsTab->FieldControl(column); }

QString TItemForm::ControlText(const QString& column) const { return ItemsTab->ControlText(column); }

// --- the folder ------------------------------------------------------------------------------------------

bool TItemForm::OpenFolder(int key, const QString& name) { return OpenFolder(qint64(key), name); }

bool TItemForm::OpenFolder(qint64 key, const QString& name) { return RecordCommands.OpenFolder(key, name); }

// --- what the record commands ask of the screen ------------------------------------------------------

bool TItemForm::OnTop() const { return Host.TopScreen() == ItemScreen; }

bool TItemForm::FieldsShowing() const { return ActivePage() == ItemsPage; }

bool TItemForm::GridShowing() const { return ActivePage() == ViewAllPage; }

// Typing in the grid is handed over cell by cell; the fields hold only what the Items page shows.
// While the page changes, the page being left is the one typed into.
bool TItemForm::HandOverTyping() {
  return (ChangingPage ? Page : ActivePage()) == ViewAllPage || ItemsTab->CommitFields();
}

void TItemForm::FocusField(const QString& column, bool selectAll) {
  if (ActivePage() == ItemsPage) ItemsTab->FocusField(column, selectAll);
}

// The field to mend is on the Items page; a page change in progress lands there itself.
void TItemForm::TurnToFields() {
  if (ChangingPage) return;
  const bool fromGrid = ActivePage() == ViewAllPage;
  // The save that sends us here was just refused: leaving the page must not try it again.
  TurningToFields = true;
  SetActivePage(ItemsPage);
  TurningToFields = false;
  // What was typed into the grid shows in the fields to mend.
  if (fromGrid) ItemsTab->ShowRecord();
}

void TItemForm::ReportingRefusal(bool reporting) { ItemsTab->SetReporting(reporting); }

void TItemForm::Busy(bool busy) {
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void TItemForm::FolderOpened(const QString& name) { setWindowTitle(name); }

void TItemForm::ShowRecord() { ItemsTab->ShowRecord(); }

void TItemForm::ResetFieldColours() { ItemsTab->ResetFieldColours(); }

void TItemForm::HideMainThumbNail() { ItemsTab->HideMainThumbNail(); }

void TItemForm::ShowMainThumbNail() { Images.ShowMainThumbNail(); }

// A paste refreshes the commands once, when its record is complete.
void TItemForm::UpdateCommands() {
  if (!CopyPasteCommands.PasteInProgress()) Host.UpdateCommands();
}

void TItemForm::TotalsComputed(const TTotalsResult& totals) { TotalsTab->ShowTotals(FolderName(), totals); }

void TItemForm::ShowRecordPosition() {
  const int position = Items.CurrentIndex() + 1;
  ItemsTab->ShowPosition(position, Items.RecordCount());
  ImagesTab->ShowPosition(position, Items.RecordCount());
  ViewAllTab->ShowSortArrow();  // the order is known only once the rows are read
  if (!OnTop()) return;
  QString text;
  if (ActivePage() != TotalsPage) {
    text = Items.RecordPositionText();
    if (Items.IsFilterOn()) text += QStringLiteral(" (Filter = On)");
    // Empty fields of a row that could not be read must not pass for its values.
    if (const QString unread = Items.CurrentRecord().ReadError(); !unread.isEmpty()) text += QStringLiteral(" - ") + unread;
  }
  Host.StatusLine().SetPanelText(1, text);
}

void TItemForm::ShowEditState() {
  if (!OnTop()) return;
  Host.StatusLine().SetPanelText(2, ActivePage() == TotalsPage ? QString() : EditStateText(Items.State()));
}

void TItemForm::ComputeTotals() {
  // The totals, or why there are none, have been shown.
  (void)RecordCommands.ComputeTotals(
      [this](qint64 folderKey) { return ComputeFolderTotalsWithProgress(Desktop, Database, folderKey); });
  ShowRecordPosition();
  ShowEditState();
  // The charts follow the lines, under the filter in force, without holding the page up.
  TotalsTab->StartStatistics(FolderKey(), {Items.CurrentWhere(), Items.CurrentParameters()}, Items.IsFilterOn(),
                             Captions);
}

void TItemForm::ShowItemOfStatistics(qint64 itemKey) {
  const int row = Items.IndexOfKey(itemKey);
  if (row < 0) {
    Desktop.MessageBox(QStringLiteral("This item is no longer among the folder's items."), TMsgKind::Information,
                       TButtons::OK);
    return;
  }
  SetActivePage(ItemsPage);
  RecordCommands.MoveTo(row);
}

// --- labels ---------------------------------------------------------------------------------------

void TItemForm::ResolveLabels() {
  const QString labelSet = Host.CurrentLabelSetName();
  const int number = FindMessageNumber(labelSet);
  if (IsTemplateFirstNumber(number)) {
    ApplyTemplateLabels(number);
    return;
  }
  // A custom set, or a name that only happens to be some other text of the catalogue: such a
  // text is no template, and applying it as one would put stray texts on the labels.
  QString error;
  if (Database.IsOpen() && ReadCustomLabelSet(Database.Connection(), labelSet, &error)) {
    ApplyCustomLabels(labelSet);
    return;
  }
  if (!error.isEmpty()) {
    // Unread is not missing: the folder keeps its set's name, and the user learns why the
    // labels are the general ones this time.
    Desktop.MessageBox(QStringLiteral("The labels of the set \"%1\" could not be read, so the general labels are "
                                      "shown. The database reported: %2")
                           .arg(labelSet, error),
                       TMsgKind::Error, TButtons::OK);
    SetLabelCaptions(TemplateCaptions(GenericTemplateNumber));
    RefreshViewAllColumns();
    StyleLinkLabels();
    ItemsTab->FitCaptions();
    return;
  }
  ApplyTemplateLabels(0);
}

void TItemForm::SetLabelCaptions(const QStringList& captions) { Captions = ItemsTab->SetLabelCaptions(captions); }

void TItemForm::ApplyTemplateLabels(int first) {
  if (first == 0) first = GenericTemplateNumber;
  Host.SetCurrentLabelSetName(TemplateCategoryName(first));
  Host.UpdateTitle();
  SetLabelCaptions(TemplateCaptions(first));
  RefreshViewAllColumns();
  StyleLinkLabels();
  ItemsTab->FitCaptions();
}

void TItemForm::ApplyCustomLabels(const QString& name) {
  if (!Database.IsOpen() || !TableExists(QStringLiteral("CustomLabels"))) return;
  std::optional<QStringList> captions;
  {
    TWaitCursor wait;
    captions = ReadCustomLabelSet(Database.Connection(), name);
  }
  // A set that is not there leaves the labels as they were.
  if (captions) SetLabelCaptions(*captions);
  RefreshViewAllColumns();
  StyleLinkLabels();
  ItemsTab->FitCaptions();
}

QString TItemForm::LabelForField(const QString& column) const { return ::LabelForField(Captions, column); }

QString TItemForm::FieldForLabel(const QString& caption) const { return ::FieldForLabel(Captions, caption); }

void TItemForm::StyleLinkLabels() {
  for (QLabel* label : ItemsTab->Captions()) StyleScreenLabel(label);
  for (QLabel* label : TotalsTab->Captions()) StyleScreenLabel(label);
}

void TItemForm::ChangeLabelsMenuItemClick() {
  if (!Dialogs.LabelSelector || !Database.IsOpen()) return;
  const QString name = Dialogs.LabelSelector->ChooseLabelSet();
  if (name.isEmpty()) return;
  // Stored first: labels that changed on screen but not in the folder would come back wrong
  // the next time the folder is opened.
  TFolderStore folders(Database);
  if (!folders.SetLabelSet(int(FolderKey()), name)) {
    Desktop.MessageBox(folders.LastError(), TMsgKind::Error, TButtons::OK);
    return;
  }
  Host.SetCurrentLabelSetName(name);
  ResolveLabels();
  Host.UpdateTitle();
  Host.UpdateCommands();
}

bool TItemForm::TableExists(const QString& name) const {
  return Database.IsOpen() && ::TableExists(Database.Connection(), name);
}

void TItemForm::OpenCustomLabels() {
  if (Items.State() != TRowsetState::Browse) return;
  TItemResult reread;
  {
    TWaitCursor wait;
    reread = Items.RequeryItems();
  }
  RecordCommands.ReportRefusal(reread);
}

void TItemForm::RefreshViewAllColumns() {
  if (!ViewAllTab) return;
  LoadColumns();
  ViewAllTab->RefreshTitles();
}

// --- View All arrangement, sort, filter and find ---------------------------------------------------

void TItemForm::LoadColumns() {
  if (!Database.IsOpen() || Items.State() == TRowsetState::Inactive) return;
  std::optional<TFolderLayout> layout;
  {
    TWaitCursor wait;
    layout = LoadColumnLayout(Database.Connection(), int(FolderKey()));
  }
  if (!layout) return;
  ViewAllTab->ApplyLayout(*layout);
  LayoutFolder = FolderKey();
}

void TItemForm::SaveColumns() {
  // Written to the folder it was read from, whatever is current elsewhere.
  if (LayoutFolder == 0 || !Database.IsOpen()) return;
  QString error;
  bool saved = false;
  {
    TWaitCursor wait;
    saved = SaveColumnLayout(Database.Connection(), int(LayoutFolder), ViewAllTab->Layout(), &error);
  }
  if (!saved)
    Desktop.MessageBox(QStringLiteral("The arrangement of the View All columns could not be stored. The database "
                                      "reported: ") + error,
                       TMsgKind::Error, TButtons::OK);
}

void TItemForm::SelectColumns() {
  if (!Dialogs.SelectColumns) return;
  Dialogs.SelectColumns->ShowFor(*ViewAllTab, [this] {
    QString error;
    if (!SaveDefaultColumns(Database.Connection(), int(FolderKey()), &error)) {
      Desktop.MessageBox(error, TMsgKind::Error, TButtons::OK);
      return;
    }
    RefreshViewAllColumns();
  });
}

void TItemForm::ShowSortDialog() {
  if (Dialogs.Sort) Dialogs.Sort->ShowSortDialog(FieldLabels());
}

void TItemForm::ShowFilterDialog() {
  if (Dialogs.Filter) Dialogs.Filter->ShowFilterDialog(FieldLabels());
}

void TItemForm::ShowFindDialog() {
  if (Dialogs.Find) Dialogs.Find->ShowFor(*this);
}

bool TItemForm::CanFind() const {
  return OnTop() && Items.State() == TRowsetState::Browse && (ActivePage() == ItemsPage || ActivePage() == ViewAllPage);
}

QList<qint64> TItemForm::Search(const QString& text) { return RecordCommands.Search(text, DataFieldNames()); }

void TItemForm::ShowHit(qint64 key, const QString& text) {
  RecordCommands.ShowHit(key);
  ItemsTab->HighlightMatches(text);
}

void TItemForm::ClearHighlights() { ResetFieldColours(); }

QRect TItemForm::FindArea() const {
  if (ActivePage() == ViewAllPage) return ViewAllTab->RowsArea();
  return ItemsTab->FieldsArea();
}

// --- pages -----------------------------------------------------------------------------------------------

int TItemForm::ActivePage() const { return PageControl->currentIndex(); }

void TItemForm::SetActivePage(int page) { PageControl->setCurrentIndex(page); }

void TItemForm::PageChanged(int page) {
  if (ChangingPage) return;  // a page set while a change is being handled
  ChangingPage = true;
  LeavePage(Page);
  // A record the save refused is mended on the Items page, where its fields are.
  if (Items.IsEditing() && page != ItemsPage) {
    page = ItemsPage;
    PageControl->setCurrentIndex(ItemsPage);
    if (Items.State() != TRowsetState::Inactive) FocusField(QStringLiteral("FItem"), false);
  }
  Page = page;
  EnterPage(page);
  ChangingPage = false;
  if (OnTop()) {
    Host.UpdateCommands();
    Host.SetSidebarCaptions(ItemScreen);
  }
}

void TItemForm::LeavePage(int page) {
  // Changing the page stores the record being edited, as the Save command does.
  if (Items.IsEditing() && OnTop() && !TurningToFields) Host.RunSidebarCommand(SaveCommand);
  if (page == ViewAllPage) SaveColumns();
  if (page == TotalsPage) TotalsTab->StopStatistics();
}

void TItemForm::EnterPage(int page) {
  if (!OnTop()) return;
  TStatusLine& status = Host.StatusLine();
  switch (page) {
    case ItemsPage:
      status.SetSingleTextMode(false);
      ShowRecordPosition();
      ShowEditState();
      ShowMainThumbNail();
      break;
    case ViewAllPage:
      LoadColumns();
      status.SetSingleTextMode(false);
      ShowRecordPosition();
      ShowEditState();
      ShowCurrentInGrid();
      ViewAllTab->FocusGrid();
      break;
    case TotalsPage:
      // Only the hint shows; it carries over from the panel it was in.
      status.SetSingleText(status.PanelText(0).isEmpty() ? GetMessage(48) : status.PanelText(0));
      status.SetSingleTextMode(true);
      status.SetPanelText(1, QString());
      status.SetPanelText(2, QString());
      ComputeTotals();
      break;
    case ImagesPage:
      status.SetSingleTextMode(false);
      ShowRecordPosition();
      ShowEditState();
      Images.RefreshThumbnails();
      break;
    default: break;
  }
}

void TItemForm::ShowCurrentInGrid() {
  if (ActivePage() != ViewAllPage) return;
  ViewAllTab->ShowCurrent(Items.CurrentIndex());
}

// --- TScreen ------------------------------------------------------------------------------------------

void TItemForm::BeforeShow() { ResolveLabels(); }

void TItemForm::AfterShow() {
  SetActivePage(ItemsPage);
  ShowRecordPosition();
  ShowEditState();
  ShowMainThumbNail();
  Host.UpdateCommands();
}

// Opening a folder shows the screen before it is on the stack: the status texts and the first
// item's small picture (only read for a screen on top) follow now.
void TItemForm::Pushed() {
  ShowRecordPosition();
  ShowEditState();
  ShowMainThumbNail();
  Host.UpdateCommands();
}

void TItemForm::Closing() {
  TotalsTab->StopStatistics();
  LeaveLabelEditor();
  SaveColumns();
  if (Dialogs.Find) Dialogs.Find->Release(*this);
  ResetFieldColours();
  Images.Invalidate();
}

// Leaving the page stores the arrangement; ending the program on it must too.
void TItemForm::ProgramClosing() {
  if (ActivePage() == ViewAllPage) SaveColumns();
}

TScreenState TItemForm::State() const {
  TScreenState state;
  state.Browsing = Items.State() == TRowsetState::Browse;
  state.Editing = Items.IsEditing();
  state.Rows = Items.RecordCount() > 0;
  state.Page = ActivePage();
  state.Position = Items.CurrentIndex() + 1;
  state.Count = Items.RecordCount();
  state.LabelMode = EditingLabels;
  state.RecordCopied = CopyPasteCommands.HasCopiedRecord();
  state.ItemHasPictures = Images.CurrentItemHasImages();
  state.ViewerHasPictures = !Images.Thumbnails().isEmpty();
  if (state.Page == ImagesPage) {
    state.PictureSelected = Images.HasSelectedPicture();
    state.PictureReadable = state.PictureSelected && Images.SelectedPictureReadable();
  }
  state.Exporting = Exporter.Running();
  return state;
}

bool TItemForm::IsFieldLabelHint(const QString& hint) const { return ItemsTab->IsFieldLabelHint(hint); }

QList<TGridColumn> TItemForm::GridColumns() const { return ViewAllTab->GridColumns(); }

void TItemForm::ApplyControls(const TScreenControls& controls) {
  ItemsTab->ApplyControls(controls.Navigator, controls.BuySell, controls.Calendar);
  // The Images page's own navigator is no command of the main window: it moves while browsing.
  ImagesTab->SetNavigatorEnabled(Items.State() == TRowsetState::Browse);
  // Off while the labels are edited (on the Items page), so no page change can take the user
  // out of the editor.
  for (int page = ViewAllPage; page <= ImagesPage; ++page)
    if (EditingLabels || controls.EnablePages) PageControl->setTabEnabled(page, !EditingLabels);
}

void TItemForm::RegisterCommands(TCommandHandlers& handlers) {
  handlers.On(TCommand::Add, [this] { AddRecord(); });
  handlers.On(TCommand::Edit, [this] { EditRecord(); });
  handlers.On(TCommand::Save, [this] { SaveRecord(); });
  handlers.On(TCommand::Cancel, [this] { EditingLabels ? LeaveLabelEditor() : CancelRecord(); });
  handlers.On(TCommand::Delete, [this] { DeleteRecord(); });
  handlers.On(TCommand::FirstRecord, [this] { FirstRecord(); });
  handlers.On(TCommand::PreviousRecord, [this] { PriorRecord(); });
  handlers.On(TCommand::NextRecord, [this] { NextRecord(); });
  handlers.On(TCommand::LastRecord, [this] { LastRecord(); });
  handlers.On(TCommand::ChangeLabels, [this] { ChangeLabelsMenuItemClick(); });
  handlers.On(TCommand::Copy, [this] { CopyRecord(); });
  handlers.On(TCommand::Paste, [this] { PasteRecord(); });
  handlers.On(TCommand::Insert, [this] { InsertRecord(); });
  handlers.On(TCommand::CreateCustomLabels, [this] { CreateCustomLabelsMenuItemClick(); });
  handlers.On(TCommand::SaveLabels, [this] { SaveCustomLabels(); });
  handlers.On(TCommand::ExportCurrentLabels, [this] { ExportCurrentLabelsMenuItemClick(); });
  handlers.On(TCommand::AttachImage, [this] { Images.AttachImages(); });
  handlers.On(TCommand::RemoveImage, [this] { Images.RemoveSelectedImage(); });
  handlers.On(TCommand::LaunchPaint, [this] { Images.OpenInPaint(); });
  handlers.On(TCommand::SortUp, [this] { RecordCommands.SortItems(QStringLiteral("FItem"), false); });
  handlers.On(TCommand::SortDown, [this] { RecordCommands.SortItems(QStringLiteral("FItem"), true); });
  handlers.On(TCommand::UndoSort, [this] { RecordCommands.SortByEntryOrder(); });
  handlers.On(TCommand::AdvancedSort, [this] { ShowSortDialog(); });
  handlers.On(TCommand::Filter, [this] { ShowFilterDialog(); });
  handlers.On(TCommand::RemoveFilter, [this] { RecordCommands.RemoveFilter(); });
  handlers.On(TCommand::Find, [this] { ShowFindDialog(); });
  handlers.On(TCommand::SelectColumns, [this] { SelectColumns(); });
  handlers.On(TCommand::ExportCsv, [this] { Exporter.CSVFormatClick(); });
  handlers.On(TCommand::ExportXml, [this] { Exporter.XMLFormatClick(); });
  handlers.On(TCommand::BasicReport, [this] { ReportPrinting->PrintBasicReport(); });
  handlers.On(TCommand::BasicReportTabular, [this] { ReportPrinting->PrintTabularReport(); });
  handlers.On(TCommand::Print, [this] { ReportPrinting->PrintItemScreen(); });
}
