// The image store, the picture loader (every kind, damaged files, metafiles through the
// converter) and the desktop's thumbnail cache.
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include "base/voCommon.h"
#include "widgets/voPictureLoad.h"
#include "widgets/voThumbnailCache.h"
#include "images/ImagesFixture.h"

class ImageStoreTest : public TItemsFixture {};

TEST_F(ImageStoreTest, ListsAnItemsPicturesInTheOrderTheyWereAttached) {
  const qint64 item = AddItem(1, 1, "Coin");
  const qint64 other = AddItem(1, 2, "Stamp");
  TImageStore store(Database);
  // Keys grow with each attach; the rows are stored out of name order on purpose.
  for (const char* name : {"/p/c.jpg", "/p/a.jpg", "/p/b.jpg"}) ASSERT_TRUE(store.AddImage(1, item, name));
  ASSERT_TRUE(store.AddImage(1, other, "/p/z.jpg"));
  Exec("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (1, ?, NULL)", {item});
  // A row deleted and re-added goes to the end, not back into its old place.
  const auto first = store.ItemImages(item);
  ASSERT_TRUE(first);
  ASSERT_TRUE(store.DeleteImageRow((*first)[0].Key));
  ASSERT_TRUE(store.AddImage(1, item, "/p/c.jpg"));

  const auto images = store.ItemImages(item);
  ASSERT_TRUE(images);
  QStringList names;
  for (const TImageEntry& e : *images) names << e.FileName;
  EXPECT_EQ(names, QStringList({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
  EXPECT_TRUE(store.DeleteItemImages(item));
  EXPECT_EQ(Count("Images", "FItemKey = ?", {item}), 0);
  EXPECT_EQ(Count("Images", "FItemKey = ?", {other}), 1);
}

TEST_F(ImageStoreTest, RefusesAPathLongerThanTheColumnInsteadOfCuttingIt) {
  const qint64 item = AddItem(1, 1, "Coin");
  TImageStore store(Database);
  const QString fits = "/" + QString(250, 'a') + ".jpg";  // 255 characters
  const QString tooLong = "/" + QString(251, 'a') + ".jpg";
  ASSERT_EQ(fits.size(), 255);
  EXPECT_TRUE(store.AddImage(1, item, fits));
  EXPECT_FALSE(store.AddImage(1, item, tooLong));
  EXPECT_TRUE(store.LastError().contains("longer than 255 characters")) << store.LastError().toStdString();
  EXPECT_TRUE(store.LastError().contains(tooLong));
  EXPECT_EQ(Count("Images", "FItemKey = ?", {item}), 1);
  EXPECT_EQ(Scalar("SELECT FImage FROM Images").toString(), fits);
}

TEST(ImageEntry, SplitsAtTheLastComma) {
  struct Case {
    const char* entry;
    const char* name;
    qint64 key;
  } cases[] = {{"/p/a,b.jpg,12", "/p/a,b.jpg", 12}, {"/p/a.jpg,x", "/p/a.jpg", 0}, {"/p/a.jpg", "/p/a.jpg", 0},
               {",7", "", 7}};
  for (const Case& c : cases) {
    const TImageEntry e = SplitImageEntry(c.entry);
    EXPECT_EQ(e.FileName, c.name) << c.entry;
    EXPECT_EQ(e.Key, c.key) << c.entry;
  }
  EXPECT_EQ(ImageListEntry({"/p/a,b.jpg", 3}), "/p/a,b.jpg,3");
}

class PictureLoadTest : public ::testing::Test {
protected:
  TTempFolder Temp;
};

TEST_F(PictureLoadTest, ReadsEveryShownKindAndShrinksToTheBoundButNeverEnlarges) {
  // Qt writes no GIF: a 1x1 one made by hand stands in.
  WriteBytes(Temp.File("a.gif"), QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000"
                                                     "010001000002024401003b"));
  EXPECT_EQ(ReadPicture(Temp.File("a.gif")).Image.size(), QSize(1, 1));
  const char* formats[][2] = {{"a.bmp", "BMP"}, {"a.ico", "ICO"}, {"a.jpg", "JPEG"}, {"a.png", "PNG"},
                              {"a.webp", "WEBP"}, {"a.tiff", "TIFF"}};
  for (auto [name, format] : formats) {
    if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower())) {
      ADD_FAILURE() << "no writer for " << format;
      continue;
    }
    const QSize size = qstrcmp(format, "ICO") == 0 ? QSize(64, 48) : QSize(400, 300);
    const QString path = MakePictureFile(Temp, name, format, size);
    const TPictureRead full = ReadPicture(path);
    ASSERT_EQ(full.Status, TPictureStatus::Ok) << name;
    EXPECT_EQ(full.Image.size(), size) << name;
    const TPictureRead shrunk = ReadPicture(path, QSize(40, 40));
    EXPECT_EQ(shrunk.Image.size(), size.scaled(40, 40, Qt::KeepAspectRatio)) << name;
    EXPECT_EQ(ReadPicture(path, QSize(4000, 4000)).Image.size(), size) << name;
  }
}

TEST_F(PictureLoadTest, TheBoundHoldsWhenTheHeaderStatesAnotherSize) {
  // A damaged GIF found by fuzzing: it decodes to 17,481x1 pixels, which the reader did not
  // know beforehand, so it could not scale while decoding. The picture still comes back within
  // the bound.
  WriteBytes(Temp.File("damaged.gif"),
             QByteArray::fromHex("474d0000001049440100800000000000ffffff21f90401000000002c000000000100"
                                 "01000002024401003b"));
  const TPictureRead read = ReadPicture(Temp.File("damaged.gif"), QSize(3, 2));
  ASSERT_EQ(read.Status, TPictureStatus::Ok);
  EXPECT_LE(read.Image.width(), 3);
  EXPECT_LE(read.Image.height(), 2);
}

TEST_F(PictureLoadTest, TurnsAJpegByItsOrientation) {
  // A landscape picture stored with "turn 90 degrees": it is shown upright, as portrait.
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "JPEG"));
  // An EXIF block right after the start marker: one entry, Orientation = 6 (turn 90 degrees).
  const QByteArray exif = QByteArray::fromHex("ffe10022" "457869660000" "49492a0008000000" "0100" "120103000100000006000000"
                                              "00000000");
  const QString path = Temp.File("turned.jpg");
  WriteBytes(path, jpeg.left(2) + exif + jpeg.mid(2));
  ASSERT_EQ(QImageReader(path).transformation(), QImageIOHandler::TransformationRotate90);
  EXPECT_EQ(ReadPicture(path).Image.size(), QSize(100, 200));
  // The bound applies to the picture as shown.
  EXPECT_EQ(ReadPicture(path, QSize(50, 50)).Image.size(), QSize(25, 50));
}

TEST_F(PictureLoadTest, DrawsWmfAndEmfThroughTheConverter) {
  for (const char* format : {"WMF", "EMF"}) {
    const QString path = MakePictureFile(Temp, QString("square.") + QString(format).toLower(), format);
    const TPictureRead read = ReadPicture(path, QSize(64, 64));
    ASSERT_EQ(read.Status, TPictureStatus::Ok) << format;
    EXPECT_FALSE(read.Image.isNull()) << format;
    EXPECT_LE(read.Image.width(), 64);
    // The red square sits in the middle.
    const QColor middle = read.Image.pixelColor(read.Image.width() / 2, read.Image.height() / 2);
    EXPECT_EQ(middle, QColor(Qt::red)) << format << " " << middle.name().toStdString();
  }
}

namespace {
// The most memory this process has held since the call, beyond what it held before: the peak
// is reset first, so earlier tests do not hide it.
template <typename Work>
qint64 PeakGrowthBytes(Work work) {
  const auto read = [](const char* field) -> qint64 {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
  };
  QFile reset("/proc/self/clear_refs");
  if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
  reset.close();
  const qint64 before = read("VmRSS:");
  work();
  const qint64 peak = read("VmHWM:");
  return before < 0 || peak < 0 ? -1 : peak - before;
}
}  // namespace

// A metafile that is cheap to send and dear to draw: millions of shapes, or a claimed size of
// 100,000 pixels. However it ends, the program gets back no more than a 2048-pixel image.
TEST_F(PictureLoadTest, ABlowUpMetafileCostsTheProgramABoundedImageAtMost) {
  const struct Case {
    const char* name;
    int size, extra;
  } cases[] = {{"many-shapes.emf", 2000, 900000}, {"huge.emf", 100000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Temp.File(c.name);
    WriteBytes(path, MetafileSamples::RedSquareEmf(c.size, c.extra));
    TPictureRead read;
    const qint64 growth = PeakGrowthBytes([&] { read = ReadPicture(path); });
    ASSERT_GE(growth, 0);
    EXPECT_LT(growth, 100 << 20);
    if (read.Status == TPictureStatus::Ok) EXPECT_LE(qMax(read.Image.width(), read.Image.height()), 2048);
    else EXPECT_EQ(read.Status, TPictureStatus::Invalid);
  }
  // A bounded one is drawn at the bound, still by the helper.
  const QString huge = Temp.File("huge.emf");
  const TPictureRead small = ReadPicture(huge, QSize(300, 200));
  ASSERT_EQ(small.Status, TPictureStatus::Ok);
  EXPECT_EQ(small.Image.size(), QSize(200, 200));
}

// A drawing that does not fill its page keeps the page's proportions and its place on it;
// thumbnails of metafiles drawn before that are not taken from the cache.
TEST_F(PictureLoadTest, AMetafileKeepsItsPageAndTheDrawingsPlaceOnIt) {
  struct Case {
    const char* Name;
    int Width, Height, Left, Top, Right, Bottom;
  } cases[] = {{"top-left.wmf", 400, 200, 10, 10, 60, 60},
               {"bottom-right.wmf", 120, 300, 80, 250, 110, 290},
               {"middle.wmf", 100, 100, 25, 25, 75, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = Temp.File(c.Name);
    WriteBytes(path, MetafileSamples::RedRectangleWmf(c.Width, c.Height, c.Left, c.Top, c.Right, c.Bottom));
    const TPictureRead read = ReadPicture(path);
    ASSERT_EQ(read.Status, TPictureStatus::Ok);
    ASSERT_EQ(read.Image.size(), QSize(c.Width, c.Height));
    auto red = [&](int x, int y) { return read.Image.pixelColor(x, y) == QColor(Qt::red); };
    EXPECT_TRUE(red((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2));
    EXPECT_FALSE(red(c.Left - 5, c.Top - 5));
    EXPECT_FALSE(red(c.Right + 5 < c.Width ? c.Right + 5 : c.Left - 5, c.Bottom + 5 < c.Height ? c.Bottom + 5 : c.Top - 5));
  }
  const QString path = Temp.File("top-left.wmf");
  const QImage drawn = ReadThumbnail(path);
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.width(), 2 * drawn.height());
  EXPECT_FALSE(ReadCachedThumbnail(path, TThumbnailSize::Large).isNull());
  // One written by the earlier drawing is made again; a photo's is still taken.
  for (const QString& file : {path, MakePictureFile(Temp, "photo.jpg", "JPEG", QSize(600, 400))}) {
    QImage old(256, 256, QImage::Format_RGB32);
    old.fill(Qt::red);
    old.setText("Thumb::URI", QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded()));
    old.setText("Thumb::MTime", QString::number(QFileInfo(file).lastModified().toSecsSinceEpoch()));
    old.setText("Software", "Arcavo");
    ASSERT_TRUE(old.save(CachedThumbnailPath(file, TThumbnailSize::Large), "PNG"));
    EXPECT_EQ(ReadCachedThumbnail(file, TThumbnailSize::Large).isNull(), file.endsWith(".wmf")) << file.toStdString();
    QFile::remove(CachedThumbnailPath(file, TThumbnailSize::Large));
    QFile::remove(CachedThumbnailPath(file, TThumbnailSize::Normal));
  }
}

TEST_F(PictureLoadTest, ADamagedPictureOfEveryKindGivesTheInvalidFileMessage) {
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"bad.bmp", "bad.bmp is an invalid bitmap file"}, {"bad.ico", "bad.ico is an invalid icon file"},
               {"bad.jpg", "bad.jpg is an invalid jpg or jpeg file"}, {"bad.png", "bad.png is an invalid png file"},
               {"bad.gif", "bad.gif is an invalid gif file"}, {"bad.webp", "bad.webp is an invalid webp file"},
               {"bad.tif", "bad.tif is an invalid tiff file"}, {"bad.wmf", "bad.wmf is an invalid wmf file"},
               {"bad.emf", "bad.emf is an invalid emf file"}};
  QByteArray emf = MetafileSamples::RedSquareEmf();
  emf.truncate(60);  // a header that promises records it does not have
  for (const Case& c : cases) {
    const QString path = Temp.File(c.name);
    WriteBytes(path, QString(c.name).endsWith(".emf") ? emf : QByteArray("\x00\x01 not a picture at all", 24));
    const TPictureRead read = ReadPicture(path, QSize(100, 100));
    EXPECT_EQ(read.Status, TPictureStatus::Invalid) << c.name;
    EXPECT_EQ(PictureReadMessage(read, path), c.message);
  }
  const QString gone = Temp.File("gone.jpg");
  EXPECT_EQ(PictureReadMessage(ReadPicture(gone), gone), "Image file not found:  " + gone);
  const QString text = Temp.File("notes.txt");
  WriteBytes(text, "hello");
  EXPECT_EQ(PictureReadMessage(ReadPicture(text), text), "Unsupported image file type:  .txt");
}

TEST_F(PictureLoadTest, AConverterThatRunsOutOfTimeIsStopped) {
  const QString path = MakePictureFile(Temp, "square.emf", "EMF");
  ASSERT_TRUE(QFileInfo(MetafileHelperPath()).isExecutable()) << MetafileHelperPath().toStdString();
  EXPECT_TRUE(DrawMetafile(path));
  EXPECT_FALSE(DrawMetafile(path, {}, 0));
}

// A file URI longer than 40 characters is stored compressed (zTXt) by the PNG writer, as by
// other programs that write the cache with the same writer; a short one plainly (tEXt).
TEST_F(PictureLoadTest, ThumbnailsAreKeptInTheDesktopCacheAndCheckedAgainstTheFile) {
  for (const char* name : {"big.jpg", "a-picture-whose-file-name-alone-is-longer-than-forty-characters.jpg"}) {
    SCOPED_TRACE(name);
    const QString path = MakePictureFile(Temp, name, "JPEG", QSize(1200, 900));
    const QString cached = CachedThumbnailPath(path, TThumbnailSize::Large);
    QFile::remove(cached);
    const QImage first = ReadThumbnail(path);
    EXPECT_EQ(first.size(), QSize(256, 192));
    ASSERT_TRUE(QFileInfo::exists(cached));
    // The smaller size is written beside it, checked the same way.
    const QString normal = CachedThumbnailPath(path, TThumbnailSize::Normal);
    EXPECT_EQ(ReadCachedThumbnail(path, TThumbnailSize::Normal).size(), QSize(128, 96));
    EXPECT_NE(normal, cached);
    QFile stored(cached);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray png = stored.readAll();
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray mtime = QByteArray::number(QFileInfo(path).lastModified().toSecsSinceEpoch());
    EXPECT_TRUE(png.contains(QByteArray("tEXtThumb::MTime") + '\0' + mtime));
    const QByteArray uriChunk = uri.size() <= 40 ? QByteArray("tEXtThumb::URI") + '\0' + uri : QByteArray("zTXtThumb::URI");
    EXPECT_TRUE(png.contains(uriChunk));

    // A second read takes the cached one: a marked copy in its place comes back.
    QImage marked = QImage::fromData(png, "PNG");
    marked.setPixelColor(0, 0, Qt::magenta);
    marked.setText("Thumb::URI", QString::fromLatin1(uri));
    marked.setText("Thumb::MTime", QString::fromLatin1(mtime));
    ASSERT_TRUE(marked.save(cached, "PNG"));
    EXPECT_EQ(ReadThumbnail(path).pixelColor(0, 0), QColor(Qt::magenta));
    // A thumbnail of another file in its place is not taken.
    marked.setText("Thumb::URI", QString::fromLatin1(uri).replace("-", "_").replace("big", "bag"));
    ASSERT_TRUE(marked.save(cached, "PNG"));
    EXPECT_NE(ReadThumbnail(path).pixelColor(0, 0), QColor(Qt::magenta));
    marked.setText("Thumb::URI", QString::fromLatin1(uri));
    ASSERT_TRUE(marked.save(cached, "PNG"));

    // A changed file is read again.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_NE(ReadThumbnail(path).pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_FALSE(ReadCachedThumbnail(path, TThumbnailSize::Normal).isNull());
    QFile::remove(cached);
    QFile::remove(normal);
  }
}
