/*
 * Builds a modal Quick Start dialog with two radio-button choices (create a database or find an
 * existing one), a do-not-show-again check box, and OK and Help buttons. OK only accepts the
 * dialog, and Help calls HelpHandler when one is set. Clear resets every choice so the same dialog
 * can be shown again with nothing picked.
 */
#include "db/voQuickStart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TQuickStartDialogBox::TQuickStartDialogBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("QuickStartDialogBox"));
  setWindowTitle(QStringLiteral("Arcavo Quick Start"));
  setModal(true);

  auto* heading = new QLabel(QStringLiteral("A database is not open:"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);

  CreateDatabaseRadioButton = new QRadioButton(QStringLiteral("First time users:  create a database."), this);
  CreateDatabaseRadioButton->setObjectName(QStringLiteral("CreateDatabaseRadioButton"));
  FindExistingDataBaseRadioButton =
      new QRadioButton(QStringLiteral("Users of a previous version:  find and use your existing database."), this);
  FindExistingDataBaseRadioButton->setObjectName(QStringLiteral("FindExistingDataBaseRadioButton"));
  // The group makes the two radio buttons one exclusive choice, and Clear can switch that off for
  // a moment.
  Choices = new QButtonGroup(this);
  Choices->addButton(CreateDatabaseRadioButton);
  Choices->addButton(FindExistingDataBaseRadioButton);

  DoNotShowThisDialogBoxAgainCheckBox = new QCheckBox(QStringLiteral("Do not show this dialog box again."), this);
  DoNotShowThisDialogBoxAgainCheckBox->setObjectName(QStringLiteral("DoNotShowThisDialogBoxAgainCheckBox"));

  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setDefault(true);
  HelpBtn = new QPushButton(QStringLiteral("Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  // Without auto-default, Enter still goes to OK even while Help has the focus.
  HelpBtn->setAutoDefault(false);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpBtn, &QPushButton::clicked, this, [this] {
    // If no handler is set, Help does nothing.
    if (HelpHandler) HelpHandler();
  });

  auto* choices = new QVBoxLayout;
  choices->setContentsMargins(16, 4, 0, 4);
  choices->addWidget(CreateDatabaseRadioButton);
  choices->addWidget(FindExistingDataBaseRadioButton);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(HelpBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(choices);
  layout->addWidget(DoNotShowThisDialogBoxAgainCheckBox);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // The dialog takes the size its contents need and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TQuickStartDialogBox::Clear() {
  // An exclusive group never lets its last checked button go, so it is opened up meanwhile.
  Choices->setExclusive(false);
  CreateDatabaseRadioButton->setChecked(false);
  FindExistingDataBaseRadioButton->setChecked(false);
  Choices->setExclusive(true);
  DoNotShowThisDialogBoxAgainCheckBox->setChecked(false);
  // Focus goes to OK so that Enter accepts at once.
  OkBtn->setFocus();
}
