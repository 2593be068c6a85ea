#pragma once
// "Delete Custom Labels": the custom sets of the database in a list; "Delete" removes the
// selected one at once and the dialog stays for more, "Done" closes it.
#include <functional>

#include "dialogs/voOKBottomDlg.h"

class QListWidget;
class TDatabase;
class TDesktop;

class TDeleteCustomLabels : public TOKBottomDlg {
  Q_OBJECT
public:
  TDeleteCustomLabels(TDesktop& desktop, TDatabase& database, QWidget* parent = nullptr);

  // Message 1572 when the database has no custom sets, otherwise the dialog.
  void RunDeleteCustomLabels();
  // Fills the list, sorted without regard to case; false when there is no set.
  bool FillCustomLabelList();
  // Deletes the selected set; false when nothing was deleted.
  bool DeleteSelectedLabelSet();
  // After each deletion (the main window's caption may name the deleted set).
  void SetAfterDelete(std::function<void()> afterDelete) { AfterDelete = std::move(afterDelete); }

  QListWidget* Choices;

public slots:
  void reject() override;

protected:
  void OKBtnClick() override;
  void showEvent(QShowEvent* event) override;

private:
  TDesktop& Desktop;
  TDatabase& Database;
  std::function<void()> AfterDelete;
  bool DoneChosen = false;
};
