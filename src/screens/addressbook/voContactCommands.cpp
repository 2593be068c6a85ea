/*
 * Carries out the address book's contact commands against TContactStore, keeping the keys of the
 * contacts the current letter tab lets through, the index of the current one, and a copy of its
 * record that holds the pending edits. Each replacement of the key list is wrapped in
 * RowsAboutToReset and RowsReset so a list model can follow it. SetCurrent fetches the record and
 * then asks the view to show it and its position. Database calls run inside a TBusy scope, and
 * failures reach the user through TDesktop with the store's last error.
 */
#include "screens/addressbook/voContactCommands.h"

#include <algorithm>

#include "base/voMessages.h"

namespace {

const QString LastName = QStringLiteral("FLName");

// Marks the view busy for the life of a scope, so the busy state is cleared on every way out of
// the block.
class TBusy {
public:
  explicit TBusy(TContactView& view) : View(view) { View.Busy(true); }
  ~TBusy() { View.Busy(false); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

private:
  TContactView& View;
};

// The tab a last name is listed under besides "Show All".
int TabOf(const QString& lastName) {
  if (lastName.isEmpty()) return ShowAllTab;
  const QChar first = lastName.at(0).toUpper();
  // Only A to Z get a letter tab: "smith" gives 'S', which is tab 18, while a name starting with a
  // digit or an accented letter falls under Show All.
  if (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) return first.unicode() - 'A';
  return ShowAllTab;
}

}  // namespace

QString ContactStateText(TContactState state) {
  switch (state) {
    case TContactState::Browse: return QStringLiteral("Browse");
    case TContactState::Edit: return QStringLiteral("Edit");
    case TContactState::Insert: return QStringLiteral("Insert");
    default: return QStringLiteral("Inactive");
  }
}

QString ContactCaption(const QString& column) {
  static const QHash<QString, QString> captions{
      {"FLNAME", "Last Name"},  {"FFNAME", "First Name"},     {"FADDR1", "Address"},
      {"FADDR2", "Address"},    {"FCITY", "City"},            {"FSTATE", "State"},
      {"FZIP", "Zip Code"},     {"FHOMEPHONE", "Home Phone"}, {"FCELLPHONE", "Cell Phone"},
      {"FHOMEFAX", "FAX"},      {"FEMAIL", "E-Mail"},         {"FCOMPANY", "Company"},
      {"FCOMPADDR1", "Address"}, {"FCOMPADDR2", "Address"},   {"FCOMPCITY", "City"},
      {"FCOMPSTATE", "State"},  {"FCOMPZIP", "Zip Code"},     {"FWORKPHONE", "Business Phone"},
      {"FEXT", "Ext"},          {"FWORKFAX", "FAX"},          {"FWEBPAGE", "Web-Page"},
      {"FCOMMENTS", "Comments"}};
  // The lookup is upper-cased, so "FLName" finds "Last Name"; an unknown column is captioned with
  // its own name.
  return captions.value(column.toUpper(), column);
}

// With no view given, the member NoView, whose hooks do nothing, stands in, so View() never has a
// null screen to call.
TContactBook::TContactBook(TDatabase& database, TDesktop& desktop, TContactView* view, QObject* parent)
    : QObject(parent), Contacts(database), Desktop(desktop), Screen(view ? view : &NoView) {}

void TContactBook::ReportError(const QString& text) { Desktop.MessageBox(text, TMsgKind::Error, TButtons::OK); }

bool TContactBook::Open() {
  // The book becomes Browse before the first read and falls back to Inactive when the read fails,
  // so a failed open leaves it closed.
  SetState(TContactState::Browse);
  if (!Reload(0, 0)) {
    SetState(TContactState::Inactive);
    return false;
  }
  return true;
}

void TContactBook::Close() {
  emit RowsAboutToReset();
  KeyList.clear();
  Current = -1;
  Record = TContactRecord();
  emit RowsReset();
  SetState(TContactState::Inactive);
  View().ShowPosition();
}

bool TContactBook::Reload(int tab, qint64 keepKey) {
  std::optional<std::vector<qint64>> keys;
  {
    TBusy busy(View());
    // The busy scope ends before any error box is shown; on failure the tab, keys and current
    // contact stay as they were.
    keys = Contacts.Keys(tab);
  }
  if (!keys) {
    ReportError(Contacts.LastError());
    return false;
  }
  emit RowsAboutToReset();
  CurrentTab = tab;
  KeyList = std::move(*keys);
  // No index is current between the reset signals; SetCurrent below picks the row afterwards.
  Current = -1;
  emit RowsReset();
  int index = KeyList.empty() ? -1 : 0;
  // With keys {5, 9, 12}, keepKey 12 selects index 2, while keepKey 7 or 0 leaves the first row.
  if (keepKey != 0) {
    const auto found = std::find(KeyList.begin(), KeyList.end(), keepKey);
    if (found != KeyList.end()) index = int(found - KeyList.begin());
  }
  SetCurrent(index);
  return true;
}

bool TContactBook::SelectTab(int tab) {
  if (State_ != TContactState::Browse || tab < 0 || tab > ShowAllTab) return false;
  const bool read = Reload(tab, 0);
  // The commands are refreshed even when the read failed or the tab was refused.
  View().UpdateCommands();
  return read;
}

void TContactBook::SetCurrent(int index) {
  Current = index;
  // The record is cleared first, so a failed fetch or an index of -1 shows an empty contact rather
  // than the previous one.
  Record = TContactRecord();
  if (index >= 0 && index < int(KeyList.size())) {
    if (std::optional<TContactRecord> record = Contacts.Fetch(KeyList[index]))
      Record = *record;
    else
      ReportError(Contacts.LastError());
  }
  emit CurrentChanged(Current);
  View().ShowRecord();
  View().ShowPosition();
}

void TContactBook::SetState(TContactState state) {
  if (State_ == state) return;
  State_ = state;
  emit StateChanged();
}

// AddContact puts Current one past the listed keys, so with 12 keys a new contact reads "13 of
// 13".
int TContactBook::Count() const { return int(KeyList.size()) + (State_ == TContactState::Insert ? 1 : 0); }

QString TContactBook::PositionText() const {
  if (Current < 0) return QStringLiteral("0 of 0");
  return QStringLiteral("%1 of %2").arg(Current + 1).arg(Count());
}

QString TContactBook::SetFieldText(const QString& column, const QString& text, bool phoneMasked) {
  // An empty result means accepted; while browsing nothing is stored, yet empty is still returned.
  if (!IsEditing()) return {};
  QString value = text;
  if (IsPhoneColumn(column)) {
    const std::optional<QString> phone = PhoneValueFromBox(text, phoneMasked);
    if (!phone)
      return FormatMessage(1630, ContactCaption(column));
    value = *phone;
  }
  // The width is checked on the converted value, which is what gets stored.
  const QString tooLong = TContactStore::CheckWidth(column, ContactCaption(column), value);
  if (!tooLong.isEmpty()) return tooLong;
  Record.SetValue(column, value);
  return {};
}

// --- commands ------------------------------------------------------------------------------------

void TContactBook::AddContact() {
  if (State_ != TContactState::Browse) return;
  // Remembered so cancelling an insert returns to the contact shown before it.
  CurrentBeforeInsert = Current;
  SetState(TContactState::Insert);
  Current = int(KeyList.size());
  Record = TContactRecord();
  View().ShowRecord();
  View().FocusField(LastName);
  View().ShowPosition();
  View().UpdateCommands();
}

void TContactBook::EditContact() {
  if (State_ != TContactState::Browse) return;
  // With no contact to edit, Edit turns into Add.
  if (KeyList.empty() || Current < 0) {
    AddContact();
    return;
  }
  SetState(TContactState::Edit);
  View().ShowRecord();
  View().FocusField(LastName);
  View().ShowPosition();
  View().UpdateCommands();
}

bool TContactBook::SaveContact() {
  bool saved = false;
  // The typing is handed over first so the last box typed into is in Record before the last name
  // is checked; a refused box stops the save with nothing stored.
  if (IsEditing() && View().HandOverTyping()) {
    if (Record.Text(LastName).trimmed().isEmpty()) {
      Desktop.MessageBox(GetMessage(36), TMsgKind::Information, TButtons::OK);
      View().FocusField(LastName);
    } else {
      bool stored = false;
      qint64 key = Record.Key;
      {
        TBusy busy(View());
        if (State_ == TContactState::Insert) {
          key = Contacts.Insert(Record);
          // Insert reports failure as key 0.
          stored = key != 0;
        } else {
          stored = Contacts.Update(Record);
        }
      }
      if (!stored) {
        // Everything typed stays, so the user can try again or cancel.
        ReportError(Contacts.LastError());
      } else {
        SetState(TContactState::Browse);
        // The saved contact stays in view: under its letter when the tab shown leaves it out.
        int tab = CurrentTab;
        const QString lastName = Record.Text(LastName);
        // Saving "Brown" while tab A (0) is shown reloads tab B (1) with the saved key current; a
        // name starting with a non-letter switches to Show All, and Show All itself stays.
        if (tab != ShowAllTab && TabOf(lastName) != tab) tab = TabOf(lastName);
        Reload(tab, key);
        View().ResetFieldColours();
        saved = true;
      }
    }
  }
  // These run on every path, including a refused or failed save.
  View().ShowPosition();
  View().UpdateCommands();
  return saved;
}

void TContactBook::CancelContact() {
  if (IsEditing()) {
    const bool inserting = State_ == TContactState::Insert;
    SetState(TContactState::Browse);
    // An insert goes back to the contact before it; an edit fetches the current contact again,
    // dropping the pending changes in Record.
    SetCurrent(inserting ? CurrentBeforeInsert : Current);
  }
  View().ResetFieldColours();
  View().ShowRecord();
  View().ShowPosition();
  View().UpdateCommands();
}

void TContactBook::DeleteContact() {
  if (State_ == TContactState::Browse && Current >= 0) {
    // A contact without a last name is named by what it has instead.
    QString name = Record.Text(LastName);
    if (name.isEmpty()) name = Record.Text(QStringLiteral("FFName"));
    if (name.isEmpty()) name = Record.Text(QStringLiteral("FCompany"));
    if (Desktop.MessageBox(FormatMessage(33, name), TMsgKind::Confirmation, TButtons::YesNo) == TButton::Yes) {
      bool deleted = false;
      {
        TBusy busy(View());
        deleted = Contacts.Delete(Record.Key);
      }
      if (!deleted) {
        ReportError(Contacts.LastError());
      } else {
        const int index = Current;
        // The deleted row's index is kept and clamped: deleting index 4 of 5 contacts leaves index
        // 3 current.
        if (Reload(CurrentTab, 0)) SetCurrent(KeyList.empty() ? -1 : std::min(index, int(KeyList.size()) - 1));
      }
    }
  }
  View().ShowPosition();
  View().UpdateCommands();
}

void TContactBook::Move(TMove move) {
  if (State_ != TContactState::Browse || KeyList.empty()) return;
  int index = Current;
  switch (move) {
    case TMove::First: index = 0; break;
    // Moves clamp at the ends, so Prior on the first row fetches nothing and only refreshes
    // colours and commands.
    case TMove::Prior: index = std::max(0, Current - 1); break;
    case TMove::Next: index = std::min(int(KeyList.size()) - 1, Current + 1); break;
    case TMove::Last: index = int(KeyList.size()) - 1; break;
  }
  if (index != Current) SetCurrent(index);
  View().ResetFieldColours();
  View().UpdateCommands();
}

void TContactBook::MoveTo(int index) {
  // Out-of-range or unchanged indices are ignored without any refresh.
  if (State_ != TContactState::Browse || index < 0 || index >= int(KeyList.size()) || index == Current) return;
  SetCurrent(index);
  View().ResetFieldColours();
  View().UpdateCommands();
}

bool TContactBook::FormCloseQuery() {
  if (!IsEditing()) return true;
  const QString prompt = GetMessage(34);
  // A question set with SetDataChangedQuestion replaces the plain box; Yes closes only when the
  // save succeeds, and Cancel or any other answer keeps the screen open.
  const TButton answer = AskDataChanged ? AskDataChanged(prompt)
                                        : Desktop.MessageBox(prompt, TMsgKind::Confirmation, TButtons::YesNoCancel);
  switch (answer) {
    case TButton::Yes: return SaveContact();
    case TButton::No: CancelContact(); return true;
    default: return false;
  }
}

// --- find --------------------------------------------------------------------------------------

QList<qint64> TContactBook::Search(const QString& text) {
  QList<qint64> hits;
  if (text.isEmpty() || State_ != TContactState::Browse) return hits;
  // The hits are looked for in the whole book, and shown there; the current contact stays
  // current until a hit is shown.
  const qint64 current = Current >= 0 && Current < int(KeyList.size()) ? KeyList[size_t(Current)] : 0;
  // A failed reload has already been reported, so the search returns no hits.
  if (!Reload(ShowAllTab, current)) return hits;
  std::optional<std::vector<qint64>> found;
  {
    TBusy busy(View());
    found = Contacts.Search(text);
  }
  if (!found)
    ReportError(Contacts.LastError());
  else
    hits = QList<qint64>(found->begin(), found->end());
  // Nothing found: the yellow of the last hit would claim a match that is not there.
  if (hits.isEmpty()) View().ResetFieldColours();
  View().UpdateCommands();
  return hits;
}

bool TContactBook::LocateKey(qint64 key) {
  auto found = std::find(KeyList.begin(), KeyList.end(), key);
  if (found == KeyList.end()) {
    // A tab chosen since the search may hide the hit.
    if (CurrentTab == ShowAllTab || !Reload(ShowAllTab, 0)) return false;
    found = std::find(KeyList.begin(), KeyList.end(), key);
    if (found == KeyList.end()) return false;
  }
  SetCurrent(int(found - KeyList.begin()));
  return true;
}

void TContactBook::ShowHit(qint64 key, const QString& text) {
  // A hit deleted since the search is skipped where it stood.
  if (!LocateKey(key)) return;
  View().ResetFieldColours();
  View().HighlightMatches(MatchingColumns(text));
  View().ShowPosition();
}

QStringList TContactBook::MatchingColumns(const QString& text) const {
  QStringList columns;
  if (text.isEmpty()) return columns;
  for (const QString& column : ContactSearchColumns()) {
    const QVariant value = Record.Value(column);
    // Containment ignores case, so "son" matches "Johnson"; null values are skipped.
    if (!value.isNull() && value.toString().toUpper().contains(text.toUpper())) columns << column;
  }
  return columns;
}
