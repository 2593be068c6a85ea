/*
 * Reads and writes the AddBook table of contacts through prepared queries, with every value passed
 * as a bound parameter. Query results come back as optionals; on failure Fail records words for
 * LastError(), usually with the database's detail logged by LogFailedSql. ContactColumns fixes the
 * order used everywhere: Fetch reads columns by position after FKey, and Insert and Update bind
 * values in that same order. TContactRecord keeps values by upper-case column name, so any
 * spelling of a column reaches the same value. Phone helpers convert between ten stored digits and
 * the masked text a box shows.
 */
#include "data/addressbook/voContactStore.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voSchema.h"
#include "data/db/voSqlLog.h"

namespace {

const QString Table = QStringLiteral("AddBook");
// Last names ignoring case, then the order the contacts were added, so equal names keep a
// stable place.
const QString NameOrder = QStringLiteral(" Order by ") + ContactNameOrderSql();

// An empty string is turned into a null string value, so an emptied box stores SQL NULL rather
// than "".
QVariant Stored(const QVariant& value) {
  // An empty box stores nothing, as a new row's untouched columns do.
  if (value.isNull() || value.toString().isEmpty()) return QVariant(QMetaType(QMetaType::QString));
  return value;
}

// Reads the first column of every row. An error met while stepping through the rows discards the
// keys read so far.
std::optional<std::vector<qint64>> ReadKeys(QSqlQuery& query) {
  std::vector<qint64> keys;
  while (query.next()) keys.push_back(query.value(0).toLongLong());
  if (query.lastError().isValid()) return std::nullopt;
  return keys;
}

}  // namespace

// Twenty-two columns; Fetch, Insert and Update depend on this order, so adding or moving a name
// changes all three at once.
const QStringList& ContactColumns() {
  static const QStringList columns{
      QStringLiteral("FLName"),     QStringLiteral("FFName"),     QStringLiteral("FAddr1"),
      QStringLiteral("FAddr2"),     QStringLiteral("FCity"),      QStringLiteral("FState"),
      QStringLiteral("FZip"),       QStringLiteral("FHomePhone"), QStringLiteral("FCellPhone"),
      QStringLiteral("FHomeFax"),   QStringLiteral("FEmail"),     QStringLiteral("FCompany"),
      QStringLiteral("FCompAddr1"), QStringLiteral("FCompAddr2"), QStringLiteral("FCompCity"),
      QStringLiteral("FCompState"), QStringLiteral("FCompZip"),   QStringLiteral("FWorkPhone"),
      QStringLiteral("FExt"),       QStringLiteral("FWorkFax"),   QStringLiteral("FWebPage"),
      QStringLiteral("FComments")};
  return columns;
}

// Twenty columns: the two state columns are not searched.
const QStringList& ContactSearchColumns() {
  // From the last text box to the first, as the form collects them.
  static const QStringList columns{
      QStringLiteral("FWorkFax"),   QStringLiteral("FExt"),       QStringLiteral("FWebPage"),
      QStringLiteral("FCompZip"),   QStringLiteral("FCompCity"),  QStringLiteral("FCompAddr2"),
      QStringLiteral("FCompAddr1"), QStringLiteral("FCompany"),   QStringLiteral("FCellPhone"),
      QStringLiteral("FWorkPhone"), QStringLiteral("FComments"),  QStringLiteral("FEmail"),
      QStringLiteral("FHomeFax"),   QStringLiteral("FHomePhone"), QStringLiteral("FZip"),
      QStringLiteral("FCity"),      QStringLiteral("FAddr2"),     QStringLiteral("FAddr1"),
      QStringLiteral("FLName"),     QStringLiteral("FFName")};
  return columns;
}

bool IsPhoneColumn(const QString& column) {
  static const QStringList phones{QStringLiteral("FHomePhone"), QStringLiteral("FHomeFax"),
                                  QStringLiteral("FWorkPhone"), QStringLiteral("FWorkFax"),
                                  QStringLiteral("FCellPhone")};
  // The match ignores case, e.g. "FHOMEPHONE" counts.
  return phones.contains(column, Qt::CaseInsensitive);
}

int ContactColumnWidth(const QString& column) { return Schema::CurrentWidth(Table, column); }

// --- the record ------------------------------------------------------------------------------

QVariant TContactRecord::Value(const QString& column) const { return Values.value(column.toUpper()); }

void TContactRecord::SetValue(const QString& column, const QVariant& value) { Values.insert(column.toUpper(), value); }

// --- phone numbers -----------------------------------------------------------------------------

namespace {
bool TenDigits(const QString& text) {
  static const QRegularExpression ten(QStringLiteral("^[0-9]{10}$"));
  return ten.match(text).hasMatch();
}
}  // namespace

// An empty value takes the mask too, so a new number can be typed into it.
bool PhoneTakesMask(const QString& stored) { return stored.isEmpty() || TenDigits(stored); }

QString PhoneDisplayText(const QString& stored) {
  if (!TenDigits(stored)) return stored;
  // E.g. "5551234567" is shown as "(555) 123-4567".
  return QStringLiteral("(%1) %2-%3").arg(stored.left(3), stored.mid(3, 3), stored.mid(6));
}

// Only digits are kept from a masked box, e.g. "(555) 123-45__" keeps nine digits and is refused,
// while a box with no digits stores empty.
std::optional<QString> PhoneValueFromBox(const QString& text, bool masked) {
  if (!masked) return text;
  QString digits;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  if (digits.isEmpty()) return QString();
  if (digits.size() == 10) return digits;
  return std::nullopt;
}

// --- the store ---------------------------------------------------------------------------------

TContactStore::TContactStore(TDatabase& database) : Database(database) {}

// Always returns false, so a bool method can return its call directly. Error is mutable because
// const read methods report through it too.
bool TContactStore::Fail(const QString& what, const QString& detail) const {
  Error = detail.trimmed().isEmpty() ? what : what + QStringLiteral(" The database reported: ") + detail.trimmed();
  return false;
}

QString ContactNameOrderSql() { return QStringLiteral("FLName COLLATE NOCASE, FKey"); }

std::optional<qint64> TContactStore::CountAll() const {
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  // A query that runs but gives no row also counts as a failure.
  if (query.exec(QStringLiteral("Select Count(*) From AddBook")) && query.next()) return query.value(0).toLongLong();
  Fail(QStringLiteral("The address book could not be read."), LogFailedSql(query));
  return std::nullopt;
}

std::optional<std::vector<qint64>> TContactStore::Keys(int tab) const {
  // A tab outside 0 to 26 gives an empty list, not an error.
  if (tab < 0 || tab > ShowAllTab) return std::vector<qint64>{};
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  if (tab == ShowAllTab) {
    query.prepare(QStringLiteral("Select FKey From AddBook") + NameOrder);
  } else {
    // The first letter, whatever its case: "d" and "D" are both under "D".
    query.prepare(QStringLiteral("Select FKey From AddBook Where FLName Like ?") + NameOrder);
    // The tab number counts from 'A', e.g. tab 3 binds "D%".
    query.addBindValue(QString(QChar(QLatin1Char('A').unicode() + tab)) + QLatin1Char('%'));
  }
  std::optional<std::vector<qint64>> keys;
  if (query.exec()) keys = ReadKeys(query);
  if (!keys) Fail(QStringLiteral("The address book could not be read."), LogFailedSql(query));
  return keys;
}

std::optional<std::vector<qint64>> TContactStore::Search(const QString& text) const {
  QStringList terms;
  QVariantList values;
  // None of the searched columns is a date or number column, so BuildSqlLiteral never refuses one
  // of them. FComments gets a "%text%" pattern; the others bind the text itself.
  for (const QString& column : ContactSearchColumns()) {
    const TSqlLiteral literal = BuildSqlLiteral(column, text);
    if (literal.Code != 0) continue;
    terms << column + QStringLiteral(" Like ?");
    values << literal.Bound;
  }
  // Reached only if every column was refused; then no query is run.
  if (terms.isEmpty()) return std::vector<qint64>{};
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  // Terms and bound values are built in step, so the n-th "?" receives the n-th value. An empty
  // search text matches only empty strings, except in the comments, where "%%" matches any comment
  // that is not null.
  query.prepare(QStringLiteral("Select FKey From AddBook Where ") + terms.join(QStringLiteral(" or ")) + NameOrder);
  for (const QVariant& value : values) query.addBindValue(value);
  std::optional<std::vector<qint64>> keys;
  if (query.exec()) keys = ReadKeys(query);
  if (!keys) Fail(QStringLiteral("The address book could not be searched."), LogFailedSql(query));
  return keys;
}

std::optional<TContactRecord> TContactStore::Fetch(qint64 key) const {
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  query.prepare(QStringLiteral("Select FKey, ") + ContactColumns().join(QStringLiteral(", ")) +
                QStringLiteral(" From AddBook Where FKey = ?"));
  query.addBindValue(key);
  // A key with no row is no SQL error, so the message then carries no database detail.
  if (!query.exec() || !query.next()) {
    Fail(QStringLiteral("The contact could not be read."), query.lastError().isValid() ? LogFailedSql(query) : QString());
    return std::nullopt;
  }
  TContactRecord record;
  record.Key = query.value(0).toLongLong();
  // Column i of the list sits at position i + 1, after FKey.
  for (int i = 0; i < ContactColumns().size(); ++i) record.SetValue(ContactColumns()[i], query.value(i + 1));
  return record;
}

std::optional<QHash<qint64, TContactName>> TContactStore::Names(const std::vector<qint64>& keys) const {
  QHash<qint64, TContactName> names;
  // An empty key list returns an empty map without running any query, since "in ()" is no valid
  // list.
  if (keys.empty()) return names;
  QStringList marks;
  for (size_t i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  query.prepare(QStringLiteral("Select FKey, FLName, FFName From AddBook Where FKey in (") +
                marks.join(QLatin1Char(',')) + QLatin1Char(')'));
  // A key given twice matches one row and ends up once in the map.
  for (qint64 key : keys) query.addBindValue(key);
  if (!query.exec()) {
    Fail(QStringLiteral("The address book could not be read."), LogFailedSql(query));
    return std::nullopt;
  }
  while (query.next()) {
    const qint64 key = query.value(0).toLongLong();
    names.insert(key, {key, query.value(1).toString(), query.value(2).toString()});
  }
  return names;
}

QString TContactStore::CheckWidth(const QString& column, const QString& caption, const QString& text) {
  const int width = ContactColumnWidth(column);
  // Characters are counted as code points, so a character outside the Basic Multilingual Plane
  // counts once, e.g. 35 typed into a 30-wide column gives the message with 30 and 35.
  const qsizetype typed = text.toUcs4().size();
  // A width of 0 or less never produces a message.
  if (width <= 0 || typed <= width) return {};
  return QStringLiteral("The text for '%1' is too long: it holds at most %2 characters, and %3 were typed.")
      .arg(caption, QString::number(width), QString::number(typed));
}

qint64 TContactStore::Insert(const TContactRecord& record) {
  QStringList marks;
  for (int i = 0; i < ContactColumns().size(); ++i) marks << QStringLiteral("?");
  QSqlQuery query(Database.Connection());
  // FKey is not among the inserted columns; the database assigns it and record.Key is ignored.
  query.prepare(QStringLiteral("Insert into AddBook (") + ContactColumns().join(QStringLiteral(", ")) +
                QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
  for (const QString& column : ContactColumns()) query.addBindValue(Stored(record.Value(column)));
  if (!query.exec()) {
    Fail(QStringLiteral("The contact could not be stored."), LogFailedSql(query));
    return 0;
  }
  // The new row's key comes from the driver's last insert id.
  return query.lastInsertId().toLongLong();
}

bool TContactStore::Update(const TContactRecord& record) {
  QStringList sets;
  for (const QString& column : ContactColumns()) sets << column + QStringLiteral(" = ?");
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("Update AddBook Set ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(" Where FKey = ?"));
  for (const QString& column : ContactColumns()) query.addBindValue(Stored(record.Value(column)));
  // The key is bound last, to match the trailing "Where FKey = ?".
  query.addBindValue(record.Key);
  if (!query.exec()) return Fail(QStringLiteral("The contact could not be stored."), LogFailedSql(query));
  // No affected row means the key is gone, and the message then has no database detail.
  if (query.numRowsAffected() != 1)
    return Fail(QStringLiteral("The contact could not be stored: it is no longer in the address book."), {});
  return true;
}

bool TContactStore::Delete(qint64 key) {
  QSqlQuery query(Database.Connection());
  query.prepare(QStringLiteral("Delete From AddBook Where FKey = ?"));
  query.addBindValue(key);
  // A key that matches no row still counts as success.
  if (!query.exec()) return Fail(QStringLiteral("The contact could not be deleted."), LogFailedSql(query));
  return true;
}
