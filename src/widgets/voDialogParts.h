#pragma once
// Parts our own dialogs build alike: named push buttons and the row they sit in.
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

// What Enter does with the button. Default: it is the dialog's default button. FocusDefault:
// Qt's rule inside a dialog, the default while it has the focus. NeverDefault: Enter never
// presses it, even with the focus on it.
enum class TButtonRole { Default, FocusDefault, NeverDefault };

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& objectName, TButtonRole role);

// The buttons side by side at the right, in the order given.
QHBoxLayout* MakeRightButtonRow(std::initializer_list<QWidget*> buttons);
