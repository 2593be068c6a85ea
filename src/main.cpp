/*
 * Creates the Qt application and hands it to RunArcavo.
 */
#include <QApplication>

#include "app/TArcavoApp.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  return RunArcavo(application);
}
