/*
 * Builds the View All grid: a read-only QTableView over a TItemGridModel that wraps the rowset and
 * takes its column titles from the caption function. Selection is by whole rows, one at a time.
 * Rows the user picks leave as RowChosen. ShowCurrent moves the grid to the rowset's row and sets
 * Syncing while it does, so that move is not reported back as a choice. Users can drag columns
 * into a new order, so GridColumns reads them in that on-screen order.
 */
#include "items/voViewAllPage.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "items/voItemGridModel.h"

TViewAllPage::TViewAllPage(TItemRowset& items, std::function<QString(const QString&)> caption, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("ViewAllTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  DBGrid = new QTableView(this);
  DBGrid->setObjectName(QStringLiteral("DBGrid"));
  layout->addWidget(DBGrid);
  // Focusing the page puts the focus in the grid, so callers can focus the page itself.
  setFocusProxy(DBGrid);
  GridModel = new TItemGridModel(items, std::move(caption), this);
  DBGrid->setModel(GridModel);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid->setAlternatingRowColors(true);
  DBGrid->setWordWrap(false);
  DBGrid->horizontalHeader()->setSectionsMovable(true);
  DBGrid->horizontalHeader()->setDefaultSectionSize(60);
  DBGrid->horizontalHeader()->setHighlightSections(false);
  // Uniform rows: a folder of 100,000 items lays out without measuring each one.
  DBGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are the font's height plus 8 pixels of padding.
  DBGrid->verticalHeader()->setDefaultSectionSize(DBGrid->fontMetrics().height() + 8);
  // The row header is wide enough for six digits.
  DBGrid->verticalHeader()->setMinimumWidth(DBGrid->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
  // The loop gives each of the model's FieldCount columns its starting 60-pixel width.
  for (int i = 0; i < TItemGridModel::FieldCount; ++i) DBGrid->setColumnWidth(i, 60);
  // Only moves the user makes become RowChosen: while ShowCurrent runs, Syncing is true and the
  // signal it causes is dropped.
  connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!Syncing) emit RowChosen(current.row());
  });
  connect(DBGrid, &QTableView::doubleClicked, this, &TViewAllPage::RowDoubleClicked);
}

void TViewAllPage::RefreshTitles() { GridModel->RefreshTitles(); }

void TViewAllPage::ShowCurrent(int row) {
  Syncing = true;
  if (row < 0) {
    DBGrid->selectionModel()->clearCurrentIndex();
  } else {
    // Keeps the column the user was in. With no current index, column() is -1 and max turns it
    // into column 0.
    const int column = std::max(0, DBGrid->currentIndex().column());
    DBGrid->setCurrentIndex(GridModel->index(row, column));
    DBGrid->scrollTo(GridModel->index(row, column));
  }
  Syncing = false;
}

void TViewAllPage::FocusGrid() { DBGrid->setFocus(); }

QList<TGridColumn> TViewAllPage::GridColumns() const {
  QList<TGridColumn> columns;
  const QHeaderView* header = DBGrid->horizontalHeader();
  // Walks visual positions and maps each one to its logical model column. After a drag, position 0
  // may be model column 5, and that column's hidden flag and width come first.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    columns.append({!header->isSectionHidden(logical), header->sectionSize(logical)});
  }
  return columns;
}
