/*
 * Carries out the item screen's record commands on a TItemRowset, asks and reports through
 * TDesktop, and shows results through a TItemRecordView. When no view is given, it uses a view
 * whose hooks do nothing. Database steps such as opening, saving, deleting, sorting, filtering and
 * searching run inside a TBusyView block, which ends before any message box appears. Refusals go
 * through ReportRefusal, which shows the message and focuses the column to correct. Moves and grid
 * choices first save a record being edited and stop if that save is refused.
 */
#include "screens/items/voItemRecordCommands.h"

#include "base/voMessages.h"
#include "data/items/voItemColumns.h"
#include "base/voCommon.h"

TItemRecordCommands::TItemRecordCommands(TItemRowset& items, TDesktop& desktop, TItemRecordView* view)
    : Items(items), Desktop(desktop), Screen(view ? view : &NoView) {}

bool TItemRecordCommands::OpenFolder(qint64 key, const QString& name) {
  TItemResult result;
  {
    // The braces end the busy hook before the refusal box appears, so the hourglass is off while
    // the user reads it.
    TBusyView busy(View());
    result = Items.OpenFolder(key, name);
  }
  if (!result) {
    // The rows are still those of the folder opened before: its caption stays with them.
    ReportRefusal(result);
    return false;
  }
  View().FolderOpened(name);
  View().ResetFieldColours();
  View().ShowRecord();
  View().ShowRecordPosition();
  View().ShowMainThumbNail();
  return true;
}

void TItemRecordCommands::AddRecord() {
  // Only a browsing rowset adds, so Add while a record is already being edited is ignored.
  if (Items.State() != TRowsetState::Browse) return;
  const bool fields = View().FieldsShowing();
  // Where the fields do not show, the new row starts empty.
  Items.AddRecord(fields);
  if (fields) View().FocusField(QStringLiteral("FItem"), true);
  View().HideMainThumbNail();
  View().ShowEditState();
  View().ShowRecordPosition();
  View().UpdateCommands();
}

void TItemRecordCommands::EditRecord() {
  if (Items.State() != TRowsetState::Browse) return;
  // On an empty folder there is nothing to edit, so Edit becomes Add.
  if (Items.RecordCount() == 0) {
    AddRecord();
    return;
  }
  if (const TItemResult result = Items.EditRecord(); !result) {
    ReportRefusal(result);
    return;
  }
  if (View().FieldsShowing()) View().FocusField(QStringLiteral("FItem"), true);
  View().ShowEditState();
  View().UpdateCommands();
}

bool TItemRecordCommands::SaveRecord() {
  bool saved = false;
  // The && means typing is handed over only while editing. A false from HandOverTyping has already
  // been reported, so nothing is saved, but the view is still refreshed below.
  if (Items.IsEditing() && View().HandOverTyping()) {
    TItemResult result;
    {
      TBusyView busy(View());
      result = Items.SaveRecord(View().GridShowing());
    }
    if (result) {
      View().ResetFieldColours();
      saved = true;
    } else {
      // Turning to the fields comes before the report, so the focus that ReportRefusal gives the
      // refused column lands in the fields page.
      if (result.MessageNumber == 41) View().TurnToFields();
      ReportRefusal(result);
    }
  }
  // These refreshes run whether or not a save took place, so a call outside editing only refreshes
  // the view.
  View().ShowRecordPosition();
  View().ShowEditState();
  View().UpdateCommands();
  return saved;
}

void TItemRecordCommands::CancelRecord() {
  Items.CancelRecord();
  View().ResetFieldColours();
  View().ShowRecord();
  View().ShowEditState();
  View().ShowRecordPosition();
  View().ShowMainThumbNail();
  View().UpdateCommands();
}

void TItemRecordCommands::DeleteRecord() {
  // CurrentIndex is -1 when there is no current row, so there is nothing to delete or name in the
  // prompt.
  if (Items.State() == TRowsetState::Browse && Items.CurrentIndex() >= 0) {
    // While browsing the first field shows the stored name as it is.
    const QString prompt = FormatMessage(33, Items.CurrentRecord().Value(QStringLiteral("FItem")).toString());
    if (Desktop.MessageBox(prompt, TMsgKind::Confirmation, TButtons::YesNo) == TButton::Yes) {
      TItemResult result;
      {
        TBusyView busy(View());
        result = Items.DeleteRecord();
      }
      // A No answer skips the deletion, but the position and commands are still refreshed.
      if (!result) ReportRefusal(result);
    }
  }
  View().ShowRecordPosition();
  View().ShowEditState();
  View().ShowMainThumbNail();
  View().UpdateCommands();
}

void TItemRecordCommands::Move(TRecordMove move) {
  // Moving off a record that is being edited stores it first, with every check of a save;
  // a refused save keeps the record and the user's typing where they are.
  if (Items.IsEditing() && !SaveRecord()) return;
  View().ResetFieldColours();
  switch (move) {
    case TRecordMove::First: Items.FirstRecord(); break;
    case TRecordMove::Prior: Items.PriorRecord(); break;
    case TRecordMove::Next: Items.NextRecord(); break;
    case TRecordMove::Last: Items.LastRecord(); break;
  }
  View().ShowRecordPosition();
  View().ShowMainThumbNail();
  View().UpdateCommands();
}

void TItemRecordCommands::MoveTo(int index) {
  // A negative index, or the row already current, does nothing.
  if (index < 0 || index == Items.CurrentIndex()) return;
  if (Items.IsEditing()) {
    // Leaving a row typed into in the grid stores it with every check and the numbering of
    // a save; a refused save keeps the record where it is.
    const qint64 key = Items.KeyAt(index);
    if (!SaveRecord()) return;
    // A key of 0, or one the re-read rows lack, leaves the record where the save put it. Only the
    // position is refreshed.
    if (key == 0 || !Items.LocateKey(key)) {
      View().ShowRecordPosition();
      return;
    }
  } else {
    // Outside editing, only a browsing rowset moves.
    if (Items.State() != TRowsetState::Browse) return;
    Items.MoveTo(index);
  }
  View().ShowRecordPosition();
  View().ShowEditState();
  View().UpdateCommands();
}

bool TItemRecordCommands::SetDateAcquired(const QDate& date) {
  const TItemResult result = Items.SetDateAcquired(date);
  if (!result) ReportRefusal(result);
  return bool(result);
}

bool TItemRecordCommands::FormCloseQuery() {
  if (!Items.IsEditing()) return true;
  const QString prompt = GetMessage(40);
  // The screen's own question, set through SetDataChangedQuestion, takes precedence over the plain
  // Yes/No/Cancel box.
  const TButton answer = AskDataChanged ? AskDataChanged(prompt)
                                        : Desktop.MessageBox(prompt, TMsgKind::Confirmation, TButtons::YesNoCancel);
  switch (answer) {
    // Yes lets the screen close only when the save succeeds. Cancel, or any other answer, keeps it
    // open.
    case TButton::Yes: return SaveRecord();
    case TButton::No: CancelRecord(); return true;
    default: return false;
  }
}

TTotalsResult TItemRecordCommands::ComputeTotals(const std::function<TTotalsResult(qint64)>& compute) {
  // Over the whole folder, whatever the filter; the rowset is read again afterwards.
  const TTotalsResult totals = Items.ComputeTotals(compute);
  View().TotalsComputed(totals);
  // The view receives the totals first. A cancelled run is not reported as an error.
  if (!totals.Ok && !totals.Cancelled) Desktop.MessageBox(totals.Error, TMsgKind::Error, TButtons::OK);
  return totals;
}

void TItemRecordCommands::ReportRefusal(const TItemResult& result) {
  // A result with no words reports nothing and moves no focus.
  if (result.Message.isEmpty()) return;
  View().ReportingRefusal(true);
  // Message 41, the empty first field, is shown as information; every other refusal is shown as an
  // error.
  Desktop.MessageBox(result.Message, result.MessageNumber == 41 ? TMsgKind::Information : TMsgKind::Error,
                     TButtons::OK);
  View().ReportingRefusal(false);
  // The focus goes back only when the result names a column and the record is still being edited.
  if (!result.Column.isEmpty() && Items.IsEditing()) View().FocusField(result.Column, false);
}

// --- sort, filter and find -------------------------------------------------------------------

void TItemRecordCommands::SortItems(const QString& column, bool descending) {
  if (Items.State() != TRowsetState::Browse) return;
  TItemResult result;
  {
    TBusyView busy(View());
    result = Items.SortItems(column, descending);
  }
  if (!result) ReportRefusal(result);
  View().ShowRecordPosition();
  View().UpdateCommands();
}

TFilterOutcome TItemRecordCommands::ApplyFilter(const QList<TFilterRow>& rows,
                                                const std::function<QString(const QString&)>& fieldForLabel) {
  TFilterOutcome outcome;
  if (Items.State() != TRowsetState::Browse) return outcome;
  QList<TFilterTerm> terms;
  QList<int> rowOfTerm;
  // The first term gets an empty connector. Unchecked rows are skipped, so a checked row's AndOr
  // carries to the next checked row. With rows 0 (checked, AND), 1 (unchecked) and 2 (checked),
  // row 2's term is joined by AND.
  QString connector;  // the joining word of the last used row
  for (int k = 0; k < rows.size(); ++k) {
    const TFilterRow& row = rows[k];
    if (!row.Checked) continue;
    const QString column = fieldForLabel(row.Caption);
    // The screen answers "?" for a caption of no field; any answer outside ITEMS is unknown.
    if (!ItemColumns::IsItemsColumn(column)) {
      Desktop.MessageBox(FormatMessage(55, row.Caption), TMsgKind::Error, TButtons::OK);
      // Row is the index in the dialog's rows, unchecked ones included. Nothing has been applied.
      return {false, k, TFilterBox::Caption};
    }
    terms.append({column, row.Operator, row.Value, connector});
    // This maps term indexes back to dialog rows. In the example above, term 1 maps to row 2.
    rowOfTerm << k;
    connector = row.AndOr;
  }
  const TFilterBuild build = BuildFilterCondition(Items.FolderClause(), terms);
  if (!build.Condition) {
    // A failed term outside the list yields -1.
    const int row = rowOfTerm.value(build.FailedTerm, -1);
    if (build.MessageNumber == 46 || build.MessageNumber == 47) {
      Desktop.MessageBox(build.MessageNumber == 46 ? InvalidDateMessage() : GetMessage(build.MessageNumber),
                         TMsgKind::Error, TButtons::OK);
      return {false, row, TFilterBox::Value};
    }
    // Only a joining word typed outside the list gets here: the row before it is at fault.
    const int before = rowOfTerm.value(build.FailedTerm - 1, row);
    Desktop.MessageBox(QStringLiteral("Rows are joined with AND or OR."), TMsgKind::Error, TButtons::OK);
    return {false, before, TFilterBox::AndOr};
  }
  TItemResult result;
  {
    TBusyView busy(View());
    result = Items.ApplyWhere(*build.Condition);
  }
  if (!result) ReportRefusal(result);
  View().ResetFieldColours();
  View().ShowRecord();
  View().ShowRecordPosition();
  View().ShowMainThumbNail();
  View().UpdateCommands();
  // Applied is true only when the database took the condition. Row stays -1 and Box stays None.
  outcome.Applied = bool(result);
  return outcome;
}

void TItemRecordCommands::RemoveFilter() {
  if (Items.State() != TRowsetState::Browse) return;
  TItemResult result;
  {
    TBusyView busy(View());
    result = Items.RemoveFilter();
  }
  if (!result) ReportRefusal(result);
  View().ResetFieldColours();
  View().ShowRecord();
  View().ShowRecordPosition();
  View().ShowMainThumbNail();
  View().UpdateCommands();
}

QList<qint64> TItemRecordCommands::Search(const QString& text, const QStringList& columns) {
  QList<qint64> hits;
  if (text.isEmpty() || Items.State() != TRowsetState::Browse) return hits;
  // This is the key of the record current before the search, kept so it can be found again after
  // the rows are re-read. A key of 0 means there is none to restore.
  const qint64 remembered = Items.KeyAt(Items.CurrentIndex());
  QString error;
  {
    TBusyView busy(View());
    // A search covers the whole folder and ends any filter; either way the rows are read again.
    const std::optional<std::vector<qint64>> keys = Items.FindKeys(text, columns, &error);
    // A failed FindKeys leaves hits empty and fills error.
    if (keys) hits = QList<qint64>(keys->begin(), keys->end());
    // The rows are re-read even after a failed search. The search's own error takes precedence
    // over the re-read's message.
    const TItemResult reread = Items.IsFilterOn() ? Items.RemoveFilter() : Items.RequeryItems();
    if (!reread && error.isEmpty()) error = reread.Message;
  }
  if (!error.isEmpty())
    Desktop.MessageBox(QStringLiteral("The search could not be run. The database reported: ") + error,
                       TMsgKind::Error, TButtons::OK);
  // With hits, the caller makes one current through ShowHit. Without any, the earlier record is
  // located again.
  if (hits.isEmpty() && remembered != 0) Items.LocateKey(remembered);
  View().ResetFieldColours();
  View().ShowRecord();
  View().ShowRecordPosition();
  View().ShowMainThumbNail();
  View().UpdateCommands();
  return hits;
}

void TItemRecordCommands::ShowHit(qint64 key) {
  if (Items.State() != TRowsetState::Browse) return;
  // The outcome of LocateKey is ignored, so a key no longer in the rows leaves the current record
  // unchanged.
  Items.LocateKey(key);
  View().ShowRecord();
  View().ShowRecordPosition();
  View().ShowMainThumbNail();
  View().UpdateCommands();
}
