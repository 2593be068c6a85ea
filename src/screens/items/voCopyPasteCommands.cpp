#include "screens/items/voCopyPasteCommands.h"

#include "data/db/voDatabase.h"
#include "data/items/voItemColumns.h"

namespace {

// Set for one scope, cleared on every way out.
class TMark {
public:
  explicit TMark(bool& mark) : Mark(mark) { Mark = true; }
  ~TMark() { Mark = false; }
  TMark(const TMark&) = delete;
  TMark& operator=(const TMark&) = delete;

private:
  bool& Mark;
};

}  // namespace

TCopyPasteCommands::TCopyPasteCommands(TItemRowset& items, TDatabase& database, TDesktop& desktop,
                                       TItemRecordCommands& commands, TItemRecordView* view)
    : Items(items), Database(database), Desktop(desktop), Commands(commands), Screen(view ? view : &NoView) {}

void TCopyPasteCommands::CopyRecord() {
  if (Items.State() != TRowsetState::Browse || Items.CurrentIndex() < 0) return;
  TCopiedRecord copy = CopyOfRecord(Items.CurrentRecord());
  QString error;
  std::optional<QStringList> pictures;
  {
    TBusyView busy(View());
    pictures = ReadPictureFiles(Database.Connection(), Items.CurrentRecord().ItemKey(), error);
  }
  if (!pictures) {
    Desktop.MessageBox(QStringLiteral("The record could not be copied: its pictures could not be read. "
                                      "The database reported: ") + error,
                       TMsgKind::Error, TButtons::OK);
    return;
  }
  copy.Pictures = *pictures;
  Copied = std::move(copy);
  View().ShowEditState();
  View().UpdateCommands();
}

bool TCopyPasteCommands::PasteRecord() {
  bool stored = false;
  {
    TMark mark(Pasting);
    if (!Copied || Items.State() != TRowsetState::Browse) return false;
    Commands.AddRecord();
    // A value the row refuses here (one stored longer than its column by an older file) is
    // refused again, with the field named, by the save below.
    for (const auto& [column, value] : Copied->Values) (void)Items.SetFieldValue(column, value);
    View().ShowRecord();
    const QStringList pictures = Copied->Pictures;
    const qint64 folder = Items.FolderKey();
    TItemResult result;
    {
      TBusyView busy(View());
      // A save from the grid removes the filter; a paste there is such a save.
      result = Items.SaveRecordWith(
          [this, &pictures, folder](qint64 itemKey) {
            return AddPictureRows(Database.Connection(), itemKey, folder, pictures);
          },
          View().GridShowing());
    }
    if (result) {
      View().ResetFieldColours();
      stored = true;
    } else {
      if (result.MessageNumber == 41) View().TurnToFields();
      Commands.ReportRefusal(result);
    }
    View().ShowRecordPosition();
    View().ShowEditState();
    View().ShowMainThumbNail();
  }
  View().UpdateCommands();
  return stored;
}

void TCopyPasteCommands::InsertRecord() {
  if (Items.State() != TRowsetState::Browse) return;
  if (Items.RecordCount() == 0) {
    Commands.AddRecord();
    return;
  }
  // A number never given (a row written from the grid) counts as 0: everything shifts and
  // the new record is then numbered like an added one.
  const qint64 point = Items.CurrentRecord().RecordNumber();
  TItemResult renumbered;
  {
    TBusyView busy(View());
    renumbered = Items.RenumberFrom(point);
    // Re-read whatever happened: the numbers may have moved under the rows shown. Rows that
    // cannot be read again are no place to insert into.
    if (TItemResult reread = Items.RequeryItems(); !reread && renumbered) renumbered = reread;
  }
  if (!renumbered) {
    Items.SetPendingInsertionPoint(0);
    Commands.ReportRefusal(renumbered);
    View().ShowRecord();
    View().ShowRecordPosition();
    View().ShowEditState();
    View().UpdateCommands();
    return;
  }
  Items.SetPendingInsertionPoint(point);
  Items.AddRecord(false);
  if (View().FieldsShowing()) View().FocusField(QStringLiteral("FItem"), true);
  View().HideMainThumbNail();
  View().ShowEditState();
  View().ShowRecordPosition();
  View().UpdateCommands();
}
