/*
 * Builds named push buttons with a chosen Enter behaviour, and right-aligned rows to put them in.
 */
#include "widgets/voDialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& objectName, TButtonRole role) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(objectName);
  // FocusDefault sets neither property, so the button keeps Qt's own behaviour inside a dialog.
  if (role == TButtonRole::Default)
    button->setDefault(true);
  else if (role == TButtonRole::NeverDefault)
    button->setAutoDefault(false);
  return button;
}

QHBoxLayout* MakeRightButtonRow(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  // The stretch goes first, so the buttons are pushed to the right edge.
  row->addStretch();
  for (QWidget* button : buttons) row->addWidget(button);
  return row;
}
