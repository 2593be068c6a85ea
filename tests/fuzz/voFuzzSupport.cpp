/*
 * Writes each fuzz input to one scratch file per process, and turns a failed property into an
 * abort with its message on standard error, which libFuzzer then reports as a crash.
 */
#include "voFuzzSupport.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

QString WriteScratchFile(const uint8_t* data, size_t size, const char* extension) {
  // Made once per process; the process id in the folder name keeps fuzzing jobs running side by
  // side from writing over one another's input.
  static const QString folder = [] {
    const QString path = QDir::temp().filePath(QStringLiteral("arcavo-fuzz-%1").arg(getpid()));
    QDir().mkpath(path);
    return path;
  }();
  const QString path = folder + QStringLiteral("/input") + QLatin1String(extension);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
    std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
    std::abort();
  }
  return path;
}

void FuzzFailure(const char* what, const QString& detail) {
  std::fprintf(stderr, "property failed: %s\n%s\n", what, qPrintable(detail));
  std::abort();
}
