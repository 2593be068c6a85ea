#pragma once
// Backup: the open database and every picture it names go into one zip archive. Restore:
// such an archive comes back into folders the user chose. Both run off the window's thread
// with progress and Cancel; the windows ask the questions before and after.
//
// A backup never leaves a half archive: the database is copied as a consistent snapshot and
// checked, the archive is written under a temporary name beside its target, read back with
// every entry's CRC checked, and only then renamed into place. A restore never damages what
// the user has: each entry is written to a temporary file beside its target and renamed over
// it only after its CRC matched (the database also only after it opened as ours).
#include <QList>
#include <QString>
#include <QStringList>

#include "base/voProgress.h"
#include "data/backup/voArchiveRules.h"

class TDatabase;

struct TBackupResult {
  enum class TOutcome {
    Done,
    Cancelled,  // nothing was left behind
    Damaged,    // the database failed its check; no archive was made
    Failed,     // a file could not be read or written; no archive was made
  };
  TOutcome Outcome = TOutcome::Failed;
  QString ArchivePath;
  QString File;    // the file concerned by a failure
  QString Reason;  // plain words
  qint64 Pictures = 0;    // picture entries written
  QStringList Skipped;    // pictures that exist but could not be read
  QStringList Renamed;    // "folder/coin.jpg -> coin (2).jpg": pictures stored under another name
};

// What a restore extracts; the windows decide it with the user beforehand.
struct TRestoreRequest {
  QString ArchivePath;
  QString DatabaseFolder;
  QString ImagesFolder;
  QString DatabaseEntry;         // extracted into DatabaseFolder; empty: none
  QStringList PictureEntries;    // extracted into ImagesFolder, in this order
};

struct TRestoreResult {
  enum class TOutcome {
    Done,
    Cancelled,       // what was not yet replaced is untouched
    Failed,          // an entry could not be extracted; its target is untouched
    NotOurDatabase,  // the database entry is not a database of this program; nothing replaced
  };
  TOutcome Outcome = TOutcome::Failed;
  QString Entry;   // the entry concerned by a failure
  QString Target;  // ...and the file it was going to
  QString Reason;
  bool DatabaseRestored = false;
  qint64 PicturesRestored = 0;
};

class TBackupEngine {
public:
  // The archive's entry text, as the status line shows it.
  static QString ArchivingText(const QString& entry);
  static QString RestoringText(const QString& entry);

  // Writes the backup of `database` (open on this thread) to `archivePath`, replacing a file
  // of that name only when the new archive is whole.
  static TBackupResult Backup(TDatabase& database, const QString& archivePath, TProgress& progress);

  static TRestoreResult Restore(const TRestoreRequest& request, TProgress& progress);
};

// Points every IMAGES row at `imagesFolder`, keeping each picture's bare file name. One
// transaction: a new path longer than FImage holds (255 characters) refuses the whole change
// with `error` naming the picture, and nothing is changed.
bool RepointImages(TDatabase& database, const QString& imagesFolder, TProgress& progress, QString* error);
