// Text compared without regard to case beyond ASCII, in SQL on every connection the program
// opens and in the program's own code.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "data/db/voDatabase.h"
#include "data/db/voTextCompare.h"
#include "support/QtPrint.h"
#include "support/SqlHelper.h"
#include "support/TTempFolder.h"

namespace {
// Reduces a comparison to -1, 0 or 1 so cases state only the order; e.g. 5 gives 1 - 0 = 1.
int Sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

// Each pair is compared both ways, so the sign must flip; the cases put É beside E rather than
// after Z, and the unaccented word before the accented one.
TEST(TextCompare, CaseIsIgnoredBeyondAsciiAndAccentedLettersSortBesideTheirBase) {
  const struct {
    const char* A;
    const char* B;
    int Order;
  } cases[] = {
      {"apple", "APPLE", 0},   {"Apple", "banana", -1}, {"abc", "ab", 1},  // ASCII, as NOCASE
      {"élan", "ÉLAN", 0},     {"ÖL", "öl", 0},                             // folded case
      {"élan", "Zebra", -1},   {"Éclair", "Elan", -1},  {"Elan", "élan", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + c.B);
    EXPECT_EQ(Sign(CompareTextNoCase(QByteArray(c.A), QByteArray(c.B))), c.Order);
    EXPECT_EQ(Sign(CompareTextNoCase(QByteArray(c.B), QByteArray(c.A))), -c.Order);
  }
  const struct {
    const char* Pattern;
    const char* Value;
    bool Match;
  } likes[] = {
      {"É", "é", true},         {"élan", "ÉLAN", true}, {"%LAN", "élan", true}, {"_lan", "élan", true},
      {"elan", "élan", false},  {"pen%", "Penny", true}, {"pen", "Penny", false}, {"Ö%", "öl", true},
  };
  // Case folds for accented letters too, but an accent still counts: "elan" does not match "élan".
  // Without a wildcard the whole value must match, as "pen" against "Penny" shows.
  for (const auto& l : likes)
    EXPECT_EQ(LikeNoCase(QString::fromUtf8(l.Pattern), QString::fromUtf8(l.Value)), l.Match) << l.Pattern << " " << l.Value;
}

TEST(TextCompare, EveryConnectionSortsAndFindsWithIt) {
  TTempFolder temp;
  TDatabase database;
  ASSERT_TRUE(database.Connect(temp.File("t.avdb")));
  const QSqlDatabase db = database.Connection();
  RunSql(db, "CREATE TABLE T (N Text(50))");
  for (const char* name : {"élan", "Zebra", "Elan", "apple", "Éclair", "ÉLAN"})
    RunSql(db, "INSERT INTO T VALUES (?)", {QString::fromUtf8(name)});
  QSqlQuery query(db);
  // "élan" and "ÉLAN" compare equal under the collation, so rowid decides between them, and "élan"
  // was inserted first.
  ASSERT_TRUE(query.exec(QStringLiteral("SELECT N FROM T ORDER BY N COLLATE %1, rowid").arg(TextCollationName)));
  QStringList sorted;
  while (query.next()) sorted << query.value(0).toString();
  EXPECT_EQ(sorted, (QStringList{"apple", "Éclair", "Elan", "élan", "ÉLAN", "Zebra"}));
  // 'é%' also matches values starting with É; the second condition drops "Éclair", leaving "élan"
  // and "ÉLAN".
  ASSERT_TRUE(query.exec(QStringLiteral("SELECT group_concat(N, ',') FROM T WHERE N LIKE 'é%' AND N NOT LIKE 'éc%'")));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toString(), "élan,ÉLAN");
  // The escape character of LIKE still works (the schema upgrade relies on it).
  ASSERT_TRUE(query.exec(QStringLiteral("SELECT 'a%b' LIKE 'A\\%B' ESCAPE '\\', 'axb' LIKE 'A\\%B' ESCAPE '\\'")));
  ASSERT_TRUE(query.next());
  // 'a%b' matches the escaped pattern regardless of case, while 'axb' does not, because the
  // escaped % is a literal.
  EXPECT_EQ(query.value(0).toInt(), 1);
  EXPECT_EQ(query.value(1).toInt(), 0);
}
