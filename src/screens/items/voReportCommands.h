#pragma once
// The item screen's printing: the basic and the tabular report of the open folder, each shown
// in a preview first, and "&Print" of the screen itself. A report reads the folder through a
// query of its own, under the screen's filter and in its order, so the screen's current record
// and state stay as they are.
#include <QStringList>
#include <functional>
#include <optional>

#include "data/reports/voReportLayout.h"
#include "widgets/voReportRenderer.h"

class QWidget;
class TDatabase;
class TDesktop;
class TItemRowset;
class TScreenHost;

class TReportCommands {
public:
  // captions: the folder's labels now; showState: the screen shows its record position and
  // edit state again (after every report, whatever happened).
  TReportCommands(TScreenHost& host, TDesktop& desktop, TDatabase& database, const TItemRowset& rowset,
                  QWidget& screen, std::function<QStringList()> captions, std::function<void()> showState);

  void PrintBasicReport() { RunReport(TReportKind::Basic); }
  void PrintTabularReport() { RunReport(TReportKind::Tabular); }
  // A picture of the screen as displayed, on the page of Print Setup.
  void PrintItemScreen();

  // The report as its preview would open now: its texts, the records' keys and sums, the page.
  // Nothing when the records could not be read (the user has been told) or reading was cancelled.
  std::optional<TReportJob> PrepareReport(TReportKind kind);

private:
  void RunReport(TReportKind kind);
  QPageLayout SetupPage() const;

  TScreenHost& Host;
  TDesktop& Desktop;
  TDatabase& Database;
  const TItemRowset& Rowset;
  QWidget& Screen;
  std::function<QStringList()> Captions;
  std::function<void()> ShowState;
};
