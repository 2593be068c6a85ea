/*
 * Builds the Sort dialog and passes its choices to the actions given by SetActions. ShowSortDialog
 * refills the list through SortedCaptions, restores the remembered position and runs the dialog
 * modally. Sort and Undo Sort call those actions and leave the dialog open; only Close ends it.
 */
#include "screens/items/voSortDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/voDialogParts.h"
#include "base/TDesktop.h"
#include "widgets/voItemWidgets.h"

// The captions in alphabetical order, ignoring case; the labels themselves keep their order.
QStringList SortedCaptions(const QStringList& labels) {
  QStringList sorted = labels;
  // Empty captions are dropped, so the list offers no blank entry.
  sorted.removeAll(QString());
  // stable_sort keeps captions that are equal ignoring case in their given order, e.g. "Date"
  // given before "date" stays first.
  std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  return sorted;
}

TSortDialog::TSortDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("SortDialog"));
  setWindowTitle(QStringLiteral("Sort"));
  auto* caption = new QLabel(QStringLiteral("Sort By"), this);
  SortComboBox = new QComboBox(this);
  SortComboBox->setObjectName(QStringLiteral("SortComboBox"));
  SortComboBox->setEditable(false);
  SortComboBox->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
  caption->setBuddy(SortComboBox);
  SetComboScreenReaderName(SortComboBox, caption->text());
  DescendingCheckBox = new QCheckBox(QStringLiteral("Descending"), this);
  DescendingCheckBox->setObjectName(QStringLiteral("DescendingCheckBox"));
  QPushButton* sort = MakeButton(this, QStringLiteral("Sort"), QStringLiteral("Sort"), TButtonRole::Default);
  QPushButton* undo = MakeButton(this, QStringLiteral("Undo Sort"), QStringLiteral("UndoSort"), TButtonRole::NeverDefault);
  QPushButton* done = MakeButton(this, QStringLiteral("Close"), QStringLiteral("DoneBtn"), TButtonRole::NeverDefault);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(SortComboBox);
  layout->addWidget(DescendingCheckBox);
  layout->addSpacing(8);
  layout->addLayout(MakeRightButtonRow({sort, undo, done}));
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(sort, &QPushButton::clicked, this, &TSortDialog::SortClick);
  connect(undo, &QPushButton::clicked, this, &TSortDialog::UndoSortClick);
  connect(done, &QPushButton::clicked, this, &QDialog::reject);
}

void TSortDialog::SetActions(std::function<void(const QString&, bool)> sortByLabel, std::function<void()> undoSort) {
  SortByLabel = std::move(sortByLabel);
  UndoSort = std::move(undoSort);
}

void TSortDialog::ShowSortDialog(const QStringList& labels) {
  // Takes back one override cursor level, so a busy cursor left by the caller does not stay over
  // the dialog.
  QGuiApplication::restoreOverrideCursor();
  SortComboBox->clear();
  SortComboBox->addItems(SortedCaptions(labels));
  // The remembered position is clamped into the list: with 3 captions a remembered 5 becomes 2,
  // and an empty list gives 0. It is a position in the sorted list, so changed captions can put
  // another field there.
  SortComboBox->setCurrentIndex(std::clamp(Remembered, 0, std::max(0, SortComboBox->count() - 1)));
  Desktop.ExecModal(*this);
  // An empty list leaves the index at -1, which is stored as 0.
  Remembered = std::max(0, SortComboBox->currentIndex());
}

void TSortDialog::SortClick() {
  const QString caption = SortComboBox->currentText();
  // Nothing happens when no caption is chosen or no action is set.
  if (caption.isEmpty() || !SortByLabel) return;
  SortByLabel(caption, DescendingCheckBox->isChecked());
}

void TSortDialog::UndoSortClick() {
  if (UndoSort) UndoSort();
}
