// Benchmarks of the program's hot paths; run build/bench/arcavo_bench.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  // The item screen's benchmarks make windows; they are never shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
