/*
 * Decides whether opening a file will upgrade a layout that holds data, and if so keeps a copy of
 * the file beside it first. UpgradeWillChange combines the stored schema version with a search for
 * any row. KeepPreUpgradeCopy copies through TDatabase, then deletes the earlier copies that match
 * PreUpgradeCopyPath's naming.
 */
#include "data/db/voUpgradeCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include "data/db/voDatabase.h"
#include "data/db/voSchemaUpgrade.h"

namespace {
// A file without a single row (a database just made by New Database) has nothing to lose.
bool HoldsRows(const QSqlDatabase& connection) {
  bool ok = false;
  const QStringList tables = TableNames(connection, &ok);
  // A table list that cannot be read counts as holding rows, and so does a table whose SELECT
  // fails, so any doubt leads to a copy.
  if (!ok) return true;
  for (QString table : tables) {
    QSqlQuery query(connection);
    table.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    if (!query.exec(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(table)) || query.next()) return true;
  }
  return false;
}
}  // namespace

bool UpgradeWillChange(const TDatabase& database) {
  return database.IsOpen() && ReadSchemaVersion(database.Connection()) < CurrentSchemaVersion &&
         HoldsRows(database.Connection());
}

QString PreUpgradeCopyPath(const QString& databasePath, int layout) {
  const QFileInfo file(databasePath);
  const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
  // For "/docs/coins.avdb" and layout 2 this gives "/docs/coins (before layout 2).avdb"; a file
  // with no suffix gets none.
  return file.absoluteDir().filePath(QStringLiteral("%1 (before layout %2)%3").arg(file.completeBaseName()).arg(layout).arg(suffix));
}

bool KeepPreUpgradeCopy(TDatabase& database, int layout, QString* copyPath, QString* error) {
  const QString path = PreUpgradeCopyPath(database.FilePath(), layout);
  if (!database.CopyTo(path)) {
    if (error) *error = database.LastError();
    return false;
  }
  if (copyPath) *copyPath = path;
  // The newest copy is the one worth keeping; older ones of this file go.
  const QFileInfo file(database.FilePath());
  const QRegularExpression older(
      QStringLiteral("^%1 \\(before layout \\d+\\)%2$")
          .arg(QRegularExpression::escape(file.completeBaseName()),
               QRegularExpression::escape(file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix())));
  // Copies for any layout number match. The copy just made is skipped, and nothing is removed
  // unless that copy succeeded.
  const QFileInfoList siblings = file.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& sibling : siblings)
    if (older.match(sibling.fileName()).hasMatch() && sibling.absoluteFilePath() != QFileInfo(path).absoluteFilePath())
      RemoveDatabaseFiles(sibling.absoluteFilePath());
  return true;
}
