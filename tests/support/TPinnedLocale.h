#pragma once
// Sets the default locale for one scope and puts the previous one back afterwards, so a test
// that reads or shows values in another country's way cannot leak it into the next test.
#include <QLocale>

class TPinnedLocale {
public:
  explicit TPinnedLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
  ~TPinnedLocale() { QLocale::setDefault(Previous); }
  TPinnedLocale(const TPinnedLocale&) = delete;
  TPinnedLocale& operator=(const TPinnedLocale&) = delete;

private:
  QLocale Previous;
};
