#pragma once
// File › Export › "CSV Document" and "XML Document" for the screen on top: the item screen
// exports its folder as it shows it (filter and order), the address book every contact. The
// screen says what it would export; this asks for the file, runs the export as background
// work with its progress and Cancel, and reports a failure. The screen's current record is
// never moved.
#include <QString>
#include <functional>
#include <optional>

#include "data/export/voExport.h"

class TContactStore;
class TDatabase;
class TDesktop;
class TItemRowset;

// What the screen on top would export now.
struct TExportSubject {
  // The source and, for items, the condition, order, captions and label set (the file and
  // format are filled in here).
  TExportRequest Request;
  // The rows it holds; none known: the export finds out (and reports a failing database).
  std::optional<qint64> Rows;
};

// The folder as the item screen shows it: its filter and order, its captions and label set.
TExportSubject ItemExportSubject(const TItemRowset& rowset, const QStringList& captions, const QString& labelSetName);
// Every contact of the address book, whatever tab is shown.
TExportSubject AddressBookExportSubject(const TContactStore& store);

class TExportCommands {
public:
  // stateChanged runs when an export starts and when it ends, so the commands can follow.
  TExportCommands(TDesktop& desktop, const TDatabase& database, std::function<TExportSubject()> subject,
                  std::function<void()> stateChanged = {});

  void CSVFormatClick() { ExportClick(TExportFormat::Csv); }
  void XMLFormatClick() { ExportClick(TExportFormat::Xml); }
  // False, after message 1594 under "Export", when there is nothing to export.
  bool CheckExportHasRecords();
  // Writes the file; false when it was not written (failure told to the user, or cancelled).
  bool Export(TExportFormat format, const QString& fileName);
  // An export is running: the export commands wait for it.
  bool Running() const { return Busy; }

private:
  void ExportClick(TExportFormat format);

  TDesktop& Desktop;
  const TDatabase& Database;
  std::function<TExportSubject()> Subject;
  std::function<void()> StateChanged;
  bool Busy = false;
};
