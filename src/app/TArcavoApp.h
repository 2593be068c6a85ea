#pragma once
class QApplication;

// Starts the program on the given application object and runs it until the main window
// closes; returns the exit code.
int RunArcavo(QApplication& application);
