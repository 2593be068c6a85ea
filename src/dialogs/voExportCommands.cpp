/*
 * Turns the export subject of the screen on top into a written file. The Subject callback is asked
 * anew on each use, the file name is chosen, and the export runs as background work. Busy blocks a
 * second start, StateChanged lets the commands follow, and failures other than cancellation are
 * shown under Export.
 */
#include "dialogs/voExportCommands.h"

#include "base/TDesktop.h"
#include "base/voCommon.h"
#include "base/voMessages.h"
#include "data/addressbook/voContactStore.h"
#include "data/items/voItemRowset.h"
#include "shell/voBackgroundWork.h"

TExportSubject ItemExportSubject(const TItemRowset& rowset, const QStringList& captions, const QString& labelSetName) {
  TExportSubject subject;
  // Item exports carry the rowset's current condition and order, so the file matches the filter
  // and order on screen.
  subject.Request.Source = TExportRequest::TSource::Items;
  subject.Request.Where = rowset.CurrentCondition();
  subject.Request.OrderSql = rowset.CurrentOrderSql();
  subject.Request.Captions = captions;
  subject.Request.LabelSetName = labelSetName;
  subject.Rows = rowset.RecordCount();
  return subject;
}

TExportSubject AddressBookExportSubject(const TContactStore& store) {
  TExportSubject subject;
  subject.Request.Source = TExportRequest::TSource::AddressBook;
  // Only the row count is set; the address-book request carries no condition or order.
  subject.Rows = store.CountAll();
  return subject;
}

TExportCommands::TExportCommands(TDesktop& desktop, const TDatabase& database,
                                 std::function<TExportSubject()> subject, std::function<void()> stateChanged)
    : Desktop(desktop), Database(database), Subject(std::move(subject)), StateChanged(std::move(stateChanged)) {}

bool TExportCommands::CheckExportHasRecords() {
  const std::optional<qint64> rows = Subject().Rows;
  // An unknown count passes. Only a known count of zero or less stops here: for example, Rows = 0
  // shows message 1594 and returns false.
  if (rows && *rows <= 0) {
    Desktop.HeadingBox(QStringLiteral("Export"), GetMessage(1594), TMsgKind::Information, TButtons::OK);
    return false;
  }
  return true;
}

void TExportCommands::ExportClick(TExportFormat format) {
  if (Busy || !CheckExportHasRecords()) return;
  const bool csv = format == TExportFormat::Csv;
  const QString fileName =
      ChooseSaveFileName(Desktop, csv ? QStringLiteral("csv Document (*.csv)") : QStringLiteral("XML Document (*.xml)"),
                         csv ? QStringLiteral(".csv") : QStringLiteral(".xml"));
  if (!fileName.isEmpty()) Export(format, fileName);
}

bool TExportCommands::Export(TExportFormat format, const QString& fileName) {
  if (Busy) return false;
  // The subject is read again here, so a direct call to Export uses what the screen shows at that
  // moment.
  TExportRequest request = Subject().Request;
  request.Format = format;
  request.FilePath = fileName;
  Busy = true;
  if (StateChanged) StateChanged();
  const TExportResult result = RunBackgroundWork<TExportResult>(
      Desktop, QString::fromLatin1(ExportProgressCaption), Database,
      [request](TDatabase& connection, TProgress& progress) { return RunExport(connection, request, progress); },
      [fileName](const QString& reason) {
        TExportResult failed;
        failed.Error = QStringLiteral("The file %1 could not be exported: %2").arg(fileName, reason);
        return failed;
      });
  // Busy is cleared and StateChanged is run before any error box, so the screen learns that the
  // export ended before the failure is reported.
  Busy = false;
  if (StateChanged) StateChanged();
  if (!result.Ok && !result.Cancelled)
    Desktop.HeadingBox(QStringLiteral("Export"), result.Error, TMsgKind::Error, TButtons::OK);
  return result.Ok;
}
