/*
 * The address book screen. It lays 22 boxes out from BoxDesign, centred in the window, beside a
 * contact list, a navigator and a bottom tab bar of letters A to Z plus Show All. TContactBook
 * holds the contacts and their editing state. The form follows it through StateChanged and
 * CurrentChanged, fills the boxes with ShowRecord, and returns what was typed with HandOverTyping.
 * Showing is set while the form moves its own list or tabs, so those signals are not taken as user
 * choices. Box colours: aqua for the box being edited, yellow for find matches, white otherwise.
 */
#include "screens/addressbook/voAddrBook.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

#include "screens/addressbook/voContactListModel.h"
#include "base/voCommon.h"
#include "widgets/voFindDialog.h"
#include "widgets/voLinkLabel.h"
#include "dialogs/voDataChangedDialog.h"
#include "widgets/voItemWidgets.h"
#include "shell/voStatusLine.h"
#include "widgets/voPrintSetup.h"
#include "widgets/voScreenPrint.h"

namespace {

// Build makes a TStateComboBox for StateBox and a QLineEdit for every other kind.
enum TBoxKind { TextBox, StateBox, PhoneBox };

// One box of the form: its design name, column, caption (none for a second address line),
// kind, and where it sits in the 647 x 507 design: left edge, top of its caption, width.
struct TBoxDesign {
  const char* Control;
  const char* Column;
  const char* Caption;
  TBoxKind Kind;
  int X, CaptionY, Width;
};

// In keyboard order.
constexpr TBoxDesign BoxDesign[] = {
    {"DBLastName", "FLName", "Last Name", TextBox, 8, 8, 150},
    {"DBFirstName", "FFName", "First Name", TextBox, 166, 8, 150},
    {"DBAddr1", "FAddr1", "Address", TextBox, 8, 47, 308},
    {"DBAddr2", "FAddr2", nullptr, TextBox, 8, 71, 308},
    {"DBCity", "FCity", "City", TextBox, 8, 110, 150},
    {"DBState", "FState", "State", StateBox, 166, 110, 56},
    {"DBZipCode", "FZip", "Zip Code", TextBox, 230, 110, 86},
    {"DBHomePhone", "FHomePhone", "Home Phone", PhoneBox, 8, 149, 150},
    {"DBCellularPhone", "FCellPhone", "Cell Phone", PhoneBox, 166, 149, 150},
    {"DBHomeFax", "FHomeFax", "FAX", PhoneBox, 8, 188, 150},
    {"DBEmailAddress", "FEmail", "E-Mail", TextBox, 166, 188, 150},
    {"DBBusinessCompany", "FCompany", "Company", TextBox, 8, 235, 308},
    {"DBBusinessAddr1", "FCompAddr1", "Address", TextBox, 8, 274, 308},
    {"DBBusinessAddr2", "FCompAddr2", nullptr, TextBox, 8, 298, 308},
    {"DBBusinessCity", "FCompCity", "City", TextBox, 8, 337, 150},
    {"DBBusinessState", "FCompState", "State", StateBox, 166, 337, 56},
    {"DBBusinessZipCode", "FCompZip", "Zip Code", TextBox, 230, 337, 86},
    {"DBBusinessPhone", "FWorkPhone", "Business Phone", PhoneBox, 8, 376, 120},
    {"DBBusinessExtension", "FExt", "Ext", TextBox, 136, 376, 50},
    {"DBOfficeFax", "FWorkFax", "FAX", PhoneBox, 194, 376, 122},
    {"DBBusinessWebPage", "FWebPage", "Web-Page", TextBox, 8, 415, 308},
    {"DBComments", "FComments", "Comments", TextBox, 8, 454, 308},
};

// The entries of each state box. Each is added with a trailing space, which HandOverTyping trims
// off before handing the value over.
const char* const StateCodes[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID",
                                  "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS",
                                  "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK",
                                  "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV",
                                  "WI", "WY", "AS", "DC", "FM", "GU", "MH", "MP", "PW", "PR", "VI"};

// The size the BoxDesign coordinates assume. ArrangeControls centres this area in the window.
const QSize DesignArea(647, 507);
// Design coordinates of the contact list, which is 300 pixels wide, and of the navigator below it.
constexpr int ListX = 330, ListY = 23, ListHeight = 420, NavigatorY = 450;
// A Qt input mask: each 0 requires a digit, and ';_' shows unfilled places as underscores. The
// mask takes exactly ten digits.
const QString PhoneMask = QStringLiteral("(000) 000-0000;_");
const QColor Aqua(0, 255, 255);
const QColor Yellow(255, 255, 0);

}  // namespace

TAddressForm::TAddressForm(TScreenHost& host, TDesktop& desktop, TDatabase& database, TDataChangedDialog* dataChanged,
                           TFindDialog* findDialog, QWidget* parent)
    : QWidget(parent), Host(host), Desktop(desktop), Contacts(database, desktop, this, this),
      Exporter(desktop, database, [this] { return AddressBookExportSubject(Contacts.Store()); },
               [this] { UpdateCommands(); }),
      FindDialog(findDialog) {
  setObjectName(QStringLiteral("AddressForm"));
  setWindowTitle(Caption());
  // Without a dialog, no data-changed question is given to Contacts.
  if (dataChanged)
    Contacts.SetDataChangedQuestion([dataChanged](const QString& prompt) { return dataChanged->AskDataChanged(prompt); });
  Build();
  connect(&Contacts, &TContactBook::StateChanged, this, [this] { SetEditable(Contacts.IsEditing()); });
  connect(&Contacts, &TContactBook::CurrentChanged, this, [this] { ShowCurrentInList(); });
  // The form starts in browsing, with every box read-only and the list and tabs enabled.
  SetEditable(false);
}

TAddressForm::~TAddressForm() = default;

void TAddressForm::Build() {
  setAutoFillBackground(true);
  // One TBox per design row, in the same order. The naming loop below reads BoxDesign[i] for
  // Boxes[i] and relies on this.
  for (const TBoxDesign& design : BoxDesign) {
    TBox box;
    box.Column = QLatin1String(design.Column);
    box.X = design.X;
    box.CaptionY = design.CaptionY;
    box.Width = design.Width;
    if (design.Kind == StateBox) {
      auto* combo = new TStateComboBox(this);
      combo->setInsertPolicy(QComboBox::NoInsert);
      for (const char* code : StateCodes) combo->addItem(QLatin1String(code) + QLatin1Char(' '));
      // The combo's own line edit is watched too. eventFilter credits its focus events to the
      // combo, so the box turns aqua whichever part gets the focus.
      combo->lineEdit()->installEventFilter(this);
      box.Control = combo;
    } else {
      auto* edit = new QLineEdit(this);
      // No more than the column holds; a phone box without its mask holds 15 too.
      if (const int width = ContactColumnWidth(box.Column); width > 0) edit->setMaxLength(width);
      box.Control = edit;
    }
    box.Control->setObjectName(QLatin1String(design.Control));
    box.Control->installEventFilter(this);
    if (design.Caption) {
      const QString column = box.Column;
      // The E-Mail and Web-Page captions become links. A click sends mail to, or opens, the
      // trimmed text of that box.
      if (column == QLatin1String("FEmail") || column == QLatin1String("FWebPage")) {
        auto* link = new TLinkLabel(this);
        link->setText(QLatin1String(design.Caption));
        link->SetLinkStyle(true);
        box.Caption = link;
        if (column == QLatin1String("FEmail")) {
          link->setObjectName(QStringLiteral("EmailLabel"));
          EmailLabel = link;
          connect(link, &TLinkLabel::Clicked, this, &TAddressForm::EmailLabelClick);
        } else {
          link->setObjectName(QStringLiteral("BusinessWebPageLabel"));
          BusinessWebPageLabel = link;
          connect(link, &TLinkLabel::Clicked, this, &TAddressForm::BusinessWebPageLabelClick);
        }
      } else {
        box.Caption = new QLabel(QLatin1String(design.Caption), this);
        box.Caption->setObjectName(QLatin1String(design.Control) + QStringLiteral("Label"));
      }
    }
    // Keys are upper-cased, so FieldControl finds a column whatever its case.
    Controls.insert(box.Column.toUpper(), box.Control);
    Boxes << box;
  }
  // Tab moves through the boxes in BoxDesign order.
  for (int i = 1; i < Boxes.size(); ++i) setTabOrder(Boxes[i - 1].Control, Boxes[i].Control);
  // What a screen reader calls each box: its caption, the business ones as such, a second
  // address line after the first.
  QString previous;
  bool business = false;
  // Worked example: before FCompany, FAddr2 is named "Address, second line". From FCompany on,
  // names get "Business " put in front, so FCompAddr1 is "Business Address" and FCompAddr2 is
  // "Business Address, second line". "Business Phone", Company and Comments keep their own names.
  for (int i = 0; i < Boxes.size(); ++i) {
    const TBoxDesign& design = BoxDesign[i];
    const QLatin1String column(design.Column);
    business = business || column == QLatin1String("FCompany");
    QString name;
    if (!design.Caption) {
      name = previous + QStringLiteral(", second line");
    } else {
      name = QLatin1String(design.Caption);
      const bool own = name.startsWith(QLatin1String("Business")) || column == QLatin1String("FCompany") ||
                       column == QLatin1String("FComments");
      if (business && !own) name = QStringLiteral("Business ") + name;
      previous = name;
    }
    // A state box takes its name through SetScreenReaderName; every other box takes it through
    // setAccessibleName.
    if (auto* state = dynamic_cast<TStateComboBox*>(Boxes[i].Control))
      state->SetScreenReaderName(name);
    else
      Boxes[i].Control->setAccessibleName(name);
  }

  List = new TContactListModel(Contacts, this);
  AddrLookupList = new QTableView(this);
  AddrLookupList->setObjectName(QStringLiteral("AddrLookupList"));
  AddrLookupList->setModel(List);
  // The list never takes the keyboard focus; Tab stays among the boxes.
  AddrLookupList->setFocusPolicy(Qt::NoFocus);
  AddrLookupList->setSelectionBehavior(QAbstractItemView::SelectRows);
  AddrLookupList->setSelectionMode(QAbstractItemView::SingleSelection);
  AddrLookupList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AddrLookupList->verticalHeader()->hide();
  AddrLookupList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  AddrLookupList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  AddrLookupList->horizontalHeader()->setHighlightSections(false);
  AddrLookupList->setColumnWidth(0, 120);
  AddrLookupList->setColumnWidth(1, 116);
  AddrLookupList->horizontalHeader()->setStretchLastSection(true);
  AddrLookupList->setWordWrap(false);
  connect(AddrLookupList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // A row the user picks moves Contacts to it. The rows ShowCurrentInList sets while
            // Showing is true are ignored, so they do not start a second move.
            if (!Showing && current.isValid()) Contacts.MoveTo(current.row());
          });

  ContactNavigator = new TItemNavigator(
      QStringLiteral("ContactNavigator"),
      {QStringLiteral("Move to First Record"), QStringLiteral("Prior"), QStringLiteral("Next"),
       QStringLiteral("Move to Last Record")},
      this);
  connect(ContactNavigator, &TItemNavigator::Move, this,
          [this](TItemNavigator::TButtonKind kind) { Contacts.Move(TContactBook::TMove(kind)); });

  AddrBookTabSet = new QTabBar(this);
  AddrBookTabSet->setObjectName(QStringLiteral("AddrBookTabSet"));
  AddrBookTabSet->setShape(QTabBar::RoundedSouth);
  AddrBookTabSet->setExpanding(false);
  AddrBookTabSet->setUsesScrollButtons(true);
  AddrBookTabSet->setDrawBase(false);
  // Narrow tabs, so all 27 fit the window's usual width.
  AddrBookTabSet->setStyleSheet(QStringLiteral(
      "QTabBar::tab { padding: 2px 7px; min-width: 0px; border: 1px solid #a0a0a0; border-top: none;"
      " background: #e8e8e8; } QTabBar::tab:selected { background: white; font-weight: bold; }"));
  // Tabs 0 to 25 are the letters and tab 26 is Show All. The tab index goes to Contacts.SelectTab
  // as it is.
  for (char letter = 'A'; letter <= 'Z'; ++letter) AddrBookTabSet->addTab(QString(QLatin1Char(letter)));
  AddrBookTabSet->addTab(QStringLiteral("Show All"));
  connect(AddrBookTabSet, &QTabBar::currentChanged, this, [this](int tab) {
    // Tab changes that ShowCurrentInList makes while Showing is true are not treated as a choice.
    if (!Showing) SelectTab(tab);
  });
  ArrangeControls();
}

QWidget* TAddressForm::FieldControl(const QString& column) const { return Controls.value(column.toUpper()); }

QString TAddressForm::ControlText(const QString& column) const {
  QWidget* control = FieldControl(column);
  // Empty for an unknown column.
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return {};
}

// A phone box is masked only while it shows a value that took the mask in ShowRecord.
bool TAddressForm::PhoneMasked(const QString& column) const {
  auto* edit = qobject_cast<QLineEdit*>(FieldControl(column));
  return edit && !edit->inputMask().isEmpty();
}

// Follows the real focus chain from the first box. It keeps only widgets that are boxes, collects
// at most as many as Boxes holds, and stops if the chain comes back to the first box.
QList<QWidget*> TAddressForm::TabOrder() const {
  QList<QWidget*> order;
  if (Boxes.isEmpty()) return order;
  QWidget* widget = Boxes.first().Control;
  for (int i = 0; i < Boxes.size() && widget; ++i) {
    order << widget;
    widget = widget->nextInFocusChain();
    // A drop-down's own line edit sits between it and the next box.
    while (widget && !Controls.values().contains(widget) && widget != Boxes.first().Control)
      widget = widget->nextInFocusChain();
  }
  return order;
}

void TAddressForm::ArrangeControls() {
  // The tab bar takes its preferred height at the bottom, and the design is centred in the rest.
  // Example: a window 847 wide gives dx = (847 - 647) / 2 = 100. A window smaller than the design
  // gives 0, so the layout stays anchored at the top left.
  const int tabHeight = AddrBookTabSet->sizeHint().height();
  const QSize area(width(), height() - tabHeight);
  const int dx = std::max(0, (area.width() - DesignArea.width()) / 2);
  const int dy = std::max(0, (area.height() - DesignArea.height()) / 2);
  const int boxHeight = 21;
  for (const TBox& box : Boxes) {
    // Each caption is 15 pixels tall, and its box sits right below it, 21 pixels tall.
    if (box.Caption) box.Caption->setGeometry(dx + box.X, dy + box.CaptionY, box.Width, 15);
    box.Control->setGeometry(dx + box.X, dy + box.CaptionY + 15, box.Width, boxHeight);
  }
  AddrLookupList->setGeometry(dx + ListX, dy + ListY, 300, ListHeight);
  const QSize navigator = ContactNavigator->sizeHint();
  // The navigator is centred under the 300-pixel list.
  ContactNavigator->setGeometry(dx + ListX + (300 - navigator.width()) / 2, dy + NavigatorY, navigator.width(),
                                navigator.height());
  AddrBookTabSet->setGeometry(0, height() - tabHeight, width(), tabHeight);
}

void TAddressForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeControls();
}

// --- showing the contact ---------------------------------------------------------------------

void TAddressForm::ShowRecord() {
  const TContactRecord& record = Contacts.CurrentRecord();
  // Showing is true while the boxes are filled from the record.
  Showing = true;
  for (const TBox& box : Boxes) {
    const QString value = record.Text(box.Column);
    if (auto* combo = qobject_cast<QComboBox*>(box.Control)) {
      combo->setEditText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(box.Control)) {
      if (IsPhoneColumn(box.Column)) {
        // Ten digits take the mask; whatever else is stored is shown and kept as it is.
        edit->setInputMask(PhoneTakesMask(value) ? PhoneMask : QString());
        if (edit->inputMask().isEmpty()) edit->setMaxLength(ContactColumnWidth(box.Column));
      }
      edit->setText(value);
      // The cursor goes to the start, so a long value shows from its beginning.
      edit->setCursorPosition(0);
    }
  }
  Showing = false;
}

void TAddressForm::ShowCurrentInList() {
  Showing = true;
  const int row = Contacts.CurrentIndex();
  // With no current contact (index -1) or a row outside the list, the selection is cleared.
  if (row >= 0 && row < List->rowCount()) {
    AddrLookupList->setCurrentIndex(List->index(row, 0));
    AddrLookupList->scrollTo(List->index(row, 0));
  } else {
    AddrLookupList->clearSelection();
  }
  // The tab is changed only when it differs, and with Showing set, so the change is not handled as
  // a choice.
  if (AddrBookTabSet->currentIndex() != Contacts.Tab()) AddrBookTabSet->setCurrentIndex(Contacts.Tab());
  Showing = false;
}

void TAddressForm::ShowPosition() {
  // A 1-based position: 0 when no contact is current.
  const int position = Contacts.CurrentIndex() + 1;
  ContactNavigator->ShowPosition(position, Contacts.Count());
  // The status line is written only while the screen is shown. The navigator is updated either
  // way.
  if (!Shown) return;
  Host.StatusLine().SetPanelText(1, Contacts.PositionText());
  Host.StatusLine().SetPanelText(2, ContactStateText(Contacts.State()));
}

void TAddressForm::SetEditable(bool editable) {
  for (const TBox& box : Boxes) {
    if (auto* combo = qobject_cast<QComboBox*>(box.Control)) {
      // While browsing, a combo stays enabled, so its value can be read. Only its text is
      // read-only, and its drop-down list is disabled.
      combo->lineEdit()->setReadOnly(!editable);
      // Browsing shows the value; a list to choose from only while editing.
      combo->setEnabled(true);
      combo->view()->setEnabled(editable);
    } else if (auto* edit = qobject_cast<QLineEdit*>(box.Control)) {
      edit->setReadOnly(!editable);
    }
  }
  // The list and the tabs change the contact shown: not while one is being edited.
  AddrLookupList->setEnabled(!editable);
  AddrBookTabSet->setEnabled(!editable);
}

bool TAddressForm::HandOverTyping() {
  for (const TBox& box : Boxes) {
    // Combo text is trimmed, which drops the trailing space of the state codes. Line-edit text
    // goes over untouched.
    const QString typed = qobject_cast<QComboBox*>(box.Control) ? ControlText(box.Column).trimmed()
                                                                 : ControlText(box.Column);
    // Boxes are handed over in order. The first refusal stops the pass, but the boxes before it
    // have already been handed to Contacts.
    const QString refusal = Contacts.SetFieldText(box.Column, typed, PhoneMasked(box.Column));
    if (!refusal.isEmpty()) {
      Desktop.MessageBox(refusal, TMsgKind::Error, TButtons::OK);
      FocusField(box.Column);
      return false;
    }
  }
  return true;
}

void TAddressForm::FocusField(const QString& column) {
  QWidget* control = FieldControl(column);
  if (!control) return;
  control->setFocus(Qt::OtherFocusReason);
  // Offscreen or hidden, no focus event arrives: the colour still tells what is edited.
  SetColour(control, Contacts.IsEditing() ? Aqua : QColor(Qt::white));
}

void TAddressForm::SetColour(QWidget* control, const QColor& colour) {
  QWidget* target = control;
  if (auto* combo = qobject_cast<QComboBox*>(control)) target = combo->lineEdit();
  QPalette palette = target->palette();
  // The palette is left alone when it already has this colour.
  if (palette.color(QPalette::Base) == colour) return;
  palette.setColor(QPalette::Base, colour);
  target->setPalette(palette);
}

void TAddressForm::ResetFieldColours() {
  for (const TBox& box : Boxes) SetColour(box.Control, Qt::white);
}

// The list, every box and every caption, joined into one rectangle in global coordinates. When
// that union is empty, the result is a null QRect.
QRect TAddressForm::FieldsArea() const {
  // The list beside the boxes marks the contact found too.
  QRect area = AddrLookupList->geometry();
  for (const TBox& box : Boxes) {
    area |= box.Control->geometry();
    if (box.Caption) area |= box.Caption->geometry();
  }
  return area.isEmpty() ? QRect() : QRect(mapToGlobal(area.topLeft()), area.size());
}

void TAddressForm::HighlightMatches(const QStringList& columns) {
  // Every box is reset first, so only the columns passed now show yellow.
  ResetFieldColours();
  for (const QString& column : columns)
    if (QWidget* control = FieldControl(column)) SetColour(control, Yellow);
}

bool TAddressForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A focus event on a combo's inner line edit is credited to the combo that contains it.
    if (auto* combo = widget ? qobject_cast<QComboBox*>(widget->parentWidget()) : nullptr) widget = combo;
    if (widget && Controls.values().contains(widget)) {
      // Aqua only when the focus enters while a contact is being edited. Leaving, or entering
      // while browsing, gives white.
      const bool in = event->type() == QEvent::FocusIn && Contacts.IsEditing();
      SetColour(widget, in ? Aqua : QColor(Qt::white));
    }
  }
  // The event is never consumed; the watched widget still gets it.
  return QWidget::eventFilter(watched, event);
}

void TAddressForm::Busy(bool busy) {
  // Each Busy(true) must be matched by a Busy(false), since the override cursors stack.
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

bool TAddressForm::OnTop() const { return Host.TopScreen() == AddressBookScreen; }

void TAddressForm::UpdateCommands() {
  // The host's commands are refreshed only while this screen is on top.
  if (OnTop()) Host.UpdateCommands();
}

// --- commands of the form ------------------------------------------------------------------

void TAddressForm::SelectTab(int tab) {
  // When Contacts refuses the tab, ShowCurrentInList puts the list and the tab bar back to the
  // shown contact.
  if (!Contacts.SelectTab(tab)) ShowCurrentInList();  // refused: the tab shown goes back
}

void TAddressForm::EmailLabelClick() { SendEmail(Desktop, ControlText(QStringLiteral("FEmail")).trimmed()); }

void TAddressForm::BusinessWebPageLabelClick() {
  OpenWebPage(Desktop, ControlText(QStringLiteral("FWebPage")).trimmed());
}

// --- TScreen ------------------------------------------------------------------------------------

void TAddressForm::BeforeShow() {
  // From here on, ShowPosition also writes to the status line.
  Shown = true;
  ArrangeControls();
  Contacts.Open();
}

void TAddressForm::AfterShow() {
  ShowCurrentInList();
  ShowPosition();
  UpdateCommands();
}

void TAddressForm::Closing() {
  // The find dialog lets go of Contacts before Contacts is closed.
  if (FindDialog) FindDialog->Release(Contacts);
  ResetFieldColours();
  Contacts.Close();
  Shown = false;
}

TScreenState TAddressForm::State() const {
  TScreenState state;
  state.Browsing = Contacts.State() == TContactState::Browse;
  state.Editing = Contacts.IsEditing();
  // Rows is true when the book holds at least one contact.
  state.Rows = Contacts.Count() > 0;
  state.Exporting = Exporter.Running();
  return state;
}

void TAddressForm::ApplyControls(const TScreenControls& controls) { ContactNavigator->setEnabled(controls.Navigator); }

void TAddressForm::RegisterCommands(TCommandHandlers& handlers) {
  using C = TCommand;
  handlers.On(C::Add, [this] { AddContact(); });
  handlers.On(C::Edit, [this] { EditContact(); });
  handlers.On(C::Save, [this] { SaveContact(); });
  handlers.On(C::Cancel, [this] { CancelContact(); });
  handlers.On(C::Delete, [this] { DeleteContact(); });
  // Find is offered only when a find dialog was given.
  if (FindDialog) handlers.On(C::Find, [this] { FindDialog->ShowFor(Contacts); });
  handlers.On(C::ExportCsv, [this] { Exporter.CSVFormatClick(); });
  handlers.On(C::ExportXml, [this] { Exporter.XMLFormatClick(); });
  handlers.On(C::Print, [this] { PrintAddressBook(); });
}

void TAddressForm::PrintAddressBook() {
  const TPrintSetup* setup = Host.PrintSetup();
  // Without the host's print setup, a default TPrintSetup's layout is used. The title is the
  // caption in double quotes.
  PrintScreenPicture(Desktop, setup ? setup->Layout() : TPrintSetup().Layout(), *this,
                     QLatin1Char('"') + Caption() + QLatin1Char('"'));
}
