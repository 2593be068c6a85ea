#pragma once
// The totals of a folder: how many records and pieces it holds and what they cost and are
// worth in all. Computed by the database over every item of the folder, whatever filter the
// item screen has on.
#include <QString>
#include <QStringList>

class TDatabase;
class TProgress;

struct TFolderTotals {
  qint64 Records = 0;
  double Items = 0;  // sum of the quantities
  double Cost = 0;   // sum of quantity times price
  double Value = 0;  // sum of quantity times estimated value
};

struct [[nodiscard]] TTotalsResult {
  bool Ok = false;
  bool Cancelled = false;  // the user stopped it; Totals hold only part of the folder
  TFolderTotals Totals;
  QString Error;  // plain words when Ok is false
};

// A missing quantity, price or value counts as 0. With a progress, it reports the items
// summed so far and stops when asked, every TotalsSliceRows items.
inline constexpr int TotalsSliceRows = 10000;
TTotalsResult ComputeFolderTotals(TDatabase& database, qint64 folderKey, TProgress* progress = nullptr);

// Texts of the totals: the record count with "," between groups of three digits; the items
// sum cut to a whole number toward zero, without separators; money in the user's currency.
QString RecordCountText(qint64 records);
QString ItemCountText(double items);
QString MoneyText(double amount);

// The four lines "Total Records in Folder:  ...", "Total Items in Folder:  ...",
// "Total Cost:  ..." and "Total Estimated Value:  ...".
QStringList TotalsLines(const TFolderTotals& totals);

struct [[nodiscard]] TTotalsLinesResult {
  bool Ok = false;
  QStringList Lines;
  QString Error;
};
// The four lines for a folder, as the folder's properties show them.
TTotalsLinesResult FolderTotalsLines(TDatabase& database, qint64 folderKey);
