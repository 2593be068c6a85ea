#pragma once
// The INI file of the window: the state at the last exit and the View All grid's columns.
// It is read and written only while it exists; the first start creates it.
#include <QList>
#include <QRect>
#include <QString>

#include "shell/TScreen.h"

class TRegistry;

// 0 normal, 1 minimised, 2 maximised; 0 when the file or the value is missing.
int ReadWindowState(const QString& iniPath);
// Where the main window opens: the design size, made smaller where the screen's free area
// (less room for the window's frame and title bar) is smaller, centred in that area.
QRect OpeningGeometry(const QSize& design, const QSize& least, const QRect& available);
// Writes "Window"/"WindowState" and one "columns"/"columnN" and "CWidth"/"widthN" per grid
// column. "Window" and "CWidth" are emptied first; "columns" is not, so keys of columns
// beyond the current count stay from earlier runs. Nothing happens when the file is missing.
void WriteWindowSettings(const QString& iniPath, int windowState, const QList<TGridColumn>& columns);
// First start: creates the settings folder and an empty INI file when they are missing.
void PrepareSettingsFolder(const TRegistry& registry);
