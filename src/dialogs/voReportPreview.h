#pragma once
// The print preview of a report: one page at a time, drawn only when it comes into view, so a
// report of thousands of pages opens at once. From here the user pages through, zooms, changes
// the page, prints or saves the whole report as PDF; those two run as background work with
// progress and Cancel.
#include <QDialog>
#include <QImage>

#include "widgets/voReportRenderer.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TDatabase;
class TDesktop;

class TReportPreview : public QDialog {
  Q_OBJECT
public:
  // `database` is the window's connection, for the rows of the page on view; printing and
  // saving read over a connection of their own.
  TReportPreview(TDesktop& desktop, TDatabase& database, TReportJob job, QWidget* parent = nullptr);
  ~TReportPreview() override;

  const TReportRenderer& Renderer() const { return *Report; }
  qint64 CurrentPage() const { return Page; }
  qint64 PageCount() const { return Report->Pages().PageCount(); }
  // "Page 2 of 5", as the preview shows it.
  QString PageText() const;

  void ShowPage(qint64 page);
  void FirstPage() { ShowPage(1); }
  void PriorPage() { ShowPage(Page - 1); }
  void NextPage() { ShowPage(Page + 1); }
  void LastPage() { ShowPage(PageCount()); }

  // Percent of the page's real size; 0 fits the page's width into the window.
  void SetZoom(int percent);
  int Zoom() const { return ZoomPercent; }
  // The picture of the page on view, and how many page pictures were drawn so far.
  const QImage& PagePicture() const { return Picture; }
  int PagesDrawn() const { return DrawnCount; }

  // "Page Set&up…": another paper or orientation for this report; the pages are counted again.
  bool ChangePageSetup();
  // "&Print…": the print dialog, then the chosen pages to the printer.
  bool PrintReport();
  // "Save as P&DF…": a file name, then the whole report to that file.
  bool SaveAsPdf();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Redraw();
  void UpdateControls();
  double ZoomDpi() const;
  void ReportFailure(const TRenderOutcome& outcome);

  TDesktop& Desktop;
  TDatabase& Database;
  std::unique_ptr<TReportRenderer> Report;
  qint64 Page = 1;
  int ZoomPercent = 0;
  QImage Picture;
  qint64 PicturePage = 0;
  double PictureDpi = 0;
  int DrawnCount = 0;
  bool RowsFailed = false;

  QToolButton* FirstButton = nullptr;
  QToolButton* PriorButton = nullptr;
  QToolButton* NextButton = nullptr;
  QToolButton* LastButton = nullptr;
  QLabel* PageLabel = nullptr;
  QComboBox* ZoomBox = nullptr;
  QScrollArea* Scroller = nullptr;
  QLabel* PageView = nullptr;
};
