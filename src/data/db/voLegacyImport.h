#pragma once
// Brings a database of the earlier Windows edition (a Jet ".mdb") over into a new database
// file. The Jet file is read by a helper program in a process of its own, watched with a time
// limit, so a damaged or hostile file can only end that process. The new file is built under
// a temporary name and renamed into place only once the helper has copied and checked
// everything; a failure or a cancel leaves nothing behind. The Jet file is only read.
#include <QString>

#include "base/voProgress.h"

struct TImportCounts {
  qint64 Folders = 0;
  qint64 Items = 0;
  qint64 Pictures = 0;
  qint64 Contacts = 0;
  qint64 LabelSets = 0;
};

enum class TImportOutcome {
  Imported,
  NotOurs,            // not a database of this program (the table test refuses it)
  PasswordProtected,  // a database password is set; the reader cannot use it
  Damaged,            // cut short, unreadable, or the reader crashed or ran out of time
  Failed,             // the new file could not be written or moved into place
  Cancelled,
};

struct [[nodiscard]] TImportResult {
  TImportOutcome Outcome = TImportOutcome::Failed;
  QString Reason;  // plain words for the user, empty when imported or cancelled
  TImportCounts Counts;
};

class TLegacyImport {
public:
  // The helper beside the program, or in the build tree.
  static QString DefaultHelperPath();

  explicit TLegacyImport(QString helperPath = DefaultHelperPath());

  // The longest the helper may run in all, and the longest it may go without reporting
  // progress. By default the whole limit grows with the file's size.
  void SetTimeLimit(int milliseconds) { TimeLimitMs = milliseconds; }
  void SetStallLimit(int milliseconds) { StallLimitMs = milliseconds; }

  // Imports `mdbPath` into a new file at `targetPath`, replacing a file there only on
  // success. Reports rows copied through `progress` and stops when it is cancelled.
  TImportResult Import(const QString& mdbPath, const QString& targetPath, TProgress& progress);

private:
  QString HelperPath;
  int TimeLimitMs = 0;  // 0: by the file's size
  int StallLimitMs = 30000;
};
