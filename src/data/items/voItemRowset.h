#pragma once
// The item rowset: the items of the open folder, as far as the condition in force lets them
// through, in the order in force. It is the one set of rows that the item screen, the View
// All grid, find, filter, sort, totals, copy and paste work on.
//
// A folder may hold 100,000 items, so the rowset keeps only the ordered list of item keys and
// reads whole rows when they are asked for, through a small cache. Conditions and orders are
// SQL built from the program's fixed lists; every value typed by a user is a bound parameter.
#include <QCache>
#include <QDate>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/items/voItemRecord.h"
#include "data/items/voTotals.h"

class TDatabase;

enum class TRowsetState { Inactive, Browse, Edit, Insert };

// "Inactive", "Browse", "Edit" or "Insert", as the status line shows the state.
QString EditStateText(TRowsetState state);

// What a command did. A refusal or failure carries the words to show the user, the catalogue
// number when the words come from the catalogue (41), and the column the user must correct.
// A command that was simply not possible in the current state fails without words.
struct [[nodiscard]] TItemResult {
  bool Ok = true;
  int MessageNumber = 0;
  QString Message;
  QString Column;

  explicit operator bool() const { return Ok; }
  static TItemResult Success() { return {}; }
  static TItemResult Failure(const QString& message, const QString& column = {}, int messageNumber = 0) {
    return {false, messageNumber, message, column};
  }
};

// A WHERE condition without the word "Where": SQL text with "?" placeholders, and the values
// bound to them in order.
struct TItemCondition {
  QString Sql;
  QVariantList Parameters;
};

// "column operator ?" with the value bound; nothing when the column is not an ITEMS column or
// the operator is not one of the fixed comparison operators.
std::optional<TItemCondition> MakeComparison(const QString& column, const QString& op, const QVariant& value);

// One row of a filter as the user typed it: the column, one of "=", ">", "<", ">=", "<=",
// "<>", the value, and "AND" or "OR" joining it to the row before (ignored on the first).
struct TFilterTerm {
  QString Column;
  QString Operator;
  QString Value;
  QString Connector;
};
// The condition of a filter: the folder clause, then the terms in brackets. Numbers compare as
// numbers, dates on their ISO date part, text without regard to case; a comments row with
// "=" or "<>" asks whether the comments contain the value. Failure names the term and why:
// message 46 (a date that is no date), 47 (a number that is no number), or 0 for a column,
// operator or joining word outside the fixed lists.
struct [[nodiscard]] TFilterBuild {
  std::optional<TItemCondition> Condition;
  int FailedTerm = -1;
  int MessageNumber = 0;
};
TFilterBuild BuildFilterCondition(const QString& folderClause, const QList<TFilterTerm>& terms);
// Whether a stored value is one Find finds for the text, by the rule FindKeys applies in SQL:
// the screen marks the fields of a hit with it.
bool FindMatches(const QString& column, const QVariant& stored, const QString& text);
// The ORDER BY text of a sort on a column: text without regard to case; empty for a column
// outside ITEMS.
QString OrderFor(const QString& column, bool descending);
// The ORDER BY terms that put a rowset's rows in an order ("FItem DESC", or empty for the
// natural order): that order, then the keys, so the order is the same on every run.
QString ItemOrderSql(const QString& order);

class TItemRowset : public QObject {
  Q_OBJECT

public:
  explicit TItemRowset(TDatabase& database, QObject* parent = nullptr);
  ~TItemRowset() override;

  // --- folder, condition and order ---------------------------------------------------------

  // Gives the folder's unnumbered items their key as number, then reads the folder unfiltered
  // in data-entry order with the first row current. Any unsaved buffer is dropped.
  TItemResult OpenFolder(qint64 folderKey, const QString& folderName = {});
  // Back to Inactive, dropping rows and prepared statements (before the database closes).
  void Close();

  qint64 FolderKey() const { return Folder; }
  QString FolderName() const { return Name; }
  // "(FItemFolderKey = 12)".
  QString FolderClause() const;
  // The condition in force; empty until a folder is opened.
  QString CurrentWhere() const { return Where.Sql; }
  QVariantList CurrentParameters() const { return Where.Parameters; }
  TItemCondition CurrentCondition() const { return Where; }
  // The ORDER BY terms of the order in force, for statements that read the rows as shown.
  QString CurrentOrderSql() const { return ItemOrderSql(Order); }
  // Re-reads the rowset with a new condition: any order is dropped, the first row is current.
  // Only while browsing; on failure the rows and condition in force stay.
  TItemResult ApplyWhere(const QString& condition, const QVariantList& parameters = {});
  TItemResult ApplyWhere(const TItemCondition& condition) { return ApplyWhere(condition.Sql, condition.Parameters); }
  // Re-reads the rowset with the condition in force (after other statements changed items).
  TItemResult RequeryItems();
  // The whole folder again; tells the filter dialog to uncheck its rows (FilterRemoved).
  TItemResult RemoveFilter();
  // True when the condition in force narrows the folder; an order never counts.
  bool IsFilterOn() const;

  // Orders the open rowset; the current record stays current. The column must be an ITEMS
  // column; equal values keep the order of their keys.
  TItemResult SortItems(const QString& column, bool descending);
  TItemResult SortByEntryOrder() { return SortItems(QStringLiteral("FRecordNumber"), false); }
  // The order in force: empty for the database's natural order, else e.g. "FItem DESC".
  QString OrderBy() const { return Order; }
  // The column sorted on and the direction; an empty column for the natural order.
  QString SortColumn() const { return SortedColumn; }
  bool SortDescending() const { return SortedDescending; }

  // The keys of the folder's items that hold the text in one of the columns, in key order:
  // a text column when its whole value matches (without regard to ASCII case; "%" and "_"
  // are wildcards), the comments when they contain it, a number column when the text is a
  // number equal to it, the date when the text is that date. Nothing when the query failed.
  std::optional<std::vector<qint64>> FindKeys(const QString& text, const QStringList& columns,
                                              QString* error = nullptr) const;

  // The totals of the whole open folder (a filter does not narrow them); afterwards the
  // rowset is re-read with the condition in force, so the first row is current again.
  // `compute` may run them elsewhere (off the window's thread); by default they run here.
  TTotalsResult ComputeTotals(const std::function<TTotalsResult(qint64 folderKey)>& compute = {});

  // --- record numbers -----------------------------------------------------------------------

  // The highest FRecordNumber among the folder's items; 0 for an empty folder.
  qint64 HighestRecordNumber() const { return Highest; }
  // The number the record being inserted will take; 0 when no insertion is pending. The
  // insert command shifts the numbers itself, then sets this and adds the record.
  qint64 PendingInsertionPoint() const { return InsertionPoint; }
  void SetPendingInsertionPoint(qint64 recordNumber) { InsertionPoint = recordNumber; }
  bool EditingExistingRecord() const { return State_ == TRowsetState::Edit; }

  // --- rows ---------------------------------------------------------------------------------

  // Rows of the rowset, counting a new row while one is being entered.
  int RecordCount() const;
  // 0-based index of the current row, -1 when there is none.
  int CurrentIndex() const { return Current; }
  // "3 of 17"; "0 of 0" when there is no current row.
  QString RecordPositionText() const;
  // The whole row at an index (the edit buffer for the row being edited or entered); an empty
  // record outside the rows, and one carrying ReadError() when the row could not be read.
  TItemRecord RowAt(int index) const;
  qint64 KeyAt(int index) const;
  int IndexOfKey(qint64 itemKey) const;
  // The current row as the fields show it: the buffer while editing.
  TItemRecord CurrentRecord() const { return RowAt(Current); }
  QVariant FieldValue(const QString& column) const { return CurrentRecord().Value(column); }
  // Forgets every cached row, so the next read comes from the database.
  void DropRowCache() const;

  // --- state and record commands --------------------------------------------------------------

  TRowsetState State() const { return State_; }
  bool IsEditing() const { return State_ == TRowsetState::Edit || State_ == TRowsetState::Insert; }

  // Appends an empty row and starts entering it; FItem gets the folder's name when asked.
  void AddRecord(bool fillFolderName = true);
  // Starts editing the current row as it is stored now; on a folder without rows it adds one
  // instead. A row that cannot be read is refused with the database's words.
  TItemResult EditRecord(bool fillFolderNameWhenAdding = true);
  // What the user typed into a field, checked as the field is left: a number field takes
  // only a number (or nothing), a text field no more than its column holds. A refused value
  // leaves the buffer as it was. Nothing changes while browsing.
  TItemResult SetFieldText(const QString& column, const QString& text);
  // The calendar's choice; an invalid date empties the field.
  TItemResult SetDateAcquired(const QDate& date);
  // Stores the buffer. A new record is numbered one above the folder's highest (or takes the
  // pending insertion point) and every record gets the open folder's key. A refusal (empty
  // FItem, message 41 under the caption of FItem) or a database failure keeps the record in
  // editing with everything typed. With dropFilter the filter is removed after the write and
  // the same row number made current again (a save from the grid).
  TItemResult SaveRecord(bool dropFilter = false);
  // Saves as SaveRecord does and, in the same transaction, runs alsoWrite with the stored
  // item's key; its non-empty answer (the words of a failure) undoes the whole save.
  TItemResult SaveRecordWith(const std::function<QString(qint64 itemKey)>& alsoWrite, bool dropFilter = false);
  // A value as it is stored (a number, an ISO date text, null or text) put into the record
  // being edited or entered, unconverted. Only user columns, only while editing.
  TItemResult SetFieldValue(int column, const QVariant& value);
  // Moves every item of the open folder numbered point or higher one number up, filtered out
  // or not, in one transaction. Only while browsing; the rows are not re-read.
  TItemResult RenumberFrom(qint64 point);
  // Drops the changes; a new row disappears and the row current before it is current again.
  void CancelRecord();
  // Deletes the current item together with its picture rows, in one transaction; the next
  // row (or the previous one at the end) becomes current. Only while browsing.
  TItemResult DeleteRecord();

  // Moving past either end leaves the row where it is; false when nothing moved. Only while
  // browsing: an open buffer is saved or cancelled first.
  bool FirstRecord();
  bool PriorRecord();
  bool NextRecord();
  bool LastRecord();
  bool MoveTo(int index);
  bool LocateKey(qint64 itemKey);
  bool LocateRecordNumber(qint64 recordNumber);

  // Where the rowset takes field captions for its messages (the labels of the folder's label
  // set); column names until the screen sets one.
  void SetCaptionSource(std::function<QString(const QString& column)> source) { Captions = std::move(source); }
  QString Caption(const QString& column) const;

signals:
  // Around every change of which rows there are or of their order (a grid model resets).
  void RowsAboutToReset();
  void RowsReset();
  // The data of one row changed (saved, or typed into the buffer).
  void RowChanged(int index);
  void CurrentChanged(int index);
  void StateChanged(TRowsetState state);
  // The filter was removed: the filter dialog unchecks its rows.
  void FilterRemoved();
  // An item and its picture rows were deleted: the picture list of the screen empties.
  void ItemDeleted(qint64 itemKey);

private:
  // Reads the keys for a condition and order; false (with the error) leaves everything as it was.
  bool ReadKeys(const TItemCondition& condition, const QString& order, std::vector<qint64>& keys, QString& error);
  TItemResult Reload(const TItemCondition& condition, const QString& order, qint64 keepKey);
  std::optional<TItemRecord> FetchRow(qint64 itemKey, QString* error = nullptr) const;
  std::optional<qint64> QueryHighestRecordNumber(QString& error) const;
  TItemResult ValidateBuffer() const;
  bool Untouched(int column, const QString& text) const;
  TItemResult Post(TItemRecord& record, bool isNew, QString& error);
  void SetState(TRowsetState state);
  void SetCurrent(int index);

  TDatabase& Database;
  qint64 Folder = 0;
  QString Name;
  TItemCondition Where;
  QString Order;
  QString SortedColumn;
  bool SortedDescending = false;
  std::vector<qint64> Keys;
  int Current = -1;
  int CurrentBeforeInsert = -1;
  TRowsetState State_ = TRowsetState::Inactive;
  TItemRecord Buffer;
  TItemRecord Stored;  // the row as read when editing began
  qint64 Highest = 0;
  qint64 InsertionPoint = 0;
  std::function<QString(const QString&)> Captions;
  std::function<QString(qint64)> AlsoWrite;  // set only during SaveRecordWith

  mutable QCache<qint64, TItemRecord> Cache;
  mutable std::unique_ptr<QSqlQuery> RowQuery;
};
