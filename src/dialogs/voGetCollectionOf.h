#pragma once
// Asks the name under which a custom label set is saved, refusing the names of fixed
// templates and asking before an existing custom set is overwritten.
#include "dialogs/voOKBottomDlg.h"

class QLabel;
class QLineEdit;
class TDatabase;
class TDesktop;

struct TCollectionOfAnswer {
  int Result = 0;    // QDialog::Accepted or Rejected
  QString Name;      // trailing spaces cut; empty unless accepted
  int Outcome = -1;  // -1 nothing decided, 0 a new name, 1 a template name, 2 overwrite a custom set
};

class TGetCollectionOf : public TOKBottomDlg {
  Q_OBJECT
public:
  TGetCollectionOf(TDesktop& desktop, TDatabase& database, QWidget* parent = nullptr);

  TCollectionOfAnswer AskCollectionOf();
  int Outcome() const { return OutcomeValue; }

  QLabel* CollectionOfLabel;
  QLineEdit* CollectionOfEditBox;

protected:
  void OKBtnClick() override;
  void showEvent(QShowEvent* event) override;

private:
  void StayOpen();

  TDesktop& Desktop;
  TDatabase& Database;
  int OutcomeValue = -1;
};
