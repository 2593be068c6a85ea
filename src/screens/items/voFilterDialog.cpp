/*
 * Builds a five-row filter editor and passes its rows to actions supplied by the caller. For each
 * row, the constructor creates a use check box, an editable list of field captions, a comparison
 * list and a value box, plus an OR/AND list on every row but the last. SetActions stores what the
 * Apply and Remove buttons call. ShowFilterDialog refills the caption lists, restores each row's
 * remembered position, runs the dialog modally and saves the positions when it closes. Rows reads
 * the five rows as TFilterRow values, and ApplyFilterClick moves the focus to the box the apply
 * action names as refused.
 */
#include "screens/items/voFilterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/voDialogParts.h"
#include "screens/items/voSortDialog.h"
#include "base/TDesktop.h"
#include "widgets/voItemWidgets.h"

TFilterDialog::TFilterDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("FilterDialog"));
  setWindowTitle(QStringLiteral("Filter"));
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(frame);
  const QStringList headings{QString(), QStringLiteral("Field"), QString(), QStringLiteral("Value"), QString()};
  for (int c = 0; c < headings.size(); ++c) grid->addWidget(new QLabel(headings[c], frame), 0, c);
  // Both the caption list and the value box are made at least 24 average characters wide.
  const int wide = fontMetrics().averageCharWidth() * 24;
  for (int k = 0; k < RowCount; ++k) {
    TRowControls& row = RowControls[size_t(k)];
    const QString n = QString::number(k + 1);
    row.Check = new QCheckBox(frame);
    row.Check->setObjectName(QStringLiteral("CheckBox") + n);
    // Only the first row starts checked.
    row.Check->setChecked(k == 0);
    row.Label = new QComboBox(frame);
    row.Label->setObjectName(QStringLiteral("LabelCombo") + n);
    row.Label->setEditable(true);
    // Text typed into the caption box is never added to its list as a new entry.
    row.Label->setInsertPolicy(QComboBox::NoInsert);
    row.Label->setMinimumWidth(wide);
    row.Comparison = new QComboBox(frame);
    row.Comparison->setObjectName(QStringLiteral("ComparisonCombo") + n);
    row.Comparison->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="),
                              QStringLiteral("<="), QStringLiteral("<>")});
    row.Value = new QLineEdit(frame);
    row.Value->setObjectName(QStringLiteral("Value") + n);
    row.Value->setMinimumWidth(wide);
    // The grid's headings are above the first row only: each box says its column and row.
    row.Check->setAccessibleName(QStringLiteral("Use row ") + n);
    SetComboScreenReaderName(row.Label, QStringLiteral("Field, row ") + n);
    SetComboScreenReaderName(row.Comparison, QStringLiteral("Comparison, row ") + n);
    row.Value->setAccessibleName(QStringLiteral("Value, row ") + n);
    grid->addWidget(row.Check, k + 1, 0);
    grid->addWidget(row.Label, k + 1, 1);
    grid->addWidget(row.Comparison, k + 1, 2);
    grid->addWidget(row.Value, k + 1, 3);
    if (k < RowCount - 1) {
      // A list, not a typing box: only the two joining words can ever reach the filter.
      row.AndOr = new QComboBox(frame);
      row.AndOr->setObjectName(QStringLiteral("AndOrCombo") + n);
      row.AndOr->addItems({QStringLiteral("OR"), QStringLiteral("AND")});
      SetComboScreenReaderName(row.AndOr, QStringLiteral("OR or AND after row ") + n);
      grid->addWidget(row.AndOr, k + 1, 4);
    }
  }
  QPushButton* remove =
      MakeButton(frame, QStringLiteral("Remove Filter"), QStringLiteral("RemoveFilterBtn"), TButtonRole::NeverDefault);
  QPushButton* apply = MakeButton(frame, QStringLiteral("Apply Filter"), QStringLiteral("ApplyFilterBtn"), TButtonRole::Default);
  auto* frameButtons = new QHBoxLayout;
  frameButtons->addStretch();
  frameButtons->addWidget(remove);
  frameButtons->addWidget(apply);
  // Row 0 holds the headings and rows 1 to 5 the conditions, so the frame's buttons take row 6 and
  // span all five columns.
  grid->addLayout(frameButtons, RowCount + 1, 0, 1, 5);
  QPushButton* done = MakeButton(this, QStringLiteral("Close"), QStringLiteral("DoneBtn"), TButtonRole::NeverDefault);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(MakeRightButtonRow({done}));
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(apply, &QPushButton::clicked, this, &TFilterDialog::ApplyFilterClick);
  connect(remove, &QPushButton::clicked, this, &TFilterDialog::RemoveFilterClick);
  connect(done, &QPushButton::clicked, this, &QDialog::reject);
}

void TFilterDialog::SetActions(std::function<TFilterOutcome(const QList<TFilterRow>&)> apply,
                               std::function<void()> remove) {
  Apply = std::move(apply);
  Remove = std::move(remove);
}

void TFilterDialog::ShowFilterDialog(const QStringList& labels) {
  // Removes one level of override cursor, so the pointer over the dialog is not an override set
  // before this call.
  QGuiApplication::restoreOverrideCursor();
  const QStringList captions = SortedCaptions(labels);
  for (int k = 0; k < RowCount; ++k) {
    QComboBox* box = RowControls[size_t(k)].Label;
    box->clear();
    box->addItems(captions);
    // Fewer captions than last time can leave the remembered index past the end; for example, 9
    // with 6 captions becomes 5, and an empty list gives 0.
    box->setCurrentIndex(std::clamp(Remembered[size_t(k)], 0, std::max(0, box->count() - 1)));
  }
  Desktop.ExecModal(*this);
  // A list with no current entry reports -1, which is stored as 0.
  for (int k = 0; k < RowCount; ++k) Remembered[size_t(k)] = std::max(0, RowControls[size_t(k)].Label->currentIndex());
}

QList<TFilterRow> TFilterDialog::Rows() const {
  QList<TFilterRow> rows;
  for (const TRowControls& row : RowControls)
    rows.append({row.Check->isChecked(), row.Label->currentText().trimmed(), row.Comparison->currentText(),
                 row.Value->text(), row.AndOr ? row.AndOr->currentText() : QString()});
  return rows;
}

void TFilterDialog::ResetFilterRows() {
  // Only the check marks change.
  for (const TRowControls& row : RowControls) row.Check->setChecked(false);
}

void TFilterDialog::ApplyFilterClick() {
  if (!Apply) return;
  const TFilterOutcome outcome = Apply(Rows());
  // There is nothing to focus when the filter was applied or when the reported row lies outside
  // the five.
  if (outcome.Applied || outcome.Row < 0 || outcome.Row >= RowCount) return;
  const TRowControls& row = RowControls[size_t(outcome.Row)];
  // Caption focuses the field list, and AndOr focuses the joining list when the row has one; any
  // other box, or AndOr on the last row, focuses the value box.
  QWidget* box = outcome.Box == TFilterBox::Caption ? static_cast<QWidget*>(row.Label)
                 : outcome.Box == TFilterBox::AndOr && row.AndOr ? static_cast<QWidget*>(row.AndOr)
                                                                 : static_cast<QWidget*>(row.Value);
  box->setFocus();
}

void TFilterDialog::RemoveFilterClick() {
  // Does nothing until SetActions has supplied a remove action.
  if (Remove) Remove();
}
