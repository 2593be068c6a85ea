#pragma once
// The item screen, screen 3 of the main window: the items of one folder, one at a time on the
// "&Items" page, all of them on "&View All", summed up on "&Totals" and with their pictures on
// "Ima&ges". This window is the coordinator: it owns the rowset, the record commands and the
// four pages, keeps the status line and the command states in step, turns the pages and
// names the fields by the folder's label set. The record rules live in TItemRowset and
// TItemRecordCommands; each page only shows and forwards.
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "widgets/voFindDialog.h"
#include "dialogs/voExportCommands.h"
#include "shell/TScreen.h"
#include "shell/TScreen.h"
#include "screens/items/voCopyPasteCommands.h"
#include "screens/items/voItemRecordCommands.h"
#include "data/items/voItemRowset.h"
#include "screens/items/voImageCommands.h"

class QTabWidget;
class TDataChangedDialog;
class TGetCollectionOf;
class TFilterDialog;
class TSelectColumnsDialog;
class TSortDialog;
class TDatabase;
class TDesktop;
class TImagesPage;
class TItemsPage;
class TLabelSelector;
class TRegistry;
class TReportCommands;
class TTotalsPage;
class TViewAllPage;

// The dialogs the item screen asks with; they are made after it, so they arrive later.
struct TItemDialogs {
  TDataChangedDialog* DataChanged = nullptr;
  TLabelSelector* LabelSelector = nullptr;
  TGetCollectionOf* GetCollectionOf = nullptr;
  TSelectColumnsDialog* SelectColumns = nullptr;
  TSortDialog* Sort = nullptr;
  TFilterDialog* Filter = nullptr;
  TFindDialog* Find = nullptr;
};

class TItemForm : public QWidget, public TScreen, public TFolderOpener, private TItemRecordView, private TFindTarget {
  Q_OBJECT
public:
  TItemForm(TScreenHost& host, TDesktop& desktop, TRegistry& registry, TDatabase& database,
            QWidget* parent = nullptr);
  ~TItemForm() override;

  void AttachDialogs(const TItemDialogs& dialogs);

  // --- the folder ----------------------------------------------------------------------------
  // Loads a folder's items, unfiltered, in data-entry order, with its first item current.
  // The folder list pushes the screen afterwards. False (after telling the user) when the
  // items could not be read; the screen then keeps the folder it had.
  bool OpenFolder(qint64 key, const QString& name);
  // The folder list's way in: the folder with the name of its label set.
  bool OpenFolder(int key, const QString& name) override;
  qint64 FolderKey() const { return Items.FolderKey(); }
  QString FolderName() const { return Items.FolderName(); }
  TItemRowset& Rowset() { return Items; }
  const TItemRowset& Rowset() const { return Items; }
  TItemRecordCommands& Commands() { return RecordCommands; }
  TCopyPasteCommands& CopyPaste() { return CopyPasteCommands; }
  TImageCommands& ImageCommands() { return Images; }
  TExportCommands& Exports() { return Exporter; }
  // The two reports and "&Print" of this screen.
  TReportCommands& Reports() { return *ReportPrinting; }
  // The columns bound to the 27 edit boxes and the memo (the state box is not one).
  const QStringList& DataFieldNames() const;

  // --- record commands (see TItemRecordCommands) ---------------------------------------------
  void AddRecord() { RecordCommands.AddRecord(); }
  void EditRecord() { RecordCommands.EditRecord(); }
  bool SaveRecord() { return RecordCommands.SaveRecord(); }
  void CancelRecord() { RecordCommands.CancelRecord(); }
  void DeleteRecord() { RecordCommands.DeleteRecord(); }
  void FirstRecord() { RecordCommands.FirstRecord(); }
  void PriorRecord() { RecordCommands.PriorRecord(); }
  void NextRecord() { RecordCommands.NextRecord(); }
  void LastRecord() { RecordCommands.LastRecord(); }
  void CopyRecord() { CopyPasteCommands.CopyRecord(); }
  bool PasteRecord() { return CopyPasteCommands.PasteRecord(); }
  void InsertRecord() { CopyPasteCommands.InsertRecord(); }
  // Save, discard or stay, when the record holds unsaved changes.
  bool FormCloseQuery() { return RecordCommands.FormCloseQuery(); }

  void ShowRecordPosition() override;
  void ShowEditState() override;
  void ResetFieldColours() override;
  void ShowMainThumbNail() override;
  // The Totals page's five lines for the open folder, then its charts.
  void ComputeTotals();
  // A row of the Totals page's top items: that item on the Items page.
  void ShowItemOfStatistics(qint64 itemKey);

  // --- labels --------------------------------------------------------------------------------
  // The label set the open folder names; unknown names fall back to "Generic".
  // Looks the current name up and applies its template or custom set.
  void ResolveLabels();
  void ApplyTemplateLabels(int first);
  void ApplyCustomLabels(const QString& name);
  const QStringList& FieldLabels() const { return Captions; }
  QString LabelForField(const QString& column) const;
  QString FieldForLabel(const QString& caption) const;
  void StyleLinkLabels();
  void ChangeLabelsMenuItemClick();
  bool TableExists(const QString& name) const;
  // The custom sets changed: the folder's items are read again when a folder is open.
  void OpenCustomLabels();
  void RefreshViewAllColumns();

  // --- custom label sets (voItemFormLabels.cpp) ------------------------------------------------
  // The label editor: an edit box in place of each caption, the fields hidden.
  void StartLabelEditor();
  // Back to the captions as they were; nothing is stored.
  void LeaveLabelEditor();
  bool LabelEditorActive() const { return EditingLabels; }
  // The texts of the editor's 28 boxes in label-index order.
  QStringList LabelEditorTexts() const;
  // Asks the set's name, stores it, names it in the open folder and applies it.
  bool SaveCustomLabels();
  void CreateCustomLabelsMenuItemClick();
  void ExportCurrentLabelsMenuItemClick();
  // --- View All arrangement, sort, filter and find ----------------------------------------------
  // The open folder's arrangement into the grid, and the grid's back into that folder.
  void LoadColumns();
  void SaveColumns();
  void SelectColumns();
  void ShowSortDialog();
  void ShowFilterDialog();
  // The Find command: the shared dialog searches this screen.
  void ShowFindDialog();

  // --- pages -----------------------------------------------------------------------------------
  int ActivePage() const;
  void SetActivePage(int page);
  // The control that edits a column (a line edit, the state box or the memo), or null.
  QWidget* FieldControl(const QString& column) const;
  // What a control shows now.
  QString ControlText(const QString& column) const;

  // --- TScreen ---------------------------------------------------------------------------------
  QWidget& Widget() override { return *this; }
  QString Caption() const override { return windowTitle(); }
  void BeforeShow() override;
  void AfterShow() override;
  void Pushed() override;
  bool CloseQuery() override { return FormCloseQuery(); }
  void Closing() override;
  void ProgramClosing() override;
  TScreenState State() const override;
  bool IsFieldLabelHint(const QString& hint) const override;
  QList<TGridColumn> GridColumns() const override;
  void ApplyControls(const TScreenControls& controls) override;
  void RegisterCommands(TCommandHandlers& handlers) override;

private:
  // --- TItemRecordView: what the record commands ask of the screen ---------------------------
  bool FieldsShowing() const override;
  bool GridShowing() const override;
  bool HandOverTyping() override;
  void FocusField(const QString& column, bool selectAll) override;
  void TurnToFields() override;
  void ReportingRefusal(bool reporting) override;
  void Busy(bool busy) override;
  void FolderOpened(const QString& name) override;
  void ShowRecord() override;
  void HideMainThumbNail() override;
  void UpdateCommands() override;
  void TotalsComputed(const TTotalsResult& totals) override;

  // --- TFindTarget ---------------------------------------------------------------------------
  bool CanFind() const override;
  QList<qint64> Search(const QString& text) override;
  void ShowHit(qint64 key, const QString& text) override;
  void ClearHighlights() override;
  QRect FindArea() const override;

  void SetLabelCaptions(const QStringList& captions);
  void PageChanged(int page);
  void LeavePage(int page);
  void EnterPage(int page);
  bool OnTop() const;
  void ShowCurrentInGrid();

  TScreenHost& Host;
  TDesktop& Desktop;
  TRegistry& Registry;
  TDatabase& Database;
  TItemRowset Items;
  TItemRecordCommands RecordCommands;
  TCopyPasteCommands CopyPasteCommands;
  TImageCommands Images;
  TExportCommands Exporter;
  TItemDialogs Dialogs;
  std::unique_ptr<TReportCommands> ReportPrinting;

  QTabWidget* PageControl = nullptr;
  TItemsPage* ItemsTab = nullptr;
  TViewAllPage* ViewAllTab = nullptr;
  TTotalsPage* TotalsTab = nullptr;
  TImagesPage* ImagesTab = nullptr;

  QStringList Captions;   // FieldLabels
  int Page = 0;           // the page shown before the current change
  bool ChangingPage = false;
  bool TurningToFields = false;  // a refused save is turning to the Items page
  bool EditingLabels = false;  // LabelEditorActive
  qint64 LayoutFolder = 0;  // the folder whose arrangement the grid holds
};
