#pragma once
// How one value is written into an exported file: CSV fields, XML escaping and element lines,
// and the text of numbers and dates. Plain functions over UTF-8 bytes (what the database hands
// over and what the file holds), with QString forms for callers that hold text; nothing here
// knows a table or a file, so each rule can be checked and fuzzed alone.
//
// The rules, so that any program reads the files back exactly:
// - CSV follows RFC 4180: a field is quoted when it holds a comma, a double quote, a carriage
//   return or a line feed (each alone counts), or starts or ends with a space; inner quotes
//   are doubled.
// - XML text holds only characters XML 1.0 allows: other control characters (all below a space
//   but tab, CR and LF), U+FFFE and U+FFFF are left out; CR is written "&#13;" so a reader does
//   not turn it into a line feed.
// - Text that is not valid UTF-8 (a foreign program may have stored such bytes) is written
//   with U+FFFD in place of each broken sequence, so the file stays readable.
// - Numbers are written in the plain C form ("1234.5", never "1.234,5" or "1e+03") with the
//   fewest digits that read back the same value; dates as ISO 8601 ("1998-03-15", with
//   " hh:mm:ss" only when the stored time is not midnight).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>

// Appends bytes without the general insert's bookkeeping: the writers append millions of
// small pieces.
inline void AppendBytes(QByteArray& out, QByteArrayView bytes) {
  const qsizetype at = out.size();
  out.resize(at + bytes.size());
  if (!bytes.isEmpty()) std::memcpy(out.data() + at, bytes.data(), size_t(bytes.size()));
}

// --- CSV -----------------------------------------------------------------------------------------

bool CsvNeedsQuotes(QByteArrayView utf8);
// Appends the value as one field (quoted when it must be) without any separator.
void AppendCsvField(QByteArray& out, QByteArrayView utf8);
QString CsvField(const QString& value);

// Builds one CSV line a value at a time. Empty values stay empty, so an empty first value
// makes the line start with a comma.
class TCsvFormatEngine {
public:
  TCsvFormatEngine() { Reset(); }
  void Reset();
  void AddField(QByteArrayView utf8);
  void AddField(const QString& value) { AddField(QByteArrayView(value.toUtf8())); }
  // The line built so far, without a line end.
  QString RecordLine() const { return QString::fromUtf8(Line); }
  const QByteArray& RecordBytes() const { return Line; }

private:
  QByteArray Line;
  bool FirstValue = true;
};

// --- XML -----------------------------------------------------------------------------------------

// Appends the text with "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and "&#13;" in place of
// those characters, leaving out what XML 1.0 forbids.
void AppendEscapedXml(QByteArray& out, QByteArrayView utf8);
QString EscapeXml(const QString& text);

// An element name from a label caption: MakeXmlName's rules, then a name that does not start
// with a letter or "_" gets a "_" in front; a caption that gives no name at all becomes
// "field" + the label index. Always a valid XML name.
QString XmlElementName(const QString& caption, int labelIndex);

// One element line with its CR LF: "<name>value</name>", or "<name/>" for an empty value. The
// name loses its spaces; the value is escaped here.
void AppendXmlElement(QByteArray& out, QByteArrayView name, QByteArrayView utf8Value);
// The same with the element's tags made once, for a name written on every record.
struct TXmlTags {
  explicit TXmlTags(QByteArrayView name);
  QByteArray Open, Close, Empty;  // "<name>", "</name>\r\n", "<name/>\r\n"
};
void AppendXmlElement(QByteArray& out, const TXmlTags& tags, QByteArrayView utf8Value);
QString WriteXmlElement(const QString& name, const QString& value);

// --- values --------------------------------------------------------------------------------------

// The shortest plain form that reads back as the same double ("0.1", "1234.5", "1000000");
// very large or very small magnitudes in exponent form ("1e+300"). Negative zero gives "0".
QByteArray ExportNumberText(double value);
// The same written into `buffer`; gives the text's length.
inline constexpr int NumberTextCapacity = 128;
qsizetype WriteNumberText(double value, char (&buffer)[NumberTextCapacity]);
// A stored date ("1998-03-15" or "1998-03-15 14:30:00", the time cut when it is midnight); a
// value that is no such date is given back as it is stored.
QByteArray ExportDateText(QByteArrayView stored);
// The same without a copy where the stored text is already written that way; otherwise the
// text is made in `scratch`.
QByteArrayView ExportDateView(QByteArrayView stored, QByteArray& scratch);
// The bytes as valid UTF-8: unchanged when they are, else with U+FFFD for each broken sequence.
QByteArrayView ValidUtf8(QByteArrayView utf8, QByteArray& repaired);
