/*
 * Turns statistics sums into the chart panel's data. Each builder sets the title, the category
 * axis title and the text shown when the chart is empty. It then fills the category names and one
 * value list per column, with one value per category in the same order. Columns are marked plotted
 * or not when made. SumsLine gives the same sums as one line of text.
 */
#include "widgets/voStatisticsCharts.h"

#include <QLocale>

#include "data/items/voTotals.h"

namespace {

// QLocale adds group separators, so 1234 gives "1,234 records" in an English locale.
QString Records(qint64 count) {
  return count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(QLocale().toString(count));
}

TChartColumn Column(const QString& title, TChartValueKind kind, bool plotted) {
  TChartColumn column;
  column.Title = title;
  column.Kind = kind;
  column.Plotted = plotted;
  return column;
}

// A group whose Ratio has no value gets NaN, so the column still holds one value per category.
double RatioValue(const TMoneySums& sums) { return sums.Ratio().value_or(qQNaN()); }

}  // namespace

QString SumsLine(const TMoneySums& sums) {
  QLocale locale;
  // A single piece is written out, so the count text is needed only for the plural.
  const QString pieces = sums.Items == 1 ? QStringLiteral("1 piece")
                                         : QStringLiteral("%1 pieces").arg(ItemCountText(sums.Items));
  return QStringLiteral("%1, %2; cost %3, estimated value %4, gain %5 (%6)")
      .arg(Records(sums.Records), pieces, MoneyText(sums.Cost), MoneyText(sums.Value), MoneyText(sums.Gain()),
           RatioText(sums.Ratio()));
}

TChartData OverTimeChart(const TOverTime& line) {
  TChartData chart;
  chart.Shape = TChartData::Lines;
  chart.Title = QStringLiteral("The collection over time");
  const bool years = line.Step == TTimeStep::Year;
  chart.CategoryTitle = years ? QStringLiteral("Year acquired") : QStringLiteral("Month acquired");
  // When undated records exist but no point does, the empty text says why: nothing has a date.
  chart.Empty = line.Undated.Records > 0 ? QStringLiteral("No item has a date acquired.")
                                         : QStringLiteral("There are no items to chart.");
  TChartColumn value = Column(QStringLiteral("Estimated value to date"), TChartValueKind::Money, true);
  TChartColumn cost = Column(QStringLiteral("Cost to date"), TChartValueKind::Money, true);
  TChartColumn added = Column(QStringLiteral("Records acquired"), TChartValueKind::Count, false);
  TChartColumn addedValue = Column(QStringLiteral("Estimated value acquired"), TChartValueKind::Money, false);
  TChartColumn addedCost = Column(QStringLiteral("Cost acquired"), TChartValueKind::Money, false);
  for (const TTimePoint& point : line.Points) {
    chart.Categories << PeriodText(point.Period, line.Step);
    // CopyKeys hold plain sortable text for each point: a point in March 2020 gives "2020-03" by
    // month or "2020" by year.
    chart.CopyKeys << (years ? point.Period.toString(QStringLiteral("yyyy"))
                                   : point.Period.toString(QStringLiteral("yyyy-MM")));
    value.Values << point.CumulativeValue;
    cost.Values << point.CumulativeCost;
    // Counts become doubles because every column's values are held as doubles.
    added.Values << double(point.Added.Records);
    addedValue.Values << point.Added.Value;
    addedCost.Values << point.Added.Cost;
  }
  // The order of this list is the order of the columns in the chart.
  chart.Columns = {value, cost, added, addedValue, addedCost};
  // The verb follows the count: one undated record reads "1 record without a date acquired is not
  // on this chart".
  if (line.Undated.Records > 0)
    chart.Note = QStringLiteral("%1 without a date acquired %2 not on this chart (cost %3, estimated value %4).")
                     .arg(Records(line.Undated.Records),
                          line.Undated.Records == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                          MoneyText(line.Undated.Cost), MoneyText(line.Undated.Value));
  return chart;
}

TChartData ValueByGroupChart(const QList<TGroupSums>& groups, const QString& fieldCaption) {
  TChartData chart;
  chart.Title = QStringLiteral("Estimated value by %1").arg(fieldCaption);
  chart.CategoryTitle = fieldCaption;
  chart.Empty = QStringLiteral("There are no items to chart.");
  TChartColumn value = Column(QStringLiteral("Estimated value"), TChartValueKind::Money, true);
  TChartColumn cost = Column(QStringLiteral("Cost"), TChartValueKind::Money, false);
  TChartColumn records = Column(QStringLiteral("Records"), TChartValueKind::Count, false);
  for (const TGroupSums& group : groups) {
    chart.Categories << GroupNameText(group);
    value.Values << group.Sums.Value;
    cost.Values << group.Sums.Cost;
    records.Values << double(group.Sums.Records);
  }
  chart.Columns = {value, cost, records};
  return chart;
}

TChartData GainByGroupChart(const QList<TGroupSums>& groups, const QString& fieldCaption) {
  TChartData chart;
  chart.Title = QStringLiteral("Gain by %1").arg(fieldCaption);
  chart.CategoryTitle = fieldCaption;
  chart.Empty = QStringLiteral("There are no items to chart.");
  chart.Note = QStringLiteral("Gain is the estimated value minus the cost; the ratio is value for each unit of cost.");
  TChartColumn gain = Column(QStringLiteral("Gain"), TChartValueKind::Money, true);
  TChartColumn ratio = Column(QStringLiteral("Value to cost"), TChartValueKind::Ratio, false);
  TChartColumn value = Column(QStringLiteral("Estimated value"), TChartValueKind::Money, false);
  TChartColumn cost = Column(QStringLiteral("Cost"), TChartValueKind::Money, false);
  for (const TGroupSums& group : groups) {
    // The ratio rides on the bar's name, so the chart shows both figures of a group.
    QString name = GroupNameText(group);
    // A name longer than 20 characters is cut to 19, trimmed, and given an ellipsis: "Kingdom of
    // the Netherlands" becomes "Kingdom of the Neth…".
    if (name.size() > 20) name = name.left(19).trimmed() + QStringLiteral("…");
    const std::optional<double> times = group.Sums.Ratio();
    chart.Categories << (times ? QStringLiteral("%1 (%2)").arg(name, RatioText(times)) : name);
    // The copy keys keep the full name without the ratio, unlike the category shown on the bar.
    chart.CopyKeys << GroupNameText(group);
    gain.Values << group.Sums.Gain();
    ratio.Values << RatioValue(group.Sums);
    value.Values << group.Sums.Value;
    cost.Values << group.Sums.Cost;
  }
  chart.Columns = {gain, ratio, value, cost};
  return chart;
}

TChartData ValueByFolderChart(const QList<TFolderSums>& folders) {
  QList<TGroupSums> groups;
  groups.reserve(folders.size());
  for (const TFolderSums& folder : folders) {
    TGroupSums group;
    group.Name = folder.Name;
    group.Sums = folder.Sums;
    groups << group;
  }
  // TopGroups decides which folders stand alone. An entry with Other set is labelled below with
  // its Groups count.
  groups = TopGroups(groups);
  TChartData chart;
  chart.Title = QStringLiteral("Estimated value and cost by folder");
  chart.CategoryTitle = QStringLiteral("Folder");
  chart.Empty = QStringLiteral("The database has no folders.");
  TChartColumn value = Column(QStringLiteral("Estimated value"), TChartValueKind::Money, true);
  TChartColumn cost = Column(QStringLiteral("Cost"), TChartValueKind::Money, true);
  TChartColumn gain = Column(QStringLiteral("Gain"), TChartValueKind::Money, false);
  TChartColumn ratio = Column(QStringLiteral("Value to cost"), TChartValueKind::Ratio, false);
  TChartColumn records = Column(QStringLiteral("Records"), TChartValueKind::Count, false);
  for (const TGroupSums& group : groups) {
    chart.Categories << (group.Other ? QStringLiteral("Other (%1 folders)").arg(group.Groups) : group.Name);
    value.Values << group.Sums.Value;
    cost.Values << group.Sums.Cost;
    gain.Values << group.Sums.Gain();
    ratio.Values << RatioValue(group.Sums);
    records.Values << double(group.Sums.Records);
  }
  chart.Columns = {value, cost, gain, ratio, records};
  return chart;
}
