#pragma once
// The program's settings outside the database: where the open database lives, the program's
// name and picture and whether the quick start may appear. Every read goes to the store and
// every write goes out at once; there is no cache.
#include <QString>

class TDesktop;

struct TSettingsLocation {
  QString StoreFile;      // the settings store (an INI file)
  QString AppDataFolder;  // the per-user application-data folder
  // Where the running program keeps them: the user's configuration and data folders.
  static TSettingsLocation ForUser();
};

class TRegistry {
public:
  TRegistry(TDesktop& desktop, TSettingsLocation location);

  static QString SettingsKeyName();
  QString GetAppDataFolder() const;
  // The application-data folder + "/Quarrydell/Arcavo/", or empty text.
  QString GetSettingsFolder() const;
  // "Arcavo.ini" in the settings folder, or empty text.
  QString IniFilePath() const;

  QString ReadDataBasePath() const;
  QString ReadDataBaseFilename() const;
  QString GetDataBaseFullPath() const;
  bool WriteDataBasePath(const QString& folder);
  bool WriteDataBaseFileName(const QString& fileName);

  QString ReadProgramName() const;
  bool WriteProgramName(const QString& name);
  QString ReadProgramImage() const;
  bool WriteProgramImage(const QString& path);

  bool ReadDisplayQuickStart();
  bool WriteDisplayQuickStart(bool display);

  // Other settings of the program (web search and auction addresses, ...): text values with
  // a default, same failure rules as the rest; failure message 0 writes quietly.
  QString ReadText(const QString& name, const QString& fallback = {}) const;
  bool WriteText(const QString& name, const QString& value, int failureMessage);

private:
  bool StoreExists() const;
  // The value of a name matched without regard to case, or a null QString.
  QString ReadValue(const QString& name) const;
  bool WriteValue(const QString& name, const QString& value, int failureMessage);

  TDesktop& Desktop;
  TSettingsLocation Location;
};
