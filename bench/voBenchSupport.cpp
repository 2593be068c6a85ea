/*
 * Opens the generated benchmark database and reads the process's memory from /proc, each reader
 * giving 0 when its file cannot be read.
 */
#include "voBenchSupport.h"

#include <QFile>
#include <QList>
#include <unistd.h>

#include "voGenerate.h"

std::unique_ptr<TDatabase> OpenBenchDatabase(benchmark::State& state) {
  const QString path = BenchDatabasePath();
  auto database = std::make_unique<TDatabase>();
  if (path.isEmpty() || !database->Connect(path)) {
    state.SkipWithError("the benchmark database could not be made or opened");
    return nullptr;
  }
  return database;
}

double StatusMegabytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

double ResidentMegabytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  // The second field of statm is the resident size in pages, turned into MB with the system's page
  // size.
  return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}
