#pragma once
// A label that opens something when clicked (the home page line of the banner and of the
// about box).
#include <QLabel>

class TLinkLabel : public QLabel {
  Q_OBJECT
public:
  explicit TLinkLabel(QWidget* parent = nullptr);
  // Blue and underlined, or in the window's normal text style.
  void SetLinkStyle(bool link, const QColor& linkColour = QColor(0, 0, 255));
  void SetLinkText(const QString& text);

signals:
  void Clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
