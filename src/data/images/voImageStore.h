#pragma once
// The IMAGES rows of the open database: which picture files belong to which item. Only the
// files' full names are kept; the files themselves are never touched. Every failure leaves
// the table as it was and is described in LastError() in words a user can read.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDatabase;

inline constexpr int ImagePathWidth = 255;  // FImage is Text(255)

struct TImageEntry {
  QString FileName;
  qint64 Key = 0;
};

// "file name,key", the form the item screen keeps its pictures in (ItemImages).
QString ImageListEntry(const TImageEntry& entry);
// Split at the last comma, since a file name may itself hold commas. A key that is not a
// number reads as 0; an entry without a comma gives the whole text as name and key 0.
TImageEntry SplitImageEntry(const QString& entry);

class TImageStore {
public:
  explicit TImageStore(TDatabase& database);

  // The item's pictures in the order they were attached; nothing (with LastError()) when the
  // table cannot be read. Rows without a file name are left out.
  std::optional<QList<TImageEntry>> ItemImages(qint64 itemKey) const;
  // The new row's FImageKey; nothing when refused (a path longer than the column holds is
  // refused, never cut) or when the row could not be stored.
  [[nodiscard]] std::optional<qint64> AddImage(qint64 folderKey, qint64 itemKey, const QString& fileName);
  [[nodiscard]] bool DeleteImageRow(qint64 imageKey);
  [[nodiscard]] bool DeleteItemImages(qint64 itemKey);

  QString LastError() const { return Error; }

private:
  bool Fail(const QString& what, const QString& detail = {}) const;

  TDatabase& Database;
  mutable QString Error;
};
