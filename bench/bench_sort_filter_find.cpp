// Sort, filter and find over the 100,000-item folder, each up to the first row shown; a grid
// scrolled from top to bottom of that folder; storing a View All arrangement.
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "data/db/voDatabase.h"
#include "data/folders/voColumnLayout.h"
#include "screens/items/voItemGridModel.h"
#include "screens/items/voItemRecordCommands.h"
#include "data/items/voItemRowset.h"
#include "screens/items/voViewAllPage.h"
#include "base/TDesktop.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

void BM_SortLargeFolderByText(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TItemRowset rowset(*database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  bool descending = false;
  for (auto _ : state) {
    // Alternating the direction means no two rounds in a row ask for the same order.
    descending = !descending;
    // With the cached rows dropped, RowAt(0) has to read the first row again, so each round is
    // timed up to the first row shown.
    rowset.DropRowCache();
    Require(static_cast<bool>(rowset.SortItems(QStringLiteral("FItem"), descending)), "SortItems");
    // Keeps the read of row 0 from being optimised away as unused.
    benchmark::DoNotOptimize(rowset.RowAt(0));
  }
  state.counters["rows"] = rowset.RecordCount();
}
BENCHMARK(BM_SortLargeFolderByText)->Unit(benchmark::kMillisecond);

void BM_SortLargeFolderByDate(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TItemRowset rowset(*database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  for (auto _ : state) {
    rowset.DropRowCache();
    // Every round asks for the same descending order; only the dropped row cache makes it read
    // again.
    Require(static_cast<bool>(rowset.SortItems(QStringLiteral("FDateAcquired"), true)), "SortItems");
    benchmark::DoNotOptimize(rowset.RowAt(0));
  }
}
BENCHMARK(BM_SortLargeFolderByDate)->Unit(benchmark::kMillisecond);

void BM_FilterLargeFolderTwoAndRows(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TSilentDesktop desktop;
  TItemRowset rowset(*database);
  TItemRecordCommands commands(rowset, desktop);
  commands.OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"));
  // Two enabled rows joined by AND: Qty above 2, and Country equal to germany.
  const QList<TFilterRow> rows{{true, QStringLiteral("Qty"), QStringLiteral(">"), QStringLiteral("2"), QStringLiteral("AND")},
                               {true, QStringLiteral("Country"), QStringLiteral("="), QStringLiteral("germany")}};
  // Maps a row's caption to its column; only the two captions used here are handled, and any other
  // caption would map to FCountry.
  const auto field = [](const QString& caption) {
    return caption == QLatin1String("Qty") ? QStringLiteral("FQty") : QStringLiteral("FCountry");
  };
  for (auto _ : state) {
    rowset.DropRowCache();
    Require(commands.ApplyFilter(rows, field).Applied, "ApplyFilter");
    benchmark::DoNotOptimize(rowset.RowAt(0));
  }
  state.counters["rows"] = rowset.RecordCount();
}
BENCHMARK(BM_FilterLargeFolderTwoAndRows)->Unit(benchmark::kMillisecond);

// A text that is also a number searches the number columns too.
void BM_FindInLargeFolder(benchmark::State& state, const char* text) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TSilentDesktop desktop;
  TItemRowset rowset(*database);
  TItemRecordCommands commands(rowset, desktop);
  commands.OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"));
  QStringList columns;
  // The search covers the 28 columns the grid model names, fields 0 to 27.
  for (int field = 0; field < 28; ++field) columns << TItemGridModel::FieldName(field);
  qsizetype hits = 0;
  for (auto _ : state) {
    rowset.DropRowCache();
    const QList<qint64> found = commands.Search(QString::fromLatin1(text), columns);
    // Moving to the first hit is part of each round, as the screen shows a hit; with no hits
    // nothing moves and the counter reads 0.
    if (!found.isEmpty()) commands.ShowHit(found.first());
    hits = found.size();
    benchmark::DoNotOptimize(rowset.CurrentRecord());
  }
  state.counters["hits"] = double(hits);
}
BENCHMARK_CAPTURE(BM_FindInLargeFolder, text, "mint")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindInLargeFolder, number, "5")->Unit(benchmark::kMillisecond);

void BM_ScrollGridTopToBottom(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TItemRowset rowset(*database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  // Taken before the page is made, so the growth counts the view and every row it reads while
  // scrolling.
  const double before = ResidentMegabytes();
  TViewAllPage page(rowset, [](const QString& column) { return column; });
  page.resize(1200, 800);
  page.show();
  // Lets the shown page lay itself out, so the scroll bar's maximum and page step are set before
  // the loop reads them.
  QApplication::processEvents();
  auto* grid = page.findChild<QTableView*>(QStringLiteral("DBGrid"));
  QScrollBar* bar = grid->verticalScrollBar();
  int pages = 0;
  for (auto _ : state) {
    // One page per step, the step kept at least 1 so a zero step cannot loop forever; a maximum of
    // 300 with a step of 30 sets 0, 30, …, 300: 11 pages.
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
      bar->setValue(value);
      // repaint draws at once instead of scheduling it, so each page's drawing falls inside the
      // timed loop.
      grid->viewport()->repaint();
      ++pages;
    }
  }
  // Counts over all rounds; with one iteration it is the pages of a single sweep.
  state.counters["pages"] = pages;
  state.counters["rows"] = rowset.RecordCount();
  state.counters["memory_growth_MB"] = ResidentMegabytes() - before;
}
BENCHMARK(BM_ScrollGridTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveLayout(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TFolderLayout layout = DefaultLayout();
  // Swapping the first and last columns makes the stored arrangement differ from the default one.
  std::swap(layout[0], layout[27]);
  for (auto _ : state) {
    // Switching the width between 80 and 90 makes every save differ from the one before it.
    layout[0].Width = layout[0].Width == 80 ? 90 : 80;
    if (!SaveColumnLayout(database->Connection(), BenchLargeFolderKey, layout)) state.SkipWithError("save failed");
  }
  // Puts the folder back as it was for the other benchmarks.
  if (!SaveDefaultColumns(database->Connection(), BenchLargeFolderKey)) state.SkipWithError("restore failed");
}
BENCHMARK(BM_SaveLayout)->Unit(benchmark::kMillisecond);

}  // namespace
