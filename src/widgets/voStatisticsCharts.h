#pragma once
// The statistics' figures as the charts show them: titles, rows, columns and notes. Shared by
// the Totals page and the database's statistics window, so both read the same way.
#include "data/statistics/voStatistics.h"
#include "widgets/voChartPanel.h"

// Cumulative estimated value and cost by the date acquired; a note counts the undated items.
TChartData OverTimeChart(const TOverTime& line);
// Estimated value per group of the field with that caption ("Country of Issue").
TChartData ValueByGroupChart(const QList<TGroupSums>& groups, const QString& fieldCaption);
// Gain (estimated value minus cost) and the ratio of value to cost per group.
TChartData GainByGroupChart(const QList<TGroupSums>& groups, const QString& fieldCaption);
// Estimated value and cost per folder: the largest TopGroupCount and the rest as "Other".
TChartData ValueByFolderChart(const QList<TFolderSums>& folders);

// "7 records, 13 pieces; cost $32.00, estimated value $57.00, gain $25.00 (1.78×)".
QString SumsLine(const TMoneySums& sums);
