/*
 * Builds and runs the item screen: a tab widget, tabs at the bottom, with Items, View All, Totals
 * and Images pages over one rowset of a folder's items. The Items page is built from a design
 * table into edit controls, each recorded as a binding of control, column, caption index, kind and
 * typed limit. ShowRecord copies the current record into them under the Loading flag, and
 * CommitField hands changed text back to the rowset when a field loses the focus or before a save.
 * Record commands, navigation and page changes save an edited record first, then refresh the
 * navigators, status line and host commands.
 */
#include "items/voItems.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/voMessages.h"
#include "shell/voStatusLine.h"
#include "common/voCommon.h"
#include "custom/voPictureBox.h"
#include "db/voDatabase.h"
#include "db/voSchemaUpgrade.h"
#include "common/voWaitCursor.h"
#include "folders/voDataChangedDialog.h"
#include "folders/voFolderStore.h"
#include "items/voCalendarDialog.h"
#include "items/voItemColumns.h"
#include "items/voItemGridModel.h"
#include "items/voTotals.h"
#include "items/voTotalsWithProgress.h"
#include "items/voWebSearch.h"
#include "labels/voLabelSelector.h"
#include "labels/voLabelSets.h"
#include "labels/voLabelTemplates.h"
#include "platform/TDesktop.h"

// The kind decides which control MakeField creates and how ShowField formats the stored value.
enum TFieldKind { TextField, DateField, NumberField, MoneyField, StateField, MemoField };

// One data-bound control of the Items page: its design name, the column it edits, the most
// characters it takes, its panel, its caption label and its cell in the panel's grid.
struct TFieldDesign {
  const char* Control;
  const char* Column;
  // 0 sets no typed limit from the design; MakeField then takes the column's own width, if it has
  // one.
  int MaxTyped;
  // 1 to 3, the index into the panels and grids of BuildItemsPage.
  int Panel;
  // 1-based index into Labels and Captions; 0 only for the second address line, which has no
  // caption and borrows the first line's as its accessible name.
  int LabelIndex;
  TFieldKind Kind;
  // The cell in the panel's grid; Span is the number of grid columns it covers.
  int Row, Col, Span;
};

namespace {

// In keyboard order within each panel.
constexpr TFieldDesign FieldDesign[] = {
    {"FItem", "FItem", 255, 1, 1, TextField, 0, 0, 2},
    {"FSerialNumber", "FSerialNumber", 50, 1, 2, TextField, 1, 0, 2},
    {"FDateAcquired", "FDateAcquired", 0, 1, 3, DateField, 2, 0, 1},
    {"FQty", "FQty", 7, 1, 4, NumberField, 2, 1, 1},
    {"FPrice", "FPrice", 7, 1, 5, MoneyField, 3, 0, 1},
    {"FEstValue", "FEstimatedValue", 7, 1, 6, MoneyField, 3, 1, 1},
    {"Fmaker", "FMaker", 50, 2, 7, TextField, 0, 0, 2},
    {"fCountry", "FCountry", 50, 2, 8, TextField, 0, 2, 1},
    {"Fperiod1", "FPeriod1", 50, 2, 9, TextField, 1, 0, 1},
    {"Fperiod2", "FPeriod2", 50, 2, 10, TextField, 1, 1, 1},
    {"Fprovince", "FProvince", 50, 2, 11, TextField, 1, 2, 1},
    {"FmakerAddr1", "FMakerAddr1", 50, 2, 12, TextField, 2, 0, 3},
    {"FmakerAddr2", "FMakerAddr2", 50, 2, 0, TextField, 3, 0, 3},
    {"Fcity", "FCity", 50, 2, 13, TextField, 4, 0, 1},
    {"FState", "FState", 2, 2, 14, StateField, 4, 1, 1},
    {"Fzip", "FZip", 10, 2, 15, TextField, 4, 2, 1},
    {"FCounty", "FCounty", 25, 2, 16, TextField, 5, 0, 1},
    {"FContact", "FContact", 50, 2, 17, TextField, 5, 1, 2},
    {"Fdescription", "FDescription", 255, 3, 18, TextField, 0, 0, 4},
    {"Fheight", "FHeight", 50, 3, 19, TextField, 1, 0, 1},
    {"Fwidth", "FWidth", 50, 3, 20, TextField, 1, 1, 1},
    {"Fmaterial", "FMaterial", 50, 3, 21, TextField, 1, 2, 1},
    {"Fdesign", "FDesign", 50, 3, 22, TextField, 1, 3, 1},
    {"FprimaryColor", "FPrimaryColor", 25, 3, 23, TextField, 2, 0, 1},
    {"FsecondaryColor", "FSecondaryColor", 25, 3, 24, TextField, 2, 1, 1},
    {"Ffeatures", "FFeatures", 255, 3, 25, TextField, 3, 0, 4},
    {"Fautographed", "FAutographed", 50, 3, 26, TextField, 2, 2, 1},
    {"Fcondition", "FCondition", 25, 3, 27, TextField, 2, 3, 1},
    {"DBMemo", "FComments", 0, 3, 28, MemoField, 4, 0, 3},
};

// The state box's list, in this order; MakeField adds an empty entry after it.
const char* const StateCodes[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID",
                                  "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS",
                                  "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK",
                                  "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV",
                                  "WI", "WY", "AS", "DC", "FM", "GU", "MH", "MP", "PW", "PR", "VI"};

// The Base colour of the field holding the focus while a record is edited, set by SetFieldColour.
const QColor Aqua(0, 255, 255);
const QColor LinkBlue(0, 0, 255);
// Numbers and money in an edit box: wide enough for what is stored, 7 for what is typed.
constexpr int NumberTyped = 7;
// The sidebar command LeavePage runs to save an edited record when the page changes.
constexpr int SaveCommand = 4;

// A dynamic property on each screen label that holds its TLinkAction; StyleLinkLabels sets it and
// LabelClicked reads it.
const char* const LinkProperty = "linkAction";
enum TLinkAction { NoAction = 0, MailAction, WebAction, OwnAction };

// Money is formatted with MoneyText only for display. While editing, and in CommitField's
// comparison, the plain form is used, so the text in the box can be compared with the stored
// value.
QString NumberText(const QVariant& value, bool money, bool editing) {
  if (value.isNull()) return {};
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) return value.toString();  // whatever an older program left there, shown as it is
  return money && !editing ? MoneyText(number) : PlainNumberText(number);
}

// Only the Active and Inactive groups are set, so a disabled label keeps the style's disabled
// colour.
void SetLabelColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, colour);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  label->setPalette(palette);
}

QLabel* PanelCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // The object name is the text without spaces plus "Caption": "Scroll Items" becomes
  // "ScrollItemsCaption".
  label->setObjectName(QString(text).remove(QLatin1Char(' ')) + QStringLiteral("Caption"));
  return label;
}

}  // namespace

TItemForm::TItemForm(TScreenHost& host, TDesktop& desktop, TRegistry& registry, TDatabase& database,
                     QWidget* parent)
    : QWidget(parent), Host(host), Desktop(desktop), Registry(registry), Database(database), Items(database) {
  setObjectName(QStringLiteral("ItemForm"));
  setAutoFillBackground(true);  // the tab row has the window's colour, not the banner's
  // The rowset asks this form for a column's caption, and the answer follows whichever label set
  // is applied.
  Items.SetCaptionSource([this](const QString& column) { return LabelForField(column); });
  CalendarDialog = new TCalendarDialog(Desktop, this);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setTabPosition(QTabWidget::South);
  PageControl->setDocumentMode(true);
  PageControl->tabBar()->setExpanding(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl);

  // The tabs are added in this order, which fixes each page's tab index.
  BuildItemsPage();
  BuildViewAllPage();
  BuildTotalsPage();
  BuildImagesPage();
  // Connected only after all tabs exist, because adding the first tab changes the current index
  // and would otherwise call PageChanged during construction.
  connect(PageControl, &QTabWidget::currentChanged, this, &TItemForm::PageChanged);

  connect(&Items, &TItemRowset::CurrentChanged, this, [this] {
    // While ShowRecord is itself filling the controls, a change of current row does not refill
    // them; the grid follows in either case.
    if (!Loading) ShowRecord();
    ShowCurrentInGrid();
  });
  connect(&Items, &TItemRowset::StateChanged, this, [this] {
    // Editability and the number format (money while browsing, plain while editing) switch
    // together with the rowset's state.
    SetFieldsEditable(Items.IsEditing());
    ShowRecord();
  });

  // The labels are never blank: "Generic" until a folder names its own.
  ApplyTemplateLabels(0);
  StyleLinkLabels();
  SetFieldsEditable(false);
  // The calendar button starts disabled; ApplyControls enables it when the host passes Calendar.
  CalendarSpeedButton->setEnabled(false);
  MainThumbNail->hide();
  ShowRecord();
}

TItemForm::~TItemForm() = default;

// --- building the pages --------------------------------------------------------------------------

QWidget* TItemForm::MakeField(const TFieldDesign& design, QWidget* panel) {
  const QString column = QLatin1String(design.Column);
  // The index is used only to look up the column's stored width.
  const int index = ItemColumns::IndexOf(column);
  // No more than the column holds can be typed (FContact holds 25, not 50).
  int typed = design.MaxTyped;
  // Example: FContact's design allows 50 and the column holds 25, so typed becomes 25. A design of
  // 0 takes the column's width. A column reporting no width keeps the design's value.
  if (const int width = ItemColumns::MaxLength(index); width > 0 && (typed == 0 || width < typed)) typed = width;

  QWidget* control = nullptr;
  switch (design.Kind) {
    case StateField: {
      // There is one state control, and it is kept in FState; ControlText, ShowField and
      // SetFieldsEditable reach it through this member, not through the binding.
      FState = new QComboBox(panel);
      FState->setEditable(true);
      FState->setInsertPolicy(QComboBox::NoInsert);
      for (const char* code : StateCodes) FState->addItem(QLatin1String(code));
      // A blank last entry lets an empty state be picked from the list.
      FState->addItem(QString());
      // Not a length limit: that would cut a longer stored value the moment it is shown.
      StateValidator = new TStateValidator(typed, FState);
      FState->setValidator(StateValidator);
      FState->setMinimumContentsLength(3);
      FState->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      // A choice from the list goes to the rowset at once, not only when the focus leaves the box.
      connect(FState, &QComboBox::activated, this, [this] {
        if (const TBinding* binding = BindingOf(QStringLiteral("FState"))) CommitField(*binding);
      });
      control = FState;
      break;
    }
    case MemoField:
      DBMemo = new QPlainTextEdit(panel);
      DBMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // Tab moves on instead of typing a tab, so the memo keeps its place in the keyboard order.
      DBMemo->setTabChangesFocus(true);
      // Three text lines plus 12 pixels.
      DBMemo->setFixedHeight(DBMemo->fontMetrics().lineSpacing() * 3 + 12);
      control = DBMemo;
      break;
    default: {
      auto* edit = new QLineEdit(panel);
      // With typed at 0, the QLineEdit keeps its own default limit.
      if (typed > 0) edit->setMaxLength(typed);
      if (design.Kind == DateField) {
        // The date is read-only and takes the focus only by a click; it changes only through the
        // calendar, and SetFieldsEditable leaves it alone.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
      }
      if (design.Kind == NumberField || design.Kind == MoneyField) edit->setAlignment(Qt::AlignRight);
      control = edit;
      break;
    }
  }
  control->setObjectName(QLatin1String(design.Control));
  // This is true only of FmakerAddr2; it gets a description of its own, since it has no caption.
  if (design.LabelIndex == 0) control->setAccessibleDescription(QStringLiteral("Second line"));
  // The form filters each field's events: gaining the focus colours the field, and losing it
  // commits the text (see eventFilter).
  control->installEventFilter(this);
  control->setAutoFillBackground(true);
  Bindings.append({control, column, design.LabelIndex, design.Kind, typed});
  // FieldNames lists every bound column except FState's.
  if (design.Kind != StateField) FieldNames << column;
  return control;
}

void TItemForm::BuildItemsPage() {
  auto* page = new TGradientPage(QStringLiteral("ItemsTab"));
  PageControl->addTab(page, QIcon(QStringLiteral(":/icons/tabitems.svg")), QStringLiteral("&Items"));
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  ItemsScroll = new QScrollArea(page);
  ItemsScroll->setObjectName(QStringLiteral("ItemsScroll"));
  ItemsScroll->setFrameShape(QFrame::NoFrame);
  // The block keeps its own size and is not stretched; the scroll area centres it, or scrolls it
  // when the page is smaller.
  ItemsScroll->setWidgetResizable(false);
  // The panels stay together in the middle of the page; a page too small for them scrolls.
  ItemsScroll->setAlignment(Qt::AlignCenter);
  ItemsScroll->viewport()->setAutoFillBackground(false);
  pageLayout->addWidget(ItemsScroll);

  ItemsBlock = new QWidget;
  ItemsBlock->setObjectName(QStringLiteral("ItemsBlock"));
  ItemsBlock->setAutoFillBackground(false);
  auto* block = new QGridLayout(ItemsBlock);
  block->setContentsMargins(8, 6, 8, 6);
  block->setHorizontalSpacing(8);
  block->setVerticalSpacing(6);

  // The arrays are sized so that the design's 1-based Panel number indexes them directly; slot 0
  // is unused, and panel 4 has no grid.
  TItemPanel* panels[5] = {};
  QGridLayout* grids[4] = {};
  for (int p = 1; p <= 3; ++p) {
    panels[p] = new TItemPanel(QStringLiteral("Panel%1").arg(p), false, ItemsBlock);
    grids[p] = new QGridLayout(panels[p]);
    grids[p]->setContentsMargins(10, 6, 10, 8);
    grids[p]->setHorizontalSpacing(10);
    grids[p]->setVerticalSpacing(4);
  }
  panels[4] = new TItemPanel(QStringLiteral("Panel4"), true, ItemsBlock);

  // Seventeen '0' characters wide. Text fields on panels 2 and 3 get all of it, text fields on
  // Panel 1 half, and the state box half.
  const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 17;
  // The width of "$000,000.00" plus 24 pixels.
  const int moneyWidth = fontMetrics().horizontalAdvance(QStringLiteral("$000,000.00")) + 24;
  for (const TFieldDesign& design : FieldDesign) {
    QWidget* panel = panels[design.Panel];
    QWidget* control = MakeField(design, panel);
    auto* cell = new QVBoxLayout;
    cell->setSpacing(1);
    if (design.LabelIndex > 0) {
      auto* label = new TClickLabel(panel);
      label->setObjectName(QStringLiteral("Label%1").arg(design.LabelIndex));
      label->setProperty("labelIndex", design.LabelIndex);
      // The caption keeps its natural width, so its column is never narrower than it. As the
      // field's buddy it also names the field to a screen reader.
      label->setBuddy(control);
      // Indexed by LabelIndex - 1: FItem's caption 1 lands in Labels[0], and FComments' caption 28
      // in Labels[27].
      Labels[size_t(design.LabelIndex - 1)] = label;
      // ScreenLabels collects every caption that StyleLinkLabels restyles when the label set
      // changes.
      ScreenLabels << label;
      connect(label, &TClickLabel::Clicked, this, [this, label] { LabelClicked(label); });
      cell->addWidget(label);
    }
    if (design.Kind == DateField) {
      auto* row = new QHBoxLayout;
      row->setSpacing(2);
      row->addWidget(control, 1);
      CalendarSpeedButton = new QToolButton(panel);
      CalendarSpeedButton->setObjectName(QStringLiteral("CalendarSpeedButton"));
      CalendarSpeedButton->setIcon(QIcon(QStringLiteral(":/icons/calendar.svg")));
      CalendarSpeedButton->setToolTip(QStringLiteral("Select Date"));
      CalendarSpeedButton->setFocusPolicy(Qt::NoFocus);
      connect(CalendarSpeedButton, &QToolButton::clicked, this, &TItemForm::CalendarSpeedButtonClick);
      row->addWidget(CalendarSpeedButton);
      cell->addLayout(row);
    } else {
      cell->addWidget(control);
    }
    // If '0' is 7 pixels wide, fieldWidth is 119: a text field on panel 2 gets at least 119, one
    // on Panel 1 gets 59, and the state box 59. Single-span cells on Panel 1 are then given the
    // money width instead; the date edit gets less, by the calendar button and the 2 pixels of
    // spacing, so that the pair matches.
    if (design.Kind == TextField || design.Kind == StateField)
      control->setMinimumWidth(design.Kind == StateField ? fieldWidth / 2 : fieldWidth / (design.Panel == 1 ? 2 : 1));
    // Money up to $99,999.99 shows whole, and the two columns of Panel 1 stay even.
    if (design.Panel == 1 && design.Span == 1)
      control->setMinimumWidth(design.Kind == DateField ? moneyWidth - CalendarSpeedButton->sizeHint().width() - 2
                                                        : moneyWidth);
    // Captions and fields of one row line up even where a drop-down box is taller.
    cell->addStretch(1);
    // Cells come from the design's row, column and span; the design's order does not affect
    // placement.
    grids[design.Panel]->addLayout(cell, design.Row, design.Col, 1, design.Span);
  }
  for (int p = 1; p <= 3; ++p) {
    // Equal stretch on every column keeps the grid's columns even as the panel widens.
    for (int c = 0; c < grids[p]->columnCount(); ++c) grids[p]->setColumnStretch(c, 1);
    // An empty, stretching row after the last one takes any spare height, so the fields stay at
    // the top of the panel.
    grids[p]->setRowStretch(grids[p]->rowCount(), 1);
  }

  // Panel 3's last cell: the first picture of the item and the record navigator.
  auto* corner = new QVBoxLayout;
  corner->setSpacing(4);
  MainThumbNail = new TPictureBox(TPictureBox::ShrinkToFit, panels[3]);
  MainThumbNail->setObjectName(QStringLiteral("MainThumbNail"));
  MainThumbNail->setFixedSize(90, 80);
  MainThumbNail->setCursor(Qt::PointingHandCursor);
  // The filter turns a click on the thumbnail into a switch to the Images page.
  MainThumbNail->installEventFilter(this);
  corner->addWidget(MainThumbNail, 0, Qt::AlignHCenter);
  corner->addStretch(1);
  QLabel* scroll = PanelCaption(QStringLiteral("Scroll Items"), panels[3]);
  scroll->setAlignment(Qt::AlignHCenter);
  ScreenLabels << scroll;
  corner->addWidget(scroll);
  DBNavigator = new TItemNavigator(QStringLiteral("DBNavigator"),
                                   {QStringLiteral("Move to First Record"), QStringLiteral("Move to Previous Record"),
                                    QStringLiteral("Move to Next Record"), QStringLiteral("Move to Last Record")},
                                   panels[3]);
  connect(DBNavigator, &TItemNavigator::Move, this, &TItemForm::Navigate);
  corner->addWidget(DBNavigator, 0, Qt::AlignHCenter);
  // Row 4, column 3 of panel 3: the cell beside the memo, which covers columns 0 to 2 of that row.
  grids[3]->addLayout(corner, 4, 3, 1, 1);

  // Panel 4: Buy/Sell and Web Search, each a picture above its caption.
  auto* links = new QHBoxLayout(panels[4]);
  links->setContentsMargins(8, 6, 8, 6);
  // Builds a clickable picture above a clickable caption, both with the same catalogue message as
  // status tip and tooltip. Only the caption joins ScreenLabels, so StyleLinkLabels colours the
  // caption and not the picture.
  auto makeLink = [&](TClickLabel*& picture, TClickLabel*& caption, const char* pictureName, const char* captionName,
                      const QString& text, const QString& icon, int hint) {
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    picture = new TClickLabel(panels[4]);
    picture->setObjectName(QLatin1String(pictureName));
    picture->setPixmap(QIcon(icon).pixmap(QSize(28, 28), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    picture->setCursor(Qt::PointingHandCursor);
    caption = new TClickLabel(text, panels[4]);
    caption->setObjectName(QLatin1String(captionName));
    caption->setAlignment(Qt::AlignCenter);
    for (QLabel* part : {static_cast<QLabel*>(picture), static_cast<QLabel*>(caption)}) {
      part->setStatusTip(GetMessage(hint));
      part->setToolTip(GetMessage(hint));
    }
    ScreenLabels << caption;
    column->addWidget(picture);
    column->addWidget(caption);
    links->addLayout(column, 1);
  };
  makeLink(BuySellImage, BuySell, "BuySellImage", "BuySell", QStringLiteral("Buy/Sell"),
           QStringLiteral(":/icons/buysell.svg"), 1619);
  makeLink(GoogleSearch, GoogleLabel, "GoogleSearch", "GoogleLabel", QStringLiteral("Web Search"),
           QStringLiteral(":/icons/websearch.svg"), 1618);
  // Clicks on a picture go straight to its handler. Clicks on a caption go through LabelClicked,
  // which checks that it is enabled and reads the OwnAction that StyleLinkLabels set.
  connect(BuySellImage, &TClickLabel::Clicked, this, &TItemForm::BuySellImageClick);
  connect(BuySell, &TClickLabel::Clicked, this, [this] { LabelClicked(BuySell); });
  connect(GoogleSearch, &TClickLabel::Clicked, this, &TItemForm::GoogleSearchClick);
  connect(GoogleLabel, &TClickLabel::Clicked, this, [this] { LabelClicked(GoogleLabel); });

  // Panel 1 sits above panel 4 on the left, panel 2 spans both rows on the right, and panel 3 runs
  // across the bottom.
  block->addWidget(panels[1], 0, 0);
  block->addWidget(panels[4], 1, 0);
  block->addWidget(panels[2], 0, 1, 2, 1);
  block->addWidget(panels[3], 2, 0, 1, 2);
  block->setColumnStretch(1, 1);
  // The block follows its captions when another label set widens or narrows them.
  block->setSizeConstraint(QLayout::SetFixedSize);
  // The block is sized before it is handed to the scroll area, which does not resize it.
  ItemsBlock->adjustSize();
  ItemsScroll->setWidget(ItemsBlock);
  ItemsBlock->setAutoFillBackground(false);  // the page's shading shows around the panels

  // The keyboard goes through the fields panel by panel, in the design's order.
  QWidget* previous = nullptr;
  for (const TBinding& binding : Bindings) {
    // The tab order follows Bindings, which follow FieldDesign's order.
    if (previous) setTabOrder(previous, binding.Control);
    previous = binding.Control;
  }
}

void TItemForm::BuildViewAllPage() {
  DBGrid = new QTableView;
  DBGrid->setObjectName(QStringLiteral("DBGrid"));
  // The model reads the same rowset as the Items page. Its column titles come from LabelForField,
  // and RefreshTitles brings them up to date after a change of label set.
  GridModel = new TItemGridModel(Items, [this](const QString& column) { return LabelForField(column); }, this);
  DBGrid->setModel(GridModel);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid is read-only; records are edited on the Items page.
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid->setAlternatingRowColors(true);
  DBGrid->setWordWrap(false);
  DBGrid->horizontalHeader()->setSectionsMovable(true);
  DBGrid->horizontalHeader()->setDefaultSectionSize(60);
  DBGrid->horizontalHeader()->setHighlightSections(false);
  // Uniform rows: a folder of 100,000 items lays out without measuring each one.
  DBGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed rows, each the font's height plus 8 pixels.
  DBGrid->verticalHeader()->setDefaultSectionSize(DBGrid->fontMetrics().height() + 8);
  // The row header is wide enough for six digits.
  DBGrid->verticalHeader()->setMinimumWidth(DBGrid->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
  for (int i = 0; i < TItemGridModel::FieldCount; ++i) DBGrid->setColumnWidth(i, 60);
  PageControl->addTab(DBGrid, QIcon(QStringLiteral(":/icons/tabviewall.svg")), QStringLiteral("&View All"));
  // Picking a row in the grid moves the rowset (GridCurrentRowChanged); a move made by
  // ShowCurrentInGrid is ignored through SyncingGrid.
  connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { GridCurrentRowChanged(current.row()); });
  // A double click opens the picked record on the Items page.
  connect(DBGrid, &QTableView::doubleClicked, this, [this] {
    SetActivePage(ItemsPage);
    ShowRecordPosition();
    Host.UpdateCommands();
  });
}

void TItemForm::BuildTotalsPage() {
  auto* page = new TGradientPage(QStringLiteral("TotalsTab"));
  PageControl->addTab(page, QIcon(QStringLiteral(":/icons/tabtotals.svg")), QStringLiteral("&Totals"));
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(12, 12, 12, 12);
  auto* panel = new TItemPanel(QStringLiteral("TotalsPanel"), false, page);
  outer->addWidget(panel);
  // The outer rows and columns stretch and the middle ones do not, so the sub-panel at (1,1) stays
  // centred.
  auto* centre = new QGridLayout(panel);
  TotalsSubPanel = new TItemPanel(QStringLiteral("TotalsSubPanel"), false, panel);
  TotalsSubPanel->setMinimumSize(305, 125);
  centre->addWidget(TotalsSubPanel, 1, 1);
  centre->setRowStretch(0, 1);
  centre->setRowStretch(2, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);

  QFont larger = TotalsSubPanel->font();
  // 1.2 times the panel's font; the labels created below inherit it.
  larger.setPointSizeF(larger.pointSizeF() * 1.2);
  TotalsSubPanel->setFont(larger);
  auto* lines = new QVBoxLayout(TotalsSubPanel);
  lines->setContentsMargins(20, 14, 20, 14);
  lines->setSpacing(8);
  auto makeLine = [&](const char* name, const QString& text) {
    auto* label = new QLabel(text, TotalsSubPanel);
    label->setObjectName(QLatin1String(name));
    // In ScreenLabels, so StyleLinkLabels keeps these lines plain and black.
    ScreenLabels << label;
    lines->addWidget(label);
    return label;
  };
  FolderNameLabel = makeLine("FolderNameLabel", QStringLiteral("Folder:"));
  TotalRecordsLabel = makeLine("TotalRecordsLabel", QStringLiteral("Total Records in Folder:"));
  TotalItemsLabel = makeLine("TotalItemsLabel", QStringLiteral("Total Items in Folder:"));
  TotalCostLabel = makeLine("TotalCostLabel", QStringLiteral("Total Cost:"));
  TotalEstimatedValueLabel = makeLine("TotalEstimatedValueLabel", QStringLiteral("Total Estimated Value:"));
}

void TItemForm::BuildImagesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ImagesTab"));
  page->setAutoFillBackground(true);
  QPalette white = page->palette();
  white.setColor(QPalette::Window, Qt::white);
  page->setPalette(white);
  PageControl->addTab(page, QIcon(QStringLiteral(":/icons/tabimages.svg")), QStringLiteral("Ima&ges"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(8, 8, 8, 8);
  auto* strip = new QListWidget(page);
  strip->setObjectName(QStringLiteral("ThumbNailViewer"));
  strip->setViewMode(QListView::IconMode);
  strip->setFlow(QListView::LeftToRight);
  strip->setWrapping(false);
  strip->setFixedHeight(125);
  column->addWidget(strip);
  auto* picture = new TPictureBox(TPictureBox::ShrinkToFit, page);
  picture->setObjectName(QStringLiteral("ImageTabPicture"));
  column->addWidget(picture, 1);
  ImageNavigator = new TItemNavigator(QStringLiteral("ImageNavigator"),
                                      {QStringLiteral("Move to First Record"), QStringLiteral("Prior"),
                                       QStringLiteral("Next"), QStringLiteral("Move to Last Record")},
                                      page);
  // Moves go through Navigate, as the Items page's do, so an edited record is saved before the
  // move.
  connect(ImageNavigator, &TItemNavigator::Move, this, &TItemForm::Navigate);
  column->addWidget(ImageNavigator, 0, Qt::AlignRight);
}

// --- bindings ----------------------------------------------------------------------------------------

const TItemForm::TBinding* TItemForm::BindingOf(const QWidget* control) const {
  // A linear search over the 29 bindings, one per design entry; null for a control that is not
  // bound.
  for (const TBinding& binding : Bindings)
    if (binding.Control == control) return &binding;
  return nullptr;
}

const TItemForm::TBinding* TItemForm::BindingOf(const QString& column) const {
  // The match ignores case, so "fitem" finds FItem's binding; null for an unknown column.
  for (const TBinding& binding : Bindings)
    if (SameTextIgnoringCase(binding.Column, column)) return &binding;
  return nullptr;
}

QWidget* TItemForm::FieldControl(const QString& column) const {
  const TBinding* binding = BindingOf(column);
  return binding ? binding->Control : nullptr;
}

QString TItemForm::ControlText(const QString& column) const {
  const TBinding* binding = BindingOf(column);
  if (!binding) return {};
  // The control's text as it stands, including typing not yet handed to the rowset.
  if (binding->Kind == StateField) return FState->currentText();
  if (binding->Kind == MemoField) return DBMemo->toPlainText();
  // Every other kind was created as a QLineEdit in MakeField.
  return static_cast<QLineEdit*>(binding->Control)->text();
}

void TItemForm::ShowField(const TBinding& binding, const TItemRecord& record, bool editing) {
  const QVariant value = record.Value(binding.Column);
  switch (binding.Kind) {
    case StateField:
      // The validator is given the stored value before the box shows it.
      StateValidator->SetStored(value.toString());
      FState->setCurrentText(value.toString());
      return;
    case MemoField: DBMemo->setPlainText(value.toString()); return;
    default: break;
  }
  auto* edit = static_cast<QLineEdit*>(binding.Control);
  QString text;
  int limit = 0;
  switch (binding.Kind) {
    case DateField: text = StoredDateText(value); break;
    case NumberField:
    case MoneyField:
      text = NumberText(value, binding.Kind == MoneyField, editing);
      // While editing, a number accepts 7 typed characters; while browsing, 32767, which is
      // QLineEdit's default maximum.
      limit = editing ? NumberTyped : 32767;
      break;
    default:
      text = value.toString();
      limit = binding.Limit;
      break;
  }
  // Never cut what is stored: a longer value widens the limit, and the record refuses it on
  // saving with words the user can act on.
  if (limit > 0) edit->setMaxLength(std::max<int>(limit, int(text.size())));
  edit->setText(text);
  // The cursor at the start shows the beginning of a long value.
  edit->setCursorPosition(0);
}

void TItemForm::ShowRecord() {
  // Loading makes CommitField return at once and stops CurrentChanged from refilling the controls
  // while they are being filled.
  Loading = true;
  const TItemRecord record = Items.CurrentRecord();
  const bool editing = Items.IsEditing();
  for (const TBinding& binding : Bindings) ShowField(binding, record, editing);
  Loading = false;
}

void TItemForm::SetFieldsEditable(bool editable) {
  for (const TBinding& binding : Bindings) {
    switch (binding.Kind) {
      case DateField: break;  // set through the calendar only
      // The box itself stays usable; only its line edit becomes read-only, and eventFilter blocks
      // the list.
      case StateField: FState->lineEdit()->setReadOnly(!editable); break;
      case MemoField: DBMemo->setReadOnly(!editable); break;
      default: static_cast<QLineEdit*>(binding.Control)->setReadOnly(!editable); break;
    }
  }
}

void TItemForm::SetFieldColour(QWidget* control, bool highlighted) {
  QPalette palette = control->palette();
  const QColor colour = highlighted ? Aqua : QColor(Qt::white);
  // Nothing is set when the colour is already right, so repeated focus events do not replace the
  // palette each time.
  if (palette.color(QPalette::Base) == colour) return;
  palette.setColor(QPalette::Base, colour);
  control->setPalette(palette);
}

void TItemForm::ResetFieldColours() {
  for (const TBinding& binding : Bindings) SetFieldColour(binding.Control, false);
}

bool TItemForm::CommitField(const TBinding& binding) {
  // Returns true, with nothing to report, when not editing, while loading, during another commit,
  // or for the date, which only the calendar sets.
  if (!Items.IsEditing() || Loading || Committing || binding.Kind == DateField) return true;
  const QString text = ControlText(binding.Column);
  QString stored;
  const QVariant value = Items.CurrentRecord().Value(binding.Column);
  // The stored number is compared in the same plain form ShowField put into the box while editing,
  // so an untouched number is not written back.
  if (binding.Kind == NumberField || binding.Kind == MoneyField)
    stored = NumberText(value, false, true);
  else
    stored = value.toString();
  if (text == stored) return true;
  // Committing stays set while the rowset takes the text, so a focus change during that call does
  // not commit again.
  Committing = true;
  const TItemResult result = Items.SetFieldText(binding.Column, text);
  Committing = false;
  // A TItemResult tests true when the rowset accepted the text.
  if (result) return true;
  ReportRefusal(result);
  return false;
}

bool TItemForm::CommitFields() {
  // Stops at the first refused field, whose message has already been shown; the fields after it
  // are not committed.
  for (const TBinding& binding : Bindings)
    if (!CommitField(binding)) return false;
  return true;
}

void TItemForm::ReportRefusal(const TItemResult& result) {
  // An empty message shows nothing and moves no focus.
  if (result.Message.isEmpty()) return;
  Committing = true;  // the box takes the focus away; that is no reason to commit again
  // A refusal numbered 41 is shown as information; any other as an error.
  Desktop.MessageBox(result.Message, result.MessageNumber == 41 ? TMsgKind::Information : TMsgKind::Error,
                     TButtons::OK);
  Committing = false;
  // The focus goes to the refused field only while the record is still being edited.
  if (!result.Column.isEmpty() && Items.IsEditing()) FocusField(result.Column);
}

void TItemForm::FocusField(const QString& column, bool selectAll) {
  QWidget* control = FieldControl(column);
  if (!control) return;
  // Only the Items page shows the fields, so from another page the focus stays where it is.
  if (ActivePage() != ItemsPage) return;
  // Committing stops the field that is losing the focus from committing during this move.
  Committing = true;
  control->setFocus(Qt::OtherFocusReason);
  Committing = false;
  // As when tabbing into a field: typing replaces the folder's name or the old text.
  if (auto* edit = qobject_cast<QLineEdit*>(control); edit && selectAll) edit->selectAll();
  // Aqua only while editing; when browsing, the focused field stays white.
  SetFieldColour(control, Items.IsEditing());
}

bool TItemForm::eventFilter(QObject* watched, QEvent* event) {
  // Releasing the mouse on the thumbnail switches to the Images page, and the event stops here.
  if (watched == MainThumbNail && event->type() == QEvent::MouseButtonRelease) {
    SetActivePage(ImagesPage);
    return true;
  }
  // The state box offers its list only while a record is being edited; Tab still moves on.
  if (watched == FState && !Items.IsEditing()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: return true;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Backtab pass through, so the keyboard can still leave the box.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
        break;
      }
      default: break;
    }
  }
  if (auto* control = qobject_cast<QWidget*>(watched)) {
    if (const TBinding* binding = BindingOf(control)) {
      if (event->type() == QEvent::FocusIn) {
        SetFieldColour(control, Items.IsEditing());
      } else if (event->type() == QEvent::FocusOut) {
        SetFieldColour(control, false);
        // A pop-up (the state list, a menu) or another program takes the focus only for a
        // while; the typing is handed over when the user moves on or saves.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Other reasons, such as a click on another field or Tab, hand the text over at once.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) CommitField(*binding);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- the folder ------------------------------------------------------------------------------------------

bool TItemForm::OpenFolder(int key, const QString& name) { return OpenFolder(qint64(key), name); }

bool TItemForm::OpenFolder(qint64 key, const QString& name) {
  TItemResult result;
  {
    TWaitCursor wait;
    // The wait cursor shows only while the rowset opens the folder.
    result = Items.OpenFolder(key, name);
  }
  if (!result) {
    // The rows are still those of the folder opened before: its caption stays with them.
    ReportRefusal(result);
    return false;
  }
  // The title changes only after a successful open.
  setWindowTitle(name);
  ResetFieldColours();
  ShowRecord();
  ShowRecordPosition();
  ShowMainThumbNail();
  return true;
}

// --- record commands ---------------------------------------------------------------------------------

bool TItemForm::OnTop() const { return Host.TopScreen() == ItemScreen; }

void TItemForm::AddRecord() {
  // Only from browsing; an Add while a record is being edited or inserted is ignored.
  if (Items.State() != TRowsetState::Browse) return;
  const bool itemsPage = ActivePage() == ItemsPage;
  // On another page the new row starts empty.
  Items.AddRecord(itemsPage);
  // The item field takes the focus with its text selected, so typing replaces it.
  if (itemsPage) FocusField(QStringLiteral("FItem"), true);
  // A new row has no picture.
  MainThumbNail->hide();
  ShowEditState();
  ShowRecordPosition();
  Host.UpdateCommands();
}

void TItemForm::EditRecord() {
  if (Items.State() != TRowsetState::Browse) return;
  // With an empty folder, Edit becomes Add.
  if (Items.RecordCount() == 0) {
    AddRecord();
    return;
  }
  Items.EditRecord();
  if (ActivePage() == ItemsPage) FocusField(QStringLiteral("FItem"), true);
  ShowEditState();
  Host.UpdateCommands();
}

bool TItemForm::SaveRecord() {
  bool saved = false;
  // The rowset saves only if every field committed; a refused field stops the save before it
  // starts.
  if (Items.IsEditing() && CommitFields()) {
    TItemResult result;
    {
      TWaitCursor wait;
      // The rowset is told whether the save comes from the View All page.
      result = Items.SaveRecord(ActivePage() == ViewAllPage);
    }
    if (result) {
      ResetFieldColours();
      saved = true;
    } else {
      // The field to mend is on the Items page; a page change in progress lands there itself.
      if (result.MessageNumber == 41 && !ChangingPage) SetActivePage(ItemsPage);
      ReportRefusal(result);
    }
  }
  // The status texts and host commands are refreshed whether the record was saved, refused or not
  // being edited.
  ShowRecordPosition();
  ShowEditState();
  Host.UpdateCommands();
  return saved;
}

void TItemForm::CancelRecord() {
  Items.CancelRecord();
  ResetFieldColours();
  ShowRecord();
  ShowEditState();
  ShowRecordPosition();
  ShowMainThumbNail();
  Host.UpdateCommands();
}

void TItemForm::DeleteRecord() {
  // Only while browsing with a current row; in any other case only the status and commands are
  // refreshed.
  if (Items.State() == TRowsetState::Browse && Items.CurrentIndex() >= 0) {
    // The prompt names the item as its control shows it.
    const QString prompt = FormatMessage(33, ControlText(QStringLiteral("FItem")));
    if (Desktop.MessageBox(prompt, TMsgKind::Confirmation, TButtons::YesNo) == TButton::Yes) {
      TItemResult result;
      {
        TWaitCursor wait;
        result = Items.DeleteRecord();
      }
      if (!result) ReportRefusal(result);
    }
  }
  ShowRecordPosition();
  ShowEditState();
  ShowMainThumbNail();
  Host.UpdateCommands();
}

void TItemForm::Navigate(TItemNavigator::TButtonKind kind) {
  // Moving off a record that is being edited stores it first, with every check of a save;
  // a refused save keeps the record and the user's typing where they are.
  if (Items.IsEditing() && !SaveRecord()) return;
  // Colours are reset before the move, so no field stays aqua on the next record.
  ResetFieldColours();
  switch (kind) {
    case TItemNavigator::First: Items.FirstRecord(); break;
    case TItemNavigator::Prior: Items.PriorRecord(); break;
    case TItemNavigator::Next: Items.NextRecord(); break;
    case TItemNavigator::Last: Items.LastRecord(); break;
  }
  AfterMove();
}

void TItemForm::AfterMove() {
  ShowRecordPosition();
  ShowMainThumbNail();
  Host.UpdateCommands();
}

void TItemForm::FirstRecord() { Navigate(TItemNavigator::First); }
void TItemForm::PriorRecord() { Navigate(TItemNavigator::Prior); }
void TItemForm::NextRecord() { Navigate(TItemNavigator::Next); }
void TItemForm::LastRecord() { Navigate(TItemNavigator::Last); }

bool TItemForm::FormCloseQuery() {
  // With nothing being edited, the screen may close without a question.
  if (!Items.IsEditing()) return true;
  const QString prompt = GetMessage(40);
  // The host's data-changed dialog is used when there is one; otherwise a Yes/No/Cancel message
  // box. Both return a TButton.
  const TButton answer = Dialogs.DataChanged
                             ? Dialogs.DataChanged->AskDataChanged(prompt)
                             : Desktop.MessageBox(prompt, TMsgKind::Confirmation, TButtons::YesNoCancel);
  switch (answer) {
    // Yes closes only if the save succeeds; No discards and closes; Cancel, or any other answer,
    // keeps the screen open.
    case TButton::Yes: return SaveRecord();
    case TButton::No: CancelRecord(); return true;
    default: return false;
  }
}

void TItemForm::ShowRecordPosition() {
  // CurrentIndex is 0-based; on an empty folder it gives -1, so the navigators show position 0 of
  // 0.
  const int position = Items.CurrentIndex() + 1;
  DBNavigator->ShowPosition(position, Items.RecordCount());
  ImageNavigator->ShowPosition(position, Items.RecordCount());
  // Both navigators are always updated; the status line only when this screen is on top.
  if (!OnTop()) return;
  QString text;
  // On the Totals page, panel 1 is cleared rather than showing a position.
  if (ActivePage() != TotalsPage) {
    text = Items.RecordPositionText();
    if (Items.IsFilterOn()) text += QStringLiteral(" (Filter = On)");
  }
  Host.StatusLine().SetPanelText(1, text);
}

void TItemForm::ShowEditState() {
  if (!OnTop()) return;
  // On the Totals page, panel 2 is cleared as well.
  Host.StatusLine().SetPanelText(2, ActivePage() == TotalsPage ? QString() : EditStateText(Items.State()));
}

void TItemForm::ShowMainThumbNail() {
  // The item's pictures arrive with the Images page; until then the box stays hidden.
  MainThumbNail->hide();
}

void TItemForm::CalendarSpeedButtonClick() {
  if (!Items.IsEditing()) return;
  const TCalendarDialog::TResult chosen = CalendarDialog->Execute();
  // Cancelled leaves the date alone; any choice other than a day clears it by passing an invalid
  // QDate.
  if (chosen.Choice == TCalendarDialog::TChoice::Cancelled) return;
  // The chosen day itself: a month/day/year text would be read the user's way, which in many
  // countries puts the day first.
  const TItemResult result =
      Items.SetDateAcquired(chosen.Choice == TCalendarDialog::TChoice::Day ? chosen.Date : QDate());
  // A refused date shows the rowset's message, and the box keeps its old date.
  if (!result) {
    ReportRefusal(result);
    return;
  }
  // Only the date is shown again: the other fields may hold typing not yet handed over.
  if (const TBinding* binding = BindingOf(QStringLiteral("FDateAcquired")))
    ShowField(*binding, Items.CurrentRecord(), true);
}

void TItemForm::GoogleSearchClick() {
  const QString item = Items.CurrentRecord().Item();
  // The search uses the stored item name, not typing not yet handed over; an empty name searches
  // nothing.
  if (item.isEmpty()) return;
  OpenWebSearch(Desktop, Registry, item);
}

void TItemForm::BuySellImageClick() {
  // The picture is a click label, which can still report clicks, so its enabled state is checked
  // here.
  if (!BuySellImage->isEnabled()) return;
  OpenAuctionSite(Desktop, Registry);
}

void TItemForm::BuySellClick() {
  if (!BuySell->isEnabled()) return;
  ShowComingSoon(Desktop);
}

void TItemForm::ComputeTotals() {
  // Over the whole folder, whatever the filter; the rowset is read again afterwards.
  const TTotalsResult totals = Items.ComputeTotals(
      [this](qint64 folderKey) { return ComputeFolderTotalsWithProgress(Desktop, Database, folderKey); });
  if (totals.Ok) {
    FolderNameLabel->setText(QStringLiteral("Folder:  ") + FolderName());
    // TotalsLines gives one line each for records, items, cost and estimated value; value() gives
    // an empty text for a missing line.
    const QStringList lines = TotalsLines(totals.Totals);
    TotalRecordsLabel->setText(lines.value(0));
    TotalItemsLabel->setText(lines.value(1));
    TotalCostLabel->setText(lines.value(2));
    TotalEstimatedValueLabel->setText(lines.value(3));
  } else {
    // Part of a folder's sum would read as its total: a stopped sum shows nothing.
    for (QLabel* line : {TotalRecordsLabel, TotalItemsLabel, TotalCostLabel, TotalEstimatedValueLabel}) line->clear();
    // A cancelled sum is silent; a failed one shows its error.
    if (!totals.Cancelled) Desktop.MessageBox(totals.Error, TMsgKind::Error, TButtons::OK);
  }
  // The status panels are refreshed after the sum, which may have taken a while.
  ShowRecordPosition();
  ShowEditState();
}

// --- labels ---------------------------------------------------------------------------------------

void TItemForm::ResolveLabels() {
  const QString labelSet = Host.CurrentLabelSetName();
  // The set's name is looked up as a catalogue text; when that text begins a template, the
  // template is applied.
  const int number = FindMessageNumber(labelSet);
  if (IsTemplateFirstNumber(number)) {
    ApplyTemplateLabels(number);
    return;
  }
  // A custom set, or a name that only happens to be some other text of the catalogue: such a
  // text is no template, and applying it as one would put stray texts on the labels.
  if (Database.IsOpen() && ReadCustomLabelSet(Database.Connection(), labelSet)) {
    ApplyCustomLabels(labelSet);
    return;
  }
  // A name that is neither a template nor a stored custom set falls back to the generic template.
  ApplyTemplateLabels(0);
}

void TItemForm::SetLabelCaptions(const QStringList& captions) {
  Captions.clear();
  // Always LabelCount captions; a shorter list leaves the rest empty, because value() returns an
  // empty string past its end.
  for (int k = 0; k < LabelCount; ++k) {
    const QString caption = captions.value(k);
    // With a buddy a single "&" would turn into a keyboard shortcut and vanish from the caption.
    Labels[size_t(k)]->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Captions keeps the single "&" and drops trailing spaces; this is what LabelForField and
    // FieldForLabel match against.
    Captions << StripTrailingSpaces(caption);
  }
  // A screen reader names each field by the caption above it; the second address line has
  // none of its own and goes by the first one's.
  const int firstLine = BindingOf(QStringLiteral("FMakerAddr1"))->LabelIndex;
  for (const TBinding& binding : Bindings) {
    const int index = binding.LabelIndex > 0 ? binding.LabelIndex : firstLine;
    // Example: FmakerAddr2 has index 0 and borrows FMakerAddr1's index 12, so its name is
    // Captions[11].
    binding.Control->setAccessibleName(Captions.value(index - 1));
  }
}

void TItemForm::ApplyTemplateLabels(int first) {
  // 0 stands for the generic template.
  if (first == 0) first = GenericTemplateNumber;
  // The set's name is recorded before the title is redrawn, so the title names the new set.
  Host.SetCurrentLabelSetName(TemplateCategoryName(first));
  Host.UpdateTitle();
  SetLabelCaptions(TemplateCaptions(first));
  RefreshViewAllColumns();
  StyleLinkLabels();
  // Fitting comes last, because StyleLinkLabels changes the bold and underline that the layouts
  // measure.
  FitCaptions();
}

void TItemForm::ApplyCustomLabels(const QString& name) {
  // Without an open database or a CustomLabels table, nothing changes, not even the grid titles or
  // styles.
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
  FitCaptions();
}

void TItemForm::FitCaptions() {
  // Each panel first, so the block measures the panels' new widths.
  for (QWidget* panel : ItemsBlock->findChildren<TItemPanel*>(Qt::FindDirectChildrenOnly))
    if (panel->layout()) panel->layout()->activate();
  // Activating the block's layout after the panels' layouts lets it take their new sizes at once.
  ItemsBlock->layout()->activate();
}

QString TItemForm::LabelForField(const QString& column) const { return ::LabelForField(Captions, column); }

QString TItemForm::FieldForLabel(const QString& caption) const { return ::FieldForLabel(Captions, caption); }

void TItemForm::StyleLinkLabels() {
  for (QLabel* label : ScreenLabels) {
    QFont font = label->font();
    font.setUnderline(false);
    TLinkAction action = NoAction;
    QString caption = label->text();
    // Captions of field labels carry a doubled "&"; it is undone so that LinkKindOfCaption judges
    // the caption as written.
    if (label->buddy()) caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const TLinkKind link = LinkKindOfCaption(caption);
    const QString name = label->objectName();
    if (link != TLinkKind::None) {
      // The link kind picks e-mail or web; LabelClicked later uses the field under this caption as
      // the address.
      action = link == TLinkKind::Email ? MailAction : WebAction;
      label->setCursor(Qt::PointingHandCursor);
      font.setBold(true);
      font.setUnderline(true);
      SetLabelColour(label, LinkBlue);
    } else if (name == QLatin1String("TotalRecordsLabel") || name == QLatin1String("TotalItemsLabel") ||
               name == QLatin1String("TotalCostLabel") || name == QLatin1String("TotalEstimatedValueLabel")) {
      label->unsetCursor();
      font.setBold(false);
      SetLabelColour(label, Qt::black);
    } else if (name == QLatin1String("BuySell") || name == QLatin1String("GoogleLabel")) {
      action = OwnAction;
      label->unsetCursor();
      SetLabelColour(label, LinkBlue);
    } else {
      // A label that was a link under the previous set becomes plain again.
      label->unsetCursor();
      font.setBold(true);
      SetLabelColour(label, Qt::black);
    }
    label->setFont(font);
    // LabelClicked reads this on each click, so a caption that stopped being a link under a new
    // set no longer acts as one.
    label->setProperty(LinkProperty, int(action));
  }
}

void TItemForm::LabelClicked(TClickLabel* label) {
  if (!label->isEnabled()) return;
  switch (label->property(LinkProperty).toInt()) {
    // labelIndex is set only on field captions in BuildItemsPage; on other labels it reads as 0,
    // and LinkedFieldText then gives an empty text.
    case MailAction: SendMailToField(label->property("labelIndex").toInt()); break;
    case WebAction: OpenWebPageOfField(label->property("labelIndex").toInt()); break;
    case OwnAction:
      if (label == BuySell) BuySellClick();
      if (label == GoogleLabel) GoogleSearchClick();
      break;
    default: break;
  }
}

QString TItemForm::LinkedFieldText(int labelIndex) const {
  // The text of the field tied to the caption, trimmed as it stands in its control; an index below
  // 1 gives an empty text.
  return labelIndex >= 1 ? ControlText(QLatin1String(LabelIndexEntry(labelIndex).ItemsColumn)).trimmed()
                         : QString();
}

// Both helpers report an empty address themselves.
void TItemForm::SendMailToField(int labelIndex) { SendEmail(Desktop, LinkedFieldText(labelIndex)); }

void TItemForm::OpenWebPageOfField(int labelIndex) { OpenWebPage(Desktop, LinkedFieldText(labelIndex)); }

void TItemForm::ChangeLabelsMenuItemClick() {
  if (!Dialogs.LabelSelector || !Database.IsOpen()) return;
  const QString name = Dialogs.LabelSelector->ChooseLabelSet();
  // An empty name changes nothing.
  if (name.isEmpty()) return;
  // Stored first: labels that changed on screen but not in the folder would come back wrong
  // the next time the folder is opened.
  TFolderStore folders(Database);
  if (!folders.SetLabelSet(int(FolderKey()), name)) {
    Desktop.MessageBox(folders.LastError(), TMsgKind::Error, TButtons::OK);
    return;
  }
  // The name is set before ResolveLabels, which reads it back from the host.
  Host.SetCurrentLabelSetName(name);
  ResolveLabels();
  Host.UpdateTitle();
  Host.UpdateCommands();
}

bool TItemForm::TableExists(const QString& name) const {
  return Database.IsOpen() && ::TableExists(Database.Connection(), name);
}

bool TItemForm::EnsureCustomLabelsTable() {
  if (TableExists(QStringLiteral("CustomLabels"))) return true;
  {
    TWaitCursor wait;
    TSchemaUpgrade upgrade(Database.Connection());
    upgrade.EnsureCustomLabelsTable();
  }
  // The upgrade is judged only by whether the table now exists.
  if (TableExists(QStringLiteral("CustomLabels"))) return true;
  Desktop.MessageBox(QStringLiteral("voitems:  failed to create CustomLabels"), TMsgKind::Error, TButtons::OK);
  return false;
}

void TItemForm::OpenCustomLabels() {
  // Re-reading while a record is being edited would lose it, so this runs only while browsing.
  if (Items.State() != TRowsetState::Browse) return;
  TWaitCursor wait;
  Items.RequeryItems();
}

void TItemForm::RefreshViewAllColumns() {
  if (GridModel) GridModel->RefreshTitles();
}

// --- pages -----------------------------------------------------------------------------------------------

int TItemForm::ActivePage() const { return PageControl->currentIndex(); }

void TItemForm::SetActivePage(int page) { PageControl->setCurrentIndex(page); }

void TItemForm::PageChanged(int page) {
  // Also ignores the currentChanged fired by the setCurrentIndex below.
  if (ChangingPage) return;  // a page set while a change is being handled
  ChangingPage = true;
  // LeavePage saves an edited record through the sidebar's Save before the new page is entered.
  LeavePage(Page);
  // A record the save refused is mended on the Items page, where its fields are.
  if (Items.IsEditing() && page != ItemsPage) {
    page = ItemsPage;
    // A refused save keeps the record editing, so the tab is put back on Items.
    PageControl->setCurrentIndex(ItemsPage);
    if (Items.State() != TRowsetState::Inactive) FocusField(QStringLiteral("FItem"));
  }
  // Page remembers the page now shown, for the next LeavePage.
  Page = page;
  EnterPage(page);
  ChangingPage = false;
  if (OnTop()) {
    Host.UpdateCommands();
    Host.SetSidebarCaptions(ItemScreen);
  }
}

void TItemForm::LeavePage(int page) {
  Q_UNUSED(page);
  // Changing the page stores the record being edited, as the Save command does.
  if (Items.IsEditing() && OnTop()) Host.RunSidebarCommand(SaveCommand);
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
      status.SetSingleTextMode(false);
      ShowRecordPosition();
      ShowEditState();
      ShowCurrentInGrid();
      DBGrid->setFocus();
      break;
    case TotalsPage:
      // Only the hint shows; it carries over from the panel it was in.
      status.SetSingleText(status.PanelText(0).isEmpty() ? GetMessage(48) : status.PanelText(0));
      status.SetSingleTextMode(true);
      status.SetPanelText(1, QString());
      status.SetPanelText(2, QString());
      // The totals are summed again each time the page is entered.
      ComputeTotals();
      break;
    case ImagesPage:
      status.SetSingleTextMode(false);
      ShowRecordPosition();
      ShowEditState();
      break;
    default: break;
  }
}

void TItemForm::GridCurrentRowChanged(int row) {
  // Ignored: changes made by ShowCurrentInGrid, a cleared current row (-1), and any move while a
  // record is being edited.
  if (SyncingGrid || row < 0 || Items.State() != TRowsetState::Browse) return;
  Items.MoveTo(row);
  ShowRecordPosition();
  ShowEditState();
  Host.UpdateCommands();
}

void TItemForm::ShowCurrentInGrid() {
  if (ActivePage() != ViewAllPage) return;
  const int row = Items.CurrentIndex();
  // SyncingGrid keeps the currentRowChanged fired by setCurrentIndex from moving the rowset back.
  SyncingGrid = true;
  if (row < 0) {
    DBGrid->selectionModel()->clearCurrentIndex();
  } else {
    // The current column is kept; with none, column 0 is used.
    const int column = std::max(0, DBGrid->currentIndex().column());
    DBGrid->setCurrentIndex(GridModel->index(row, column));
    DBGrid->scrollTo(GridModel->index(row, column));
  }
  SyncingGrid = false;
}

// --- TScreen ------------------------------------------------------------------------------------------

void TItemForm::BeforeShow() { ResolveLabels(); }

void TItemForm::AfterShow() {
  // Every showing starts on the Items page.
  SetActivePage(ItemsPage);
  ShowRecordPosition();
  ShowEditState();
  ShowMainThumbNail();
  Host.UpdateCommands();
}

// Opening a folder shows the screen before it is on the stack: the status texts follow now.
void TItemForm::Pushed() {
  ShowRecordPosition();
  ShowEditState();
  Host.UpdateCommands();
}

void TItemForm::Closing() {
  ResetFieldColours();
}

TScreenState TItemForm::State() const {
  TScreenState state;
  state.Browsing = Items.State() == TRowsetState::Browse;
  state.Editing = Items.IsEditing();
  state.Rows = Items.RecordCount() > 0;
  state.Page = ActivePage();
  // 1-based; 0 when there is no current row.
  state.Position = Items.CurrentIndex() + 1;
  state.Count = Items.RecordCount();
  return state;
}

bool TItemForm::IsFieldLabelHint(const QString& hint) const {
  if (hint.isEmpty()) return false;
  // A hint counts only when it matches, ignoring case, the status tip of a label that has both a
  // caption and a tip.
  for (const TClickLabel* label : Labels)
    if (!label->text().isEmpty() && !label->statusTip().isEmpty() && SameTextIgnoringCase(label->statusTip(), hint))
      return true;
  return false;
}

QList<TGridColumn> TItemForm::GridColumns() const {
  QList<TGridColumn> columns;
  const QHeaderView* header = DBGrid->horizontalHeader();
  // In visual order, so a dragged column is reported where it shows, with its hidden flag and
  // width.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    columns.append({!header->isSectionHidden(logical), header->sectionSize(logical)});
  }
  return columns;
}

void TItemForm::ApplyControls(const TScreenControls& controls) {
  DBNavigator->setEnabled(controls.Navigator);
  // The Images page's own navigator is no command of the main window: it moves while browsing.
  ImageNavigator->setEnabled(Items.State() == TRowsetState::Browse);
  // An absent optional leaves that control as it was.
  if (controls.BuySell) {
    BuySell->setEnabled(*controls.BuySell);
    BuySellImage->setEnabled(*controls.BuySell);
  }
  if (controls.Calendar) CalendarSpeedButton->setEnabled(*controls.Calendar);
  // Enables the tabs from View All to Images; nothing here disables them, and the Items tab is not
  // touched.
  if (controls.EnablePages)
    for (int page = ViewAllPage; page <= ImagesPage; ++page) PageControl->setTabEnabled(page, true);
}

void TItemForm::RegisterCommands(TCommandHandlers& handlers) {
  // Each command maps to one method; Save's bool result is dropped.
  handlers.On(TCommand::Add, [this] { AddRecord(); });
  handlers.On(TCommand::Edit, [this] { EditRecord(); });
  handlers.On(TCommand::Save, [this] { SaveRecord(); });
  handlers.On(TCommand::Cancel, [this] { CancelRecord(); });
  handlers.On(TCommand::Delete, [this] { DeleteRecord(); });
  handlers.On(TCommand::FirstRecord, [this] { FirstRecord(); });
  handlers.On(TCommand::PreviousRecord, [this] { PriorRecord(); });
  handlers.On(TCommand::NextRecord, [this] { NextRecord(); });
  handlers.On(TCommand::LastRecord, [this] { LastRecord(); });
  handlers.On(TCommand::ChangeLabels, [this] { ChangeLabelsMenuItemClick(); });
}
