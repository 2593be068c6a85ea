/*
 * Plain helpers for text, paths, web and mail links, save dialogs, version data, pictures and
 * search values. Most functions work alone and only go through TDesktop for dialogs and links. The
 * typed-search section ends in BuildSqlLiteral: it picks a value kind from the column name, then
 * checks and converts the typed text. For each kind it yields a literal for SQL text and a value
 * to bind, or a nonzero code when a date or number is malformed. Only ASCII letters are folded for
 * case, here and in every comparison built on FoldAsciiCase.
 */
#include "common/voCommon.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QUrl>

#include "app/voMessages.h"
#include "platform/TDesktop.h"
#include "voVersion.h"

// --- strings --------------------------------------------------------------------------

QString FillPlaceholder(const QString& text, const QString& value) {
  // Only the first "%s" is replaced; any later one stays in the result as typed.
  const qsizetype at = text.indexOf(QLatin1String("%s"));
  if (at < 0) return text;
  QString result = text;
  result.replace(at, 2, value);
  return result;
}

QString StripTrailingSpaces(const QString& text) {
  // Only the space character is trimmed, and only at the end; tabs and leading spaces stay.
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end);
}

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

QString RemoveSpaces(const QString& text) {
  QString result = text;
  result.remove(QLatin1Char(' '));
  return result;
}

QString PadWithSpaces(const QString& text) { return QLatin1Char(' ') + text + QLatin1Char(' '); }

// A comma goes before each position whose remaining length is a multiple of three, e.g. "1234567"
// (n = 7) gets commas before index 1 and index 4: "1,234,567". The input is taken as digits only;
// a sign or decimal point would be grouped like a digit.
QString GroupThousands(const QString& digits) {
  QString result;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) result += QLatin1Char(',');
    result += digits.at(i);
  }
  return result;
}

static bool IsAsciiLetterOrDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Spaces are dropped and capitalise the next ASCII lower-case letter; every other character that
// is not an ASCII letter or digit becomes a dot. The first letter keeps its case unless spaces
// precede it, e.g. "date of sale" gives "dateOfSale" and "Price $" gives "Price.".
QString MakeXmlName(const QString& label) {
  QString result;
  bool capitaliseNext = false;
  for (const QChar c : label) {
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

// The length check comes first and skips both folds when the sizes differ.
bool SameTextIgnoringCase(const QString& a, const QString& b) {
  return a.size() == b.size() && FoldAsciiCase(a) == FoldAsciiCase(b);
}

// --- paths ----------------------------------------------------------------------------

QString StripTrailingBackslashes(const QString& path) {
  // Despite its name, this strips trailing forward slashes; a backslash is kept.
  qsizetype end = path.size();
  while (end > 0 && path.at(end - 1) == QLatin1Char('/')) --end;
  return path.left(end);
}

// An empty folder, a folder made only of slashes, or an empty file name gives an empty path rather
// than a bare name or folder.
QString JoinPath(const QString& folder, const QString& fileName) {
  const QString stripped = StripTrailingBackslashes(folder);
  if (stripped.isEmpty() || fileName.isEmpty()) return {};
  return stripped + QLatin1Char('/') + fileName;
}

// Any folder part of fileName is dropped, so the result always lies in the program's own folder.
QString ProgramFolderFile(const QString& fileName) {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
         QFileInfo(fileName).fileName();
}

void CopyFileOverwrite(const QString& source, const QString& target) {
  // Copy beside the target first, so a failed copy never destroys the old file.
  const QString temporary = target + QStringLiteral(".partial");
  // QFile::copy does not overwrite an existing file, so an old ".partial" left behind must go
  // first.
  QFile::remove(temporary);
  if (!QFile::copy(source, temporary)) return;
  // QFile::rename also fails when the target exists, which is why the old file is removed just
  // before.
  QFile::remove(target);
  if (!QFile::rename(temporary, target)) QFile::remove(temporary);
}

// The argument must include its leading dot, e.g. ".JPG" matches after folding but "jpg" does not.
bool IsImageExtension(const QString& extensionWithDot) {
  static const char* const extensions[] = {".bmp", ".ico", ".wmf", ".emf", ".jpg", ".jpeg"};
  const QString folded = FoldAsciiCase(extensionWithDot);
  for (const char* e : extensions)
    if (folded == QLatin1String(e)) return true;
  return false;
}

// --- web and mail -----------------------------------------------------------------------

QString StripHttpPrefix(const QString& address) {
  if (address.size() > 6 && SameTextIgnoringCase(address.left(7), QStringLiteral("http://")))
    return address.mid(7);
  return address;
}

QString AddHttpPrefix(const QString& address) {
  // A secure address is already complete; putting "http://" before it would break it.
  if (address.size() > 7 && SameTextIgnoringCase(address.left(8), QStringLiteral("https://")))
    return address;
  return QStringLiteral("http://") + StripHttpPrefix(address);
}

void OpenWebPage(TDesktop& desktop, const QString& address) {
  // With no address, message 65 is shown as an error and nothing is opened.
  if (address.isEmpty()) {
    desktop.MessageBox(GetMessage(65), TMsgKind::Error, TButtons::OK);
    return;
  }
  desktop.OpenUrl(QUrl(AddHttpPrefix(address), QUrl::TolerantMode));
}

void SendEmail(TDesktop& desktop, const QString& address) {
  if (address.isEmpty()) {
    desktop.MessageBox(GetMessage(64), TMsgKind::Error, TButtons::OK);
    return;
  }
  // The subject and body are left empty in the mailto link.
  desktop.OpenUrl(QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?Subject=&Body="),
                       QUrl::TolerantMode));
}

void ShowComingSoon(TDesktop& desktop) {
  desktop.MessageBox(GetMessage(37), TMsgKind::Information, TButtons::OK);
}

// --- dialogs, versions, system ----------------------------------------------------------

QString ChooseSaveFileName(TDesktop& desktop, const QString& filter,
                           const QString& requiredExtension, const QString& caption) {
  TFileDialogRequest request;
  request.Caption = caption;
  request.Filters = QStringList{filter};
  // requiredExtension carries its dot, e.g. ".avdb"; the dialog's default suffix wants it without,
  // so the first character is cut.
  request.DefaultSuffix = requiredExtension.mid(1);
  const QString chosen = desktop.SaveFileName(request);
  if (chosen.isEmpty()) return {};
  // The extension is looked for in the file name only: a dot in a folder name is no extension.
  const QString name = QFileInfo(chosen).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A name with no dot gets the required extension appended.
  if (dot < 0) return chosen + requiredExtension;
  // A different extension is refused, not replaced, e.g. "list.txt" when ".avdb" is required shows
  // message 1617 and returns empty. A name such as ".avdb" has its dot at 0, so the whole name is
  // compared.
  if (!SameTextIgnoringCase(name.mid(dot), requiredExtension)) {
    desktop.HeadingBox(QStringLiteral("Wrong File Extension"),
                       FormatMessage(1617, requiredExtension), TMsgKind::Error, TButtons::OK);
    return {};
  }
  return chosen;
}

void ReadVersionInfo(RVersionRecord& record) {
  record.CompanyName = QStringLiteral(ARCAVO_COMPANY_NAME);
  record.FileVersion = QStringLiteral(ARCAVO_FILE_VERSION);
  // InternalName holds the build date, not a name.
  record.InternalName = QStringLiteral(ARCAVO_BUILD_DATE);
  record.LegalCopyright = QString::fromUtf8(ARCAVO_LEGAL_COPYRIGHT);
  record.ProductVersion = QStringLiteral(ARCAVO_PRODUCT_VERSION);
}

bool IsWindowsVersion6() { return false; }

// --- pictures -------------------------------------------------------------------------

int LoadPicture(QLabel& control, const QString& fileName) {
  QImageReader reader(fileName);
  // Auto-transform applies the orientation stored in the image, such as a camera's EXIF rotation.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  // On failure the label is left untouched and hidden or shown as it was.
  if (image.isNull()) return 63;
  control.setPixmap(QPixmap::fromImage(image));
  control.setVisible(true);
  return 0;
}

int LoadJpegPicture(QLabel& control, const QString& fileName) {
  // Qt decodes a JPEG at full size, in colour and at best quality, without progressive
  // display, which is all this variant adds.
  return LoadPicture(control, fileName);
}

QString FormatInvalidFileMessage(const QString& path, const QString& kind) {
  // Only the file name, not its folder, goes into message 63.
  return FormatMessage(63, QFileInfo(path).fileName(), kind);
}

// --- typed search values --------------------------------------------------------------

namespace {

enum class TFieldValueKind { Date, Number, Comments, Text };

// Only these five column names, in any case, get a kind other than Text.
TFieldValueKind FieldValueKind(const QString& column) {
  const QString c = FoldAsciiCase(column);
  if (c == QLatin1String("fdateacquired")) return TFieldValueKind::Date;
  if (c == QLatin1String("fqty") || c == QLatin1String("fprice") ||
      c == QLatin1String("festimatedvalue"))
    return TFieldValueKind::Number;
  if (c == QLatin1String("fcomments")) return TFieldValueKind::Comments;
  return TFieldValueKind::Text;
}

// Single quotes are doubled for SQL, e.g. O'Neil becomes 'O''Neil'.
QString Quoted(const QString& value) {
  QString doubled = value;
  doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool ParseWholeNumber(const QString& text, int& number) {
  // The pattern keeps toInt away from spaces and decimal points; toInt still refuses values
  // outside int, e.g. "99999999999".
  static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
  if (!digits.match(text).hasMatch()) return false;
  bool ok = false;
  number = text.toInt(&ok);
  return ok;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 0;
  }
}

struct TMonthDayYear {
  int Month = 0, Day = 0, Year = 0;
  qsizetype YearDigits = 0;
};

bool ParseDate(const QString& text, TMonthDayYear& date) {
  // The text is read as month/day/year, each part a whole number with an optional sign.
  const qsizetype first = text.indexOf(QLatin1Char('/'));
  if (first < 0 || !ParseWholeNumber(text.left(first), date.Month)) return false;
  const QString rest = text.mid(first + 1);
  const qsizetype second = rest.indexOf(QLatin1Char('/'));
  if (second < 0 || !ParseWholeNumber(rest.left(second), date.Day)) return false;
  const QString year = rest.mid(second + 1);
  // The four-character limit counts a sign too, so "+2024" is refused.
  if (year.size() > 4 || !ParseWholeNumber(year, date.Year)) return false;
  // A year with a minus sign has no month lengths worth trusting: refuse it.
  if (date.Year < 0) return false;
  date.YearDigits = year.size();
  // Month 0 passes this check, but DaysInMonth gives 0 for it, so the day check below refuses it.
  if (date.Month < 0 || date.Month > 12) return false;
  // Leap years are judged on the year as typed, e.g. "2/29/24" is accepted because 24 is a leap
  // year, as is 2024.
  return date.Day >= 1 && date.Day <= DaysInMonth(date.Month, date.Year);
}

}  // namespace

bool IsValidDate(const QString& text) {
  TMonthDayYear date;
  return ParseDate(text, date);
}

bool IsNumber(const QString& text) {
  // Accepts forms like "12", "12.", ".5" and "-1.5e3"; a lone ".", spaces or thousands commas
  // fail.
  static const QRegularExpression number(
      QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  return number.match(text).hasMatch();
}

TSqlLiteral BuildSqlLiteral(const QString& columnName, const QString& value) {
  TSqlLiteral result;
  switch (FieldValueKind(columnName)) {
    case TFieldValueKind::Date: {
      TMonthDayYear date;
      if (!ParseDate(value, date)) {
        result.Code = 46;
        return result;
      }
      // Two-digit years follow the usual window: 00-29 are 2000s, 30-99 are 1900s.
      int year = date.Year;
      // Three- and four-digit years are taken as written, e.g. "3/5/24" yields 2024 and a Bound of
      // "2024-03-05", while the Literal stays "#3/5/24#".
      if (date.YearDigits <= 2) year += year < 30 ? 2000 : 1900;
      result.Literal = QLatin1Char('#') + value + QLatin1Char('#');
      result.Bound = QDate(year, date.Month, date.Day).toString(Qt::ISODate);
      return result;
    }
    case TFieldValueKind::Number:
      // The literal is set before the check, so a refused number still carries the text as typed.
      result.Literal = value;
      if (!IsNumber(value)) {
        result.Code = 47;
        return result;
      }
      result.Bound = value.toDouble();
      return result;
    case TFieldValueKind::Comments:
      // The comments value is wrapped in percent signs so a LIKE test matches it anywhere in the
      // text.
      result.Literal = Quoted(QLatin1Char('%') + value + QLatin1Char('%'));
      result.Bound = QString(QLatin1Char('%') + value + QLatin1Char('%'));
      return result;
    case TFieldValueKind::Text:
      result.Literal = Quoted(value);
      result.Bound = value;
      return result;
  }
  return result;
}
