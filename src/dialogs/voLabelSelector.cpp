/*
 * A list chooser that refills its entries from the database on every call and remembers the row
 * last accepted across calls. OK or a double-click records the selected row's text and accepts.
 * The next showing reselects the remembered row if it still exists.
 */
#include "dialogs/voLabelSelector.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/voCommon.h"
#include "widgets/voDialogParts.h"
#include "data/db/voDatabase.h"
#include "data/labels/voLabelSets.h"
#include "base/TDesktop.h"

TLabelSelector::TLabelSelector(TDesktop& desktop, TDatabase& database, QWidget* parent)
    : QDialog(parent), Desktop(desktop), Database(database) {
  setObjectName(QStringLiteral("LabelSelector"));
  setWindowTitle(QStringLiteral("Collectibles"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::StyledPanel);
  Choices = new QListWidget(bevel);
  Choices->setObjectName(QStringLiteral("Choices"));
  Choices->setAccessibleName(QStringLiteral("Kinds of collection"));
  Choices->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* bevelLayout = new QVBoxLayout(bevel);
  bevelLayout->addWidget(Choices);

  OKBtn = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OKBtn"), TButtonRole::Default);
  CancelBtn = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::FocusDefault);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bevel);
  layout->addLayout(MakeRightButtonRow({OKBtn, CancelBtn}));
  resize(320, 420);
  // The dialog is resized first and then fixed at that size, so the window cannot be resized.
  setFixedSize(size());

  connect(OKBtn, &QPushButton::clicked, this, &TLabelSelector::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(Choices, &QListWidget::itemDoubleClicked, this, &TLabelSelector::OKBtnClick);
}

QString TLabelSelector::ChooseLabelSet() {
  Choices->clear();
  Choices->addItems(LabelSetChoices(Database.Connection()));
  Chosen.clear();
  // Escape and the close box reject; only OK (or a double-click) fills Chosen.
  if (Desktop.ExecModal(*this) != QDialog::Accepted) return {};
  return StripTrailingSpaces(Chosen);
}

void TLabelSelector::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Choices->setFocus();
  // Remembered can outlast a shorter refilled list: for example, Remembered = 5 with 3 entries
  // selects no row at all.
  Choices->setCurrentRow(Remembered < Choices->count() ? Remembered : -1);
}

void TLabelSelector::OKBtnClick() {
  // A current row that is not selected counts as no choice, so OK then accepts with empty text.
  const int row = Choices->currentItem() && Choices->currentItem()->isSelected() ? Choices->currentRow() : -1;
  if (row < 0) {
    // With no choice, the remembered row goes back to the first entry.
    Remembered = 0;
    Chosen.clear();
  } else {
    Remembered = row;
    Chosen = Choices->item(row)->text();
  }
  accept();
}
