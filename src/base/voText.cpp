/*
 * String helpers the message catalogue and the settings store rely on. Each works on a copy and
 * returns new text, and case is folded by ASCII rules only, so comparisons do not change with the
 * user's locale.
 */
#include "base/voText.h"

#include <QRegularExpression>
#include <algorithm>

// --- strings --------------------------------------------------------------------------

QString FillPlaceholder(const QString& text, const QString& value) {
  // Only the first "%s" is filled; later ones stay, e.g. "%s of %s" with "3" gives "3 of %s".
  const qsizetype at = text.indexOf(QLatin1String("%s"));
  if (at < 0) return text;
  QString result = text;
  result.replace(at, 2, value);
  return result;
}

QString StripTrailingSpaces(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end);
}

bool IsBlank(const QString& text) {
  // Control characters show as nothing, so a name of them alone is no name either.
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

QString RemoveSpaces(const QString& text) {
  QString result = text;
  result.remove(QLatin1Char(' '));
  return result;
}

QString PadWithSpaces(const QString& text) { return QLatin1Char(' ') + text + QLatin1Char(' '); }

QString GroupThousands(const QString& digits) {
  QString result;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A comma goes before each group of three counted from the right: "1234567" gives "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) result += QLatin1Char(',');
    result += digits.at(i);
  }
  return result;
}

static bool IsAsciiLetterOrDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

QString MakeXmlName(const QString& label) {
  QString result;
  bool capitaliseNext = false;
  for (const QChar c : label) {
    // A space only marks the next ASCII lowercase letter for a capital; anything else becomes "."
    // and keeps that mark, so "Size (mm)" gives "Size.Mm.".
    if (c == QLatin1Char(' ')) {
      capitaliseNext = true;
    } else if (IsAsciiLetterOrDigit(c)) {
      const char16_t u = c.unicode();
      result += (capitaliseNext && u >= u'a' && u <= u'z') ? QChar(u - u'a' + u'A') : c;
      capitaliseNext = false;
    } else {
      result += QLatin1Char('.');
    }
  }
  return result;
}

QString FoldAsciiCase(const QString& text) {
  QString result = text;
  for (QChar& c : result) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') c = QChar(u - u'A' + u'a');
  }
  return result;
}

bool SameTextIgnoringCase(const QString& a, const QString& b) {
  // Folding keeps the length, so unequal sizes can never match and are rejected before any copy is
  // made.
  return a.size() == b.size() && FoldAsciiCase(a) == FoldAsciiCase(b);
}
