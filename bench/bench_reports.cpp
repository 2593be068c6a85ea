// The reports of the 100,000-item folder: how long the user waits for the preview's first
// page, and how fast and in how much memory the whole tabular report (about 2,800 pages) is
// written to PDF as background work.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "base/voRegistry.h"
#include "data/db/voDatabase.h"
#include "dialogs/voReportPreview.h"
#include "screens/items/voItems.h"
#include "screens/items/voReportCommands.h"
#include "shell/voBackgroundWork.h"
#include "widgets/voPrintSetup.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

// Letter paper, as the reports were laid out for, whatever the machine's locale.
class TLetterHost : public TBenchHost {
public:
  TLetterHost() {
    Setup.SetLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, TPrintSetup::DefaultMargins(),
                                QPageLayout::Millimeter));
  }
  TPrintSetup* PrintSetup() override { return &Setup; }
  TPrintSetup Setup;
};

struct TReportScreen {
  QTemporaryDir Settings;
  TSilentDesktop Desktop;
  TRegistry Registry{Desktop, {Settings.filePath(QStringLiteral("arcavo.ini")), Settings.path()}};
  TDatabase Database;
  TLetterHost Host;
  std::unique_ptr<TItemForm> Form;

  bool Open() {
    const QString path = BenchDatabasePath();
    if (path.isEmpty() || !Database.Connect(path)) return false;
    Form = std::make_unique<TItemForm>(Host, Desktop, Registry, Database);
    Form->resize(1100, 700);
    return Form->OpenFolder(BenchLargeFolderKey, QStringLiteral("Bench folder 1"));
  }
};

// From the command to the first page drawn in the preview: the count, the sums and the keys
// read by the task runner, the preview made, its first page's rows read and drawn.
void BM_ReportFirstPreviewPage(benchmark::State& state) {
  const TReportKind kind = state.range(0) == 0 ? TReportKind::Basic : TReportKind::Tabular;
  TReportScreen screen;
  if (!screen.Open()) return state.SkipWithError("the benchmark database could not be made or opened");
  qint64 pages = 0;
  for (auto _ : state) {
    std::optional<TReportJob> job = screen.Form->Reports().PrepareReport(kind);
    if (!job) return state.SkipWithError("the report could not be prepared");
    TReportPreview preview(screen.Desktop, screen.Database, std::move(*job));
    benchmark::DoNotOptimize(preview.PagePicture().constBits());
    pages = preview.PageCount();
  }
  state.SetLabel(kind == TReportKind::Basic ? "basic" : "tabular");
  state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ReportFirstPreviewPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Save as PDF…" of the tabular report, as the preview runs it: on the task runner over its own
// connection. Pages a second, the file's size, and how far the resident memory rose at its peak.
void BM_ReportTabularPdf(benchmark::State& state) {
  TReportScreen screen;
  if (!screen.Open()) return state.SkipWithError("the benchmark database could not be made or opened");
  std::optional<TReportJob> job = screen.Form->Reports().PrepareReport(TReportKind::Tabular);
  if (!job) return state.SkipWithError("the report could not be prepared");
  const TReportRenderer renderer(std::move(*job));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("tabular.pdf"));
  double peak = 0, seconds = 0;
  qint64 pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(path);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
      return state.SkipWithError("the peak of the resident memory cannot be reset here");
    clear.close();
    malloc_trim(0);
    const double before = StatusMegabytes("VmRSS:");
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    const TRenderOutcome outcome = RunBackgroundWork<TRenderOutcome>(
        screen.Desktop, QStringLiteral("Saving as PDF"), screen.Database,
        [&renderer, path](TDatabase& database, TProgress& progress) {
          return WriteReportPdf(renderer, database, path, progress);
        },
        [](const QString& error) {
          TRenderOutcome failed;
          failed.Error = error;
          return failed;
        });
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.PauseTiming();
    if (!outcome.Ok) return state.SkipWithError(outcome.Error.toStdString().c_str());
    pages = outcome.Pages;
    peak = std::max(peak, StatusMegabytes("VmHWM:") - before);
    state.ResumeTiming();
  }
  state.counters["pages"] = double(pages);
  state.counters["pages_per_s"] = seconds > 0 ? double(pages) * double(state.iterations()) / seconds : 0;
  state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
  state.counters["peak_growth_MB"] = peak;
}
BENCHMARK(BM_ReportTabularPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
