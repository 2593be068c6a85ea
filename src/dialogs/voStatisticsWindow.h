#pragma once
// The statistics of the whole database in a window of its own: value and cost per folder and
// the collection over time across all folders. Computed off the window's thread with the
// desktop's progress (and Cancel); the window shows the figures of its last computation.
#include <QWidget>

#include "data/statistics/voStatistics.h"

class QLabel;
class QPushButton;
class TChartPanel;
class TDatabase;
class TDesktop;

class TStatisticsWindow : public QWidget {
  Q_OBJECT
public:
  // A window of its own above `owner` (the main window).
  TStatisticsWindow(TDesktop& desktop, TDatabase& database, QWidget* owner = nullptr);

  // Computes the figures of the open database and shows the window with them. False when
  // nothing new is shown: the user stopped the work, or it failed (the user has been told).
  bool ShowStatistics();
  const TDatabaseStatistics& Figures() const { return Shown; }
  QList<TChartPanel*> Charts() const { return {ByFolder, OverTime}; }
  QLabel* SummaryLine() const { return Summary; }

private:
  void Fill(const TDatabaseStatistics& figures);

  TDesktop& Desktop;
  TDatabase& Database;
  TDatabaseStatistics Shown;
  QLabel* Summary = nullptr;
  TChartPanel* ByFolder = nullptr;
  TChartPanel* OverTime = nullptr;
};
