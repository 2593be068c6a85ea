// The item screen with a 100,000-item folder: opening it, moving, saving, totals, memory.
#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "data/db/voDatabase.h"
#include "data/items/voItemRowset.h"
#include "data/items/voTotals.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

void BM_OpenLargeFolderAndShowFirstRecord(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TItemRowset rowset(*database);
  for (auto _ : state) {
    if (!rowset.OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"))) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(rowset.CurrentRecord());
  }
  state.counters["rows"] = rowset.RecordCount();
}
BENCHMARK(BM_OpenLargeFolderAndShowFirstRecord)->Unit(benchmark::kMillisecond);

// Each move reads its row from the database: the cache is emptied first.
template <typename Move>
void Navigate(benchmark::State& state, Move move) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TItemRowset rowset(*database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  rowset.MoveTo(BenchLargeFolderItems / 2);
  for (auto _ : state) {
    rowset.DropRowCache();
    move(rowset);
    benchmark::DoNotOptimize(rowset.CurrentRecord());
  }
}

void BM_FirstRecord(benchmark::State& state) {
  Navigate(state, [](TItemRowset& rowset) {
    if (!rowset.FirstRecord()) rowset.LastRecord();
  });
}
void BM_NextRecord(benchmark::State& state) {
  Navigate(state, [](TItemRowset& rowset) {
    if (!rowset.NextRecord()) rowset.FirstRecord();
  });
}
void BM_LastRecord(benchmark::State& state) {
  Navigate(state, [](TItemRowset& rowset) {
    if (!rowset.LastRecord()) rowset.FirstRecord();
  });
}
BENCHMARK(BM_FirstRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LastRecord)->Unit(benchmark::kMicrosecond);

QString Pragma(TDatabase& database, const QString& pragma) {
  QSqlQuery query(database.Connection());
  return query.exec(QStringLiteral("PRAGMA ") + pragma) && query.next() ? query.value(0).toString() : QString();
}

void SaveEditedRecord(benchmark::State& state, TDatabase& database) {
  TItemRowset rowset(database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  rowset.MoveTo(BenchLargeFolderItems / 2);
  int round = 0;
  for (auto _ : state) {
    Require(static_cast<bool>(rowset.EditRecord()), "EditRecord");
    Require(static_cast<bool>(rowset.SetFieldText(QStringLiteral("FDescription"), ++round % 2 ? QStringLiteral("re-graded") : QStringLiteral("graded"))), "SetFieldText");
    if (!rowset.SaveRecord()) state.SkipWithError("save failed");
  }
  state.SetLabel(("journal " + Pragma(database, QStringLiteral("journal_mode")) + ", synchronous " +
                  Pragma(database, QStringLiteral("synchronous")))
                     .toStdString());
}

// With the connection as the program opens it.
void BM_SaveEditedRecord(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (database) SaveEditedRecord(state, *database);
}
BENCHMARK(BM_SaveEditedRecord)->Unit(benchmark::kMillisecond);

// The same with a write-ahead log: one sync per save instead of several.
void BM_SaveEditedRecordWithWal(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  const QString previous = Pragma(*database, QStringLiteral("journal_mode"));
  Pragma(*database, QStringLiteral("journal_mode = WAL"));
  SaveEditedRecord(state, *database);
  Pragma(*database, QStringLiteral("journal_mode = ") + previous);
}
BENCHMARK(BM_SaveEditedRecordWithWal)->Unit(benchmark::kMillisecond);

// The totals lines as the folder properties read them.
void BM_TotalsOfLargeFolder(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  for (auto _ : state) {
    const TTotalsLinesResult totals = FolderTotalsLines(*database, BenchLargeFolderKey);
    if (!totals.Ok) state.SkipWithError("totals failed");
    benchmark::DoNotOptimize(totals.Lines);
  }
}
BENCHMARK(BM_TotalsOfLargeFolder)->Unit(benchmark::kMillisecond);

// The Totals tab: the totals and the re-reading of the rowset that follows them.
void BM_TotalsTabOfLargeFolder(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TItemRowset rowset(*database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  for (auto _ : state) benchmark::DoNotOptimize(rowset.ComputeTotals());
}
BENCHMARK(BM_TotalsTabOfLargeFolder)->Unit(benchmark::kMillisecond);

// Sorting is done by the database; the rowset keeps only the sorted keys.
void BM_SortLargeFolderByItem(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  TItemRowset rowset(*database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  bool descending = false;
  for (auto _ : state) Require(static_cast<bool>(rowset.SortItems(QStringLiteral("FItem"), descending = !descending)), "SortItems");
}
BENCHMARK(BM_SortLargeFolderByItem)->Unit(benchmark::kMillisecond);

// How much the process grows from before the database is opened until the large folder is
// open and has been browsed end to end. Run it on its own for a clean figure:
//   arcavo_bench --benchmark_filter=Memory
void BM_MemoryWithLargeFolderOpen(benchmark::State& state) {
  BenchDatabasePath();  // generation is not part of the measurement
  double growth = 0;
  for (auto _ : state) {
    const double before = ResidentMegabytes();
    auto database = OpenBenchDatabase(state);
    if (!database) return;
    TItemRowset rowset(*database);
    Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
    for (int i = 0; i < 2000; ++i) {
      rowset.NextRecord();
      benchmark::DoNotOptimize(rowset.CurrentRecord());
    }
    rowset.LastRecord();
    benchmark::DoNotOptimize(rowset.CurrentRecord());
    growth = ResidentMegabytes() - before;
  }
  state.counters["rss_growth_MB"] = growth;
}
BENCHMARK(BM_MemoryWithLargeFolderOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
