/*
 * Shows a report one page at a time, as an image rendered for the current page and zoom, with
 * navigation, zoom, page setup, printing and PDF saving. The renderer owns the job and its page
 * layout; page setup replaces the renderer, while printing builds a separate one for the layout
 * the printer dialog returns. Redraw caches by page and resolution, so repeated calls for the same
 * view do nothing, and each new picture reads that page's rows from the database. Printing and PDF
 * writing run as background work and report failures other than cancellation.
 */
#include "dialogs/voReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/TDesktop.h"
#include "data/db/voDatabase.h"
#include "shell/voBackgroundWork.h"
#include "widgets/voWaitCursor.h"
#include "widgets/voItemWidgets.h"

namespace {

// Used to turn the sheet width from millimetres into inches for the page-width resolution.
constexpr double MmPerInch = 25.4;
// The zoom steps offered; 0 is "Page Width".
constexpr int ZoomSteps[] = {0, 50, 75, 100, 150, 200};

QToolButton* MakeToolButton(QWidget* parent, const QString& icon, const QString& text, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(QIcon(icon));
  button->setToolTip(text);
  button->setAccessibleName(text);
  button->setAutoRaise(true);
  return button;
}

// The failure callback for background work: a result that carries only the error text.
TRenderOutcome Failed(const QString& error) {
  TRenderOutcome outcome;
  outcome.Error = error;
  return outcome;
}

// A file name made of the report's name: no quotes, no folder separators.
QString SuggestedPdfName(const QString& documentName) {
  // For example, a document named "Q1/Q2" becomes Q1-Q2.pdf in the documents folder, or in the
  // home folder when no documents folder is known.
  QString name = documentName;
  name.remove(QLatin1Char('"'));
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("Report");
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name + QStringLiteral(".pdf"));
}

}  // namespace

TReportPreview::TReportPreview(TDesktop& desktop, TDatabase& database, TReportJob job, QWidget* parent)
    : QDialog(parent), Desktop(desktop), Database(database), Report(std::make_unique<TReportRenderer>(std::move(job))) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(QStringLiteral("Print Preview"));
  setSizeGripEnabled(true);

  FirstButton = MakeToolButton(this, QStringLiteral(":/icons/navfirst.svg"), QStringLiteral("First Page"),
                               QStringLiteral("FirstPageButton"));
  PriorButton = MakeToolButton(this, QStringLiteral(":/icons/navprior.svg"), QStringLiteral("Previous Page"),
                               QStringLiteral("PriorPageButton"));
  NextButton = MakeToolButton(this, QStringLiteral(":/icons/navnext.svg"), QStringLiteral("Next Page"),
                              QStringLiteral("NextPageButton"));
  LastButton = MakeToolButton(this, QStringLiteral(":/icons/navlast.svg"), QStringLiteral("Last Page"),
                              QStringLiteral("LastPageButton"));
  connect(FirstButton, &QToolButton::clicked, this, [this] { FirstPage(); });
  connect(PriorButton, &QToolButton::clicked, this, [this] { PriorPage(); });
  connect(NextButton, &QToolButton::clicked, this, [this] { NextPage(); });
  connect(LastButton, &QToolButton::clicked, this, [this] { LastPage(); });

  PageLabel = new QLabel(this);
  PageLabel->setObjectName(QStringLiteral("PageLabel"));
  // Wide enough for five-digit page numbers, so the bar does not shift as the text changes.
  PageLabel->setMinimumWidth(PageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Page 00000 of 00000")));
  PageLabel->setAlignment(Qt::AlignCenter);

  ZoomBox = new QComboBox(this);
  ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
  SetComboScreenReaderName(ZoomBox, QStringLiteral("Zoom"));
  // Each item carries its step as data, which SetZoom looks up again to select the matching item.
  for (int step : ZoomSteps)
    ZoomBox->addItem(step == 0 ? QStringLiteral("Page Width") : QStringLiteral("%1%").arg(step), step);
  connect(ZoomBox, &QComboBox::activated, this, [this](int index) { SetZoom(ZoomBox->itemData(index).toInt()); });

  auto* setupButton = new QPushButton(QStringLiteral("Page Set&up…"), this);
  setupButton->setObjectName(QStringLiteral("PageSetupButton"));
  // Auto-default is off on each of these buttons, so giving one of them focus does not make it the
  // Enter default.
  setupButton->setAutoDefault(false);
  connect(setupButton, &QPushButton::clicked, this, [this] { ChangePageSetup(); });
  auto* printButton = new QPushButton(QStringLiteral("&Print…"), this);
  printButton->setObjectName(QStringLiteral("PrintButton"));
  printButton->setAutoDefault(false);
  connect(printButton, &QPushButton::clicked, this, [this] { PrintReport(); });
  auto* pdfButton = new QPushButton(QStringLiteral("Save as P&DF…"), this);
  pdfButton->setObjectName(QStringLiteral("PdfButton"));
  pdfButton->setAutoDefault(false);
  connect(pdfButton, &QPushButton::clicked, this, [this] { SaveAsPdf(); });
  auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
  closeButton->setObjectName(QStringLiteral("CloseButton"));
  closeButton->setAutoDefault(false);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* bar = new QHBoxLayout;
  bar->addWidget(FirstButton);
  bar->addWidget(PriorButton);
  bar->addWidget(PageLabel);
  bar->addWidget(NextButton);
  bar->addWidget(LastButton);
  bar->addSpacing(12);
  bar->addWidget(ZoomBox);
  bar->addStretch(1);
  bar->addWidget(setupButton);
  bar->addWidget(printButton);
  bar->addWidget(pdfButton);
  bar->addWidget(closeButton);

  // Created without a parent; the scroll area takes it over through setWidget.
  PageView = new QLabel;
  PageView->setObjectName(QStringLiteral("PageView"));
  PageView->setAlignment(Qt::AlignCenter);
  Scroller = new QScrollArea(this);
  Scroller->setObjectName(QStringLiteral("PageScroller"));
  Scroller->setWidget(PageView);
  // The page keeps its size and the view scrolls over it; a narrower page stands centred.
  Scroller->setWidgetResizable(false);
  Scroller->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Scroller->setBackgroundRole(QPalette::Dark);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(Scroller, 1);

  new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { NextPage(); });
  new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { PriorPage(); });
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this, [this] { FirstPage(); });
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this, [this] { LastPage(); });

  // Most of the screen's height, with the page's proportions.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int height = std::max(480, room.height() * 9 / 10);
  const QRectF sheet = Report->Job().Page.fullRect(QPageLayout::Millimeter);
  // For example, an available height of 1080 pixels gives 972, and an A4 sheet (210 by 297 mm)
  // then gives int(972 × 210 / 297) + 80 = 767 wide. That width is capped at nine tenths of the
  // available width and then raised to at least 720.
  const int width = std::min(room.width() * 9 / 10, int(height * sheet.width() / sheet.height()) + 80);
  resize(std::max(width, 720), height);
  // The first page is drawn for the window's real width, not the layout's first guess.
  layout->activate();

  UpdateControls();
  Redraw();
}

TReportPreview::~TReportPreview() = default;

QString TReportPreview::PageText() const { return Report->PageText(Page); }

void TReportPreview::ShowPage(qint64 page) {
  // The page is clamped into the range 1 to PageCount, and asking again for the page already drawn
  // does nothing.
  page = std::clamp<qint64>(page, 1, PageCount());
  if (page == Page && PicturePage == page) return;
  Page = page;
  UpdateControls();
  Redraw();
  // A new page starts scrolled to its top.
  Scroller->verticalScrollBar()->setValue(0);
}

void TReportPreview::SetZoom(int percent) {
  // Negative values become 0, which is page width. A value the box does not offer leaves its
  // selection unchanged but still sets the zoom.
  ZoomPercent = std::max(0, percent);
  const int index = ZoomBox->findData(ZoomPercent);
  if (index >= 0) ZoomBox->setCurrentIndex(index);
  Redraw();
}

double TReportPreview::ZoomDpi() const {
  const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
  // For example, 150% on a 96-dpi screen draws at 144 dpi.
  if (ZoomPercent > 0) return screenDpi * ZoomPercent / 100.0;
  // The sheet's width in the window, less room for the frame and a scroll bar.
  const double sheetInches = Report->Job().Page.fullRect(QPageLayout::Millimeter).width() / MmPerInch;
  // The scroll area's own width: its viewport is sized only once the window is shown.
  const int room = Scroller->width() - 2 * Scroller->frameWidth() - Scroller->verticalScrollBar()->sizeHint().width() - 16;
  // For example, 700 pixels of room for a 210 mm (8.27-inch) sheet gives about 85 dpi. The result
  // stays between 24 dpi and four times the screen's dpi.
  return std::clamp(room / sheetInches, 24.0, screenDpi * 4);
}

void TReportPreview::Redraw() {
  const double dpi = ZoomDpi();
  // The cache check: the same page and a resolution within half a dot per inch mean the picture on
  // show is already current.
  if (Page == PicturePage && std::abs(dpi - PictureDpi) < 0.5) return;
  std::vector<TReportRow> rows;
  QString error;
  // Only the records keyed on this page are read, once for each new picture.
  const std::span<const qint64> keys = Report->KeysOn(Page);
  if (!ReadReportRows(Database, keys, rows, error) && !RowsFailed) {
    // Said once; the pages still show their captions and totals.
    RowsFailed = true;
    Desktop.MessageBox(error, TMsgKind::Error, TButtons::OK);
  }
  Picture = Report->PageImage(Page, rows, dpi);
  PicturePage = Page;
  PictureDpi = dpi;
  // Counts real redraws; calls answered from the cache above leave it unchanged.
  ++DrawnCount;
  PageView->setPixmap(QPixmap::fromImage(Picture));
  // The label is sized to the picture, because the scroll area does not resize its widget.
  PageView->resize(Picture.size());
}

void TReportPreview::UpdateControls() {
  PageLabel->setText(PageText());
  FirstButton->setEnabled(Page > 1);
  PriorButton->setEnabled(Page > 1);
  NextButton->setEnabled(Page < PageCount());
  LastButton->setEnabled(Page < PageCount());
}

void TReportPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only page width depends on the window's size; fixed percentages keep their picture when the
  // window is resized.
  if (ZoomPercent == 0) Redraw();
}

bool TReportPreview::ChangePageSetup() {
  QPageLayout page = Report->Job().Page;
  // A cancelled setup or an invalid layout leaves the current renderer untouched.
  if (!Desktop.PageSetup(page) || !page.isValid()) return false;
  TReportJob job = Report->Job();
  job.Page = page;
  // The renderer is rebuilt because it holds the job. PicturePage = 0 forces Redraw to draw even
  // at the same page and dpi, and Page is pulled back if the new layout yields fewer pages.
  Report = std::make_unique<TReportRenderer>(std::move(job));
  PicturePage = 0;
  Page = std::min(Page, PageCount());
  UpdateControls();
  Redraw();
  return true;
}

bool TReportPreview::PrintReport() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(Report->Job().Page);
  printer.setDocName(Report->Job().DocumentName);
  // The print dialog offers every page, with the count capped at the int range the printer
  // accepts.
  printer.setFromTo(1, int(std::min<qint64>(PageCount(), std::numeric_limits<int>::max())));
  if (!Desktop.ChoosePrinter(printer)) return false;
  // The print dialog may have changed the paper; the pages follow it.
  TReportJob job = Report->Job();
  job.Page = printer.pageLayout();
  const TReportRenderer renderer(std::move(job));
  // Without a page range, the defaults 1 and 0 go to RenderReport; with a range, the user's pages
  // do.
  qint64 from = 1, to = 0;
  if (printer.printRange() == QPrinter::PageRange) {
    from = printer.fromPage();
    to = printer.toPage();
  }
  const TRenderOutcome outcome = RunBackgroundWork<TRenderOutcome>(
      Desktop, QStringLiteral("Printing %1").arg(Report->Job().DocumentName), Database,
      [&renderer, &printer, from, to](TDatabase& database, TProgress& progress) {
        return RenderReport(renderer, database, printer, progress, from, to);
      },
      Failed);
  ReportFailure(outcome);
  return outcome.Ok;
}

bool TReportPreview::SaveAsPdf() {
  const QString path = Desktop.SaveFileName({QStringLiteral("Save as PDF"), SuggestedPdfName(Report->Job().DocumentName),
                                             {QStringLiteral("PDF document (*.pdf)")}, QStringLiteral("pdf")});
  if (path.isEmpty()) return false;
  // The PDF uses the preview's own renderer, so it follows the current page setup.
  const TReportRenderer& renderer = *Report;
  const TRenderOutcome outcome = RunBackgroundWork<TRenderOutcome>(
      Desktop, QStringLiteral("Saving %1 as PDF").arg(Report->Job().DocumentName), Database,
      [&renderer, path](TDatabase& database, TProgress& progress) {
        return WriteReportPdf(renderer, database, path, progress);
      },
      Failed);
  ReportFailure(outcome);
  return outcome.Ok;
}

void TReportPreview::ReportFailure(const TRenderOutcome& outcome) {
  // Cancellation stays quiet; only a real failure shows its error.
  if (outcome.Ok || outcome.Cancelled) return;
  Desktop.MessageBox(outcome.Error, TMsgKind::Error, TButtons::OK);
}
