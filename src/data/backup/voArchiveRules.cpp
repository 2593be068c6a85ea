/*
 * Decides whether a zip file may be restored as a backup and names the files a backup writes.
 * CheckBackupArchive opens the archive read-only with libzip and builds one TArchiveEntry per
 * entry, from its name, comment, size, CRC, encryption and file type. It then hands the list to
 * CheckArchiveEntries, whose first refusal is returned. The remaining functions build backup and
 * picture entry names. UniqueEntryName takes a caller's test of which names are taken, so it holds
 * no state of its own.
 */
#include "data/backup/voArchiveRules.h"

#include <sys/stat.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The longest name one folder entry may have on the usual Linux file systems (bytes).
constexpr int LongestNamePart = 255;

// Matches a first part such as "C:" or "C:file", a letter followed by a colon.
bool IsDriveLetterPart(const QString& part) {
  return part.size() >= 2 && part.at(1) == QLatin1Char(':') && part.at(0).isLetter();
}

// Text inside quotes of a time format is literal, not a designator.
bool FormatHasDesignator(const QString& format) {
  // Each quote toggles literal mode, e.g. "h:mm AP" has a designator but "HH:mm 'at'" does not.
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A'))) return true;
  }
  return false;
}

bool EndsWithIgnoringCase(const QString& name, const char* suffix) {
  return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

TArchiveCheck Refuse(TArchiveVerdict verdict, const QString& entry, const QString& reason) {
  return {verdict, entry, reason};
}

}  // namespace

bool IsSafeEntryName(const QString& name) {
  // A folder entry ending in "/" leaves an empty last part below, so it fails here as an unsafe
  // name before its file type is looked at.
  if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  const QStringList parts = name.split(QLatin1Char('/'));
  for (const QString& part : parts) {
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    // The limit is on UTF-8 bytes, so a part of fewer than 255 characters can still be too long.
    if (part.toUtf8().size() > LongestNamePart) return false;
  }
  // "C:x" is relative on Linux but not where the archive may have come from; refused anywhere.
  return !IsDriveLetterPart(parts.constFirst());
}

// The first failing entry decides the result, and for each entry the checks run as name, file
// type, then password. An empty list passes both loops and gets the default result.
TArchiveCheck CheckArchiveEntries(const QList<TArchiveEntry>& entries) {
  for (const TArchiveEntry& entry : entries) {
    // The marker comment is compared ignoring case.
    if (entry.Comment.compare(QLatin1String(BackupMarker), Qt::CaseInsensitive) != 0)
      return Refuse(TArchiveVerdict::NotOurs, entry.Name,
                    QStringLiteral("The entry \"%1\" does not carry the mark of an Arcavo backup.").arg(entry.Name));
  }
  // Only after every entry showed the marker: a foreign zip is refused as foreign.
  for (const TArchiveEntry& entry : entries) {
    if (!IsSafeEntryName(entry.Name))
      return Refuse(TArchiveVerdict::UnsafeName, entry.Name,
                    QStringLiteral("The entry \"%1\" would be written outside the folder you choose.")
                        .arg(entry.Name));
    if (!entry.Regular)
      return Refuse(TArchiveVerdict::NotRegular, entry.Name,
                    QStringLiteral("The entry \"%1\" is not a plain file (a folder, a link or a device).")
                        .arg(entry.Name));
    if (entry.Encrypted)
      return Refuse(TArchiveVerdict::Encrypted, entry.Name,
                    QStringLiteral("The entry \"%1\" is protected by a password.").arg(entry.Name));
  }
  return {};
}

TArchiveCheck CheckBackupArchive(const QString& archivePath, QList<TArchiveEntry>* entries) {
  // The list is cleared first, so a file that cannot be opened leaves it empty.
  if (entries) entries->clear();
  const QFileInfo info(archivePath);
  if (!info.isFile())
    return Refuse(TArchiveVerdict::NotAZip, {}, QStringLiteral("The file does not exist or is not a plain file."));
  int code = 0;
  // The consistency check compares every local header with the central directory, so an
  // archive cut short or patched together is refused before anything is extracted.
  zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString words = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return Refuse(TArchiveVerdict::NotAZip, {},
                  QStringLiteral("The file cannot be read as a zip archive (%1).").arg(words));
  }
  QList<TArchiveEntry> read;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // zip_get_num_entries gives -1 on error; then nothing is reserved and the loop does not run.
  read.reserve(count > 0 ? static_cast<qsizetype>(count) : 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    TArchiveEntry entry;
    const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
    // An entry with no name gets an empty one, which IsSafeEntryName refuses.
    entry.Name = QString::fromUtf8(name ? name : "");
    zip_uint32_t length = 0;
    const char* comment = zip_file_get_comment(archive, zip_uint64_t(i), &length, 0);
    if (comment) entry.Comment = QString::fromUtf8(comment, qsizetype(length));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0) {
      if (stat.valid & ZIP_STAT_SIZE) entry.Size = stat.size;
      if (stat.valid & ZIP_STAT_CRC) entry.Crc = stat.crc;
      // An entry counts as encrypted only when libzip reports an encryption method other than
      // none.
      entry.Encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (entry.Name.endsWith(QLatin1Char('/'))) entry.Regular = false;
    if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0) {
      if (system == ZIP_OPSYS_UNIX) {
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes; a mode of 0
        // carries no type and is not refused.
        const mode_t mode = attributes >> 16;
        if (mode != 0 && !S_ISREG(mode)) entry.Regular = false;
      } else if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT) {
        if (attributes & 0x10) entry.Regular = false;  // the folder attribute
      }
    }
    read << entry;
  }
  zip_discard(archive);
  // The entries are handed back even when the check below refuses the archive.
  if (entries) *entries = read;
  return CheckArchiveEntries(read);
}

QString BackupFileName(const QDateTime& when, const QLocale& locale) {
  const QDate date = when.date();
  const QTime time = when.time();
  // The month is the first three characters of the locale's long month name.
  const QString month = locale.monthName(date.month(), QLocale::LongFormat).left(3);
  QString stamp = QStringLiteral("%1-%2-%3 ")
                      .arg(date.day(), 2, 10, QLatin1Char('0'))
                      .arg(month)
                      .arg(date.year(), 4, 10, QLatin1Char('0'));
  const bool twelveHour = FormatHasDesignator(locale.timeFormat(QLocale::ShortFormat)) &&
                          !locale.amText().isEmpty() && !locale.pmText().isEmpty();
  if (twelveHour) {
    // Hours 0 and 12 become 12, e.g. 14:07 gives "02 07" with the PM text, and 00:30 gives "12 30"
    // with the AM text.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // The designator is cut to two characters.
    const QString designator = (time.hour() < 12 ? locale.amText() : locale.pmText()).left(2);
    stamp += QStringLiteral("%1 %2 %3")
                 .arg(hour, 2, 10, QLatin1Char('0'))
                 .arg(time.minute(), 2, 10, QLatin1Char('0'))
                 .arg(designator);
  } else {
    // Without a usable am/pm text the hour is written 0 to 23, e.g. "14 07".
    stamp += QStringLiteral("%1 %2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
  }
  // A month name or designator never puts a folder separator into the name.
  stamp.replace(QLatin1Char('/'), QLatin1Char('-'));
  // E.g. a result looks like "arcavo backup (05-Mar-YYYY 14 07)", with the year in four digits.
  return QStringLiteral("arcavo backup (") + stamp + QLatin1Char(')');
}

QString BarePictureName(const QString& path) {
  // Both slash kinds count as separators; with neither, lastIndexOf gives -1 and the whole path is
  // kept.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

QString PictureEntryName(const QString& path) {
  QString name = BarePictureName(path);
  for (QChar& c : name)
    if (c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('_');
  // E.g. ".." becomes "__".
  if (name == QLatin1String(".") || name == QLatin1String("..")) name.replace(QLatin1Char('.'), QLatin1Char('_'));
  return name;
}

QString UniqueEntryName(const QString& name, const std::function<bool(const QString&)>& taken) {
  if (!taken(name)) return name;
  // "coin.jpg" -> "coin (2).jpg"; a name without an extension takes the number at its end.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A dot at 0 does not start an extension, so ".hidden" becomes ".hidden (2)".
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  // Counting goes on until taken accepts a candidate.
  for (int n = 2;; ++n) {
    const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
    if (!taken(candidate)) return candidate;
  }
}

bool IsDatabaseEntry(const QString& name) {
  // Both extensions match in any case, e.g. "Data.AVDB" and "old.MDB".
  return EndsWithIgnoringCase(name, ".avdb") || IsLegacyDatabaseEntry(name);
}

bool IsLegacyDatabaseEntry(const QString& name) { return EndsWithIgnoringCase(name, ".mdb"); }
