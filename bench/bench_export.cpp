// Exporting the 100,000-item folder as CSV and XML, against the sqlite3 shell printing the same
// rows joined to their pictures as CSV, side by side on the same file.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "data/export/voExport.h"
#include "data/labels/voLabelTemplates.h"
#include "shell/voBackgroundWork.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

// The process's peak resident memory in MB since the last reset.
double PeakMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// Lets the peak start again from what the process holds now.
void ResetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QString ShellQuery() {
  QStringList columns;
  for (const TLabelIndexEntry& label : LabelIndexTable()) columns << QStringLiteral("it.") + QLatin1String(label.ItemsColumn);
  return QStringLiteral("SELECT %1, im.FImage FROM Items AS it LEFT JOIN Images AS im ON im.FItemKey = it.FItemKey "
                        "WHERE it.FItemFolderKey = %2 ORDER BY it.FRecordNumber, it.FItemKey, im.FImageKey")
      .arg(columns.join(QStringLiteral(", ")))
      .arg(BenchLargeFolderKey);
}

TExportResult Export(const TDatabase& database, TExportFormat format, const QString& path) {
  TExportRequest request;
  request.Format = format;
  request.FilePath = path;
  request.Where = {QStringLiteral("(FItemFolderKey = %1)").arg(BenchLargeFolderKey), {}};
  request.OrderSql = ItemOrderSql(QStringLiteral("FRecordNumber"));
  request.Captions = TemplateCaptions(0);
  request.LabelSetName = QStringLiteral("Coins");
  TSilentDesktop desktop;
  return RunBackgroundWork<TExportResult>(
      desktop, QString::fromLatin1(ExportProgressCaption), database,
      [request](TDatabase& connection, TProgress& progress) { return RunExport(connection, request, progress); },
      [](const QString& reason) {
        TExportResult failed;
        failed.Error = reason;
        return failed;
      });
}

}  // namespace

// The time shown is the CSV export's (on the task runner, with its own connection, as the
// program runs it); the counters give the shell's, the XML export's, their ratios, the peak
// memory the export added and the size of the CSV file.
static void BM_ExportLargeFolder(benchmark::State& state) {
  auto database = OpenBenchDatabase(state);
  if (!database) return;
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) return state.SkipWithError("the sqlite3 shell is not installed");
  QTemporaryDir folder;
  const QString csv = folder.filePath(QStringLiteral("items.csv"));
  const QString xml = folder.filePath(QStringLiteral("items.xml"));
  const QString printed = folder.filePath(QStringLiteral("shell.csv"));
  double shellSeconds = 0, csvSeconds = 0, xmlSeconds = 0, peakGrowth = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setStandardOutputFile(printed);
    process.start(shell, {QStringLiteral("-csv"), database->FilePath(), ShellQuery()});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return state.SkipWithError("sqlite3 failed");
    const double shellTime = double(clock.nsecsElapsed()) / 1e9;

    ResetPeak();
    const double before = PeakMegabytes();
    clock.restart();
    const TExportResult written = Export(*database, TExportFormat::Csv, csv);
    const double csvTime = double(clock.nsecsElapsed()) / 1e9;
    if (!written.Ok || written.Rows != BenchLargeFolderItems) return state.SkipWithError(qPrintable(written.Error));
    peakGrowth = std::max(peakGrowth, PeakMegabytes() - before);

    clock.restart();
    const TExportResult xmlWritten = Export(*database, TExportFormat::Xml, xml);
    const double xmlTime = double(clock.nsecsElapsed()) / 1e9;
    if (!xmlWritten.Ok) return state.SkipWithError(qPrintable(xmlWritten.Error));

    shellSeconds += shellTime;
    csvSeconds += csvTime;
    xmlSeconds += xmlTime;
    state.SetIterationTime(csvTime);
  }
  state.counters["sqlite3_s"] = benchmark::Counter(shellSeconds, benchmark::Counter::kAvgIterations);
  state.counters["csv_s"] = benchmark::Counter(csvSeconds, benchmark::Counter::kAvgIterations);
  state.counters["xml_s"] = benchmark::Counter(xmlSeconds, benchmark::Counter::kAvgIterations);
  state.counters["csv_vs_sqlite3"] = shellSeconds > 0 ? csvSeconds / shellSeconds : 0;
  state.counters["xml_vs_csv"] = csvSeconds > 0 ? xmlSeconds / csvSeconds : 0;
  state.counters["peak_MB"] = peakGrowth;
  state.counters["csv_MB"] = double(QFileInfo(csv).size()) / (1024.0 * 1024.0);
  state.counters["xml_MB"] = double(QFileInfo(xml).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportLargeFolder)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
