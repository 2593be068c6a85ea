#pragma once
// "Advanced Sort": a field chosen by its caption, ascending or descending. The dialog stays
// open after "Sort" so the user can try another field; it remembers the field's position and
// the Descending box between uses.
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class TDesktop;

// The captions in alphabetical order, ignoring case (a sorted copy, blanks left out).
QStringList SortedCaptions(const QStringList& labels);

class TSortDialog : public QDialog {
  Q_OBJECT
public:
  TSortDialog(TDesktop& desktop, QWidget* parent = nullptr);

  // What "Sort" and "Undo Sort" do.
  void SetActions(std::function<void(const QString& caption, bool descending)> sortByLabel,
                  std::function<void()> undoSort);
  // Fills the list with the captions in alphabetical order (ignoring case) and shows the
  // dialog modally.
  void ShowSortDialog(const QStringList& labels);

  void SortClick();
  void UndoSortClick();

private:
  TDesktop& Desktop;
  QComboBox* SortComboBox = nullptr;
  QCheckBox* DescendingCheckBox = nullptr;
  int Remembered = 0;
  std::function<void(const QString&, bool)> SortByLabel;
  std::function<void()> UndoSort;
};
