#pragma once
// The folders of the open database as plain data: listing, adding, renaming and deleting
// folders, and what the properties dialog shows. Every failure leaves the database as it
// was and is described in LastError() in words a user can read.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TDatabase;

inline constexpr int FolderNameWidth = 50;  // FFOLDER is Text(50)

struct TFolderEntry {
  int Key = 0;
  QString Name;
};

struct TFolderRecord {
  int Key = 0;
  QString Name;
  QVariant CollectionOf;  // null in folders made before the column existed
  QVariant DateCreated;   // ISO date text, or null
};

class TFolderStore {
public:
  explicit TFolderStore(TDatabase& database);

  // The reads below give nothing (with LastError()) when the table cannot be read, so a
  // failure is never mistaken for an empty table.
  // Every folder in the table's order (ascending key).
  std::optional<QList<TFolderEntry>> Folders() const;
  // Whether the table holds at least one folder.
  std::optional<bool> HasFolders() const;
  // The folder of that key: Row empty when there is none; not Ok (with LastError()) when it
  // could not be read, which never means the folder is gone.
  struct [[nodiscard]] TLookup {
    bool Ok = false;
    std::optional<TFolderRecord> Row;
    explicit operator bool() const { return Ok; }
  };
  TLookup FindFolder(int key) const;
  // The number of items that belong to the folder.
  std::optional<int> CountItems(int key) const;

  // Adds a folder made on the given day with the default View All arrangement; returns the
  // new key, or -1 when nothing was added.
  [[nodiscard]] int AddFolder(const QString& name, const QString& labelSet, const QDate& today);
  [[nodiscard]] bool RenameFolder(int key, const QString& name);
  // Records the folder's label set; the items are not touched.
  [[nodiscard]] bool SetLabelSet(int key, const QString& labelSet);
  // Removes the folder with its items and their picture rows, all or nothing. The picture
  // files themselves are left alone.
  [[nodiscard]] bool DeleteFolder(int key);

  QString LastError() const { return Error; }

private:
  bool Fail(const QString& what, const QString& detail) const;
  // One column of one folder row; the column name comes only from this class's callers.
  bool UpdateFolderColumn(int key, const char* column, const QString& value, const QString& what);

  TDatabase& Database;
  mutable QString Error;  // reads report their failures too
};
