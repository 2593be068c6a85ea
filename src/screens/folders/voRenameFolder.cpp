/*
 * Asks for a new folder name in a modal dialog whose edit box is capped at FolderNameWidth
 * characters. AskFolderName seeds the box with the current name, runs the dialog through the
 * desktop and writes the result back into the caller's string. showEvent focuses the box and
 * selects its text on each showing.
 */
#include "screens/folders/voRenameFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/voCommon.h"
#include "widgets/voDialogParts.h"
#include "data/folders/voFolderStore.h"
#include "base/TDesktop.h"

TRenameFolder::TRenameFolder(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("RenameFolder"));
  setWindowTitle(QStringLiteral("Rename Folder"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  FolderNameLabel = new QLabel(QStringLiteral("Folder Name"), this);
  FolderNameLabel->setObjectName(QStringLiteral("FolderNameLabel"));
  FolderNameEditBox = new QLineEdit(this);
  FolderNameEditBox->setObjectName(QStringLiteral("FolderNameEditBox"));
  // The cap also applies to setText, so a longer seed name is cut to FolderNameWidth characters.
  FolderNameEditBox->setMaxLength(FolderNameWidth);
  FolderNameEditBox->setMinimumWidth(280);
  FolderNameLabel->setBuddy(FolderNameEditBox);
  OKBtn = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OKBtn"), TButtonRole::Default);
  CancelBtn = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::FocusDefault);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FolderNameLabel);
  layout->addWidget(FolderNameEditBox);
  layout->addSpacing(8);
  layout->addLayout(MakeRightButtonRow({OKBtn, CancelBtn}));
  // Fixed at the size of its first layout.
  setFixedSize(sizeHint());

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TRenameFolder::AskFolderName(QString& name) {
  FolderNameEditBox->setText(name);
  // Blank text counts as a cancel even after OK, so a name of only spaces never comes back.
  const bool ok = Desktop.ExecModal(*this) == QDialog::Accepted && !IsBlank(FolderNameEditBox->text());
  // On cancel the caller's string is emptied rather than left holding the old name.
  name = ok ? FolderNameEditBox->text() : QString();
  return ok;
}

void TRenameFolder::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focusing and selecting all on each showing means typing replaces the old name at once.
  FolderNameEditBox->setFocus();
  FolderNameEditBox->selectAll();
}
