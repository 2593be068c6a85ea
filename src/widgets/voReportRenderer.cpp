/*
 * Draws report pages on any paint device. The constructor measures the job page's printable area
 * in millimetres and paginates the records against its height. DrawPage turns millimetre positions
 * into device units through the device's logical DPI and lays out each band's elements in turn.
 * PageImage paints one page onto a white image. RenderReport walks a range of pages on a printer
 * or PDF writer, reading rows in runs of several pages and counting progress per page.
 * WriteReportPdf wraps RenderReport in a QSaveFile, so the target file changes only when every
 * page was written.
 */
#include "widgets/voReportRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "base/voProgress.h"
#include "data/items/voTotals.h"

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;

// Device units per millimetre on the painter's device.
double DotsPerMm(const QPainter& painter) { return painter.device()->logicalDpiX() / MmPerInch; }

// An empty family keeps the default QFont. Only the size and weight come from the element; italic
// and underline are switched off explicitly.
QFont ElementFont(const TReportTexts& texts, const TReportElement& element) {
  QFont font = texts.FontFamily.isEmpty() ? QFont() : QFont(texts.FontFamily);
  font.setPointSizeF(element.PointSize);
  font.setBold(element.Bold);
  font.setItalic(false);
  font.setUnderline(false);
  return font;
}

// Records are read in runs of several pages, so a long report makes few queries.
constexpr int PagesPerRead = 16;

}  // namespace

// The printable size is taken once, in millimetres, and the pagination fits its height. With no
// Data, zero records are paginated.
TReportRenderer::TReportRenderer(TReportJob job) : Report(std::move(job)) {
  const QRectF printable = Report.Page.paintRect(QPageLayout::Millimeter);
  PrintableWidth = printable.width();
  PrintableHeight = printable.height();
  Pagination = TReportPagination(*Report.Layout, PrintableHeight, Report.Data ? Report.Data->Records() : 0);
}

// The span views Data->Keys without copying, so it lasts only as long as the job's data.
// Pagination gives the first index and the count; with no Data the result is empty.
std::span<const qint64> TReportRenderer::KeysOn(qint64 page) const {
  if (!Report.Data) return {};
  const qint64 first = Pagination.FirstRecordOn(page);
  const int count = Pagination.RecordsOn(page);
  return std::span<const qint64>(Report.Data->Keys).subspan(size_t(first), size_t(count));
}

QString TReportRenderer::PageText(qint64 page) const {
  return QStringLiteral("Page %1 of %2").arg(page).arg(Pagination.PageCount());
}

QString TReportRenderer::ElementText(const TReportElement& element, qint64 page, int recordOnPage,
                                     const TReportRow* row) const {
  switch (element.Content) {
    case TReportContent::MainCaption: return Report.Texts.MainCaption;
    // LabelIndex counts from 1. value() gives an empty string for an index outside the list, and
    // DrawPage then draws nothing for the element.
    case TReportContent::Caption: return Report.Texts.Captions.value(element.LabelIndex - 1);
    case TReportContent::FixedText: return QString::fromUtf8(element.Text);
    case TReportContent::Field: return row ? row->Text(element.Field) : QString();
    // Record numbers run across the whole report from 1: the third record (recordOnPage 2) on a
    // page whose first record index is 40 prints 43.
    case TReportContent::RecordNumber: return QString::number(Pagination.FirstRecordOn(page) + recordOnPage + 1);
    case TReportContent::PrintDate: return Report.Texts.PrintDate;
    case TReportContent::PageNumber: return PageText(page);
    case TReportContent::GrandTotalCost: return MoneyText(Report.Data ? Report.Data->GrandTotalCost : 0);
    case TReportContent::GrandTotalValue: return MoneyText(Report.Data ? Report.Data->GrandTotalValue : 0);
    // A line has no text; DrawPage draws lines itself before it asks for any text.
    case TReportContent::Line: return {};
  }
  // Reached only for a Content value outside the listed cases.
  return {};
}

void TReportRenderer::DrawPage(QPainter& painter, QPointF origin, qint64 page, std::span<const TReportRow> rows) const {
  const TReportLayout& layout = *Report.Layout;
  const double dpm = DotsPerMm(painter);
  // Horizontal positions and widths are multiplied by this scale before conversion; vertical
  // positions are not.
  const double scale = HorizontalScale(layout, PrintableWidth);
  // The save and restore keep this page's pen and font changes out of the caller's painter.
  painter.save();
  painter.setPen(Qt::black);

  // Fonts and their metrics on this device, made once a page rather than once a text.
  std::vector<QFont> fonts;
  // The metrics are made on the painter's device, so widths come out in the same device units as
  // positions times dpm. Both vectors are indexed in step with layout.Elements.
  std::vector<QFontMetricsF> metrics;
  fonts.reserve(layout.Elements.size());
  metrics.reserve(layout.Elements.size());
  for (const TReportElement& element : layout.Elements) {
    fonts.push_back(ElementFont(Report.Texts, element));
    metrics.emplace_back(fonts.back(), painter.device());
  }
  QPen linePen(Qt::black);
  linePen.setCapStyle(Qt::FlatCap);

  // An element's place is the band's top plus its own Top, both in millimetres, converted to
  // device units below the origin.
  const auto drawBand = [&](TReportBand band, double bandTop, int recordOnPage, const TReportRow* row) {
    for (size_t i = 0; i < layout.Elements.size(); ++i) {
      const TReportElement& element = layout.Elements[i];
      if (element.Band != band) continue;
      const double top = origin.y() + (bandTop + element.Top) * dpm;
      if (element.Content == TReportContent::Line) {
        const double left = element.Left * scale;
        // The end of a line is cut at the printable width, so a scaled line never runs into the
        // right margin.
        const double right = std::min((element.Left + element.Width) * scale, PrintableWidth);
        // PointSize gives the line's thickness in points. One point is 25.4/72 ≈ 0.353 mm, so at
        // 600 dpi (dpm ≈ 23.6) the pen is about 8.3 device units wide.
        linePen.setWidthF(element.PointSize / PointsPerInch * MmPerInch * dpm);
        painter.setPen(linePen);
        painter.drawLine(QPointF(origin.x() + left * dpm, top), QPointF(origin.x() + right * dpm, top));
        // The pen goes back to plain black so that later texts are not drawn with a line's width.
        painter.setPen(Qt::black);
        continue;
      }
      const QString text = ElementText(element, page, recordOnPage, row);
      if (text.isEmpty()) continue;
      const QFontMetricsF& measure = metrics[i];
      const double textWidth = measure.horizontalAdvance(text);
      // PlaceText works in millimetres, so the text width is divided by dpm here and the place's
      // width is multiplied back.
      const TTextPlace place = PlaceText(layout, element, textWidth / dpm, PrintableWidth);
      const double room = place.Width * dpm;
      // Rounding of the room must not cut a text that was placed to fit it.
      const bool fits = textWidth <= room + 0.5;
      // Otherwise the text is cut on the right with an ellipsis to the room's width. An empty
      // result draws nothing.
      const QString shown = fits ? text : measure.elidedText(text, Qt::ElideRight, room);
      if (shown.isEmpty()) continue;
      const double shownWidth = fits ? textWidth : measure.horizontalAdvance(shown);
      const double left = origin.x() + place.Left * dpm;
      // A right-aligned text ends at the room's right edge: with a room of 200 units and a shown
      // width of 150, x is left + 50.
      const double x = element.RightAligned ? left + room - shownWidth : left;
      painter.setFont(fonts[i]);
      // The box's top is the top of the line: the baseline sits one ascent below it.
      painter.drawText(QPointF(x, top + measure.ascent()), shown);
    }
  };

  // The header starts at the top, and details follow from HeaderHeight at one DetailHeight each.
  // The summary comes after the last detail only on the page the pagination marks. The footer is
  // held to the bottom of the printable area however many records the page has.
  drawBand(TReportBand::Header, 0, 0, nullptr);
  double y = layout.HeaderHeight;
  const int records = Pagination.RecordsOn(page);
  for (int i = 0; i < records; ++i) {
    // A record with no supplied row still gets its band, with a null row, so its fields print
    // empty.
    drawBand(TReportBand::Detail, y, i, size_t(i) < rows.size() ? &rows[size_t(i)] : nullptr);
    y += layout.DetailHeight;
  }
  if (Pagination.SummaryOn(page)) drawBand(TReportBand::Summary, y, 0, nullptr);
  drawBand(TReportBand::Footer, PrintableHeight - layout.FooterHeight, 0, nullptr);
  painter.restore();
}

// The image covers the whole sheet, with the printable area offset by the margins. For A4 at 96
// dpi, dpm ≈ 3.78, and the 210 mm width gives 794 pixels.
QImage TReportRenderer::PageImage(qint64 page, std::span<const TReportRow> rows, double dpi) const {
  const QRectF sheet = Report.Page.fullRect(QPageLayout::Millimeter);
  const QRectF printable = Report.Page.paintRect(QPageLayout::Millimeter);
  const double dpm = dpi / MmPerInch;
  QImage image(QSize(int(std::lround(sheet.width() * dpm)), int(std::lround(sheet.height() * dpm))),
               QImage::Format_RGB32);
  // Setting the dots per metre makes the image's logical DPI equal `dpi`, so DotsPerMm in DrawPage
  // gives the same dpm as here.
  image.setDotsPerMeterX(int(std::lround(dpm * 1000)));
  image.setDotsPerMeterY(int(std::lround(dpm * 1000)));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawPage(painter, QPointF(printable.left() * dpm, printable.top() * dpm), page, rows);
  return image;
}

TRenderOutcome RenderReport(const TReportRenderer& renderer, TDatabase& database, QPagedPaintDevice& device,
                            TProgress& progress, qint64 from, qint64 to) {
  TRenderOutcome outcome;
  if (!renderer.Job().Data) {
    outcome.Error = QStringLiteral("The report has no records to print.");
    return outcome;
  }
  const qint64 pages = renderer.Pages().PageCount();
  // The range is held inside the report. With 12 pages, from 0 and to 20 give pages 1 to 12, and
  // to 0 also means the last page.
  from = std::clamp<qint64>(from, 1, pages);
  to = to <= 0 ? pages : std::clamp<qint64>(to, from, pages);
  progress.SetTotal(to - from + 1);

  QPainter painter;
  if (!painter.begin(&device)) {
    outcome.Error = QStringLiteral("The report could not be started on the printer or file.");
    return outcome;
  }
  // readTo at -1 makes the first page always trigger a read.
  qint64 readFrom = 0, readTo = -1;  // the pages whose rows `rows` holds
  std::vector<TReportRow> run;
  for (qint64 page = from; page <= to; ++page) {
    if (page > readTo) {
      readFrom = page;
      // A run covers up to PagesPerRead pages but stops at `to`. With pages 1 to 40, reads happen
      // at pages 1, 17 and 33, and the last run covers pages 33 to 40.
      readTo = std::min(to, page + PagesPerRead - 1);
      const qint64 first = renderer.Pages().FirstRecordOn(readFrom);
      // `last` is one past the last record index of readTo, so the keys cover every record on the
      // run's pages.
      const qint64 last = renderer.Pages().FirstRecordOn(readTo) + renderer.Pages().RecordsOn(readTo);
      const std::span<const qint64> keys =
          std::span<const qint64>(renderer.Job().Data->Keys).subspan(size_t(first), size_t(last - first));
      // On a failed read the painter is ended and the outcome returns not Ok, carrying whatever
      // error the read left in it.
      if (!ReadReportRows(database, keys, run, outcome.Error)) {
        painter.end();
        return outcome;
      }
    }
    // The page's rows start at this offset within `run`, counted from the first record of
    // readFrom.
    const qint64 offset = renderer.Pages().FirstRecordOn(page) - renderer.Pages().FirstRecordOn(readFrom);
    const std::span<const TReportRow> onPage =
        std::span<const TReportRow>(run).subspan(size_t(offset), size_t(renderer.Pages().RecordsOn(page)));
    // begin() already opened the first page, so newPage is called only between pages.
    if (page > from && !device.newPage()) {
      outcome.Error = QStringLiteral("A new page could not be started on the printer or file.");
      painter.end();
      return outcome;
    }
    // The origin is (0,0): on this device, painting starts at the top left of the printable area
    // of its page layout.
    renderer.DrawPage(painter, QPointF(0, 0), page, onPage);
    ++outcome.Pages;
    // Step receives the count of pages drawn so far; false means the user cancelled.
    if (!progress.Step(outcome.Pages)) {
      outcome.Cancelled = true;
      // A printer drops the pages already sent rather than print half a report.
      if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
      painter.end();
      return outcome;
    }
  }
  // Ending the painter finishes the output and can fail, so its result decides whether the run is
  // Ok.
  if (!painter.end()) {
    outcome.Error = QStringLiteral("The report could not be finished on the printer or file.");
    return outcome;
  }
  outcome.Ok = true;
  return outcome;
}

TRenderOutcome WriteReportPdf(const TReportRenderer& renderer, TDatabase& database, const QString& path,
                              TProgress& progress) {
  TRenderOutcome outcome;
  // Written beside the target and renamed into place, so a cancelled or failed run leaves
  // whatever file was there before.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    outcome.Error = QStringLiteral("The PDF file \"%1\" could not be written: %2").arg(path, file.errorString());
    return outcome;
  }
  {
    // The writer lives in its own block, so it is gone before the file is committed or cancelled.
    QPdfWriter writer(&file);
    // At 1200 dpi one millimetre is about 47.2 device units.
    writer.setResolution(PdfResolution);
    writer.setPageLayout(renderer.Job().Page);
    writer.setTitle(renderer.Job().DocumentName);
    writer.setCreator(QStringLiteral("Arcavo"));
    // The defaults of from and to draw the whole report.
    outcome = RenderReport(renderer, database, writer, progress);
  }
  // A failed or cancelled render discards the temporary file and leaves any earlier file in place.
  if (!outcome.Ok) {
    file.cancelWriting();
    return outcome;
  }
  // The commit is the rename into place. Its failure turns an Ok render into an error.
  if (!file.commit()) {
    outcome.Ok = false;
    outcome.Error = QStringLiteral("The PDF file \"%1\" could not be written: %2").arg(path, file.errorString());
  }
  return outcome;
}
