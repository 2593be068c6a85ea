// The CSV and XML writers' escaping: the input is split into values at each 0xFF 0x00 pair;
// the values are written as one CSV line and as XML elements, and both must read back equal
// to what was written (text that is not UTF-8 reads back with U+FFFD, as the writer promises;
// characters XML 1.0 forbids are left out of the XML).
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "data/export/voExportFormat.h"
#include "voFuzzSupport.h"

namespace {

// A small RFC 4180 reader for one record without its line end: fields separated by commas,
// quoted fields with doubled quotes. Nothing when the line is not a well-formed record.
std::optional<QList<QByteArray>> ReadCsvRecord(const QByteArray& line) {
  QList<QByteArray> fields;
  qsizetype at = 0;
  for (;;) {
    QByteArray field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      for (;;) {
        if (at >= line.size()) return std::nullopt;  // no closing quote
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      if (at < line.size() && line[at] != ',') return std::nullopt;  // text after the quote
    } else {
      while (at < line.size() && line[at] != ',') {
        const char c = line[at++];
        if (c == '"' || c == '\r' || c == '\n') return std::nullopt;  // needed quotes
        field += c;
      }
    }
    fields << field;
    if (at >= line.size()) return fields;
    ++at;  // the comma
  }
}

// UTF-8 as it stands: a leading U+FEFF is text here, not a byte-order mark to drop.
QString Utf8Text(QByteArrayView bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder(bytes);
}

QString WithoutXmlForbidden(const QString& text) {
  QString kept;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const char16_t c = text[k].unicode();
    if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0xFFFE || c == 0xFFFF) continue;
    kept += text[k];
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QList<QByteArray> values;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = bytes.indexOf(QByteArrayView("\xFF\x00", 2), from);
    values << bytes.mid(from, at < 0 ? -1 : at - from);
    if (at < 0) break;
    from = at + 2;
  }

  // CSV: one line, read back field by field.
  TCsvFormatEngine csv;
  for (const QByteArray& value : values) csv.AddField(QByteArrayView(value));
  const std::optional<QList<QByteArray>> fields = ReadCsvRecord(csv.RecordBytes());
  FUZZ_CHECK(fields.has_value(), QString::fromUtf8(csv.RecordBytes()));
  FUZZ_CHECK(fields->size() == values.size(), QString::fromUtf8(csv.RecordBytes()));
  for (qsizetype k = 0; k < values.size(); ++k) {
    QByteArray repaired;
    const QByteArray expected = ValidUtf8(values[k], repaired).toByteArray();
    FUZZ_CHECK((*fields)[k] == expected, QString::fromUtf8(csv.RecordBytes()));
  }
  // Whole UTF-8, read as it stands: a value may begin with U+FEFF, which is text inside a line
  // (the file's own byte-order mark comes before the first line).
  const QByteArray line = csv.RecordBytes();
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  const QString decoded = decoder(line);
  FUZZ_CHECK(!decoder.hasError() && decoded.toUtf8() == line, QStringLiteral("CSV line is not UTF-8"));

  // XML: each value an element of a small document, read back by Qt's XML reader.
  QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\r\n";
  for (const QByteArray& value : values) AppendXmlElement(document, QByteArrayView("v"), QByteArrayView(value));
  document += "</r>\r\n";
  QXmlStreamReader reader(document);
  QStringList read;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"v") read << reader.readElementText();
  }
  FUZZ_CHECK(!reader.hasError(), reader.errorString() + QLatin1Char('\n') + QString::fromUtf8(document));
  FUZZ_CHECK(read.size() == values.size(), QString::fromUtf8(document));
  for (qsizetype k = 0; k < values.size(); ++k) {
    QByteArray repaired;
    const QString expected = WithoutXmlForbidden(Utf8Text(ValidUtf8(values[k], repaired)));
    FUZZ_CHECK(read[k] == expected, QStringLiteral("wrote \"%1\", read \"%2\"").arg(expected, read[k]));
  }
  return 0;
}
