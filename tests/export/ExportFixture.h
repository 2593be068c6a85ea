#pragma once
// A real database file with a folder of items whose values are hard to export: every
// separator, quote and line break, accents, empty and missing values.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "base/voProgress.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/export/voExport.h"
#include "data/labels/voLabelTemplates.h"
#include "support/SqlHelper.h"
#include "support/TTempFolder.h"

// Values that break a careless writer, each one a separate case.
inline const QStringList& AwkwardTexts() {
  static const QStringList texts{
      QStringLiteral("plain"),
      QStringLiteral("comma, inside"),
      QStringLiteral("say \"hi\", then go"),
      QStringLiteral("quote \"only\""),
      QStringLiteral("lone\rCR"),
      QStringLiteral("lone\nLF"),
      QStringLiteral("pair\r\nbreak"),
      QStringLiteral("  leading spaces"),
      QStringLiteral("trailing spaces  "),
      QString::fromUtf8("Zürich – café, naïve 日本"),
      QStringLiteral("tab\there"),
      QStringLiteral("& < > \" ' all five"),
      QString(),
  };
  return texts;
}

class ExportFixture : public ::testing::Test {
protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(CreateCurrentDatabase(Temp.File(QStringLiteral("export.avdb")), &error)) << error.toStdString();
    ASSERT_TRUE(Database.Connect(Temp.File(QStringLiteral("export.avdb"))));
    Folder = Exec(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf) values ('Stones', 'Generic')")).toLongLong();
  }

  QVariant Exec(const QString& sql, const QVariantList& values = {}) {
    return ExecSql(Database.Connection(), sql, values);
  }
  // An item with its record number and any columns given by name.
  qint64 AddItem(qint64 number, const QList<std::pair<QString, QVariant>>& values) {
    QStringList names{QStringLiteral("FRecordNumber"), QStringLiteral("FItemFolderKey")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    QVariantList bound{number, Folder};
    for (const auto& [column, value] : values) {
      names << column;
      marks << QStringLiteral("?");
      bound << value;
    }
    return Exec(QStringLiteral("Insert into Items (%1) values (%2)")
                    .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                bound)
        .toLongLong();
  }
  void AddImage(qint64 item, const QString& path) {
    Exec(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)"), {Folder, item, path});
  }

  TExportRequest ItemRequest(TExportFormat format, const QString& fileName) {
    TExportRequest request;
    request.Format = format;
    request.FilePath = Temp.File(fileName);
    request.Where = {QStringLiteral("(FItemFolderKey = %1)").arg(Folder), {}};
    request.OrderSql = QStringLiteral("FRecordNumber, FItemKey");
    request.Captions = TemplateCaptions(0);
    request.LabelSetName = QStringLiteral("Generic");
    return request;
  }

  TExportResult Run(const TExportRequest& request) {
    TProgress progress;
    return RunExport(Database, request, progress);
  }

  // What else lies in the temporary folder besides the database and the named files.
  QStringList Leftovers(const QStringList& expected) {
    QStringList found = QDir(Temp.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    found.removeAll(QStringLiteral("export.avdb"));
    for (const QString& name : expected) found.removeAll(name);
    return found;
  }

  TTempFolder Temp;
  TDatabase Database;
  qint64 Folder = 0;
};
