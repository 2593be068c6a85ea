#include "app/voSidebar.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {
const int IconSize = 30;
const QColor CaptionColour(0xf2, 0xf5, 0xf8);
const QColor DisabledCaptionColour(0x8a, 0x97, 0xa6);

QString PlainCaption(QString caption) { return caption.remove(QLatin1Char('&')); }
}  // namespace

// --- TSidebarPart -------------------------------------------------------------------------

TSidebarPart::TSidebarPart(TKind kind, QWidget* parent) : QAbstractButton(parent), Kind(kind) {
  setCursor(Qt::PointingHandCursor);
  // The Ctrl+letter shortcuts drive the sidebar from the keyboard; the entries never take
  // the focus away from the screen the user is typing in.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  // Both halves may give up height down to their minimum, so all entries fit on a short
  // screen (a button would keep its full height).
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  if (Kind == Caption) {
    QFont f = font();
    f.setBold(true);
    setFont(f);
  }
}

void TSidebarPart::SetIcon(const QString& resourcePath) {
  if (!Renderer) Renderer = new QSvgRenderer(this);
  Renderer->load(resourcePath);
  update();
}

QSize TSidebarPart::sizeHint() const {
  if (Kind == Picture) return {IconSize + 8, IconSize + 7};
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(PlainCaption(text())) + 8, metrics.height() + 5};
}

QSize TSidebarPart::minimumSizeHint() const {
  if (Kind == Picture) return {IconSize, 18};
  return {0, fontMetrics().height()};
}

void TSidebarPart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (Kind == Picture) {
    if (!Renderer || !Renderer->isValid()) return;
    const int side = qMin(IconSize, qMin(width(), height()) - 4);
    // Sits low in its half, close to the caption under it.
    const QRectF target((width() - side) / 2.0, height() - side - 2.0, side, side);
    painter.setOpacity(isEnabled() ? 1.0 : 0.32);
    Renderer->render(&painter, target);
    return;
  }
  painter.setPen(isEnabled() ? CaptionColour : DisabledCaptionColour);
  painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, text());
}

// --- TSidebarButton -----------------------------------------------------------------------

TSidebarButton::TSidebarButton(const QString& labelName, const QString& pictureName,
                               const QString& caption, const QString& iconPath, QWidget* parent)
    : QWidget(parent),
      PicturePart(new TSidebarPart(TSidebarPart::Picture, this)),
      LabelPart(new TSidebarPart(TSidebarPart::Caption, this)) {
  setObjectName(labelName + QStringLiteral("Entry"));
  setAttribute(Qt::WA_Hover);
  LabelPart->setObjectName(labelName);
  PicturePart->setObjectName(pictureName);
  PicturePart->SetIcon(iconPath);
  auto* layout = new QVBoxLayout(this);
  // The two halves cover the whole entry, so the hint and the click reach it everywhere.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PicturePart, 1);
  layout->addWidget(LabelPart, 0);
  connect(PicturePart, &QAbstractButton::clicked, this, &TSidebarButton::Clicked);
  connect(LabelPart, &QAbstractButton::clicked, this, &TSidebarButton::Clicked);
  for (TSidebarPart* part : {PicturePart, LabelPart}) {
    connect(part, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(part, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
  }
  SetCaption(caption);
}

void TSidebarButton::SetCaption(const QString& caption) {
  CaptionText = caption;
  LabelPart->setText(caption);
  // The underlined letter is drawn, but Alt+letter stays the menu bar's ("&Folders" would
  // otherwise make Alt+F ambiguous with "&File" and open nothing); the sidebar has Ctrl+letter.
  LabelPart->setShortcut(QKeySequence());
  LabelPart->setAccessibleName(PlainCaption(caption));
  LabelPart->updateGeometry();
  update();
}

void TSidebarButton::SetHint(const QString& hint) {
  HintText = hint;
  for (TSidebarPart* part : {PicturePart, LabelPart}) {
    part->setToolTip(hint);
    part->setStatusTip(hint);
    part->setAccessibleDescription(hint);
  }
  PicturePart->setAccessibleName(hint);
}

void TSidebarButton::SetEntryEnabled(bool enabled) {
  PicturePart->setEnabled(enabled);
  LabelPart->setEnabled(enabled);
  update();
}

bool TSidebarButton::EntryEnabled() const { return LabelPart->isEnabled(); }

void TSidebarButton::paintEvent(QPaintEvent*) {
  const bool pressed = PicturePart->isDown() || LabelPart->isDown();
  if (!EntryEnabled() || (!underMouse() && !pressed)) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(3, 1, -3, -1), 6, 6);
  painter.fillPath(path, QColor(255, 255, 255, pressed ? 60 : 34));
}

void TSidebarButton::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  update();
}

void TSidebarButton::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  update();
}

// --- TSidebar -----------------------------------------------------------------------------

TSidebar::TSidebar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Sidebar"));
  setFixedWidth(124);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 6, 2, 6);
  layout->setSpacing(0);
}

void TSidebar::AddEntry(TSidebarButton* button) {
  static_cast<QVBoxLayout*>(layout())->addWidget(button, 1);
}

void TSidebar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0.0, QColor(0x2c, 0x3e, 0x50));
  gradient.setColorAt(1.0, QColor(0x1b, 0x26, 0x33));
  painter.fillRect(rect(), gradient);
  painter.setPen(QColor(0x0f, 0x16, 0x1e));
  painter.drawLine(width() - 1, 0, width() - 1, height());
}
