#pragma once
// A picture control that keeps the picture's proportions and centres it: the built-in
// picture (an SVG) is scaled to fill the area, a user's picture is only ever shrunk.
#include <QLabel>

class QSvgRenderer;

class TPictureBox : public QLabel {
  Q_OBJECT
public:
  enum TFit { ScaleToFit, ShrinkToFit };
  explicit TPictureBox(TFit fit, QWidget* parent = nullptr);

  // Shows an SVG drawing instead of a pixmap.
  void SetDrawing(const QString& resourcePath);
  // Drops the picture (a file that fails to load leaves the control empty).
  void ClearPicture();
  bool HasPicture() const;
  // Where the picture is drawn inside the control.
  QRect PictureRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TFit Fit;
  QSvgRenderer* Drawing = nullptr;
};
