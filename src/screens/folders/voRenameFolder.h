#pragma once
// Asks for a folder's new name.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDesktop;

class TRenameFolder : public QDialog {
  Q_OBJECT
public:
  explicit TRenameFolder(TDesktop& desktop, QWidget* parent = nullptr);

  // Shows the current name for editing; true with the new name when the user gave one.
  // OK with an empty box counts as Cancel; Cancel empties the name.
  bool AskFolderName(QString& name);

  QLabel* FolderNameLabel;
  QLineEdit* FolderNameEditBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDesktop& Desktop;
};
