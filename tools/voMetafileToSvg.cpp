// Draws a Windows metafile (WMF or EMF) into an image and writes its pixels on standard output.
// The program runs this in a process of its own with a time limit: metafiles come from
// anywhere, and a damaged one may make the C libraries that read them crash or loop, which must
// never take the program down. The drawing is made here, not in the program, so a file of
// millions of shapes costs this process the memory and time, and what crosses back is at most
// one image of the size asked for.
//
//   arcavo-metafile <file> <width> <height>
//     exit 0 with the image on stdout (base/voMetafileImage.h); 1 when the file cannot be drawn
#include <sys/resource.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/voMetafileImage.h"

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}
#include <emf2svg.h>

namespace {

constexpr long MaxInputBytes = 64L << 20;

// A bad file may still make the readers spin or grow: the process gives up on its own before
// the program has to kill it.
void LimitResources() {
  const rlimit cpu{10, 10};
  setrlimit(RLIMIT_CPU, &cpu);
#ifndef ARCAVO_SANITIZE  // the sanitizer's shadow memory needs the address space
  const rlimit memory{1024L << 20, 1024L << 20};
  setrlimit(RLIMIT_AS, &memory);
#endif
}

bool ReadAll(const char* path, std::vector<unsigned char>& bytes) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  unsigned char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (long(bytes.size()) > MaxInputBytes) break;
  }
  std::fclose(file);
  return !bytes.empty() && long(bytes.size()) <= MaxInputBytes;
}

// An enhanced metafile starts with its header record (type 1) and carries " EMF" at byte 40.
bool IsEnhanced(const std::vector<unsigned char>& bytes) {
  return bytes.size() >= 44 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 &&
         std::memcmp(bytes.data() + 40, " EMF", 4) == 0;
}

int ConvertEnhanced(std::vector<unsigned char>& bytes, QByteArray& out) {
  generatorOptions options{};
  options.nameSpace = nullptr;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  char* svg = nullptr;
  size_t length = 0;
  const int ok = emf2svg(reinterpret_cast<char*>(bytes.data()), bytes.size(), &svg, &length, &options);
  if (!ok || !svg || length == 0) {
    std::free(svg);
    return 1;
  }
  out = QByteArray(svg, qsizetype(length));
  std::free(svg);
  return 0;
}

int Read16(const std::vector<unsigned char>& bytes, size_t at) {
  return int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8)));
}
unsigned long Read32(const std::vector<unsigned char>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (unsigned long)(bytes[at + 3]) << 24;
}

// The page of a placeable metafile in the reader's drawing units (points, measured from the
// window origin), so the picture keeps the page's size and where the drawing sits on it.
// The reader's own box holds only what is drawn, and stretched over the page size it would
// distort any drawing that does not fill the page. False for a file without a page.
bool PlaceablePage(const std::vector<unsigned char>& bytes, wmfD_Rect& page) {
  constexpr size_t PlaceableBytes = 22;
  if (bytes.size() < PlaceableBytes + 18 || Read32(bytes, 0) != 0x9AC6CDD7UL) return false;
  const int left = Read16(bytes, 6), top = Read16(bytes, 8), right = Read16(bytes, 10), bottom = Read16(bytes, 12);
  const int inch = uint16_t(Read16(bytes, 14));
  if (inch == 0 || right <= left || bottom <= top) return false;
  // The window origin the records set before they draw (0, 0 unless they set one).
  int originX = 0, originY = 0;
  size_t at = PlaceableBytes + size_t(uint16_t(Read16(bytes, PlaceableBytes + 2))) * 2;
  while (at + 6 <= bytes.size()) {
    const unsigned long words = Read32(bytes, at);
    const int function = uint16_t(Read16(bytes, at + 4));
    if (words < 3 || function == 0 || words > (bytes.size() - at) / 2) break;
    if (function == 0x020B && words >= 5) {  // SETWINDOWORG y, x
      originY = Read16(bytes, at + 6);
      originX = Read16(bytes, at + 8);
      break;
    }
    at += size_t(words) * 2;
  }
  const float scale = 72.0f / float(inch);
  page.TL.x = float(left - originX) * scale;
  page.TL.y = float(top - originY) * scale;
  page.BR.x = float(right - originX) * scale;
  page.BR.y = float(bottom - originY) * scale;
  return true;
}

int ConvertWindows(std::vector<unsigned char>& bytes, QByteArray& out) {
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return 1;
  }
  int result = 1;
  wmfD_Rect box{};
  float width = 0, height = 0;
  if (wmf_mem_open(api, bytes.data(), long(bytes.size())) == wmf_E_None) {
    if (wmf_scan(api, 0, &box) == wmf_E_None && wmf_size(api, &width, &height) == wmf_E_None && width > 0 &&
        height > 0) {
      wmf_svg_t* svg = WMF_SVG_GetData(api);
      svg->out = wmf_stream_create(api, nullptr);  // to memory
      svg->Description = const_cast<char*>("picture");
      PlaceablePage(bytes, box);
      svg->bbox = box;
      unsigned int w = 0, h = 0;
      wmf_display_size(api, &w, &h, 96, 96);
      svg->width = w > 0 ? w : unsigned(width);
      svg->height = h > 0 ? h : unsigned(height);
      svg->flags |= WMF_SVG_INLINE_IMAGES;
      if (svg->out && wmf_play(api, 0, &box) == wmf_E_None) {
        char* memory = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api, svg->out, &memory, &length);
        svg->out = nullptr;
        if (memory && length > 0) {
          out = QByteArray(memory, qsizetype(length));
          result = 0;
        }
        wmf_free(api, memory);
      }
    }
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  return result;
}

// The size the drawing is shown at: its own, shrunk into the asked box (never enlarged) and
// never past the largest image the program takes back.
QSize DrawnSize(QSize size, QSize box) {
  box = box.boundedTo(QSize(MetafileImage::LargestSide, MetafileImage::LargestSide));
  if (size.width() > box.width() || size.height() > box.height()) size = size.scaled(box, Qt::KeepAspectRatio);
  return size.expandedTo(QSize(1, 1));
}

int Draw(const QByteArray& svg, QSize box) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid() || renderer.defaultSize().isEmpty()) return 1;
  QImage image(DrawnSize(renderer.defaultSize(), box), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return 1;
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  const QByteArray header = MetafileImage::Header(image.size());
  std::fwrite(header.constData(), 1, size_t(header.size()), stdout);
  for (int y = 0; y < image.height(); ++y) std::fwrite(image.constScanLine(y), 4, size_t(image.width()), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: arcavo-metafile <file> <width> <height>\n");
    return 2;
  }
  const QSize box(std::atoi(argv[2]), std::atoi(argv[3]));
  if (box.isEmpty()) return 2;
  LimitResources();
  // Text in a drawing needs the font machinery, which needs an application; no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  std::vector<unsigned char> bytes;
  if (!ReadAll(argv[1], bytes)) return 1;
  QByteArray svg;
  if ((IsEnhanced(bytes) ? ConvertEnhanced(bytes, svg) : ConvertWindows(bytes, svg)) != 0) return 1;
  std::vector<unsigned char>().swap(bytes);
  const int result = Draw(svg, box);
  std::fflush(stdout);
  return result;
}
