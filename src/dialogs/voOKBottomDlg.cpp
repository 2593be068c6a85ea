/*
 * Builds the shared dialog shape: a styled panel for a descendant's controls above an OK/Cancel
 * row made by MakeRightButtonRow.
 */
#include "dialogs/voOKBottomDlg.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/voDialogParts.h"

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OKBottomDlg"));
  setWindowTitle(QStringLiteral("Dialog"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Frame = new QFrame(this);
  Frame->setObjectName(QStringLiteral("Bevel1"));
  Frame->setFrameShape(QFrame::StyledPanel);
  OKBtn = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OKBtn"), TButtonRole::Default);
  CancelBtn = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::NeverDefault);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame);
  layout->addLayout(MakeRightButtonRow({OKBtn, CancelBtn}));
  // The lambda calls the virtual OKBtnClick, so a descendant's override decides whether OK closes.
  // Cancel rejects directly, a connection that a descendant may disconnect.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOKBottomDlg::OKBtnClick() { accept(); }
