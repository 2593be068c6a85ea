/*
 * Builds the item screen's small pieces. StyleScreenLabel sorts each caption into a link, an own
 * action, a total or a plain bold caption. It stores the chosen TLinkAction as a property that
 * LinkActionOf reads back when a TClickLabel reports a click. The panels and the page paint their
 * own frames and gradients, and the navigator turns its four buttons into one Move signal that
 * ShowPosition gates by record position. The state validator caps new characters against the
 * stored value, and a factory installed once lets named drop-down boxes give their name apart from
 * their value.
 */
#include "widgets/voItemWidgets.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "data/labels/voLabelTemplates.h"

namespace {
// Holds the TLinkAction as an int. A label never styled has no such property and reads back as 0,
// which is None.
const char* const LinkProperty = "linkAction";
const QColor LinkBlue(0, 0, 255);

// Only the Active and Inactive text colours are set, so the label's disabled colour stays as it
// was.
void SetLabelColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, colour);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  label->setPalette(palette);
}
}  // namespace

// Can run again on the same label when its caption changes. Underline is cleared first, and every
// branch sets the cursor, colour and property, so a former link style does not linger.
void StyleScreenLabel(QLabel* label) {
  QFont font = label->font();
  font.setUnderline(false);
  TLinkAction action = TLinkAction::None;
  QString caption = label->text();
  // With a buddy, "&&" in the caption stands for one literal ampersand, so it is collapsed before
  // the text is tested: "R&&D" is tested as "R&D".
  if (label->buddy()) caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
  const TLinkKind link = LinkKindOfCaption(caption);
  const QString name = label->objectName();
  // The link test comes before the name checks, so a totals or Buy/Sell label whose text reads as
  // an address still becomes a link.
  if (link != TLinkKind::None) {
    action = link == TLinkKind::Email ? TLinkAction::Mail : TLinkAction::Web;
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
    // These two act on their own click. They are blue like a link but get no underline or hand
    // cursor, and they keep whatever weight the font already had.
    action = TLinkAction::Own;
    label->unsetCursor();
    SetLabelColour(label, LinkBlue);
  } else {
    // A label that was a link under the previous set becomes plain again.
    label->unsetCursor();
    font.setBold(true);
    SetLabelColour(label, Qt::black);
  }
  label->setFont(font);
  label->setProperty(LinkProperty, int(action));
}

TLinkAction LinkActionOf(const QLabel* label) { return TLinkAction(label->property(LinkProperty).toInt()); }

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Only a release inside the label counts, so pressing on it and dragging off cancels the click.
  // The base handler runs first.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

TItemPanel::TItemPanel(const QString& name, bool shaded, QWidget* parent) : QFrame(parent), Shaded(shaded) {
  setObjectName(name);
  // Left off because the panel paints its whole background itself in paintEvent.
  setAttribute(Qt::WA_StyledBackground, false);
}

void TItemPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the one-pixel pen on pixel centres, so the rounded frame is crisp
  // and not clipped at the widget's edge.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (Shaded) {
    // The colours of an active title bar, as the panel's design asks for.
    const QColor caption = palette().color(QPalette::Active, QPalette::Highlight);
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    // Both stops lighten the highlight colour, the top more than the foot, so the panel fades from
    // pale at the top to a little stronger at the bottom.
    shade.setColorAt(0, caption.lighter(185));
    shade.setColorAt(1, caption.lighter(150));
    painter.setBrush(shade);
  } else {
    painter.setBrush(Qt::white);
  }
  painter.setPen(QColor(0xa9, 0xb5, 0xc2));
  painter.drawRoundedRect(area, 4, 4);
}

TGradientPage::TGradientPage(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

void TGradientPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The gradient is rebuilt on each paint over the current height, so it stretches with every
  // resize.
  QLinearGradient shade(0, 0, 0, height());
  shade.setColorAt(0, QColor(0xdf, 0xe6, 0xee));
  shade.setColorAt(1, QColor(0xc0, 0xc0, 0xc0));  // silver at the foot
  painter.fillRect(rect(), shade);
}

TItemNavigator::TItemNavigator(const QString& name, const QStringList& hints, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // Index i matches TButtonKind, so Buttons[i], the kind that button i emits and hints[i] all line
  // up. A missing hint gives an empty tip through QStringList::value.
  static const char* const Icons[4] = {"navfirst", "navprior", "navnext", "navlast"};
  static const char* const Names[4] = {"First", "Prior", "Next", "Last"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(name + QLatin1String(Names[i]));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(Icons[i]))));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(false);
    // With no focus, clicking a button leaves focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hints.value(i));
    button->setStatusTip(hints.value(i));
    button->setMinimumSize(30, 26);
    row->addWidget(button);
    Buttons[i] = button;
    const auto kind = static_cast<TButtonKind>(i);
    // Each button captures its own kind, so one Move signal tells which way to go.
    connect(button, &QToolButton::clicked, this, [this, kind] { emit Move(kind); });
  }
}

// Position is 1-based, and 0 or less disables all four buttons. For example, at 1 of 5 First and
// Prior are off while Next and Last are on; at 5 of 5 only First and Prior are on.
void TItemNavigator::ShowPosition(int position, int count) {
  Buttons[First]->setEnabled(position > 1);
  Buttons[Prior]->setEnabled(position > 1);
  Buttons[Next]->setEnabled(position >= 1 && position < count);
  Buttons[Last]->setEnabled(position >= 1 && position < count);
}

QValidator::State TStateValidator::validate(QString& input, int& pos) const {
  Q_UNUSED(pos);
  // Text no longer than Typed is accepted outright, since even if all of it is new it is within
  // the limit.
  if (input.size() <= Typed) return Acceptable;
  // The characters kept from the stored value are those of the longest common subsequence;
  // the rest were typed.
  std::vector<int> row(size_t(Stored.size()) + 1, 0);
  // Keeps a single row of the LCS table over Stored. Before each cell is overwritten, diagonal
  // holds the previous row's value at j-1.
  for (const QChar ch : input) {
    int diagonal = 0;
    for (qsizetype j = 1; j <= Stored.size(); ++j) {
      const int above = row[size_t(j)];
      row[size_t(j)] = ch == Stored[j - 1] ? diagonal + 1 : std::max(above, row[size_t(j - 1)]);
      diagonal = above;
    }
  }
  // New characters are the input length minus the LCS length. With Stored "Ontario" and Typed 2,
  // "Ontario X" keeps 7 of 9, so 2 are new and it is Acceptable. "ONXYZ" keeps only the O, so 4
  // are new and it is Invalid, which refuses the edit.
  return input.size() - row.back() <= Typed ? Acceptable : Invalid;
}

// --- the state box ---------------------------------------------------------------------------

namespace {

// Marks a drop-down box that is heard by its accessible name.
const char* const NamedBoxProperty = "arcavoScreenReaderName";

class TNamedBoxAccessible : public QAccessibleWidget {
public:
  // Reports the widget with the combo box role. The name text is left to the base class, which
  // gives the widget's accessible name.
  explicit TNamedBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QString text(QAccessible::Text kind) const override {
    // The value is the current text, so the caption is heard as the name and the choice as the
    // value.
    if (kind == QAccessible::Value) return static_cast<QComboBox*>(widget())->currentText();
    return QAccessibleWidget::text(kind);  // the name is the box's own accessible name
  }
};

QAccessibleInterface* NamedBoxAccessible(const QString&, QObject* object) {
  auto* box = qobject_cast<QComboBox*>(object);
  // Only TStateComboBox boxes and boxes flagged by SetComboScreenReaderName get this interface.
  // Returning null leaves every other object to the other factories or the stock interface.
  if (box && (dynamic_cast<TStateComboBox*>(box) || box->property(NamedBoxProperty).toBool()))
    return new TNamedBoxAccessible(box);
  return nullptr;
}

void InstallNamedBoxes() {
  // The static initialiser runs once per process, so the factory is installed a single time
  // however many boxes call this.
  [[maybe_unused]] static const bool installed = (QAccessible::installFactory(NamedBoxAccessible), true);
}

}  // namespace

void SetComboScreenReaderName(QComboBox* box, const QString& name) {
  InstallNamedBoxes();
  if (!box->property(NamedBoxProperty).toBool()) {
    box->setProperty(NamedBoxProperty, true);
    // A stock interface made for the box before (filling it can make one) would keep giving
    // the value as the name.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
  box->setAccessibleName(name);
  // An editable box's text field gets the same name, so it is heard by the same caption.
  if (box->lineEdit()) box->lineEdit()->setAccessibleName(name);
}

TStateComboBox::TStateComboBox(QWidget* parent) : QComboBox(parent) {
  // Installed here so the box matches the factory through its type even before SetScreenReaderName
  // flags it.
  InstallNamedBoxes();
  setEditable(true);
}

void TStateComboBox::SetScreenReaderName(const QString& name) { SetComboScreenReaderName(this, name); }
