/*
 * Builds the modal confirmation shown before a folder is deleted and reports the user's choice.
 * The constructor stacks three centred text lines above a Delete button and a Do Not Delete
 * button, which accept and reject the dialog. ShowWarning fills the lines for one folder, refits
 * the dialog to that text and runs it through the desktop's modal loop. showEvent moves the focus
 * to Do Not Delete each time the dialog appears.
 */
#include "screens/folders/voWarningForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/voMessages.h"
#include "widgets/voDialogParts.h"
#include "base/TDesktop.h"

TWarningForm::TWarningForm(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("WarningForm"));
  setWindowTitle(QStringLiteral("***Warning***"));
  // The title bar gets no context-help button.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QFont big = font();
  big.setPointSize(12);
  auto makeLine = [&](const char* name) {
    auto* line = new QLabel(this);
    line->setObjectName(QLatin1String(name));
    line->setFont(big);
    line->setTextFormat(Qt::PlainText);  // folder names are the user's text, never markup
    line->setAlignment(Qt::AlignCenter);
    return line;
  };
  Line1 = makeLine("Line1");
  Line2 = makeLine("Line2");
  Line3 = makeLine("Line3");
  Line3->setStyleSheet(QStringLiteral("color: red"));

  DeleteTheFolder =
      MakeButton(this, QStringLiteral("Delete"), QStringLiteral("DeleteTheFolder"), TButtonRole::NeverDefault);
  DoNotDelete = MakeButton(this, QStringLiteral("Do Not Delete"), QStringLiteral("DoNotDelete"), TButtonRole::Default);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(DeleteTheFolder);
  buttons->addWidget(DoNotDelete);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Line1);
  layout->addWidget(Line2);
  layout->addWidget(Line3);
  layout->addSpacing(12);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  // Only Delete accepts; Do Not Delete, Escape and the close box all reject, so ShowWarning
  // returns false for each of them.
  connect(DeleteTheFolder, &QPushButton::clicked, this, &QDialog::accept);
  connect(DoNotDelete, &QPushButton::clicked, this, &QDialog::reject);
}

bool TWarningForm::ShowWarning(const QString& folderName, int itemCount) {
  Line1->setText(folderName);
  Line2->setText(FormatMessage(1580, QString::number(itemCount)));
  Line3->setText(GetMessage(1581));
  // Folder names vary in length, so the dialog is refitted on every call, never narrower than its
  // 460-pixel minimum.
  adjustSize();
  // The item count reaches the second line already formatted into its message text.
  return Desktop.ExecModal(*this) == QDialog::Accepted;
}

void TWarningForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DoNotDelete->setFocus();  // a stray Enter must not delete anything
}
