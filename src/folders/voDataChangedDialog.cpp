/*
 * Asks a modal three-way question when a record has unsaved changes: save and close, discard and
 * close, or cancel. Each button stores its TButton in Answer and then closes the dialog, Cancel
 * through reject and the other two through accept. AskDataChanged sets the prompt, runs the dialog
 * through the desktop and returns whatever Answer holds when it closes.
 */
#include "folders/voDataChangedDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDataChangedDialog::TDataChangedDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("DataChangedDialog"));
  setWindowTitle(QStringLiteral("Information"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Prompt = new QLabel(this);
  Prompt->setObjectName(QStringLiteral("Prompt"));
  Prompt->setWordWrap(true);
  Yes = new QPushButton(QStringLiteral("Save and Close"), this);
  Yes->setObjectName(QStringLiteral("Yes"));
  Yes->setDefault(true);
  No = new QPushButton(QStringLiteral("Discard Changes and Close"), this);
  No->setObjectName(QStringLiteral("No"));
  No->setAutoDefault(false);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Yes);
  buttons->addWidget(No);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Prompt);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  // answer(b) returns a fresh slot bound to one button value, so the three connections share one
  // body.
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
  // adjustSize lets the dialog fit each new wrapped prompt, whether longer or shorter than the
  // last one.
  adjustSize();
  Desktop.ExecModal(*this);
  return Answer;
}

void TDataChangedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The focus moves to Save after the base class has shown the dialog, so the keyboard starts on
  // Save whichever button had the focus the last time.
  Yes->setFocus();
}
