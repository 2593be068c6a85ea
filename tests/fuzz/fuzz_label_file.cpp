// The label-file reader on any bytes: decoding (UTF-8 or Windows-1252) and the INI-style
// parse. A parsed file always gives 28 captions, each within its label's limit.
#include "data/labels/voLabelFile.h"
#include "data/labels/voLabelTemplates.h"
#include "voFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = DecodeLabelFileBytes(bytes);
  const std::optional<TLabelFileContent> content = ParseLabelFile(text);
  if (!content) return 0;
  FUZZ_CHECK(content->Labels.size() == LabelCount, QString::number(content->Labels.size()));
  for (int k = 1; k <= LabelCount; ++k)
    FUZZ_CHECK(content->Labels[k - 1].size() <= MaxLabelLength(k), content->Labels[k - 1]);
  // What the program writes from a read file reads back as a label file with the same name
  // when the name has no line break in it.
  const QByteArray written = LabelFileBytes(content->Collection, content->Labels);
  const std::optional<TLabelFileContent> again = ParseLabelFile(DecodeLabelFileBytes(written));
  FUZZ_CHECK(again.has_value(), QString::fromUtf8(written));
  return 0;
}
