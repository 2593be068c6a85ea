#include "widgets/voFindDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "widgets/voDialogParts.h"
#include "base/voMessages.h"
#include "base/TDesktop.h"

// --- the walk ---------------------------------------------------------------------------------

void TFindWalk::FindNext(TFindTarget& target, const QString& text, bool down) {
  if (text.isEmpty() || !target.CanFind()) return;
  if (LastFindText.isEmpty() || QString::compare(text, LastFindText, Qt::CaseInsensitive) != 0) {
    LastFindText = text;
    SearchResults = target.Search(text);
    SearchIndex = -1;
    if (SearchResults.isEmpty()) {
      Desktop.HeadingBox(QStringLiteral("Find"), FormatMessage(1578, text), TMsgKind::Information, TButtons::OK);
      return;
    }
  }
  Step(target, text, down);
}

void TFindWalk::Step(TFindTarget& target, const QString& text, bool down) {
  const int count = int(SearchResults.size());
  if (count == 0) return;
  if (down) {
    SearchIndex = SearchIndex + 1 >= count ? 0 : SearchIndex + 1;
  } else {
    SearchIndex = SearchIndex - 1 < 0 ? count - 1 : SearchIndex - 1;
  }
  target.ShowHit(SearchResults.at(SearchIndex), text);
}

// --- the dialog -------------------------------------------------------------------------------

TFindDialog::TFindDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Searches(desktop) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);

  auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName(QStringLiteral("FindText"));
  FindEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
  findLabel->setBuddy(FindEdit);

  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  direction->setObjectName(QStringLiteral("DirectionBox"));
  UpButton = new QRadioButton(QStringLiteral("&Up"), direction);
  UpButton->setObjectName(QStringLiteral("UpButton"));
  DownButton = new QRadioButton(QStringLiteral("&Down"), direction);
  DownButton->setObjectName(QStringLiteral("DownButton"));
  DownButton->setChecked(true);
  auto* directionRow = new QHBoxLayout(direction);
  directionRow->addWidget(UpButton);
  directionRow->addWidget(DownButton);

  FindNextButton = MakeButton(this, QStringLiteral("&Find Next"), QStringLiteral("FindNextBtn"), TButtonRole::Default);
  QPushButton* cancel = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::NeverDefault);
  FindNextButton->setEnabled(false);

  auto* left = new QVBoxLayout;
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(findLabel);
  textRow->addWidget(FindEdit, 1);
  left->addLayout(textRow);
  left->addWidget(direction, 0, Qt::AlignRight);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(FindNextButton);
  right->addWidget(cancel);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(FindEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { FindNextButton->setEnabled(!text.isEmpty()); });
  connect(FindNextButton, &QPushButton::clicked, this, &TFindDialog::FindNextClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);

  // The keys work in the main window as well as in the dialog, so a user can close the
  // dialog and keep stepping through the hits.
  QWidget* keysOwner = parent ? parent : this;
  auto* next = new QShortcut(QKeySequence(Qt::Key_F3), keysOwner);
  next->setContext(Qt::ApplicationShortcut);
  connect(next, &QShortcut::activated, this, [this] { FindInDirection(true); });
  auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), keysOwner);
  previous->setContext(Qt::ApplicationShortcut);
  connect(previous, &QShortcut::activated, this, [this] { FindInDirection(false); });
}

void TFindDialog::ShowFor(TFindTarget& target) {
  if (Current && Current != &target && isVisible()) Current->ClearHighlights();
  Current = &target;
  Searches.Restart();
  show();
  raise();
  activateWindow();
  FindEdit->setFocus();
  FindEdit->selectAll();
}

void TFindDialog::Release(TFindTarget& target) {
  if (Current != &target) return;
  if (isVisible()) close();
  Current = nullptr;
}

QString TFindDialog::FindText() const { return FindEdit->text(); }

void TFindDialog::SetFindText(const QString& text) { FindEdit->setText(text); }

bool TFindDialog::Down() const { return DownButton->isChecked(); }

void TFindDialog::SetDown(bool down) { (down ? DownButton : UpButton)->setChecked(true); }

void TFindDialog::FindNextClick() { FindInDirection(Down()); }

void TFindDialog::FindInDirection(bool down) {
  if (!Current) return;
  Searches.FindNext(*Current, FindEdit->text(), down);
}

void TFindDialog::hideEvent(QHideEvent* event) {
  if (Current) Current->ClearHighlights();
  QDialog::hideEvent(event);
}
