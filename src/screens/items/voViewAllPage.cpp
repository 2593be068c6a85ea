#include "screens/items/voViewAllPage.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "screens/items/voItemGridModel.h"
#include "data/items/voItemRowset.h"

namespace {
constexpr int MinimumShownWidth = 60;
// A title wider than this is cut with "…" rather than make one column fill the grid.
constexpr int WidestTitleWidth = 240;

// Titles too wide for their column end in "…" (the stock header clips them at both ends
// when centred), leaving room for the sort arrow.
class TGridHeader : public QHeaderView {
public:
  explicit TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    if (!rect.isValid()) return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logical);
    option.rect = rect;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
    int room = rect.width() - 2 * margin;
    if (option.sortIndicator != QStyleOptionHeader::None)
      room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, this) + margin;
    option.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, std::max(room, 0));
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
  }
};
}  // namespace

TViewAllPage::TViewAllPage(TItemRowset& items, std::function<QString(const QString&)> caption, QWidget* parent)
    : QWidget(parent), Items(items) {
  setObjectName(QStringLiteral("ViewAllTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  DBGrid = new QTableView(this);
  DBGrid->setObjectName(QStringLiteral("DBGrid"));
  DBGrid->setAccessibleName(QStringLiteral("Items"));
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
  DBGrid->setHorizontalHeader(new TGridHeader(DBGrid));
  Header = DBGrid->horizontalHeader();
  Header->setSortIndicatorShown(true);
  Header->setSortIndicator(-1, Qt::AscendingOrder);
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
  connect(GridModel, &QAbstractItemModel::modelReset, this, &TViewAllPage::ShowSortArrow);
  connect(GridModel, &QAbstractItemModel::layoutChanged, this, &TViewAllPage::ShowSortArrow);
  // A click on a title would turn the arrow without sorting anything: it shows the rows' order.
  connect(Header, &QHeaderView::sortIndicatorChanged, this, [this] {
    if (!ShowingSort) ShowSortArrow();
  });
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
  ShowSortArrow();  // the rows are read again before their order is known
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

QRect TViewAllPage::RowsArea() const {
  QWidget* viewport = DBGrid->viewport();
  QRect rows = viewport->rect();
  // A short folder leaves the grid's lower part empty: room for the Find dialog.
  const int count = DBGrid->model() ? DBGrid->model()->rowCount() : 0;
  if (count == 0) return {};
  const int bottom = DBGrid->rowViewportPosition(count - 1) + DBGrid->rowHeight(count - 1);
  if (bottom < rows.height()) rows.setHeight(std::max(0, bottom));
  return QRect(viewport->mapToGlobal(rows.topLeft()), rows.size());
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

int TViewAllPage::TitleWidth(int logical) const {
  QStyleOptionHeader option;
  option.initFrom(Header);
  const int margin = Header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, Header);
  const int arrow = Header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, Header);
  const QString title = GridModel->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
  const int wanted = Header->fontMetrics().horizontalAdvance(title) + 3 * margin + arrow;
  return std::clamp(wanted, MinimumShownWidth, WidestTitleWidth);
}

void TViewAllPage::ShowSortArrow() {
  const QString sorted = Items.SortColumn();
  int logical = -1;
  for (int i = 0; i < TItemGridModel::FieldCount && !sorted.isEmpty(); ++i)
    if (TItemGridModel::FieldName(i).compare(sorted, Qt::CaseInsensitive) == 0) logical = i;
  ShowingSort = true;
  Header->setSortIndicator(logical, Items.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  ShowingSort = false;
}

void TViewAllPage::ApplyLayout(const TFolderLayout& layout) {
  // A folder that never stored an arrangement has the default one: its columns are as wide
  // as their titles instead of 60 pixels each.
  const bool fitTitles = layout == DefaultLayout();
  for (int position = 0; position < LayoutPositions; ++position) {
    const TColumnLayout& column = layout[size_t(position)];
    const int logical = column.FieldIndex;
    if (logical < 0 || logical >= LayoutPositions) continue;
    Header->moveSection(Header->visualIndex(logical), position);
    // A visible column of no width could never be found again.
    const int width = fitTitles ? TitleWidth(logical)
                      : column.Visible && column.Width <= 0 ? DefaultColumnWidth
                                                            : column.Width;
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
