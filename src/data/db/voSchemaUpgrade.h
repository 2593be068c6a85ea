#pragma once
// Recognising a database file of this program and bringing an older one up to the current
// layout. Every step checks first and writes only when something is missing, so a file that
// already has the current layout is opened without a single write.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TScopedTransaction;

// The layout a file has after the upgrade below, kept in PRAGMA user_version so later
// changes can tell which files they still have to migrate. 0 is any older layout; 1 lacks
// FOLDERS.FChartField (the field a folder's charts group by).
inline constexpr int CurrentSchemaVersion = 2;
int ReadSchemaVersion(const QSqlDatabase& connection);

// The file's own tables, SQLite's internal ones (sqlite_sequence, ...) left out. False in
// *ok when the list cannot be read.
QStringList TableNames(const QSqlDatabase& connection, bool* ok = nullptr);
// True when a table of that name, in any case, is among the file's tables.
bool TableExists(const QSqlDatabase& connection, const QString& name);
// The table test: exactly addbook, CustomLabels, Folders, images, items, or exactly the
// four without CustomLabels, compared without regard to case.
bool IsValidDatabase(const QSqlDatabase& connection);
// The same test on a list of table names, for files read by other means.
bool IsValidTableSet(const QStringList& names);

class TSchemaUpgrade {
public:
  explicit TSchemaUpgrade(QSqlDatabase connection);

  // The four steps in order, then the indexes and the schema version, all in one
  // transaction: it stops at the first step that fails and leaves the file as it was.
  // A file of a newer layout than CurrentSchemaVersion is refused before anything is written.
  bool UpgradeDatabase();

  // Each step on its own is all or nothing too.
  bool WidenAddressColumns();
  bool UpgradeFoldersTable();
  // FOLDERS.FChartField, empty in every folder until its charts are grouped by a field.
  bool AddChartFieldColumn();
  bool UpgradeItemsTable();
  bool EnsureCustomLabelsTable();
  // Makes CustomLabels.FCollectibles compare without regard to case. Every row is kept: a
  // later row whose name equals an earlier one but for case is given a free name,
  // "name (2)", "name (3)", ..., so the earlier row keeps the name folders find it by.
  bool MakeLabelSetNamesCaseBlind();
  // Indexes the item rowset, the picture strip and the address book need at scale.
  bool EnsureIndexes();

  bool TableExists(const QString& name) const;

  QString LastError() const { return Error; }
  // The last failure was another program's lock on the file.
  bool LastErrorWasBusy() const { return Busy; }

private:
  struct TColumnInfo {
    QString Name;
    QString Type;
    bool NotNull = false;
    QString Default;  // the default's SQL text, null when there is none
    int PrimaryKeyPosition = 0;
  };
  struct TWidening {
    const char* Column;
    int Width;
  };

  QList<TColumnInfo> Columns(const QString& table, bool* ok);
  bool WidenColumns(const QString& table, std::initializer_list<TWidening> widenings);
  bool RebuildTable(const QString& table, const QList<TColumnInfo>& columns);
  bool Began(const TScopedTransaction& step);
  bool Committed(TScopedTransaction& step);
  bool Exec(const QString& sql, const QVariantList& values = {});
  bool Fail(const class QSqlError& error);
  bool Fail(const class QSqlQuery& failed);  // logged as well
  bool Fail(const QString& text);

  QSqlDatabase Connection;
  QString Error;
  bool Busy = false;
  bool InUpgrade = false;  // the steps run inside UpgradeDatabase's transaction
  bool Changed = false;    // ...and one of them had something to write
};
