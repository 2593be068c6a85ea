#pragma once
// The last word before a folder and everything in it is deleted.
#include <QDialog>

class QLabel;
class QPushButton;
class TDesktop;

class TWarningForm : public QDialog {
  Q_OBJECT
public:
  explicit TWarningForm(TDesktop& desktop, QWidget* parent = nullptr);

  // True when the user pressed "Delete" for this folder and its itemCount items.
  bool ShowWarning(const QString& folderName, int itemCount);

  QLabel* Line1;
  QLabel* Line2;
  QLabel* Line3;
  QPushButton* DeleteTheFolder;
  QPushButton* DoNotDelete;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDesktop& Desktop;
};
