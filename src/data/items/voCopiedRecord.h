#pragma once
// The record that "Copy" keeps for "Paste": the values of an item as they are stored (numbers
// as numbers, the date as its ISO text, null apart from empty text), never as shown, so a
// paste gives back the same price and date whatever the user's locale. With it the file
// names of the item's pictures, which the pasted item will name too.
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

class TItemRecord;

struct TCopiedRecord {
  QList<std::pair<int, QVariant>> Values;  // ITEMS column index and stored value
  QStringList Pictures;                    // file names, in the order the item shows them
};

// Every column a user fills in, but not FUno: the 28 fields and the comments.
QList<int> CopiedColumns();
// The values of a record to copy (pictures are read separately).
TCopiedRecord CopyOfRecord(const TItemRecord& record);

// The file names of an item's pictures in the order they were attached; nothing (with the
// error) when they could not be read.
std::optional<QStringList> ReadPictureFiles(const QSqlDatabase& db, qint64 itemKey, QString& error);
// Adds a picture row naming each file for the item of the folder; the words of a failure,
// or empty text. The caller holds the transaction.
QString AddPictureRows(const QSqlDatabase& db, qint64 itemKey, qint64 folderKey, const QStringList& files);
