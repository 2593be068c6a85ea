// Turns a Windows metafile (WMF or EMF) into SVG on standard output. The program runs this in a
// process of its own with a time limit: metafiles come from anywhere, and a damaged one may make
// the C libraries that read them crash or loop, which must never take the program down.
//
//   arcavo-metafile <file>     exit 0 with the SVG on stdout; 1 when the file cannot be drawn
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <vector>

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

int ConvertEnhanced(std::vector<unsigned char>& bytes) {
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
  std::fwrite(svg, 1, length, stdout);
  std::free(svg);
  return 0;
}

int ConvertWindows(std::vector<unsigned char>& bytes) {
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
          std::fwrite(memory, 1, length, stdout);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: arcavo-metafile <file>\n");
    return 2;
  }
  LimitResources();
  std::vector<unsigned char> bytes;
  if (!ReadAll(argv[1], bytes)) return 1;
  const int result = IsEnhanced(bytes) ? ConvertEnhanced(bytes) : ConvertWindows(bytes);
  std::fflush(stdout);
  return result;
}
