/*
 * Reads and changes the CustomLabels table and combines it with the message catalogue's template
 * names. Lookups match set names without regard to case or trailing spaces. Each read first checks
 * that the table exists, so a database without it reads as having no custom sets, while a failed
 * read is reported through the error text. Writes find their row by the name exactly as stored,
 * through StoredName, and change it through bound values.
 */
#include "data/labels/voLabelSets.h"

#include <QCollator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>

#include "base/voMessages.h"
#include "base/voCommon.h"
#include "data/db/voSqlLog.h"
#include "data/db/voTransaction.h"
#include "data/labels/voLabelTemplates.h"

namespace {
const QString CustomLabelsTable = QStringLiteral("CustomLabels");

// Whether the file has the custom sets' table; nothing (with the error) when that cannot be
// read, which must not pass for a file without custom sets.
std::optional<bool> HasCustomTable(const QSqlDatabase& db, QString* error) {
  QSqlQuery query(db);
  // COLLATE NOCASE lets a table whose name differs only in case count as well.
  if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name = 'CustomLabels' COLLATE NOCASE")) ||
      !query.next()) {
    const QString failure = LogFailedSql(query);
    if (error) *error = failure;
    return std::nullopt;
  }
  return query.value(0).toInt() > 0;
}
}  // namespace

QStringList CustomLabelSetNames(const QSqlDatabase& db, QString* error) {
  QStringList names;
  const std::optional<bool> exists = HasCustomTable(db, error);
  // No table gives an empty list without touching error; a failed check leaves error as
  // HasCustomTable set it.
  if (!exists || !*exists) return names;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("Select FCollectibles from CustomLabels"))) {
    const QString failure = LogFailedSql(query);
    if (error) *error = failure;
    return names;
  }
  // A row without a name (null or blank) can be neither offered nor asked for by name.
  while (query.next())
    if (!IsBlank(query.value(0).toString())) names << StripTrailingSpaces(query.value(0).toString());
  return names;
}

std::optional<QStringList> ReadCustomLabelSet(const QSqlDatabase& db, const QString& name, QString* error) {
  const std::optional<bool> exists = HasCustomTable(db, error);
  if (!exists || !*exists) return std::nullopt;
  const QString wanted = StripTrailingSpaces(name);
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // All columns are read and each caption column is found by name, so a caption column the table
  // lacks gives CustomCaption an empty text instead of failing.
  if (!query.exec(QStringLiteral("Select * from CustomLabels"))) {
    const QString failure = LogFailedSql(query);
    if (error) *error = failure;
    return std::nullopt;
  }
  const QSqlRecord record = query.record();
  const int nameColumn = record.indexOf(QStringLiteral("FCollectibles"));
  // A table without the name column yields nothing and leaves error untouched.
  if (nameColumn < 0) return std::nullopt;
  while (query.next()) {
    const QVariant stored = query.value(nameColumn);
    if (stored.isNull() || !SameTextIgnoringCase(StripTrailingSpaces(stored.toString()), wanted))
      continue;
    QStringList captions;
    for (const TLabelIndexEntry& entry : LabelIndexTable()) {
      const int column = record.indexOf(QLatin1String(entry.CustomColumn));
      captions << CustomCaption(entry.Index, column < 0 ? QString() : query.value(column).toString());
    }
    return captions;
  }
  return std::nullopt;
}

int ClassifyLabelSetName(const QSqlDatabase& db, const QString& name, QString* error) {
  // Catalogue texts are checked before the database, so a name that is also a template counts as 1
  // even when a custom set carries it, and no database read happens then.
  if (FindMessageNumber(name) >= 0) return 1;
  const QString wanted = StripTrailingSpaces(name);
  const QStringList custom = CustomLabelSetNames(db, error);
  // The names from CustomLabelSetNames are already trimmed, so "Coins  " and "coins" match.
  return std::any_of(custom.begin(), custom.end(),
                     [&](const QString& n) { return SameTextIgnoringCase(n, wanted); })
             ? 2
             : 0;
}

QString ResolveLabelSetName(const QSqlDatabase& db, const QString& name) {
  // A set that could not be looked up keeps its name: it is not known to be missing.
  QString error;
  // For example, "Stamps" with no matching catalogue text or custom set and no read error becomes
  // the Generic text.
  return ClassifyLabelSetName(db, name, &error) == 0 && error.isEmpty() ? GetMessage(GenericTemplateNumber) : name;
}

QStringList LabelSetChoices(const QSqlDatabase& db) {
  QStringList working;
  for (int first : TemplateFirstNumbers())
    if (first != GenericTemplateNumber) working << GetMessage(first);
  // With no error pointer, a failed read of the custom sets simply leaves them out of the choices.
  working << CustomLabelSetNames(db);
  QCollator collator;  // the user's locale, as every list the user reads
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Folded first: in the C locale the collator would otherwise put every capital first.
  std::stable_sort(working.begin(), working.end(), [&](const QString& a, const QString& b) {
    return collator.compare(a.toCaseFolded(), b.toCaseFolded()) < 0;
  });
  // Generic is left out above and prepended after the sort, so it heads the list; the stable sort
  // keeps entries that compare equal in input order, templates before custom sets.
  working.prepend(GetMessage(GenericTemplateNumber));
  return working;
}

// --- writing custom sets ------------------------------------------------------------------

namespace {

TLabelSetWrite Failed(const QString& error) { return {false, error}; }

QString Failure(const QString& what, const QString& detail) {
  // The database's words are appended only when they hold something besides spaces.
  return detail.trimmed().isEmpty() ? what : what + QStringLiteral(" The database reported: ") + detail.trimmed();
}

// The name exactly as stored of the set that matches without regard to case and trailing
// spaces; nothing when there is none.
std::optional<QVariant> StoredName(const QSqlDatabase& db, const QString& name, QString& error) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("Select FCollectibles from CustomLabels"))) {
    error = LogFailedSql(query);
    return std::nullopt;
  }
  const QString wanted = StripTrailingSpaces(name);
  while (query.next()) {
    const QVariant stored = query.value(0);
    // The stored value is returned unchanged, case and trailing spaces included, so "where
    // FCollectibles = ?" hits that very row.
    if (!stored.isNull() && SameTextIgnoringCase(StripTrailingSpaces(stored.toString()), wanted)) return stored;
  }
  return std::nullopt;
}

}  // namespace

QString LabelSetNameRefusal(const QString& name) {
  const QString trimmed = StripTrailingSpaces(name);
  if (IsBlank(trimmed)) return GetMessage(1562);
  // Counted in code points, not UTF-16 units: a character outside the Basic Multilingual Plane
  // counts once toward the 50.
  if (trimmed.toUcs4().size() > LabelSetNameWidth)
    return FormatMessage(1629, trimmed, QString::number(LabelSetNameWidth));
  return {};
}

TLabelSetWrite StoreCustomLabelSet(const QSqlDatabase& db, const QString& name, const QStringList& captions,
                                   bool overwrite, qint64 folderKey) {
  const QString trimmed = StripTrailingSpaces(name);
  if (const QString refusal = LabelSetNameRefusal(trimmed); !refusal.isEmpty()) return Failed(refusal);
  const QString what = QStringLiteral("The labels \"%1\" could not be stored; nothing was changed.").arg(trimmed);
  // Checked before the transaction begins, so a missing table fails without opening one.
  if (!TableExists(db, CustomLabelsTable)) return Failed(what);

  TScopedTransaction transaction(db);
  if (!transaction.IsActive()) return Failed(Failure(what, transaction.LastError().text()));
  QStringList assignments, columns, marks;
  QVariantList values;
  // The assignments, columns, marks and values are all built in the same table order, so each
  // bound value lines up with its column in both the update and the insert.
  for (const TLabelIndexEntry& entry : LabelIndexTable()) {
    assignments << QLatin1String(entry.CustomColumn) + QStringLiteral(" = ?");
    columns << QLatin1String(entry.CustomColumn);
    marks << QStringLiteral("?");
    values << captions.value(entry.Index - 1);
  }
  QSqlQuery write(db);
  if (overwrite) {
    QString error;
    const std::optional<QVariant> stored = StoredName(db, trimmed, error);
    if (!error.isEmpty()) return Failed(Failure(what, error));
    if (!stored) return Failed(QStringLiteral("voitems:  FCollectibles expected but not found"));
    // The row is matched by its stored spelling and keeps it; only the folder below receives the
    // trimmed spelling given here.
    write.prepare(QStringLiteral("Update CustomLabels set %1 where FCollectibles = ?").arg(assignments.join(u", ")));
    for (const QVariant& value : values) write.addBindValue(value);
    write.addBindValue(*stored);
  } else {
    write.prepare(QStringLiteral("Insert into CustomLabels (FCollectibles, %1) values (?, %2)")
                      .arg(columns.join(u", "), marks.join(u", ")));
    write.addBindValue(trimmed);
    for (const QVariant& value : values) write.addBindValue(value);
  }
  if (!write.exec()) return Failed(Failure(what, LogFailedSql(write)));
  // A folder key of 0 or below links no folder.
  if (folderKey > 0) {
    QSqlQuery folder(db);
    folder.prepare(QStringLiteral("Update Folders set FCollectionOf = ? where FFOLDERKEY = ?"));
    folder.addBindValue(trimmed);
    folder.addBindValue(folderKey);
    if (!folder.exec()) return Failed(Failure(what, LogFailedSql(folder)));
    // A folder that no longer exists is a failure too; like every failure after the transaction
    // began, this returns before Commit.
    if (folder.numRowsAffected() != 1)
      return Failed(Failure(what, QStringLiteral("The folder is no longer in the database.")));
  }
  if (!transaction.Commit()) return Failed(Failure(what, transaction.LastError().text()));
  return {true, {}};
}

TLabelSetWrite DeleteCustomLabelSet(const QSqlDatabase& db, const QString& name) {
  // Runs outside any transaction: the lookup and the delete are separate statements.
  const QString what = QStringLiteral("The labels \"%1\" could not be deleted.").arg(StripTrailingSpaces(name));
  if (!TableExists(db, CustomLabelsTable)) return Failed(what);
  QString error;
  const std::optional<QVariant> stored = StoredName(db, name, error);
  if (!error.isEmpty()) return Failed(Failure(what, error));
  if (!stored) return {true, {}};  // already gone
  QSqlQuery query(db);
  query.prepare(QStringLiteral("Delete from CustomLabels where FCollectibles = ?"));
  query.addBindValue(*stored);
  if (!query.exec()) return Failed(Failure(what, LogFailedSql(query)));
  return {true, {}};
}
