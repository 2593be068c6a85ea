/*
 * Shows a folder's properties in a modal dialog of six plain-text lines. The lines hold the label
 * set, four totals lines and the creation date. The dialog is built once, and ShowProperties
 * refills its lines, retitles it, resizes it and runs it through the desktop.
 */
#include "screens/folders/voFolderProperties.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/voMessages.h"
#include "widgets/voDialogParts.h"
#include "base/TDesktop.h"

TFolderProperties::TFolderProperties(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("FolderProperties"));
  setWindowTitle(QStringLiteral("Folder Properties"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* lines = new QVBoxLayout(panel);
  for (int i = 0; i < 6; ++i) {
    Lines[i] = new QLabel(panel);
    Lines[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
    // Plain text, so names and totals are never read as markup.
    Lines[i]->setTextFormat(Qt::PlainText);
    lines->addWidget(Lines[i]);
  }
  OKButton = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OKButton"), TButtonRole::Default);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addLayout(MakeRightButtonRow({OKButton}));
  setMinimumWidth(340);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TFolderProperties::ShowProperties(const QString& name, const QString& keyText, const QString& dateText,
                                       const QString& labelSetText, const QStringList& totalsLines) {
  Q_UNUSED(keyText);  // the totals were computed for this key before we were called
  setWindowTitle(QStringLiteral("Properties of:  ") + name);
  Lines[0]->setText(FormatMessage(1589, labelSetText));
  // QStringList::value gives an empty string past the list's end, so an empty or short totals list
  // leaves the remaining lines blank.
  for (int i = 0; i < 4; ++i) Lines[i + 1]->setText(totalsLines.value(i));
  Lines[5]->setText(FormatMessage(1588, dateText));
  // Sized to the current texts on each showing, since the title and lines change.
  adjustSize();
  Desktop.ExecModal(*this);
}
