// The report layouts without pixels: how records fall onto pages and where a text of a given
// width goes on its line.
#include <gtest/gtest.h>

#include "data/reports/voReportLayout.h"

namespace {

// Printable sizes with 6.35 mm margins.
constexpr double LetterShort = 215.9 - 12.7, LetterLong = 279.4 - 12.7;
constexpr double A4Short = 210 - 12.7, A4Long = 297 - 12.7;

}  // namespace

TEST(ReportPagination, RecordsFillThePagesAndTheSummaryFollowsTheLastRecord) {
  struct TCase {
    const char* What;
    const TReportLayout& Layout;
    double Height;
    qint64 Records;
    int PerPage;
    qint64 Pages;
  };
  const TCase cases[] = {
      {"basic, no records: one page with the summary", BasicReportLayout(), LetterLong, 0, 4, 1},
      {"basic, a full page and the summary below it", BasicReportLayout(), LetterLong, 4, 4, 1},
      {"basic, five cards", BasicReportLayout(), LetterLong, 5, 4, 2},
      {"basic on A4", BasicReportLayout(), A4Long, 9, 4, 3},
      {"basic on a landscape page", BasicReportLayout(), LetterShort, 4, 3, 2},
      {"tabular, a page short of full", TabularReportLayout(), LetterShort, 33, 36, 1},
      {"tabular, the summary just fits under 34", TabularReportLayout(), LetterShort, 34, 36, 1},
      {"tabular, the summary does not fit under 35", TabularReportLayout(), LetterShort, 35, 36, 2},
      {"tabular, the summary on a page of its own", TabularReportLayout(), LetterShort, 36, 36, 2},
      {"tabular on A4", TabularReportLayout(), A4Short, 35, 35, 2},
      {"tabular, 100,000 items", TabularReportLayout(), LetterShort, 100000, 36, 2778},
  };
  for (const TCase& c : cases) {
    const TReportPagination pages(c.Layout, c.Height, c.Records);
    EXPECT_EQ(pages.RecordsPerPage(), c.PerPage) << c.What;
    EXPECT_EQ(pages.PageCount(), c.Pages) << c.What;
    // Every record is on exactly one page, in order.
    qint64 next = 0;
    for (qint64 page = 1; page <= pages.PageCount(); ++page) {
      EXPECT_EQ(pages.FirstRecordOn(page), next) << c.What << ", page " << page;
      next += pages.RecordsOn(page);
    }
    EXPECT_EQ(next, c.Records) << c.What;
  }
}

TEST(ReportTextPlace, ValuesKeepToTheirColumnsAndCaptionsUseTheFreeRoomBesideThem) {
  struct TCase {
    const char* Element;
    const TReportLayout& Layout;
    double TextWidth;
    double Printable;
    double Left, Width;  // expected
  };
  const TCase cases[] = {
      // A record's value: its column, however long.
      {"ppDBTRText1", TabularReportLayout(), 100, LetterLong, 0, 82.55},
      {"ppDBText5", BasicReportLayout(), 10, LetterShort, 12.7, 50.8},
      // A box reaching past the margin ends there.
      {"ppGrandTotalValueTR", TabularReportLayout(), 10, LetterLong, 234.95, LetterLong - 234.95},
      // A caption may run on to the next element: "Date Acquired" is wider than its box.
      {"ppTBRLabel3", TabularReportLayout(), 20, LetterLong, 165.1, 190.5 - 1 - 165.1},
      // ... but not into a right-aligned text's box, which grows to the left.
      {"ppLabel6", BasicReportLayout(), 70, LetterShort, 67.733, 50.8},
      {"ppTotalCostLabel", BasicReportLayout(), 30, LetterShort, 152.4 - 30, 30},
      {"ppTotalCostLabel", BasicReportLayout(), 40, LetterShort, 67.733 + 50.8 + 1, 152.4 - (67.733 + 50.8 + 1)},
      // A page number too long for the room after it moves left rather than being cut.
      {"ppSystemVariable4", TabularReportLayout(), 30, LetterLong, LetterLong - 30, 30},
      // The caption of the main window has the whole line.
      {"ppReportHeader", BasicReportLayout(), 120, LetterShort, 12.7, LetterShort - 12.7},
  };
  for (const TCase& c : cases) {
    const TReportElement* element = c.Layout.Element(c.Element);
    ASSERT_NE(element, nullptr) << c.Element;
    const TTextPlace place = PlaceText(c.Layout, *element, c.TextWidth, c.Printable);
    EXPECT_NEAR(place.Left, c.Left, 1e-6) << c.Element << " " << c.TextWidth;
    EXPECT_NEAR(place.Width, c.Width, 1e-6) << c.Element << " " << c.TextWidth;
  }
}

TEST(ReportTextPlace, ANarrowerPageDrawsTheColumnsCloserAndKeepsThemOnIt) {
  const TReportLayout& basic = BasicReportLayout();
  EXPECT_DOUBLE_EQ(HorizontalScale(basic, LetterShort), 1.0);
  EXPECT_DOUBLE_EQ(HorizontalScale(basic, LetterLong), 1.0);
  const double scale = HorizontalScale(basic, A4Short);
  EXPECT_NEAR(scale, A4Short / LetterShort, 1e-9);
  for (const TReportElement& element : basic.Elements) {
    if (element.Content == TReportContent::Line) continue;
    const TTextPlace place = PlaceText(basic, element, 1, A4Short);
    EXPECT_GE(place.Left, 0) << element.Name;
    EXPECT_LE(place.Left + place.Width, A4Short + 1e-9) << element.Name;
  }
  const TTextPlace total = PlaceText(basic, *basic.Element("ppTotalCost"), 10, A4Short);
  EXPECT_NEAR(total.Left, 154.517 * scale, 1e-6);
  EXPECT_NEAR(total.Left + total.Width, A4Short, 1e-6);
}
