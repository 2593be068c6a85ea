#pragma once
// The page the user set up with "Print &Setup" (paper, orientation, margins), kept for the
// session. Screen prints use it as it is; the reports take its paper and margins in their own
// orientation.
#include <QPageLayout>

class TDesktop;

class TPrintSetup {
public:
  TPrintSetup();

  QPageLayout Layout() const { return Page; }
  void SetLayout(const QPageLayout& layout) { Page = layout; }
  // The printer setup dialog over the page; false (nothing changed) when cancelled.
  bool Run(TDesktop& desktop);
  // The page for a report: this paper and these margins, turned the report's way.
  QPageLayout ReportLayout(bool landscape) const;

  // Letter where the user's locale measures in inches, A4 elsewhere.
  static QPageSize DefaultPageSize();
  // 6.35 mm on every side, as the reports were laid out for.
  static QMarginsF DefaultMargins();

private:
  QPageLayout Page;
};
