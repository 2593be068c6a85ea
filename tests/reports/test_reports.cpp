// The two reports of a coin folder as the user runs them, read back from the PDF they save:
// what is printed, where (against the layout's millimetres), on which page, in what order.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QProcess>
#include <QToolButton>

#include "base/voCommon.h"
#include "reports/ReportsFixture.h"
#include "widgets/voPrintSetup.h"

namespace {

// Each placed text may stand this far from its expected spot on each axis separately. Every
// expected position adds Margin, which is half the 12.7 mm the layouts take off each sheet
// dimension.
constexpr double Tolerance = 0.5;  // mm
constexpr double Margin = 6.35;

// An element expected on a page: its text and where the Part's table puts it (mm from the
// sheet's top left: the margin plus the band's top plus the element's own).
struct TExpected {
  // Used only in failure messages; several entries share a name, such as ppRecordNumber once per
  // card.
  const char* Name;
  QString Text;
  double Left;  // left edge; for a right-aligned element its box's right edge
  // Compared with the found text box's YMin in millimetres, so this is the text's top, not its
  // baseline.
  double Top;
  // When set, the text box's XMax is measured against Left instead of its XMin.
  bool RightAligned = false;
};

// The text stands on the page with its edge and top where expected; of several places it
// stands, the nearest one counts.
void ExpectPlaced(const TPdfPage& page, const TExpected& e) {
  // All occurrences of the phrase are returned. The ASSERT only ends this helper, so the caller
  // goes on to check its other entries.
  const QList<TPdfWord> found = FindPhrases(page, e.Text);
  ASSERT_FALSE(found.isEmpty()) << e.Name << ": \"" << e.Text.toStdString() << "\" not on the page: "
                                << PageText(page).toStdString();
  // PDF boxes are in points; dividing by PointsPerMm gives millimetres to match the layout
  // figures.
  const auto edge = [&](const TPdfWord& box) { return (e.RightAligned ? box.XMax : box.XMin) / PointsPerMm; };
  // Distance in millimetres between the measured edge and top and the expected corner. It picks
  // among repeats: "$0.00", for example, stands three times on one card line.
  const auto distance = [&](const TPdfWord& box) {
    return std::hypot(edge(box) - e.Left, box.YMin / PointsPerMm - e.Top);
  };
  // The list is known to be non-empty here. On equal distances min_element keeps the earlier box.
  const TPdfWord& box = *std::min_element(found.begin(), found.end(), [&](const TPdfWord& a, const TPdfWord& b) {
    return distance(a) < distance(b);
  });
  // The nearest box must still be within Tolerance on each axis; being nearest alone is not
  // enough.
  const double x = edge(box);
  EXPECT_NEAR(x, e.Left, Tolerance) << e.Name << " \"" << e.Text.toStdString() << "\"";
  EXPECT_NEAR(box.YMin / PointsPerMm, e.Top, Tolerance) << e.Name << " \"" << e.Text.toStdString() << "\"";
}

}  // namespace

TEST_F(ReportsTest, BasicReportPrintsACardPerCoinWithItsCaptionsMoneyAndNumberWherePlaced) {
  // Six coins make four cards on the first Letter page and two on the second. The summary then
  // follows on that second page.
  AddCoins(6);
  OpenFolder(QStringLiteral("Coins"));
  // The header prints the main window's title, so the title is read before the report runs.
  const QString title = Main->windowTitle();
  // The callback checks the preview's page indicator before the report is saved as PDF.
  const QList<TPdfPage> pages = ReportPages(TCommand::BasicReport, [](TReportPreview& preview) {
    EXPECT_EQ(preview.PageText(), QStringLiteral("Page 1 of 2"));
  });
  ASSERT_EQ(pages.size(), 2);
  // Pt turns millimetres into points; portrait Letter is 215.9 by 279.4 mm.
  EXPECT_NEAR(pages[0].Width, Pt(215.9), 0.5);
  EXPECT_NEAR(pages[0].Height, Pt(279.4), 0.5);

  // Four cards on the first page, two on the second; each with the six Coins captions.
  for (const QString& caption : {QStringLiteral("Series"), QStringLiteral("Year"), QStringLiteral("Date Acquired"),
                                 QStringLiteral("Quantity"), QStringLiteral("Price (each)"),
                                 QStringLiteral("Est. Value (ea)"), QStringLiteral("Total Cost ="),
                                 QStringLiteral("Total Estimated Value =")}) {
    // Every card prints each caption once, so the counts follow the cards per page.
    EXPECT_EQ(FindPhrases(pages[0], caption).size(), 4) << caption.toStdString();
    EXPECT_EQ(FindPhrases(pages[1], caption).size(), 2) << caption.toStdString();
  }

  // card(i) is the top of the i-th card band: margin plus a 5.556 mm header band plus i cards of
  // 56.092 mm. For example, card(1) = 6.35 + 5.556 + 56.092 = 67.998 mm.
  const double header = Margin;
  const auto card = [](int i) { return Margin + 5.556 + i * 56.092; };
  // The footer band is 5.821 mm tall, standing on the bottom margin: 279.4 − 6.35 − 5.821 =
  // 267.229 mm.
  const double footer = 279.4 - Margin - 5.821;
  // The date variable prints today, so the expected text is built from the clock the same way.
  const QString today = ShortDateText(QDate::currentDate());
  const TPdfPage& first = pages[0];
  // Right-aligned entries give box left plus width, i.e. the right edge. For example, 129.117 +
  // 23.283 = 152.4 for "Total Cost =".
  const TExpected firstPage[] = {
      {"ppReportHeader", title, Margin + 12.7, header},
      {"ppLabel1", QStringLiteral("Series"), Margin + 12.7, card(0) + 2.117},
      {"ppRecordNumber", QStringLiteral("1"), Margin + 179.917, card(0) + 2.117},
      {"ppDBText1", QStringLiteral("Morgan Dollar"), Margin + 12.7, card(0) + 8.467},
      {"ppLabel2", QStringLiteral("Year"), Margin + 12.7, card(0) + 14.817},
      {"ppDBText2", QStringLiteral("1881-S"), Margin + 12.7, card(0) + 21.167},
      {"ppLabel3", QStringLiteral("Date Acquired"), Margin + 12.7, card(0) + 27.517},
      {"ppLabel4", QStringLiteral("Quantity"), Margin + 67.733, card(0) + 27.517},
      {"ppDBText3", QStringLiteral("5/1/2010"), Margin + 12.7, card(0) + 33.867},
      {"ppDBText4", QStringLiteral("2"), Margin + 67.733, card(0) + 33.867},
      {"ppLabel5", QStringLiteral("Price (each)"), Margin + 12.7, card(0) + 40.217},
      {"ppLabel6", QStringLiteral("Est. Value (ea)"), Margin + 67.733, card(0) + 40.217},
      {"ppTotalCostLabel", QStringLiteral("Total Cost ="), Margin + 129.117 + 23.283, card(0) + 40.217, true},
      {"ppTotalCost", QStringLiteral("$25.00"), Margin + 154.517, card(0) + 40.217},
      {"ppDBText5", QStringLiteral("$12.50"), Margin + 12.7, card(0) + 46.567},
      {"ppDBText6", QStringLiteral("$20.00"), Margin + 67.733, card(0) + 46.567},
      {"ppTotalEstimatedValueLabel", QStringLiteral("Total Estimated Value ="), Margin + 107.95 + 44.45,
       card(0) + 46.567, true},
      {"ppTotalValue", QStringLiteral("$40.00"), Margin + 154.517, card(0) + 46.567},
      // The second card: 1234.567 as money, numbered 2.
      {"ppRecordNumber", QStringLiteral("2"), Margin + 179.917, card(1) + 2.117},
      {"ppDBText5", QStringLiteral("$1,234.57"), Margin + 12.7, card(1) + 46.567},
      {"ppTotalCost", QStringLiteral("$1,234.57"), Margin + 154.517, card(1) + 40.217},
      // The third: a price of 0 and no estimated value.
      {"ppDBText5", QStringLiteral("$0.00"), Margin + 12.7, card(2) + 46.567},
      {"ppTotalCost", QStringLiteral("$0.00"), Margin + 154.517, card(2) + 40.217},
      {"ppTotalValue", QStringLiteral("$0.00"), Margin + 154.517, card(2) + 46.567},
      {"ppRecordNumber", QStringLiteral("4"), Margin + 179.917, card(3) + 2.117},
      {"ppSystemVariable2", today, Margin + 12.7 + 15.61, footer, true},
      {"ppSystemVariable1", QStringLiteral("Page 1 of 2"), Margin + 182.034 + 17.992, footer, true},
  };
  for (const TExpected& e : firstPage) ExpectPlaced(first, e);
  // A missing estimated value prints nothing: the third card's value line holds only its price
  // and the two totals' texts.
  EXPECT_EQ(FindPhrases(first, QStringLiteral("$0.00")).size(), 3);

  // With two cards on the page, the summary band starts where a third card would: card(2) = 124.09
  // mm.
  const TPdfPage& second = pages[1];
  // The grand totals here are 25 + 1234.567 + 0 + 3 coins at 1 = 1262.567, shown as $1,262.57. The
  // values are 40 + 1500 + 0 + 3 at 2 = 1546.
  const double summary = card(2);
  const TExpected secondPage[] = {
      {"ppReportHeader", title, Margin + 12.7, header},
      {"ppRecordNumber", QStringLiteral("5"), Margin + 179.917, card(0) + 2.117},
      {"ppRecordNumber", QStringLiteral("6"), Margin + 179.917, card(1) + 2.117},
      {"ppDBText1", QStringLiteral("Coin 6"), Margin + 12.7, card(1) + 8.467},
      {"ppGrandTotalCostLabel", QStringLiteral("Grand Total Cost ="), Margin + 114.3 + 38.365, summary + 2.117, true},
      {"ppGrandTotalCost", QStringLiteral("$1,262.57"), Margin + 154.517, summary + 2.117},
      {"ppGrandEstimatedValueLabel", QStringLiteral("Grand Total Estimated Value ="), Margin + 86.784 + 65.617,
       summary + 8.467, true},
      {"ppGrandTotalEstimatedValue", QStringLiteral("$1,546.00"), Margin + 154.517, summary + 8.467},
      {"ppSystemVariable1", QStringLiteral("Page 2 of 2"), Margin + 182.034 + 17.992, footer, true},
  };
  for (const TExpected& e : secondPage) ExpectPlaced(second, e);
  // The summary is printed after the last record only, never on earlier pages.
  EXPECT_TRUE(FindPhrases(first, QStringLiteral("Grand Total Cost =")).isEmpty());
  // No two words on a page may overlap.
  for (const TPdfPage& page : pages) ExpectNoOverlap(page, QStringLiteral("basic report"));
}

TEST_F(ReportsTest, TabularReportPrintsALinePerCoinUnderTheFolderCaptions) {
  // Forty coins give 36 lines on the first landscape page. Coins 37 to 40 and the summary then
  // stand on the second page.
  AddCoins(40);
  OpenFolder(QStringLiteral("Coins"));
  const QString title = Main->windowTitle();
  const QList<TPdfPage> pages = ReportPages(TCommand::BasicReportTabular);
  // 36 lines fit a landscape Letter page; the last four and the summary make the second.
  ASSERT_EQ(pages.size(), 2);
  // Landscape Letter: the width and height are swapped from the basic report.
  EXPECT_NEAR(pages[0].Width, Pt(279.4), 0.5);
  EXPECT_NEAR(pages[0].Height, Pt(215.9), 0.5);

  // The column captions sit 6.35 mm below the margin.
  const double captions = Margin + 6.35;
  // line(i) is the top of the i-th record line, 5.027 mm apart. For example, line(35) = 6.35 +
  // 13.758 + 175.945 = 196.053 mm for the 36th coin.
  const auto line = [](int i) { return Margin + 13.758 + i * 5.027; };
  // 215.9 − 6.35 − 4.233 = 205.317 mm, the top of the footer band.
  const double footer = 215.9 - Margin - 4.233;
  // Title, captions and footer repeat on every page, so both pages are checked against the same
  // list.
  for (int p = 0; p < 2; ++p) {
    const TExpected heads[] = {
        {"ppTRReportHeader", title, Margin, Margin},
        {"ppTBRLabel1", QStringLiteral("Series"), Margin, captions},
        {"ppTBRLabel2", QStringLiteral("Year"), Margin + 84.667, captions},
        {"ppTBRLabel3", QStringLiteral("Date Acquired"), Margin + 165.1, captions},
        {"ppTBRLabel4", QStringLiteral("Quantity"), Margin + 190.5, captions},
        {"ppTBRLabel5", QStringLiteral("Total Cost"), Margin + 207.434, captions},
        {"ppTBRLabel6", QStringLiteral("Total Est. Value"), Margin + 234.95, captions},
        {"ppSystemVariable3", ShortDateText(QDate::currentDate()), Margin, footer},
        {"ppSystemVariable4", QStringLiteral("Page %1 of 2").arg(p + 1), Margin + 245.534, footer},
    };
    for (const TExpected& e : heads) ExpectPlaced(pages[p], e);
    ExpectNoOverlap(pages[p], QStringLiteral("tabular report"));
  }
  // Record lines are checked on the first page only; "Coin 36" on line(35) is its last line.
  const TExpected rows[] = {
      {"ppDBTRText1", QStringLiteral("Morgan Dollar"), Margin, line(0)},
      {"ppDBTRText2", QStringLiteral("1881-S"), Margin + 84.667, line(0)},
      {"ppDBTBText3", QStringLiteral("5/1/2010"), Margin + 165.1, line(0)},
      {"ppDBTRText4", QStringLiteral("2"), Margin + 190.5, line(0)},
      {"ppDBText7", QStringLiteral("$25.00"), Margin + 207.434, line(0)},
      {"ppDBText8", QStringLiteral("$40.00"), Margin + 234.95, line(0)},
      {"ppDBText7", QStringLiteral("$1,234.57"), Margin + 207.434, line(1)},
      {"ppDBText8", QStringLiteral("$1,500.00"), Margin + 234.95, line(1)},
      {"ppDBText7", QStringLiteral("$0.00"), Margin + 207.434, line(2)},
      {"ppDBTRText1", QStringLiteral("Coin 36"), Margin, line(35)},
  };
  for (const TExpected& e : rows) ExpectPlaced(pages[0], e);
  // 25 + 1234.567 + 0 + 37 coins at 1, and 40 + 1500 + 0 + 37 at 2.
  const TExpected summary[] = {
      {"ppDBTRText1", QStringLiteral("Coin 40"), Margin, line(3)},
      {"ppLabel7", QStringLiteral("Grand Total Cost ="), Margin + 165.1 + 40.481, line(4) + 2.117, true},
      {"ppGrantTotalCostTR", QStringLiteral("$1,296.57"), Margin + 207.434, line(4) + 2.117},
      {"ppLabel8", QStringLiteral("Grand Total Estimated Value ="), Margin + 182.034 + 51.594, line(4) + 8.467, true},
      {"ppGrandTotalValueTR", QStringLiteral("$1,614.00"), Margin + 234.95, line(4) + 8.467},
  };
  for (const TExpected& e : summary) ExpectPlaced(pages[1], e);
}

TEST_F(ReportsTest, AnEmptyFolderPrintsOnePageWithZeroTotals) {
  // No coins are added, so the folder has no records.
  OpenFolder(QStringLiteral("Coins"));
  // Both reports must behave alike: one page that holds only the header, footer and summary.
  for (TCommand report : {TCommand::BasicReport, TCommand::BasicReportTabular}) {
    const QList<TPdfPage> pages = ReportPages(report);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(FindPhrase(pages[0], QStringLiteral("Page 1 of 1")));
    // NextOnLine gives the text that follows the caption on its line, so this checks the amount
    // printed beside it.
    EXPECT_EQ(NextOnLine(pages[0], QStringLiteral("Grand Total Cost =")), QStringLiteral("$0.00"));
    EXPECT_EQ(NextOnLine(pages[0], QStringLiteral("Grand Total Estimated Value =")), QStringLiteral("$0.00"));
  }
}
