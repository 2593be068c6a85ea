#pragma once
// What makes a zip a backup of this program, and which entry names a restore may write.
// Plain functions over plain data, so they can be tried on any list of entries without an
// archive on disk.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>

// The marker every entry of a backup carries as its comment.
inline constexpr const char* BackupMarker = "ARCAVO";

// One entry as the archive's central directory describes it.
struct TArchiveEntry {
  QString Name;          // as stored, decoded (UTF-8 when flagged, else the old DOS code page)
  QString Comment;
  quint64 Size = 0;      // uncompressed
  quint32 Crc = 0;
  bool Regular = true;   // a plain file: no folder, link, device or pipe
  bool Encrypted = false;
};

enum class TArchiveVerdict {
  Valid,
  NotAZip,       // cannot be read as a zip at all (not one, cut short, damaged directory)
  NotOurs,       // an entry without the marker
  UnsafeName,    // an entry that would land outside the chosen folder
  NotRegular,    // a link, folder, device or other non-file entry
  Encrypted,     // a password-protected entry
};

struct TArchiveCheck {
  TArchiveVerdict Verdict = TArchiveVerdict::Valid;
  QString Entry;   // the entry that failed, when one did
  QString Reason;  // plain words, empty when valid
  bool IsValid() const { return Verdict == TArchiveVerdict::Valid; }
};

// A name a restore may write under the chosen folder: relative, "/"-separated, no "." or ".."
// part, no empty part, no backslash, no drive letter, no control character, every part short
// enough for the file system. Names with folder parts are allowed; they are extracted into
// matching subfolders.
bool IsSafeEntryName(const QString& name);

// The validity check of a restore, on the entries alone. An archive without entries passes.
TArchiveCheck CheckArchiveEntries(const QList<TArchiveEntry>& entries);

// Reads the central directory of `archivePath` and checks it; `entries` receives what was
// read when the archive could be read at all.
TArchiveCheck CheckBackupArchive(const QString& archivePath, QList<TArchiveEntry>* entries = nullptr);

// "arcavo backup (05-Mar-2010 03 45 PM)", without ".zip": the month's short name and the
// AM/PM designator in the given language; a language whose clock has no designator gets the
// 24-hour form ("arcavo backup (05-Mar-2010 15 45)").
QString BackupFileName(const QDateTime& when, const QLocale& locale = QLocale());

// The bare file name of a stored picture path, written with either separator (pictures of the
// earlier Windows edition carry "C:\..." paths).
QString BarePictureName(const QString& path);

// The entry name a picture is stored under: its bare name with characters that a restore
// would refuse ("\", ":", control characters) replaced by "_".
QString PictureEntryName(const QString& path);

// The first free name among `name`, "name (2).ext", "name (3).ext", ... compared without
// regard to case, so the archive extracts whole on a file system that ignores case.
QString UniqueEntryName(const QString& name, const std::function<bool(const QString&)>& taken);

// Whether an entry holds a database: ".avdb" (ours) or ".mdb" (the earlier Windows edition).
bool IsDatabaseEntry(const QString& name);
bool IsLegacyDatabaseEntry(const QString& name);
