#include "data/backup/voBackupEngine.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>

#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/db/voTaskRunner.h"
#include "data/db/voTransaction.h"
#include "data/images/voImageStore.h"

namespace {

// Big enough that the disk, not the calls, sets the pace; small enough to keep memory flat.
constexpr qint64 CopyChunk = 1 << 20;
// Pages the database snapshot copies between looks at Cancel.
constexpr int SnapshotPagesPerStep = 1024;

QString SystemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString ZipWords(zip_t* archive) { return QString::fromUtf8(zip_strerror(archive)); }

// --- the database snapshot -------------------------------------------------------------------

struct TSqliteHandle {
  sqlite3* Handle = nullptr;
  ~TSqliteHandle() {
    if (Handle) sqlite3_close(Handle);
  }
  // Every connection is defensive, as the program's own are: a database from an archive
  // comes from anywhere.
  bool Open(const QString& path, int flags) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &Handle, flags, nullptr) != SQLITE_OK) return false;
    Defended = MakeDefensive(Handle);
    return Defended;
  }
  QString Error() const {
    if (Handle && !Defended) return QStringLiteral("the connection could not be made safe");
    return QString::fromUtf8(Handle ? sqlite3_errmsg(Handle) : "out of memory");
  }
  bool Defended = false;
};

enum class TStep { Done, Cancelled, Failed };

// SQLite's online backup API, a slice at a time so Cancel is heard; a writer in another
// program restarts the copy, so the snapshot is always one consistent state of the file.
TStep Snapshot(sqlite3* source, const QString& target, TProgress& progress, QString* error) {
  TSqliteHandle copy;
  if (!copy.Open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
    *error = copy.Error();
    return TStep::Failed;
  }
  sqlite3_backup* backup = sqlite3_backup_init(copy.Handle, "main", source, "main");
  if (!backup) {
    *error = copy.Error();
    return TStep::Failed;
  }
  int result = SQLITE_OK;
  while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED) {
    if (progress.Cancelled()) {
      sqlite3_backup_finish(backup);
      return TStep::Cancelled;
    }
    result = sqlite3_backup_step(backup, SnapshotPagesPerStep);
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED) sqlite3_sleep(20);
  }
  sqlite3_backup_finish(backup);
  if (result != SQLITE_DONE) {
    *error = QString::fromUtf8(sqlite3_errstr(result));
    return TStep::Failed;
  }
  return TStep::Done;
}

// "ok", or what quick_check found first.
QString QuickCheck(sqlite3* handle) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
    return QString::fromUtf8(sqlite3_errmsg(handle));
  QString verdict = QString::fromUtf8(sqlite3_errmsg(handle));
  if (sqlite3_step(statement) == SQLITE_ROW)
    verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  else
    verdict = QString::fromUtf8(sqlite3_errmsg(handle));
  sqlite3_finalize(statement);
  return verdict;
}

int StopWhenCancelled(void* progress) { return static_cast<TProgress*>(progress)->Cancelled() ? 1 : 0; }

// quick_check of the snapshot on the task runner, while the archive is being written: the two
// take about as long, and the machine has a core for each. Its verdict is awaited before the
// archive is put in place; going out of scope stops it and waits, so the snapshot outlives it.
class TSnapshotCheck {
public:
  explicit TSnapshotCheck(const QString& path)
      : Future(StartTask<QString>(
            Progress, [path](TProgress& progress) { return Check(path, progress); },
            [](const QString& reason) { return reason; })) {}
  ~TSnapshotCheck() {
    Progress.Cancel();
    Future.waitForFinished();
  }
  TSnapshotCheck(const TSnapshotCheck&) = delete;
  TSnapshotCheck& operator=(const TSnapshotCheck&) = delete;

  QString Verdict() {
    Future.waitForFinished();
    return Future.result();
  }

private:
  static QString Check(const QString& path, TProgress& progress) {
    TSqliteHandle check;
    if (!check.Open(path, SQLITE_OPEN_READONLY)) return check.Error();
    sqlite3_progress_handler(check.Handle, 10000, StopWhenCancelled, &progress);
    return QuickCheck(check.Handle);
  }

  TProgress Progress;  // before the future, which refers to it
  QFuture<QString> Future;
};

// --- what goes into the archive ----------------------------------------------------------------

struct TPlannedEntry {
  QString Source;  // the file read
  QString Name;    // the entry written
  qint64 Size = 0;
  bool Store = false;  // kept as it is: deflate would not make it smaller
};

// Most pictures are compressed already (JPEG, PNG, WebP): deflating them costs the time of
// the whole backup and saves almost nothing, so a file whose first part deflate cannot shrink
// by a few percent is stored as it is. Any zip reader reads both kinds of entry.
bool DeflateWouldNotHelp(QFile& file) {
  constexpr qint64 Probe = 128 * 1024;
  if (file.size() < 4096) return false;
  const QByteArray head = file.read(Probe);
  if (head.size() < 4096) return false;
  return qCompress(head, 1).size() >= head.size() * 97 / 100;
}

// Walks the snapshot's IMAGES rows in their order, picks one entry per existing picture file
// and rewrites the rows whose file goes in under another name. Missing files are left out
// silently; files that exist but cannot be read are listed.
bool PlanPictures(sqlite3* snapshot, const QString& databaseEntry, QList<TPlannedEntry>& planned,
                  TBackupResult& result, TProgress& progress, QString* error) {
  QSet<QString> taken{databaseEntry.toCaseFolded()};
  QHash<QString, QString> entryOfFile;  // the same file named by several rows goes in once
  struct TRename {
    sqlite3_int64 Key;
    QString Path;
  };
  QList<TRename> renames;

  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(snapshot, "SELECT FImageKey, FImage FROM Images ORDER BY FImageKey", -1, &rows,
                         nullptr) != SQLITE_OK) {
    *error = QString::fromUtf8(sqlite3_errmsg(snapshot));
    return false;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
    if (progress.Cancelled()) break;
    if (sqlite3_column_type(rows, 1) == SQLITE_NULL) continue;
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
    if (stored.isEmpty()) continue;
    const QFileInfo file(stored);
    if (!file.isFile()) continue;
    const QString canonical = file.canonicalFilePath();
    QString entry = entryOfFile.value(canonical);
    if (entry.isEmpty()) {
      QFile probe(stored);
      if (!probe.open(QIODevice::ReadOnly)) {
        result.Skipped << QDir::toNativeSeparators(stored);
        continue;
      }
      entry = UniqueEntryName(PictureEntryName(stored),
                              [&taken](const QString& name) { return taken.contains(name.toCaseFolded()); });
      taken.insert(entry.toCaseFolded());
      entryOfFile.insert(canonical, entry);
      planned << TPlannedEntry{stored, entry, file.size(), DeflateWouldNotHelp(probe)};
    }
    if (entry != BarePictureName(stored)) {
      // The row follows its picture's entry name, so a restore repoints it to that file.
      QString path = file.absolutePath() + QLatin1Char('/') + entry;
      if (path.size() > ImagePathWidth) path = entry;
      renames << TRename{sqlite3_column_int64(rows, 0), path};
      result.Renamed << QStringLiteral("%1 -> %2").arg(QDir::toNativeSeparators(stored), entry);
    }
  }
  sqlite3_finalize(rows);
  if (step != SQLITE_DONE && step != SQLITE_ROW) {
    *error = QString::fromUtf8(sqlite3_errmsg(snapshot));
    return false;
  }
  if (renames.isEmpty() || progress.Cancelled()) return true;

  bool done = sqlite3_exec(snapshot, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* update = nullptr;
  done = done && sqlite3_prepare_v2(snapshot, "UPDATE Images SET FImage = ? WHERE FImageKey = ?", -1, &update,
                                    nullptr) == SQLITE_OK;
  for (const TRename& rename : renames) {
    if (!done) break;
    const QByteArray path = rename.Path.toUtf8();
    sqlite3_bind_text(update, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(update, 2, rename.Key);
    done = sqlite3_step(update) == SQLITE_DONE;
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  done = done && sqlite3_exec(snapshot, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!done) {
    *error = QString::fromUtf8(sqlite3_errmsg(snapshot));
    sqlite3_exec(snapshot, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return done;
}

// --- a file read into the archive, with progress and Cancel ---------------------------------

struct TArchiveRun {
  explicit TArchiveRun(TProgress& progress) : Progress(progress) {}
  TProgress& Progress;
  qint64 Done = 0;
  QString FailedFile;  // the file whose reading failed
  QString FailedWords;
};

struct TFileSource {
  TArchiveRun* Run;
  QString Path;
  QString Entry;
  qint64 Size;
  time_t Modified;
  FILE* File = nullptr;
  zip_error_t Error;
};

zip_int64_t ReadFileSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<TFileSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      source->Run->Progress.SetText(TBackupEngine::ArchivingText(source->Entry));
      source->File = std::fopen(QFile::encodeName(source->Path).constData(), "rb");
      if (!source->File) {
        source->Run->FailedFile = source->Path;
        source->Run->FailedWords = SystemWords(errno);
        zip_error_set(&source->Error, ZIP_ER_OPEN, errno);
        return -1;
      }
      return 0;
    case ZIP_SOURCE_READ: {
      if (source->Run->Progress.Cancelled()) {
        zip_error_set(&source->Error, ZIP_ER_CANCELLED, 0);
        return -1;
      }
      const size_t read = std::fread(data, 1, length, source->File);
      if (read < length && std::ferror(source->File)) {
        source->Run->FailedFile = source->Path;
        source->Run->FailedWords = SystemWords(errno);
        zip_error_set(&source->Error, ZIP_ER_READ, errno);
        return -1;
      }
      source->Run->Done += qint64(read);
      source->Run->Progress.Step(source->Run->Done);
      return zip_int64_t(read);
    }
    case ZIP_SOURCE_CLOSE:
      if (source->File) std::fclose(source->File);
      source->File = nullptr;
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->Error);
      if (!stat) return -1;
      zip_stat_init(stat);
      // The size lets the library decide on Zip64 per entry; what is read decides the rest.
      stat->size = zip_uint64_t(source->Size);
      stat->mtime = source->Modified;
      stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&source->Error, data, length);
    case ZIP_SOURCE_FREE:
      if (source->File) std::fclose(source->File);
      zip_error_fini(&source->Error);
      delete source;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&source->Error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

bool AddEntry(zip_t* archive, TArchiveRun& run, const TPlannedEntry& planned, QString* error) {
  auto* state = new TFileSource{&run, planned.Source, planned.Name, planned.Size,
                                QFileInfo(planned.Source).lastModified().toSecsSinceEpoch(), nullptr, {}};
  zip_error_init(&state->Error);
  zip_source_t* source = zip_source_function(archive, ReadFileSource, state);
  if (!source) {
    zip_error_fini(&state->Error);
    delete state;
    *error = ZipWords(archive);
    return false;
  }
  const QByteArray name = planned.Name.toUtf8();
  // Names are marked UTF-8 where they are not plain ASCII, so no code page can garble them.
  const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    *error = ZipWords(archive);
    return false;
  }
  if (zip_set_file_compression(archive, zip_uint64_t(index), planned.Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               planned.Store ? 0 : 1) != 0 ||
      zip_file_set_comment(archive, zip_uint64_t(index), BackupMarker, zip_uint16_t(std::strlen(BackupMarker)), 0) !=
          0) {
    *error = ZipWords(archive);
    return false;
  }
  return true;
}

// Reads every entry back, which makes the library check each CRC, and compares the names
// with what was written.
TStep VerifyArchive(const QString& path, const QList<TPlannedEntry>& written, TProgress& progress,
                    QString* entryFailed, QString* error) {
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    zip_error_t words;
    zip_error_init_with_code(&words, code);
    *error = QString::fromUtf8(zip_error_strerror(&words));
    zip_error_fini(&words);
    return TStep::Failed;
  }
  const std::unique_ptr<zip_t, void (*)(zip_t*)> closer(archive, zip_discard);
  if (zip_get_num_entries(archive, 0) != written.size()) {
    *error = QStringLiteral("The archive holds %1 entries instead of %2.")
                 .arg(zip_get_num_entries(archive, 0))
                 .arg(written.size());
    return TStep::Failed;
  }
  const std::unique_ptr<char[]> buffer(new char[CopyChunk]);
  qint64 done = 0;
  for (qsizetype i = 0; i < written.size(); ++i) {
    const char* stored = zip_get_name(archive, zip_uint64_t(i), 0);
    if (!stored || QString::fromUtf8(stored) != written[i].Name) {
      *entryFailed = written[i].Name;
      *error = QStringLiteral("The entry is missing or has another name.");
      return TStep::Failed;
    }
    zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
    if (!entry) {
      *entryFailed = written[i].Name;
      *error = ZipWords(archive);
      return TStep::Failed;
    }
    zip_int64_t read = 0;
    while ((read = zip_fread(entry, buffer.get(), CopyChunk)) > 0) {
      done += read;
      if (!progress.Step(done)) {
        zip_fclose(entry);
        return TStep::Cancelled;
      }
    }
    if (read < 0) {
      *entryFailed = written[i].Name;
      *error = QString::fromUtf8(zip_file_strerror(entry));
      zip_fclose(entry);
      return TStep::Failed;
    }
    zip_fclose(entry);
  }
  return TStep::Done;
}

bool SyncToDisk(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return ::fsync(file.handle()) == 0;
}

TBackupResult Finish(TBackupResult result, TBackupResult::TOutcome outcome, const QString& file = {},
                     const QString& reason = {}) {
  result.Outcome = outcome;
  result.File = QDir::toNativeSeparators(file);
  result.Reason = reason;
  return result;
}

}  // namespace

QString TBackupEngine::ArchivingText(const QString& entry) { return QStringLiteral("Archiving:  ") + entry; }

QString TBackupEngine::RestoringText(const QString& entry) { return QStringLiteral("Restoring:  ") + entry; }

TBackupResult TBackupEngine::Backup(TDatabase& database, const QString& archivePath, TProgress& progress) {
  using O = TBackupResult::TOutcome;
  TBackupResult result;
  result.ArchivePath = archivePath;
  sqlite3* live = database.Handle();
  if (!live) return Finish(result, O::Failed, archivePath, QStringLiteral("No database is open."));
  const QString databaseEntry = PictureEntryName(database.FilePath());
  const QString folder = QFileInfo(archivePath).absolutePath();
  if (!QFileInfo(folder).isDir())
    return Finish(result, O::Failed, folder, QStringLiteral("The folder does not exist."));

  // The snapshot lies beside the archive: the same disk the archive needs room on anyway. Its
  // own name keeps it apart from the archive's part file even when the two names agree.
  const QString snapshot = SiblingTemporaryPath(JoinPath(folder, databaseEntry + QStringLiteral(".snapshot")));
  struct TCleanup {
    QString Snapshot, Archive;
    ~TCleanup() {
      RemoveDatabaseFiles(Snapshot);
      if (!Archive.isEmpty()) QFile::remove(Archive);
    }
  } cleanup{snapshot, {}};

  progress.SetText(ArchivingText(databaseEntry));
  QString error;
  switch (Snapshot(live, snapshot, progress, &error)) {
    case TStep::Cancelled: return Finish(result, O::Cancelled);
    case TStep::Failed:
      return Finish(result, O::Failed, database.FilePath(),
                    QStringLiteral("A copy of the database could not be made: %1.").arg(error));
    case TStep::Done: break;
  }

  QList<TPlannedEntry> planned;
  {
    TSqliteHandle copy;
    if (!copy.Open(snapshot, SQLITE_OPEN_READWRITE))
      return Finish(result, O::Failed, database.FilePath(),
                    QStringLiteral("The copy of the database could not be read: %1.").arg(copy.Error()));
    planned << TPlannedEntry{snapshot, databaseEntry, QFileInfo(snapshot).size()};
    if (!PlanPictures(copy.Handle, databaseEntry, planned, result, progress, &error))
      return Finish(result, O::Failed, database.FilePath(),
                    QStringLiteral("The pictures' rows could not be read: %1.").arg(error));
  }
  if (progress.Cancelled()) return Finish(result, O::Cancelled);

  TSnapshotCheck check(snapshot);

  qint64 total = 0;
  for (const TPlannedEntry& entry : planned) total += entry.Size;
  // Written once, then read back: both passes count.
  progress.SetTotal(2 * total);

  const QString temporary = SiblingTemporaryPath(archivePath);
  cleanup.Archive = temporary;
  // A picture that fails while it is read (a failing disk, a file taken away) is left out and
  // listed, and the archive is written again without it; anything else ends the backup.
  for (;;) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
      zip_error_t words;
      zip_error_init_with_code(&words, code);
      error = QString::fromUtf8(zip_error_strerror(&words));
      zip_error_fini(&words);
      return Finish(result, O::Failed, archivePath,
                    QStringLiteral("The archive could not be created: %1.").arg(error));
    }
    TArchiveRun run{progress};
    for (const TPlannedEntry& entry : planned)
      if (!AddEntry(archive, run, entry, &error)) {
        zip_discard(archive);
        return Finish(result, O::Failed, archivePath,
                      QStringLiteral("The archive could not be prepared: %1.").arg(error));
      }
    // The library compresses and writes everything here, into a file of its own that it
    // renames to the temporary name when done.
    if (zip_close(archive) == 0) break;
    error = ZipWords(archive);
    zip_discard(archive);
    if (progress.Cancelled()) return Finish(result, O::Cancelled);
    if (run.FailedFile.isEmpty())
      return Finish(result, O::Failed, archivePath,
                    QStringLiteral("The archive could not be written: %1. No backup was made.").arg(error));
    if (run.FailedFile == snapshot)
      return Finish(result, O::Failed, database.FilePath(),
                    QStringLiteral("The copy of the database could not be read: %1. No backup was made.")
                        .arg(run.FailedWords));
    result.Skipped << QDir::toNativeSeparators(run.FailedFile);
    planned.removeIf([&run](const TPlannedEntry& entry) { return entry.Source == run.FailedFile; });
    QFile::remove(temporary);
  }

  progress.SetText(QStringLiteral("Checking the backup"));
  QString entryFailed;
  switch (VerifyArchive(temporary, planned, progress, &entryFailed, &error)) {
    case TStep::Cancelled: return Finish(result, O::Cancelled);
    case TStep::Failed:
      return Finish(result, O::Failed, archivePath,
                    QStringLiteral("%1 did not read back whole: %2. No backup was made.")
                        .arg(entryFailed.isEmpty() ? QStringLiteral("The archive")
                                                   : QStringLiteral("The entry \"%1\"").arg(entryFailed),
                             error));
    case TStep::Done: break;
  }
  if (progress.Cancelled()) return Finish(result, O::Cancelled);
  // A database that fails its check is not backed up: an earlier backup of the same name is
  // worth more than a copy of the damage.
  const QString verdict = check.Verdict();
  if (verdict != QLatin1String("ok")) return Finish(result, O::Damaged, database.FilePath(), verdict);
  if (!SyncToDisk(temporary) || !MoveIntoPlace(temporary, archivePath, &error)) {
    if (error.isEmpty()) error = SystemWords(errno);
    return Finish(result, O::Failed, archivePath,
                  QStringLiteral("The archive could not be put in place: %1. No backup was made.").arg(error));
  }
  cleanup.Archive.clear();
  result.Pictures = planned.size() - 1;
  result.Outcome = O::Done;
  return result;
}

// --- restore -------------------------------------------------------------------------------------

namespace {

enum class TEntryKind { Picture, Database, LegacyDatabase };

// Whether a freshly extracted file is a database this program can open: one of ours by its
// tables, or a Jet file for the import.
bool IsRestorableDatabase(const QString& path, TEntryKind kind) {
  const TDatabaseFileKind found = ProbeDatabaseFile(path);
  if (kind == TEntryKind::LegacyDatabase) return found == TDatabaseFileKind::Jet;
  if (found != TDatabaseFileKind::SQLite) return false;
  TSqliteHandle check;
  if (!check.Open(path, SQLITE_OPEN_READONLY)) return false;
  sqlite3_stmt* tables = nullptr;
  if (sqlite3_prepare_v2(check.Handle,
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                         -1, &tables, nullptr) != SQLITE_OK)
    return false;
  QStringList names;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(tables)) == SQLITE_ROW)
    names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
  sqlite3_finalize(tables);
  // The bytes were checked by their CRC, and the snapshot by quick_check when it was archived.
  return step == SQLITE_DONE && IsValidTableSet(names);
}

struct TExtraction {
  zip_t* Archive;
  TProgress& Progress;
  char* Buffer;
  qint64 Done = 0;
};

TRestoreResult::TOutcome Extract(TExtraction& x, zip_uint64_t index, const QString& entryName, const QString& target,
                                 TEntryKind kind, TRestoreResult& result) {
  using O = TRestoreResult::TOutcome;
  const auto fail = [&](const QString& reason) {
    result.Entry = entryName;
    result.Target = QDir::toNativeSeparators(target);
    result.Reason = reason;
    return O::Failed;
  };
  x.Progress.SetText(TBackupEngine::RestoringText(entryName));
  const QString parent = QFileInfo(target).absolutePath();
  if (!QDir().mkpath(parent)) return fail(QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(parent)));
  if (QFileInfo(target).isDir()) return fail(QStringLiteral("A folder of that name is in the way."));

  const QString temporary = SiblingTemporaryPath(target);
  QFile out(temporary);
  // Made new with the user's default permissions: the archive's own permission bits are not
  // applied.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return fail(QStringLiteral("The file could not be written: %1.").arg(out.errorString()));
  struct TRemove {
    QFile& File;
    bool Keep = false;
    ~TRemove() {
      if (Keep) return;
      File.close();
      File.remove();
    }
  } remove{out};

  zip_file_t* entry = zip_fopen_index(x.Archive, index, 0);
  if (!entry) return fail(QStringLiteral("The entry could not be read: %1.").arg(ZipWords(x.Archive)));
  zip_int64_t read = 0;
  while ((read = zip_fread(entry, x.Buffer, CopyChunk)) > 0) {
    if (out.write(x.Buffer, read) != read) {
      zip_fclose(entry);
      return fail(QStringLiteral("The file could not be written: %1.").arg(out.errorString()));
    }
    x.Done += read;
    if (!x.Progress.Step(x.Done)) {
      zip_fclose(entry);
      return O::Cancelled;
    }
  }
  if (read < 0) {
    // A CRC that does not match, a cut archive or damaged data: the target stays as it was.
    const QString words = QString::fromUtf8(zip_file_strerror(entry));
    zip_fclose(entry);
    return fail(QStringLiteral("The entry is damaged (%1).").arg(words));
  }
  zip_fclose(entry);
  if (!out.flush()) return fail(QStringLiteral("The file could not be written: %1.").arg(out.errorString()));
  if (kind != TEntryKind::Picture && ::fsync(out.handle()) != 0)
    return fail(QStringLiteral("The file could not be written: %1.").arg(SystemWords(errno)));
  out.close();
  if (out.error() != QFileDevice::NoError)
    return fail(QStringLiteral("The file could not be written: %1.").arg(out.errorString()));

  if (kind != TEntryKind::Picture && !IsRestorableDatabase(temporary, kind)) {
    result.Entry = entryName;
    result.Target = QDir::toNativeSeparators(target);
    return O::NotOurDatabase;
  }
  QString error;
  const bool moved = kind == TEntryKind::Database
                         ? MoveIntoPlace(temporary, target, &error)
                         : std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
  if (!moved) return fail(QStringLiteral("The file could not be put in place: %1.").arg(error.isEmpty() ? SystemWords(errno) : error));
  remove.Keep = true;
  return O::Done;
}

}  // namespace

TRestoreResult TBackupEngine::Restore(const TRestoreRequest& request, TProgress& progress) {
  using O = TRestoreResult::TOutcome;
  TRestoreResult result;
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(request.ArchivePath).constData(), ZIP_RDONLY, &code);
  if (!archive) {
    zip_error_t words;
    zip_error_init_with_code(&words, code);
    result.Reason = QStringLiteral("The archive could not be read: %1.").arg(QString::fromUtf8(zip_error_strerror(&words)));
    zip_error_fini(&words);
    result.Target = QDir::toNativeSeparators(request.ArchivePath);
    return result;
  }
  const std::unique_ptr<zip_t, void (*)(zip_t*)> closer(archive, zip_discard);

  // Entry names as the validity check read them, to their places in the archive.
  QHash<QString, zip_uint64_t> indexOf;
  QHash<QString, qint64> sizeOf;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = count - 1; i >= 0; --i) {  // the first of equal names wins
    const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
    if (!name) continue;
    const QString key = QString::fromUtf8(name);
    indexOf.insert(key, zip_uint64_t(i));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
      sizeOf.insert(key, qint64(stat.size));
  }
  qint64 total = request.DatabaseEntry.isEmpty() ? 0 : sizeOf.value(request.DatabaseEntry);
  for (const QString& entry : request.PictureEntries) total += sizeOf.value(entry);
  progress.SetTotal(total);

  const std::unique_ptr<char[]> buffer(new char[CopyChunk]);
  TExtraction x{archive, progress, buffer.get()};
  const auto extract = [&](const QString& entry, const QString& folder, TEntryKind kind) {
    // Every name was checked before the folders were asked for; checked again right where it
    // becomes a path.
    if (!indexOf.contains(entry) || !IsSafeEntryName(entry)) {
      result.Entry = entry;
      result.Reason = QStringLiteral("The entry is not in the archive or may not be written.");
      return O::Failed;
    }
    return Extract(x, indexOf.value(entry), entry, JoinPath(folder, entry), kind, result);
  };

  if (!request.DatabaseEntry.isEmpty()) {
    const TEntryKind kind =
        IsLegacyDatabaseEntry(request.DatabaseEntry) ? TEntryKind::LegacyDatabase : TEntryKind::Database;
    const O outcome = extract(request.DatabaseEntry, request.DatabaseFolder, kind);
    if (outcome != O::Done) {
      result.Outcome = outcome;
      return result;
    }
    result.DatabaseRestored = true;
  }
  for (const QString& entry : request.PictureEntries) {
    const O outcome = extract(entry, request.ImagesFolder, TEntryKind::Picture);
    if (outcome != O::Done) {
      result.Outcome = outcome;
      return result;
    }
    ++result.PicturesRestored;
  }
  result.Outcome = O::Done;
  return result;
}

// --- repointing ----------------------------------------------------------------------------------

bool RepointImages(TDatabase& database, const QString& imagesFolder, TProgress& progress, QString* error) {
  sqlite3* handle = database.Handle();
  if (!handle) {
    *error = QStringLiteral("No database is open.");
    return false;
  }
  TScopedTransaction change(database.Connection(), TScopedTransaction::TBegin::Immediate);
  if (!change.IsActive()) {
    *error = change.LastError().text();
    return false;
  }
  const QString folder = QDir::cleanPath(imagesFolder);
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* update = nullptr;
  const auto finish = [&](bool ok) {
    sqlite3_finalize(rows);
    sqlite3_finalize(update);
    return ok;
  };
  const auto sqlFailed = [&] {
    *error = QString::fromUtf8(sqlite3_errmsg(handle));
    return finish(false);
  };
  if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM Images WHERE FImage IS NOT NULL", -1, &rows, nullptr) !=
          SQLITE_OK ||
      sqlite3_step(rows) != SQLITE_ROW)
    return sqlFailed();
  progress.SetTotal(sqlite3_column_int64(rows, 0));
  sqlite3_finalize(rows);
  rows = nullptr;
  if (sqlite3_prepare_v2(handle, "SELECT FImageKey, FImage FROM Images WHERE FImage IS NOT NULL ORDER BY FImageKey",
                         -1, &rows, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(handle, "UPDATE Images SET FImage = ? WHERE FImageKey = ?", -1, &update, nullptr) !=
          SQLITE_OK)
    return sqlFailed();
  qint64 done = 0;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
    const QString old = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
    const QString bare = BarePictureName(old);
    if (!bare.isEmpty()) {
      const QString path = JoinPath(folder, bare);
      if (path.size() > ImagePathWidth) {
        *error = QStringLiteral("The picture %1 would be at %2, a path of %3 characters; a picture's location holds "
                                "at most %4. Choose a folder with a shorter path. Nothing was changed.")
                     .arg(bare, QDir::toNativeSeparators(path))
                     .arg(path.size())
                     .arg(ImagePathWidth);
        return finish(false);
      }
      if (path != old) {
        const QByteArray text = path.toUtf8();
        sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, sqlite3_column_int64(rows, 0));
        if (sqlite3_step(update) != SQLITE_DONE) return sqlFailed();
        sqlite3_reset(update);
      }
    }
    if ((++done & 1023) == 0 && !progress.Step(done)) {
      *error = QStringLiteral("Stopped; nothing was changed.");
      return finish(false);
    }
  }
  if (step != SQLITE_DONE) return sqlFailed();
  finish(true);
  if (!change.Commit()) {
    *error = change.LastError().text();
    return false;
  }
  progress.Step(done);
  return true;
}
