#pragma once
// The "&View All" page of the item screen: every row of the rowset in a grid, one column per
// field under the folder's captions. It follows the current record and reports the row the
// user chooses.
#include <QList>
#include <QWidget>
#include <functional>

#include "shell/TScreen.h"

class QTableView;
class TItemGridModel;
class TItemRowset;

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
  // The columns in the grid's current order.
  QList<TGridColumn> GridColumns() const;

signals:
  void RowChosen(int row);
  void RowDoubleClicked();

private:
  QTableView* DBGrid;
  TItemGridModel* GridModel;
  bool Syncing = false;
};
