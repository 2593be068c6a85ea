#pragma once
// The record commands of the item screen, free of its windows: opening a folder, adding,
// editing, saving, cancelling, deleting and moving over the item rowset, with every question
// asked through TDesktop. The screen's pages only show what the commands did (through
// TItemRecordView) and forward the user's clicks; tests call the commands directly.
#include <QDate>
#include <QString>
#include <functional>

#include "data/items/voItemRowset.h"
#include "base/TDesktop.h"

// What the record commands ask of whatever shows the record; every hook may do nothing, so
// the commands also run with no screen at all.
class TItemRecordView {
public:
  virtual ~TItemRecordView() = default;
  // Which page is showing: a new record gets the folder's name only where its fields show,
  // and a save from the grid drops the filter.
  virtual bool FieldsShowing() const { return true; }
  virtual bool GridShowing() const { return false; }
  // Hands what the user typed to the rowset; false when a field refused it (already told).
  virtual bool HandOverTyping() { return true; }
  virtual void FocusField(const QString& /*column*/, bool /*selectAll*/) {}
  // A refused first field is mended where the fields are.
  virtual void TurnToFields() {}
  // Around the box that reports a refusal: it takes the focus, which is no reason to hand
  // the typing over again.
  virtual void ReportingRefusal(bool /*reporting*/) {}
  // The hourglass for a database step.
  virtual void Busy(bool /*busy*/) {}
  virtual void FolderOpened(const QString& /*name*/) {}
  virtual void ShowRecord() {}
  virtual void ResetFieldColours() {}
  virtual void HideMainThumbNail() {}
  virtual void ShowMainThumbNail() {}
  virtual void ShowRecordPosition() {}
  virtual void ShowEditState() {}
  virtual void UpdateCommands() {}
  // Before a failure of the totals is reported.
  virtual void TotalsComputed(const TTotalsResult& /*totals*/) {}
};

// The hourglass of a view on every way out of a database step.
class TBusyView {
public:
  explicit TBusyView(TItemRecordView& view) : View(view) { View.Busy(true); }
  ~TBusyView() { View.Busy(false); }
  TBusyView(const TBusyView&) = delete;
  TBusyView& operator=(const TBusyView&) = delete;

private:
  TItemRecordView& View;
};

enum class TRecordMove { First, Prior, Next, Last };

// One row of the filter dialog: whether it takes part, the caption of its field, the
// operator, the value and the joining word toward the next used row.
struct TFilterRow {
  bool Checked = false;
  QString Caption;
  QString Operator = QStringLiteral("=");
  QString Value;
  QString AndOr = QStringLiteral("OR");
};
// Where a refused filter row must be corrected.
enum class TFilterBox { None, Caption, Value, AndOr };
struct [[nodiscard]] TFilterOutcome {
  bool Applied = false;
  int Row = -1;
  TFilterBox Box = TFilterBox::None;
};

class TItemRecordCommands {
public:
  TItemRecordCommands(TItemRowset& items, TDesktop& desktop, TItemRecordView* view = nullptr);

  // The question of message 40; by default a plain box with Yes (save), No (discard) and
  // Cancel. The screen asks with its own dialog.
  void SetDataChangedQuestion(std::function<TButton(const QString& prompt)> ask) { AskDataChanged = std::move(ask); }

  // Loads a folder's items; false (after telling the user) when they could not be read, and
  // the rowset keeps the folder it had.
  bool OpenFolder(qint64 key, const QString& name);

  void AddRecord();
  // On a folder without records it adds one instead.
  void EditRecord();
  // False when the record was refused (message 41 for an empty first field) or could not be
  // stored; it then stays in editing with everything typed.
  bool SaveRecord();
  void CancelRecord();
  // Asks message 33 first; No leaves everything as it was.
  void DeleteRecord();
  // A record being edited is saved first; a refused save keeps it where it is.
  void Move(TRecordMove move);
  void FirstRecord() { Move(TRecordMove::First); }
  void PriorRecord() { Move(TRecordMove::Prior); }
  void NextRecord() { Move(TRecordMove::Next); }
  void LastRecord() { Move(TRecordMove::Last); }
  // A row chosen in the grid, while browsing.
  void MoveTo(int index);
  // The calendar's choice (an invalid date empties the field); false when refused.
  bool SetDateAcquired(const QDate& date);
  // Save, discard or stay when the record holds unsaved changes; true when the screen may close.
  bool FormCloseQuery();
  // The totals of the whole folder; a failure (not a cancel) is reported.
  TTotalsResult ComputeTotals(const std::function<TTotalsResult(qint64 folderKey)>& compute = {});

  // --- sort, filter and find ---------------------------------------------------------------
  // Orders the rows by a column; the current record stays current, the filter stays.
  void SortItems(const QString& column, bool descending);
  void SortByEntryOrder() { SortItems(QStringLiteral("FRecordNumber"), false); }
  // The checked rows, joined by the joining word of the used row before. A row that names no
  // field (55), a date or number that is none (46, 47) is reported and given back with its
  // box; nothing is applied then. No checked row shows the whole folder.
  TFilterOutcome ApplyFilter(const QList<TFilterRow>& rows,
                             const std::function<QString(const QString& caption)>& fieldForLabel);
  void RemoveFilter();
  // A new search of the whole folder (it ends any filter): the keys of the items holding the
  // text in one of the columns. Without a hit the record current before stays current.
  QList<qint64> Search(const QString& text, const QStringList& columns);
  // Makes a hit current; a key no longer in the rows leaves the current record.
  void ShowHit(qint64 key);

  // Shows a refusal's words and puts the focus back into the field to correct.
  void ReportRefusal(const TItemResult& result);

private:
  TItemRecordView& View() { return *Screen; }

  TItemRowset& Items;
  TDesktop& Desktop;
  TItemRecordView NoView;
  TItemRecordView* Screen;
  std::function<TButton(const QString&)> AskDataChanged;
};
