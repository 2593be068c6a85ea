// The item screen's window over the 100,000-item folder: what the user waits for when the
// folder opens, when a navigator button is pressed and when an edited record is saved.
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include "shell/TScreen.h"
#include "base/voRegistry.h"
#include "shell/voStatusLine.h"
#include "data/db/voDatabase.h"
#include "screens/items/voItems.h"
#include "widgets/TQtDesktop.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

// Declaration order matters: Registry is built from Settings and Desktop, which come before it,
// and Form, declared last, is destroyed first, before the database and host it was given.
struct TBenchScreen {
  QTemporaryDir Settings;
  TQtDesktop Desktop;
  TRegistry Registry{Desktop, {Settings.filePath(QStringLiteral("arcavo.ini")), Settings.path()}};
  TDatabase Database;
  TBenchHost Host;
  std::unique_ptr<TItemForm> Form;

  // False when the database can't be made or opened; the form is built only after a connection
  // exists. The fixed size gives every run the same layout.
  bool Open() {
    const QString path = BenchDatabasePath();
    if (path.isEmpty() || !Database.Connect(path)) return false;
    Form = std::make_unique<TItemForm>(Host, Desktop, Registry, Database);
    Form->resize(1100, 700);
    return true;
  }
};

// Each iteration opens the folder again; reading the FItem control's text keeps the work from
// being optimised away.
void BM_ScreenOpensLargeFolder(benchmark::State& state) {
  TBenchScreen screen;
  if (!screen.Open()) return state.SkipWithError("the benchmark database could not be made or opened");
  for (auto _ : state) {
    screen.Form->OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"));
    benchmark::DoNotOptimize(screen.Form->ControlText(QStringLiteral("FItem")));
  }
  state.counters["rows"] = screen.Form->Rowset().RecordCount();
}
BENCHMARK(BM_ScreenOpensLargeFolder)->Unit(benchmark::kMillisecond);

void BM_ScreenNextRecord(benchmark::State& state) {
  TBenchScreen screen;
  if (!screen.Open()) return state.SkipWithError("the benchmark database could not be made or opened");
  screen.Form->OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"));
  for (auto _ : state) {
    // At the last row the screen goes back to the first before moving, so NextRecord always has a
    // row to reach: with 100,000 rows, index 99,999 leads to the first row and then to index 1.
    screen.Form->Rowset().DropRowCache();  // each move reads its row from the database
    if (screen.Form->Rowset().CurrentIndex() + 1 >= screen.Form->Rowset().RecordCount()) screen.Form->FirstRecord();
    screen.Form->NextRecord();
  }
}
BENCHMARK(BM_ScreenNextRecord)->Unit(benchmark::kMicrosecond);

void BM_ScreenSavesEditedRecord(benchmark::State& state) {
  TBenchScreen screen;
  if (!screen.Open()) return state.SkipWithError("the benchmark database could not be made or opened");
  screen.Form->OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"));
  // The middle record, away from either end of the folder.
  screen.Form->Rowset().MoveTo(BenchLargeFolderItems / 2);
  auto* description = screen.Form->findChild<QLineEdit*>(QStringLiteral("Fdescription"));
  int round = 0;
  for (auto _ : state) {
    screen.Form->EditRecord();
    // The text alternates, so each save writes a changed value: round 1 writes "re-graded", round
    // 2 "graded".
    description->setText(++round % 2 ? QStringLiteral("re-graded") : QStringLiteral("graded"));
    if (!screen.Form->SaveRecord()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ScreenSavesEditedRecord)->Unit(benchmark::kMillisecond);

}  // namespace
