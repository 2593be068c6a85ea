// "&Insert" at the top of the 100,000-item folder: every number of the folder moves up, the
// rowset is read again and an empty record starts. Target: under half a second.
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include "base/voRegistry.h"
#include "data/db/voDatabase.h"
#include "data/items/voItemRowset.h"
#include "screens/items/voItems.h"
#include "widgets/TQtDesktop.h"
#include "shell/TScreen.h"
#include "shell/voStatusLine.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

void BM_InsertAtTopOfLargeFolder(benchmark::State& state) {
  QTemporaryDir settings;
  TQtDesktop desktop;
  TRegistry registry{desktop, {settings.filePath(QStringLiteral("arcavo.ini")), settings.path()}};
  TDatabase database;
  TBenchHost host;
  const QString path = BenchDatabasePath();
  if (path.isEmpty() || !database.Connect(path))
    return state.SkipWithError("the benchmark database could not be made or opened");
  TItemForm form(host, desktop, registry, database);
  form.OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"));
  for (auto _ : state) {
    form.FirstRecord();
    const qint64 point = form.Rowset().CurrentRecord().RecordNumber();
    form.InsertRecord();
    state.PauseTiming();
    if (form.Rowset().State() != TRowsetState::Insert) state.SkipWithError("the insert did not start");
    form.CancelRecord();
    // The numbers go back, so every run starts from the same folder.
    QSqlQuery undo(database.Connection());
    undo.prepare(QStringLiteral("UPDATE Items SET FRecordNumber = FRecordNumber - 1 "
                                "WHERE FItemFolderKey = ? AND FRecordNumber > ?"));
    undo.addBindValue(BenchLargeFolderKey);
    undo.addBindValue(point);
    undo.exec();
    Require(static_cast<bool>(form.Rowset().RequeryItems()), "RequeryItems");
    state.ResumeTiming();
  }
  state.counters["rows"] = form.Rowset().RecordCount();
}
BENCHMARK(BM_InsertAtTopOfLargeFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// The renumbering statement alone, for comparison: what the database needs without the screen.
void BM_RenumberStatementOfLargeFolder(benchmark::State& state) {
  TDatabase database;
  const QString path = BenchDatabasePath();
  if (path.isEmpty() || !database.Connect(path))
    return state.SkipWithError("the benchmark database could not be made or opened");
  TItemRowset rowset(database);
  Require(static_cast<bool>(rowset.OpenFolder(BenchLargeFolderKey)), "OpenFolder");
  for (auto _ : state) {
    if (!rowset.RenumberFrom(0)) state.SkipWithError("the renumbering failed");
    state.PauseTiming();
    QSqlQuery undo(database.Connection());
    undo.prepare(QStringLiteral("UPDATE Items SET FRecordNumber = FRecordNumber - 1 WHERE FItemFolderKey = ?"));
    undo.addBindValue(BenchLargeFolderKey);
    undo.exec();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenumberStatementOfLargeFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
