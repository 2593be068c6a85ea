#pragma once
// The "&Totals" page of the item screen: five lines summing up the open folder, and below them
// the folder's charts under the filter in force (the collection over time, where the value
// is by a field the user picks, the gain per group and the items of highest value). The
// lines come first; the charts are computed off the window's thread and arrive after.
#include <QList>
#include <QStringList>
#include <memory>

#include "widgets/voItemWidgets.h"
#include "data/items/voItemRowset.h"
#include "data/items/voTotals.h"
#include "data/statistics/voStatistics.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class TChartPanel;
class TDatabase;
class TDesktop;
class TProgress;

class TTotalsPage : public TGradientPage {
  Q_OBJECT
public:
  TTotalsPage(TDesktop& desktop, TDatabase& database, QWidget* parent = nullptr);
  ~TTotalsPage() override;

  // The lines of the folder's totals; after a failure or a cancel only the folder line stays,
  // since part of a folder's sum would read as its total.
  void ShowTotals(const QString& folderName, const TTotalsResult& totals);
  // Every caption of the page, in the order they were made.
  const QList<QLabel*>& Captions() const { return Lines; }

  // Starts computing the charts of the folder's items that the condition lets through,
  // grouped by the folder's chosen field; captions are the folder's 28 labels in label-index
  // order. Work still running for an earlier call is stopped.
  void StartStatistics(qint64 folderKey, const TItemCondition& condition, bool filterOn, const QStringList& captions);
  // Stops the work in progress; its figures are never shown.
  void StopStatistics();
  bool StatisticsRunning() const { return bool(Running); }
  const TFolderStatistics& Statistics() const { return Figures; }

  QComboBox* FieldPicker() const { return Picker; }
  QTreeWidget* TopItems() const { return TopList; }
  QLabel* StatisticsLine() const { return Summary; }
  // The over-time, value and gain charts.
  QList<TChartPanel*> Charts() const { return {OverTime, ValueChart, GainChart}; }

signals:
  // A row of the top items was opened.
  void ItemChosen(qint64 itemKey);
  // The charts show new figures (or why there are none).
  void StatisticsShown();

private:
  void FieldPicked(int index);
  // Computes the charts of Condition grouped by the column.
  void Launch(const QString& column);
  void ShowStatistics(const TFolderStatistics& figures);
  QString FieldCaption(const QString& column) const;

  TDesktop& Desktop;
  TDatabase& Database;
  QLabel* FolderNameLabel;
  QLabel* TotalRecordsLabel;
  QLabel* TotalItemsLabel;
  QLabel* TotalCostLabel;
  QLabel* TotalEstimatedValueLabel;
  QList<QLabel*> Lines;

  QLabel* Summary = nullptr;
  QComboBox* Picker = nullptr;
  TChartPanel* OverTime = nullptr;
  TChartPanel* ValueChart = nullptr;
  TChartPanel* GainChart = nullptr;
  QLabel* TopTitle = nullptr;
  QTreeWidget* TopList = nullptr;

  qint64 FolderKey = 0;
  TItemCondition Condition;
  bool FilterOn = false;
  QStringList FieldCaptions;
  bool FillingPicker = false;
  std::shared_ptr<TProgress> Running;  // the work whose figures are awaited
  TFolderStatistics Figures;
};
