#pragma once
// "Setup Columns": one check box per grid position (the k-th column from the left, whatever
// field it shows), in two columns of 14. A click shows or hides that column at once; the
// changes reach the folder when the View All page is left or the screen closes, except
// "Restore Defaults", which writes the default arrangement at once.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class TDesktop;
class TViewAllPage;

class TSelectColumnsDialog : public QDialog {
  Q_OBJECT
public:
  TSelectColumnsDialog(TDesktop& desktop, QWidget* parent = nullptr);

  // Shows the dialog modally for the grid; restoreDefaults stores the default arrangement
  // and loads it into the grid.
  void ShowFor(TViewAllPage& grid, std::function<void()> restoreDefaults);

  void SelectAllClick();
  void DefaultsBtnClick();

private:
  void FillBoxes();

  TDesktop& Desktop;
  std::array<QCheckBox*, 28> Boxes{};
  TViewAllPage* Grid = nullptr;
  std::function<void()> RestoreDefaults;
  bool Filling = false;
};
