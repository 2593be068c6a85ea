#include "app/TArcavoApp.h"

#include <QApplication>
#include <QMainWindow>

#include "app/voRegistry.h"
#include "platform/TQtDesktop.h"

int RunArcavo(QApplication& application) {
  application.setOrganizationName(QStringLiteral("Quarrydell"));
  application.setApplicationName(QStringLiteral("Arcavo"));
  TQtDesktop desktop;
  TRegistry registry(desktop, TSettingsLocation::ForUser());
  QMainWindow window;
  window.setWindowTitle(registry.ReadProgramName());
  window.resize(1024, 700);
  window.show();
  return application.exec();
}
