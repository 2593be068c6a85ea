/*
 * Checks the shared helpers against fixed inputs and expected outputs: string trimming and
 * formatting, path joining and whole-file copying, web and e-mail addresses, choosing a save file
 * name, version info, picture loading, and reading typed dates and numbers into SQL literals.
 * Helpers that talk to the user do so through a scripted desktop that hands out queued button and
 * file answers in order and records each call, message and opened URL. A test therefore queues
 * exactly one answer per expected prompt, in the order the prompts come. Locale-dependent cases
 * build a TPinnedLocale for each case's locale name.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QImage>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

#include "base/voCommon.h"
#include "widgets/voPictureLoad.h"
#include "support/TPinnedLocale.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

TEST(StringHelpers, FillPlaceholderReplacesOnlyTheFirstAndTakesValuesLiterally) {
  EXPECT_EQ(FillPlaceholder("%s has already been used; overwrite %s with these labels?", "Coins"),
            "Coins has already been used; overwrite %s with these labels?");
  EXPECT_EQ(FillPlaceholder("no placeholder", "x"), "no placeholder");
  // The value's own % and %s are copied as they are and not filled in again, and the template's
  // lone % before the placeholder is kept.
  EXPECT_EQ(FillPlaceholder("100% of %s", "50%s"), "100% of 50%s");
}

TEST(StringHelpers, TrimmingPaddingAndGrouping) {
  // Only trailing spaces go: the tab before them stays.
  EXPECT_EQ(StripTrailingSpaces("abc  \t  "), "abc  \t");
  EXPECT_EQ(StripTrailingSpaces("   "), "");
  // A name of white space or control characters alone shows as nothing: blank.
  const std::pair<QString, bool> blanks[] = {{"", true},         {" \t\r\n", true},   {"\x01\x02", true},
                                             {"\x1f \x7f", true}, {QString(QChar(0x85)), true},
                                             {"a", false},        {"\x01" "a", false},    {" .", false}};
  // U+0085 counts as blank along with ASCII controls and DEL, while a single printable character,
  // even after a control, makes the text non-blank.
  for (const auto& [text, blank] : blanks) EXPECT_EQ(IsBlank(text), blank) << text.toStdString();
  EXPECT_EQ(RemoveSpaces(" a b  c "), "abc");
  EXPECT_EQ(PadWithSpaces("Like"), " Like ");
  // Commas go every three digits from the right, so 1234567 splits as 1, 234, 567; three digits or
  // fewer stay as they are, and empty stays empty.
  const std::pair<const char*, const char*> groups[] = {
      {"", ""}, {"1", "1"}, {"123", "123"}, {"1000", "1,000"}, {"1234567", "1,234,567"},
      {"100000", "100,000"}};
  for (const auto& [digits, grouped] : groups) EXPECT_EQ(GroupThousands(digits), grouped) << digits;
}

TEST(StringHelpers, MakeXmlName) {
  // Spaces are dropped and a letter after a space is capitalised, while the first word keeps its
  // case; every other character that is not an ASCII letter or digit, é included, becomes a dot.
  // So "Cost ($)" ends in three dots, one for each of (, $ and ), and "a - b" gives a.B.
  const std::pair<const char*, const char*> cases[] = {
      {"Date Acquired", "DateAcquired"}, {"year of issue", "yearOfIssue"},
      {"Cost ($)", "Cost..."}, {"a - b", "a.B"}, {"Price (each)", "Price.Each."},
      {"  9 lives", "9Lives"}, {"Caf\u00e9", "Caf."}};
  for (const auto& [label, name] : cases) EXPECT_EQ(MakeXmlName(QString::fromUtf8(label)), name) << label;
}

TEST(PathHelpers, JoinPathKeepsExactlyOneSeparator) {
  // Trailing separators on the folder collapse into the single one that JoinPath adds.
  EXPECT_EQ(JoinPath("/home/ann/db", "a.avdb"), "/home/ann/db/a.avdb");
  EXPECT_EQ(JoinPath("/home/ann/db///", "a.avdb"), "/home/ann/db/a.avdb");
  // An empty folder, a folder made only of separators, or an empty file name each give empty text
  // rather than a partial path.
  EXPECT_EQ(JoinPath("", "a.avdb"), "");
  EXPECT_EQ(JoinPath("///", "a.avdb"), "");
  EXPECT_EQ(JoinPath("/home", ""), "");
  EXPECT_EQ(StripTrailingBackslashes("/a/b//"), "/a/b");
}

TEST(PathHelpers, ImageExtensionsIgnoreCase) {
  // The leading dot is required and letter case is ignored; .jpe and .svg are not accepted.
  for (const char* yes : {".BMP", ".ico", ".Wmf", ".emf", ".jpg", ".JPEG", ".png", ".GIF", ".webp", ".tif", ".TIFF"})
    EXPECT_TRUE(IsImageExtension(yes)) << yes;
  for (const char* no : {".svg", "jpg", ".jpe", ".txt", ""}) EXPECT_FALSE(IsImageExtension(no)) << no;
  // The kind word is also chosen without regard to case, and both jpg spellings share one word.
  EXPECT_EQ(ImageKindWord(".JPEG"), "jpg or jpeg");
  EXPECT_EQ(ImageKindWord(".bmp"), "bitmap");
  EXPECT_EQ(ImageKindWord(".Tif"), "tiff");
}

TEST(PathHelpers, ProgramFolderFileDropsTheFolderOfItsArgument) {
  // Only the file name of the argument is kept, and it is placed in the program's own folder.
  const QString path = ProgramFolderFile("/elsewhere/help.html");
  EXPECT_TRUE(path.endsWith("/help.html"));
  EXPECT_FALSE(path.contains("elsewhere"));
}

namespace {
// Returns a marker text when the file can't be opened, so a missing file fails the comparison
// instead of matching an empty expectation.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
// A fatal assertion here ends only this helper; the calling test carries on.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}
}  // namespace

TEST(PathHelpers, CopyFileOverwriteReplacesTheTargetOnlyWithAWholeCopy) {
  struct TCase {
    const char* Name;
    const char* Source;    // file name in the folder
    bool MakeSource;       // a file with "new" in it
    bool SourceIsFolder;
    const char* Expected;  // the target afterwards
  };
  // Only a real source file replaces the target; a missing source or a folder leaves the old
  // contents in place.
  const TCase cases[] = {
      {"replaced", "a.txt", true, false, "new"},
      {"missing source", "missing.txt", false, false, "old contents"},
      {"source a folder", "folder", false, true, "old contents"},
  };
  for (const TCase& c : cases) {
    TTempFolder temp;
    if (c.MakeSource) WriteAll(temp.File(c.Source), "new");
    if (c.SourceIsFolder) {
      ASSERT_TRUE(QDir(temp.Path()).mkdir(c.Source));
    }
    WriteAll(temp.File("b.txt"), "old contents");
    // The user's own file whose name looks like a leftover copy is not ours to take.
    WriteAll(temp.File("b.txt.partial"), "mine");
    // The listing taken before the copy; comparing it with the one afterwards shows that no file
    // was added or removed.
    const QStringList before = QDir(temp.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    CopyFileOverwrite(temp.File(c.Source), temp.File("b.txt"));

    EXPECT_EQ(ReadAll(temp.File("b.txt")), c.Expected) << c.Name;
    EXPECT_EQ(ReadAll(temp.File("b.txt.partial")), "mine") << c.Name;
    // No temporary file is left behind, whether the copy worked or not.
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before) << c.Name;
  }
}

TEST(WebHelpers, HttpPrefixes) {
  const std::pair<const char*, const char*> strip[] = {
      {"http://www.example.org", "www.example.org"}, {"HTTP://x.org", "x.org"},
      {"http://", ""}, {"http:/", "http:/"}, {"abc", "abc"}, {"https://x.org", "https://x.org"}};
  for (const auto& [in, out] : strip) EXPECT_EQ(StripHttpPrefix(in), out) << in;
  const std::pair<const char*, const char*> add[] = {
      {"www.example.org", "http://www.example.org"}, {"HTTP://x.org", "http://x.org"},
      {"https://secure.org/a", "https://secure.org/a"}, {"HTTPS://S.org", "HTTPS://S.org"}};
  for (const auto& [in, out] : add) EXPECT_EQ(AddHttpPrefix(in), out) << in;
}

TEST(WebHelpers, OpenWebPageAndSendEmail) {
  TScriptedDesktop desktop;
  // Two OKs for the two error boxes about empty addresses; the third call shows nothing and opens
  // the address with its space encoded.
  desktop.AnswerButton(TButton::OK).AnswerButton(TButton::OK);
  OpenWebPage(desktop, "");
  SendEmail(desktop, "");
  OpenWebPage(desktop, "www.example.org/a b");
  EXPECT_EQ(desktop.Messages(), (QStringList{"No web page address", "No e-mail address"}));
  EXPECT_EQ(desktop.Calls()[0].MsgKind, TMsgKind::Error);
  ASSERT_EQ(desktop.OpenedUrls().size(), 1);
  EXPECT_EQ(desktop.OpenedUrls()[0].toEncoded(), "http://www.example.org/a%20b");
}

// The address is read strictly: what opens is the address the user typed, encoded; a text
// that is no web address is named to the user and handed to no browser.
TEST(WebHelpers, OpenWebPageOpensOnlyAValidAddress) {
  // A null expectation marks an address that must be refused. Surrounding spaces are trimmed,
  // spaces in the path and query become %20, an existing %20 is kept, and a non-ASCII host is
  // converted to its IDNA form while the path is UTF-8 percent-encoded. A space in the host, angle
  // brackets, a backslash, a bad escape, a port out of range, a bare scheme and an unclosed
  // bracket are all refused.
  const std::pair<const char*, const char*> cases[] = {
      {"www.example.org", "http://www.example.org"},
      {"  HTTP://www.example.org/shop/ ", "http://www.example.org/shop/"},
      {"https://example.org/my coins.html?q=a b#top", "https://example.org/my%20coins.html?q=a%20b#top"},
      {"example.org/a%20b", "http://example.org/a%20b"},
      {"www.m\u00fcller.de/m\u00fcnzen", "http://www.xn--mller-kva.de/m%C3%BCnzen"},
      {"exa mple.org/a", nullptr},
      {"example.org/a<script>", nullptr},
      {"example.org/a\\b", nullptr},
      {"example.org/%zz", nullptr},
      {"example.org:99999/", nullptr},
      {"http://", nullptr},
      {"[::1", nullptr},
  };
  for (const auto& [typed, opened] : cases) {
    const QString address = QString::fromUtf8(typed);
    TScriptedDesktop desktop;
    // A refused address needs one OK for its error box; AllAnswersUsed then confirms that the box
    // appeared exactly when expected.
    if (!opened) desktop.AnswerButton(TButton::OK);
    OpenWebPage(desktop, address);
    EXPECT_TRUE(desktop.AllAnswersUsed()) << typed;
    if (opened) {
      ASSERT_EQ(desktop.OpenedUrls().size(), 1) << typed;
      EXPECT_EQ(desktop.OpenedUrls()[0].toEncoded(), QByteArray(opened)) << typed;
      EXPECT_TRUE(desktop.Messages().isEmpty()) << typed;
    } else {
      EXPECT_TRUE(desktop.OpenedUrls().isEmpty()) << typed;
      ASSERT_EQ(desktop.Calls().size(), 1u) << typed;
      EXPECT_EQ(desktop.Calls()[0].Heading, "The web address is not valid") << typed;
      EXPECT_EQ(desktop.Calls()[0].MsgKind, TMsgKind::Error) << typed;
      // The message begins with the text as it was passed in, followed by a blank line.
      EXPECT_TRUE(desktop.Calls()[0].Text.startsWith(address + "\n\n")) << typed;
    }
  }
}

// With no program to take an address, the user is told which address could not be opened.
TEST(WebHelpers, AnAddressNoProgramTakesIsReported) {
  // With RefuseUrls set, each open attempt fails; two calls are expected, and the error box is the
  // second.
  struct Case {
    const char* Name;
    std::function<void(TDesktop&)> Open;
    const char* Heading;
    const char* Shown;
  } cases[] = {
      {"web page", [](TDesktop& d) { OpenWebPage(d, "www.example.org/a"); }, "Unable to open the web page",
       "\nhttp://www.example.org/a\n"},
      {"e-mail", [](TDesktop& d) { SendEmail(d, "ann@example.org"); }, "Unable to start the e-mail program",
       "\nann@example.org\n"},
  };
  for (const Case& c : cases) {
    TScriptedDesktop desktop;
    desktop.RefuseUrls(true);
    desktop.AnswerButton(TButton::OK);
    c.Open(desktop);
    ASSERT_EQ(desktop.Calls().size(), 2u) << c.Name;
    EXPECT_EQ(desktop.Calls()[1].Heading, c.Heading) << c.Name;
    EXPECT_EQ(desktop.Calls()[1].MsgKind, TMsgKind::Error) << c.Name;
    EXPECT_TRUE(desktop.Calls()[1].Text.contains(c.Shown)) << c.Name << ": " << desktop.Calls()[1].Text.toStdString();
    EXPECT_TRUE(desktop.AllAnswersUsed()) << c.Name;
  }
}

TEST(WebHelpers, SendEmailPutsTheWholeFieldIntoTheAddressAndAddsNoParameters) {
  // The whole field is percent-encoded into the mailto path, so a ?, =, &, #, / or % in it cannot
  // begin a query, fragment or authority of its own; the only query is the empty Subject and Body
  // appended afterwards. An existing %20 is encoded again, as %2520.
  const std::pair<const char*, const char*> cases[] = {
      {"ann@example.org", "mailto:ann@example.org?Subject=&Body="},
      {"me@x.org?cc=a@b&attach=/etc/passwd", "mailto:me@x.org%3Fcc%3Da@b%26attach%3D%2Fetc%2Fpasswd?Subject=&Body="},
      {"a#b@x.com", "mailto:a%23b@x.com?Subject=&Body="},
      {"a%20b@x.com", "mailto:a%2520b@x.com?Subject=&Body="},
      {"//evil@x.com", "mailto:%2F%2Fevil@x.com?Subject=&Body="},
      {"J\u00fcrgen <j@x.de>", "mailto:J%C3%BCrgen%20%3Cj@x.de%3E?Subject=&Body="},
  };
  for (const auto& [address, encoded] : cases) {
    TScriptedDesktop desktop;
    SendEmail(desktop, QString::fromUtf8(address));
    ASSERT_EQ(desktop.OpenedUrls().size(), 1) << address;
    const QUrl url = desktop.OpenedUrls()[0];
    EXPECT_TRUE(url.isValid()) << address;
    EXPECT_EQ(url.toEncoded(), QByteArray(encoded)) << address;
    // Decoding the path gives back exactly the text the user typed.
    EXPECT_EQ(url.path(QUrl::FullyDecoded), QString::fromUtf8(address));
    EXPECT_EQ(QUrlQuery(url).queryItems(), (QList<std::pair<QString, QString>>{{"Subject", ""}, {"Body", ""}}))
        << address;
  }
}

TEST(DialogHelpers, ChooseSaveFileNameInsistsOnTheExtension) {
  TScriptedDesktop desktop;
  // Five answers in order. An upper-case .CSV is accepted as it is. A .txt name is refused with
  // one error box, which takes the OK, and returns empty. A name with no extension gains .csv,
  // even when a folder in the path has a dot. An empty answer means cancel and returns empty.
  desktop.AnswerFile("/tmp/out.CSV")
      .AnswerFile("/tmp/out.txt").AnswerButton(TButton::OK)
      .AnswerFile("/tmp/out")
      .AnswerFile("/tmp/my.folder/out")
      .AnswerFile("");
  const QString filter = "CSV files (*.csv)";
  EXPECT_EQ(ChooseSaveFileName(desktop, filter, ".csv"), "/tmp/out.CSV");
  EXPECT_EQ(ChooseSaveFileName(desktop, filter, ".csv"), "");
  EXPECT_EQ(ChooseSaveFileName(desktop, filter, ".csv"), "/tmp/out.csv");
  EXPECT_EQ(ChooseSaveFileName(desktop, filter, ".csv"), "/tmp/my.folder/out.csv");
  EXPECT_EQ(ChooseSaveFileName(desktop, filter, ".csv"), "");
  EXPECT_EQ(desktop.Messages(), QStringList{"The file extension must be .csv"});
  // Calls 0 and 1 are the first two file dialogs, so call 2 is the error box.
  EXPECT_EQ(desktop.Calls()[2].Heading, "Wrong File Extension");
  EXPECT_EQ(desktop.Calls()[0].Filters, QStringList{filter});
}

TEST(SystemHelpers, VersionStringsComeFromTheBuild) {
  RVersionRecord version;
  ReadVersionInfo(version);
  EXPECT_EQ(version.CompanyName, "Quarrydell Software");
  EXPECT_EQ(version.FileVersion, "9.0.1.1");
  EXPECT_EQ(version.ProductVersion, "V9");
  // InternalName must parse as a month/day/year date.
  EXPECT_TRUE(QDate::fromString(version.InternalName, "MM/dd/yyyy").isValid()) << version.InternalName.toStdString();
  EXPECT_TRUE(version.LegalCopyright.contains("Quarrydell Software"));
}

TEST(PictureHelpers, LoadsRealPicturesAndRefusesOthers) {
  TTempFolder temp;
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(temp.File("p.jpg"), "JPEG"));
  ASSERT_TRUE(image.save(temp.File("p.bmp"), "BMP"));
  QFile junk(temp.File("junk.jpg"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("this is not a picture");
  junk.close();

  QLabel control;
  // The control starts hidden, so the next checks show that a successful load makes it visible.
  control.hide();
  EXPECT_EQ(LoadJpegPicture(control, temp.File("p.jpg")), 0);
  EXPECT_TRUE(control.isVisibleTo(nullptr) || !control.isHidden());
  EXPECT_EQ(control.pixmap().size(), QSize(40, 30));
  EXPECT_EQ(LoadPicture(control, temp.File("p.bmp")), 0);
  // A failure leaves the control as it was.
  EXPECT_EQ(LoadPicture(control, temp.File("junk.jpg")), 63);
  // A missing file returns the same 63 as a file with a picture name and no picture in it, and the
  // 40 x 30 picture from before stays.
  EXPECT_EQ(LoadPicture(control, temp.File("missing.bmp")), 63);
  EXPECT_EQ(control.pixmap().size(), QSize(40, 30));
  // Only the file name, not its folder, goes into the message.
  EXPECT_EQ(FormatInvalidFileMessage("/x/photo.jpg", "jpg or jpeg"),
            "photo.jpg is an invalid jpg or jpeg file");
}

TEST(SearchValues, IsValidDate) {
  // Month and day may have one or two digits, and a two-digit year is accepted; leap days follow
  // the Gregorian rule, so 2000 has 29 February but 1900 does not.
  for (const char* valid : {"2/29/2000", "2/29/2004", "1/2/05", "12/31/1999", "01/01/0001"})
    EXPECT_TRUE(IsValidDate(valid)) << valid;
  // Year 0 does not exist in the calendar dates are kept in: no valid date has it.
  for (const char* invalid : {"2/29/1900", "13/1/2000", "0/1/2000", "1/0/2000", "12/31/99999",
                              "12-31-2000", "4/31/2000", "1//2000", "/1/2000", "1/1/", "a/1/2000",
                              "1/1/-5", "", "1/1/0000", "2/29/0000", "12/31/000"})
    EXPECT_FALSE(IsValidDate(invalid)) << invalid;
}

// The user's own way of writing numbers comes first; the plain form with a "." is read only
// when that fails.
TEST(SearchValues, NumbersAreReadInTheLocaleFirstThenInThePlainForm) {
  // An empty optional marks text that must not read as a number.
  const struct {
    const char* Locale;
    const char* Text;
    std::optional<double> Number;
  } cases[] = {
      {"en_US", "12.50", 12.5},     {"en_US", "1,234.5", 1234.5}, {"en_US", "1.234", 1.234},
      {"en_US", "-3", -3.0},        {"en_US", "+4.", 4.0},        {"en_US", ".5", 0.5},
      {"en_US", "1e3", 1000.0},     {"en_US", "2.5E-2", 0.025},   {"en_US", "12,50", {}},
      {"en_US", "1,5", {}},         {"en_US", "abc", {}},         {"en_US", "", {}},
      {"en_US", ".", {}},           {"en_US", "1e", {}},          {"en_US", "1 000", {}},
      {"en_US", "inf", {}},         {"en_US", "nan", {}},         {"en_US", "1.2.3", {}},
      {"de_DE", "1.234,5", 1234.5}, {"de_DE", "1.234", 1234.0},   {"de_DE", "1,5", 1.5},
      {"de_DE", "12,50", 12.5},     {"de_DE", "12.50", 12.5},     {"de_DE", "1.5", 1.5},
      {"de_DE", ".5", 0.5},         {"de_DE", "-3", -3.0},        {"de_DE", "1e3", 1000.0},
      {"de_DE", "1.2.3", {}},       {"de_DE", "1,234.5", {}},     {"de_DE", "zehn", {}},
      {"de_DE", "inf", {}},         {"fr_FR", "1 234,5", 1234.5}, {"fr_FR", "1\u202f234,5", 1234.5},
      {"fr_FR", "12,5", 12.5},      {"fr_FR", "12.5", 12.5},      {"fr_FR", "1.234", 1.234},
      {"fr_FR", "1.234,5", {}},     {"fr_FR", "dix", {}},
  };
  for (const auto& c : cases) {
    // Each case gets its own locale, and the trace names that locale and the text in any failure.
    const TPinnedLocale pinned(c.Locale);
    const QString text = QString::fromUtf8(c.Text);
    SCOPED_TRACE(std::string(c.Locale) + " \"" + c.Text + "\"");
    // IsNumber and BuildSqlLiteral must agree. In en_US, 1,5 fails because a comma there groups
    // thousands and needs three digits after it. In de_DE, 1.234 reads as 1234 in the locale form,
    // while 1.5 fails there and falls back to the plain 1.5. In fr_FR, 1.234 fails in the locale
    // form and reads as 1.234 in the plain form.
    EXPECT_EQ(IsNumber(text), c.Number.has_value());
    const TSqlLiteral literal = BuildSqlLiteral("FPrice", text);
    if (c.Number) {
      EXPECT_EQ(literal.Code, 0);
      EXPECT_EQ(literal.Bound, QVariant(*c.Number));
    } else {
      EXPECT_EQ(literal.Code, 47);
      EXPECT_FALSE(literal.Bound.isValid());
    }
  }
}

TEST(SearchValues, BuildSqlLiteralGivesDisplayTextAndBoundValue) {
  struct Case { const char* column; const char* value; const char* literal; QVariant bound; int code; };
  // Text columns quote with doubled apostrophes, and fcomments is wrapped in % wildcards. Date
  // columns, matched without case, show between # signs and bind as ISO text, with 05 read as 2005
  // and 75 as 1975. Number columns bind as doubles. A bad date gives Code 46 with an empty
  // literal; a bad number gives Code 47 and keeps the typed text.
  const Case cases[] = {
      {"FLName", "O'Hara", "'O''Hara'", QString("O'Hara"), 0},
      {"fcomments", "gold", "'%gold%'", QString("%gold%"), 0},
      {"FDateAcquired", "5/1/2010", "#5/1/2010#", QString("2010-05-01"), 0},
      {"FDATEACQUIRED", "1/2/05", "#1/2/05#", QString("2005-01-02"), 0},
      {"FDateAcquired", "1/2/75", "#1/2/75#", QString("1975-01-02"), 0},
      {"FDateAcquired", "2/30/2010", "", QVariant(), 46},
      {"FDateAcquired", "1/1/0000", "", QVariant(), 46},
      {"FPrice", "ten", "ten", QVariant(), 47},
      {"FQty", "12.5", "12.5", QVariant(12.5), 0},
      {"FEstimatedValue", "-1e2", "-1e2", QVariant(-100.0), 0},
  };
  for (const Case& c : cases) {
    const TSqlLiteral literal = BuildSqlLiteral(c.column, c.value);
    EXPECT_EQ(literal.Literal, c.literal) << c.column << " " << c.value;
    EXPECT_EQ(literal.Bound, c.bound) << c.column << " " << c.value;
    EXPECT_EQ(literal.Code, c.code) << c.column << " " << c.value;
  }
}

// Years are shown in full, in the user's own order of day, month and year; a date typed the
// way it is shown is read back.
TEST(Dates, ShownInTheLocaleWithFourDigitYearsAndReadBackAsShown) {
  // Years below 1000 are padded to four digits, so the year 812 shows as 0812.
  const struct {
    const char* Locale;
    QDate Date;
    const char* Shown;
  } cases[] = {
      {"en_US", QDate(1850, 3, 4), "3/4/1850"},     {"en_US", QDate(1950, 3, 4), "3/4/1950"},
      {"en_US", QDate(2011, 12, 31), "12/31/2011"}, {"de_DE", QDate(1850, 3, 4), "04.03.1850"},
      {"de_DE", QDate(1950, 3, 4), "04.03.1950"},   {"fr_FR", QDate(1850, 3, 4), "04/03/1850"},
      {"en_GB", QDate(1950, 3, 4), "04/03/1950"},   {"ko_KR", QDate(1850, 3, 4), "1850. 3. 4."},
      {"es_ES", QDate(1950, 3, 4), "4/3/1950"},     {"en_US", QDate(812, 1, 2), "1/2/0812"},
  };
  for (const auto& c : cases) {
    const TPinnedLocale pinned(c.Locale);
    SCOPED_TRACE(std::string(c.Locale) + " " + c.Shown);
    EXPECT_EQ(ShortDateText(c.Date), c.Shown);
    // Stored ISO text, with or without a time after it, shows as the same short date.
    EXPECT_EQ(StoredDateText(c.Date.toString(Qt::ISODate)), c.Shown);
    EXPECT_EQ(StoredDateText(c.Date.toString(Qt::ISODate) + " 14:30:00"), c.Shown);
    // The shown text, typed back in, binds to the original date, so the Korean and German forms
    // must parse as well.
    const TSqlLiteral typed = BuildSqlLiteral("FDateAcquired", c.Shown);
    EXPECT_EQ(typed.Code, 0);
    EXPECT_EQ(typed.Bound, QVariant(c.Date.toString(Qt::ISODate)));
  }
  // What is not a date is shown as it is stored; nothing shows as nothing.
  EXPECT_EQ(StoredDateText(QStringLiteral("sometime in May")), "sometime in May");
  EXPECT_EQ(StoredDateText(QVariant()), "");
  EXPECT_EQ(ShortDateText(QDate()), "");
  // Typed in the shown order, two-digit years follow the same window as month/day/year, which
  // stays accepted where the shown order makes nothing of the text.
  const TPinnedLocale german("de_DE");
  // In de_DE, 50 becomes 1950 and 29 becomes 2029. The US form 3/4/1850 still reads as 4 March. A
  // missing year, year 0000 and 31 February each give Code 46.
  const std::pair<const char*, QVariant> typed[] = {
      {"4.3.1850", "1850-03-04"}, {"04.03.50", "1950-03-04"}, {"4.3.29", "2029-03-04"},
      {"3/4/1850", "1850-03-04"}, {"04.03.0000", QVariant()}, {"31.02.1850", QVariant()},
      {"4.3.", QVariant()}};
  for (const auto& [text, bound] : typed) {
    const TSqlLiteral literal = BuildSqlLiteral("FDateAcquired", text);
    EXPECT_EQ(literal.Bound, bound) << text;
    EXPECT_EQ(literal.Code, bound.isValid() ? 0 : 46) << text;
  }
}
