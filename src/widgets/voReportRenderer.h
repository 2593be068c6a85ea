#pragma once
// Draws the pages of a report from its layout table on any paint device: the preview's page
// pictures, a printer, a PDF file, a test's image. Positions are millimetres from the page's
// margins; the fonts are the desktop's user-interface font at the layout's point sizes.
#include <QImage>
#include <QPageLayout>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

#include "data/reports/voReportLayout.h"
#include "data/reports/voReportSource.h"

class QPagedPaintDevice;
class QPainter;
class TDatabase;
class TProgress;

// Everything a report prints besides its records, fixed when the report starts.
struct TReportTexts {
  QString MainCaption;   // the main window's caption
  QStringList Captions;  // the folder's labels in label-index order
  QString PrintDate;
  QString FontFamily;    // empty: the application's font
};

// A report ready to be drawn.
struct TReportJob {
  const TReportLayout* Layout = &BasicReportLayout();
  TReportTexts Texts;
  std::shared_ptr<const TReportData> Data;
  QPageLayout Page;
  QString DocumentName;  // the print job's name: the folder's name in double quotes
};

class TReportRenderer {
public:
  explicit TReportRenderer(TReportJob job);

  const TReportJob& Job() const { return Report; }
  const TReportPagination& Pages() const { return Pagination; }
  // The keys of the records on a page (pages count from 1), in print order.
  std::span<const qint64> KeysOn(qint64 page) const;
  // "Page 2 of 5".
  QString PageText(qint64 page) const;
  // The text an element shows on a page, before it is fitted to its place.
  QString ElementText(const TReportElement& element, qint64 page, int recordOnPage, const TReportRow* row) const;

  // Draws one page. The painter's device has the top left of the printable area at `origin`,
  // in device units; `rows` are the records of KeysOn(page).
  void DrawPage(QPainter& painter, QPointF origin, qint64 page, std::span<const TReportRow> rows) const;
  // The whole sheet as a picture at `dpi`: white paper, margins included.
  QImage PageImage(qint64 page, std::span<const TReportRow> rows, double dpi) const;

private:
  TReportJob Report;
  TReportPagination Pagination;
  double PrintableWidth = 0;   // mm
  double PrintableHeight = 0;  // mm
};

struct TRenderOutcome {
  bool Ok = false;
  bool Cancelled = false;
  qint64 Pages = 0;  // pages drawn
  QString Error;
};

// Draws pages `from` to `to` (0: to the last) of a report on a printer or PDF writer whose
// page is the job's, reading the records from the database as it goes, so memory stays flat
// however long the report. Progress counts pages; a cancel stops after the page being drawn.
// Run it on one thread: the painter is made and ended here.
TRenderOutcome RenderReport(const TReportRenderer& renderer, TDatabase& database, QPagedPaintDevice& device,
                            TProgress& progress, qint64 from = 1, qint64 to = 0);

// The resolution reports are written to PDF at: fine enough that positions land within a
// hundredth of a millimetre.
inline constexpr int PdfResolution = 1200;

// Writes the whole report to a PDF file, page by page, replacing the file only when every page
// was written. Run it on one thread, as RenderReport.
TRenderOutcome WriteReportPdf(const TReportRenderer& renderer, TDatabase& database, const QString& path,
                              TProgress& progress);
