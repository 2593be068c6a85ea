/*
 * Places the main window on the screen and keeps its state and grid column settings in an INI file
 * through QSettings; reading and writing skip a missing file, which PrepareSettingsFolder creates
 * empty beforehand.
 */
#include "app/voWindowSettings.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "base/voRegistry.h"

QRect OpeningGeometry(const QSize& design, const QSize& least, const QRect& available) {
  // The window manager adds a title bar and a frame round the client area.
  const QSize frame(16, 40);
  // Room never falls below the least size, so on a tiny screen the window may overflow the area
  // rather than shrink further.
  const QSize room = (available.size() - frame).expandedTo(least);
  const QSize size = design.boundedTo(room);
  QRect placed(QPoint(), size);
  placed.moveCenter(available.center());
  // Never above or left of the area, where the title bar could not be reached.
  const QPoint first = available.topLeft() + QPoint(frame.width() / 2, frame.height() - frame.width() / 2);
  placed.moveTopLeft(QPoint(std::max(placed.left(), first.x()), std::max(placed.top(), first.y())));
  return placed;
}

int ReadWindowState(const QString& iniPath) {
  if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile()) return 0;
  QSettings ini(iniPath, QSettings::IniFormat);
  bool ok = false;
  // A value that is not an integer reads as 0.
  const int state = ini.value(QStringLiteral("Window/WindowState"), 0).toInt(&ok);
  return ok ? state : 0;
}

void WriteWindowSettings(const QString& iniPath, int windowState, const QList<TGridColumn>& columns) {
  if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile()) return;
  QSettings ini(iniPath, QSettings::IniFormat);
  ini.remove(QStringLiteral("Window"));
  ini.setValue(QStringLiteral("Window/WindowState"), windowState);
  ini.remove(QStringLiteral("CWidth"));
  // Keys count from 1, so the column at index 0 is written as column1 and width1.
  for (int n = 1; n <= columns.size(); ++n) {
    const TGridColumn& column = columns[n - 1];
    ini.setValue(QStringLiteral("columns/column%1").arg(n), column.Visible ? 1 : 0);
    ini.setValue(QStringLiteral("CWidth/width%1").arg(n), column.Width);
  }
  ini.sync();
}

void PrepareSettingsFolder(const TRegistry& registry) {
  const QString folder = registry.GetSettingsFolder();
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  const QString ini = registry.IniFilePath();
  if (QFileInfo::exists(ini)) return;
  QFile file(ini);
  if (file.open(QIODevice::WriteOnly)) file.close();
}
