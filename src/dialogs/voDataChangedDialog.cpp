/*
 * A three-way modal question made of a word-wrapped prompt and three buttons. Each button stores
 * its TButton in Answer and then accepts, or rejects in the case of Cancel. AskDataChanged returns
 * that stored value once the modal run ends.
 */
#include "dialogs/voDataChangedDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/voDialogParts.h"

TDataChangedDialog::TDataChangedDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("DataChangedDialog"));
  setWindowTitle(QStringLiteral("Information"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Prompt = new QLabel(this);
  Prompt->setObjectName(QStringLiteral("Prompt"));
  Prompt->setWordWrap(true);
  Yes = MakeButton(this, QStringLiteral("Save and Close"), QStringLiteral("Yes"), TButtonRole::Default);
  No = MakeButton(this, QStringLiteral("Discard Changes and Close"), QStringLiteral("No"), TButtonRole::NeverDefault);
  CancelBtn = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::NeverDefault);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Yes);
  buttons->addWidget(No);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Prompt);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  // Makes one slot per button that captures that button's value, so the three connections differ
  // only in the value they pass.
  auto answer = [this](TButton button) {
    return [this, button] {
      Answer = button;
      button == TButton::Cancel ? reject() : accept();
    };
  };
  connect(Yes, &QPushButton::clicked, this, answer(TButton::Yes));
  connect(No, &QPushButton::clicked, this, answer(TButton::No));
  connect(CancelBtn, &QPushButton::clicked, this, answer(TButton::Cancel));
}

TButton TDataChangedDialog::AskDataChanged(const QString& prompt) {
  Prompt->setText(prompt);
  Answer = TButton::Cancel;  // Escape and the close box leave it so
  // Resizes to the new prompt's wrapped height before showing, since the text changes from one
  // call to the next.
  adjustSize();
  Desktop.ExecModal(*this);
  return Answer;
}

void TDataChangedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus moves to Yes after the base show, so the keyboard starts on Save and Close.
  Yes->setFocus();
}
