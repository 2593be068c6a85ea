#pragma once
// "Copy", "Paste" and "&Insert" of the item screen, free of its windows like the other record
// commands: the copy is kept here for the rest of the run, whichever folder is open, and is
// pasted as a new item at the end of the open folder with picture rows naming the same files.
// Insert makes room in the data-entry order in front of the current item.
#include "data/items/voCopiedRecord.h"
#include "screens/items/voItemRecordCommands.h"

class TDatabase;

class TCopyPasteCommands {
public:
  TCopyPasteCommands(TItemRowset& items, TDatabase& database, TDesktop& desktop, TItemRecordCommands& commands,
                     TItemRecordView* view = nullptr);

  // False until the first copy; it never goes back.
  bool HasCopiedRecord() const { return Copied.has_value(); }
  const TCopiedRecord* CopiedRecord() const { return Copied ? &*Copied : nullptr; }
  // Set while a paste fills in its record: the screen refreshes the commands once, at the end.
  bool PasteInProgress() const { return Pasting; }

  // Keeps the current item's values and picture names; only while browsing a record. A copy
  // that fails (the pictures could not be read) keeps the previous one.
  void CopyRecord();
  // A new item at the end of the open folder with the copied values, and its picture rows,
  // written together. False when nothing was stored: no copy, not browsing, or the save was
  // refused (the new record then stays open for editing) or failed.
  bool PasteRecord();
  // Shifts the numbers of the current item and those behind it one up and starts an empty
  // record that will take the current item's number; Add in an empty folder.
  void InsertRecord();

private:
  TItemRecordView& View() { return *Screen; }

  TItemRowset& Items;
  TDatabase& Database;
  TDesktop& Desktop;
  TItemRecordCommands& Commands;
  TItemRecordView NoView;
  TItemRecordView* Screen;
  std::optional<TCopiedRecord> Copied;
  bool Pasting = false;
};
