/*
 * Provides a backup-test fixture: a main window over a fresh database holding one folder, three
 * items and four picture rows, where two pictures share the bare name coin.png in different
 * folders and one row points to a file that does not exist. WriteZip and ReadZip build and inspect
 * archives with libzip, apart from the program, so tests can give the restore code chosen entries
 * and check what a backup wrote. Backup drives File > Backup through the scripted desktop and
 * finds the archive by its name pattern. TableRows, ImagePaths, Bytes and FilesIn read state back
 * for comparison.
 */
#pragma once
// A real main window over a database with pictures in two folders (two of them share a bare
// name), and small tools to write and read zip archives from the outside.
#include <sys/stat.h>
#include <zip.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "base/voMessages.h"
#include "data/backup/voArchiveRules.h"
#include "support/TMainOverDatabase.h"

struct TZipEntryData {
  QByteArray Name;
  QByteArray Data;
  // Every entry gets this comment unless it is set to nullptr, which writes no comment.
  const char* Comment = "ARCAVO";
  // Stored in the high 16 bits of the Unix external attributes, so a test can give an entry a file
  // type other than a regular file.
  mode_t Mode = S_IFREG | 0644;
  bool Stored = false;  // no compression, so a test can find the data in the file
};

// Writes an archive with exactly these entries (an empty list gives an empty archive).
inline void WriteZip(const QString& path, const QList<TZipEntryData>& entries) {
  // Nothing is passed to libzip for an empty list; the fixed 22 bytes are written straight to the
  // file.
  if (entries.isEmpty()) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    return;
  }
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const TZipEntryData& entry : entries) {
    // With freep 0 libzip does not own the bytes; they come from `entries`, which outlives
    // zip_close, where the data is read.
    zip_source_t* source = zip_source_buffer(archive, entry.Data.constData(), zip_uint64_t(entry.Data.size()), 0);
    const zip_int64_t index = zip_file_add(archive, entry.Name.constData(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << zip_strerror(archive);
    if (entry.Comment) zip_file_set_comment(archive, zip_uint64_t(index), entry.Comment, zip_uint16_t(qstrlen(entry.Comment)), 0);
    zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(entry.Mode) << 16);
    if (entry.Stored) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

struct TZipListing {
  QStringList Names;
  QStringList Comments;
  QList<QByteArray> Data;
};

inline TZipListing ReadZip(const QString& path) {
  TZipListing listing;
  int code = 0;
  // Entries are read in index order; names and comments are decoded as UTF-8, and an entry that
  // cannot be opened is listed with empty data.
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
  EXPECT_NE(archive, nullptr) << path.toStdString();
  if (!archive) return listing;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    listing.Names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    zip_uint32_t length = 0;
    const char* comment = zip_file_get_comment(archive, zip_uint64_t(i), &length, 0);
    listing.Comments << QString::fromUtf8(comment, length);
    QByteArray data;
    zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
    char buffer[65536];
    zip_int64_t read = 0;
    while (entry && (read = zip_fread(entry, buffer, sizeof buffer)) > 0) data.append(buffer, qsizetype(read));
    EXPECT_GE(read, 0);
    if (entry) zip_fclose(entry);
    listing.Data << data;
  }
  // zip_discard closes the archive without writing anything back.
  zip_discard(archive);
  return listing;
}

inline QByteArray Bytes(const QString& path) {
  QFile file(path);
  // An unreadable or missing file gives an empty array.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Every file in a folder, hidden ones included (a left-over temporary file is hidden).
inline QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The rows of a table as text, in key order, for comparing two databases row for row.
inline QStringList TableRows(const QSqlDatabase& db, const QString& table, const QString& key) {
  QStringList rows;
  QSqlQuery query(db);
  // The table and key are put into the SQL text as they are, so they must be plain column and
  // table names.
  EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key)));
  while (query.next()) {
    QStringList values;
    for (int i = 0; i < query.record().count(); ++i) values << query.value(i).toString();
    // Joining the values with '|' turns each row into one string, so two databases compare with
    // one list equality; a NULL value shows as an empty field.
    rows << values.join(QLatin1Char('|'));
  }
  return rows;
}

class BackupFixture : public TMainOverDatabase {
protected:
  BackupFixture() : TMainOverDatabase(QStringLiteral("Collection.avdb")) {}

  void SetUp() override {
    TMainOverDatabase::SetUp();
    if (HasFatalFailure()) return;
    // Exec returns the new row's key, which the items and images use as their folder.
    const qint64 folder = Exec("INSERT INTO Folders (FFOLDER) VALUES ('Coins')").toLongLong();
    qint64 items[3];
    // The item names carry non-ASCII characters and the record numbers run 1 to 3.
    for (int i = 0; i < 3; ++i)
      items[i] = Exec("INSERT INTO Items (FItemFolderKey, FItem, FRecordNumber) VALUES (?, ?, ?)",
                      {folder, QStringLiteral("Item %1 – ü").arg(i), i + 1})
                     .toLongLong();
    Pictures << Picture("pics/a/coin.png", Qt::red) << Picture("pics/b/coin.png", Qt::blue)
             << Picture("pics/a/Stamp ü.png", Qt::green);
    // The fourth row names a picture that is never created; with i % 3 it belongs to the first
    // item, which thus has two images.
    const QStringList rows{Pictures[0], Pictures[1], Pictures[2], Temp.File("pics/a/missing.png")};
    for (int i = 0; i < rows.size(); ++i)
      Exec("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (?, ?, ?)", {folder, items[i % 3], rows[i]});
    // Refreshes the commands now that the rows exist.
    Main->UpdateCommands();
  }

  // Makes a 40x30 PNG of one colour, creating its folders first, so pictures can be told apart by
  // their bytes.
  QString Picture(const QString& name, QColor colour) {
    const QString path = Temp.File(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  QString Folder(const QString& name) {
    const QString path = Temp.File(name);
    QDir().mkpath(path);
    return path;
  }

  // File > Backup into `folder`; the archive made, or empty.
  QString Backup(const QString& folder) {
    // Queues the folder for the folder question and an OK for the closing message, in the order
    // Backup asks them.
    Desktop.AnswerFile(folder).AnswerButton(TButton::OK);
    EXPECT_TRUE(Main->RunCommand(TCommand::Backup));
    const QStringList made = QDir(folder).entryList({QStringLiteral("arcavo backup (*).zip")}, QDir::Files);
    // Zero or several matching archives both give an empty string, so a test also catches a second
    // archive.
    return made.size() == 1 ? QDir(folder).filePath(made.constFirst()) : QString();
  }

  QStringList ImagePaths() {
    QStringList paths;
    QSqlQuery query(Main->Database().Connection());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT FImage FROM Images ORDER BY FImageKey")));
    while (query.next()) paths << query.value(0).toString();
    return paths;
  }

  QStringList Pictures;
};
