/*
 * Builds the start-up dialog that offers two choices, create a database or find an existing one,
 * and a check box to stop showing it. The caller reads the public radio buttons and check box
 * after the dialog closes. Clear resets them before each showing. The Help button runs whatever
 * handler was set from outside.
 */
#include "screens/database/voQuickStart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/voDialogParts.h"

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
  // The group makes the two radio buttons exclusive. Neither is checked at first, and OK accepts
  // unconditionally, so the dialog can close with no choice made.
  Choices = new QButtonGroup(this);
  Choices->addButton(CreateDatabaseRadioButton);
  Choices->addButton(FindExistingDataBaseRadioButton);

  DoNotShowThisDialogBoxAgainCheckBox = new QCheckBox(QStringLiteral("Do not show this dialog box again."), this);
  DoNotShowThisDialogBoxAgainCheckBox->setObjectName(QStringLiteral("DoNotShowThisDialogBoxAgainCheckBox"));

  OkBtn = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OkBtn"), TButtonRole::Default);
  HelpBtn = MakeButton(this, QStringLiteral("Help"), QStringLiteral("HelpBtn"), TButtonRole::NeverDefault);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  // When no handler has been set, Help does nothing.
  connect(HelpBtn, &QPushButton::clicked, this, [this] {
    if (HelpHandler) HelpHandler();
  });

  auto* choices = new QVBoxLayout;
  // The left margin of 16 sets the choices in under the heading.
  choices->setContentsMargins(16, 4, 0, 4);
  choices->addWidget(CreateDatabaseRadioButton);
  choices->addWidget(FindExistingDataBaseRadioButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(choices);
  layout->addWidget(DoNotShowThisDialogBoxAgainCheckBox);
  layout->addSpacing(8);
  layout->addLayout(MakeRightButtonRow({OkBtn, HelpBtn}));
  // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized by
  // the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TQuickStartDialogBox::Clear() {
  // An exclusive group never lets its last checked button go, so it is opened up meanwhile.
  Choices->setExclusive(false);
  CreateDatabaseRadioButton->setChecked(false);
  FindExistingDataBaseRadioButton->setChecked(false);
  Choices->setExclusive(true);
  DoNotShowThisDialogBoxAgainCheckBox->setChecked(false);
  // Focus goes to OK, so Enter accepts straight away.
  OkBtn->setFocus();
}
