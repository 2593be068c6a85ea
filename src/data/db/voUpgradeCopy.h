#pragma once
// Before the schema upgrade changes a file, a consistent copy of it is kept beside it,
// "name (before layout N).avdb", so an upgrade gone wrong (or a change of mind) never costs
// the user their records. Only the newest such copy of a file is kept.
#include <QString>

class TDatabase;

// Whether opening the connected file will change the layout of a file that holds rows.
bool UpgradeWillChange(const TDatabase& database);

// "folder/name (before layout N).avdb" for the file at `databasePath`.
QString PreUpgradeCopyPath(const QString& databasePath, int layout);

// Copies the connected file (SQLite's backup API) to PreUpgradeCopyPath(..., layout) and
// removes older copies of the same kind. False with `error` when the copy cannot be made;
// nothing is then left behind.
bool KeepPreUpgradeCopy(TDatabase& database, int layout, QString* copyPath, QString* error);
