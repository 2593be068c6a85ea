#pragma once
// The quick-start dialog offered at start-up while no database is open: create a first
// database, or find the earlier edition's. It has a close box and no Cancel button.
#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

class TQuickStartDialogBox : public QDialog {
  Q_OBJECT
public:
  explicit TQuickStartDialogBox(QWidget* parent = nullptr);

  // Both choices and the check box cleared, as each showing starts.
  void Clear();
  // What the Help button runs (the user's guide at the quick-start topic).
  void SetHelpHandler(std::function<void()> handler) { HelpHandler = std::move(handler); }

  QRadioButton* CreateDatabaseRadioButton;
  QRadioButton* FindExistingDataBaseRadioButton;
  QCheckBox* DoNotShowThisDialogBoxAgainCheckBox;
  QPushButton* OkBtn;
  QPushButton* HelpBtn;

private:
  QButtonGroup* Choices;
  std::function<void()> HelpHandler;
};
