#pragma once
// A dialog with OK and Cancel along its bottom edge; descendants put their controls on Frame
// and may refuse OK by overriding OKBtnClick.
#include <QDialog>

class QFrame;
class QPushButton;

class TOKBottomDlg : public QDialog {
  Q_OBJECT
public:
  explicit TOKBottomDlg(QWidget* parent = nullptr);

  QFrame* Frame;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

protected:
  // Closes with OK; a descendant that keeps the dialog open simply does not call accept().
  virtual void OKBtnClick();
};
