#pragma once
// The category chooser: which kind of collection a folder holds. It remembers the entry
// chosen last within a run, so adding several folders of one kind is quick.
#include <QDialog>

class QListWidget;
class QPushButton;
class TDatabase;
class TDesktop;

class TLabelSelector : public QDialog {
  Q_OBJECT
public:
  TLabelSelector(TDesktop& desktop, TDatabase& database, QWidget* parent = nullptr);

  // The chosen name (trailing spaces cut), or empty text when cancelled or nothing chosen.
  QString ChooseLabelSet();
  int RememberedIndex() const { return Remembered; }

  QListWidget* Choices;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void OKBtnClick();

  TDesktop& Desktop;
  TDatabase& Database;
  int Remembered = 0;
  QString Chosen;
};
