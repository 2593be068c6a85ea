#include "data/db/voTaskRunner.h"

#include <QThreadPool>
#include <new>
#include <stdexcept>

namespace {
// The tasks' own pool, so long work never waits behind (or holds up) other users of the
// global pool. Two threads: the work is disk- and CPU-bound and the machine may have two cores.
QThreadPool& Pool() {
  static QThreadPool pool;
  static const bool sized = [] {
    pool.setMaxThreadCount(2);
    return true;
  }();
  (void)sized;
  return pool;
}
}  // namespace

namespace TaskRunner {

void Start(std::function<void()> job) { Pool().start(std::move(job)); }

QString Words(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("There was not enough memory to finish the work.");
  } catch (const std::exception& e) {
    return QStringLiteral("The work stopped on an unexpected error: %1.").arg(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return QStringLiteral("The work stopped on an unexpected error.");
  }
}

bool Connect(TDatabase& database, const QString& databasePath, QString& error) {
  if (databasePath.isEmpty()) {
    error = QStringLiteral("No database is open.");
    return false;
  }
  if (database.Connect(databasePath, TDatabase::TMissingFile::Refuse)) return true;
  error = database.LastError();
  return false;
}

}  // namespace TaskRunner
