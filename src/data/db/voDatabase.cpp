/*
 * Wraps one named QtSql SQLite connection per TDatabase and reaches through to SQLite's C handle
 * for what QtSql lacks: defensive settings, online backup copies and reading a file's raw header.
 * Connect opens and hardens the file. It sets Path only after every step succeeded, and IsOpen and
 * Handle rely on Path being non-empty. Writes that must never leave half a file go through
 * SiblingTemporaryPath, then MoveIntoPlace, with RemoveDatabaseFiles deleting the temporary when a
 * step fails; CopyTo follows that order.
 */
#include "data/db/voDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>
#include <QtEndian>

#include "data/db/voSqlLog.h"
#include "data/db/voTextCompare.h"

// Each instance takes its connection name from a fresh UUID, so several TDatabase objects do not
// share one QtSql connection.
TDatabase::TDatabase()
    : Name(QStringLiteral("arcavo-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

TDatabase::~TDatabase() {
  // The connection is closed before its name is dropped from QtSql's registry.
  Close();
  QSqlDatabase::removeDatabase(Name);
}

bool TDatabase::Connect(const QString& filePath, TMissingFile missing) {
  // Closing first drops any earlier file and clears Path, so every failure below leaves the object
  // closed.
  Close();
  // A name added by an earlier Connect is reused instead of being added a second time.
  QSqlDatabase db = QSqlDatabase::contains(Name) ? QSqlDatabase::database(Name, false)
                                                 : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
  // "mode=rw" makes SQLite refuse a missing file instead of creating an empty database there.
  QUrl uri = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
  uri.setQuery(missing == TMissingFile::Refuse ? QStringLiteral("mode=rw") : QStringLiteral("mode=rwc"));
  db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
  // QSQLITE_OPEN_URI is what makes SQLite read the mode from the URI's query.
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
  if (!db.open()) {
    Error = LogFailedSql(QStringLiteral("open"), db.lastError());
    db.close();
    return false;
  }
  // Each later failure closes the connection again, so no connection is left open without its
  // hardening or its text comparison.
  if (!MakeDefensive(SqliteHandle(db))) {
    Error = QStringLiteral("The database connection could not be made safe.");
    db.close();
    return false;
  }
  // Sorting and finding text follow the user's language on every connection.
  if (QString failure; !RegisterTextComparison(SqliteHandle(db), &failure)) {
    Error = failure;
    db.close();
    return false;
  }
  // Path is set last; IsOpen needs it non-empty, so it marks a connect that finished.
  Path = filePath;
  Error.clear();
  return true;
}

bool MakeDefensive(sqlite3* handle) {
  if (!handle) return false;
  // Each out value starts opposite to the wanted setting, so the check passes only when SQLite
  // reports defensive on and trusted schema off; a null handle fails.
  int defensive = 0, trusted = 1;
  return sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) == SQLITE_OK &&
         sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) == SQLITE_OK && defensive == 1 &&
         trusted == 0;
}

void TDatabase::Close() {
  if (QSqlDatabase::contains(Name)) QSqlDatabase::database(Name, false).close();
  Path.clear();
}

bool TDatabase::IsOpen() const {
  return !Path.isEmpty() && QSqlDatabase::contains(Name) && QSqlDatabase::database(Name, false).isOpen();
}

QSqlDatabase TDatabase::Connection() const { return QSqlDatabase::database(Name, false); }

sqlite3* TDatabase::Handle() const { return IsOpen() ? SqliteHandle(Connection()) : nullptr; }

sqlite3* SqliteHandle(const QSqlDatabase& connection) {
  if (!connection.isOpen() || !connection.driver()) return nullptr;
  const QVariant handle = connection.driver()->handle();
  // QSQLITE hands out its handle as a QVariant; the type name check keeps another driver's handle
  // from being read as a sqlite3 pointer.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

bool TDatabase::CopyTo(const QString& targetPath) {
  sqlite3* source = Handle();
  if (!source) {
    Error = QStringLiteral("No database is open.");
    return false;
  }
  const QString temporary = SiblingTemporaryPath(targetPath);
  sqlite3* target = nullptr;
  int result = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &target,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The copy's own connection is hardened like every other before a page is written into it.
  if (result == SQLITE_OK && !MakeDefensive(target)) result = SQLITE_ERROR;
  if (result == SQLITE_OK) {
    sqlite3_busy_timeout(target, BusyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup) {
      // A step of -1 copies all pages at once, and SQLITE_DONE, meaning the copy finished, is
      // folded into SQLITE_OK.
      result = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (result == SQLITE_DONE) result = SQLITE_OK;
    } else {
      // sqlite3_backup_init reports its failure on the destination handle.
      result = sqlite3_errcode(target);
    }
  }
  if (result != SQLITE_OK)
    Error = QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(result));
  // The copy's connection is closed before its file is renamed or removed.
  if (target) sqlite3_close(target);
  if (result != SQLITE_OK) {
    RemoveDatabaseFiles(temporary);
    return false;
  }
  if (!MoveIntoPlace(temporary, targetPath, &Error)) {
    RemoveDatabaseFiles(temporary);
    return false;
  }
  return true;
}

void RemoveStaleTemporaries(const QString& targetPath) {
  const QFileInfo target(targetPath);
  const QDir folder = target.absoluteDir();
  // ".<name>.<8 hex>.part" and what SQLite or the zip writer put beside it.
  const QString prefix = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
  // For target coins.db this removes .coins.db.1a2b3c4d.part and .coins.db.1a2b3c4d.part-journal,
  // but not .coins.db.1a2b3c4d.partial or a name with uppercase hex digits.
  static const QRegularExpression rest(QStringLiteral("^[0-9a-f]{8}\\.part($|[-.])"));
  // Hidden is needed because every part name starts with a dot.
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (name.startsWith(prefix) && rest.match(QStringView(name).mid(prefix.size())).hasMatch())
      QFile::remove(folder.filePath(name));
  }
}

QString SiblingTemporaryPath(const QString& targetPath) {
  RemoveStaleTemporaries(targetPath);
  const QFileInfo target(targetPath);
  QString candidate;
  // The first eight hex digits of a fresh UUID make the name; the loop draws again if a file of
  // that name already exists.
  do {
    candidate = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part");
  } while (QFileInfo::exists(candidate));
  return candidate;
}

bool MoveIntoPlace(const QString& temporaryPath, const QString& targetPath, QString* error) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(targetPath + QLatin1String(suffix));
  if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(targetPath).constData()) == 0)
    return true;
  // errno is read right after the failed rename, so the message names that failure.
  if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

void RemoveDatabaseFiles(const QString& filePath) {
  QFile::remove(filePath);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(filePath + QLatin1String(suffix));
}

bool IsBusyError(sqlite3* handle) {
  if (!handle) return false;
  // Masking keeps only the primary code, so extended codes such as SQLITE_BUSY_SNAPSHOT count as
  // busy too.
  const int code = sqlite3_extended_errcode(handle) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

TDatabaseFileKind ProbeDatabaseFile(const QString& filePath) {
  const QFileInfo info(filePath);
  if (!info.exists() || info.isDir()) return TDatabaseFileKind::Missing;
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) return TDatabaseFileKind::Other;
  const QByteArray header = file.read(100);
  const qint64 size = file.size();

  static const QByteArray sqliteMagic("SQLite format 3\0", 16);
  if (header.startsWith(sqliteMagic)) {
    // The SQLite file header is 100 bytes; a file that starts with the magic but is shorter than
    // that counts as Damaged.
    if (header.size() < 100) return TDatabaseFileKind::Damaged;
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint32 stored = qFromBigEndian<quint16>(bytes + 16);
    // The page size is stored big-endian at offset 16, and 1 stands for 65536. It must be a power
    // of two from 512 to 65536, and the file a whole number of pages: 4096 with a size of 8192
    // passes, 8000 does not.
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
      return TDatabaseFileKind::Damaged;
    if (size % pageSize != 0) return TDatabaseFileKind::Damaged;
    // The page count in the header is only trusted when the writer kept it current.
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    // Offsets 24, 28 and 92 hold the change counter, the page count and the counter value that
    // count is valid for. When the two counters are equal, a count of 3 pages of 4096 in an
    // 8192-byte file is Damaged.
    if (changeCounter == validFor && pageCount > 0 && qint64(pageCount) * pageSize > size)
      return TDatabaseFileKind::Damaged;
    return TDatabaseFileKind::SQLite;
  }
  // Jet and ACE signatures start at byte 4 and are 15 bytes long, so 19 bytes are needed.
  if (header.size() >= 19 && (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB"))
    return TDatabaseFileKind::Jet;
  return TDatabaseFileKind::Other;
}

namespace {
bool WritableByMode(const QFileInfo& info) {
  if (!info.isWritable()) return false;
  // The superuser may write anything; the owner's write bit still says what was intended.
  if (info.ownerId() == ::geteuid()) return info.permission(QFileDevice::WriteOwner);
  return true;
}
}  // namespace

bool IsWritableDatabaseFile(const QString& filePath) {
  const QFileInfo file(filePath);
  return WritableByMode(file) && WritableByMode(QFileInfo(file.absolutePath()));
}
