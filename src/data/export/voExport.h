#pragma once
// The CSV and XML export of a folder's items or of the address book. It runs as background
// work on a connection of its own: one read transaction, so the file is one consistent
// picture of the database even if something is saved meanwhile. Rows are streamed: one query
// for the items (with the item screen's condition and order) and one for their pictures in the
// same order, merged as they come, so memory stays flat for any folder size.
//
// The file is written under a temporary name beside the target and renamed over it only when
// complete: a failure or a cancel leaves any earlier file of that name as it was and no
// half-written file behind. Both files are UTF-8 with CR LF line ends; the CSV starts with a
// byte-order mark so spreadsheets read accents right.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <span>

#include "data/items/voItemRowset.h"

class TDatabase;
class TProgress;

enum class TExportFormat { Csv, Xml };

// What to export. Items: the folder as the item screen shows it. Address book: every contact,
// by last name.
struct TExportRequest {
  enum class TSource { Items, AddressBook } Source = TSource::Items;
  TExportFormat Format = TExportFormat::Csv;
  QString FilePath;
  // Items only: the rowset's condition and ORDER BY terms (TItemRowset::CurrentCondition and
  // CurrentOrderSql), the 28 current captions and the label set's name.
  TItemCondition Where;
  QString OrderSql;
  QStringList Captions;
  QString LabelSetName;
};

struct TExportResult {
  bool Ok = false;
  bool Cancelled = false;  // the user stopped it: no file was written
  QString Error;           // words for the user, naming the file
  qint64 Rows = 0;         // items or contacts written
};

// The caption of the export's progress.
inline constexpr char ExportProgressCaption[] = "Exporting Data";
// "Percent Complete:  N%" for row `done` of `total`, N rounded to the nearest whole number
// (halves to the even one).
QString PercentCompleteText(qint64 done, qint64 total);

// Writes the file. Progress: the total is the number of rows, one step per row, the text
// "Percent Complete:  N%"; a cancel stops it before the file is put in place.
TExportResult RunExport(TDatabase& database, const TExportRequest& request, TProgress& progress);

// The element names of the address-book XML, in column order, and their ADDBOOK columns.
struct TAddressExportColumn {
  const char* Column;
  const char* Element;
};
std::span<const TAddressExportColumn> AddressExportColumns();
