/*
 * A label that can be clicked with the keyboard as well as the mouse. With Tab focus, Return,
 * Enter or Space emit Clicked just as a left release inside it does, and SetLinkText keeps the
 * accessible name equal to the text.
 */
#include "widgets/voLinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::TabFocus);
}

void TLinkLabel::SetLinkStyle(bool link, const QColor& linkColour) {
  QFont f = font();
  f.setUnderline(link);
  setFont(f);
  QPalette p = palette();
  // When not a link, the colour comes from a fresh default palette rather than the label's own, so
  // it returns to the application's normal text colour.
  p.setColor(QPalette::WindowText, link ? linkColour : QPalette().color(QPalette::WindowText));
  setPalette(p);
}

void TLinkLabel::SetLinkText(const QString& text) {
  setText(text);
  setAccessibleName(text);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Clicked();
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    emit Clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}
