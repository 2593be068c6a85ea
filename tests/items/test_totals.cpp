/*
 * Checks how a folder's totals are computed and shown. The tests count records, sum quantity, and
 * sum quantity × price as cost and quantity × estimated value as value. Totals then become four
 * text lines whose count and money texts follow the default locale. Totals taken through an open
 * rowset cover the whole folder, whatever its filter or sort, and a broken table gives a worded
 * error. A long run is cut into slices that report to a progress object, which can cancel it.
 * RunBackgroundWork runs the work on another thread and connection, and calls a failure callback
 * when the database cannot open.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include <QThread>

#include "ItemsFixture.h"
#include "base/voProgress.h"
#include "shell/voBackgroundWork.h"
#include "support/TScriptedDesktop.h"
#include "data/items/voItemRowset.h"
#include "data/items/voTotals.h"

namespace {

using ItemTotals = TItemsFixture;

TEST_F(ItemTotals, EmptyFolderShowsZeros) {
  // Folder 3 gets no items, so every count and sum is zero, and the money lines still show two
  // decimals.
  const TTotalsLinesResult result = FolderTotalsLines(Database, 3);
  ASSERT_TRUE(result.Ok) << result.Error.toStdString();
  EXPECT_EQ(result.Lines, QStringList({"Total Records in Folder:  0", "Total Items in Folder:  0", "Total Cost:  $0.00",
                                       "Total Estimated Value:  $0.00"}));
}

TEST_F(ItemTotals, MissingFactorsCountAsZeroAndSignsCount) {
  // The arguments run folder, record number, item, quantity, price and estimated value. An empty
  // QVariant stands for a missing factor, which adds nothing to a product.
  AddItem(1, 1, "value only", 2.0, {}, 10.0);    // adds 0 cost, 20 value, 2 items
  AddItem(1, 2, "no quantity", {}, 5.0, 7.0);     // adds nothing
  AddItem(1, 3, "half", 1.5, 1000.0, 1234.5);    // 1500 cost, 1851.75 value
  AddItem(1, 4, "refund", 1.0, -100.25, {});     // lowers the cost
  AddItem(2, 1, "other folder", 100.0, 100.0, 100.0);
  const TTotalsResult totals = ComputeFolderTotals(Database, 1);
  ASSERT_TRUE(totals.Ok);
  // Folder 2's row is left out. Items are 2 + 0 + 1.5 + 1 = 4.5. Cost is 0 + 0 + 1500 − 100.25 =
  // 1399.75. Value is 20 + 0 + 1851.75 + 0 = 1871.75.
  EXPECT_EQ(totals.Totals.Records, 4);
  EXPECT_DOUBLE_EQ(totals.Totals.Items, 4.5);
  EXPECT_DOUBLE_EQ(totals.Totals.Cost, 1399.75);
  EXPECT_DOUBLE_EQ(totals.Totals.Value, 1871.75);
  // The items line cuts 4.5 down to "4", while both money lines keep their cents.
  EXPECT_EQ(TotalsLines(totals.Totals),
            QStringList({"Total Records in Folder:  4", "Total Items in Folder:  4", "Total Cost:  $1,399.75",
                         "Total Estimated Value:  $1,871.75"}));
}

TEST_F(ItemTotals, TextsOfCountsAndMoney) {
  // Record counts get locale grouping. Item counts get none and are cut toward zero, so 3.5 gives
  // 3, −2.7 gives −2 and both ±0.4 give 0 with no minus sign.
  EXPECT_EQ(RecordCountText(1234), "1,234");
  EXPECT_EQ(RecordCountText(1234567), "1,234,567");
  EXPECT_EQ(RecordCountText(999), "999");
  EXPECT_EQ(ItemCountText(12000), "12000");
  EXPECT_EQ(ItemCountText(3.5), "3");
  EXPECT_EQ(ItemCountText(-2.7), "-2");
  EXPECT_EQ(ItemCountText(0.4), "0");
  EXPECT_EQ(ItemCountText(-0.4), "0");
  EXPECT_EQ(MoneyText(1234.5), "$1,234.50");
  // Negative zero prints without a sign. Other negatives follow QLocale's own currency format, so
  // the expectation is built the same way instead of spelled out.
  EXPECT_EQ(MoneyText(-0.0), "$0.00");
  EXPECT_EQ(MoneyText(-5), QLocale().toCurrencyString(-5.0, QString(), 2));

  // The current default locale is kept and put back at the end so later tests see it unchanged.
  // Under German, money and counts both switch separators, and the symbol follows a no-break
  // space.
  const QLocale pinned;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(MoneyText(1234.5), QString::fromUtf8("1.234,50\u00A0€"));
  EXPECT_EQ(RecordCountText(1234567), "1.234.567");
  QLocale::setDefault(pinned);
}

TEST_F(ItemTotals, ManyRecordsAndTheWholeFolderWhateverTheFilter) {
  QSqlDatabase connection = Database.Connection();
  // One transaction around all 1234 inserts, committed once.
  connection.transaction();
  for (int i = 1; i <= 1234; ++i) AddItem(1, i, QString::number(i), 1.0, 2.0, 3.0);
  connection.commit();

  TItemRowset rowset(Database);
  ASSERT_TRUE(rowset.OpenFolder(1));
  // The filter leaves only records 1 and 2 visible, and a sort is set. The totals still cover all
  // 1234 rows: 1234 × 2 = 2468 cost and 1234 × 3 = 3702 value.
  ASSERT_TRUE(rowset.ApplyWhere(rowset.FolderClause() + " AND (FRecordNumber <= ?)", {2}));
  ASSERT_TRUE(rowset.SortItems("FItem", true));
  const TTotalsResult totals = rowset.ComputeTotals();
  ASSERT_TRUE(totals.Ok);
  EXPECT_EQ(TotalsLines(totals.Totals),
            QStringList({"Total Records in Folder:  1,234", "Total Items in Folder:  1234", "Total Cost:  $2,468.00",
                         "Total Estimated Value:  $3,702.00"}));
  // Afterwards the rows are read again: filter kept, order dropped, first row current.
  EXPECT_EQ(rowset.RecordPositionText(), "1 of 2");
  EXPECT_TRUE(rowset.IsFilterOn());
  EXPECT_EQ(rowset.OrderBy(), "");
}

TEST_F(ItemTotals, ADatabaseFailureIsReportedInWords) {
  Exec("DROP TABLE Items");
  const TTotalsLinesResult result = FolderTotalsLines(Database, 1);
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.Error.startsWith("The totals of this folder could not be computed.")) << result.Error.toStdString();
}

TEST_F(ItemTotals, SlicesAddUpToTheWholeFolderAcrossTheirEdgesWithMissingAndRepeatedNumbers) {
  // More than two slices, with rows that have no record number, a number used twice right at
  // a slice edge, and a neighbour folder whose rows must not leak in.
  const int rows = 2 * TotalsSliceRows + 7;
  QSqlDatabase connection = Database.Connection();
  connection.transaction();
  for (int i = 1; i <= rows; ++i) {
    QVariant number = i;
    // Every 997th row gets no record number. Row TotalsSliceRows + 1 repeats the number of the row
    // before it, so the two equal numbers sit on both sides of the first slice edge.
    if (i % 997 == 0) number = QVariant();
    if (i == TotalsSliceRows + 1) number = TotalsSliceRows;
    // Quantity cycles 1 to 3, price 0 to 1.5 in quarters, and every fifth row has no estimated
    // value.
    AddItem(1, number, QString::number(i), 1.0 + i % 3, 0.25 * (i % 7), i % 5 ? QVariant(2.0) : QVariant());
  }
  AddItem(2, 5, "neighbour", 1000.0, 1000.0, 1000.0);
  connection.commit();

  TProgress progress;
  // With a progress object passed, both its total and its done count end at the folder's row
  // count.
  const TTotalsResult sliced = ComputeFolderTotals(Database, 1, &progress);
  ASSERT_TRUE(sliced.Ok) << sliced.Error.toStdString();
  EXPECT_EQ(sliced.Totals.Records, rows);
  EXPECT_EQ(progress.Total(), rows);
  EXPECT_EQ(progress.Done(), rows);
  // SQLite's TOTAL skips nulls and returns a float, giving reference sums for the same folder from
  // one query each.
  const QString sums = "SELECT %1 FROM Items WHERE FItemFolderKey = 1";
  EXPECT_DOUBLE_EQ(sliced.Totals.Items, Scalar(sums.arg("TOTAL(FQty)")).toDouble());
  EXPECT_DOUBLE_EQ(sliced.Totals.Cost, Scalar(sums.arg("TOTAL(FQty * FPrice)")).toDouble());
  EXPECT_DOUBLE_EQ(sliced.Totals.Value, Scalar(sums.arg("TOTAL(FQty * FEstimatedValue)")).toDouble());

  TProgress stopping;
  // Cancelling at the first slice's step count makes the result not Ok, flagged Cancelled, and
  // short of the full record count.
  stopping.CancelAtStep(TotalsSliceRows);
  const TTotalsResult stopped = ComputeFolderTotals(Database, 1, &stopping);
  EXPECT_FALSE(stopped.Ok);
  EXPECT_TRUE(stopped.Cancelled);
  EXPECT_LT(stopped.Totals.Records, rows);
}

TEST_F(ItemTotals, LongWorkRunsOffTheWindowThreadOnItsOwnConnectionAndReportsAFileItCannotOpen) {
  AddItem(1, 1, "one", 2.0, 3.0, 4.0);
  TScriptedDesktop desktop;
  QThread* worker = nullptr;
  QString connectionName;
  // The work lambda records the thread and connection it ran on. The second lambda turns a failure
  // reason into a result.
  const TTotalsResult totals = RunBackgroundWork<TTotalsResult>(
      desktop, "Adding up", Database,
      [&](TDatabase& database, TProgress& progress) {
        worker = QThread::currentThread();
        connectionName = database.Connection().connectionName();
        return ComputeFolderTotals(database, 1, &progress);
      },
      [](const QString& reason) { return TTotalsResult{false, false, {}, reason}; });
  ASSERT_TRUE(totals.Ok) << totals.Error.toStdString();
  // The one item gives quantity 2 × price 3 = 6.
  EXPECT_DOUBLE_EQ(totals.Totals.Cost, 6.0);
  EXPECT_NE(worker, nullptr);
  EXPECT_NE(worker, QThread::currentThread());
  EXPECT_NE(connectionName, Database.Connection().connectionName());
  // The desktop saw exactly one call, a progress display headed with the given title.
  ASSERT_EQ(desktop.Calls().size(), 1);
  EXPECT_EQ(desktop.Calls().first().Type, TDesktopCall::ProgressCall);
  EXPECT_EQ(desktop.Calls().first().Heading, "Adding up");

  TDatabase gone;  // never connected: no file to open
  bool ran = false;
  // With a database that cannot open, the work lambda never runs, and the failure lambda's result
  // comes back carrying the reason after its prefix.
  const TTotalsResult failed = RunBackgroundWork<TTotalsResult>(
      desktop, "Adding up", gone,
      [&](TDatabase&, TProgress&) {
        ran = true;
        return TTotalsResult{};
      },
      [](const QString& reason) { return TTotalsResult{false, false, {}, "failed: " + reason}; });
  EXPECT_FALSE(ran);
  EXPECT_FALSE(failed.Ok);
  EXPECT_TRUE(failed.Error.startsWith("failed: ")) << failed.Error.toStdString();
}

}  // namespace
