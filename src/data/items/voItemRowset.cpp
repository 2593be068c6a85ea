/*
 * Keeps the items of one folder as a list of item keys, and fetches each row only when it is asked
 * for. Rows are read through one prepared query and held in a cache of up to 512 rows keyed by
 * item key. OpenFolder, ApplyWhere, SortItems and RequeryItems all end in Reload, which replaces
 * the keys, the condition and the order together and picks the current row. Edits go through
 * Buffer: EditRecord or AddRecord fill it, the setters change it, SaveRecord checks it and writes
 * a copy, and CancelRecord drops it. Most commands run only in Browse.
 */
#include "data/items/voItemRowset.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <algorithm>
#include <cmath>

#include "base/voMessages.h"
#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "data/db/voTextCompare.h"
#include "data/db/voTransaction.h"
#include "data/items/voItemColumns.h"

namespace {

// Enough rows for a screenful of the grid several times over, and little memory.
constexpr int RowCacheSize = 512;

// Every column in table order, so column i of the row query is column i of a TItemRecord.
QString ColumnList() {
  QStringList names;
  for (int i = 0; i < ItemColumns::Count(); ++i) names << ItemColumns::Name(i);
  return names.join(QStringLiteral(", "));
}

// Every column but the key, in the table's order: what a save writes.
QList<int> WrittenColumns() {
  QList<int> columns;
  for (int i = 0; i < ItemColumns::Count(); ++i)
    if (i != ItemColumns::ItemKey) columns << i;
  return columns;
}

// Example: with the columns A, FItemKey and B it gives "INSERT INTO Items (A, B) VALUES (?, ?)".
// The key is left out, and Post reads the new key back from lastInsertId.
QString InsertSql() {
  QStringList names, marks;
  for (int i : WrittenColumns()) {
    names << ItemColumns::Name(i);
    marks << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO Items (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")),
                                                                   marks.join(QStringLiteral(", ")));
}

// The final ? is the key, which Post binds after every written column.
QString UpdateSql() {
  QStringList sets;
  for (int i : WrittenColumns()) sets << ItemColumns::Name(i) + QStringLiteral(" = ?");
  return QStringLiteral("UPDATE Items SET %1 WHERE FItemKey = ?").arg(sets.join(QStringLiteral(", ")));
}

// A number column's value as a number: stored numbers as they are, text as the user writes it.
std::optional<double> NumberValue(const QVariant& value) {
  // Text goes through ReadNumber. Any other value must convert to a finite double, so NaN and
  // infinity are refused.
  if (value.typeId() == QMetaType::QString) return ReadNumber(value.toString());
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Counts code points, not UTF-16 units, so a character outside the basic plane counts once against
// a column's width.
qsizetype CharacterCount(const QString& text) { return text.toUcs4().size(); }

// The refusals a typed value and a value waiting in the buffer share.
TItemResult NotANumber(const QString& text, const QString& column, const QString& caption) {
  return TItemResult::Failure(
      QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, caption), column);
}
// The words for a row that could not be read, with the database's own.
QString ReadFailure(const QString& error) {
  // An empty error text gives the wording that the row no longer exists.
  return error.isEmpty() ? QStringLiteral("The record could not be read: it no longer exists.")
                         : QStringLiteral("The record could not be read: %1").arg(error);
}

TItemResult TooLong(const QString& text, int width, const QString& column, const QString& caption) {
  // One pass over the template: a caption is never searched for placeholders.
  return TItemResult::Failure(QStringLiteral("The text for '%1' is too long: it holds at most %2 characters, "
                                             "and %3 were typed.")
                                  .arg(caption, QString::number(width), QString::number(CharacterCount(text))),
                              column);
}

QString DatabaseFailure(const QString& what, const QString& detail) {
  // Detail that is only whitespace counts as no detail, so the message ends at the summary.
  return detail.trimmed().isEmpty() ? what : what + QStringLiteral(" The database reported: ") + detail.trimmed();
}

}  // namespace

QString EditStateText(TRowsetState state) {
  switch (state) {
    case TRowsetState::Inactive: return QStringLiteral("Inactive");
    case TRowsetState::Browse: return QStringLiteral("Browse");
    case TRowsetState::Edit: return QStringLiteral("Edit");
    case TRowsetState::Insert: return QStringLiteral("Insert");
  }
  return {};
}

std::optional<TItemCondition> MakeComparison(const QString& column, const QString& op, const QVariant& value) {
  const int index = ItemColumns::IndexOf(column);
  if (index < 0 || !ItemColumns::IsComparisonOperator(op)) return std::nullopt;
  // The spellings come from the fixed lists, never from the caller's text.
  QString knownOp;
  // Every candidate is compared and the last match is kept. The statement thus uses the list's own
  // spelling, so "like" is written as "Like".
  for (const QString& candidate : ItemColumns::ComparisonOperators())
    if (SameTextIgnoringCase(candidate, op)) knownOp = candidate;
  // Example: a column name given in lower case comes out in the table's spelling, followed by the
  // operator and a ? for the bound value.
  return TItemCondition{ItemColumns::Name(index) + QLatin1Char(' ') + knownOp + QStringLiteral(" ?"), {value}};
}

namespace {

bool IsTextColumn(int index) {
  // The user columns other than the three number columns and the date.
  return ItemColumns::IsUserColumn(index) && !ItemColumns::IsNumberColumn(index) && index != ItemColumns::DateAcquired;
}

// The spelling of an operator from the fixed list, or nothing.
std::optional<QString> KnownOperator(const QString& op) {
  for (const QString& candidate : ItemColumns::ComparisonOperators())
    if (candidate != QLatin1String("Like") && candidate == op.trimmed()) return candidate;
  return std::nullopt;
}

}  // namespace

bool FindMatches(const QString& column, const QVariant& stored, const QString& text) {
  const int index = ItemColumns::IndexOf(column);
  // Key columns, unknown names and null stored values never match.
  if (!ItemColumns::IsUserColumn(index) || stored.isNull()) return false;
  const TSqlLiteral literal = BuildSqlLiteral(ItemColumns::Name(index), text);
  // A nonzero code means the text cannot be read for this column, such as a word for a number
  // column, so the column cannot match.
  if (literal.Code != 0) return false;
  if (ItemColumns::IsNumberColumn(index)) {
    const std::optional<double> number = NumberValue(stored);
    return number && *number == literal.Bound.toDouble();
  }
  // Only the day of a stored date takes part, compared with the date read from the text.
  if (index == ItemColumns::DateAcquired) return stored.toString().left(10) == literal.Bound.toString();
  return LikeNoCase(literal.Bound.toString(), stored.toString());
}

QString OrderFor(const QString& column, bool descending) {
  const int index = ItemColumns::IndexOf(column);
  if (index < 0) return {};
  QString order = ItemColumns::Name(index);
  // Text columns sort with the named collation; numbers and the date sort by their stored values.
  if (IsTextColumn(index)) order += QStringLiteral(" COLLATE ") + QLatin1String(TextCollationName);
  if (descending) order += QStringLiteral(" DESC");
  return order;
}

QString ItemOrderSql(const QString& order) {
  const QString key = QStringLiteral("FItemKey");
  if (order.isEmpty()) return key;
  // Equal values keep the order of their keys.
  const QString terms = OrderFor(order.section(QLatin1Char(' '), 0, 0), order.endsWith(QLatin1String(" DESC")));
  return terms.isEmpty() ? key : terms + QStringLiteral(", ") + key;
}

TFilterBuild BuildFilterCondition(const QString& folderClause, const QList<TFilterTerm>& terms) {
  TFilterBuild build;
  QString sql;
  QVariantList parameters;
  for (int t = 0; t < terms.size(); ++t) {
    const TFilterTerm& term = terms[t];
    // Records which term failed and why, and returns build with no Condition set.
    const auto fail = [&](int message) {
      build.FailedTerm = t;
      build.MessageNumber = message;
      return build;
    };
    const int index = ItemColumns::IndexOf(term.Column);
    const std::optional<QString> op = KnownOperator(term.Operator);
    // Message 0 marks a term whose column is not a user column or whose operator is not allowed.
    if (!ItemColumns::IsUserColumn(index) || !op) return fail(0);
    QString connector;
    // The first term needs no connector. Each later term must say AND or OR, in any case and with
    // any spaces around it.
    if (!sql.isEmpty()) {
      const QString word = term.Connector.trimmed().toUpper();
      if (word != QLatin1String("AND") && word != QLatin1String("OR")) return fail(0);
      connector = QLatin1Char(' ') + word + QLatin1Char(' ');
    }
    const QString name = ItemColumns::Name(index);
    const TSqlLiteral literal = BuildSqlLiteral(name, term.Value);
    if (literal.Code != 0) return fail(literal.Code);
    QString comparison;
    if (ItemColumns::IsNumberColumn(index)) {
      comparison = name + QLatin1Char(' ') + *op + QStringLiteral(" ?");
    } else if (index == ItemColumns::DateAcquired) {
      // Stored dates may carry a time; the day is what the user compares.
      comparison = QStringLiteral("substr(%1, 1, 10) %2 ?").arg(name, *op);
    } else if (index == ItemColumns::Comments && (*op == QLatin1String("=") || *op == QLatin1String("<>"))) {
      // For comments, = and <> become LIKE and NOT LIKE against the bound literal. Other operators
      // on comments compare with the collation, as other text does.
      comparison = name + (*op == QLatin1String("=") ? QStringLiteral(" LIKE ?") : QStringLiteral(" NOT LIKE ?"));
    } else {
      comparison = name + QStringLiteral(" COLLATE %1 ").arg(QLatin1String(TextCollationName)) + *op + QStringLiteral(" ?");
    }
    sql += connector + comparison;
    // Comments compare with the value itself except for the containment test.
    parameters << (index == ItemColumns::Comments && !comparison.contains(QLatin1String("LIKE")) ? QVariant(term.Value)
                                                                                               : literal.Bound);
  }
  // The terms are wrapped in parentheses so an OR among them stays inside the folder. Example:
  // folder clause F with the terms a OR b gives "F AND (a OR b)". With no terms the folder clause
  // stands alone.
  build.Condition = TItemCondition{sql.isEmpty() ? folderClause : folderClause + QStringLiteral(" AND (") + sql + QLatin1Char(')'),
                                   parameters};
  return build;
}

// The cache holds at most RowCacheSize rows, since QCache counts each insert as cost 1 by default.
TItemRowset::TItemRowset(TDatabase& database, QObject* parent)
    : QObject(parent), Database(database), Cache(RowCacheSize) {}

TItemRowset::~TItemRowset() = default;

// --- folder, condition and order ------------------------------------------------------------

TItemResult TItemRowset::OpenFolder(qint64 folderKey, const QString& folderName) {
  QSqlDatabase connection = Database.Connection();
  // Only this folder is repaired: every folder gets the same repair when it is opened, and
  // scanning a million items of other folders on each open would be slow. The two look-ups
  // are written apart so that each is a seek in the folder index, not a walk through the folder.
  QSqlQuery repair(connection);
  repair.prepare(QStringLiteral(
      "UPDATE Items SET FRecordNumber = FItemKey WHERE FItemKey IN ("
      "SELECT FItemKey FROM Items WHERE FItemFolderKey = ? AND FRecordNumber IS NULL UNION ALL "
      "SELECT FItemKey FROM Items WHERE FItemFolderKey = ? AND FRecordNumber = 0)"));
  repair.addBindValue(folderKey);
  repair.addBindValue(folderKey);
  // A failure here leaves Folder and the rows shown unchanged.
  if (!repair.exec())
    return TItemResult::Failure(DatabaseFailure(QStringLiteral("The items of this folder could not be numbered."),
                                                LogFailedSql(repair)));

  // Folder is set first because QueryHighestRecordNumber and FolderClause read it. Each failure
  // below puts the old key back.
  const qint64 previousFolder = Folder;
  Folder = folderKey;
  QString error;
  const std::optional<qint64> highest = QueryHighestRecordNumber(error);
  if (!highest) {
    Folder = previousFolder;
    return TItemResult::Failure(DatabaseFailure(QStringLiteral("The items of this folder could not be read."), error));
  }
  // Dropped before the new keys are read, so no row of the previous folder is served from the
  // cache.
  RowQuery.reset();
  Cache.clear();
  if (IsEditing()) {
    // The screen asks about unsaved changes before another folder is opened.
    Buffer = TItemRecord();
    if (State_ == TRowsetState::Insert) Current = CurrentBeforeInsert;
    SetState(TRowsetState::Browse);
  }
  // Ordered by FRecordNumber through ItemOrderSql, starting on the first row.
  const TItemResult loaded = Reload({FolderClause(), {}}, QStringLiteral("FRecordNumber"), 0);
  if (!loaded) {
    Folder = previousFolder;
    return loaded;
  }
  // Set only after a successful load, so a failed open keeps the previous folder's name and
  // numbers.
  Name = folderName;
  Highest = *highest;
  InsertionPoint = 0;
  Buffer = TItemRecord();
  SetState(TRowsetState::Browse);
  // The new folder starts with only its folder clause, so any earlier filter is gone.
  emit FilterRemoved();
  return TItemResult::Success();
}

// Resets every field to the empty state. The rows are reset before the state change, so listeners
// already see no rows when they learn the rowset is Inactive.
void TItemRowset::Close() {
  emit RowsAboutToReset();
  Keys.clear();
  Cache.clear();
  RowQuery.reset();
  Where = {};
  Order.clear();
  Folder = 0;
  Name.clear();
  Highest = 0;
  InsertionPoint = 0;
  Buffer = TItemRecord();
  Current = -1;
  emit RowsReset();
  SetState(TRowsetState::Inactive);
  emit CurrentChanged(Current);
}

QString TItemRowset::FolderClause() const {
  // Example: folder 12 gives "(FItemFolderKey = 12)". The key is an integer, so it is written into
  // the text instead of being bound.
  return QStringLiteral("(FItemFolderKey = %1)").arg(Folder);
}

TItemResult TItemRowset::ApplyWhere(const QString& condition, const QVariantList& parameters) {
  // Re-reading would throw away what is being typed: the buffer is saved or cancelled first.
  if (State_ != TRowsetState::Browse) return TItemResult::Failure({});
  // An empty order makes ReadKeys sort the keys ascending, and keepKey 0 puts the current row back
  // on the first row.
  return Reload({condition, parameters}, QString(), 0);
}

TItemResult TItemRowset::RequeryItems() {
  // Other statements may have changed any row: nothing cached is trusted any more.
  DropRowCache();
  return ApplyWhere(Where.Sql, Where.Parameters);
}

TItemResult TItemRowset::RemoveFilter() {
  const TItemResult result = ApplyWhere(FolderClause());
  if (result) emit FilterRemoved();
  return result;
}

bool TItemRowset::IsFilterOn() const {
  if (Where.Sql.isEmpty()) return false;
  // Spaces and case are ignored, so "( FItemFolderKey = 12 )" still counts as no filter.
  return !SameTextIgnoringCase(RemoveSpaces(Where.Sql), RemoveSpaces(FolderClause()));
}

TItemResult TItemRowset::SortItems(const QString& column, bool descending) {
  const int index = ItemColumns::IndexOf(column);
  // Refused for an unknown column, when no folder is open, or during an edit.
  if (index < 0 || State_ == TRowsetState::Inactive || IsEditing()) return TItemResult::Failure({});
  const QString order = ItemColumns::Name(index) + (descending ? QStringLiteral(" DESC") : QString());
  // KeyAt(Current) keeps the same item current after the re-sort. With no current row it is 0, and
  // the first row is chosen.
  const TItemResult result = Reload(Where, order, KeyAt(Current));
  if (result) {
    // Recorded only after Reload, which clears these whenever the order text changes.
    SortedColumn = ItemColumns::Name(index);
    SortedDescending = descending;
  }
  return result;
}

std::optional<std::vector<qint64>> TItemRowset::FindKeys(const QString& text, const QStringList& columns,
                                                         QString* error) const {
  QStringList terms;
  // The folder key is the first parameter, matching the first ? of the statement.
  QVariantList parameters{Folder};
  for (const QString& column : columns) {
    const int index = ItemColumns::IndexOf(column);
    if (!ItemColumns::IsUserColumn(index)) continue;
    const TSqlLiteral literal = BuildSqlLiteral(ItemColumns::Name(index), text);
    // A text that is no number or no date leaves those columns out.
    if (literal.Code != 0) continue;
    const QString name = ItemColumns::Name(index);
    if (ItemColumns::IsNumberColumn(index)) terms << name + QStringLiteral(" = ?");
    else if (index == ItemColumns::DateAcquired) terms << QStringLiteral("substr(%1, 1, 10) = ?").arg(name);
    else terms << name + QStringLiteral(" LIKE ?");
    parameters << literal.Bound;
  }
  std::vector<qint64> keys;
  // No column can take the text, so the result is an empty list without touching the database.
  if (terms.isEmpty()) return keys;
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  query.prepare(QStringLiteral("SELECT FItemKey FROM Items WHERE FItemFolderKey = ? AND (%1) ORDER BY FItemKey")
                    .arg(terms.join(QStringLiteral(" OR "))));
  for (const QVariant& value : parameters) query.addBindValue(value);
  if (!query.exec()) {
    const QString failure = LogFailedSql(query);
    if (error) *error = failure;
    return std::nullopt;
  }
  while (query.next()) keys.push_back(query.value(0).toLongLong());
  return keys;
}

bool TItemRowset::ReadKeys(const TItemCondition& condition, const QString& order, std::vector<qint64>& keys,
                           QString& error) {
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  QString sql = QStringLiteral("SELECT FItemKey FROM Items WHERE ") + condition.Sql;
  // The natural order is sorted below instead, whichever index the engine used.
  if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + ItemOrderSql(order);
  if (!query.prepare(sql)) {
    error = LogFailedSql(query);
    return false;
  }
  for (const QVariant& value : condition.Parameters) query.addBindValue(value);
  if (!query.exec()) {
    error = LogFailedSql(query);
    return false;
  }
  // Cleared only once the query has run, so a failed prepare or exec leaves the caller's vector as
  // it was.
  keys.clear();
  while (query.next()) keys.push_back(query.value(0).toLongLong());
  // A read error also ends the loop above. This check keeps a partial list from being taken as
  // complete.
  if (query.lastError().isValid()) {
    error = LogFailedSql(query);
    return false;
  }
  // The natural order is the order the items were stored in, whichever index the engine used.
  if (order.isEmpty()) std::sort(keys.begin(), keys.end());
  return true;
}

TItemResult TItemRowset::Reload(const TItemCondition& condition, const QString& order, qint64 keepKey) {
  std::vector<qint64> keys;
  QString error;
  if (!ReadKeys(condition, order, keys, error))
    return TItemResult::Failure(DatabaseFailure(QStringLiteral("The items of this folder could not be read."), error));
  // Everything below runs only after the keys were read, so a failed read leaves the rows shown
  // untouched.
  emit RowsAboutToReset();
  Keys = std::move(keys);
  Where = condition;
  // A different order text means any recorded sorted column no longer describes the rows.
  if (order != Order) {
    SortedColumn.clear();
    SortedDescending = false;
  }
  Order = order;
  // The first row, or -1 when there are no keys, unless keepKey is still among the new keys.
  int current = Keys.empty() ? -1 : 0;
  if (keepKey != 0) {
    const int kept = IndexOfKey(keepKey);
    if (kept >= 0) current = kept;
  }
  Current = current;
  emit RowsReset();
  emit CurrentChanged(Current);
  return TItemResult::Success();
}

std::optional<qint64> TItemRowset::QueryHighestRecordNumber(QString& error) const {
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("SELECT MAX(FRecordNumber) FROM Items WHERE FItemFolderKey = ?"));
  query.addBindValue(Folder);
  if (!query.exec() || !query.next()) {
    error = LogFailedSql(query);
    return std::nullopt;
  }
  // MAX over no rows is NULL, which toLongLong turns into 0. An empty folder therefore reports 0.
  return query.value(0).toLongLong();
}

TTotalsResult TItemRowset::ComputeTotals(const std::function<TTotalsResult(qint64)>& compute) {
  // When compute is empty, ComputeFolderTotals runs on this rowset's database and folder.
  const TTotalsResult totals = compute ? compute(Folder) : ComputeFolderTotals(Database, Folder);
  // The totals stand on their own; a failed re-read keeps the rows shown and is logged.
  if (State_ == TRowsetState::Browse) (void)RequeryItems();
  return totals;
}

// --- rows -------------------------------------------------------------------------------------

int TItemRowset::RecordCount() const {
  // During an insert, the pending new row counts as one more, at position Keys.size().
  return int(Keys.size()) + (State_ == TRowsetState::Insert ? 1 : 0);
}

QString TItemRowset::RecordPositionText() const {
  // Example: current index 4 with 10 keys gives "5 of 10".
  if (Current < 0) return QStringLiteral("0 of 0");
  return QStringLiteral("%1 of %2").arg(Current + 1).arg(RecordCount());
}

qint64 TItemRowset::KeyAt(int index) const {
  // Returns 0 for any index outside the keys, including -1 and the insert row.
  return index >= 0 && index < int(Keys.size()) ? Keys[size_t(index)] : 0;
}

int TItemRowset::IndexOfKey(qint64 itemKey) const {
  // A linear search through the keys, giving -1 when the key is absent.
  const auto found = std::find(Keys.begin(), Keys.end(), itemKey);
  return found == Keys.end() ? -1 : int(found - Keys.begin());
}

TItemRecord TItemRowset::RowAt(int index) const {
  // The row being edited or inserted is shown from the buffer, not from the database.
  if (IsEditing() && index == Current) return Buffer;
  const qint64 key = KeyAt(index);
  if (key == 0) return {};
  if (const TItemRecord* cached = Cache.object(key)) return *cached;
  QString error;
  const std::optional<TItemRecord> row = FetchRow(key, &error);
  if (!row) {
    // Deleted meanwhile, or the read failed: an empty row that says so, never cached, which
    // Edit refuses to start from.
    TItemRecord unread;
    unread.SetValue(ItemColumns::ItemKey, key);
    unread.SetReadError(ReadFailure(error));
    return unread;
  }
  // The cache takes ownership of the new copy and may drop older rows to stay within its size.
  Cache.insert(key, new TItemRecord(*row));
  return *row;
}

std::optional<TItemRecord> TItemRowset::FetchRow(qint64 itemKey, QString* error) const {
  // Prepared once, on first use, and reused for every row until OpenFolder or Close resets it.
  if (!RowQuery) {
    RowQuery = std::make_unique<QSqlQuery>(Database.Connection());
    RowQuery->setForwardOnly(true);
    RowQuery->prepare(QStringLiteral("SELECT %1 FROM Items WHERE FItemKey = ?").arg(ColumnList()));
  }
  QSqlQuery& query = *RowQuery;
  query.bindValue(0, itemKey);
  if (!query.exec() || !query.next()) {
    const QString failure = LogFailedSql(query);
    if (error) *error = failure;
    // finish() releases the result's resources before the next statement runs on the connection.
    query.finish();
    return std::nullopt;
  }
  TItemRecord record;
  for (int i = 0; i < ItemColumns::Count(); ++i) record.SetValue(i, query.value(i));
  query.finish();
  return record;
}

void TItemRowset::DropRowCache() const { Cache.clear(); }

// --- state and record commands ------------------------------------------------------------------

void TItemRowset::SetState(TRowsetState state) {
  // Setting the same state again emits nothing.
  if (State_ == state) return;
  State_ = state;
  emit StateChanged(state);
}

void TItemRowset::SetCurrent(int index) {
  if (Current == index) return;
  Current = index;
  emit CurrentChanged(index);
}

void TItemRowset::AddRecord(bool fillFolderName) {
  if (State_ != TRowsetState::Browse) return;
  Buffer = TItemRecord();
  if (fillFolderName) Buffer.SetValue(ItemColumns::Item, Name);
  // Kept so CancelRecord can return to the row that was current before the insert.
  CurrentBeforeInsert = Current;
  // The row count grows by one, so a reset is signalled around switching to Insert and moving
  // Current to the new last position.
  emit RowsAboutToReset();
  State_ = TRowsetState::Insert;
  Current = int(Keys.size());
  emit RowsReset();
  emit StateChanged(State_);
  emit CurrentChanged(Current);
}

TItemResult TItemRowset::EditRecord(bool fillFolderNameWhenAdding) {
  if (State_ != TRowsetState::Browse) return TItemResult::Failure({});
  // With no rows there is nothing to edit, so editing starts an insert instead.
  if (Keys.empty()) {
    AddRecord(fillFolderNameWhenAdding);
    return TItemResult::Success();
  }
  // Start from what is stored now, not from what was cached when the row was last shown. A row
  // that cannot be read is never edited: a save would write blanks over the stored values.
  QString error;
  const std::optional<TItemRecord> stored = FetchRow(KeyAt(Current), &error);
  if (!stored) {
    // Any cached copy is dropped as well, so the row is shown as unread next time.
    Cache.remove(KeyAt(Current));
    return TItemResult::Failure(ReadFailure(error));
  }
  Buffer = *stored;
  // Stored keeps the values read now, for Untouched to compare against.
  Stored = *stored;
  Cache.insert(stored->ItemKey(), new TItemRecord(*stored));
  SetState(TRowsetState::Edit);
  return TItemResult::Success();
}

TItemResult TItemRowset::SetFieldText(const QString& column, const QString& text) {
  const int index = ItemColumns::IndexOf(column);
  if (!IsEditing() || !ItemColumns::IsUserColumn(index)) return TItemResult::Failure({});
  const QString name = ItemColumns::Name(index);
  QVariant value;
  if (ItemColumns::IsNumberColumn(index)) {
    // Blank text leaves value invalid, which stores null.
    if (!text.trimmed().isEmpty()) {
      const std::optional<double> number = ReadNumber(text);
      if (!number) return NotANumber(text, name, Caption(name));
      value = *number;
    }
  } else if (index == ItemColumns::DateAcquired) {
    if (!text.trimmed().isEmpty()) {
      // A stored ISO date, or a date as the user types one.
      const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
      const TSqlLiteral literal = BuildSqlLiteral(name, text.trimmed());
      // ISO text is tried first. Otherwise the date is read as the user typed it, through
      // BuildSqlLiteral, and a date that cannot be read is refused.
      if (iso.isValid()) value = iso.toString(Qt::ISODate);
      else if (literal.Code == 0) value = literal.Bound;
      else
        return TItemResult::Failure(QStringLiteral("'%1' is not a valid date for field '%2'").arg(text, Caption(name)),
                                    name);
    }
  } else {
    const int width = ItemColumns::MaxLength(index);
    // Example: with width 50, typing 51 characters is refused, unless it is the older stored value
    // written back unchanged.
    if (width > 0 && CharacterCount(text) > width && !Untouched(index, text))
      return TooLong(text, width, name, Caption(name));
    value = text;
  }
  Buffer.SetValue(index, value);
  emit RowChanged(Current);
  return TItemResult::Success();
}

// An older file may hold a value longer than its column now allows; written back unchanged it
// is the user's data, not typing, and must not block the save of another field.
bool TItemRowset::Untouched(int column, const QString& text) const {
  // True only in Edit, only for the row whose values Stored holds, and only when the text equals a
  // non-null stored value.
  return State_ == TRowsetState::Edit && Stored.ItemKey() == Buffer.ItemKey() && !Stored.Value(column).isNull() &&
         Stored.Value(column).toString() == text;
}

TItemResult TItemRowset::SetDateAcquired(const QDate& date) {
  if (!IsEditing()) return TItemResult::Failure({});
  // A valid date is stored as ISO text; an invalid date stores null.
  Buffer.SetValue(ItemColumns::DateAcquired, date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
  emit RowChanged(Current);
  return TItemResult::Success();
}

// Checks values that may have come in without SetFieldText, such as those set through
// SetFieldValue. Nulls are skipped, numbers must read as numbers, and text must fit its width
// unless it is untouched.
TItemResult TItemRowset::ValidateBuffer() const {
  for (int i = 0; i < ItemColumns::Count(); ++i) {
    if (!ItemColumns::IsUserColumn(i)) continue;
    const QVariant value = Buffer.Value(i);
    if (value.isNull()) continue;
    const QString name = ItemColumns::Name(i);
    if (ItemColumns::IsNumberColumn(i)) {
      if (!NumberValue(value)) return NotANumber(value.toString(), name, Caption(name));
      continue;
    }
    const int width = ItemColumns::MaxLength(i);
    const QString text = value.toString();
    if (width > 0 && CharacterCount(text) > width && !Untouched(i, text))
      return TooLong(text, width, name, Caption(name));
  }
  return TItemResult::Success();
}

TItemResult TItemRowset::Post(TItemRecord& record, bool isNew, QString& error) {
  // Built once for the program's run, since the column list does not change.
  static const QString insertSql = InsertSql();
  static const QString updateSql = UpdateSql();
  QSqlQuery query(Database.Connection());
  if (!query.prepare(isNew ? insertSql : updateSql)) {
    error = LogFailedSql(query);
    return TItemResult::Failure({});
  }
  for (int i : WrittenColumns()) {
    QVariant value = record.Value(i);
    // Numbers are stored as REAL whatever form they were given in, read as they were checked.
    if (ItemColumns::IsNumberColumn(i) && !value.isNull()) value = NumberValue(value).value_or(0.0);
    query.addBindValue(value);
  }
  // The key fills the WHERE placeholder of the update, after every written column.
  if (!isNew) query.addBindValue(record.ItemKey());
  if (!query.exec()) {
    error = LogFailedSql(query);
    return TItemResult::Failure({});
  }
  if (isNew) {
    // A new row takes the key the engine assigned, which the cache and the key list then use.
    record.SetValue(ItemColumns::ItemKey, query.lastInsertId().toLongLong());
  } else if (query.numRowsAffected() == 0) {
    // Another command removed the row meanwhile: saying it was saved would be untrue.
    error = QStringLiteral("The item no longer exists in the database.");
    return TItemResult::Failure({});
  }
  return TItemResult::Success();
}

TItemResult TItemRowset::SaveRecord(bool dropFilter) {
  if (!IsEditing()) return TItemResult::Failure({});
  const QString itemText = Buffer.Value(ItemColumns::Item).toString();
  // An empty item text is refused with message 41, naming the FItem column.
  if (itemText.isEmpty())
    return TItemResult::Failure(FormatMessage(41, Caption(QStringLiteral("FItem"))), QStringLiteral("FItem"), 41);
  if (const TItemResult invalid = ValidateBuffer(); !invalid) return invalid;

  const bool isNew = State_ == TRowsetState::Insert;
  // When InsertionPoint is set, it gives the record number. Otherwise a new record gets the
  // highest number plus one (highest 17 gives 18), and an edited record keeps its own number.
  const qint64 pending = InsertionPoint;
  QString error;
  // Numbers and the folder key go into a copy: a failed write leaves the buffer as typed.
  TItemRecord record = Buffer;
  if (pending != 0) {
    record.SetValue(ItemColumns::RecordNumber, pending);
  } else if (isNew) {
    const std::optional<qint64> highest = QueryHighestRecordNumber(error);
    if (!highest)
      return TItemResult::Failure(DatabaseFailure(QStringLiteral("The record could not be saved."), error));
    record.SetValue(ItemColumns::RecordNumber, *highest + 1);
  }
  // The folder key is written on every save, so the row always belongs to the open folder.
  record.SetValue(ItemColumns::ItemFolderKey, Folder);
  // Opened only when SaveRecordWith supplied a second writer. The row and that writer's changes
  // then commit together or not at all.
  std::optional<TScopedTransaction> together;
  if (AlsoWrite) {
    together.emplace(Database.Connection());
    if (!together->IsActive())
      return TItemResult::Failure(
          DatabaseFailure(QStringLiteral("The record could not be saved."), together->LastError().text()));
  }
  if (!Post(record, isNew, error))
    return TItemResult::Failure(DatabaseFailure(QStringLiteral("The record could not be saved."), error));
  if (together) {
    // The writer receives the saved key, which for a new row is the one just assigned. Its
    // non-empty text counts as a failure and skips the commit.
    error = AlsoWrite(record.ItemKey());
    if (error.isEmpty() && !together->Commit()) error = together->LastError().text();
    if (!error.isEmpty())
      return TItemResult::Failure(DatabaseFailure(QStringLiteral("The record could not be saved."), error));
  }

  const qint64 key = record.ItemKey();
  Buffer = TItemRecord();
  // The saved copy replaces any cached row, so the next read shows what was written.
  Cache.insert(key, new TItemRecord(record));
  if (isNew) {
    emit RowsAboutToReset();
    // A saved new row goes to the end of the key list, whatever the current order.
    Keys.push_back(key);
    Current = int(Keys.size()) - 1;
    State_ = TRowsetState::Browse;
    emit RowsReset();
    emit StateChanged(State_);
    emit CurrentChanged(Current);
  } else {
    SetState(TRowsetState::Browse);
    emit RowChanged(Current);
  }
  // Highest is refreshed only when a number may have changed. A failed read keeps the old value,
  // since the record is already saved.
  if (pending != 0 || isNew) {
    QString ignored;
    if (const std::optional<qint64> highest = QueryHighestRecordNumber(ignored)) Highest = *highest;
  }
  // The record is stored; what follows only rearranges the rows shown.
  if (dropFilter) {
    const int row = Current;
    // Stays on the same index after the filter is removed, clamped to the last row.
    if (RemoveFilter()) MoveTo(std::min(row, int(Keys.size()) - 1));
  }
  if (pending != 0) {
    // The record is stored whatever this answers; a failed re-sort keeps the rows shown.
    (void)SortByEntryOrder();
    // The saved row is found again by its key after the re-sort.
    LocateKey(key);
  }
  // Cleared on every successful save, so an insertion point applies to one record only.
  InsertionPoint = 0;
  return TItemResult::Success();
}

void TItemRowset::CancelRecord() {
  InsertionPoint = 0;
  if (State_ == TRowsetState::Insert) {
    Buffer = TItemRecord();
    emit RowsAboutToReset();
    State_ = TRowsetState::Browse;
    // Back to the row that was current before the insert, clamped into the keys, or -1 when there
    // are none.
    Current = Keys.empty() ? -1 : std::clamp(CurrentBeforeInsert, 0, int(Keys.size()) - 1);
    emit RowsReset();
    emit StateChanged(State_);
    emit CurrentChanged(Current);
  } else if (State_ == TRowsetState::Edit) {
    Buffer = TItemRecord();
    SetState(TRowsetState::Browse);
    emit RowChanged(Current);
  }
}

TItemResult TItemRowset::DeleteRecord() {
  if (State_ != TRowsetState::Browse || Current < 0) return TItemResult::Failure({});
  const qint64 key = KeyAt(Current);
  const auto fail = [](const QString& detail) {
    return TItemResult::Failure(DatabaseFailure(QStringLiteral("The item could not be deleted."), detail));
  };
  TScopedTransaction transaction(Database.Connection());
  if (!transaction.IsActive()) return fail(transaction.LastError().text());
  // The pictures go first, then the item, both under the one transaction.
  for (const char* statement : {"DELETE FROM Images WHERE FItemKey = ?", "DELETE FROM Items WHERE FItemKey = ?"}) {
    QSqlQuery query(Database.Connection());
    query.prepare(QLatin1String(statement));
    query.addBindValue(key);
    if (!query.exec()) return fail(LogFailedSql(query));
  }
  if (!transaction.Commit()) return fail(transaction.LastError().text());

  Cache.remove(key);
  emit RowsAboutToReset();
  Keys.erase(Keys.begin() + Current);
  // Deleting the last row moves to the new last one; deleting the only row gives -1.
  if (Current >= int(Keys.size())) Current = int(Keys.size()) - 1;
  emit RowsReset();
  emit CurrentChanged(Current);
  emit ItemDeleted(key);
  return TItemResult::Success();
}

bool TItemRowset::MoveTo(int index) {
  if (State_ != TRowsetState::Browse || Keys.empty()) return false;
  // Example: index -1 goes to 0, and an index past the end goes to the last row. PriorRecord on
  // the first row therefore returns false.
  index = std::clamp(index, 0, int(Keys.size()) - 1);
  if (index == Current) return false;
  SetCurrent(index);
  return true;
}

bool TItemRowset::FirstRecord() { return MoveTo(0); }
bool TItemRowset::PriorRecord() { return MoveTo(Current - 1); }
bool TItemRowset::NextRecord() { return MoveTo(Current + 1); }
bool TItemRowset::LastRecord() { return MoveTo(int(Keys.size()) - 1); }

bool TItemRowset::LocateKey(qint64 itemKey) {
  const int index = IndexOfKey(itemKey);
  if (index < 0) return false;
  MoveTo(index);
  // False when MoveTo did not land on the row, for example outside Browse.
  return Current == index;
}

bool TItemRowset::LocateRecordNumber(qint64 recordNumber) {
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("SELECT FItemKey FROM Items WHERE FItemFolderKey = ? AND FRecordNumber = ?"));
  query.addBindValue(Folder);
  query.addBindValue(recordNumber);
  if (!query.exec()) return false;
  // Tries each matching key in turn. A key may be missing from the current list, for example when
  // a filter has left it out.
  while (query.next())
    if (LocateKey(query.value(0).toLongLong())) return true;
  return false;
}

QString TItemRowset::Caption(const QString& column) const {
  if (Captions) {
    // An empty caption from the callback falls back to the column name.
    const QString caption = Captions(column);
    if (!caption.isEmpty()) return caption;
  }
  return column;
}

TItemResult TItemRowset::SaveRecordWith(const std::function<QString(qint64)>& alsoWrite, bool dropFilter) {
  // AlsoWrite is set only for this one save and cleared afterwards, whatever the result.
  AlsoWrite = alsoWrite;
  const TItemResult result = SaveRecord(dropFilter);
  AlsoWrite = {};
  return result;
}

TItemResult TItemRowset::SetFieldValue(int column, const QVariant& value) {
  // The value is stored as given; ValidateBuffer checks it when the record is saved.
  if (!IsEditing() || !ItemColumns::IsUserColumn(column)) return TItemResult::Failure({});
  Buffer.SetValue(column, value);
  emit RowChanged(Current);
  return TItemResult::Success();
}

TItemResult TItemRowset::RenumberFrom(qint64 point) {
  if (State_ != TRowsetState::Browse) return TItemResult::Failure({});
  const auto fail = [](const QString& detail) {
    return TItemResult::Failure(DatabaseFailure(QStringLiteral("The items could not be renumbered."), detail));
  };
  TScopedTransaction transaction(Database.Connection());
  if (!transaction.IsActive()) return fail(transaction.LastError().text());
  QSqlQuery query(Database.Connection());
  // Every record numbered at or above point moves up one, leaving point free. Example: point 5
  // turns 5, 6, 7 into 6, 7, 8.
  query.prepare(QStringLiteral("UPDATE Items SET FRecordNumber = FRecordNumber + 1 "
                               "WHERE (FRecordNumber >= ?) AND (FItemFolderKey = ?)"));
  query.addBindValue(point);
  query.addBindValue(Folder);
  if (!query.exec()) return fail(LogFailedSql(query));
  if (!transaction.Commit()) return fail(transaction.LastError().text());
  // Cached rows hold the old numbers, so all of them are dropped.
  DropRowCache();
  QString ignored;
  if (const std::optional<qint64> highest = QueryHighestRecordNumber(ignored)) Highest = *highest;
  return TItemResult::Success();
}
