#include "app/TArcavoApp.h"

#include <QApplication>

#include "app/voMain.h"
#include "base/voRegistry.h"
#include "app/voWindowSettings.h"
#include "screens/custom/voAboutBox.h"
#include "widgets/TQtDesktop.h"

int RunArcavo(QApplication& application) {
  application.setOrganizationName(QStringLiteral("Quarrydell"));
  application.setApplicationName(QStringLiteral("Arcavo"));
  TQtDesktop desktop;
  TRegistry registry(desktop, TSettingsLocation::ForUser());
  // The splash shows while everything else is created.
  std::unique_ptr<TAboutBox> splash = ShowSplash(registry, desktop);
  // First start: the settings folder and its empty INI file, as an installer would leave them.
  PrepareSettingsFolder(registry);

  // The main window creates every other window once, in start-up order.
  TMain main(desktop, registry);
  main.SetSplash(std::move(splash));
  main.show();
  main.OpenLastDatabase();
  main.ExecuteQuickStart();
  return application.exec();
}
