/*
 * Holds the basic and tabular report layouts as constant element tables built by small helpers,
 * and works out where texts and records go for the renderer. Each helper fills a TReportElement in
 * member order, fixing the band, content and weight for one kind of element. PlaceText first
 * scales a layout's columns to the printable width through HorizontalScale, then finds how wide a
 * text may be drawn on its line. TReportPagination turns a printable height and a record count
 * into pages from the layout's band heights. Layouts and tables live at namespace scope, so the
 * references and spans handed out stay valid.
 */
#include "data/reports/voReportLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using B = TReportBand;
using C = TReportContent;
using F = TReportField;

// LabelIndex, Field and Text keep their defaults, so this helper serves contents that need none of
// them: the main caption, dates, page numbers and sums.
constexpr TReportElement Text(const char* name, B band, C content, double left, double top, double width,
                              double points, bool bold = false, bool right = false) {
  return {name, band, content, left, top, width, points, bold, right};
}
constexpr TReportElement Caption(const char* name, int label, double left, double top, double width, double points) {
  // Detail captions are always bold and left-aligned; label picks which of the 28 captions is
  // printed.
  return {name, B::Detail, C::Caption, left, top, width, points, true, false, label};
}
constexpr TReportElement HeaderCaption(const char* name, int label, double left, double top, double width) {
  return {name, B::Header, C::Caption, left, top, width, 8, true, false, label};
}
constexpr TReportElement Fixed(const char* name, B band, const char* text, double left, double top, double width,
                               double points, bool right) {
  // Fixed texts are always bold; F::Item fills the Field member only so that text can reach Text,
  // which comes after it.
  return {name, band, C::FixedText, left, top, width, points, true, right, 0, F::Item, text};
}
constexpr TReportElement Value(const char* name, F field, double left, double top, double width, double points) {
  return {name, B::Detail, C::Field, left, top, width, points, false, false, 0, field};
}
constexpr TReportElement Line(const char* name, B band, double left, double top, double width) {
  // A line's PointSize is its stroke width, 0.75 here.
  return {name, band, C::Line, left, top, width, 0.75};
}

// The basic report: a card per record.
constexpr TReportElement BasicElements[] = {
    Text("ppReportHeader", B::Header, C::MainCaption, 12.7, 0, 40.217, 10, true),
    Caption("ppLabel1", 1, 12.7, 2.117, 50.8, 10),
    Text("ppRecordNumber", B::Detail, C::RecordNumber, 179.917, 2.117, 21.167, 8),
    Value("ppDBText1", F::Item, 12.7, 8.467, 139.7, 10),
    Caption("ppLabel2", 2, 12.7, 14.817, 139.7, 10),
    Value("ppDBText2", F::SerialNumber, 12.7, 21.167, 139.7, 10),
    Caption("ppLabel3", 3, 12.7, 27.517, 50.8, 10),
    Caption("ppLabel4", 4, 67.733, 27.517, 50.8, 10),
    Value("ppDBText3", F::DateAcquired, 12.7, 33.867, 50.8, 10),
    Value("ppDBText4", F::Qty, 67.733, 33.867, 50.8, 10),
    Caption("ppLabel5", 5, 12.7, 40.217, 50.8, 10),
    Caption("ppLabel6", 6, 67.733, 40.217, 50.8, 10),
    Fixed("ppTotalCostLabel", B::Detail, "Total Cost =", 129.117, 40.217, 23.283, 10, true),
    Value("ppTotalCost", F::TotalCost, 154.517, 40.217, 48.683, 10),
    Value("ppDBText5", F::Price, 12.7, 46.567, 50.8, 10),
    Value("ppDBText6", F::EstimatedValue, 67.733, 46.567, 31.75, 10),
    Fixed("ppTotalEstimatedValueLabel", B::Detail, "Total Estimated Value =", 107.95, 46.567, 44.45, 10, true),
    Value("ppTotalValue", F::TotalValue, 154.517, 46.567, 48.683, 10),
    Line("ppLine1", B::Detail, 12.7, 52.917, 192.617),
    Text("ppSystemVariable2", B::Footer, C::PrintDate, 12.7, 0, 15.61, 10, false, true),
    Text("ppSystemVariable1", B::Footer, C::PageNumber, 182.034, 0, 17.992, 10, false, true),
    Fixed("ppGrandTotalCostLabel", B::Summary, "Grand Total Cost =", 114.3, 2.117, 38.365, 10, true),
    Text("ppGrandTotalCost", B::Summary, C::GrandTotalCost, 154.517, 2.117, 48.683, 10),
    Fixed("ppGrandEstimatedValueLabel", B::Summary, "Grand Total Estimated Value =", 86.784, 8.467, 65.617, 10, true),
    Text("ppGrandTotalEstimatedValue", B::Summary, C::GrandTotalValue, 154.517, 8.467, 50.8, 10),
};

// The tabular report: a line per record.
constexpr TReportElement TabularElements[] = {
    Text("ppTRReportHeader", B::Header, C::MainCaption, 0, 0, 42.333, 10, true),
    HeaderCaption("ppTBRLabel1", 1, 0, 6.35, 14.732),
    HeaderCaption("ppTBRLabel2", 2, 84.667, 6.35, 14.817),
    HeaderCaption("ppTBRLabel3", 3, 165.1, 6.35, 14.732),
    HeaderCaption("ppTBRLabel4", 4, 190.5, 6.35, 14.817),
    Fixed("ppTBRLabel5", B::Header, "Total Cost", 207.434, 6.35, 14.817, 8, false),
    Fixed("ppTBRLabel6", B::Header, "Total Est. Value", 234.95, 6.35, 14.817, 8, false),
    Line("ppLine2", B::Header, 0, 12.7, 268.817),
    Value("ppDBTRText1", F::Item, 0, 0, 82.55, 8),
    Value("ppDBTRText2", F::SerialNumber, 84.667, 0, 80.433, 8),
    Value("ppDBTBText3", F::DateAcquired, 165.1, 0, 17.198, 8),
    Value("ppDBTRText4", F::Qty, 190.5, 0, 14.817, 8),
    Value("ppDBText7", F::TotalCost, 207.434, 0, 25.4, 8),
    Value("ppDBText8", F::TotalValue, 234.95, 0, 31.75, 8),
    Text("ppSystemVariable3", B::Footer, C::PrintDate, 0, 0, 12.7, 8),
    Text("ppSystemVariable4", B::Footer, C::PageNumber, 245.534, 0, 19.315, 8),
    Fixed("ppLabel7", B::Summary, "Grand Total Cost =", 165.1, 2.117, 40.481, 8, true),
    Text("ppGrantTotalCostTR", B::Summary, C::GrandTotalCost, 207.434, 2.117, 50.8, 8),
    Fixed("ppLabel8", B::Summary, "Grand Total Estimated Value =", 182.034, 8.467, 51.594, 8, true),
    Text("ppGrandTotalValueTR", B::Summary, C::GrandTotalValue, 234.95, 8.467, 50.8, 8),
};

// Letter is 215.9 by 279.4 mm; the layouts were drawn for it with 6.35 mm margins.
constexpr double LetterShort = 215.9 - 2 * ReportMarginMm;
// 279.4 − 12.7 = 266.7 mm for the landscape tabular report; LetterShort gives 203.2 mm for the
// portrait basic one.
constexpr double LetterLong = 279.4 - 2 * ReportMarginMm;

// Member order: kind, name, landscape, then header, detail, footer and summary heights in mm,
// design width and elements.
const TReportLayout Basic{TReportKind::Basic, "ppBasicReport", false, 5.556, 56.092, 5.821, 13.229, LetterShort,
                          BasicElements};
const TReportLayout Tabular{TReportKind::Tabular, "ppBasicTabularReport", true, 13.758, 5.027, 4.233, 13.229,
                            LetterLong, TabularElements};

// Elements of one line of a band share their top.
bool SameLine(const TReportElement& a, const TReportElement& b) {
  // Tops less than 1 mm apart count as one line; elements of different bands never share one.
  return a.Band == b.Band && std::abs(a.Top - b.Top) < 1.0;
}

// A record's value, its running number, and the sums keep to their own boxes.
bool KeepsToItsBox(const TReportElement& element) {
  // Elements with these contents are placed only in their own scaled box; all others go through
  // the free-room search in PlaceText.
  switch (element.Content) {
    case C::Field:
    case C::RecordNumber:
    case C::GrandTotalCost:
    case C::GrandTotalValue: return true;
    default: return false;
  }
}

// Room kept free between two texts of a line.
constexpr double Gap = 1.0;

}  // namespace

double TReportLayout::BandHeight(TReportBand band) const {
  switch (band) {
    case B::Header: return HeaderHeight;
    case B::Detail: return DetailHeight;
    case B::Footer: return FooterHeight;
    case B::Summary: return SummaryHeight;
  }
  // Reached only for a value outside the enumeration, which gets zero height.
  return 0;
}

const TReportElement* TReportLayout::Element(const char* name) const {
  // Linear search by exact, case-sensitive name; nullptr when no element has it.
  for (const TReportElement& element : Elements)
    if (std::strcmp(element.Name, name) == 0) return &element;
  return nullptr;
}

const TReportLayout& BasicReportLayout() { return Basic; }

const TReportLayout& TabularReportLayout() { return Tabular; }

// Any kind other than Basic gives the tabular layout.
const TReportLayout& ReportLayout(TReportKind kind) { return kind == TReportKind::Basic ? Basic : Tabular; }

double HorizontalScale(const TReportLayout& layout, double printableWidthMm) {
  // A page as wide as the design or wider, or a width of zero or less, keeps scale 1. A4 portrait
  // is 210 − 12.7 = 197.3 mm wide, which gives 197.3 / 203.2 ≈ 0.971 for the basic report.
  if (printableWidthMm <= 0 || printableWidthMm >= layout.DesignWidth) return 1.0;
  return printableWidthMm / layout.DesignWidth;
}

TTextPlace PlaceText(const TReportLayout& layout, const TReportElement& element, double textWidthMm,
                     double printableWidthMm) {
  const double scale = HorizontalScale(layout, printableWidthMm);
  const double left = element.Left * scale;
  // The scaled box's right edge is also clipped to the printable width.
  const double boxRight = std::min((element.Left + element.Width) * scale, printableWidthMm);
  if (KeepsToItsBox(element)) {
    const double width = std::max(0.0, boxRight - left);
    if (element.RightAligned) {
      const double shown = std::min(textWidthMm, width);
      return {boxRight - shown, shown};
    }
    return {left, width};
  }
  // The free room on the element's line: after the nearest element before it, up to the
  // nearest one after it.
  double roomLeft = 0;
  double roomRight = printableWidthMm;
  for (const TReportElement& other : layout.Elements) {
    // Only text elements of the same band within 1 mm of this one's top limit the room; lines and
    // the element itself take no part.
    if (&other == &element || other.Content == C::Line || !SameLine(other, element)) continue;
    const double otherLeft = other.Left * scale;
    const double otherRight = std::min((other.Left + other.Width) * scale, printableWidthMm);
    if (otherLeft > left) {
      // A right-aligned text after this one grows to the left, up to this one's box.
      const double limit = other.RightAligned ? std::min(otherLeft - Gap, boxRight) : otherLeft - Gap;
      // Take the basic detail line at 40.217 mm, at scale 1 and width 203.2. For ppLabel5 (box
      // right 63.5), ppLabel6 gives 66.733, right-aligned ppTotalCostLabel gives min(128.117,
      // 63.5) = 63.5, and ppTotalCost gives 153.517. So roomRight is 63.5 and the caption keeps
      // its 50.8 mm.
      roomRight = std::min(roomRight, limit);
    } else {
      // An element at or before this one's left moves roomLeft to one gap past its right edge, but
      // never past this element's own left.
      roomLeft = std::max(roomLeft, std::min(otherRight + Gap, left));
    }
  }
  if (element.RightAligned) {
    const double right = std::max(boxRight, left);
    // For ppTotalCostLabel (box 129.117 to 152.4), ppLabel6 sets roomLeft to 119.533. A 30 mm text
    // starts at 122.4. A 40 mm text starts at 119.533 and gets 32.867 mm, so it is cut.
    const double from = std::max(roomLeft, right - textWidthMm);
    return {from, right - from};
  }
  // Keeps the width from going negative when a neighbour starts within one gap after this
  // element's left.
  roomRight = std::max(roomRight, left);
  // A caption stays above its value; only the date and the page number may move left.
  const bool mayMove = element.Content == C::PageNumber || element.Content == C::PrintDate;
  if (left + textWidthMm <= roomRight || !mayMove) return {left, roomRight - left};
  // The date or page number slides left just enough to fit, but not before roomLeft; if it still
  // doesn't fit, its width is cut to roomRight − roomLeft.
  const double from = std::max(roomLeft, roomRight - textWidthMm);
  return {from, roomRight - from};
}

TReportPagination::TReportPagination(const TReportLayout& layout, double printableHeightMm, qint64 records)
    : RecordCount(std::max<qint64>(0, records)) {
  const double body = printableHeightMm - layout.HeaderHeight - layout.FooterHeight;
  // The epsilon keeps an exact multiple from losing a row to rounding, and at least one record
  // goes on each page. On Letter portrait, 266.7 − 5.556 − 5.821 = 255.323 mm, and 255.323 /
  // 56.092 ≈ 4.55, so four basic cards fit per page.
  PerPage = std::max(1, int(std::floor(body / layout.DetailHeight + 1e-9)));
  // Ceiling division with at least one page, so zero records still print one page; 10 records at 4
  // per page give 3 pages.
  Pages = std::max<qint64>(1, (RecordCount + PerPage - 1) / PerPage);
  const qint64 onLast = RecordCount - (Pages - 1) * PerPage;
  // If the last page's records plus the summary don't fit, the summary gets a page of its own.
  // With 10 records, 2 × 56.092 + 13.229 = 125.413 mm fits, so there are still 3 pages. Zero
  // records never add a page.
  if (onLast * layout.DetailHeight + layout.SummaryHeight > body + 1e-9 && RecordCount > 0) ++Pages;
}

qint64 TReportPagination::FirstRecordOn(qint64 page) const {
  // Page 3 of that example starts at record 8; pages below 1 are treated as page 1, and a
  // summary-only page gives RecordCount.
  return std::min(RecordCount, std::max<qint64>(0, page - 1) * PerPage);
}

int TReportPagination::RecordsOn(qint64 page) const {
  if (page < 1 || page > Pages) return 0;
  // Page 3 holds min(4, 10 − 8) = 2 records; a page of its own for the summary holds none.
  return int(std::min<qint64>(PerPage, RecordCount - FirstRecordOn(page)));
}
