/*
 * Runs the main window's status bar as three labels that the stored texts feed. Every setter
 * stores its text or mode and then calls Refresh, which alone writes the labels. In single-text
 * mode panel 0 shows the single text and panels 1 and 2 are hidden. Otherwise the three stored
 * panel texts show.
 */
#include "shell/voStatusLine.h"

#include <QLabel>

TStatusLine::TStatusLine(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("StatusLine"));
  setSizeGripEnabled(true);
  for (int i = 0; i < PanelCount; ++i) {
    Panels[i] = new QLabel(this);
    Panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    Panels[i]->setContentsMargins(4, 0, 4, 0);
    Panels[i]->setTextFormat(Qt::PlainText);
    // Panels 1 and 2 are framed, centred and 150 wide; panel 0 gets stretch factor 1 below and
    // takes the rest.
    if (i > 0) {
      Panels[i]->setAlignment(Qt::AlignCenter);
      Panels[i]->setFixedWidth(150);
      Panels[i]->setFrameShape(QFrame::StyledPanel);
    }
    addWidget(Panels[i], i == 0 ? 1 : 0);
  }
  // Single starts true, so this text shows only once single-text mode is turned off.
  Texts[0] = QStringLiteral("Status");
  Refresh();
}

void TStatusLine::SetSingleTextMode(bool single) {
  Single = single;
  Refresh();
}

void TStatusLine::SetSingleText(const QString& text) {
  Simple = text;
  Refresh();
}

void TStatusLine::SetPanelText(int panel, const QString& text) {
  // A panel number out of range is ignored and changes nothing.
  if (panel < 0 || panel >= PanelCount) return;
  Texts[panel] = text;
  Refresh();
}

QString TStatusLine::PanelText(int panel) const {
  return panel >= 0 && panel < PanelCount ? Texts[panel] : QString();
}

void TStatusLine::ArrangePanels(int windowWidth) {
  // Example: a window 800 wide gives min(500, 200) = 200; 400 wide gives 100; 250 wide gives -50,
  // raised to 0.
  Panels[0]->setMinimumWidth(qMax(0, qMin(windowWidth - 300, 200)));
  Panels[1]->setFixedWidth(150);
  Panels[2]->setFixedWidth(150);
}

void TStatusLine::Refresh() {
  Panels[0]->setText(Single ? Simple : Texts[0]);
  Panels[1]->setVisible(!Single);
  Panels[2]->setVisible(!Single);
  Panels[1]->setText(Texts[1]);
  Panels[2]->setText(Texts[2]);
}
