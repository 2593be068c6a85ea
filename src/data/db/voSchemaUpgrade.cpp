/*
 * Brings an open SQLite database file up to CurrentSchemaVersion and answers whether a file has
 * this program's tables. The free functions read the version number and the table names.
 * TSchemaUpgrade runs its steps in a fixed order inside one immediate transaction. Each step
 * checks first and opens its own scoped transaction only when it must write; Began marks that as a
 * change. Failures record Error and Busy through the Fail overloads and return false, which stops
 * the step chain. RebuildTable replaces a table wholesale whenever a declared type or collation
 * must change.
 */
#include "data/db/voSchemaUpgrade.h"

#include <sqlite3.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <array>

#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voSchema.h"
#include "data/db/voSqlLog.h"
#include "data/db/voTransaction.h"

namespace {

// Doubles inner quotes, so my"t becomes "my""t", letting any table or column name be used in SQL
// text.
QString Quoted(const QString& identifier) {
  QString doubled = identifier;
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

struct TIndex {
  const char* Name;
  const char* Table;
  const char* Columns;
};
// Created by name only when missing. The column lists are fixed SQL text, not user data.
constexpr std::array<TIndex, 3> Indexes{{
    {"ItemsFolderOrder", "Items", "FItemFolderKey, FRecordNumber"},
    {"ImagesItem", "Images", "FItemKey"},
    {"AddBookLastName", "AddBook", "FLName"},
}};

// The native code may be an extended result code. Masking with 0xff reduces it to the primary code
// before comparing.
bool IsBusy(const QSqlError& error) {
  const int code = error.nativeErrorCode().toInt() & 0xff;
  return code == 5 /* SQLITE_BUSY */ || code == 6 /* SQLITE_LOCKED */;
}

}  // namespace

// A failed read and a file that never set a version both give 0, the lowest version.
int ReadSchemaVersion(const QSqlDatabase& connection) {
  QSqlQuery query(connection);
  if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) return 0;
  return query.value(0).toInt();
}

// The underscore is escaped because LIKE treats a bare _ as a wildcard, which would also hide
// tables such as "sqliteX…". ok reports whether the query ran, since an empty list alone cannot
// show that.
QStringList TableNames(const QSqlDatabase& connection, bool* ok) {
  QStringList names;
  QSqlQuery query(connection);
  const bool read = query.exec(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
  while (read && query.next()) names << query.value(0).toString();
  if (ok) *ok = read;
  return names;
}

// Compared without case, so "ITEMS" finds "Items".
bool TableExists(const QSqlDatabase& connection, const QString& name) {
  const QStringList names = TableNames(connection);
  for (const QString& table : names)
    if (SameTextIgnoringCase(table, name)) return true;
  return false;
}

// A failed listing is never valid, even though an empty list from it would be checked against the
// sets.
bool IsValidDatabase(const QSqlDatabase& connection) {
  bool ok = false;
  const QStringList names = TableNames(connection, &ok);
  return ok && IsValidTableSet(names);
}

// Accepts the five tables, or the four without CustomLabels, in any case. Both conditions must
// hold: each name must match a member of the set, and the counts must be equal. Example: Items,
// AddBook, Images, Folders passes; adding a sixth table such as Notes fails.
bool IsValidTableSet(const QStringList& names) {
  static const QStringList five{QStringLiteral("addbook"), QStringLiteral("CustomLabels"),
                                QStringLiteral("Folders"), QStringLiteral("images"),
                                QStringLiteral("items")};
  const auto matches = [&names](const QStringList& set) {
    if (names.size() != set.size()) return false;
    for (const QString& table : names) {
      bool found = false;
      for (const QString& wanted : set) found = found || SameTextIgnoringCase(table, wanted);
      if (!found) return false;
    }
    return true;
  };
  const QStringList four{five[0], five[2], five[3], five[4]};
  return matches(five) || matches(four);
}

TSchemaUpgrade::TSchemaUpgrade(QSqlDatabase connection) : Connection(std::move(connection)) {}

bool TSchemaUpgrade::TableExists(const QString& name) const { return ::TableExists(Connection, name); }

// Error and Busy are reset here, so after a call they describe only this run.
bool TSchemaUpgrade::UpgradeDatabase() {
  Error.clear();
  Busy = false;
  // A newer program's file may hold columns and rules this one does not know; the steps
  // below could rewrite them, so such a file is left exactly as it is.
  const int version = ReadSchemaVersion(Connection);
  // Checked before any lock is taken.
  if (version > CurrentSchemaVersion)
    return Fail(QStringLiteral("The file has layout version %1; this version of the program knows layouts up to "
                               "version %2.")
                    .arg(version)
                    .arg(CurrentSchemaVersion));
  // One transaction around all the steps: a file the upgrade cannot finish (another
  // program's file whose tables only share our names, a full disk) stays exactly as it was.
  TScopedTransaction upgrade(Connection, TScopedTransaction::TBegin::Immediate);
  // An immediate begin takes the write lock up front. When another connection holds it, Fail
  // records Busy and nothing is touched.
  if (!upgrade.IsActive()) return Fail(upgrade.LastError());
  // While InUpgrade is set, Began flags Changed whenever a step opens its own transaction.
  InUpgrade = true;
  Changed = false;
  // Order matters: Folders gets its added columns before FChartField, and CustomLabels must exist
  // before its key is made case-blind. Indexes come last. The && chain stops at the first failing
  // step, leaving its Error.
  bool done = WidenAddressColumns() && UpgradeFoldersTable() && AddChartFieldColumn() && UpgradeItemsTable() &&
              EnsureCustomLabelsTable() && MakeLabelSetNamesCaseBlind() && EnsureIndexes();
  // Never lowered: a file a later version of the program has touched keeps its number.
  if (done && ReadSchemaVersion(Connection) < CurrentSchemaVersion) {
    // Writing the version is itself a change, so the transaction must be committed.
    Changed = true;
    done = Exec(QStringLiteral("PRAGMA user_version = %1").arg(CurrentSchemaVersion));
  }
  // Reset before any return so standalone calls to the steps run as their own transactions again.
  InUpgrade = false;
  // A commit would wait for every other program that is only reading the file; with nothing
  // changed the lock is simply given back.
  if (!done || !Changed) return done;
  // With nothing changed, or after a failure, there is no Commit. The scoped transaction is left
  // to end when upgrade goes out of scope.
  return Committed(upgrade);
}

// These widths must agree with Schema's Widened list.
bool TSchemaUpgrade::WidenAddressColumns() {
  return WidenColumns(QStringLiteral("AddBook"),
                      {{"FAddr1", 255}, {"FAddr2", 255}, {"FCity", 255}, {"FCompany", 255},
                       {"FCompAddr1", 255}, {"FCompAddr2", 255}, {"FCompCity", 255}, {"FWebPage", 255}});
}

bool TSchemaUpgrade::UpgradeItemsTable() {
  return WidenColumns(QStringLiteral("Items"), {{"FItem", 255}, {"FState", 25}});
}

// Missing columns are collected first, so a file that already has them all takes no write lock
// here.
bool TSchemaUpgrade::UpgradeFoldersTable() {
  bool ok = false;
  const QList<TColumnInfo> columns = Columns(QStringLiteral("Folders"), &ok);
  if (!ok) return false;
  const auto has = [&columns](const QString& name) {
    for (const TColumnInfo& column : columns)
      if (SameTextIgnoringCase(column.Name, name)) return true;
    return false;
  };
  QStringList additions;
  if (!has(QStringLiteral("FCollectionOf"))) additions << QStringLiteral("FCollectionOf Character(50)");
  if (!has(QStringLiteral("FDateCreated"))) additions << QStringLiteral("FDateCreated DateTime");
  // Adds column1 to column28 as integers, each only if absent, so a file with some of them gets
  // just the rest.
  for (int n = 1; n <= 28; ++n) {
    const QString name = QStringLiteral("column%1").arg(n);
    if (!has(name)) additions << name + QStringLiteral(" integer");
  }
  if (additions.isEmpty()) return true;
  TScopedTransaction step(Connection, TScopedTransaction::TBegin::Immediate);
  if (!Began(step)) return false;
  for (const QString& addition : additions)
    if (!Exec(QStringLiteral("ALTER TABLE Folders ADD COLUMN ") + addition)) return false;
  return Committed(step);
}

// Returns early when the column exists under any case.
bool TSchemaUpgrade::AddChartFieldColumn() {
  bool ok = false;
  const QList<TColumnInfo> columns = Columns(QStringLiteral("Folders"), &ok);
  if (!ok) return false;
  for (const TColumnInfo& column : columns)
    if (SameTextIgnoringCase(column.Name, QStringLiteral("FChartField"))) return true;
  TScopedTransaction step(Connection, TScopedTransaction::TBegin::Immediate);
  return Began(step) && Exec(QStringLiteral("ALTER TABLE Folders ADD COLUMN FChartField Text(50)")) &&
         Committed(step);
}

// Created with its NOCASE key already, so the next step finds the collation set and returns at
// once.
bool TSchemaUpgrade::EnsureCustomLabelsTable() {
  if (TableExists(QStringLiteral("CustomLabels"))) return true;
  {
    TScopedTransaction step(Connection, TScopedTransaction::TBegin::Immediate);
    if (!Began(step) || !Exec(Schema::CreateCustomLabelsSql()) || !Committed(step)) return false;
  }
  // Checked again after the step commits, because a committed step alone does not prove the table
  // is there.
  return TableExists(QStringLiteral("CustomLabels")) || Fail(QStringLiteral("CustomLabels was not created"));
}

// Changes the key's collation to NOCASE by rebuilding the table. Rows whose names differ only in
// ASCII case are renamed first, or copying them into the case-blind key would fail.
bool TSchemaUpgrade::MakeLabelSetNamesCaseBlind() {
  const QString table = QStringLiteral("CustomLabels");
  const QString keyName = QStringLiteral("FCollectibles");
  sqlite3* handle = SqliteHandle(Connection);
  if (!handle) return Fail(QStringLiteral("The database is not open."));
  const char* collation = nullptr;
  // Asks SQLite for the declared collation of the key column. Only collation is requested; the
  // other outputs are passed as null.
  const int found = sqlite3_table_column_metadata(handle, "main", "CustomLabels", "FCollectibles", nullptr,
                                                  &collation, nullptr, nullptr, nullptr);
  // SQLITE_ERROR here means the table or column does not exist, so there is nothing to change.
  if (found == SQLITE_ERROR) return true;  // no such table or column: nothing to change
  if (found != SQLITE_OK) {
    // Masked to the primary code, as IsBusy does for Qt errors.
    Busy = (found & 0xff) == SQLITE_BUSY || (found & 0xff) == SQLITE_LOCKED;
    Error = QString::fromUtf8(sqlite3_errmsg(handle));
    return false;
  }
  // Already case-blind: no rows are touched and no rebuild happens.
  if (collation && qstricmp(collation, "NOCASE") == 0) return true;

  bool ok = false;
  QList<TColumnInfo> columns = Columns(table, &ok);
  if (!ok) return false;
  // Only the key's type gains COLLATE NOCASE. RebuildTable then creates the table with it.
  for (TColumnInfo& column : columns)
    if (SameTextIgnoringCase(column.Name, keyName)) column.Type += QStringLiteral(" COLLATE NOCASE");

  // SQLite's NOCASE folds the ASCII letters only, as FoldAsciiCase does. The earliest row
  // of each name keeps it; later ones are renamed before the key starts refusing them.
  QList<QPair<qint64, QString>> renames;
  {
    QSqlQuery query(Connection);
    query.setForwardOnly(true);
    // Ordering by rowid makes the earliest row of each name the one that keeps it.
    if (!query.exec(QStringLiteral("SELECT rowid, FCollectibles FROM CustomLabels ORDER BY rowid")))
      return Fail(query);
    QList<QPair<qint64, QString>> rows;
    QSet<QString> taken;
    while (query.next()) {
      // Null names are neither renamed nor counted as taken.
      if (query.value(1).isNull()) continue;
      rows.append({query.value(0).toLongLong(), query.value(1).toString()});
      // Every existing name goes into taken before any rename is picked, so a new name cannot
      // collide with a row read later.
      taken.insert(FoldAsciiCase(rows.last().second));
    }
    if (query.lastError().isValid()) return Fail(query);
    QSet<QString> seen;
    for (const auto& [rowid, name] : rows) {
      if (!seen.contains(FoldAsciiCase(name))) {
        seen.insert(FoldAsciiCase(name));
        continue;
      }
      // 50 for the key, so the name plus its suffix never exceeds the column.
      const int width = Schema::CurrentWidth(table, keyName);
      const QString base = StripTrailingSpaces(name);
      QString free;
      // Tries " (2)", " (3)", … until the folded name is free, trimming the base to fit. Example:
      // rows Marbles, marbles and Marbles (2). Row 2 cannot take "marbles (2)", since row 3 holds
      // it, and becomes "marbles (3)". Row 3 keeps its own name.
      for (int n = 2; free.isEmpty() || taken.contains(FoldAsciiCase(free)); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        free = StripTrailingSpaces(base.left(width - suffix.size())) + suffix;
      }
      taken.insert(FoldAsciiCase(free));
      // The new name is marked seen as well, so it cannot later be treated as a first occurrence.
      seen.insert(FoldAsciiCase(free));
      renames.append({rowid, free});
    }
  }

  TScopedTransaction step(Connection, TScopedTransaction::TBegin::Immediate);
  if (!Began(step)) return false;
  for (const auto& [rowid, name] : renames)
    if (!Exec(QStringLiteral("UPDATE CustomLabels SET FCollectibles = ? WHERE rowid = ?"), {name, rowid})) return false;
  // The renames run first in the same transaction, so the rebuilt NOCASE key never meets two names
  // that fold alike.
  return RebuildTable(table, columns) && Committed(step);
}

// Existing indexes are matched by name only, without case; their columns are not compared.
bool TSchemaUpgrade::EnsureIndexes() {
  QStringList existing;
  {
    QSqlQuery query(Connection);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")))
      return Fail(query);
    while (query.next()) existing << query.value(0).toString();
  }
  QStringList missing;
  for (const TIndex& index : Indexes) {
    bool found = false;
    for (const QString& name : existing) found = found || SameTextIgnoringCase(name, QLatin1String(index.Name));
    if (!found)
      missing << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                     .arg(QLatin1String(index.Name), QLatin1String(index.Table), QLatin1String(index.Columns));
  }
  // Nothing is written, and no lock is taken, when every index exists.
  if (missing.isEmpty()) return true;
  TScopedTransaction step(Connection, TScopedTransaction::TBegin::Immediate);
  if (!Began(step)) return false;
  for (const QString& statement : missing)
    if (!Exec(statement)) return false;
  return Committed(step);
}

QList<TSchemaUpgrade::TColumnInfo> TSchemaUpgrade::Columns(const QString& table, bool* ok) {
  QList<TColumnInfo> columns;
  QSqlQuery query(Connection);
  *ok = query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(table)));
  if (!*ok) {
    Fail(query);
    return columns;
  }
  while (query.next()) {
    TColumnInfo column;
    column.Name = query.value(1).toString();
    column.Type = query.value(2).toString();
    column.NotNull = query.value(3).toInt() != 0;
    // A null default stays a null QString, so RebuildTable can tell "no DEFAULT" from an empty
    // default.
    column.Default = query.value(4).isNull() ? QString() : query.value(4).toString();
    column.PrimaryKeyPosition = query.value(5).toInt();
    columns << column;
  }
  return columns;
}

// Only widens: a column wider than asked is kept. Example: FState Text(2) becomes Text(25), while
// a Text(300) column is left alone.
bool TSchemaUpgrade::WidenColumns(const QString& table, std::initializer_list<TWidening> widenings) {
  bool ok = false;
  QList<TColumnInfo> columns = Columns(table, &ok);
  if (!ok) return false;
  bool changed = false;
  for (TColumnInfo& column : columns)
    for (const TWidening& widening : widenings) {
      if (!SameTextIgnoringCase(column.Name, QLatin1String(widening.Column))) continue;
      // A column without a declared width (plain TEXT, LongText) is already unlimited.
      const int width = Schema::DeclaredWidth(column.Type);
      // A width of 0 means no declared width, and such a column is never given one.
      if (width > 0 && width < widening.Width) {
        column.Type = QStringLiteral("Text(%1)").arg(widening.Width);
        changed = true;
      }
    }
  // When no column needs widening, nothing is locked or rebuilt.
  if (!changed) return true;
  TScopedTransaction step(Connection, TScopedTransaction::TBegin::Immediate);
  return Began(step) && RebuildTable(table, columns) && Committed(step);
}

// SQLite cannot change a column's declared type in place: the table is made again with the
// new types, its rows, keys, indexes and counter carried over, all inside the caller's
// transaction.
bool TSchemaUpgrade::RebuildTable(const QString& table, const QList<TColumnInfo>& columns) {
  // Reads the stored CREATE text and the table's indexes and triggers from sqlite_master. The name
  // is matched without case, and actualName keeps the spelling the file uses.
  QString createdSql;
  QString actualName = table;
  QStringList dependents;  // indexes and triggers made again after the swap
  {
    QSqlQuery query(Connection);
    if (!query.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL")))
      return Fail(query);
    while (query.next()) {
      const QString type = query.value(0).toString();
      if (type == QLatin1String("table") && SameTextIgnoringCase(query.value(1).toString(), table)) {
        actualName = query.value(1).toString();
        createdSql = query.value(3).toString();
      } else if ((type == QLatin1String("index") || type == QLatin1String("trigger")) &&
                 SameTextIgnoringCase(query.value(2).toString(), table)) {
        dependents << query.value(3).toString();
      }
    }
  }
  // Detected from the stored CREATE text, so the rebuilt key keeps or lacks AUTOINCREMENT as
  // before.
  const bool autoIncrement = createdSql.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);

  // The number of key columns decides the form: one key stays inline, several use a table
  // constraint.
  int keyColumns = 0;
  for (const TColumnInfo& column : columns) keyColumns += column.PrimaryKeyPosition > 0 ? 1 : 0;
  QStringList definitions, names;
  QStringList keyNames(keyColumns);
  for (const TColumnInfo& column : columns) {
    QString definition = Quoted(column.Name) + QLatin1Char(' ') + column.Type;
    // An inline single key keeps an INTEGER PRIMARY KEY column acting as the rowid, so copied keys
    // keep their values.
    if (keyColumns == 1 && column.PrimaryKeyPosition > 0)
      definition += autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
    if (column.NotNull) definition += QStringLiteral(" NOT NULL");
    if (!column.Default.isNull()) definition += QStringLiteral(" DEFAULT ") + column.Default;
    definitions << definition;
    names << Quoted(column.Name);
    // PrimaryKeyPosition is 1-based, so the constraint lists the key columns in their original
    // order.
    if (keyColumns > 1 && column.PrimaryKeyPosition > 0) keyNames[column.PrimaryKeyPosition - 1] = Quoted(column.Name);
  }
  if (keyColumns > 1) definitions << QStringLiteral("PRIMARY KEY (%1)").arg(keyNames.join(QStringLiteral(", ")));

  // A failed query, including one caused by a missing sqlite_sequence table, leaves counter
  // invalid.
  QVariant counter;
  {
    QSqlQuery query(Connection);
    query.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"));
    query.addBindValue(actualName);
    // No sqlite_sequence table means no counter has ever been used: nothing to carry over.
    if (query.exec() && query.next()) counter = query.value(0);
  }

  // The copy is built under a temporary name from a fixed prefix, then renamed over the old table
  // once that is dropped.
  const QString rebuilt = QStringLiteral("Arcavo_Rebuild_") + actualName;
  const QString list = names.join(QStringLiteral(", "));
  // Create, copy, drop, rename, in that order. All of it runs inside the caller's transaction, so
  // a failure part way leaves the old table intact after the rollback.
  if (!Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quoted(rebuilt), definitions.join(QStringLiteral(", ")))) ||
      !Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(Quoted(rebuilt), list, Quoted(actualName))) ||
      !Exec(QStringLiteral("DROP TABLE %1").arg(Quoted(actualName))) ||
      !Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quoted(rebuilt), Quoted(actualName))))
    return false;
  // Dropping the old table removed its indexes and triggers, so their saved CREATE statements are
  // run again on the renamed table.
  for (const QString& statement : dependents)
    if (!Exec(statement)) return false;
  // Keys are never reused: the counter goes on from where the old table left it.
  if (counter.isValid()) {
    // The entry becomes the larger of the saved counter and the highest rowid. Example: counter
    // 120 with highest row 95 gives 120, so keys 96 to 120 are never handed out again.
    if (!Exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {actualName}) ||
        !Exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, max(?, coalesce(max(rowid), 0)) FROM %1")
                  .arg(Quoted(actualName)),
              {actualName, counter}))
      return false;
  }
  return true;
}

// A step run on its own is its own transaction; inside UpgradeDatabase it is a savepoint of
// the upgrade's transaction, and a step that fails is undone when its scope ends.
bool TSchemaUpgrade::Began(const TScopedTransaction& step) {
  // Marked before the begin is known to succeed, so a failed step still counts as a change; the
  // chain stops on that failure anyway.
  if (InUpgrade) Changed = true;
  return step.IsActive() || Fail(step.LastError());
}

// A failed commit records its error and returns false.
bool TSchemaUpgrade::Committed(TScopedTransaction& step) { return step.Commit() || Fail(step.LastError()); }

// Without values the SQL runs directly. With values it is prepared and the values are bound in
// order to the ? placeholders.
bool TSchemaUpgrade::Exec(const QString& sql, const QVariantList& values) {
  QSqlQuery query(Connection);
  bool done;
  if (values.isEmpty()) {
    done = query.exec(sql);
  } else {
    done = query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    done = done && query.exec();
  }
  return done || Fail(query);
}

// The Fail overloads always return false, so a call can end a condition chain with || Fail(…).
bool TSchemaUpgrade::Fail(const QSqlError& error) {
  Busy = IsBusy(error);
  Error = error.text();
  return false;
}

// Logs the failed statement before recording its error.
bool TSchemaUpgrade::Fail(const QSqlQuery& failed) {
  LogFailedSql(failed);
  return Fail(failed.lastError());
}

// For errors found by the upgrade itself, which are never Busy.
bool TSchemaUpgrade::Fail(const QString& text) {
  Busy = false;
  Error = text;
  return false;
}
