// The rules for single values: CSV fields, XML escaping, element names, numbers and dates.
#include <gtest/gtest.h>

#include "data/export/voExportFormat.h"

namespace {

// One row of the CSV table: the raw text handed to CsvField and the exact text it must produce.
struct TCsvCase {
  const char* Value;
  const char* Written;
};

// A field is quoted when it holds a comma, a double quote, a CR or an LF, or when it starts or
// ends with a space. Inner spaces, tabs and non-ASCII letters pass unquoted, and each inner quote
// is doubled: a lone quote becomes four quotes, the opening one, the doubled one and the closing
// one.
TEST(ExportFormat, CsvFieldQuotesWhatAReaderWouldOtherwiseMisread) {
  const TCsvCase cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\", then go", "\"say \"\"hi\"\", then go\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"lone\rcr", "\"lone\rcr\""},
      {"lone\nlf", "\"lone\nlf\""},
      {"pair\r\nbreak", "\"pair\r\nbreak\""},
      {" leading", "\" leading\""},
      {"trailing ", "\"trailing \""},
      {"inner space", "inner space"},
      {"tab\tinside", "tab\tinside"},
      {"Zürich café", "Zürich café"},
  };
  for (const TCsvCase& c : cases) {
    // Both sides go through fromUtf8, so the non-ASCII case compares characters rather than bytes.
    // The streamed value names the failing case.
    EXPECT_EQ(CsvField(QString::fromUtf8(c.Value)), QString::fromUtf8(c.Written)) << c.Value;
  }
}

// Traced: the fields empty, "a,b", empty, empty and "x" give a comma between each pair, so
// ",\"a,b\",,,x". An empty first field still keeps its separator.
TEST(ExportFormat, CsvLineKeepsEmptyValuesInTheirPlaces) {
  TCsvFormatEngine engine;
  engine.AddField(QString());
  engine.AddField(QStringLiteral("a,b"));
  engine.AddField(QString());
  engine.AddField(QString());
  engine.AddField(QStringLiteral("x"));
  EXPECT_EQ(engine.RecordLine(), QStringLiteral(",\"a,b\",,,x"));
  // After Reset the engine holds no fields, so the line is empty and the next field starts a new
  // record without a leading comma.
  engine.Reset();
  EXPECT_EQ(engine.RecordLine(), QString());
  engine.AddField(QStringLiteral("first"));
  EXPECT_EQ(engine.RecordLine(), QStringLiteral("first"));
}

TEST(ExportFormat, BrokenUtf8IsRepairedNotCopied) {
  QByteArray out;
  // The literal is split in two so that the hex escape ends at \xff and does not take the
  // following "b" as one more hex digit.
  AppendCsvField(out, QByteArrayView("a\xff" "b,c"));
  // The invalid byte is replaced by a three-byte sequence rather than copied. The field is still
  // quoted because of its comma.
  EXPECT_EQ(out, QByteArray("\"a\xEF\xBF\xBD" "b,c\""));
  EXPECT_TRUE(QByteArrayView(out).isValidUtf8());
  out.clear();
  AppendEscapedXml(out, QByteArrayView("\xC0\xAF<"));  // an overlong "/" is no character
  EXPECT_TRUE(QByteArrayView(out).isValidUtf8());
  EXPECT_TRUE(out.endsWith("&lt;"));
  // The overlong pair yields no slash, while the "<" after it still becomes an entity.
  EXPECT_FALSE(out.contains('/'));
}

TEST(ExportFormat, EscapeXmlWritesEntitiesAndLeavesOutWhatXmlForbids) {
  EXPECT_EQ(EscapeXml(QStringLiteral("a & b < c > d \" e ' f")),
            QStringLiteral("a &amp; b &lt; c &gt; d &quot; e &apos; f"));
  // In the order the characters occur.
  EXPECT_EQ(EscapeXml(QStringLiteral("'\"><&")), QStringLiteral("&apos;&quot;&gt;&lt;&amp;"));
  // Tab and line feed stay; CR is a reference so a reader keeps it; other controls go.
  EXPECT_EQ(EscapeXml(QStringLiteral("a\tb\nc\rd\r\ne")), QStringLiteral("a\tb\nc&#13;d&#13;\ne"));
  // Control characters other than tab, LF and CR are removed, not written as references.
  EXPECT_EQ(EscapeXml(QString::fromUtf8("x\x01y\x1Fz\x0B\x0C")), QStringLiteral("xyz"));
  // U+FFFE and U+FFFF are not XML characters and are dropped. U+FFFD is an ordinary character and
  // is kept.
  EXPECT_EQ(EscapeXml(QString(QChar(0xFFFE)) + QStringLiteral("ok") + QChar(0xFFFF) + QChar(0xFFFD)),
            QStringLiteral("ok") + QChar(0xFFFD));
  EXPECT_EQ(EscapeXml(QString::fromUtf8("Zürich – 日本")), QString::fromUtf8("Zürich – 日本"));
}

// An empty value gives the self-closing form, and every element line ends with CR LF.
TEST(ExportFormat, ElementLineUsesTheEmptyFormForNothingToWrite) {
  EXPECT_EQ(WriteXmlElement(QStringLiteral("State"), QString()), QStringLiteral("<State/>\r\n"));
  // Spaces are removed from the tag name, while the value is escaped.
  EXPECT_EQ(WriteXmlElement(QStringLiteral("Comments And More"), QStringLiteral("a&b")),
            QStringLiteral("<CommentsAndMore>a&amp;b</CommentsAndMore>\r\n"));
  // A value made only of characters XML cannot hold writes nothing.
  EXPECT_EQ(WriteXmlElement(QStringLiteral("x"), QStringLiteral("\x01\x02")), QStringLiteral("<x/>\r\n"));
}

// Traced from the cases: words are joined, with each later word's first letter raised and the
// first word left as typed. "/", "(" and ")" become ".", and a letter after a dot is raised too. A
// blank caption becomes "field" plus the index. A name that would start with a digit, a dot or "_"
// gets a leading "_". Non-ASCII letters become ".".
TEST(ExportFormat, ElementNamesFromCaptionsAreAlwaysValidXmlNames) {
  struct TNameCase {
    const char* Caption;
    int Index;
    const char* Name;
  };
  const TNameCase cases[] = {
      {"Comments and Missing Parts", 28, "CommentsAndMissingParts"},
      {"SKU/Serial Number", 2, "SKU.SerialNumber"},
      {"Price (each)", 5, "Price.Each."},
      {"Date Acquired", 3, "DateAcquired"},
      {"year of issue", 16, "yearOfIssue"},
      {"", 7, "field7"},
      {"   ", 9, "field9"},
      {"1st Owner", 10, "_1stOwner"},
      {"(Grade)", 11, "_.Grade."},
      {"Ölgemälde", 12, "_.lgem.lde"},
      {"_private", 13, "_.private"},  // "_" is no letter for MakeXmlName
  };
  // The caption is streamed, so a failure names its case.
  for (const TNameCase& c : cases)
    EXPECT_EQ(XmlElementName(QString::fromUtf8(c.Caption), c.Index), QString::fromUtf8(c.Name)) << c.Caption;
}

// Each case checks both directions: the text ExportNumberText writes, and that parsing that text
// gives back the same double. Small and large values switch to exponent form with two exponent
// digits, while 0.000001 stays fixed.
TEST(ExportFormat, NumbersArePlainAndReadBackExactly) {
  struct TNumberCase {
    double Value;
    const char* Text;
  };
  const TNumberCase cases[] = {
      {1234.5, "1234.5"}, {0.1, "0.1"},     {3, "3"},           {-2.25, "-2.25"}, {1000000, "1000000"},
      {0, "0"},           {-0.0, "0"},      {1e300, "1e+300"},  {0.000001, "0.000001"},
      {123456789012345.67, "123456789012345.67"}, {2.5e-9, "2.5e-09"},
  };
  for (const TNumberCase& c : cases) {
    EXPECT_EQ(ExportNumberText(c.Value), QByteArray(c.Text)) << c.Text;
    // "0" reads back as +0.0, which compares equal to -0.0, so the negative-zero case passes here
    // as well.
    EXPECT_EQ(QByteArray(c.Text).toDouble(), c.Value) << c.Text;
  }
}

// A midnight time, written with a space or a "T" and with or without milliseconds, is cut to the
// date alone. Any other time is written with a space. Text that is not a date, and empty text,
// pass through unchanged.
TEST(ExportFormat, DatesAreIsoWithATimeOnlyWhenThereIsOne) {
  struct TDateCase {
    const char* Stored;
    const char* Written;
  };
  const TDateCase cases[] = {
      {"1998-03-15", "1998-03-15"},
      {"2010-05-01 00:00:00", "2010-05-01"},
      {"2010-05-01T00:00:00.000", "2010-05-01"},
      {"2010-05-01 14:30:00", "2010-05-01 14:30:00"},
      {"2010-05-01T14:30:00", "2010-05-01 14:30:00"},
      {"someday", "someday"},
      {"", ""},
  };
  for (const TDateCase& c : cases) EXPECT_EQ(ExportDateText(c.Stored), QByteArray(c.Written)) << c.Stored;
}

}  // namespace
