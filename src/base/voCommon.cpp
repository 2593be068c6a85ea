#include "base/voCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <cmath>

#include "base/voMessages.h"
#include "base/TDesktop.h"
#include "voVersion.h"

// --- paths ----------------------------------------------------------------------------

QString StripTrailingBackslashes(const QString& path) {
  qsizetype end = path.size();
  while (end > 0 && path.at(end - 1) == QLatin1Char('/')) --end;
  return path.left(end);
}

QString JoinPath(const QString& folder, const QString& fileName) {
  const QString stripped = StripTrailingBackslashes(folder);
  if (stripped.isEmpty() || fileName.isEmpty()) return {};
  return stripped + QLatin1Char('/') + fileName;
}

QString ProgramFolderFile(const QString& fileName) {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
         QFileInfo(fileName).fileName();
}

#ifndef ARCAVO_HELPER_DIR
#define ARCAVO_HELPER_DIR ""
#endif

namespace {

// Whether this is the build tree's program, test or benchmark. Only those look into the build
// folder: an installed program never runs or reads a file from wherever it was built.
bool RunsFromBuildTree() {
  if (!QCoreApplication::instance()) return true;
  const QString root = QDir(QString::fromUtf8(ARCAVO_BUILD_ROOT)).canonicalPath();
  const QString here = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
  return !root.isEmpty() && (here == root || here.startsWith(root + QLatin1Char('/')));
}

// The folders where a file the program ships is looked for, the likeliest first: in the build
// tree beside the program and then the build folder; installed, where the install put it
// (relative to the program, so any prefix works) and then beside the program.
QStringList ShippedFolders(const char* installedFromProgram, const char* buildFolder) {
  const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
  QStringList folders;
  if (RunsFromBuildTree()) {
    if (!program.isEmpty()) folders << program;
    folders << QString::fromUtf8(buildFolder);
  } else {
    folders << QDir::cleanPath(QDir(program).filePath(QString::fromUtf8(installedFromProgram))) << program;
  }
  return folders;
}

QString FindShipped(const QStringList& folders, const QString& name, bool executable) {
  for (const QString& folder : folders) {
    const QString candidate = QDir(folder).filePath(name);
    const QFileInfo info(candidate);
    if (!folder.isEmpty() && info.isFile() && (!executable || info.isExecutable())) return candidate;
  }
  return QDir(folders.constFirst()).filePath(name);
}

}  // namespace

QString HelperProgramPath(const QString& programName) {
  return FindShipped(ShippedFolders(ARCAVO_HELPERS_FROM_PROGRAM, ARCAVO_HELPER_DIR), programName, true);
}

QString HelpCollectionPath() {
  QStringList folders = ShippedFolders(ARCAVO_HELP_FROM_PROGRAM, ARCAVO_HELP_DIR);
  // In the build tree the guide sits in "help" beside the program.
  if (RunsFromBuildTree() && QCoreApplication::instance())
    folders.first() = QDir(folders.first()).filePath(QStringLiteral("help"));
  return FindShipped(folders, QStringLiteral("arcavo.qhc"), false);
}

void CopyFileOverwrite(const QString& source, const QString& target) {
  // Written to a fresh temporary file beside the target, flushed, then renamed over it in one
  // step: a copy that fails part-way leaves the old target whole and nothing else behind.
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return;
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 got = in.read(buffer.data(), buffer.size());
    if (got < 0) return out.cancelWriting();
    if (got == 0) break;
    if (out.write(buffer.constData(), got) != got) return out.cancelWriting();
  }
  out.commit();
}

namespace {
// The picture kinds the program shows, by extension, with the word its messages use. PNG, GIF,
// WebP and TIFF are what pictures mostly are today, and Qt reads them.
struct TPictureKind {
  const char* Extension;
  const char* Word;
};
constexpr TPictureKind PictureKinds[] = {
    {".bmp", "bitmap"}, {".ico", "icon"}, {".wmf", "wmf"},   {".emf", "emf"},   {".jpg", "jpg or jpeg"},
    {".jpeg", "jpg or jpeg"}, {".png", "png"}, {".gif", "gif"}, {".webp", "webp"}, {".tif", "tiff"},
    {".tiff", "tiff"}};
}  // namespace

bool IsImageExtension(const QString& extensionWithDot) { return !ImageKindWord(extensionWithDot).isEmpty(); }

QString ImageKindWord(const QString& extensionWithDot) {
  const QString folded = FoldAsciiCase(extensionWithDot);
  for (const TPictureKind& kind : PictureKinds)
    if (folded == QLatin1String(kind.Extension)) return QString::fromLatin1(kind.Word);
  return {};
}

QString ImageExtension(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  return suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
}

bool IsMetafileExtension(const QString& extensionWithDot) {
  const QString folded = FoldAsciiCase(extensionWithDot);
  return folded == QLatin1String(".wmf") || folded == QLatin1String(".emf");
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

QUrl WebPageUrl(const QString& address) {
  // A space inside a typed address is what a browser's address bar turns into %20 too; in
  // the host name it stays and makes the address invalid.
  QString text = AddHttpPrefix(address.trimmed());
  text.replace(QLatin1Char(' '), QLatin1String("%20"));
  QUrl url(text, QUrl::StrictMode);
  if (url.host().isEmpty()) return {};
  return url;
}

void OpenWebPage(TDesktop& desktop, const QString& address) {
  if (address.trimmed().isEmpty()) {
    desktop.MessageBox(GetMessage(65), TMsgKind::Error, TButtons::OK);
    return;
  }
  const QUrl url = WebPageUrl(address);
  // A browser handed a malformed address guesses at what was meant, or searches the web
  // for it; the user is better told which text is no address.
  if (!url.isValid()) {
    desktop.HeadingBox(GetMessage(1644), FormatMessage(1645, address), TMsgKind::Error, TButtons::OK);
    return;
  }
  OpenAddress(desktop, url);
}

bool OpenAddress(TDesktop& desktop, const QUrl& url) {
  if (desktop.OpenUrl(url)) return true;
  // Nothing happening at all would leave the user clicking again and again.
  desktop.HeadingBox(GetMessage(1620), FormatMessage(1621, url.toString()), TMsgKind::Error, TButtons::OK);
  return false;
}

void SendEmail(TDesktop& desktop, const QString& address) {
  if (address.isEmpty()) {
    desktop.MessageBox(GetMessage(64), TMsgKind::Error, TButtons::OK);
    return;
  }
  // The field's text is only ever the address: every character a mail program could take for
  // the start of parameters or a fragment, or for an escape of its own, is percent-encoded.
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(address, "!$'()*+,;:@")), QUrl::TolerantMode);
  url.setQuery(QStringLiteral("Subject=&Body="));
  if (!desktop.OpenUrl(url))
    desktop.HeadingBox(GetMessage(1622), FormatMessage(1623, address), TMsgKind::Error, TButtons::OK);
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
  request.DefaultSuffix = requiredExtension.mid(1);
  const QString chosen = desktop.SaveFileName(request);
  if (chosen.isEmpty()) return {};
  // The extension is looked for in the file name only: a dot in a folder name is no extension.
  const QString name = QFileInfo(chosen).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return chosen + requiredExtension;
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
  record.InternalName = QStringLiteral(ARCAVO_BUILD_DATE);
  record.LegalCopyright = QString::fromUtf8(ARCAVO_LEGAL_COPYRIGHT);
  record.ProductVersion = QStringLiteral(ARCAVO_PRODUCT_VERSION);
}

bool IsWindowsVersion6() { return false; }

// --- pictures -------------------------------------------------------------------------

QString FormatInvalidFileMessage(const QString& path, const QString& kind) {
  return FormatMessage(63, QFileInfo(path).fileName(), kind);
}

// --- typed search values --------------------------------------------------------------

namespace {

enum class TFieldValueKind { Date, Number, Comments, Text };

TFieldValueKind FieldValueKind(const QString& column) {
  const QString c = FoldAsciiCase(column);
  if (c == QLatin1String("fdateacquired")) return TFieldValueKind::Date;
  if (c == QLatin1String("fqty") || c == QLatin1String("fprice") ||
      c == QLatin1String("festimatedvalue"))
    return TFieldValueKind::Number;
  if (c == QLatin1String("fcomments")) return TFieldValueKind::Comments;
  return TFieldValueKind::Text;
}

QString Quoted(const QString& value) {
  QString doubled = value;
  doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool ParseWholeNumber(const QString& text, int& number) {
  static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
  if (!digits.match(text).hasMatch()) return false;
  bool ok = false;
  number = text.toInt(&ok);
  return ok;
}

// Two-digit years follow the usual window: 00-29 are 2000s, 30-99 are 1900s.
int WidenTwoDigitYear(int year) { return year + (year < 30 ? 2000 : 1900); }

// Month "/" day "/" year in figures, the year with one to four digits.
QDate ParseMonthDayYear(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('/'));
  int month = 0, day = 0, year = 0;
  if (parts.size() != 3 || !ParseWholeNumber(parts[0], month) || !ParseWholeNumber(parts[1], day) ||
      parts[2].size() > 4 || !ParseWholeNumber(parts[2], year))
    return {};
  // Nobody acquired anything before the common era: a minus sign is a slip of the keyboard.
  if (year < 0) return {};
  if (parts[2].size() <= 2) year = WidenTwoDigitYear(year);
  // QDate knows no year 0 and checks the month lengths; what it cannot hold is no date.
  return QDate(year, month, day);
}

// Rewrites a date format run by run (a run is one letter repeated), leaving quoted text alone.
template <typename Rewrite>
QString RewriteDateFormat(const QString& format, Rewrite rewrite) {
  QString result;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format.at(i);
    if (c == QLatin1Char('\'')) {
      const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
      const qsizetype end = close < 0 ? format.size() : close + 1;
      result += format.mid(i, end - i);
      i = end;
      continue;
    }
    qsizetype run = 1;
    while (i + run < format.size() && format.at(i + run) == c) ++run;
    result += rewrite(c, run, format.mid(i, run));
    i += run;
  }
  return result;
}

// The shown format made lenient for reading: one or two digits for the day and the month,
// and the year either in full or with two digits.
QString ReadingFormat(const QString& shown, bool twoDigitYear) {
  return RewriteDateFormat(shown, [twoDigitYear](QChar c, qsizetype run, const QString& original) -> QString {
    if (run == 2 && (c == QLatin1Char('d') || c == QLatin1Char('M'))) return QString(c);
    if (c == QLatin1Char('y')) return twoDigitYear ? QStringLiteral("yy") : QStringLiteral("yyyy");
    return original;
  });
}

// A date typed the way the program shows dates.
QDate ParseShownDate(const QString& text) {
  const QLocale locale;
  const QString shown = ShortDateFormat();
  const QDate full = locale.toDate(text, ReadingFormat(shown, false));
  if (full.isValid()) return full;
  const QDate shortened = locale.toDate(text, ReadingFormat(shown, true));
  if (!shortened.isValid()) return {};
  return QDate(WidenTwoDigitYear(shortened.year() % 100), shortened.month(), shortened.day());
}

// The way the user writes dates first, so a date typed as it is shown means what it shows;
// month/day/year where that reading fails.
QDate ParseTypedDate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  const QDate shown = ParseShownDate(trimmed);
  return shown.isValid() ? shown : ParseMonthDayYear(trimmed);
}

}  // namespace

bool IsValidDate(const QString& text) { return ParseTypedDate(text).isValid(); }

std::optional<double> ReadNumber(const QString& text) {
  // The plain form: digits with "." as the decimal point, no grouping.
  static const QRegularExpression plain(
      QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  const QString trimmed = text.trimmed();
  bool ok = false;
  double value = QLocale().toDouble(trimmed, &ok);
  if (!ok && plain.match(trimmed).hasMatch()) value = trimmed.toDouble(&ok);
  // "inf" and "nan" are words, not amounts.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsNumber(const QString& text) { return ReadNumber(text).has_value(); }

QString PlainNumberText(double value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 15);
}

TSqlLiteral BuildSqlLiteral(const QString& columnName, const QString& value) {
  TSqlLiteral result;
  switch (FieldValueKind(columnName)) {
    case TFieldValueKind::Date: {
      const QDate date = ParseTypedDate(value);
      if (!date.isValid()) {
        result.Code = 46;
        return result;
      }
      result.Literal = QLatin1Char('#') + value + QLatin1Char('#');
      result.Bound = date.toString(Qt::ISODate);
      return result;
    }
    case TFieldValueKind::Number: {
      result.Literal = value;
      const std::optional<double> number = ReadNumber(value);
      if (!number) {
        result.Code = 47;
        return result;
      }
      result.Bound = *number;
      return result;
    }
    case TFieldValueKind::Comments:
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

// --- dates as the user sees them ---------------------------------------------------------

QString ShortDateFormat() {
  // The short formats of many countries carry two-digit years, which make 1850 and 1950 the
  // same "50": every year is widened to four digits.
  return RewriteDateFormat(QLocale().dateFormat(QLocale::ShortFormat),
                           [](QChar c, qsizetype, const QString& original) -> QString {
                             return c == QLatin1Char('y') ? QStringLiteral("yyyy") : original;
                           });
}

QString InvalidDateMessage() {
  // The short format as a person reads it: "dd.mm.yyyy", "yyyy-mm-dd", "mm/dd/yyyy".
  const QString format = ShortDateFormat();
  QString form;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format.at(i);
    qsizetype run = 1;
    while (i + run < format.size() && format.at(i + run) == c) ++run;
    if (c == QLatin1Char('d')) form += QStringLiteral("dd");
    else if (c == QLatin1Char('M')) form += QStringLiteral("mm");
    else if (c == QLatin1Char('y')) form += QStringLiteral("yyyy");
    else if (c != QLatin1Char('\'')) form += format.mid(i, run);
    i += run;
  }
  return GetMessage(46).replace(QLatin1String("mm/dd/yyyy"), form);
}

QString ShortDateText(const QDate& date) {
  if (!date.isValid()) return {};
  return QLocale().toString(date, ShortDateFormat());
}

QString StoredDateText(const QVariant& stored) {
  if (stored.isNull()) return {};
  const QString text = stored.toString();
  const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
  return date.isValid() ? ShortDateText(date) : text;
}
