// A failed query is told by its real cause, also when the statement could not be prepared.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "support/QtPrint.h"
#include "support/TTempFolder.h"

// Each statement fails at prepare; binding a value and running exec afterwards must still leave
// the prepare error as what LogFailedSql reports.
TEST(SqlLog, AStatementThatCouldNotBePreparedIsToldByItsCause) {
  TTempFolder temp;
  TDatabase database;
  ASSERT_TRUE(database.Connect(temp.File("log.avdb")));
  const struct {
    const char* Sql;
    const char* Cause;
  } cases[] = {
      {"Selec FItem from Items where FItemKey = ?", "syntax error"},
      {"Select FItem from NoSuchTable where FItemKey = ?", "no such table: NoSuchTable"},
  };
  for (const auto& c : cases) {
    QSqlQuery query(database.Connection());
    EXPECT_FALSE(query.prepare(QLatin1String(c.Sql)));
    // Binding to a statement that never prepared is what a later parameter-count complaint would
    // come from.
    query.addBindValue(1);
    EXPECT_FALSE(query.exec());
    const QString told = LogFailedSql(query);
    EXPECT_TRUE(told.contains(QLatin1String(c.Cause))) << c.Sql << ": " << told.toStdString();
    EXPECT_FALSE(told.contains("Parameter count mismatch")) << told.toStdString();
  }
}
