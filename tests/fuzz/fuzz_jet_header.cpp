// The Jet header check, which runs before any reader library is trusted with a file: any
// bytes, and a "usable" verdict only for a file the reader can walk.
#include "data/db/voJetFile.h"
#include "voFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = WriteScratchFile(data, size, ".mdb");
  const TJetHeader header = CheckJetHeader(path);
  if (header.Check == TJetHeaderCheck::Usable) {
    FUZZ_CHECK(header.PageSize == 2048 || header.PageSize == 4096, QString::number(header.PageSize));
    FUZZ_CHECK(header.Pages >= 3 && header.Pages * header.PageSize == qint64(size),
               QStringLiteral("%1 pages of %2 in %3 bytes").arg(header.Pages).arg(header.PageSize).arg(size));
  }
  return 0;
}
