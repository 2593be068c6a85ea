#pragma once
// The "&View All" page of the item screen: every row of the rowset in a grid, one column per
// field under the folder's captions. It follows the current record and reports the row the
// user chooses. Columns move and resize by dragging; which show, where and how wide is the
// folder's arrangement (TFolderLayout), which the screen loads and stores. While the current
// record is being edited or entered its cells can be typed into.
#include <QList>
#include <QWidget>
#include <array>
#include <functional>

#include "data/folders/voColumnLayout.h"
#include "data/items/voItemRowset.h"
#include "shell/TScreen.h"

class QHeaderView;
class QTableView;
class TItemGridModel;

class TViewAllPage : public QWidget {
  Q_OBJECT
public:
  TViewAllPage(TItemRowset& items, std::function<QString(const QString& column)> caption,
               QWidget* parent = nullptr);

  // The grid's column titles again, after the captions changed.
  void RefreshTitles();
  // Marks the row (-1: none) without reporting it as chosen.
  void ShowCurrent(int row);
  void FocusGrid();
  // The part of the screen the grid's rows are shown in (global coordinates); empty without rows.
  QRect RowsArea() const;
  // The columns in the grid's current order.
  QList<TGridColumn> GridColumns() const;

  // --- the arrangement -----------------------------------------------------------------------
  // Position by position from the left: visible, field index, width (a hidden column keeps
  // the width it had when shown).
  TFolderLayout Layout() const;
  void ApplyLayout(const TFolderLayout& layout);
  // The title and visibility of the column at a position (0 = leftmost).
  QString PositionTitle(int position) const;
  bool PositionVisible(int position) const;
  // Shows or hides the column at a position; a column narrower than 60 pixels comes back 60 wide.
  void SetPositionVisible(int position, bool visible);
  // The sort arrow over the column the rows are sorted by; none while unsorted.
  void ShowSortArrow();

signals:
  void RowChosen(int row);
  void RowDoubleClicked();
  // A value typed into a cell was refused; the screen reports it.
  void TypingRefused(const TItemResult& result);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void HeaderMenu(const QPoint& at);
  // The width that shows a column's whole title, within 60 and 240 pixels.
  int TitleWidth(int logical) const;

  TItemRowset& Items;
  QTableView* DBGrid;
  QHeaderView* Header;
  TItemGridModel* GridModel;
  std::array<int, 28> KeptWidths{};
  bool Syncing = false;
  bool ShowingSort = false;
};
