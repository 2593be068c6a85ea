#pragma once
// A real database file with the current tables, in a folder of its own.
#include <gtest/gtest.h>

#include "data/db/voDatabase.h"
#include "data/db/voSchema.h"
#include "support/SqlHelper.h"
#include "support/TTempFolder.h"

class TLabelsDatabase {
public:
  explicit TLabelsDatabase(bool withCustomLabels = true) {
    EXPECT_TRUE(Database.Connect(Temp.File(QStringLiteral("labels.avdb")))) << Database.LastError().toStdString();
    Exec(Schema::CreateFoldersSql());
    Exec(Schema::CreateItemsSql());
    if (withCustomLabels) Exec(Schema::CreateCustomLabelsSql());
  }
  void Exec(const QString& sql, const QVariantList& values = {}) { RunSql(Database.Connection(), sql, values); }
  // A custom set with the given captions at the given label indexes (others null).
  void AddCustomSet(const QString& name, const QList<std::pair<int, QString>>& captions = {}) {
    QString columns = QStringLiteral("FCollectibles");
    QString marks = QStringLiteral("?");
    QVariantList values{name};
    for (const auto& [index, caption] : captions) {
      columns += QStringLiteral(", FL%1").arg(index);
      marks += QStringLiteral(", ?");
      values << caption;
    }
    Exec(QStringLiteral("Insert into CustomLabels (%1) values (%2)").arg(columns, marks), values);
  }
  QSqlDatabase Db() const { return Database.Connection(); }

  TTempFolder Temp;
  TDatabase Database;
};
