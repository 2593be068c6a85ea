#pragma once
// The records a report prints: the open folder's items under the item screen's condition and
// in its order, read by a query of the report's own, so the screen's current record and state
// never move. The count and the grand totals come from SQL; the rows of a page are read when
// the page is drawn, so a folder of 100,000 items is never held in memory.
#include <QString>
#include <QVariantList>
#include <array>
#include <span>
#include <vector>

#include "data/reports/voReportLayout.h"

class TDatabase;
class TProgress;

// The condition and order of the item rowset: CurrentWhere(), CurrentParameters(), OrderBy().
struct TReportQuery {
  QString Where;
  QVariantList Parameters;
  QString Order;
};

// What a report knows before it draws a page: the records' keys in print order and their sums.
struct TReportData {
  std::vector<qint64> Keys;
  double GrandTotalCost = 0;
  double GrandTotalValue = 0;
  qint64 Records() const { return qint64(Keys.size()); }
};

struct TReportDataResult {
  bool Ok = false;
  bool Cancelled = false;
  TReportData Data;
  QString Error;  // plain words when not Ok and not cancelled
};

// Reads the keys and sums the totals of the records the query gives. A missing quantity, price
// or value adds nothing, as on the Totals page.
TReportDataResult ReadReportData(TDatabase& database, const TReportQuery& query, TProgress* progress = nullptr);

// One record as a report prints it: each field's text (money in the user's currency, the date
// as the program shows dates, the quantity as a number field shows it; nothing for a null).
struct TReportRow {
  std::array<QString, ReportFieldCount> Texts;
  const QString& Text(TReportField field) const { return Texts[static_cast<int>(field)]; }
};

// Reads the records of these keys, in the keys' order. A key whose record has gone since the
// keys were read gives an empty row, so the numbering and the pages stay as counted. False
// (with the error) when the query failed.
bool ReadReportRows(TDatabase& database, std::span<const qint64> keys, std::vector<TReportRow>& rows,
                    QString& error);
