// The figures behind the charts, each against sums worked out by hand on a small folder.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "base/voProgress.h"
#include "data/items/voItemRowset.h"
#include "data/statistics/voChartField.h"
#include "data/statistics/voStatistics.h"
#include "items/ItemsFixture.h"

namespace {

// A folder of seven coins whose cost (quantity × price) and value (quantity × estimated value) are
// known by hand. A second folder holds a Stamp that must stay out of every per-folder figure.
class Figures : public TItemsFixture {
protected:
  void SetUp() override {
    // The base fixture is set up first, so that the Folders and Items tables exist before the
    // inserts.
    TItemsFixture::SetUp();
    Exec("INSERT INTO Folders (FFOLDERKEY, FFOLDER, FCollectionOf) VALUES (1, 'Coins', 'Coins'), (2, 'Stamps', 'Stamps')");
    //                          qty   price  est    date           country   cost value
    Add(1, "Penny", 2.0, 1.0, 3.0, "2020-01-15", "Canada");     //  2    6
    // "canada" differs from "Canada" only in case, so both must land in one group.
    Add(2, "Nickel", 1.0, 5.0, 4.0, "2020-03-02", "canada");    //  5    4
    Add(3, "Dime", {}, 10.0, 20.0, "2020-03-20", "USA");        //  0    0   (no quantity)
    // A missing price makes a cost of 0, while the value is still 3 × 10 = 30.
    Add(4, "Quarter", 3.0, {}, 10.0, {}, "USA");                //  0   30   (no price, no date)
    Add(5, "Dollar", 4.0, 2.5, {}, "2021-02-01", {});           // 10    0   (no value, no country)
    // "soon" is stored in the date field but is not a date, so Franc counts as undated.
    Add(6, "Franc", 2.0, 7.0, 8.0, "soon", QString("ÉIRE"));  // 14   16   (a date that is none)
    // Surrounding spaces and a different case still put this item in the ÉIRE group.
    Add(7, "Punt", 1.0, 1.0, 1.0, {}, QString(" éire "));     //  1    1
    // Another folder's items never count.
    AddIn(2, 1, "Stamp", 100.0, 100.0, 100.0, "2020-01-01", "Canada");
  }
  void Add(int number, const QString& item, const QVariant& qty, const QVariant& price, const QVariant& value,
           const QVariant& date, const QVariant& country) {
    AddIn(1, number, item, qty, price, value, date, country);
  }
  // AddItem sets only quantity, price and value. The date and country are written afterwards by
  // the returned key, and an empty QVariant leaves a field without a value.
  void AddIn(int folder, int number, const QString& item, const QVariant& qty, const QVariant& price,
             const QVariant& value, const QVariant& date, const QVariant& country) {
    const qint64 key = AddItem(folder, number, item, qty, price, value);
    Exec("UPDATE Items SET FDateAcquired = ?, FCountry = ? WHERE FItemKey = ?", {date, country, key});
  }
  // Failure is reported through EXPECT, so the figures are still returned and later checks can run
  // on them.
  TFolderStatistics Compute(const TItemCondition& condition, const QString& column = "FCountry") {
    TFolderStatistics figures = ComputeFolderStatistics(Database, condition, column);
    EXPECT_TRUE(figures.Ok) << figures.Error.toStdString();
    return figures;
  }
  // A raw WHERE fragment with no bound parameters, limiting the figures to folder 1.
  static TItemCondition WholeFolder() { return {"(FItemFolderKey = 1)", {}}; }
};

void ExpectSums(const TMoneySums& sums, qint64 records, double items, double cost, double value, const char* what) {
  EXPECT_EQ(sums.Records, records) << what;
  EXPECT_DOUBLE_EQ(sums.Items, items) << what;
  EXPECT_DOUBLE_EQ(sums.Cost, cost) << what;
  EXPECT_DOUBLE_EQ(sums.Value, value) << what;
}

TEST_F(Figures, TheCollectionOverTimeByMonthWithUndatedItemsCountedApart) {
  const TFolderStatistics figures = Compute(WholeFolder());
  // 7 records; items 2+1+0+3+4+2+1 = 13; cost 2+5+0+0+10+14+1 = 32; value 6+4+0+30+0+16+1 = 57.
  ExpectSums(figures.All, 7, 13, 32, 57, "all");
  const TOverTime& line = figures.OverTime;
  // January 2020 to February 2021 is 14 months: month buckets, the quiet ones included.
  EXPECT_EQ(line.Step, TTimeStep::Month);
  ASSERT_EQ(line.Points.size(), 14);
  EXPECT_EQ(line.Points.first().Period, QDate(2020, 1, 1));
  EXPECT_EQ(line.Points.last().Period, QDate(2021, 2, 1));
  const struct {
    int Index;
    double Cost, Value;
    qint64 AddedRecords;
  } expected[] = {{0, 2, 6, 1}, {1, 2, 6, 0}, {2, 7, 10, 2}, {12, 7, 10, 0}, {13, 17, 10, 1}};
  for (const auto& e : expected) {
    EXPECT_DOUBLE_EQ(line.Points[e.Index].CumulativeCost, e.Cost) << e.Index;
    EXPECT_DOUBLE_EQ(line.Points[e.Index].CumulativeValue, e.Value) << e.Index;
    EXPECT_EQ(line.Points[e.Index].Added.Records, e.AddedRecords) << e.Index;
  }
  // No date, and "soon": 3 records, on no point of the line.
  ExpectSums(line.Undated, 3, 6, 15, 47, "undated");
}

TEST_F(Figures, ValueByAFieldMergesSpellingsThatDifferOnlyInCase) {
  const TFolderStatistics figures = Compute(WholeFolder());
  EXPECT_EQ(figures.GroupColumn, "FCountry");
  ASSERT_EQ(figures.Groups.size(), 4);
  // By value; "Canada"/"canada" and "ÉIRE"/" éire " are one group each, named by the
  // spelling that comes first in code-point order when both have as many records.
  const struct {
    const char* Name;
    bool Blank;
    qint64 Records;
    double Cost, Value;
    const char* Ratio;
  } expected[] = {{"USA", false, 2, 0, 30, "—"},
                  {"ÉIRE", false, 2, 15, 17, "1.13×"},
                  {"Canada", false, 2, 7, 10, "1.43×"},
                  {"", true, 1, 10, 0, "0.00×"}};
  for (int i = 0; i < 4; ++i) {
    const TGroupSums& group = figures.Groups[i];
    EXPECT_EQ(group.Name, QString::fromUtf8(expected[i].Name)) << i;
    EXPECT_EQ(group.Blank, expected[i].Blank) << i;
    EXPECT_EQ(group.Sums.Records, expected[i].Records) << i;
    EXPECT_DOUBLE_EQ(group.Sums.Cost, expected[i].Cost) << i;
    EXPECT_DOUBLE_EQ(group.Sums.Value, expected[i].Value) << i;
    EXPECT_DOUBLE_EQ(group.Sums.Gain(), expected[i].Value - expected[i].Cost) << i;
    EXPECT_EQ(RatioText(group.Sums.Ratio()), QString::fromUtf8(expected[i].Ratio)) << i;
  }
  EXPECT_EQ(GroupNameText(figures.Groups[3]), "(blank)");

  // The spelling most records use names the group.
  Add(8, "Loonie", 1.0, 1.0, 1.0, {}, "canada");
  EXPECT_EQ(Compute(WholeFolder()).Groups[2].Name, "canada");
}

TEST_F(Figures, TheTenItemsOfHighestValueLeaveOutItemsWithoutOne) {
  const TFolderStatistics figures = Compute(WholeFolder());
  QStringList names;
  for (const TTopItem& item : figures.Top) names << item.Item;
  // Dime has no quantity and Dollar no value: neither has a value to rank.
  EXPECT_EQ(names, (QStringList{"Quarter", "Franc", "Penny", "Nickel", "Punt"}));
  EXPECT_DOUBLE_EQ(figures.Top[0].TotalValue, 30);
  EXPECT_DOUBLE_EQ(figures.Top[0].ValueEach, 10);
  EXPECT_DOUBLE_EQ(figures.Top[0].TotalCost, 0);
  EXPECT_EQ(figures.Top[0].RecordNumber.toInt(), 4);

  // Twelve items worth 100 to 111 push out every original item. The list then runs from Extra 11
  // (111) down to Extra 2 (102).
  for (int n = 0; n < 12; ++n) Add(20 + n, QString("Extra %1").arg(n), 1.0, 1.0, 100.0 + n, {}, "USA");
  const TFolderStatistics more = Compute(WholeFolder());
  ASSERT_EQ(more.Top.size(), TopItemCount);
  EXPECT_EQ(more.Top.first().Item, "Extra 11");
  EXPECT_EQ(more.Top.last().Item, "Extra 2");
}

TEST_F(Figures, AFilterNarrowsEveryFigureAsTheRowsetDoes) {
  TItemRowset rowset(Database);
  ASSERT_TRUE(rowset.OpenFolder(1, "Coins"));
  // FQty > 1 keeps Penny (2), Quarter (3), Dollar (4) and Franc (2). Nickel and Punt have 1, and
  // Dime has no quantity.
  const TFilterBuild filter = BuildFilterCondition(rowset.FolderClause(), {{"FQty", ">", "1", ""}});
  ASSERT_TRUE(filter.Condition);
  ASSERT_TRUE(rowset.ApplyWhere(*filter.Condition));
  ASSERT_EQ(rowset.RecordCount(), 4);

  const TFolderStatistics figures =
      Compute({rowset.CurrentWhere(), rowset.CurrentParameters()}, "FItem");
  // Penny, Quarter, Dollar and Franc.
  ExpectSums(figures.All, 4, 11, 26, 52, "filtered");
  ExpectSums(figures.OverTime.Undated, 2, 5, 14, 46, "filtered undated");
  ASSERT_EQ(figures.OverTime.Points.size(), 14);
  // Penny's 2 plus Dollar's 10; the span is still January 2020 to February 2021.
  EXPECT_DOUBLE_EQ(figures.OverTime.Points.last().CumulativeCost, 12);
  QStringList groups, top;
  for (const TGroupSums& group : figures.Groups) groups << group.Name;
  for (const TTopItem& item : figures.Top) top << item.Item;
  EXPECT_EQ(groups, (QStringList{"Quarter", "Franc", "Penny", "Dollar"}));
  // Dollar heads a group worth 0 but has no value to rank, so it is left out of the top items.
  EXPECT_EQ(top, (QStringList{"Quarter", "Franc", "Penny"}));
}

TEST_F(Figures, GroupingByNumbersAndDatesShowsThemAsTheUserReadsThem) {
  const TFolderStatistics byValue = Compute(WholeFolder(), "FEstimatedValue");
  QStringList names;
  for (const TGroupSums& group : byValue.Groups) names << GroupNameText(group);
  // The group names are estimated values shown as money, ordered by group value: 10 gives 30, 8
  // gives 16, 3 gives 6, 4 gives 4 and 1 gives 1.
  EXPECT_EQ(names, (QStringList{"$10.00", "$8.00", "$3.00", "$4.00", "$1.00", "$20.00", "(blank)"}));

  // The column name is matched without regard to case and reported in its stored spelling.
  const TFolderStatistics byDate = Compute(WholeFolder(), "fdateacquired");
  EXPECT_EQ(byDate.GroupColumn, "FDateAcquired");
  names.clear();
  for (const TGroupSums& group : byDate.Groups) names << GroupNameText(group);
  // Dates read as month/day/year. A text that is no date is kept as written. The blank group
  // (Quarter and Punt, 31) comes first.
  EXPECT_EQ(names, (QStringList{"(blank)", "soon", "1/15/2020", "3/2/2020", "2/1/2021", "3/20/2020"}));
}

// The summing function lives only for its own statement: nothing else can call it after.
TEST_F(Figures, TheSummingFunctionIsGoneAfterwards) {
  Compute(WholeFolder());
  QSqlQuery query(Database.Connection());
  // The query fails, since the function no longer exists once the computation is over.
  EXPECT_FALSE(query.exec("SELECT ArcavoSumsScan('2020-01', 'x', 1, 1, 1)"));
}

TEST_F(Figures, AColumnOutsideTheFieldsIsRefusedBeforeAnySql) {
  // Key columns, a column name carrying extra SQL and an empty name are all refused.
  for (const char* column : {"FItemKey", "FItemFolderKey", "FCountry; DROP TABLE Items", ""}) {
    const TFolderStatistics figures = ComputeFolderStatistics(Database, WholeFolder(), column);
    EXPECT_FALSE(figures.Ok) << column;
    EXPECT_FALSE(figures.Error.isEmpty()) << column;
  }
  // Seven coins and the Stamp remain, so nothing in the refused names ran against the table.
  EXPECT_EQ(Count("Items", "1"), 8);
}

TEST_F(Figures, AnEmptyFolderHasNoPointsGroupsOrItems) {
  // Folder key 99 has no items, and every list comes back empty.
  const TFolderStatistics figures = Compute({"(FItemFolderKey = 99)", {}});
  ExpectSums(figures.All, 0, 0, 0, 0, "empty");
  EXPECT_TRUE(figures.OverTime.Points.isEmpty());
  EXPECT_TRUE(figures.Groups.isEmpty());
  EXPECT_TRUE(figures.Top.isEmpty());
}

TEST_F(Figures, TheWholeDatabaseByFolderAndOverTime) {
  // An item whose folder is gone belongs to no folder and is not counted.
  AddIn(77, 1, "Orphan", 1.0, 1000.0, 1000.0, "2020-01-01", "USA");
  Exec("INSERT INTO Folders (FFOLDERKEY, FFOLDER) VALUES (3, 'Empty')");
  const TDatabaseStatistics figures = ComputeDatabaseStatistics(Database);
  ASSERT_TRUE(figures.Ok) << figures.Error.toStdString();
  // Folders are ordered by value: Stamps 10000 (100 × 100), Coins 57, Empty 0. An empty folder
  // still gets a row.
  ASSERT_EQ(figures.Folders.size(), 3);
  EXPECT_EQ(figures.Folders[0].Name, "Stamps");
  ExpectSums(figures.Folders[0].Sums, 1, 100, 10000, 10000, "stamps");
  EXPECT_EQ(figures.Folders[1].Name, "Coins");
  ExpectSums(figures.Folders[1].Sums, 7, 13, 32, 57, "coins");
  EXPECT_EQ(figures.Folders[2].Name, "Empty");
  // The orphan is left out, so the totals are 7 coins + 1 stamp: items 13 + 100, cost 32 + 10000,
  // value 57 + 10000.
  ExpectSums(figures.All, 8, 113, 10032, 10057, "all");
  ASSERT_EQ(figures.OverTime.Points.size(), 14);
  // January 2020 holds the Stamp and Penny: 10000 + 2. The line's last value is 10000 + 10.
  EXPECT_DOUBLE_EQ(figures.OverTime.Points[0].CumulativeCost, 10002);
  EXPECT_DOUBLE_EQ(figures.OverTime.Points.last().CumulativeValue, 10010);
  ExpectSums(figures.OverTime.Undated, 3, 6, 15, 47, "undated");
}

TEST_F(Figures, WorkStopsWhenCancelled) {
  TProgress progress;
  // Cancelling at the first progress step stops the whole-database figures. The folder figures are
  // stopped at the second step, and then are also not Ok.
  progress.CancelAtStep(1);
  EXPECT_TRUE(ComputeDatabaseStatistics(Database, &progress).Cancelled);
  TProgress second;
  second.CancelAtStep(2);
  const TFolderStatistics figures = ComputeFolderStatistics(Database, WholeFolder(), "FCountry", &second);
  EXPECT_TRUE(figures.Cancelled);
  EXPECT_FALSE(figures.Ok);
}

TEST(TimeLine, MonthsUpToThreeYearsThenYears) {
  // January 2020 to December 2022 counts 36 months, both ends included.
  EXPECT_EQ(StepForSpan(QDate(2020, 1, 1), QDate(2022, 12, 1)), TTimeStep::Month);  // 36 months
  EXPECT_EQ(StepForSpan(QDate(2020, 1, 1), QDate(2023, 1, 1)), TTimeStep::Year);    // 37
  const TMoneySums a{1, 1, 10, 20}, b{2, 2, 5, 1};
  // The span from May 2001 to July 2010 is over three years, so the line has one point per year,
  // dated January 1, from 2001 to 2010. That makes ten points, the empty years included.
  const TOverTime line = BuildOverTime({{QDate(2001, 5, 1), a}, {QDate(2010, 2, 1), b}, {QDate(2010, 7, 1), b}}, {});
  EXPECT_EQ(line.Step, TTimeStep::Year);
  ASSERT_EQ(line.Points.size(), 10);
  EXPECT_EQ(line.Points[0].Period, QDate(2001, 1, 1));
  // In 2009 only a has been added: value 20. In 2010, b is added twice: 1 + 2 + 2 = 5 records in
  // all, 4 of them added, and cost 10 + 5 + 5 = 20.
  EXPECT_DOUBLE_EQ(line.Points[8].CumulativeValue, 20);
  EXPECT_EQ(line.Points[9].Added.Records, 4);
  EXPECT_DOUBLE_EQ(line.Points[9].CumulativeCost, 20);
  EXPECT_EQ(PeriodText(QDate(2024, 3, 1), TTimeStep::Month), "Mar 2024");
  EXPECT_EQ(PeriodText(QDate(2024, 1, 1), TTimeStep::Year), "2024");
}

TEST(TopGroups, TwelveByValueAndTheRestAsOther) {
  QList<TGroupSums> groups;
  for (int n = 0; n < 15; ++n) {
    TGroupSums group;
    group.Name = QString("g%1").arg(n, 2, 10, QChar('0'));
    // Values cycle 0 to 4, so three groups share each value. g04, g09 and g14 lead, with the tie
    // settled by name.
    group.Sums = {1, 1, 1, double(n % 5)};  // ties, broken by name
    groups << group;
  }
  const QList<TGroupSums> top = TopGroups(groups);
  // The twelve groups valued 4 to 1 are kept. The three valued 0 (g00, g05 and g10) are folded
  // into one Other group, making 13 entries.
  ASSERT_EQ(top.size(), 13);
  EXPECT_EQ(top[0].Name, "g04");
  EXPECT_EQ(top[1].Name, "g09");
  EXPECT_TRUE(top.last().Other);
  EXPECT_EQ(top.last().Groups, 3);
  EXPECT_EQ(top.last().Sums.Records, 3);
  EXPECT_EQ(GroupNameText(top.last()), "Other (3 groups)");
  // Thirteen groups are all shown: an "Other" of one group would only hide its name.
  EXPECT_EQ(TopGroups(groups.mid(0, 13)).size(), 13);
  EXPECT_FALSE(TopGroups(groups.mid(0, 13)).last().Other);
}

TEST_F(Figures, TheChosenFieldIsKeptPerFolderAndDefaultsToLabelEight) {
  // A folder with no saved choice gets FCountry.
  EXPECT_EQ(LoadChartField(Database.Connection(), 1), QString("FCountry"));
  ASSERT_TRUE(SaveChartField(Database.Connection(), 1, "fmaterial"));
  // The name is saved in its stored spelling and only for folder 1; folder 2 keeps the default.
  EXPECT_EQ(LoadChartField(Database.Connection(), 1), QString("FMaterial"));
  EXPECT_EQ(LoadChartField(Database.Connection(), 2), QString("FCountry"));
  QString error;
  // A key column and a folder that does not exist are both refused.
  EXPECT_FALSE(SaveChartField(Database.Connection(), 1, "FItemKey", &error));
  EXPECT_FALSE(SaveChartField(Database.Connection(), 99, "FItem", &error));
  EXPECT_FALSE(error.isEmpty());
  // A damaged value reads as the default.
  Exec("UPDATE Folders SET FChartField = 'nonsense' WHERE FFOLDERKEY = 1");
  EXPECT_EQ(LoadChartField(Database.Connection(), 1), QString("FCountry"));
  // A folder that does not exist yields no value at all, not the default.
  EXPECT_FALSE(LoadChartField(Database.Connection(), 99).has_value());
}

}  // namespace
