/*
 * Holds the page layout reports print with: Letter under the US measurement system and A4
 * otherwise, with equal report margins in millimetres. Run edits a copy through the desktop's page
 * setup and keeps it only when accepted and valid. ReportLayout returns a copy turned to each
 * report's orientation.
 */
#include "widgets/voPrintSetup.h"

#include <QLocale>

#include "base/TDesktop.h"
#include "data/reports/voReportLayout.h"

TPrintSetup::TPrintSetup() : Page(DefaultPageSize(), QPageLayout::Portrait, DefaultMargins(), QPageLayout::Millimeter) {}

bool TPrintSetup::Run(TDesktop& desktop) {
  QPageLayout chosen = Page;
  if (!desktop.PageSetup(chosen) || !chosen.isValid()) return false;
  Page = chosen;
  return true;
}

QPageLayout TPrintSetup::ReportLayout(bool landscape) const {
  QPageLayout layout = Page;
  layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  return layout;
}

QPageSize TPrintSetup::DefaultPageSize() {
  return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

QMarginsF TPrintSetup::DefaultMargins() {
  return {ReportMarginMm, ReportMarginMm, ReportMarginMm, ReportMarginMm};
}
