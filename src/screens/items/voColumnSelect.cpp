/*
 * Lets the user show or hide each of the 28 positions of a TViewAllPage grid through check boxes.
 * ShowFor points the dialog at a grid, loads each box's text and state from it, runs modally, then
 * drops the pointer. While the pointer is set, each toggle calls SetPositionVisible at once. The
 * Filling flag silences those handlers while FillBoxes copies the grid into the boxes, so reading
 * the grid never writes back to it.
 */
#include "screens/items/voColumnSelect.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/voCommon.h"
#include "widgets/voDialogParts.h"
#include "screens/items/voViewAllPage.h"
#include "base/TDesktop.h"

TSelectColumnsDialog::TSelectColumnsDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("SelectColumnsDialog"));
  setWindowTitle(QStringLiteral("Setup Columns"));
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("RBGroupBox"));
  auto* grid = new QGridLayout(group);
  for (int k = 0; k < 28; ++k) {
    auto* box = new QCheckBox(group);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
    // Row k % 14 and column k / 14: boxes 0 to 13 fill the left column and 14 to 27 the right one;
    // for example, k = 20 lands in row 6 of column 1.
    grid->addWidget(box, k % 14, k / 14);
    Boxes[size_t(k)] = box;
    connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
      // Grid is null outside ShowFor, so a toggle then changes nothing.
      if (!Filling && Grid) Grid->SetPositionVisible(k, on);
    });
  }
  QPushButton* selectAll = MakeButton(this, QStringLiteral("Select All"), QStringLiteral("SelectAll"), TButtonRole::NeverDefault);
  QPushButton* defaults =
      MakeButton(this, QStringLiteral("Restore Defaults"), QStringLiteral("DefaultsBtn"), TButtonRole::NeverDefault);
  QPushButton* ok = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OKBtn"), TButtonRole::Default);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(selectAll);
  buttons->addWidget(defaults);
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(selectAll, &QPushButton::clicked, this, &TSelectColumnsDialog::SelectAllClick);
  connect(defaults, &QPushButton::clicked, this, &TSelectColumnsDialog::DefaultsBtnClick);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TSelectColumnsDialog::ShowFor(TViewAllPage& grid, std::function<void()> restoreDefaults) {
  Grid = &grid;
  RestoreDefaults = std::move(restoreDefaults);
  FillBoxes();
  Desktop.ExecModal(*this);
  // The grid is not referenced after this call returns.
  Grid = nullptr;
}

void TSelectColumnsDialog::FillBoxes() {
  if (!Grid) return;
  Filling = true;
  for (int k = 0; k < 28; ++k) {
    QCheckBox* box = Boxes[size_t(k)];
    box->setText(StripTrailingSpaces(Grid->PositionTitle(k)));
    box->setChecked(Grid->PositionVisible(k));
  }
  Filling = false;
}

void TSelectColumnsDialog::SelectAllClick() {
  for (QCheckBox* box : Boxes) box->setChecked(true);
  // Boxes already checked still show their columns.
  if (Grid)
    for (int k = 0; k < 28; ++k) Grid->SetPositionVisible(k, true);
}

void TSelectColumnsDialog::DefaultsBtnClick() {
  SelectAllClick();
  if (RestoreDefaults) RestoreDefaults();
  // The restored defaults may hide positions that Select All has just checked, so the boxes are
  // read again from the grid.
  FillBoxes();
}
