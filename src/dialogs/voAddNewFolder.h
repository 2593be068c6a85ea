#pragma once
// The one-line name dialog: the name of a new folder, or the program's own name.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDesktop;
class TRegistry;

class TAddNewFolder : public QDialog {
  Q_OBJECT
public:
  enum TMode { FolderMode, ProgramNameMode };
  static constexpr int FolderNameLength = 50;
  static constexpr int ProgramNameLength = 100;

  explicit TAddNewFolder(TDesktop& desktop, QWidget* parent = nullptr);

  // Sets caption, label, length limit and text for a mode.
  void Prepare(TMode mode, const QString& text);
  TMode Mode() const { return CurrentMode; }

  // Folder mode: shows the dialog with a proposed name; the typed name, or empty text when
  // cancelled. (Choosing the kind of collection first is the folder list's part.)
  QString AskFolderName(const QString& proposed);
  // Program-name mode: on OK stores the typed name as the program name. The dialog's result.
  int AskProgramName(TRegistry& registry);

  QLabel& FolderNameLabel() { return *Label; }
  QLineEdit& FolderNameEditBox() { return *Edit; }
  QPushButton& OKBtn() { return *OK; }
  QPushButton& CancelBtn() { return *Cancel; }

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void OKBtnClick();

  TDesktop& Desktop;
  TMode CurrentMode = FolderMode;
  QLabel* Label;
  QLineEdit* Edit;
  QPushButton* OK;
  QPushButton* Cancel;
};
