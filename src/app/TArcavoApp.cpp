#include "app/TArcavoApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/voMain.h"
#include "base/voCommon.h"
#include "base/voRegistry.h"
#include "app/voWindowSettings.h"
#include "screens/custom/voAboutBox.h"
#include "widgets/TQtDesktop.h"
#include "voVersion.h"

namespace {

// For packagers and support: where the program looks for its helper programs and its guide.
int CheckInstallation() {
  const QString collection = HelpCollectionPath();
  const QStringList needed = {HelperProgramPath(QStringLiteral("arcavo-mdb-import")),
                              HelperProgramPath(QStringLiteral("arcavo-metafile")), collection,
                              QFileInfo(collection).absoluteDir().filePath(QStringLiteral("arcavo.qch"))};
  int missing = 0;
  for (const QString& path : needed) {
    const bool there = QFileInfo(path).isFile();
    if (!there) ++missing;
    std::printf("%s %s\n", there ? "found  " : "MISSING", qPrintable(QDir::toNativeSeparators(path)));
  }
  return missing == 0 ? 0 : 1;
}

}  // namespace

int RunArcavo(QApplication& application) {
  application.setOrganizationName(QStringLiteral("Quarrydell"));
  application.setApplicationName(QStringLiteral("Arcavo"));
  application.setApplicationVersion(QStringLiteral(ARCAVO_FILE_VERSION));
  // The desktop matches the windows to the menu entry and its icon by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.quarrydell.Arcavo"));
  QCommandLineParser options;
  options.setApplicationDescription(QStringLiteral("Catalogues a collection of collectibles."));
  options.addHelpOption();
  options.addVersionOption();
  options.addPositionalArgument(QStringLiteral("file"),
                                QStringLiteral("A database to open (.avdb), or an older one (.mdb) to bring over."),
                                QStringLiteral("[file]"));
  const QCommandLineOption checkInstall(QStringLiteral("check-installation"),
                                        QStringLiteral("Lists the files Arcavo needs beside it and whether each is there."));
  options.addOption(checkInstall);
  options.process(application);
  if (options.isSet(checkInstall)) return CheckInstallation();
  const QString file = options.positionalArguments().value(0);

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
  if (file.isEmpty())
    main.OpenLastDatabase();
  else
    main.OpenFileAtStart(file);
  main.ExecuteQuickStart();
  return application.exec();
}
