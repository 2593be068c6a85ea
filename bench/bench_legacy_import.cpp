#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "data/db/voDatabase.h"
#include "data/db/voLegacyImport.h"
#include "voJetGenerate.h"

namespace {

// Writes every table of the Jet file as CSV to nowhere, one export per table as a user of the
// command-line reader would; false when one of them fails.
bool ExportAllTables(const QString& exporter, const QString& mdb) {
  for (const char* table : {"Folders", "Items", "Images", "AddBook", "CustomLabels"}) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(exporter, {mdb, QString::fromLatin1(table)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
      return false;
  }
  return true;
}

}  // namespace

// Importing a 100,000-item older database against the command-line reader writing all five of
// its tables as CSV, side by side on the same file. The time shown is the import's; the
// counters give both and their ratio (import / export).
static void BM_LegacyImportAgainstExport(benchmark::State& state) {
  const QString mdb = BenchLegacyMdbPath();
  if (mdb.isEmpty()) return state.SkipWithError("the legacy benchmark file could not be made");
  const QString exporter = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
  if (exporter.isEmpty()) return state.SkipWithError("mdb-export is not installed");
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("imported.avdb"));
  double exportSeconds = 0, importSeconds = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    if (!ExportAllTables(exporter, mdb)) return state.SkipWithError("mdb-export failed");
    const double exported = double(clock.nsecsElapsed()) / 1e9;

    clock.restart();
    TProgress progress;
    TLegacyImport import;
    const TImportResult result = import.Import(mdb, target, progress);
    const double imported = double(clock.nsecsElapsed()) / 1e9;
    if (result.Outcome != TImportOutcome::Imported) return state.SkipWithError(qPrintable(result.Reason));
    if (result.Counts.Items != BenchLegacyItems) return state.SkipWithError("the import did not bring every item");

    exportSeconds += exported;
    importSeconds += imported;
    state.SetIterationTime(imported);
    RemoveDatabaseFiles(target);
  }
  state.counters["export_s"] = benchmark::Counter(exportSeconds, benchmark::Counter::kAvgIterations);
  state.counters["import_s"] = benchmark::Counter(importSeconds, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = exportSeconds > 0 ? importSeconds / exportSeconds : 0;
}
BENCHMARK(BM_LegacyImportAgainstExport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
