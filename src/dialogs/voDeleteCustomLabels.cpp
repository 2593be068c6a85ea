/*
 * A deletion dialog that stays open. The list holds the database's custom set names sorted without
 * regard to case, and Delete removes the current entry and refills the list. Only Done ends the
 * modal run, because reject is overridden to pass through once DoneChosen is set. AfterDelete runs
 * after each successful deletion.
 */
#include "dialogs/voDeleteCustomLabels.h"

#include <QCollator>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/voMessages.h"
#include "data/db/voDatabase.h"
#include "data/labels/voLabelSets.h"
#include "base/TDesktop.h"

TDeleteCustomLabels::TDeleteCustomLabels(TDesktop& desktop, TDatabase& database, QWidget* parent)
    : TOKBottomDlg(parent), Desktop(desktop), Database(database) {
  setObjectName(QStringLiteral("DeleteCustomLabels"));
  setWindowTitle(QStringLiteral("Delete Custom Labels"));
  Choices = new QListWidget(Frame);
  Choices->setObjectName(QStringLiteral("Choices"));
  Choices->setAccessibleName(QStringLiteral("Custom label sets"));
  Choices->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* layout = new QVBoxLayout(Frame);
  layout->addWidget(Choices);
  OKBtn->setText(QStringLiteral("Delete"));
  CancelBtn->setText(QStringLiteral("Done"));
  // Done is the only way out; the dialog stays open for one deletion after another.
  disconnect(CancelBtn, nullptr, this, nullptr);
  // Escape and the close box also call reject, which the override ignores until this flag is set.
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    DoneChosen = true;
    reject();
  });
  resize(320, 360);
}

void TDeleteCustomLabels::RunDeleteCustomLabels() {
  // A closed database and an empty list both end in the same message, without opening the dialog.
  if (!Database.IsOpen() || !FillCustomLabelList()) {
    Desktop.MessageBox(GetMessage(1572), TMsgKind::Information, TButtons::OK);
    return;
  }
  // Cleared before each run, so closing is refused again until Done is pressed.
  DoneChosen = false;
  Desktop.ExecModal(*this);
}

bool TDeleteCustomLabels::FillCustomLabelList() {
  QStringList names = CustomLabelSetNames(Database.Connection());
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Compares case-folded text with a case-insensitive collator. Stable sorting keeps names that
  // compare equal, such as ones that differ only in case, in the order the database gave them.
  std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
    return collator.compare(a.toCaseFolded(), b.toCaseFolded()) < 0;
  });
  Choices->clear();
  Choices->addItems(names);
  // Delete is disabled when the list is empty, for example after the last set was deleted while
  // the dialog stayed open.
  OKBtn->setEnabled(!names.isEmpty());
  if (names.isEmpty()) return false;
  Choices->setCurrentRow(0);
  return true;
}

bool TDeleteCustomLabels::DeleteSelectedLabelSet() {
  QListWidgetItem* chosen = Choices->currentItem();
  if (!chosen) return false;
  const TLabelSetWrite deleted = DeleteCustomLabelSet(Database.Connection(), chosen->text());
  if (!deleted.Ok) {
    Desktop.MessageBox(deleted.Error, TMsgKind::Error, TButtons::OK);
    return false;
  }
  FillCustomLabelList();
  if (AfterDelete) AfterDelete();
  return true;
}

void TDeleteCustomLabels::OKBtnClick() { DeleteSelectedLabelSet(); }

void TDeleteCustomLabels::reject() {
  if (DoneChosen) TOKBottomDlg::reject();
}

void TDeleteCustomLabels::showEvent(QShowEvent* event) {
  TOKBottomDlg::showEvent(event);
  Choices->setFocus();
}
