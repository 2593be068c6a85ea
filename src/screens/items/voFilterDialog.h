#pragma once
// "Filter": up to five conditions on fields chosen by their captions. "Apply Filter" and
// "Remove Filter" act at once and leave the dialog open; a refused row gets the focus in the
// box to correct. Check marks, operators, values, joining words and each caption list's
// position stay between uses.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "screens/items/voItemRecordCommands.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDesktop;

class TFilterDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int RowCount = 5;

  TFilterDialog(TDesktop& desktop, QWidget* parent = nullptr);

  // What "Apply Filter" and "Remove Filter" do.
  void SetActions(std::function<TFilterOutcome(const QList<TFilterRow>& rows)> apply, std::function<void()> remove);
  // Fills each caption list with the captions in alphabetical order (ignoring case) and shows
  // the dialog modally.
  void ShowFilterDialog(const QStringList& labels);
  // The five rows as they stand.
  QList<TFilterRow> Rows() const;
  // Unchecks every row (the filter was removed); values, operators and words stay.
  void ResetFilterRows();

  void ApplyFilterClick();
  void RemoveFilterClick();

private:
  struct TRowControls {
    QCheckBox* Check = nullptr;
    QComboBox* Label = nullptr;
    QComboBox* Comparison = nullptr;
    QLineEdit* Value = nullptr;
    QComboBox* AndOr = nullptr;  // none on the last row
  };

  TDesktop& Desktop;
  std::array<TRowControls, RowCount> RowControls;
  std::array<int, RowCount> Remembered{};
  std::function<TFilterOutcome(const QList<TFilterRow>&)> Apply;
  std::function<void()> Remove;
};
