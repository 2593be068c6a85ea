#include <benchmark/benchmark.h>

#include "base/voMessages.h"

// Category names are looked up every time an item screen comes to the top.
static void BM_FindMessageNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindMessageNumber(QStringLiteral("antique steam engines")));
}
BENCHMARK(BM_FindMessageNumber);
