/*
 * A plain OK/Cancel dialog shell: an empty styled frame above a pair of buttons at the right. OK
 * goes through OKBtnClick, which accepts the dialog, while Cancel is wired straight to reject.
 */
#include "folders/voOKBottomDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OKBottomDlg"));
  setWindowTitle(QStringLiteral("Dialog"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Frame = new QFrame(this);
  Frame->setObjectName(QStringLiteral("Bevel1"));
  Frame->setFrameShape(QFrame::StyledPanel);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  // The stretch pushes both buttons to the right edge.
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame);
  layout->addLayout(buttons);
  // OK reaches accept only through OKBtnClick, so that method is the single step every OK takes.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOKBottomDlg::OKBtnClick() { accept(); }
