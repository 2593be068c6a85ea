#pragma once
// Failed SQL goes to the "arcavo.sql" logging category with the statement and the engine's
// error, so a user's report can say what failed. Bound values are never written, at any
// level: they are what the user typed. Only their number is given.
#include <QLoggingCategory>
#include <QString>

class QSqlError;
class QSqlQuery;

Q_DECLARE_LOGGING_CATEGORY(ArcavoSql)

// Logs the query's last statement and error (when it has one) and gives the error's text for
// the caller's own message. Every failed query comes here, so this is where a statement that
// could not be prepared is told by its real cause (a missing table, a syntax error) rather
// than by the failed run that followed.
QString LogFailedSql(const QSqlQuery& query);
// The same for a statement run without a query of its own (a transaction's begin or commit,
// opening a connection).
QString LogFailedSql(const QString& statement, const QSqlError& error);
