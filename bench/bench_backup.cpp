// Backup and restore of the generated 1,000,000-item database with 2,000 generated pictures,
// side by side with `zip -1 -q` and `unzip -q -o` on the same files in the same run, and the
// repointing of its 250,000 picture rows.
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "data/backup/voBackupEngine.h"
#include "data/db/voDatabase.h"
#include "voBenchSupport.h"
#include "voGenerate.h"

namespace {

// The count of pictures made, of picture rows pointed at them (keys 1 to 2,000) and of pictures
// the backup must report having packed.
constexpr int BenchPictures = 2000;

// 2,000 photographs' worth of JPEGs (640x480, a gradient with grain, quality 85: about
// 100 KB each, as little compressible as real pictures), made once in the temporary folder.
QString PictureFolder() {
  // The folder's name is fixed, so later runs reuse it. The "done" marker is written only after
  // every picture is saved, so a run cut short leaves no marker and the next run makes all of them
  // again.
  const QString folder = QDir::temp().filePath(QStringLiteral("arcavo-bench-pictures-1"));
  if (QFile::exists(QDir(folder).filePath(QStringLiteral("done")))) return folder;
  QDir().mkpath(folder);
  // A fixed seed makes the same grain, and so the same files, each time they are made.
  QRandomGenerator random(2000);
  for (int i = 0; i < BenchPictures; ++i) {
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      // Format_RGB32 keeps one 32-bit QRgb per pixel, so a scan line can be written as an array of
      // QRgb.
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int grain = int(random.bounded(48));
        // Each channel is masked to 0..255; in the blue one the division binds before the mask.
        // For x = 300, y = 200, i = 1 and grain = 10, red is (100 + 1 + 10) & 255 = 111 and blue
        // is (300 + 200 + 7 + 10) / 5 = 103.
        line[x] = qRgb((x / 3 + i + grain) & 255, (y / 2 + grain) & 255, (x + y + i * 7 + grain) / 5 & 255);
      }
    }
    // A failed save gives an empty folder name, which the benchmark treats as a skip; no marker is
    // written.
    if (!image.save(QDir(folder).filePath(QStringLiteral("picture-%1.jpg").arg(i)), "JPEG", 85)) return {};
  }
  QFile done(QDir(folder).filePath(QStringLiteral("done")));
  return done.open(QIODevice::WriteOnly) ? folder : QString();
}

// The paths are rebuilt from the same naming rule as PictureFolder's, not by listing the folder.
QStringList Pictures(const QString& folder) {
  QStringList paths;
  for (int i = 0; i < BenchPictures; ++i) paths << QDir(folder).filePath(QStringLiteral("picture-%1.jpg").arg(i));
  return paths;
}

// A copy of the generated database whose first 2,000 picture rows name the generated
// pictures, in `folder`.
QString PrepareDatabase(const QString& folder, const QStringList& pictures) {
  // The shared generated database is copied, so the repointed rows never reach it.
  const QString source = BenchDatabasePath();
  if (source.isEmpty()) return {};
  const QString copy = QDir(folder).filePath(QStringLiteral("Collection.avdb"));
  if (!QFile::copy(source, copy)) return {};
  TDatabase database;
  if (!database.Connect(copy)) return {};
  QSqlDatabase connection = database.Connection();
  // One transaction for all 2,000 updates. Picture i goes to key i + 1, so picture-0.jpg names row
  // 1. A failed update returns before the commit.
  connection.transaction();
  QSqlQuery update(connection);
  update.prepare(QStringLiteral("UPDATE Images SET FImage = ? WHERE FImageKey = ?"));
  for (int i = 0; i < pictures.size(); ++i) {
    update.addBindValue(pictures[i]);
    update.addBindValue(i + 1);
    if (!update.exec()) return {};
  }
  connection.commit();
  return copy;
}

// CPU seconds (user and system) used so far by this process, or by its finished children.
double CpuSeconds(int who) {
  // User and system times are added as whole seconds and microseconds separately: 1 s 700,000 µs
  // plus 0 s 400,000 µs gives 1 + 1.1 = 2.1 s. RUSAGE_CHILDREN counts only children already waited
  // for, which Run does.
  rusage usage{};
  getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall seconds from before the start to the end, process start included; -1 when the program fails
// to start, crashes or exits non-zero. waitForFinished(-1) waits with no time limit.
double Run(const QString& program, const QStringList& arguments, const QString& workingFolder = {}) {
  QElapsedTimer clock;
  clock.start();
  QProcess process;
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(program, arguments);
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return -1;
  return double(clock.nsecsElapsed()) / 1e9;
}

}  // namespace

// The backup's time is the one shown; the counters give both and their ratio.
static void BM_BackupAgainstZip(benchmark::State& state) {
  const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (zip.isEmpty() || unzip.isEmpty()) return state.SkipWithError("zip and unzip are not installed");
  const QString pictureFolder = PictureFolder();
  if (pictureFolder.isEmpty()) return state.SkipWithError("the pictures could not be made");
  const QStringList pictures = Pictures(pictureFolder);
  QTemporaryDir work(QDir::temp().filePath(QStringLiteral("arcavo-bench-backup-XXXXXX")));
  const QString databasePath = PrepareDatabase(work.path(), pictures);
  if (databasePath.isEmpty()) return state.SkipWithError("the database could not be prepared");

  // Each time is summed over iterations and averaged by the counters; the memory growth keeps the
  // largest seen.
  double backupSeconds = 0, zipSeconds = 0, restoreSeconds = 0, unzipSeconds = 0, peakGrowth = 0;
  double backupCpu = 0, zipCpu = 0, restoreCpu = 0, unzipCpu = 0;
  for (auto _ : state) {
    const QString backups = QDir(work.path()).filePath(QStringLiteral("backups"));
    // Emptied each time, so the backup starts in an empty folder and zip makes a new zip.zip
    // rather than updating the last one.
    QDir(backups).removeRecursively();
    QDir().mkpath(backups);
    const double before = ResidentMegabytes();
    double cpu = CpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    TBackupResult made;
    {
      TDatabase database;
      database.Connect(databasePath);
      TProgress progress;
      made = TBackupEngine::Backup(database, QDir(backups).filePath(QStringLiteral("backup.zip")), progress);
    }
    const double backup = double(clock.nsecsElapsed()) / 1e9;
    backupCpu += CpuSeconds(RUSAGE_SELF) - cpu;
    if (made.Outcome != TBackupResult::TOutcome::Done) return state.SkipWithError(qPrintable(made.Reason));
    if (made.Pictures != BenchPictures) return state.SkipWithError("not every picture went in");
    // The growth in resident memory from just before the backup.
    peakGrowth = std::max(peakGrowth, ResidentMegabytes() - before);

    // -1 is zip's fastest compression, -q is quiet and -j stores bare file names, without their
    // folders.
    QStringList arguments{QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-j"),
                          QDir(backups).filePath(QStringLiteral("zip.zip")), databasePath};
    arguments << pictures;
    // Child CPU time grows only when a child finishes, so the difference is zip's alone.
    cpu = CpuSeconds(RUSAGE_CHILDREN);
    const double zipped = Run(zip, arguments);
    zipCpu += CpuSeconds(RUSAGE_CHILDREN) - cpu;
    if (zipped < 0) return state.SkipWithError("zip failed");

    const QString restored = QDir(work.path()).filePath(QStringLiteral("restored"));
    QDir(restored).removeRecursively();
    QDir().mkpath(restored);
    TRestoreRequest request;
    request.ArchivePath = made.ArchivePath;
    request.DatabaseFolder = restored;
    request.ImagesFolder = restored;
    request.DatabaseEntry = QStringLiteral("Collection.avdb");
    for (int i = 0; i < BenchPictures; ++i) request.PictureEntries << QStringLiteral("picture-%1.jpg").arg(i);
    cpu = CpuSeconds(RUSAGE_SELF);
    clock.restart();
    TProgress progress;
    const TRestoreResult back = TBackupEngine::Restore(request, progress);
    const double restore = double(clock.nsecsElapsed()) / 1e9;
    restoreCpu += CpuSeconds(RUSAGE_SELF) - cpu;
    if (back.Outcome != TRestoreResult::TOutcome::Done) return state.SkipWithError(qPrintable(back.Reason));

    const QString unzipped = QDir(work.path()).filePath(QStringLiteral("unzipped"));
    QDir(unzipped).removeRecursively();
    QDir().mkpath(unzipped);
    cpu = CpuSeconds(RUSAGE_CHILDREN);
    // unzip extracts the engine's own archive, not zip.zip, so restore and unzip read the same
    // file; -o overwrites without asking.
    const double unzipTime =
        Run(unzip, {QStringLiteral("-q"), QStringLiteral("-o"), made.ArchivePath, QStringLiteral("-d"), unzipped});
    if (unzipTime < 0) return state.SkipWithError("unzip failed");
    unzipCpu += CpuSeconds(RUSAGE_CHILDREN) - cpu;

    backupSeconds += backup;
    zipSeconds += zipped;
    restoreSeconds += restore;
    unzipSeconds += unzipTime;
    // With UseManualTime this becomes the reported time, so the shown figure is the backup's
    // alone.
    state.SetIterationTime(backup);
  }
  // kAvgIterations divides each sum by the iteration count. The ratios are of sums, which equal
  // the ratios of the averages: 12 s of backups against 8 s of zip gives 1.5.
  const auto average = benchmark::Counter::kAvgIterations;
  state.counters["backup_s"] = benchmark::Counter(backupSeconds, average);
  state.counters["zip_s"] = benchmark::Counter(zipSeconds, average);
  state.counters["backup_per_zip"] = benchmark::Counter(backupSeconds / zipSeconds);
  state.counters["restore_s"] = benchmark::Counter(restoreSeconds, average);
  state.counters["unzip_s"] = benchmark::Counter(unzipSeconds, average);
  state.counters["restore_per_unzip"] = benchmark::Counter(restoreSeconds / unzipSeconds);
  // CPU time does not depend on what else the machine runs; wall time does.
  state.counters["backup_cpu_s"] = benchmark::Counter(backupCpu, average);
  state.counters["zip_cpu_s"] = benchmark::Counter(zipCpu, average);
  state.counters["restore_cpu_s"] = benchmark::Counter(restoreCpu, average);
  state.counters["unzip_cpu_s"] = benchmark::Counter(unzipCpu, average);
  state.counters["memory_growth_MB"] = peakGrowth;
  // The size of the last backup, in millions of bytes.
  state.counters["archive_MB"] = double(QFileInfo(QDir(work.path()).filePath(QStringLiteral("backups/backup.zip"))).size()) / 1e6;
}
// One iteration, with the time taken from SetIterationTime.
BENCHMARK(BM_BackupAgainstZip)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// Repointing the 250,000 picture rows of the generated database in one transaction.
static void BM_RepointImages(benchmark::State& state) {
  const QString source = BenchDatabasePath();
  if (source.isEmpty()) return state.SkipWithError("the database could not be made");
  // Again a copy, so the shared file keeps its picture paths.
  QTemporaryDir work(QDir::temp().filePath(QStringLiteral("arcavo-bench-repoint-XXXXXX")));
  const QString copy = QDir(work.path()).filePath(QStringLiteral("Collection.avdb"));
  if (!QFile::copy(source, copy)) return state.SkipWithError("the database could not be copied");
  TDatabase database;
  database.Connect(copy);
  // Numbers the target folders restored-0, restored-1, restored-2 over the three iterations.
  int round = 0;
  for (auto _ : state) {
    TProgress progress;
    QString error;
    // Another folder each time, so every row is written.
    if (!RepointImages(database, QStringLiteral("/home/collector/restored-%1").arg(round++), progress, &error))
      return state.SkipWithError(qPrintable(error));
  }
}
BENCHMARK(BM_RepointImages)->Unit(benchmark::kMillisecond)->Iterations(3);
