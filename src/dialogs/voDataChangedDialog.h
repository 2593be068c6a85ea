#pragma once
// "Save, discard or stay?" when a screen with unsaved changes is about to close.
#include <QDialog>

#include "base/TDesktop.h"

class QLabel;
class QPushButton;

class TDataChangedDialog : public QDialog {
  Q_OBJECT
public:
  explicit TDataChangedDialog(TDesktop& desktop, QWidget* parent = nullptr);

  // Yes (save and close), No (discard and close) or Cancel (stay).
  TButton AskDataChanged(const QString& prompt);

  QLabel* Prompt;
  QPushButton* Yes;
  QPushButton* No;
  QPushButton* CancelBtn;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDesktop& Desktop;
  TButton Answer = TButton::Cancel;
};
