// Pictures of items: 20 thumbnails of 12-megapixel JPEGs read cold (beside djpeg's reduced
// decode of the same files, run as many at once as the program reads) and from the thumbnail
// cache, Next on an item with 50 pictures, and the memory a strip of them takes.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentMap>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "base/voRegistry.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "screens/items/voImageCommands.h"
#include "widgets/voThumbnailCache.h"
#include "data/items/voItemRowset.h"
#include "widgets/voItemWidgets.h"
#include "screens/items/voItems.h"
#include "base/TDesktop.h"
#include "shell/TScreen.h"
#include "shell/voCommands.h"
#include "shell/voStatusLine.h"
#include "voBenchSupport.h"

namespace {

constexpr int PictureCount = 20;
constexpr int PicturesPerItem = 50;

// A photograph's worth of detail: gradients, soft shapes and sensor-like noise, so the JPEG
// is about as large as a camera's.
QImage MakePhoto(int seed) {
  QImage image(4000, 3000, QImage::Format_RGB32);
  QRandomGenerator random(quint32(seed + 1));
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int noise = int(random.bounded(24u)) - 12;
      line[x] = qRgb(std::clamp(x * 255 / 4000 + noise, 0, 255), std::clamp(y * 255 / 3000 + noise, 0, 255),
                     std::clamp((x + y + seed * 300) % 256 + noise, 0, 255));
    }
  }
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 60; ++k) {
    painter.setPen(QPen(QColor::fromHsv(int(random.bounded(360u)), 200, 220), 1 + random.bounded(30)));
    painter.setBrush(QColor::fromHsv(int(random.bounded(360u)), int(random.bounded(255u)), 200, 160));
    painter.drawEllipse(QPoint(int(random.bounded(4000u)), int(random.bounded(3000u))), int(random.bounded(600u)),
                        int(random.bounded(600u)));
  }
  return image;
}

// The 20 pictures, made once and kept in the temporary folder between runs.
const QStringList& BenchPictures() {
  static const QStringList files = [] {
    QDir folder(QDir::temp().filePath(QStringLiteral("arcavo-bench-pictures-1")));
    folder.mkpath(QStringLiteral("."));
    QStringList names;
    for (int k = 0; k < PictureCount; ++k) {
      const QString path = folder.filePath(QStringLiteral("photo%1.jpg").arg(k, 2, 10, QLatin1Char('0')));
      if (!QFileInfo::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        if (!MakePhoto(k).save(part, "JPEG", 90) || !QFile::rename(part, path)) return QStringList();
      }
      names << path;
    }
    return names;
  }();
  return files;
}

// The thumbnail cache lives in a folder of its own while the benchmarks run.
class TBenchCache {
public:
  TBenchCache() { qputenv("XDG_CACHE_HOME", Home.path().toLocal8Bit()); }
  ~TBenchCache() { qunsetenv("XDG_CACHE_HOME"); }
  void Empty() { QDir(ThumbnailCacheFolder()).removeRecursively(); }

private:
  QTemporaryDir Home;
};

// Runs the event loop until nothing is in flight; false after a minute.
bool Settle(TImageCommands& commands) {
  QEventLoop loop;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&commands, &TImageCommands::Settled, &loop, &QEventLoop::quit);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  while (commands.IsBusy()) {
    guard.start(60000);
    loop.exec();
    if (!guard.isActive()) return false;
  }
  return true;
}

// A database of one folder: item 1 has no pictures, then `items` items with `perItem` pictures
// each, the 20 files taken in turn.
struct TPictureDatabase {
  QTemporaryDir Folder;
  TSilentDesktop Desktop;
  TRegistry Registry{Desktop, {Folder.filePath(QStringLiteral("arcavo.ini")), Folder.path()}};
  TDatabase Database;
  qint64 FolderKey = 0;

  bool Open(int items, int perItem) {
    const QStringList& pictures = BenchPictures();
    const QString path = Folder.filePath(QStringLiteral("pictures.avdb"));
    if (pictures.isEmpty() || !CreateCurrentDatabase(path) || !Database.Connect(path)) return false;
    QSqlQuery query(Database.Connection());
    if (!query.exec(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf) values ('Pictures', 'Generic')")))
      return false;
    FolderKey = query.lastInsertId().toLongLong();
    Database.Connection().transaction();
    int picture = 0;
    for (int item = 0; item <= items; ++item) {
      query.prepare(QStringLiteral("Insert into Items (FRecordNumber, FItemFolderKey, FItem) values (?, ?, ?)"));
      query.addBindValue(item + 1);
      query.addBindValue(FolderKey);
      query.addBindValue(QStringLiteral("Item %1").arg(item + 1));
      if (!query.exec()) return false;
      const qint64 itemKey = query.lastInsertId().toLongLong();
      for (int k = 0; item > 0 && k < perItem; ++k) {
        query.prepare(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)"));
        query.addBindValue(FolderKey);
        query.addBindValue(itemKey);
        query.addBindValue(pictures[picture++ % pictures.size()]);
        if (!query.exec()) return false;
      }
    }
    return Database.Connection().commit();
  }
};

// The item screen over that database, on its Images page.
struct TPictureScreen : TPictureDatabase {
  TBenchHost Host;
  std::unique_ptr<TItemForm> Form;

  bool Open(int items, int perItem) {
    if (!TPictureDatabase::Open(items, perItem)) return false;
    Form = std::make_unique<TItemForm>(Host, Desktop, Registry, Database);
    Form->resize(1100, 700);
    if (!Form->OpenFolder(FolderKey, QStringLiteral("Pictures"))) return false;
    Form->SetActivePage(ImagesPage);
    return Settle(Form->ImageCommands());
  }
  // The page's own navigator, as the user presses it.
  void Press(TItemNavigator::TButtonKind button) {
    Form->findChild<TItemNavigator*>(QStringLiteral("ImageNavigator"))->Button(button)->click();
  }
};

// The picture commands alone: their strip filled for the item with the 20 pictures.
struct TStripFill : TPictureDatabase {
  std::unique_ptr<TItemRowset> Items;
  std::unique_ptr<TImageCommands> Images;

  bool Open() {
    if (!TPictureDatabase::Open(1, PictureCount)) return false;
    Items = std::make_unique<TItemRowset>(Database);
    Require(static_cast<bool>(Items->OpenFolder(FolderKey)), "OpenFolder");
    if (!Items->MoveTo(1)) return false;
    Images = std::make_unique<TImageCommands>(*Items, Database, Desktop);
    return true;
  }
  // Every thumbnail of the item, each with its picture.
  bool Fill() {
    Images->LoadThumbnails();
    if (!Settle(*Images) || Images->Thumbnails().size() != PictureCount) return false;
    for (const TThumbnail& thumbnail : Images->Thumbnails())
      if (thumbnail.Picture.isNull()) return false;
    return true;
  }
};

// djpeg's decode at an eighth of the size, of every picture, so many at once; its time in ms,
// or a negative number when it could not run.
double DjpegMilliseconds(const QStringList& files, int threads) {
  QThreadPool pool;
  pool.setMaxThreadCount(threads);
  std::atomic<bool> failed = false;
  QElapsedTimer clock;
  clock.start();
  QStringList work = files;
  QtConcurrent::blockingMap(&pool, work, [&failed](const QString& file) {
    if (QProcess::execute(QStringLiteral("djpeg"), {QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"),
                                                     QStringLiteral("/dev/null"), file}) != 0)
      failed = true;
  });
  const double elapsed = double(clock.nsecsElapsed()) / 1e6;
  return failed ? -1 : elapsed;
}

void BM_PictureThumbnailsCold(benchmark::State& state) {
  TBenchCache cache;
  TStripFill strip;
  if (!strip.Open()) return state.SkipWithError("the pictures or their database could not be made");
  const int threads = TImageCommands::ReadThreadCount();
  const bool haveDjpeg = !QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty();
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cache.Empty();
    if (haveDjpeg) {
      const double ms = DjpegMilliseconds(BenchPictures(), threads);
      if (ms < 0) return state.SkipWithError("djpeg failed on the benchmark's pictures");
      theirs += ms;
    }
    QElapsedTimer clock;
    state.ResumeTiming();
    clock.start();
    if (!strip.Fill()) return state.SkipWithError("the strip was not filled");
    ours += double(clock.nsecsElapsed()) / 1e6;
  }
  state.counters["threads"] = threads;
  if (!haveDjpeg) {
    state.SetLabel("djpeg is not installed (libjpeg-turbo-progs): no comparison");
    return;
  }
  state.counters["djpeg_ms"] = theirs / double(state.iterations());
  state.counters["ratio_to_djpeg"] = ours / theirs;
}
BENCHMARK(BM_PictureThumbnailsCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PictureThumbnailsCached(benchmark::State& state) {
  TBenchCache cache;
  TStripFill strip;
  if (!strip.Open() || !strip.Fill()) return state.SkipWithError("the pictures or their database could not be made");
  for (auto _ : state)
    if (!strip.Fill()) return state.SkipWithError("the strip was not filled");
}
BENCHMARK(BM_PictureThumbnailsCached)->Unit(benchmark::kMillisecond);

// Next on the Images page from an item with 50 pictures to another: the move, with the reads
// of the next strip started; they arrive after. Pressed once the strip is full, or again while
// it is still being filled.
void BM_PicturesNextOnFiftyPictureItem(benchmark::State& state, bool whileLoading) {
  TBenchCache cache;
  TPictureScreen screen;
  if (!screen.Open(20, PicturesPerItem)) return state.SkipWithError("the pictures or their database could not be made");
  TItemRowset& items = screen.Form->Rowset();
  screen.Press(TItemNavigator::Next);
  // The first round reads every picture once; later rounds find them in the cache.
  if (!Settle(screen.Form->ImageCommands())) return state.SkipWithError("the strip never settled");
  for (auto _ : state) {
    state.PauseTiming();
    if (items.CurrentIndex() + 1 >= items.RecordCount()) {
      // Back to the first item with pictures, through the screen so its navigator follows.
      screen.Press(TItemNavigator::First);
      screen.Press(TItemNavigator::Next);
    }
    if (whileLoading)
      QCoreApplication::processEvents();
    else if (!Settle(screen.Form->ImageCommands()))
      return state.SkipWithError("the strip never settled");
    const int from = items.CurrentIndex();
    state.ResumeTiming();
    screen.Press(TItemNavigator::Next);
    if (items.CurrentIndex() != from + 1) return state.SkipWithError("Next did not move");
  }
  Settle(screen.Form->ImageCommands());
  state.counters["pictures"] = double(screen.Form->ImageCommands().Thumbnails().size());
}
BENCHMARK_CAPTURE(BM_PicturesNextOnFiftyPictureItem, strip_full, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PicturesNextOnFiftyPictureItem, strip_loading, true)->Unit(benchmark::kMicrosecond);

// The Images page filled cold with 20 pictures of 12 megapixels, the first shown large: how far
// the resident memory rose at its peak, and what the pictures held take. One picture decoded
// at full size would take 45.8 MB.
void BM_PicturesMemory(benchmark::State& state) {
  TBenchCache cache;
  TPictureScreen screen;
  if (!screen.Open(1, PictureCount)) return state.SkipWithError("the pictures or their database could not be made");
  TImageCommands& images = screen.Form->ImageCommands();
  double peak = 0, held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cache.Empty();
    screen.Press(TItemNavigator::First);
    if (!Settle(images)) return state.SkipWithError("the strip never settled");
    // The peak is counted from here on.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
      return state.SkipWithError("the peak of the resident memory cannot be reset here");
    clear.close();
    malloc_trim(0);  // what was freed earlier goes back, so what is taken now shows
    const double before = StatusMegabytes("VmRSS:");
    state.ResumeTiming();
    screen.Press(TItemNavigator::Next);
    if (!Settle(images) || images.Thumbnails().size() != PictureCount)
      return state.SkipWithError("the strip was not filled");
    state.PauseTiming();
    peak = std::max(peak, StatusMegabytes("VmHWM:") - before);
    double bytes = 0;
    for (const TThumbnail& thumbnail : images.Thumbnails()) bytes += double(thumbnail.Picture.sizeInBytes());
    held = bytes / (1024.0 * 1024.0);
    state.ResumeTiming();
  }
  state.counters["peak_growth_MB"] = peak;
  state.counters["thumbnails_MB"] = held;
}
BENCHMARK(BM_PicturesMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
