#pragma once
// The contact commands of the address book, free of its window: the contacts the letter tab
// lets through, the current contact, adding, editing, saving, cancelling, deleting, moving
// and finding, with every question asked through TDesktop. The screen only shows what the
// commands did (through TContactView) and forwards the user's clicks; tests call the
// commands directly.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/addressbook/voContactStore.h"
#include "widgets/voFindDialog.h"
#include "base/TDesktop.h"

class TDatabase;

enum class TContactState { Inactive, Browse, Edit, Insert };

// "Inactive", "Browse", "Edit" or "Insert", as the status line shows the state.
QString ContactStateText(TContactState state);
// The caption of a column's box, for messages ("Last Name", "Home Phone", ...).
QString ContactCaption(const QString& column);

// What the commands ask of whatever shows the book; every hook may do nothing, so the
// commands also run with no screen at all.
class TContactView {
public:
  virtual ~TContactView() = default;
  // Hands what the user typed to the book; false when a box refused it (already told).
  virtual bool HandOverTyping() { return true; }
  virtual void FocusField(const QString& /*column*/) {}
  virtual void ShowRecord() {}
  virtual void ShowPosition() {}
  virtual void ResetFieldColours() {}
  // The columns of the current contact that hold the text found.
  virtual void HighlightMatches(const QStringList& /*columns*/) {}
  // Where the contact's boxes and the list of names are shown (screen coordinates), for the
  // Find dialog to keep clear.
  virtual QRect FieldsArea() const { return {}; }
  virtual void Busy(bool /*busy*/) {}
  virtual void UpdateCommands() {}
};

class TContactBook : public QObject, public TFindTarget {
  Q_OBJECT
public:
  TContactBook(TDatabase& database, TDesktop& desktop, TContactView* view = nullptr, QObject* parent = nullptr);

  // The question of message 34; by default a plain box with Yes, No and Cancel.
  void SetDataChangedQuestion(std::function<TButton(const QString& prompt)> ask) { AskDataChanged = std::move(ask); }

  // Opens the book on tab "A"; false (after telling the user) when it cannot be read.
  bool Open();
  // Back to Inactive (the screen closed, the database is closing).
  void Close();
  // Filters to a letter tab (0 "A" ... 25 "Z") or "Show All" (26); only while browsing.
  bool SelectTab(int tab);
  int Tab() const { return CurrentTab; }

  // --- rows ------------------------------------------------------------------------------
  TContactState State() const { return State_; }
  bool IsEditing() const { return State_ == TContactState::Edit || State_ == TContactState::Insert; }
  // Contacts the tab lets through, counting a new one while it is being entered.
  int Count() const;
  // 0-based, -1 when there is none.
  int CurrentIndex() const { return Current; }
  // "3 of 12"; "0 of 0" with no current contact.
  QString PositionText() const;
  const std::vector<qint64>& Keys() const { return KeyList; }
  // The contact as the boxes show it: the pending changes while editing.
  const TContactRecord& CurrentRecord() const { return Record; }
  TContactStore& Store() { return Contacts; }

  // What the user typed into a box: a phone box with the mask takes nothing or ten digits, any
  // box no more than its column holds. A refused value leaves the record as it was, and the
  // words to show are given back. Nothing changes while browsing.
  QString SetFieldText(const QString& column, const QString& text, bool phoneMasked = true);

  // --- commands --------------------------------------------------------------------------
  void AddContact();
  // On an empty book it adds one instead.
  void EditContact();
  // False when refused (message 36 for an empty last name, a value the box refused) or when
  // the database did not store it; the contact then stays in editing with everything typed.
  bool SaveContact();
  void CancelContact();
  // Asks message 33 with the last name, or the first name or company when it has none.
  void DeleteContact();
  enum class TMove { First, Prior, Next, Last };
  void Move(TMove move);
  void MoveTo(int index);
  // Save, discard or stay while a contact is being edited; true when the screen may close.
  bool FormCloseQuery();

  // --- find (the main window's Find dialog walks the hits) --------------------------------
  bool CanFind() const override { return State_ == TContactState::Browse; }
  // Shows the whole book ("Show All") and gives the keys, in last-name order, of the contacts
  // where a searched column is the text (ignoring case) or whose comments contain it.
  QList<qint64> Search(const QString& text) override;
  void ShowHit(qint64 key, const QString& text) override;
  void ClearHighlights() override { View().ResetFieldColours(); }
  QRect FindArea() const override { return Screen->FieldsArea(); }
  // Search columns of the current contact whose value contains the text, ignoring case.
  QStringList MatchingColumns(const QString& text) const;

signals:
  void RowsAboutToReset();
  void RowsReset();
  void CurrentChanged(int index);
  void StateChanged();

private:
  TContactView& View() { return *Screen; }
  bool Reload(int tab, qint64 keepKey);
  void SetCurrent(int index);
  void SetState(TContactState state);
  void ReportError(const QString& text);
  bool LocateKey(qint64 key);

  TContactStore Contacts;
  TDesktop& Desktop;
  TContactView NoView;
  TContactView* Screen;
  std::function<TButton(const QString&)> AskDataChanged;

  TContactState State_ = TContactState::Inactive;
  int CurrentTab = 0;
  std::vector<qint64> KeyList;
  int Current = -1;
  int CurrentBeforeInsert = -1;
  TContactRecord Record;
};
