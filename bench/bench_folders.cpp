#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "voBenchSupport.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/folders/voFolderSort.h"
#include "data/folders/voFolderStore.h"

namespace {
// A database of 2,000 folders with mixed-case names, made once for all runs.
struct TManyFolders {
  QTemporaryDir Dir;
  TDatabase Database;
  TManyFolders() {
    const QString path = Dir.filePath(QStringLiteral("bench.avdb"));
    CreateCurrentDatabase(path);
    Database.Connect(path);
    TFolderStore store(Database);
    QSqlQuery(Database.Connection()).exec(QStringLiteral("PRAGMA synchronous = OFF"));  // setup speed only
    for (int i = 0; i < 2000; ++i)
      Require(store.AddFolder((i % 2 ? QStringLiteral("coins %1") : QStringLiteral("Stamps %1")).arg((i * 7919) % 2000),
                              QStringLiteral("Generic"), QDate(2020, 1, 1)) > 0,
              "AddFolder");
  }
};
TManyFolders& Fixture() {
  static TManyFolders fixture;
  return fixture;
}
}  // namespace

// Reading the folder list when a database is opened.
static void BM_ListTwoThousandFolders(benchmark::State& state) {
  TFolderStore store(Fixture().Database);
  for (auto _ : state) benchmark::DoNotOptimize(store.Folders());
}
BENCHMARK(BM_ListTwoThousandFolders)->Unit(benchmark::kMillisecond);

// Sort Up / Undo Sort on the folder list.
static void BM_SortTwoThousandFolders(benchmark::State& state) {
  const QList<TFolderEntry> folders = TFolderStore(Fixture().Database).Folders().value();
  for (auto _ : state) benchmark::DoNotOptimize(FolderSortOrder(folders, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SortTwoThousandFolders)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
