#pragma once
// A temporary folder for one test, with paths for the settings store and application data.
#include <QDir>
#include <QTemporaryDir>

#include "base/voRegistry.h"

class TTempFolder {
public:
  QString Path() const { return Dir.path(); }
  QString File(const QString& name) const { return Dir.filePath(name); }
  // Settings in this folder: the store under "config", application data under "data".
  TSettingsLocation Settings() const {
    return {File(QStringLiteral("config/Quarrydell/Arcavo.conf")), File(QStringLiteral("data"))};
  }

private:
  QTemporaryDir Dir;
};
