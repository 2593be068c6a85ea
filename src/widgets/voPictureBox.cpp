/*
 * A label that paints its picture itself, either an SVG drawing or its pixmap, in the rectangle
 * from PictureRect. A valid drawing takes precedence over any pixmap.
 */
#include "widgets/voPictureBox.h"

#include <QPainter>
#include <QSvgRenderer>

TPictureBox::TPictureBox(TFit fit, QWidget* parent) : QLabel(parent), Fit(fit) {
  setAlignment(Qt::AlignCenter);
}

void TPictureBox::SetDrawing(const QString& resourcePath) {
  // The renderer is created on first use with the widget as parent, and later calls reload into
  // the same one.
  if (!Drawing) Drawing = new QSvgRenderer(this);
  Drawing->load(resourcePath);
  update();
}

void TPictureBox::ClearPicture() {
  clear();
  update();
}

bool TPictureBox::HasPicture() const {
  return (Drawing && Drawing->isValid()) || !pixmap().isNull();
}

QRect TPictureBox::PictureRect() const {
  QSizeF source;
  if (Drawing && Drawing->isValid())
    source = Drawing->defaultSize();
  else if (!pixmap().isNull())
    source = pixmap().deviceIndependentSize();
  if (source.isEmpty()) return {};
  QSizeF target = source;
  // ScaleToFit always scales to the control, while ShrinkToFit scales only an oversized picture.
  // For example, 400×300 in a 200×200 control becomes 200×150 drawn at (0,25).
  if (Fit == ScaleToFit || source.width() > width() || source.height() > height())
    target = source.scaled(size(), Qt::KeepAspectRatio);
  return QRectF(QPointF((width() - target.width()) / 2.0, (height() - target.height()) / 2.0),
                target)
      .toRect();
}

void TPictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect target = PictureRect();
  if (target.isEmpty()) return;
  if (Drawing && Drawing->isValid())
    Drawing->render(&painter, target);
  else
    painter.drawPixmap(target, pixmap());
}
