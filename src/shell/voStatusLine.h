#pragma once
// The main window's status line: three panels, or one text across the whole line (the
// single-text mode of the banner and the folder list).
#include <QStatusBar>

class QLabel;

class TStatusLine : public QStatusBar {
  Q_OBJECT
public:
  static constexpr int PanelCount = 3;
  explicit TStatusLine(QWidget* parent = nullptr);

  void SetSingleTextMode(bool single);
  bool SingleTextMode() const { return Single; }
  void SetSingleText(const QString& text);
  QString SingleText() const { return Simple; }
  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const;
  // Panel 0 takes what panels 1 and 2 (150 each) leave.
  void ArrangePanels(int windowWidth);

private:
  void Refresh();

  bool Single = true;
  QString Simple;
  QString Texts[PanelCount];
  QLabel* Panels[PanelCount] = {};
};
