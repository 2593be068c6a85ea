/*
 * Builds and runs the Items page, which shows one item of the rowset in bound controls spread over
 * four panels. The FieldDesign table drives everything: Build turns each entry into a control, a
 * caption and a TBinding, and the Bindings list then sets the tab order, ShowRecord, commits and
 * highlights. The rowset's CurrentChanged and StateChanged signals refill the controls. Typed text
 * goes back through CommitField to TItemRowset::SetFieldText on focus-out or on a pick from the
 * state list, and TItemRecordCommands reports any refusal. The Loading and Committing flags stop
 * these paths from starting each other. StartLabelEditor swaps the captions for edit boxes and
 * LeaveLabelEditor removes them again.
 */
#include "screens/items/voItemsPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "widgets/voPictureBox.h"
#include "screens/items/voCalendarDialog.h"
#include "data/items/voItemColumns.h"
#include "screens/items/voItemRecordCommands.h"
#include "data/items/voItemRowset.h"
#include "screens/items/voWebSearch.h"
#include "data/labels/voLabelTemplates.h"
#include "base/TDesktop.h"

// Picks the control MakeField builds: a combo box for StateField, a plain-text memo for MemoField
// and a QLineEdit for the rest. Of these, DateField is read-only and only the calendar sets it.
enum TFieldKind { TextField, DateField, NumberField, MoneyField, StateField, MemoField };

// One data-bound control of the Items page: its design name, the column it edits, the most
// characters it takes, its panel, its caption label and its cell in the panel's grid.
struct TFieldDesign {
  // Becomes the control's object name. Column is the rowset column it edits, matched without
  // regard to case.
  const char* Control;
  const char* Column;
  // Zero means no limit from the design, so the column's own width decides, if it has one.
  int MaxTyped;
  int Panel;
  // One-based index into Labels and LabelCells; zero means the control has no caption of its own.
  int LabelIndex;
  TFieldKind Kind;
  // Cell in the panel's QGridLayout; Span counts columns.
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

// The entries of the state box's list; MakeField adds one empty entry after them.
const char* const StateCodes[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID",
                                  "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS",
                                  "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK",
                                  "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV",
                                  "WI", "WY", "AS", "DC", "FM", "GU", "MH", "MP", "PW", "PR", "VI"};

// Base colour of a bound field that has focus while a record is being edited, and of a
// label-editor box with focus.
const QColor Aqua(0, 255, 255);
// Numbers and money in an edit box: wide enough for what is stored, 7 for what is typed.
constexpr int NumberTyped = 7;

// Formats a stored number for an edit box. Null gives an empty text and a value that is not a
// number is shown as it is. Money is formatted by MoneyText only when not editing, so while
// editing the user sees and retypes a plain number. CommitField uses the same editing form, so an
// untouched money field compares equal.
QString NumberText(const QVariant& value, bool money, bool editing) {
  if (value.isNull()) return {};
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) return value.toString();  // whatever an older program left there, shown as it is
  return money && !editing ? MoneyText(number) : PlainNumberText(number);
}

// The object name is the text without spaces plus "Caption": "Scroll Items" gives
// "ScrollItemsCaption".
QLabel* PanelCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString(text).remove(QLatin1Char(' ')) + QStringLiteral("Caption"));
  return label;
}

}  // namespace

// Build must run before the connections and ShowRecord, since those walk Bindings and use FState
// and DBMemo. A current-record change is ignored while ShowRecord is itself filling the fields. An
// edit-state change sets the fields' read-only state and shows the record again, because money
// switches between its formatted and plain forms.
TItemsPage::TItemsPage(TItemRowset& items, TItemRecordCommands& commands, TDesktop& desktop, TRegistry& registry,
                       QWidget* parent)
    : TGradientPage(QStringLiteral("ItemsTab"), parent), Items(items), Commands(commands), Desktop(desktop),
      Registry(registry) {
  CalendarDialog = new TCalendarDialog(Desktop, this);
  Build();
  connect(&Items, &TItemRowset::CurrentChanged, this, [this] {
    if (!Loading) ShowRecord();
  });
  connect(&Items, &TItemRowset::StateChanged, this, [this] {
    SetFieldsEditable(Items.IsEditing());
    ShowRecord();
  });
  // The page starts browsing: fields read-only, calendar off and thumbnail hidden, until the
  // screen reports otherwise.
  SetFieldsEditable(false);
  CalendarSpeedButton->setEnabled(false);
  MainThumbNail->hide();
  ShowRecord();
}

// Makes one bound control and its TBinding. The typing limit is the smaller of the design's limit
// and the column's width, and the column's width alone when the design gives none. For FContact
// that is min(50, 25) = 25. The limit is kept in the binding and ShowField uses it again.
QWidget* TItemsPage::MakeField(const TFieldDesign& design, QWidget* panel) {
  const QString column = QLatin1String(design.Column);
  const int index = ItemColumns::IndexOf(column);
  // No more than the column holds can be typed (FContact holds 25, not 50).
  int typed = design.MaxTyped;
  if (const int width = ItemColumns::MaxLength(index); width > 0 && (typed == 0 || width < typed)) typed = width;

  QWidget* control = nullptr;
  switch (design.Kind) {
    // The table has a single StateField, so FState is set here once.
    case StateField: {
      FState = new TStateComboBox(panel);
      FState->setInsertPolicy(QComboBox::NoInsert);
      for (const char* code : StateCodes) FState->addItem(QLatin1String(code));
      FState->addItem(QString());
      // Not a length limit: that would cut a longer stored value the moment it is shown.
      StateValidator = new TStateValidator(typed, FState);
      FState->setValidator(StateValidator);
      FState->setMinimumContentsLength(3);
      FState->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      // A pick from the list does not move the focus out of the box, so it is handed over at once
      // here.
      connect(FState, &QComboBox::activated, this, [this] {
        if (const TBinding* binding = BindingOf(QStringLiteral("FState"))) CommitField(*binding);
      });
      control = FState;
      break;
    }
    case MemoField:
      DBMemo = new QPlainTextEdit(panel);
      DBMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      DBMemo->setTabChangesFocus(true);
      // Three text lines tall plus 12 pixels for the frame.
      DBMemo->setFixedHeight(DBMemo->fontMetrics().lineSpacing() * 3 + 12);
      control = DBMemo;
      break;
    default: {
      auto* edit = new QLineEdit(panel);
      if (typed > 0) edit->setMaxLength(typed);
      // Tab skips the date, which only takes focus by a click; its text changes only through the
      // calendar.
      if (design.Kind == DateField) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
      }
      if (design.Kind == NumberField || design.Kind == MoneyField) edit->setAlignment(Qt::AlignRight);
      control = edit;
      break;
    }
  }
  control->setObjectName(QLatin1String(design.Control));
  // The second address line, which has no caption; SetLabelCaptions gives it the first line's
  // name.
  if (design.LabelIndex == 0) control->setAccessibleDescription(QStringLiteral("Second line"));
  // The page filters every bound control for focus colouring and the commit on focus-out.
  control->installEventFilter(this);
  control->setAutoFillBackground(true);
  // Bindings keeps the table order, which later decides the tab order and the order of commits.
  Bindings.append({control, column, design.LabelIndex, design.Kind, typed});
  // The state box stays out of FieldNames, which leaves the 27 edit boxes and the memo;
  // HighlightMatches skips it for this reason.
  if (design.Kind != StateField) FieldNames << column;
  return control;
}

// Lays out the page: a centred scroll area holding a fixed-size block of four panels. Panels 1 to
// 3 hold the fields in grids, and Panel 4 holds the two link pictures.
void TItemsPage::Build() {
  auto* pageLayout = new QVBoxLayout(this);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  ItemsScroll = new QScrollArea(this);
  ItemsScroll->setObjectName(QStringLiteral("ItemsScroll"));
  ItemsScroll->setFrameShape(QFrame::NoFrame);
  // Together with the block's SetFixedSize, this keeps the block at its natural size instead of
  // stretching it to the viewport.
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

  // Sized so that design.Panel (1 to 3, and 4 for the links) indexes them directly; slot 0 is left
  // empty.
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

  // Seventeen digit widths. Text fields get half of that in Panel 1 and all of it elsewhere, and
  // the state box gets half.
  const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 17;
  // Room for a formatted amount plus 24 pixels of frame and margin; the comment below gives the
  // reason for it.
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
      // LabelCells is kept so that the label editor can put its box above the caption in the same
      // cell.
      Labels[size_t(design.LabelIndex - 1)] = label;
      LabelCells[size_t(design.LabelIndex - 1)] = cell;
      PageLabels << label;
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
      connect(CalendarSpeedButton, &QToolButton::clicked, this, &TItemsPage::CalendarSpeedButtonClick);
      row->addWidget(CalendarSpeedButton);
      cell->addLayout(row);
    } else {
      cell->addWidget(control);
    }
    if (design.Kind == TextField || design.Kind == StateField)
      control->setMinimumWidth(design.Kind == StateField ? fieldWidth / 2 : fieldWidth / (design.Panel == 1 ? 2 : 1));
    // Money up to $99,999.99 shows whole, and the two columns of Panel 1 stay even.
    if (design.Panel == 1 && design.Span == 1)
      control->setMinimumWidth(design.Kind == DateField ? moneyWidth - CalendarSpeedButton->sizeHint().width() - 2
                                                        : moneyWidth);
    // Captions and fields of one row line up even where a drop-down box is taller.
    cell->addStretch(1);
    // Every cell holds its caption above its control, stretched at the bottom.
    grids[design.Panel]->addLayout(cell, design.Row, design.Col, 1, design.Span);
  }
  // Every used column stretches evenly. rowCount() is one past the last used row, so the spare
  // height goes to an empty row below the fields.
  for (int p = 1; p <= 3; ++p) {
    for (int c = 0; c < grids[p]->columnCount(); ++c) grids[p]->setColumnStretch(c, 1);
    grids[p]->setRowStretch(grids[p]->rowCount(), 1);
  }

  // Panel 3's last cell: the first picture of the item and the record navigator.
  auto* corner = new QVBoxLayout;
  corner->setSpacing(4);
  // Its object name and size are fixed here; a click on it becomes ThumbnailClicked in
  // eventFilter.
  MainThumbNail = new TPictureBox(TPictureBox::ShrinkToFit, panels[3]);
  MainThumbNail->setObjectName(QStringLiteral("MainThumbNail"));
  MainThumbNail->setFixedSize(90, 80);
  // Hidden for a record without pictures, it keeps its place so the fields do not move.
  QSizePolicy keepPlace = MainThumbNail->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  MainThumbNail->setSizePolicy(keepPlace);
  MainThumbNail->setCursor(Qt::PointingHandCursor);
  MainThumbNail->installEventFilter(this);
  corner->addWidget(MainThumbNail, 0, Qt::AlignHCenter);
  corner->addStretch(1);
  QLabel* scroll = PanelCaption(QStringLiteral("Scroll Items"), panels[3]);
  scroll->setAlignment(Qt::AlignHCenter);
  PageLabels << scroll;
  corner->addWidget(scroll);
  DBNavigator = new TItemNavigator(QStringLiteral("DBNavigator"),
                                   {QStringLiteral("Move to First Record"), QStringLiteral("Move to Previous Record"),
                                    QStringLiteral("Move to Next Record"), QStringLiteral("Move to Last Record")},
                                   panels[3]);
  // The navigator's button kind is passed on as the matching record move.
  connect(DBNavigator, &TItemNavigator::Move, this,
          [this](TItemNavigator::TButtonKind kind) { Commands.Move(TRecordMove(kind)); });
  corner->addWidget(DBNavigator, 0, Qt::AlignHCenter);
  // Row 4, column 3: beside the memo, which spans columns 0 to 2 of that row.
  grids[3]->addLayout(corner, 4, 3, 1, 1);

  // Panel 4: Buy/Sell and Web Search, each a picture above its caption.
  auto* links = new QHBoxLayout(panels[4]);
  links->setContentsMargins(8, 6, 8, 6);
  // Builds one link: a 28-pixel picture above a caption, both with the same message as tooltip and
  // status tip. Only the caption joins PageLabels.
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
    PageLabels << caption;
    column->addWidget(picture);
    column->addWidget(caption);
    links->addLayout(column, 1);
  };
  makeLink(BuySellImage, BuySell, "BuySellImage", "BuySell", QStringLiteral("Buy/Sell"),
           QStringLiteral(":/icons/buysell.svg"), 1619);
  makeLink(GoogleSearch, GoogleLabel, "GoogleSearch", "GoogleLabel", QStringLiteral("Web Search"),
           QStringLiteral(":/icons/websearch.svg"), 1618);
  // A click on a picture runs its action directly. A click on a caption goes through LabelClicked,
  // where the label's link action decides.
  connect(BuySellImage, &TClickLabel::Clicked, this, &TItemsPage::BuySellImageClick);
  connect(BuySell, &TClickLabel::Clicked, this, [this] { LabelClicked(BuySell); });
  connect(GoogleSearch, &TClickLabel::Clicked, this, &TItemsPage::GoogleSearchClick);
  connect(GoogleLabel, &TClickLabel::Clicked, this, [this] { LabelClicked(GoogleLabel); });

  // Panel 1 sits top left with Panel 4 below it, Panel 2 is on the right across both rows, and
  // Panel 3 runs along the bottom.
  block->addWidget(panels[1], 0, 0);
  block->addWidget(panels[4], 1, 0);
  block->addWidget(panels[2], 0, 1, 2, 1);
  block->addWidget(panels[3], 2, 0, 1, 2);
  block->setColumnStretch(1, 1);
  // The block follows its captions when another label set widens or narrows them.
  block->setSizeConstraint(QLayout::SetFixedSize);
  // The block takes its size before the scroll area adopts it, since the area does not resize it.
  ItemsBlock->adjustSize();
  ItemsScroll->setWidget(ItemsBlock);
  ItemsBlock->setAutoFillBackground(false);  // the page's shading shows around the panels

  // The keyboard goes through the fields panel by panel, in the design's order.
  QWidget* previous = nullptr;
  // The date field is in this chain too, but its ClickFocus policy makes Tab pass over it.
  for (const TBinding& binding : Bindings) {
    if (previous) setTabOrder(previous, binding.Control);
    previous = binding.Control;
  }
}

// A linear search over Bindings; null for a control that is not bound.
const TItemsPage::TBinding* TItemsPage::BindingOf(const QWidget* control) const {
  for (const TBinding& binding : Bindings)
    if (binding.Control == control) return &binding;
  return nullptr;
}

// The first binding whose column matches, ignoring case; null when there is none.
const TItemsPage::TBinding* TItemsPage::BindingOf(const QString& column) const {
  for (const TBinding& binding : Bindings)
    if (SameTextIgnoringCase(binding.Column, column)) return &binding;
  return nullptr;
}

QWidget* TItemsPage::FieldControl(const QString& column) const {
  const TBinding* binding = BindingOf(column);
  return binding ? binding->Control : nullptr;
}

// Empty for an unknown column. Every kind other than state and memo was built as a QLineEdit,
// which makes the cast hold.
QString TItemsPage::ControlText(const QString& column) const {
  const TBinding* binding = BindingOf(column);
  if (!binding) return {};
  if (binding->Kind == StateField) return FState->currentText();
  if (binding->Kind == MemoField) return DBMemo->toPlainText();
  return static_cast<QLineEdit*>(binding->Control)->text();
}

// Puts one stored value into its control. The state validator learns the stored value before the
// text is set, so that the value is shown even when it is longer than the typing limit.
void TItemsPage::ShowField(const TBinding& binding, const TItemRecord& record, bool editing) {
  const QVariant value = record.Value(binding.Column);
  switch (binding.Kind) {
    case StateField:
      StateValidator->SetStored(value.toString());
      FState->setCurrentText(value.toString());
      return;
    case MemoField: DBMemo->setPlainText(value.toString()); return;
    default: break;
  }
  auto* edit = static_cast<QLineEdit*>(binding.Control);
  QString text;
  int limit = 0;
  // Dates keep a limit of zero and so leave the edit's maximum length as it is. 32767 is
  // QLineEdit's own default maximum.
  switch (binding.Kind) {
    case DateField: text = StoredDateText(value); break;
    case NumberField:
    case MoneyField:
      text = NumberText(value, binding.Kind == MoneyField, editing);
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
  // A long text shows its beginning rather than its end.
  edit->setCursorPosition(0);
}

// With Loading set, the focus and change events caused by refilling do not commit anything back.
void TItemsPage::ShowRecord() {
  Loading = true;
  const TItemRecord record = Items.CurrentRecord();
  const bool editing = Items.IsEditing();
  for (const TBinding& binding : Bindings) ShowField(binding, record, editing);
  Loading = false;
}

// The date is skipped, so it stays read-only for good.
void TItemsPage::SetFieldsEditable(bool editable) {
  for (const TBinding& binding : Bindings) {
    switch (binding.Kind) {
      case DateField: break;  // set through the calendar only
      case StateField: FState->lineEdit()->setReadOnly(!editable); break;
      case MemoField: DBMemo->setReadOnly(!editable); break;
      default: static_cast<QLineEdit*>(binding.Control)->setReadOnly(!editable); break;
    }
  }
}

// Returns early when the colour is already set, so that repeated focus events cause no needless
// palette change.
void TItemsPage::SetFieldColour(QWidget* control, bool highlighted) {
  QPalette palette = control->palette();
  const QColor colour = highlighted ? Aqua : QColor(Qt::white);
  if (palette.color(QPalette::Base) == colour) return;
  palette.setColor(QPalette::Base, colour);
  control->setPalette(palette);
}

void TItemsPage::ResetFieldColours() {
  for (const TBinding& binding : Bindings) SetFieldColour(binding.Control, false);
}

// Hands one control's text to the rowset. True means done or nothing to do: not editing, filling,
// inside another commit, or a date. The text is compared with the stored value in its editing
// form, so an untouched field is never rewritten. Committing blocks a nested commit while
// SetFieldText runs. On a refusal the record commands report it and false comes back.
bool TItemsPage::CommitField(const TBinding& binding) {
  if (!Items.IsEditing() || Loading || Committing || binding.Kind == DateField) return true;
  const QString text = ControlText(binding.Column);
  QString stored;
  const QVariant value = Items.CurrentRecord().Value(binding.Column);
  if (binding.Kind == NumberField || binding.Kind == MoneyField)
    stored = NumberText(value, false, true);
  else
    stored = value.toString();
  if (text == stored) return true;
  Committing = true;
  const TItemResult result = Items.SetFieldText(binding.Column, text);
  Committing = false;
  if (result) return true;
  Commands.ReportRefusal(result);
  return false;
}

// The part of the field block visible in the viewport, in screen coordinates; an empty rect when
// none of it shows.
QRect TItemsPage::FieldsArea() const {
  QWidget* viewport = ItemsScroll->viewport();
  const QRect shown = QRect(ItemsBlock->mapTo(viewport, QPoint()), ItemsBlock->size()).intersected(viewport->rect());
  return shown.isEmpty() ? QRect() : QRect(viewport->mapToGlobal(shown.topLeft()), shown.size());
}

// Stops at the first refusal, so later fields keep their typing unsent.
bool TItemsPage::CommitFields() {
  for (const TBinding& binding : Bindings)
    if (!CommitField(binding)) return false;
  return true;
}

// Committing is set while the focus moves so that the field losing it does not commit on the way.
// The new field turns aqua only while editing.
void TItemsPage::FocusField(const QString& column, bool selectAll) {
  QWidget* control = FieldControl(column);
  if (!control) return;
  Committing = true;
  control->setFocus(Qt::OtherFocusReason);
  Committing = false;
  // As when tabbing into a field: typing replaces the folder's name or the old text.
  if (auto* edit = qobject_cast<QLineEdit*>(control); edit && selectAll) edit->selectAll();
  SetFieldColour(control, Items.IsEditing());
}

// A release on the thumbnail is consumed and signalled. Anything not consumed below still reaches
// the base class.
bool TItemsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MainThumbNail && event->type() == QEvent::MouseButtonRelease) {
    emit ThumbnailClicked();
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
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
        break;
      }
      default: break;
    }
  }
  // Label-editor boxes are highlighted on focus whether or not a record is being edited.
  if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && LabelEdits.contains(edit)) {
    if (event->type() == QEvent::FocusIn) SetFieldColour(edit, true);
    if (event->type() == QEvent::FocusOut) SetFieldColour(edit, false);
  }
  // Bound controls commit on focus-out unless the focus went to a pop-up or left the window.
  if (auto* control = qobject_cast<QWidget*>(watched)) {
    if (const TBinding* binding = BindingOf(control)) {
      if (event->type() == QEvent::FocusIn) {
        SetFieldColour(control, Items.IsEditing());
      } else if (event->type() == QEvent::FocusOut) {
        SetFieldColour(control, false);
        // A pop-up (the state list, a menu) or another program takes the focus only for a
        // while; the typing is handed over when the user moves on or saves.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) CommitField(*binding);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TItemsPage::ShowPosition(int position, int count) { DBNavigator->ShowPosition(position, count); }

// An empty optional leaves that control's enabled state as it is.
void TItemsPage::ApplyControls(bool navigator, std::optional<bool> buySell, std::optional<bool> calendar) {
  DBNavigator->setEnabled(navigator);
  if (buySell) {
    BuySell->setEnabled(*buySell);
    BuySellImage->setEnabled(*buySell);
  }
  if (calendar) CalendarSpeedButton->setEnabled(*calendar);
}

void TItemsPage::HideMainThumbNail() {
  MainThumbNail->ClearPicture();
  MainThumbNail->hide();
}

// A null picture hides the thumbnail instead of showing a blank one.
void TItemsPage::ShowMainThumbNail(const QImage& picture) {
  if (picture.isNull()) return HideMainThumbNail();
  MainThumbNail->setPixmap(QPixmap::fromImage(picture));
  MainThumbNail->show();
}

// True when some caption with text carries a status tip equal to the hint, ignoring case; an empty
// hint never matches.
bool TItemsPage::IsFieldLabelHint(const QString& hint) const {
  if (hint.isEmpty()) return false;
  for (const TClickLabel* label : Labels)
    if (!label->text().isEmpty() && !label->statusTip().isEmpty() && SameTextIgnoringCase(label->statusTip(), hint))
      return true;
  return false;
}

// Runs only while editing. A choice other than Day passes an invalid QDate to SetDateAcquired.
// Nothing is shown again when the command refuses.
void TItemsPage::CalendarSpeedButtonClick() {
  if (!Items.IsEditing()) return;
  const TCalendarDialog::TResult chosen = CalendarDialog->Execute();
  if (chosen.Choice == TCalendarDialog::TChoice::Cancelled) return;
  // The chosen day itself: a month/day/year text would be read the user's way, which in many
  // countries puts the day first.
  if (!Commands.SetDateAcquired(chosen.Choice == TCalendarDialog::TChoice::Day ? chosen.Date : QDate())) return;
  // Only the date is shown again: the other fields may hold typing not yet handed over.
  if (const TBinding* binding = BindingOf(QStringLiteral("FDateAcquired")))
    ShowField(*binding, Items.CurrentRecord(), true);
}

// Searches the web for the current item's name; an empty name does nothing.
void TItemsPage::GoogleSearchClick() {
  const QString item = Items.CurrentRecord().Item();
  if (item.isEmpty()) return;
  OpenWebSearch(Desktop, Registry, item);
}

// This click arrives directly, not through LabelClicked, so the enabled check happens here.
void TItemsPage::BuySellImageClick() {
  if (!BuySellImage->isEnabled()) return;
  OpenAuctionSite(Desktop, Registry);
}

void TItemsPage::BuySellClick() {
  if (!BuySell->isEnabled()) return;
  ShowComingSoon(Desktop);
}

// Shows the captions and returns them with trailing spaces stripped, always LabelCount of them,
// with missing ones empty. "Cost & Tax" is shown as "Cost && Tax", which displays a single
// ampersand. Each control is then named for screen readers by its caption.
QStringList TItemsPage::SetLabelCaptions(const QStringList& captions) {
  QStringList Captions;
  for (int k = 0; k < LabelCount; ++k) {
    const QString caption = captions.value(k);
    // With a buddy a single "&" would turn into a keyboard shortcut and vanish from the caption.
    Labels[size_t(k)]->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    Captions << StripTrailingSpaces(caption);
  }
  // A screen reader names each field by the caption above it; the second address line has
  // none of its own and goes by the first one's.
  const int firstLine = BindingOf(QStringLiteral("FMakerAddr1"))->LabelIndex;
  for (const TBinding& binding : Bindings) {
    // A control with LabelIndex 0 borrows the index of FMakerAddr1's caption.
    const int index = binding.LabelIndex > 0 ? binding.LabelIndex : firstLine;
    if (auto* state = dynamic_cast<TStateComboBox*>(binding.Control))
      state->SetScreenReaderName(Captions.value(index - 1));
    else
      binding.Control->setAccessibleName(Captions.value(index - 1));
  }
  return Captions;
}

// Makes the layouts take new caption or box widths at once, panels first and then the block.
void TItemsPage::FitCaptions() {
  // Each panel first, so the block measures the panels' new widths.
  for (QWidget* panel : ItemsBlock->findChildren<TItemPanel*>(Qt::FindDirectChildrenOnly))
    if (panel->layout()) panel->layout()->activate();
  ItemsBlock->layout()->activate();
}

// A disabled label ignores clicks. Mail and Web links act on the field under the label's caption,
// and Own runs the link's own action.
void TItemsPage::LabelClicked(TClickLabel* label) {
  if (!label->isEnabled()) return;
  switch (LinkActionOf(label)) {
    case TLinkAction::Mail: SendMailToField(label->property("labelIndex").toInt()); break;
    case TLinkAction::Web: OpenWebPageOfField(label->property("labelIndex").toInt()); break;
    case TLinkAction::Own:
      if (label == BuySell) BuySellClick();
      if (label == GoogleLabel) GoogleSearchClick();
      break;
    default: break;
  }
}

// The trimmed text the linked field shows now, read from the control rather than the record so
// that unsent typing counts; an index below 1 gives an empty text.
QString TItemsPage::LinkedFieldText(int labelIndex) const {
  return labelIndex >= 1 ? ControlText(QLatin1String(LabelIndexEntry(labelIndex).ItemsColumn)).trimmed()
                         : QString();
}

// Both helpers report an empty address themselves.
void TItemsPage::SendMailToField(int labelIndex) { SendEmail(Desktop, LinkedFieldText(labelIndex)); }

void TItemsPage::OpenWebPageOfField(int labelIndex) { OpenWebPage(Desktop, LinkedFieldText(labelIndex)); }


// --- the label editor ------------------------------------------------------------------------

namespace {
// Marks the label-editor boxes so that LeaveLabelEditor can find them among the page's children.
constexpr int LabelEditorTag = 414;
}

// Does nothing when the editor is already open. The first FitCaptions makes the field widths
// current, so each box is as wide as its field, with the date's calendar button and gap added.
// Boxes go above their hidden captions and are tabbed in order after the memo. The captions, all
// fields and the calendar are then hidden and the first box gets focus.
void TItemsPage::StartLabelEditor(const QStringList& captions) {
  if (!LabelEdits.isEmpty()) return;
  FitCaptions();
  QWidget* previous = DBMemo;
  for (int k = 1; k <= LabelCount; ++k) {
    TClickLabel* label = Labels[size_t(k - 1)];
    const TBinding* binding = BindingOf(QLatin1String(LabelIndexEntry(k).ItemsColumn));
    // The address caption's box is as wide as the second line, which spans the same cells.
    QWidget* field = k == 12 ? FieldControl(QStringLiteral("FMakerAddr2")) : binding->Control;
    const int width = binding->Kind == DateField ? field->width() + CalendarSpeedButton->width() + 2 : field->width();
    auto* edit = new QLineEdit(label->parentWidget());
    edit->setObjectName(QStringLiteral("LabelEdit%1").arg(k));
    edit->setProperty("tag", LabelEditorTag);
    edit->setMaxLength(MaxLabelLength(k));
    edit->setText(captions.value(k - 1));
    edit->setCursorPosition(0);
    edit->setFixedWidth(width);
    edit->setAccessibleName(QStringLiteral("Caption of label %1").arg(k));
    edit->setAutoFillBackground(true);
    edit->installEventFilter(this);
    LabelCells[size_t(k - 1)]->insertWidget(0, edit);
    setTabOrder(previous, edit);
    previous = edit;
    LabelEdits << edit;
  }
  for (int k = 1; k <= LabelCount; ++k) {
    Labels[size_t(k - 1)]->hide();
    FieldControl(QLatin1String(LabelIndexEntry(k).ItemsColumn))->hide();
  }
  FieldControl(QStringLiteral("FMakerAddr2"))->hide();
  CalendarSpeedButton->hide();
  FitCaptions();
  LabelEdits.first()->setFocus(Qt::OtherFocusReason);
}

// The boxes are found by their tag, lose the filter and are deleted; then the captions, every
// bound control and the calendar come back.
void TItemsPage::LeaveLabelEditor() {
  LabelEdits.clear();
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    if (edit->property("tag").toInt() == LabelEditorTag) {
      edit->removeEventFilter(this);
      delete edit;
    }
  for (TClickLabel* label : Labels) label->show();
  for (const TBinding& binding : Bindings) binding.Control->show();
  CalendarSpeedButton->show();
  FitCaptions();
}

// Empty when the editor is not open.
QStringList TItemsPage::LabelEditorTexts() const {
  QStringList texts;
  for (const QLineEdit* edit : LabelEdits) texts << edit->text();
  return texts;
}

// Resets every field to white and then marks the matching fields yellow; an empty text leaves them
// all plain. The state box is skipped because it is not in FieldNames.
void TItemsPage::HighlightMatches(const QString& text) {
  ResetFieldColours();
  if (text.isEmpty()) return;
  // Marked by the rule that found the record, so the marks agree with what the fields show:
  // a date by its day, a number by its value, a text as Find compares it.
  const TItemRecord record = Items.CurrentRecord();
  for (const TBinding& binding : Bindings) {
    if (!FieldNames.contains(binding.Column)) continue;
    if (!FindMatches(binding.Column, record.Value(binding.Column), text)) continue;
    QPalette palette = binding.Control->palette();
    palette.setColor(QPalette::Base, QColor(Qt::yellow));
    binding.Control->setPalette(palette);
  }
}
