#include "data/db/voSqlLog.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QSqlQuery>
#include <QVariant>

Q_LOGGING_CATEGORY(ArcavoSql, "arcavo.sql")

namespace {
void Log(const QString& statement, const QSqlError& error, qsizetype boundValues) {
  if (error.type() == QSqlError::NoError) return;
  QString line = QStringLiteral("Failed SQL: %1 | error: %2").arg(statement.simplified(), error.text());
  if (!error.nativeErrorCode().isEmpty()) line += QStringLiteral(" (code %1)").arg(error.nativeErrorCode());
  if (boundValues > 0) line += QStringLiteral(" | %1 bound value(s) not shown").arg(boundValues);
  qCWarning(ArcavoSql).noquote() << line;
}
}  // namespace

namespace {
// A statement that failed to prepare runs as none, and its exec reports only what Qt makes of
// that ("Parameter count mismatch"). Preparing it once more on its own gives SQLite's cause.
QSqlError PrepareCause(const QSqlQuery& query, const QSqlError& error) {
  if (!error.nativeErrorCode().isEmpty() || query.lastQuery().isEmpty() || !query.driver()) return error;
  QSqlQuery probe(query.driver()->createResult());
  if (probe.prepare(query.lastQuery())) return error;
  return probe.lastError();
}
}  // namespace

QString LogFailedSql(const QSqlQuery& query) {
  const QSqlError error = PrepareCause(query, query.lastError());
  Log(query.lastQuery(), error, query.boundValues().size());
  return error.text();
}

QString LogFailedSql(const QString& statement, const QSqlError& error) {
  Log(statement, error, 0);
  return error.text();
}
