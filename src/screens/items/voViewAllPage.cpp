#include "screens/items/voViewAllPage.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "screens/items/voItemGridModel.h"
#include "data/items/voItemRowset.h"

namespace {
constexpr int MinimumShownWidth = 60;
}

TViewAllPage::TViewAllPage(TItemRowset& items, std::function<QString(const QString&)> caption, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("ViewAllTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  DBGrid = new QTableView(this);
  DBGrid->setObjectName(QStringLiteral("DBGrid"));
  layout->addWidget(DBGrid);
  setFocusProxy(DBGrid);
  GridModel = new TItemGridModel(items, std::move(caption), this);
  DBGrid->setModel(GridModel);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells open for typing only while their record is edited (the model says which).
  DBGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  DBGrid->setAlternatingRowColors(true);
  DBGrid->setWordWrap(false);
  Header = DBGrid->horizontalHeader();
  Header->setSectionsMovable(true);
  Header->setDefaultSectionSize(DefaultColumnWidth);
  Header->setMinimumSectionSize(8);
  Header->setHighlightSections(false);
  Header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Header, &QHeaderView::customContextMenuRequested, this, &TViewAllPage::HeaderMenu);
  // Uniform rows: a folder of 100,000 items lays out without measuring each one.
  DBGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DBGrid->verticalHeader()->setDefaultSectionSize(DBGrid->fontMetrics().height() + 8);
  DBGrid->verticalHeader()->setMinimumWidth(DBGrid->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
  for (int i = 0; i < TItemGridModel::FieldCount; ++i) {
    DBGrid->setColumnWidth(i, DefaultColumnWidth);
    KeptWidths[size_t(i)] = DefaultColumnWidth;
  }
  // A hidden section reports no width: the width it had when shown is kept here.
  connect(Header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (size > 0 && logical >= 0 && logical < int(KeptWidths.size())) KeptWidths[size_t(logical)] = size;
  });
  connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!Syncing) emit RowChosen(current.row());
  });
  connect(DBGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double click on a cell open for typing edits it; elsewhere it turns to the record.
    if (!(GridModel->flags(index) & Qt::ItemIsEditable)) emit RowDoubleClicked();
  });
  connect(GridModel, &TItemGridModel::TypingRefused, this, &TViewAllPage::TypingRefused);
  DBGrid->installEventFilter(this);
}

bool TViewAllPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The grid neither deletes nor adds rows from the keyboard.
    if ((key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) || key->key() == Qt::Key_Insert)
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TViewAllPage::RefreshTitles() { GridModel->RefreshTitles(); }

void TViewAllPage::ShowCurrent(int row) {
  Syncing = true;
  if (row < 0) {
    DBGrid->selectionModel()->clearCurrentIndex();
  } else {
    int column = DBGrid->currentIndex().column();
    if (column < 0) column = Header->logicalIndex(0);
    DBGrid->setCurrentIndex(GridModel->index(row, column));
    DBGrid->scrollTo(GridModel->index(row, column));
  }
  Syncing = false;
}

void TViewAllPage::FocusGrid() { DBGrid->setFocus(); }

QList<TGridColumn> TViewAllPage::GridColumns() const {
  QList<TGridColumn> columns;
  for (const TColumnLayout& column : Layout()) columns.append({column.Visible, column.Width});
  return columns;
}

TFolderLayout TViewAllPage::Layout() const {
  TFolderLayout layout;
  for (int visual = 0; visual < LayoutPositions; ++visual) {
    const int logical = Header->logicalIndex(visual);
    const bool visible = !Header->isSectionHidden(logical);
    layout[size_t(visual)] = {visible, logical, visible ? Header->sectionSize(logical) : KeptWidths[size_t(logical)]};
  }
  return layout;
}

void TViewAllPage::ApplyLayout(const TFolderLayout& layout) {
  for (int position = 0; position < LayoutPositions; ++position) {
    const TColumnLayout& column = layout[size_t(position)];
    const int logical = column.FieldIndex;
    if (logical < 0 || logical >= LayoutPositions) continue;
    Header->moveSection(Header->visualIndex(logical), position);
    // A visible column of no width could never be found again.
    const int width = column.Visible && column.Width <= 0 ? DefaultColumnWidth : column.Width;
    Header->setSectionHidden(logical, false);
    if (width > 0) Header->resizeSection(logical, width);
    KeptWidths[size_t(logical)] = width;
    Header->setSectionHidden(logical, !column.Visible);
  }
}

QString TViewAllPage::PositionTitle(int position) const {
  return GridModel->headerData(Header->logicalIndex(position), Qt::Horizontal, Qt::DisplayRole).toString();
}

bool TViewAllPage::PositionVisible(int position) const { return !Header->isSectionHidden(Header->logicalIndex(position)); }

void TViewAllPage::SetPositionVisible(int position, bool visible) {
  const int logical = Header->logicalIndex(position);
  if (logical < 0) return;
  Header->setSectionHidden(logical, !visible);
  if (visible && Header->sectionSize(logical) < MinimumShownWidth) Header->resizeSection(logical, MinimumShownWidth);
}

void TViewAllPage::HeaderMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("ColumnsMenu"));
  for (int position = 0; position < LayoutPositions; ++position) {
    QAction* action = menu.addAction(PositionTitle(position).trimmed());
    action->setCheckable(true);
    action->setChecked(PositionVisible(position));
    connect(action, &QAction::toggled, this, [this, position](bool on) { SetPositionVisible(position, on); });
  }
  menu.exec(Header->mapToGlobal(at));
}
