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
  qsizetype i = 0;
  for (; pattern[i]; ++i) {
    if (i >= text.size()) return false;
    const char want = pattern[i];
    if (want == '9' ? !IsDigit(text[i]) : text[i] != want) return false;
  }
  return i == text.size();
}

}  // namespace

QByteArrayView ValidUtf8(QByteArrayView utf8, QByteArray& repaired) {
  if (utf8.isValidUtf8()) return utf8;
  repaired = QString::fromUtf8(utf8).toUtf8();
  return repaired;
}

// --- CSV -------------------------------------------------------------------------------------------

bool CsvNeedsQuotes(QByteArrayView utf8) {
  if (utf8.isEmpty()) return false;
  if (utf8.front() == ' ' || utf8.back() == ' ') return true;
  for (const char c : utf8)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

void AppendCsvField(QByteArray& out, QByteArrayView utf8) {
  QByteArray repaired;
  utf8 = ValidUtf8(utf8, repaired);
  if (!CsvNeedsQuotes(utf8)) {
    out.append(utf8);
    return;
  }
  out.append('"');
  qsizetype from = 0;
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '"') continue;
    out.append(utf8.sliced(from, i + 1 - from));
    out.append('"');
    from = i + 1;
  }
  out.append(utf8.sliced(from));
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
  QByteArray repaired;
  utf8 = ValidUtf8(utf8, repaired);
  const qsizetype n = utf8.size();
  qsizetype from = 0;  // start of the bytes not yet copied
  const auto replace = [&](qsizetype at, qsizetype length, const char* with) {
    out.append(utf8.sliced(from, at - from));
    if (with) out.append(with);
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
          replace(i, 1, nullptr);
        } else if (c == 0xEF && i + 2 < n && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
          // U+FFFE and U+FFFF are no characters for XML.
          replace(i, 3, nullptr);
          i += 2;
        }
    }
  }
  out.append(utf8.sliced(from));
}

QString EscapeXml(const QString& text) {
  QByteArray out;
  AppendEscapedXml(out, text.toUtf8());
  return QString::fromUtf8(out);
}

QString XmlElementName(const QString& caption, int labelIndex) {
  QString name = MakeXmlName(caption);
  if (name.isEmpty()) return QStringLiteral("field") + QString::number(labelIndex);
  if (!IsAsciiLetter(name.front()) && name.front() != QLatin1Char('_')) name.prepend(QLatin1Char('_'));
  return name;
}

void AppendXmlElement(QByteArray& out, QByteArrayView name, QByteArrayView utf8Value) {
  const qsizetype start = out.size();
  QByteArray bareName;
  if (name.contains(' ')) {
    bareName = name.toByteArray();
    bareName.replace(" ", "");
    name = bareName;
  }
  out.append('<').append(name).append('>');
  const qsizetype valueStart = out.size();
  AppendEscapedXml(out, utf8Value);
  if (out.size() == valueStart) {
    // Nothing to write (or nothing XML may hold): the empty-element form.
    out.truncate(start);
    out.append('<').append(name).append("/>\r\n");
    return;
  }
  out.append("</").append(name).append(">\r\n");
}

QString WriteXmlElement(const QString& name, const QString& value) {
  QByteArray out;
  AppendXmlElement(out, name.toUtf8(), value.toUtf8());
  return QString::fromUtf8(out);
}

// --- values ----------------------------------------------------------------------------------------

QByteArray ExportNumberText(double value) {
  if (value == 0) return QByteArrayLiteral("0");  // also -0
  char buffer[128];
  const double magnitude = std::fabs(value);
  const std::chars_format format =
      std::isfinite(value) && magnitude >= 1e-6 && magnitude < 1e16 ? std::chars_format::fixed : std::chars_format::scientific;
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  if (written.ec != std::errc()) return QByteArray::number(value, 'g', 17);
  return QByteArray(buffer, written.ptr - buffer);
}

QByteArray ExportDateText(QByteArrayView stored) {
  if (Matches(stored, "9999-99-99")) return stored.toByteArray();
  // A time of day, with or without fractions of a second.
  const bool withTime = stored.size() >= 19 && Matches(stored.first(10), "9999-99-99") &&
                        (stored[10] == ' ' || stored[10] == 'T') && Matches(stored.sliced(11, 8), "99:99:99");
  if (!withTime) return stored.toByteArray();
  const QByteArrayView rest = stored.sliced(19);
  bool fractionOnly = rest.isEmpty() || (rest.front() == '.' && rest.size() > 1);
  bool zeroFraction = true;
  for (qsizetype i = 1; fractionOnly && i < rest.size(); ++i) {
    if (!IsDigit(rest[i])) fractionOnly = false;
    else if (rest[i] != '0') zeroFraction = false;
  }
  if (!fractionOnly) return stored.toByteArray();
  const QByteArrayView time = stored.sliced(11, 8);
  if (time == QByteArrayView("00:00:00") && zeroFraction) return stored.first(10).toByteArray();
  QByteArray text = stored.toByteArray();
  text[10] = ' ';
  return text;
}
