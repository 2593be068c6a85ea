/*
 * One fixed-size dialog asks for either a new folder's name or the program's name. Before each
 * showing, Prepare switches its title, label, accessible name, length limit and text.
 * AskFolderName returns the typed name, or an empty string when cancelled. AskProgramName writes
 * an accepted name to the registry and returns the dialog's result. OK refuses blank text with an
 * error message, and the title bar's close box is ignored, so only OK, Cancel or Escape end it.
 */
#include "dialogs/voAddNewFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "base/voCommon.h"
#include "widgets/voDialogParts.h"
#include "base/TDesktop.h"

TAddNewFolder::TAddNewFolder(TDesktop& desktop, QWidget* parent)
    : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("AddNewFolder"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  Label = new QLabel(frame);
  Label->setObjectName(QStringLiteral("FolderNameLabel"));
  Edit = new QLineEdit(frame);
  Edit->setObjectName(QStringLiteral("FolderNameEditBox"));
  Edit->setMinimumWidth(320);
  Label->setBuddy(Edit);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(Label);
  frameLayout->addWidget(Edit);

  OK = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OKBtn"), TButtonRole::Default);
  Cancel = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::NeverDefault);
  connect(OK, &QPushButton::clicked, this, &TAddNewFolder::OKBtnClick);
  // Escape and Cancel both reject.
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(MakeRightButtonRow({OK, Cancel}));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // It starts in folder mode so the label and limits are set before the dialog is first laid out.
  Prepare(FolderMode, QString());
}

void TAddNewFolder::Prepare(TMode mode, const QString& text) {
  CurrentMode = mode;
  const bool folder = mode == FolderMode;
  setWindowTitle(folder ? QStringLiteral("Add Folder") : QStringLiteral("Change Program Name"));
  Label->setText(folder ? QStringLiteral("Folder Name") : QStringLiteral("Program Name"));
  Edit->setAccessibleName(Label->text());
  Edit->setMaxLength(folder ? FolderNameLength : ProgramNameLength);
  Edit->setText(text);
}

QString TAddNewFolder::AskFolderName(const QString& proposed) {
  // Undoes the last override cursor, such as a wait cursor, so the question is not asked under it.
  QApplication::restoreOverrideCursor();
  Prepare(FolderMode, proposed);
  // OK refuses blank text, so an empty result can only mean the user cancelled.
  if (Desktop.ExecModal(*this) != QDialog::Accepted) return {};
  return Edit->text();
}

int TAddNewFolder::AskProgramName(TRegistry& registry) {
  Prepare(ProgramNameMode, registry.ReadProgramName());
  const int result = Desktop.ExecModal(*this);
  // The registry changes only on OK; Cancel leaves the stored name as it was.
  if (result == QDialog::Accepted) registry.WriteProgramName(Edit->text());
  return result;
}

void TAddNewFolder::OKBtnClick() {
  if (IsBlank(Edit->text())) {
    Desktop.MessageBox(GetMessage(1562), TMsgKind::Error, TButtons::OK);
    Edit->setFocus();
    return;
  }
  accept();
}

void TAddNewFolder::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit->setFocus();
  Edit->selectAll();
}

void TAddNewFolder::closeEvent(QCloseEvent* event) {
  // Only OK and Cancel close the dialog; the title bar's close box puts the user back in
  // the box.
  event->ignore();
  Edit->setFocus();
}
