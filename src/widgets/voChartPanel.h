#pragma once
// One chart of the statistics with its numbers: drawn with Qt Charts in the desktop's
// colours, shown as a table on request (which is also what a screen reader reads), saved as a
// PNG or SVG picture and copied as tab-separated text for a spreadsheet. The Totals page and
// the database's statistics window both use it.
#include <QList>
#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDesktop;

enum class TChartValueKind { Money, Count, Ratio };

// One column of the numbers. A column not plotted is still in the table and the copy.
struct TChartColumn {
  QString Title;
  TChartValueKind Kind = TChartValueKind::Money;
  QList<double> Values;  // NaN: no value (a ratio where nothing was paid)
  bool Plotted = true;
};

struct TChartData {
  enum TShape { Lines, Bars } Shape = Bars;
  QString Title;
  QString CategoryTitle;     // heading of the first column: "Month", "Country of Issue"
  QStringList Categories;    // one per row, as shown
  QStringList CopyKeys;      // the first column of the copied text; Categories when empty
  QList<TChartColumn> Columns;
  QString Note;              // a line under the chart
  QString Empty;             // shown instead of the chart when there are no rows
};

class TChartPanel : public QWidget {
  Q_OBJECT
public:
  TChartPanel(TDesktop& desktop, const QString& objectName, QWidget* parent = nullptr);

  void SetData(const TChartData& data);
  const TChartData& Data() const { return Figures; }
  // A line of text in place of the chart ("Computing…", a failure); the numbers are dropped.
  void ShowMessage(const QString& text);

  // The numbers as text: a heading row, then one row per category, tab-separated, numbers in
  // the user's way of writing them without grouping (so a spreadsheet reads them as numbers).
  QString NumbersText() const;
  // What a screen reader says for the chart: its title and every row's numbers.
  QString Description() const;
  // Writes the chart as a picture: SVG for a ".svg" name, else PNG. False with words on failure.
  bool SavePicture(const QString& fileName, QString* error = nullptr);

  // The commands of its buttons.
  void CopyNumbers();
  void SavePictureAs();
  void ShowNumbers(bool table);
  bool ShowingNumbers() const;

  QChartView* ChartView() const { return View; }
  QTableWidget* Table() const { return NumbersTable; }

protected:
  void changeEvent(QEvent* event) override;

private:
  void Rebuild();
  void ApplyPalette();
  QString ValueText(const TChartColumn& column, int row) const;
  QString CopyValueText(const TChartColumn& column, int row) const;

  TDesktop& Desktop;
  TChartData Figures;
  QString Message;
  QChart* Chart = nullptr;
  QChartView* View = nullptr;
  QTableWidget* NumbersTable = nullptr;
  QStackedWidget* Stack = nullptr;
  QLabel* MessageLabel = nullptr;
  QLabel* NoteLabel = nullptr;
  QPushButton* NumbersButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CopyButton = nullptr;
};

// Money as a chart's axis shows it: the user's currency format, whole units.
QString AxisMoneyText(double amount);
// Ticks for an axis over min..max (0 always inside): a round step, about `count` of them.
QList<double> NiceTicks(double min, double max, int count = 6);
