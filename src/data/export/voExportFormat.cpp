/*
 * Writes single values into export files: CSV fields and lines, escaped XML text and element
 * lines, and the text of numbers and dates, all working on UTF-8 bytes. A table of bytes that need
 * attention lets plain text be copied in one pass. Only text with a marked byte is checked as
 * UTF-8, repaired through ValidUtf8 when broken, and then quoted or escaped. The QString functions
 * convert to UTF-8, call the byte form and convert the result back. ExportDateView and ValidUtf8
 * may return views into a buffer the caller passes in, so that buffer must outlive the view.
 */
#include "data/export/voExportFormat.h"

#include <charconv>
#include <cmath>

#include "base/voText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Digits where the pattern has "9", the pattern's own character elsewhere.
bool Matches(QByteArrayView text, const char* pattern) {
  // The index is kept after the loop so the final check can require the text to end exactly where
  // the pattern ends: "1998-03-151" fails "9999-99-99".
  qsizetype i = 0;
  for (; pattern[i]; ++i) {
    if (i >= text.size()) return false;
    const char want = pattern[i];
    if (want == '9' ? !IsDigit(text[i]) : text[i] != want) return false;
  }
  return i == text.size();
}

// Bytes a writer must look at: for XML the escaped and forbidden ones, for CSV the ones that
// make a field quoted; both mark every byte of a multi-byte character, whose sequence must be
// checked. Plain text passes with one look at each byte.
struct TAttention {
  // Xml marks every control byte except tab and LF, the five escaped characters and every byte
  // from 0x80 up. CR stays marked because it is written as "&#13;". Csv marks comma, quote, CR, LF
  // and the same high bytes. A leading or trailing space is in neither table, so the CSV writer
  // checks it itself.
  bool Xml[256] = {};
  bool Csv[256] = {};
  constexpr TAttention() {
    for (int c = 0; c < 0x20; ++c) Xml[c] = true;
    Xml['\t'] = Xml['\n'] = false;
    for (char c : {'&', '<', '>', '"', '\''}) Xml[static_cast<unsigned char>(c)] = true;
    for (char c : {',', '"', '\r', '\n'}) Csv[static_cast<unsigned char>(c)] = true;
    for (int c = 0x80; c < 0x100; ++c) Xml[c] = Csv[c] = true;
  }
};
// Being constexpr, the tables are filled at compile time rather than at start-up.
constexpr TAttention Attention;

bool AllPlain(QByteArrayView bytes, const bool (&table)[256]) {
  for (const char c : bytes)
    if (table[static_cast<unsigned char>(c)]) return false;
  return true;
}

}  // namespace

QByteArrayView ValidUtf8(QByteArrayView utf8, QByteArray& repaired) {
  // Broken bytes are decoded with U+FFFD in their place and encoded again into `repaired`. The
  // returned view then points into `repaired`, so the caller must keep that buffer alive while it
  // uses the view.
  if (utf8.isValidUtf8()) return utf8;
  repaired = QString::fromUtf8(utf8).toUtf8();
  return repaired;
}

// --- CSV -------------------------------------------------------------------------------------------

bool CsvNeedsQuotes(QByteArrayView utf8) {
  // Empty gives an empty, unquoted field; front() and back() below need at least one byte.
  if (utf8.isEmpty()) return false;
  if (utf8.front() == ' ' || utf8.back() == ' ') return true;
  for (const char c : utf8)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

void AppendCsvField(QByteArray& out, QByteArrayView utf8) {
  // Fast path: with no marked byte and no edge space, the bytes go out untouched and without a
  // UTF-8 check.
  if (AllPlain(utf8, Attention.Csv) && (utf8.isEmpty() || (utf8.front() != ' ' && utf8.back() != ' '))) {
    AppendBytes(out, utf8);
    return;
  }
  QByteArray repaired;
  // A marked byte may only be a high byte, so after repair the quoting rule is asked again: "café"
  // has marked bytes yet is written unquoted.
  utf8 = ValidUtf8(utf8, repaired);
  if (!CsvNeedsQuotes(utf8)) {
    AppendBytes(out, utf8);
    return;
  }
  out.append('"');
  qsizetype from = 0;
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '"') continue;
    // Copies up to and including each quote, then adds a second one, so a"b becomes "a""b" once
    // the outer quotes are added.
    AppendBytes(out, utf8.sliced(from, i + 1 - from));
    out.append('"');
    from = i + 1;
  }
  AppendBytes(out, utf8.sliced(from));
  out.append('"');
}

QString CsvField(const QString& value) {
  QByteArray out;
  AppendCsvField(out, value.toUtf8());
  return QString::fromUtf8(out);
}

void TCsvFormatEngine::Reset() {
  Line.clear();
  FirstValue = true;
}

void TCsvFormatEngine::AddField(QByteArrayView utf8) {
  if (!FirstValue) Line.append(',');
  AppendCsvField(Line, utf8);
  FirstValue = false;
}

// --- XML -------------------------------------------------------------------------------------------

void AppendEscapedXml(QByteArray& out, QByteArrayView utf8) {
  if (AllPlain(utf8, Attention.Xml)) {
    AppendBytes(out, utf8);
    return;
  }
  QByteArray repaired;
  utf8 = ValidUtf8(utf8, repaired);
  const qsizetype n = utf8.size();
  qsizetype from = 0;  // start of the bytes not yet copied
  // Copies the unchanged bytes since `from`, then the replacement, and moves `from` past the
  // replaced bytes; an empty replacement simply drops them.
  const auto replace = [&](qsizetype at, qsizetype length, QByteArrayView with) {
    AppendBytes(out, utf8.sliced(from, at - from));
    AppendBytes(out, with);
    from = at + length;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '&': replace(i, 1, "&amp;"); break;
      case '<': replace(i, 1, "&lt;"); break;
      case '>': replace(i, 1, "&gt;"); break;
      case '"': replace(i, 1, "&quot;"); break;
      case '\'': replace(i, 1, "&apos;"); break;
      case '\r': replace(i, 1, "&#13;"); break;
      case '\t':
      case '\n': break;
      default:
        if (c < 0x20) {
          // Other control bytes are dropped. After repair, no byte below 0x20 can belong to a
          // multi-byte character.
          replace(i, 1, {});
        } else if (c == 0xEF && i + 2 < n && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
          // U+FFFE and U+FFFF are no characters for XML.
          replace(i, 3, {});
          // Masking the third byte with 0xFE matches both 0xBE and 0xBF. The extra step skips the
          // two continuation bytes just dropped.
          i += 2;
        }
    }
  }
  // Copies the tail after the last replacement, or the whole text when nothing was replaced.
  AppendBytes(out, utf8.sliced(from));
}

QString EscapeXml(const QString& text) {
  QByteArray out;
  AppendEscapedXml(out, text.toUtf8());
  return QString::fromUtf8(out);
}

QString XmlElementName(const QString& caption, int labelIndex) {
  QString name = MakeXmlName(caption);
  // A caption that yields no name becomes, for label index 5, "field5".
  if (name.isEmpty()) return QStringLiteral("field") + QString::number(labelIndex);
  // A name beginning with a digit gets "_" in front, so "2nd" becomes "_2nd".
  if (!IsAsciiLetter(name.front()) && name.front() != QLatin1Char('_')) name.prepend(QLatin1Char('_'));
  return name;
}

TXmlTags::TXmlTags(QByteArrayView name) {
  QByteArray bare = name.toByteArray();
  // Spaces are removed from the name. The opening tag has no line end because the value and the
  // closing tag follow on the same line.
  bare.replace(" ", "");
  Open = '<' + bare + '>';
  Close = "</" + bare + ">\r\n";
  Empty = '<' + bare + "/>\r\n";
}

void AppendXmlElement(QByteArray& out, const TXmlTags& tags, QByteArrayView utf8Value) {
  if (!utf8Value.isEmpty()) {
    const qsizetype start = out.size();
    AppendBytes(out, tags.Open);
    const qsizetype valueStart = out.size();
    AppendEscapedXml(out, utf8Value);
    // If escaping wrote nothing, the value held only dropped characters, such as a lone control
    // byte. The opening tag is then cut off again and the empty form is written.
    if (out.size() > valueStart) {
      AppendBytes(out, tags.Close);
      return;
    }
    out.truncate(start);
  }
  // Nothing to write (or nothing XML may hold): the empty-element form.
  AppendBytes(out, tags.Empty);
}

void AppendXmlElement(QByteArray& out, QByteArrayView name, QByteArrayView utf8Value) {
  AppendXmlElement(out, TXmlTags(name), utf8Value);
}

QString WriteXmlElement(const QString& name, const QString& value) {
  QByteArray out;
  AppendXmlElement(out, name.toUtf8(), value.toUtf8());
  return QString::fromUtf8(out);
}

// --- values ----------------------------------------------------------------------------------------

qsizetype WriteNumberText(double value, char (&buffer)[NumberTextCapacity]) {
  // -0 == 0 is true, so this assigns a positive zero and the sign disappears.
  if (value == 0) value = 0;  // -0 reads as 0
  const double magnitude = std::fabs(value);
  // Zero and magnitudes from 1e-6 up to below 1e16 use the fixed form; everything else, including
  // infinities and NaN, uses scientific. So 1234.5 gives "1234.5" and 1e16 gives "1e+16".
  const std::chars_format format = std::isfinite(value) && (value == 0 || (magnitude >= 1e-6 && magnitude < 1e16))
                                       ? std::chars_format::fixed
                                       : std::chars_format::scientific;
  // Shortest fixed form below 1e16 has at most 16 + 1 + 23 characters: always fits.
  const std::to_chars_result written = std::to_chars(buffer, buffer + NumberTextCapacity, value, format);
  // to_chars without a precision gives the shortest text that reads back as the same value. On
  // error the length is 0, so the text is empty.
  return written.ec == std::errc() ? written.ptr - buffer : 0;
}

QByteArray ExportNumberText(double value) {
  char buffer[NumberTextCapacity];
  return QByteArray(buffer, WriteNumberText(value, buffer));
}

QByteArray ExportDateText(QByteArrayView stored) {
  QByteArray scratch;
  return ExportDateView(stored, scratch).toByteArray();
}

QByteArrayView ExportDateView(QByteArrayView stored, QByteArray& scratch) {
  // A bare date is returned as it is.
  if (Matches(stored, "9999-99-99")) return stored;
  // A time of day, with or without fractions of a second.
  const bool withTime = stored.size() >= 19 && Matches(stored.first(10), "9999-99-99") &&
                        (stored[10] == ' ' || stored[10] == 'T') && Matches(stored.sliced(11, 8), "99:99:99");
  if (!withTime) return stored;
  const QByteArrayView rest = stored.sliced(19);
  // After the seconds, only nothing, or a point followed by at least one digit, is accepted. The
  // loop starts at 1 to skip the point.
  bool fractionOnly = rest.isEmpty() || (rest.front() == '.' && rest.size() > 1);
  bool zeroFraction = true;
  for (qsizetype i = 1; fractionOnly && i < rest.size(); ++i) {
    if (!IsDigit(rest[i])) fractionOnly = false;
    else if (rest[i] != '0') zeroFraction = false;
  }
  if (!fractionOnly) return stored;
  const QByteArrayView time = stored.sliced(11, 8);
  // Midnight with no fraction, or only zeros in it, keeps just the date: "1998-03-15 00:00:00.000"
  // gives "1998-03-15".
  if (time == QByteArrayView("00:00:00") && zeroFraction) return stored.first(10);
  // A space separator is already the written form, fraction included; only a "T" separator needs a
  // copy.
  if (stored[10] == ' ') return stored;
  // For example, "1998-03-15T14:30:00" becomes "1998-03-15 14:30:00" in scratch, and the returned
  // view points there.
  scratch = stored.toByteArray();
  scratch[10] = ' ';
  return scratch;
}
