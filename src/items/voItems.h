#pragma once
// The item screen, screen 3 of the main window: the items of one folder, one at a time on the
// "&Items" page, all of them on "&View All", summed up on "&Totals" and with their pictures on
// "Ima&ges". The rules live in TItemRowset and the label tables; this window binds them to its
// controls, names the fields by the folder's label set and asks the user through TDesktop.
#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>

#include "shell/TScreen.h"
#include "folders/voFolder.h"
#include "items/voItemRowset.h"
#include "items/voItemWidgets.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QTableView;
class QToolButton;
class TCalendarDialog;
class TDataChangedDialog;
class TDatabase;
class TDesktop;
class TItemGridModel;
class TLabelSelector;
class TPictureBox;
class TRegistry;

// The dialogs the item screen asks with; they are made after it, so they arrive later.
struct TItemDialogs {
  TDataChangedDialog* DataChanged = nullptr;
  TLabelSelector* LabelSelector = nullptr;
};

class TItemForm : public QWidget, public TScreen, public TFolderOpener {
  Q_OBJECT
public:
  TItemForm(TScreenHost& host, TDesktop& desktop, TRegistry& registry, TDatabase& database,
            QWidget* parent = nullptr);
  ~TItemForm() override;

  void AttachDialogs(const TItemDialogs& dialogs) { Dialogs = dialogs; }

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
  // The columns bound to the 27 edit boxes and the memo (the state box is not one).
  const QStringList& DataFieldNames() const { return FieldNames; }

  // --- record commands ---------------------------------------------------------------------
  void AddRecord();
  void EditRecord();
  // False when the record was refused or could not be stored; it then stays in editing with
  // everything the user typed.
  bool SaveRecord();
  void CancelRecord();
  void DeleteRecord();
  void FirstRecord();
  void PriorRecord();
  void NextRecord();
  void LastRecord();
  // Save, discard or stay, when the record holds unsaved changes.
  bool FormCloseQuery();

  void ShowRecordPosition();
  void ShowEditState();
  void ResetFieldColours();
  void ShowMainThumbNail();
  // The Totals page's five lines for the open folder.
  void ComputeTotals();
  void GoogleSearchClick();
  void BuySellImageClick();
  void BuySellClick();
  void CalendarSpeedButtonClick();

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
  void SendMailToField(int labelIndex);
  void OpenWebPageOfField(int labelIndex);
  void ChangeLabelsMenuItemClick();
  bool TableExists(const QString& name) const;
  // Creates CustomLabels when a database lacks it; false (after telling the user) on failure.
  bool EnsureCustomLabelsTable();
  // The custom sets changed: the folder's items are read again when a folder is open.
  void OpenCustomLabels();
  void RefreshViewAllColumns();

  // --- pages and layout ------------------------------------------------------------------------
  int ActivePage() const;
  void SetActivePage(int page);

  // --- controls, by their design names -----------------------------------------------------------
  QTabWidget* PageControl;
  std::array<TClickLabel*, 28> Labels{};  // Label1 .. Label28
  QComboBox* FState;
  QPlainTextEdit* DBMemo;
  QToolButton* CalendarSpeedButton;
  TItemNavigator* DBNavigator;
  TItemNavigator* ImageNavigator;
  TClickLabel* BuySellImage;
  TClickLabel* BuySell;
  TClickLabel* GoogleSearch;
  TClickLabel* GoogleLabel;
  TPictureBox* MainThumbNail;
  QTableView* DBGrid;
  QLabel* FolderNameLabel;
  QLabel* TotalRecordsLabel;
  QLabel* TotalItemsLabel;
  QLabel* TotalCostLabel;
  QLabel* TotalEstimatedValueLabel;
  QWidget* ItemsBlock;   // the four panels of the Items page, centred as one
  QWidget* TotalsSubPanel;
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
  TScreenState State() const override;
  bool IsFieldLabelHint(const QString& hint) const override;
  QList<TGridColumn> GridColumns() const override;
  void ApplyControls(const TScreenControls& controls) override;
  void RegisterCommands(TCommandHandlers& handlers) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The text of the field under a label, for its mail or web link.
  QString LinkedFieldText(int labelIndex) const;
  struct TBinding {
    QWidget* Control = nullptr;
    QString Column;
    int LabelIndex = 0;  // 0 for the second address line
    int Kind = 0;
    int Limit = 0;  // most characters typed; 0 when the control has no limit of its own
  };

  void BuildItemsPage();
  void BuildViewAllPage();
  void BuildTotalsPage();
  void BuildImagesPage();
  QWidget* MakeField(const struct TFieldDesign& design, QWidget* panel);
  const TBinding* BindingOf(const QWidget* control) const;
  const TBinding* BindingOf(const QString& column) const;

  // Fills every control from the current record; typing is possible only while editing.
  void ShowRecord();
  void ShowField(const TBinding& binding, const TItemRecord& record, bool editing);
  void SetFieldsEditable(bool editable);
  void SetFieldColour(QWidget* control, bool highlighted);
  // Hands what a control shows to the record; false (after telling the user, with the focus
  // back in the control) when the value was refused.
  bool CommitField(const TBinding& binding);
  bool CommitFields();
  void ReportRefusal(const TItemResult& result);
  void FocusField(const QString& column, bool selectAll = false);
  void AfterMove();
  void Navigate(TItemNavigator::TButtonKind kind);
  void LabelClicked(TClickLabel* label);
  void SetLabelCaptions(const QStringList& captions);
  // Lays the Items page out again at once for captions of a new width or font.
  void FitCaptions();

  void PageChanged(int page);
  void LeavePage(int page);
  void EnterPage(int page);
  bool OnTop() const;
  void GridCurrentRowChanged(int row);
  void ShowCurrentInGrid();

  TScreenHost& Host;
  TDesktop& Desktop;
  TRegistry& Registry;
  TDatabase& Database;
  TItemRowset Items;
  TItemDialogs Dialogs;
  TCalendarDialog* CalendarDialog;
  TStateValidator* StateValidator = nullptr;
  TItemGridModel* GridModel;
  QScrollArea* ItemsScroll;

  QList<TBinding> Bindings;
  QStringList FieldNames;
  QStringList Captions;           // FieldLabels
  QList<QLabel*> ScreenLabels;    // every label of the screen, in component order
  int Page = 0;                   // the page shown before the current change
  bool Loading = false;           // the controls are being filled, not typed into
  bool Committing = false;
  bool ChangingPage = false;
  bool SyncingGrid = false;
};
