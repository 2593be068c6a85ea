#include "app/voWindowSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "base/voRegistry.h"

int ReadWindowState(const QString& iniPath) {
  if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile()) return 0;
  QSettings ini(iniPath, QSettings::IniFormat);
  bool ok = false;
  const int state = ini.value(QStringLiteral("Window/WindowState"), 0).toInt(&ok);
  return ok ? state : 0;
}

void WriteWindowSettings(const QString& iniPath, int windowState, const QList<TGridColumn>& columns) {
  if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile()) return;
  QSettings ini(iniPath, QSettings::IniFormat);
  ini.remove(QStringLiteral("Window"));
  ini.setValue(QStringLiteral("Window/WindowState"), windowState);
  ini.remove(QStringLiteral("CWidth"));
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
