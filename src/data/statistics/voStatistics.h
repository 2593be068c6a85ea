#pragma once
// The figures behind the charts: what a folder (under the item screen's filter) or the whole
// database cost and is worth, how that grew by the date acquired, where the value lies by a
// field of the user's choice and which items hold the most of it. Every sum comes from SQL
// over the folder index; a missing quantity, price or value adds nothing, as in the totals.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "data/items/voItemRowset.h"

class TDatabase;
class TProgress;

inline constexpr int TopGroupCount = 12;  // groups charted by name; the rest make "Other"
inline constexpr int TopItemCount = 10;
// Month buckets while the dated items span at most this many months, years beyond.
inline constexpr int MostMonthBuckets = 36;

struct TMoneySums {
  qint64 Records = 0;
  double Items = 0;  // sum of the quantities
  double Cost = 0;   // sum of quantity times price
  double Value = 0;  // sum of quantity times estimated value
  double Gain() const { return Value - Cost; }
  // Value for each unit of cost; nothing when nothing was paid.
  std::optional<double> Ratio() const;
  TMoneySums& operator+=(const TMoneySums& other);
};

enum class TTimeStep { Month, Year };

struct TTimePoint {
  QDate Period;       // first day of the month or year
  TMoneySums Added;   // items acquired in this period
  double CumulativeCost = 0;
  double CumulativeValue = 0;
};

// The collection over time: one point per month or year from the first date acquired to the
// last, gaps included, each carrying the sums up to its end. Items without a date acquired
// (or with one that is no date) are not on the time axis; they are counted in Undated.
struct TOverTime {
  TTimeStep Step = TTimeStep::Month;
  QList<TTimePoint> Points;
  TMoneySums Undated;
};

// One bar of "where the value is". Values that differ only in case (and in spaces around
// them) are one group, named by the spelling most of its records use.
struct TGroupSums {
  QString Name;          // as shown; empty for the blank group and for "Other"
  bool Blank = false;    // records whose field is empty
  bool Other = false;    // every group beyond the first TopGroupCount
  int Groups = 1;        // how many groups this bar stands for ("Other" may hold many)
  TMoneySums Sums;
};

struct TTopItem {
  qint64 ItemKey = 0;
  QVariant RecordNumber;
  QString Item;
  double Quantity = 0;
  double ValueEach = 0;
  double TotalValue = 0;
  double TotalCost = 0;
};

struct TFolderStatistics {
  bool Ok = false;
  bool Cancelled = false;
  QString Error;        // plain words when Ok is false and not cancelled
  QString GroupColumn;  // the ITEMS column grouped by
  TMoneySums All;       // of the records the condition lets through
  TOverTime OverTime;
  QList<TGroupSums> Groups;  // by value, largest first; "Other" last
  QList<TTopItem> Top;       // by total value, largest first; items without a value left out
};

// The statistics of the items a rowset condition lets through (the folder clause and any
// filter, as TItemRowset::CurrentWhere gives them), grouped by an ITEMS user column. A
// column outside that list is refused. With a progress, it reports each step and stops when
// asked.
TFolderStatistics ComputeFolderStatistics(TDatabase& database, const TItemCondition& condition,
                                          const QString& groupColumn, TProgress* progress = nullptr);

struct TFolderSums {
  qint64 FolderKey = 0;
  QString Name;
  TMoneySums Sums;
};

struct TDatabaseStatistics {
  bool Ok = false;
  bool Cancelled = false;
  QString Error;
  TMoneySums All;
  QList<TFolderSums> Folders;  // every folder, by value, largest first
  TOverTime OverTime;          // every folder together
};

// Value and cost per folder and the collection over time across all folders, one folder at a
// time so the work can report and stop between them.
TDatabaseStatistics ComputeDatabaseStatistics(TDatabase& database, TProgress* progress = nullptr);

// --- the rules, on their own -------------------------------------------------------------------

// Month buckets while first..last spans at most MostMonthBuckets months, else years.
TTimeStep StepForSpan(const QDate& first, const QDate& last);
// Monthly sums (keyed by the month's first day) to the points of a time line.
TOverTime BuildOverTime(const QList<QPair<QDate, TMoneySums>>& months, const TMoneySums& undated);
// The largest `count` groups by value (ties by the name shown, without regard to case), the rest summed
// into one "Other" group at the end.
QList<TGroupSums> TopGroups(QList<TGroupSums> groups, int count = TopGroupCount);
// The key two group values share when they differ only in case or surrounding spaces.
QString GroupKey(const QString& name);

// Texts of the figures.
QString GroupNameText(const TGroupSums& group);  // "(blank)", "Other (5 groups)", the name
QString RatioText(const std::optional<double>& ratio);  // "1.35×"; "—" when nothing was paid
QString PeriodText(const QDate& period, TTimeStep step);  // "Mar 2024", "2024"
