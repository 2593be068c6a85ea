#pragma once
// Small helpers shared by every window: message filling, paths, web and mail launching,
// the save dialog that insists on an extension, typed search values, pictures and versions.
#include <QString>
#include <QVariant>
#include <optional>

#include "base/voText.h"

class QDate;
class QUrl;
class TDesktop;

// The string helpers live in base/voText.h, which this includes.

// --- paths ("/" separates) ---------------------------------------------------------------
// Removes every trailing path separator.
QString StripTrailingBackslashes(const QString& path);
// Folder + exactly one "/" + file name; empty when either part is empty.
QString JoinPath(const QString& folder, const QString& fileName);
QString ProgramFolderFile(const QString& fileName);
// A helper program of ours: where the install put it (or beside the program); in the build
// tree beside the program, else in the build folder (tests, benchmarks). The likeliest path
// when none has it, so the caller can name what is missing.
QString HelperProgramPath(const QString& programName);
// The user's guide's help collection ("arcavo.qhc", its ".qch" beside it), found the same way.
QString HelpCollectionPath();
void CopyFileOverwrite(const QString& source, const QString& target);
bool IsImageExtension(const QString& extensionWithDot);
// "bitmap", "jpg or jpeg", ...: the kind word of message 63; empty for a kind not shown.
QString ImageKindWord(const QString& extensionWithDot);
// The file name's extension with its dot ("" when it has none).
QString ImageExtension(const QString& fileName);
bool IsMetafileExtension(const QString& extensionWithDot);

// --- web and mail ---------------------------------------------------------------------
QString StripHttpPrefix(const QString& address);
QString AddHttpPrefix(const QString& address);
// The address as opened: "http://" added where no scheme is given, surrounding spaces cut,
// inner spaces percent-encoded, read strictly. Invalid when it is no web address (a character
// an address cannot hold, a space or nothing in the host name).
QUrl WebPageUrl(const QString& address);
// Empty: message 65; not a web address: says so with the text; otherwise opened.
void OpenWebPage(TDesktop& desktop, const QString& address);
// Hands an address to the desktop as it is; says so, with the address, when nothing could
// open it.
bool OpenAddress(TDesktop& desktop, const QUrl& url);
void SendEmail(TDesktop& desktop, const QString& address);
void ShowComingSoon(TDesktop& desktop);

// --- dialogs, versions, system ----------------------------------------------------------
QString ChooseSaveFileName(TDesktop& desktop, const QString& filter,
                           const QString& requiredExtension, const QString& caption = {});

struct RVersionRecord {
  QString CompanyName;
  QString InternalName;
  QString LegalCopyright;
  QString ProductVersion;
  QString FileVersion;
};
void ReadVersionInfo(RVersionRecord& record);
bool IsWindowsVersion6();

// --- pictures (the loaders are in common/voPictureLoad.h) ----------------------------------
QString FormatInvalidFileMessage(const QString& path, const QString& kind);

// --- typed search values --------------------------------------------------------------
// What a typed value becomes in a query: the literal text (for display) and the value that
// is bound to the statement. Code is 0, 46 (invalid date) or 47 (invalid number).
struct TSqlLiteral {
  QString Literal;
  QVariant Bound;
  int Code = 0;
};
TSqlLiteral BuildSqlLiteral(const QString& columnName, const QString& value);
// A typed date: as the program shows dates (the year in full, or with two digits), else as
// month/day/year. Only dates the calendar can hold count.
bool IsValidDate(const QString& text);
// A typed number: the user's own way of writing it first (decimal point and grouping), the
// plain "1234.5" only where that reading fails. Never infinite or NaN.
std::optional<double> ReadNumber(const QString& text);
bool IsNumber(const QString& text);
// A number as a number field shows it: up to 15 significant digits with the user's decimal
// separator and no grouping, so that ReadNumber gives it back unchanged.
QString PlainNumberText(double value);

// --- dates as the user sees them ---------------------------------------------------------
// The user's short date format with the year widened to four digits.
QString ShortDateFormat();
// Message 46 with the date form of the user's locale in place of "mm/dd/yyyy".
QString InvalidDateMessage();
// A date in that format; empty for an invalid date.
QString ShortDateText(const QDate& date);
// A stored date (ISO text, with or without a time) as it is shown; a value that is no date is
// shown as it is stored, a null one as nothing.
QString StoredDateText(const QVariant& stored);
