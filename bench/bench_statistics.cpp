// The statistics' figures on the generated database: the charts of the 100,000-item folder
// (as the Totals page asks for them, off the window's thread) and the whole database's view.
#include <benchmark/benchmark.h>

#include "base/voProgress.h"
#include "data/statistics/voStatistics.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

// Grouped by a field of few values (country) and by one where nearly every item differs.
void BM_StatisticsOfLargeFolder(benchmark::State& state, const char* column) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  const TItemCondition condition{QStringLiteral("(FItemFolderKey = %1)").arg(BenchLargeFolderKey), {}};
  for (auto _ : state) {
    const TFolderStatistics figures = ComputeFolderStatistics(*database, condition, QString::fromLatin1(column));
    if (!figures.Ok) state.SkipWithError(qPrintable(figures.Error));
    benchmark::DoNotOptimize(figures.Groups);
    state.counters["records"] = double(figures.All.Records);
  }
}
BENCHMARK_CAPTURE(BM_StatisticsOfLargeFolder, ByCountry, "FCountry")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatisticsOfLargeFolder, BySerialNumber, "FSerialNumber")->Unit(benchmark::kMillisecond);

// With a filter on, as the rowset gives it: one condition on a number and one on text.
void BM_StatisticsOfLargeFolderFiltered(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  const TFilterBuild filter = BuildFilterCondition(QStringLiteral("(FItemFolderKey = %1)").arg(BenchLargeFolderKey),
                                                   {{QStringLiteral("FQty"), QStringLiteral(">"), QStringLiteral("2"), {}},
                                                    {QStringLiteral("FCondition"), QStringLiteral("="),
                                                     QStringLiteral("poor"), QStringLiteral("AND")}});
  if (!filter.Condition) {
    state.SkipWithError("the filter could not be built");
    return;
  }
  for (auto _ : state) {
    const TFolderStatistics figures = ComputeFolderStatistics(*database, *filter.Condition, QStringLiteral("FMaterial"));
    if (!figures.Ok) state.SkipWithError(qPrintable(figures.Error));
    state.counters["records"] = double(figures.All.Records);
  }
}
BENCHMARK(BM_StatisticsOfLargeFolderFiltered)->Unit(benchmark::kMillisecond);

void BM_StatisticsOfWholeDatabase(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  for (auto _ : state) {
    TProgress progress;
    const TDatabaseStatistics figures = ComputeDatabaseStatistics(*database, &progress);
    if (!figures.Ok) state.SkipWithError(qPrintable(figures.Error));
    state.counters["records"] = double(figures.All.Records);
  }
}
BENCHMARK(BM_StatisticsOfWholeDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
