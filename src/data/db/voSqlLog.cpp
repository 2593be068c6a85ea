#include "data/db/voSqlLog.h"

#include <QSqlError>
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

QString LogFailedSql(const QSqlQuery& query) {
  const QSqlError error = query.lastError();
  Log(query.lastQuery(), error, query.boundValues().size());
  return error.text();
}

QString LogFailedSql(const QString& statement, const QSqlError& error) {
  Log(statement, error, 0);
  return error.text();
}
