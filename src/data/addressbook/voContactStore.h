#pragma once
// The contacts of the address book (table ADDBOOK) as plain data: which contacts a letter tab
// or a search lets through, one contact's row, and storing and deleting a contact. Every value
// a user typed reaches SQL bound; every failure is logged and described in LastError() in
// words a user can read, and leaves the table as it was.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class TDatabase;

// The letter tabs: 0 "A" ... 25 "Z", then "Show All".
inline constexpr int ContactLetterTabs = 26;
inline constexpr int ShowAllTab = 26;

// The columns the screen shows, in its keyboard order (FTITLE is never shown).
const QStringList& ContactColumns();
// The columns a search looks in: every text box, not the state boxes.
const QStringList& ContactSearchColumns();
// The five phone columns.
bool IsPhoneColumn(const QString& column);
// Characters the column holds (0 when it has no width).
int ContactColumnWidth(const QString& column);

// The ORDER BY terms of every list of contacts: last names ignoring case, then by key, so
// equal names keep a stable place.
QString ContactNameOrderSql();

// One ADDBOOK row as the screen sees it; a column never set reads as null.
class TContactRecord {
public:
  qint64 Key = 0;  // 0 for a contact not stored yet
  QVariant Value(const QString& column) const;
  QString Text(const QString& column) const { return Value(column).toString(); }
  void SetValue(const QString& column, const QVariant& value);
  friend bool operator==(const TContactRecord&, const TContactRecord&) = default;

private:
  QHash<QString, QVariant> Values;  // by upper-case column name
};

// What the list beside the form shows of a contact.
struct TContactName {
  qint64 Key = 0;
  QString LastName;
  QString FirstName;
};

// --- phone numbers ---------------------------------------------------------------------------
// Ten digits are shown as "(555) 123-4567"; anything else that is stored (a number from
// abroad, an extension, older data) is shown as it is and needs no mask.
bool PhoneTakesMask(const QString& stored);
QString PhoneDisplayText(const QString& stored);
// What a phone box's text stores. With the mask: no digits store nothing, ten digits store
// the ten digits, anything in between is refused (nothing). Without the mask the text is kept
// as typed.
std::optional<QString> PhoneValueFromBox(const QString& text, bool masked);

class TContactStore {
public:
  explicit TContactStore(TDatabase& database);

  // Keys in last-name order (ignoring case, then by key) of the contacts a tab shows: those
  // whose last name starts with the tab's letter, ignoring case, or every contact for
  // "Show All". Nothing (with LastError()) when the table cannot be read.
  std::optional<std::vector<qint64>> Keys(int tab) const;
  // Keys, in last-name order, of the contacts where any searched column is the text (ignoring
  // case), or whose comments contain it. "%" and "_" act as wildcards.
  std::optional<std::vector<qint64>> Search(const QString& text) const;
  // How many contacts the book holds, whatever tab is shown.
  std::optional<qint64> CountAll() const;
  std::optional<TContactRecord> Fetch(qint64 key) const;
  // The names of some contacts, by key; missing keys are simply absent.
  std::optional<QHash<qint64, TContactName>> Names(const std::vector<qint64>& keys) const;

  // A value longer than its column: the words to show, or empty when it fits.
  static QString CheckWidth(const QString& column, const QString& caption, const QString& text);

  // Stores a new contact; its key, or 0 when nothing was stored.
  [[nodiscard]] qint64 Insert(const TContactRecord& record);
  [[nodiscard]] bool Update(const TContactRecord& record);
  [[nodiscard]] bool Delete(qint64 key);

  QString LastError() const { return Error; }

private:
  bool Fail(const QString& what, const QString& detail) const;

  TDatabase& Database;
  mutable QString Error;
};
