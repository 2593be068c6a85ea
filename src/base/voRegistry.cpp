/*
 * Keeps the program's settings as name/value pairs in one INI file named by a TSettingsLocation,
 * reading the file afresh on every call and syncing it at once on every write. ReadValue and
 * WriteValue are the only paths to the file, and every typed getter and setter goes through them,
 * so names compare without ASCII case and each write leaves a single spelling of its name. A
 * failed write shows the caller's catalogue message through the desktop unless that number is 0 or
 * less. Reads of a missing store give empty text, which the getters replace with their defaults.
 */
#include "base/voRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "base/voMessages.h"
#include "base/voCommon.h"
#include "base/TDesktop.h"

namespace {
const char* const DataBasePathName = "DataBasePath";
const char* const DataBaseFileName = "DataBaseFilename";
const char* const ProgramNameName = "ProgramName";
const char* const ProgramImageName = "ProgramImage";
const char* const QuickStartName = "DisplayQuickStartDialogBox";
// Catalogue numbers shown when a write fails: the database and program-name setters use the first,
// the picture and quick-start setters the second.
const int NameMessage = 1576;
const int ImageMessage = 1577;
}  // namespace

TSettingsLocation TSettingsLocation::ForUser() {
  TSettingsLocation location;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // With no configuration folder the store path stays empty, so every read gives nothing and every
  // write fails and shows its message.
  if (!config.isEmpty()) location.StoreFile = config + QStringLiteral("/Quarrydell/Arcavo.conf");
  location.AppDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return location;
}

TRegistry::TRegistry(TDesktop& desktop, TSettingsLocation location)
    : Desktop(desktop), Location(std::move(location)) {}

QString TRegistry::SettingsKeyName() { return QStringLiteral("SOFTWARE/Quarrydell/Arcavo"); }

QString TRegistry::GetAppDataFolder() const { return Location.AppDataFolder; }

QString TRegistry::GetSettingsFolder() const {
  // An empty data folder gives an empty settings folder, and so an empty INI path, rather than a
  // path rooted at "/".
  if (Location.AppDataFolder.isEmpty()) return {};
  // Trailing separators are cut first so that exactly one "/" joins the data folder and the fixed
  // subfolder.
  return StripTrailingBackslashes(Location.AppDataFolder) + QStringLiteral("/Quarrydell/Arcavo/");
}

QString TRegistry::IniFilePath() const {
  const QString folder = GetSettingsFolder();
  return folder.isEmpty() ? QString() : folder + QStringLiteral("Arcavo.ini");
}

bool TRegistry::StoreExists() const {
  return !Location.StoreFile.isEmpty() && QFileInfo(Location.StoreFile).isFile();
}

QString TRegistry::ReadValue(const QString& name) const {
  if (!StoreExists()) return {};
  QSettings store(Location.StoreFile, QSettings::IniFormat);
  // A store that cannot be read or parsed reads as empty for every name.
  if (store.status() != QSettings::NoError) return {};
  // Names are matched without regard to case, as the original store did.
  const QStringList keys = store.allKeys();
  // A linear scan over all keys; the first key whose ASCII-folded form equals the name wins.
  for (const QString& key : keys)
    if (SameTextIgnoringCase(key, name)) return store.value(key).toString();
  return {};
}

bool TRegistry::WriteValue(const QString& name, const QString& value, int failureMessage) {
  bool stored = false;
  if (!Location.StoreFile.isEmpty()) {
    const QFileInfo info(Location.StoreFile);
    // The parent folder is created before the writability check, so the first write into a fresh
    // profile can succeed.
    QDir().mkpath(info.absolutePath());
    // An existing file must itself be writable; a file not yet made needs a writable folder.
    const bool writable = info.exists() ? info.isWritable() : QFileInfo(info.absolutePath()).isWritable();
    if (writable) {
      QSettings store(Location.StoreFile, QSettings::IniFormat);
      // Drop any spelling of the name that differs only in case, so exactly one remains.
      const QStringList keys = store.allKeys();
      for (const QString& key : keys)
        if (key != name && SameTextIgnoringCase(key, name)) store.remove(key);
      store.setValue(name, value);
      store.sync();
      // Success is the status after sync, so a disk error surfaces here and the message is shown.
      stored = store.status() == QSettings::NoError;
    }
  }
  if (!stored && failureMessage > 0) Desktop.MessageBox(GetMessage(failureMessage), TMsgKind::Information, TButtons::OK);
  return stored;
}

QString TRegistry::ReadDataBasePath() const { return ReadValue(DataBasePathName); }

QString TRegistry::ReadDataBaseFilename() const { return ReadValue(DataBaseFileName); }

QString TRegistry::GetDataBaseFullPath() const {
  return JoinPath(ReadDataBasePath(), ReadDataBaseFilename());
}

bool TRegistry::WriteDataBasePath(const QString& folder) {
  // The folder is always stored with exactly one trailing "/", e.g. "C:/Data//" becomes
  // "C:/Data/".
  return WriteValue(DataBasePathName, StripTrailingBackslashes(folder) + QLatin1Char('/'),
                    NameMessage);
}

bool TRegistry::WriteDataBaseFileName(const QString& fileName) {
  return WriteValue(DataBaseFileName, StripTrailingSpaces(fileName), NameMessage);
}

QString TRegistry::ReadProgramName() const {
  const QString name = ReadValue(ProgramNameName);
  // An unset or empty name falls back to "Arcavo".
  return name.isEmpty() ? QStringLiteral("Arcavo") : name;
}

bool TRegistry::WriteProgramName(const QString& name) {
  return WriteValue(ProgramNameName, name, NameMessage);
}

QString TRegistry::ReadProgramImage() const { return ReadValue(ProgramImageName); }

bool TRegistry::WriteProgramImage(const QString& path) {
  return WriteValue(ProgramImageName, StripTrailingSpaces(path), ImageMessage);
}

bool TRegistry::ReadDisplayQuickStart() {
  // With no store file the quick start shows, and nothing is written.
  if (!StoreExists()) return true;
  const QString stored = ReadValue(QuickStartName);
  bool isInteger = false;
  const int value = stored.trimmed().toInt(&isInteger);
  // Missing text, "yes" or any other non-integer lands here and is rewritten as "1"; " 0 " trims
  // to 0 and reads false, any other integer reads true.
  if (!isInteger) {
    // Missing or not an integer: repair it to true.
    WriteValue(QuickStartName, QStringLiteral("1"), ImageMessage);
    return true;
  }
  return value != 0;
}

bool TRegistry::WriteDisplayQuickStart(bool display) {
  return WriteValue(QuickStartName, display ? QStringLiteral("1") : QStringLiteral("0"),
                    ImageMessage);
}

QString TRegistry::ReadText(const QString& name, const QString& fallback) const {
  const QString value = ReadValue(name);
  return value.isEmpty() ? fallback : value;
}

bool TRegistry::WriteText(const QString& name, const QString& value, int failureMessage) {
  return WriteValue(name, value, failureMessage);
}
