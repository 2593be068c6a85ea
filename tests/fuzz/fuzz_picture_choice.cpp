// The picture loader's choice of reader: any bytes under each picture extension the program
// accepts (and some it does not), read with and without a bound. Qt's decoders themselves are
// not instrumented; what is fuzzed is our side: the extension rules, the size and EXIF-turn
// arithmetic, and that a bound is kept. Metafiles are left out: they go to the converter
// program, which is a process of its own.
#include <QCoreApplication>

#include "voFuzzSupport.h"
#include "widgets/voPictureLoad.h"

namespace {
const char* const Extensions[] = {".bmp", ".ico", ".jpg", ".JPEG", ".png", ".gif",
                                  ".webp", ".tif", ".tiff", ".txt", ".Png", ""};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The image-format plugins are found through the application's library paths.
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char* extension = Extensions[data[0] % std::size(Extensions)];
  const bool bounded = data[1] & 1;
  const QString path = WriteScratchFile(data + 2, size - 2, extension);
  const QSize bound = bounded ? QSize(1 + (data[1] >> 1), 1 + (data[1] >> 2)) : QSize();
  const TPictureRead read = ReadPicture(path, bound);
  if (read.Status == TPictureStatus::Ok) {
    FUZZ_CHECK(!read.Image.isNull(), QString::fromLatin1(extension));
    // The bound holds in either orientation (an EXIF turn may swap it).
    if (bounded) {
      const QSize got = read.Image.size();
      FUZZ_CHECK((got.width() <= bound.width() && got.height() <= bound.height()) ||
                     (got.width() <= bound.height() && got.height() <= bound.width()),
                 QStringLiteral("%1x%2 in %3x%4").arg(got.width()).arg(got.height()).arg(bound.width()).arg(bound.height()));
    }
  }
  FUZZ_CHECK(read.Status == TPictureStatus::Ok || PictureReadMessage(read, path).size() > 0, path);
  return 0;
}
