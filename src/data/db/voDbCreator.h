#pragma once
// The maker of an empty database file: the four older tables (ADDBOOK, FOLDERS, IMAGES,
// ITEMS). The first open upgrades it to the current layout.
#include <QString>

class TdbCreator {
public:
  TdbCreator(QString filePath, QString addBookSql, QString foldersSql, QString imagesSql,
             QString itemsSql);

  // Builds the file under a temporary name beside the target, all four tables in one
  // transaction, and only then puts it in place of whatever was at the path. False (with
  // LastError()) on any failure; the target is then as it was before.
  bool CreateDatabase();
  QString LastError() const { return Error; }

private:
  QString FilePath;
  QString Statements[4];
  QString Error;
};

// A new file with the four creation statements of the folder window.
TdbCreator MakeDatabaseCreator(const QString& filePath);

// A new file already brought to the current layout, for importers and tests that need a
// database without going through the commands. False (with *error) on failure.
bool CreateCurrentDatabase(const QString& filePath, QString* error = nullptr);
