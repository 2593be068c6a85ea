#pragma once
// Which page of the user's guide belongs to which place in the program: the context numbers
// the dialogs ask for, and the screen on top when the user presses F1.
#include <QString>

#include "shell/voCommands.h"

// The quick start's Help button asks for this context.
inline constexpr int QuickStartHelpContext = 30;

// The guide's page for a context number; its start page for a number it does not know.
QString HelpTopicForContext(int context);
// The guide's page for the screen on top (and the item screen's page and label mode).
QString HelpTopicForScreen(int top, const TScreenState& screen);
