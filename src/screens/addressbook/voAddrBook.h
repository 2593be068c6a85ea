#pragma once
// The address book, screen 1 of the main window: one contact in a form of 22 boxes, the list
// of the contacts beside it, a record navigator and the letter tabs along the bottom. The
// rules live in TContactBook; this window shows the contact, hands the typing over and
// forwards the clicks.
#include <QHash>
#include <QList>
#include <QWidget>

#include "dialogs/voExportCommands.h"
#include "screens/addressbook/voContactCommands.h"
#include "shell/TScreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QTableView;
class TContactListModel;
class TDataChangedDialog;
class TDatabase;
class TDesktop;
class TFindDialog;
class TItemNavigator;
class TLinkLabel;

class TAddressForm : public QWidget, public TScreen, private TContactView {
  Q_OBJECT
public:
  // findDialog: the main window's Find dialog, which the Find command shows for the book.
  TAddressForm(TScreenHost& host, TDesktop& desktop, TDatabase& database, TDataChangedDialog* dataChanged,
               TFindDialog* findDialog = nullptr, QWidget* parent = nullptr);
  ~TAddressForm() override;

  TContactBook& Book() { return Contacts; }
  TExportCommands& Exports() { return Exporter; }
  TContactListModel& ListModel() { return *List; }
  // The box that edits a column (a line edit or a state box), or null.
  QWidget* FieldControl(const QString& column) const;
  QString ControlText(const QString& column) const;
  // Whether a phone box shows the (ddd) ddd-dddd mask.
  bool PhoneMasked(const QString& column) const;
  // The boxes in keyboard order.
  QList<QWidget*> TabOrder() const;

  void AddContact() { Contacts.AddContact(); }
  void EditContact() { Contacts.EditContact(); }
  bool SaveContact() { return Contacts.SaveContact(); }
  void CancelContact() { Contacts.CancelContact(); }
  void DeleteContact() { Contacts.DeleteContact(); }
  // "&Print": a picture of the screen in its current state, on the page of Print Setup.
  void PrintAddressBook();
  void SelectTab(int tab);
  void EmailLabelClick();
  void BusinessWebPageLabelClick();
  void ArrangeControls();

  // --- TScreen -----------------------------------------------------------------------------
  QWidget& Widget() override { return *this; }
  QString Caption() const override { return QStringLiteral("Address Book"); }
  void BeforeShow() override;
  void AfterShow() override;
  bool CloseQuery() override { return Contacts.FormCloseQuery(); }
  void Closing() override;
  TScreenState State() const override;
  void ApplyControls(const TScreenControls& controls) override;
  void RegisterCommands(TCommandHandlers& handlers) override;

  // --- TContactView ------------------------------------------------------------------------
  void ResetFieldColours() override;
  void HighlightMatches(const QStringList& columns) override;
  QRect FieldsArea() const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  struct TBox {
    QString Column;
    QWidget* Control = nullptr;
    QLabel* Caption = nullptr;
    int X = 0, CaptionY = 0, Width = 0;
  };

  bool HandOverTyping() override;
  void FocusField(const QString& column) override;
  void ShowRecord() override;
  void ShowPosition() override;
  void Busy(bool busy) override;
  void UpdateCommands() override;

  void Build();
  void SetEditable(bool editable);
  void SetColour(QWidget* control, const QColor& colour);
  void ShowCurrentInList();
  bool OnTop() const;

  TScreenHost& Host;
  TDesktop& Desktop;
  TContactBook Contacts;
  TExportCommands Exporter;
  TContactListModel* List = nullptr;
  TFindDialog* FindDialog = nullptr;

  QList<TBox> Boxes;
  QHash<QString, QWidget*> Controls;  // by upper-case column
  QTableView* AddrLookupList = nullptr;
  TItemNavigator* ContactNavigator = nullptr;
  QTabBar* AddrBookTabSet = nullptr;
  TLinkLabel* EmailLabel = nullptr;
  TLinkLabel* BusinessWebPageLabel = nullptr;
  bool Shown = false;
  bool Showing = false;  // filling the boxes or the list: no reactions
};
