#pragma once
// The two reports of a folder as data: their bands and the elements on them, in millimetres
// from the left margin and from the top of the band, with the font size and weight of each
// text. One renderer draws either layout on any paint device, so what is placed where can be
// checked against this table.
#include <QString>
#include <QtGlobal>
#include <span>

enum class TReportKind { Basic, Tabular };

enum class TReportBand { Header, Detail, Footer, Summary };

// What an element shows.
enum class TReportContent {
  MainCaption,      // the main window's caption at the time of printing
  Caption,          // the caption of a label of the folder's label set (LabelIndex)
  FixedText,        // Text
  Field,            // a value of the record (Field)
  RecordNumber,     // 1, 2, 3, ... in print order
  PrintDate,        // the date of printing
  PageNumber,       // "Page 2 of 5"
  GrandTotalCost,   // the sum of the records' total costs
  GrandTotalValue,  // the sum of the records' total estimated values
  Line,             // a horizontal line; PointSize is its width
};

// The values of a record a report prints, as texts (see ReportRowTexts).
enum class TReportField { Item, SerialNumber, DateAcquired, Qty, Price, EstimatedValue, TotalCost, TotalValue };
inline constexpr int ReportFieldCount = 8;

struct TReportElement {
  const char* Name;
  TReportBand Band;
  TReportContent Content;
  double Left;   // mm from the left margin
  double Top;    // mm from the top of the band
  double Width;  // mm
  double PointSize;
  bool Bold = false;
  bool RightAligned = false;
  int LabelIndex = 0;                           // Caption: 1 to 28
  TReportField Field = TReportField::Item;      // Field
  const char* Text = nullptr;                   // FixedText
};

struct TReportLayout {
  TReportKind Kind;
  const char* Name;
  bool Landscape;
  // Band heights in mm.
  double HeaderHeight;
  double DetailHeight;
  double FooterHeight;
  double SummaryHeight;
  // The width the elements were placed for: the printable width of a Letter sheet in the
  // report's orientation with 6.35 mm margins. A narrower page draws the columns closer.
  double DesignWidth;
  std::span<const TReportElement> Elements;

  double BandHeight(TReportBand band) const;
  const TReportElement* Element(const char* name) const;
};

const TReportLayout& BasicReportLayout();
const TReportLayout& TabularReportLayout();
const TReportLayout& ReportLayout(TReportKind kind);

// The margin every report page has on each side, in mm.
inline constexpr double ReportMarginMm = 6.35;

// How much narrower than the layout a page draws its columns: 1 on a page as wide as the
// layout's or wider, less on a narrower one (A4 portrait), so every column stays on the sheet.
double HorizontalScale(const TReportLayout& layout, double printableWidthMm);

// Where a text goes on its line, in mm from the left margin, and how wide it may be drawn; a
// wider text is cut there with an ellipsis. A record's value keeps to its own column. A
// caption, a date or a page number may use the free room beside it up to the next element on
// its line (or the margin); a right-aligned one grows to the left, and a left-aligned date or
// page number that does not fit moves left into the room before it.
struct TTextPlace {
  double Left = 0;
  double Width = 0;
};
TTextPlace PlaceText(const TReportLayout& layout, const TReportElement& element, double textWidthMm,
                     double printableWidthMm);

// How the records of a report fall onto its pages. The header band opens every page and the
// footer band closes it; the detail bands fill what lies between; the summary band follows the
// last record, on a page of its own when it does not fit below it.
class TReportPagination {
public:
  TReportPagination() = default;
  TReportPagination(const TReportLayout& layout, double printableHeightMm, qint64 records);

  qint64 Records() const { return RecordCount; }
  qint64 PageCount() const { return Pages; }
  int RecordsPerPage() const { return PerPage; }
  // 0-based index of the first record on a page (pages count from 1).
  qint64 FirstRecordOn(qint64 page) const;
  int RecordsOn(qint64 page) const;
  bool SummaryOn(qint64 page) const { return page == Pages; }

private:
  qint64 RecordCount = 0;
  qint64 Pages = 1;
  int PerPage = 1;
};
