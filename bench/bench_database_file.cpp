#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "base/voRegistry.h"
#include "data/db/voDatabase.h"
#include "screens/database/voDatabaseFile.h"
#include "widgets/TQtDesktop.h"
#include "voGenerate.h"

namespace {
// The window's side of opening: nothing to redraw here.
class TQuietHost : public TDatabaseHost {
public:
  void CloseAllScreens() override {}
  void UpdateMenus() override {}
  void UpdateCommands() override {}
  void UpdateTitle() override {}
  void EnableNoDatabaseCommands() override {}
  void EnableMainMenu() override {}
  void LoadFolderTree() override {}
  void ShowHelpTopic(int) override {}
};
}  // namespace

// Reopening the 1,000,000-item database at start-up after a clean close: connect, check the
// header and schema, recognise, find nothing to upgrade. The CPU column is the figure that
// matters; a sound file asks no question, so the real desktop never shows a window here.
static void BM_ReopenMillionItemDatabase(benchmark::State& state) {
  const QString path = BenchDatabasePath();
  if (path.isEmpty()) return state.SkipWithError("the benchmark database could not be made");
  QTemporaryDir settings;
  TQtDesktop desktop;
  TRegistry registry{desktop, {settings.filePath(QStringLiteral("arcavo.ini")), settings.path()}};
  TDatabase database;
  TQuietHost host;
  TDatabaseCommands commands(host, desktop, registry, database);
  for (auto _ : state) {
    if (!commands.OpenDatabase(path)) return state.SkipWithError("the benchmark database did not open");
    state.PauseTiming();
    commands.CloseDatabase();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReopenMillionItemDatabase)->Unit(benchmark::kMillisecond);
