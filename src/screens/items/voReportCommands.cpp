/*
 * Runs the item screen's reports and its screen print. RunReport wraps each report in a
 * TReportCleanup, does nothing unless the rowset is browsing, and lets PrepareReport build the job
 * before a modal preview shows it. PrepareReport gathers the texts, the page and the records,
 * which are read in the background through a query copied from the rowset. Reports and the screen
 * print take their page from SetupPage, so both follow the host's Print Setup or its defaults.
 */
#include "screens/items/voReportCommands.h"

#include <QApplication>
#include <QDate>
#include <QWidget>

#include "base/TDesktop.h"
#include "base/voCommon.h"
#include "data/items/voItemRowset.h"
#include "dialogs/voReportPreview.h"
#include "shell/TScreen.h"
#include "shell/voBackgroundWork.h"
#include "widgets/voPrintSetup.h"
#include "widgets/voScreenPrint.h"
#include "widgets/voWaitCursor.h"

namespace {

// Clears the suppression and brings the screen and the commands up to date on every way out.
class TReportCleanup {
public:
  // Suppression starts at construction, so command updates stay off for the whole report,
  // including the reading.
  TReportCleanup(TScreenHost& host, const std::function<void()>& showState) : Host(host), ShowState(showState) {
    Host.SetSuppressCommandUpdates(true);
  }
  // Runs on every way out of RunReport, even the early return when the rowset is not browsing, so
  // the screen's state and commands are refreshed once at the end.
  ~TReportCleanup() {
    Host.SetSuppressCommandUpdates(false);
    if (ShowState) ShowState();
    Host.UpdateCommands();
  }
  TReportCleanup(const TReportCleanup&) = delete;
  TReportCleanup& operator=(const TReportCleanup&) = delete;

private:
  TScreenHost& Host;
  const std::function<void()>& ShowState;
};

}  // namespace

TReportCommands::TReportCommands(TScreenHost& host, TDesktop& desktop, TDatabase& database, const TItemRowset& rowset,
                                 QWidget& screen, std::function<QStringList()> captions,
                                 std::function<void()> showState)
    : Host(host), Desktop(desktop), Database(database), Rowset(rowset), Screen(screen), Captions(std::move(captions)),
      ShowState(std::move(showState)) {}

QPageLayout TReportCommands::SetupPage() const {
  // The host's Print Setup when it has one; otherwise a fresh TPrintSetup's default layout.
  if (const TPrintSetup* setup = Host.PrintSetup()) return setup->Layout();
  return TPrintSetup().Layout();
}

std::optional<TReportJob> TReportCommands::PrepareReport(TReportKind kind) {
  const TReportLayout& layout = ReportLayout(kind);
  TReportJob job;
  job.Layout = &layout;
  job.DocumentName = QLatin1Char('"') + Screen.windowTitle() + QLatin1Char('"');
  job.Texts.MainCaption = Screen.window()->windowTitle();
  job.Texts.Captions = Captions ? Captions() : QStringList();
  job.Texts.PrintDate = ShortDateText(QDate::currentDate());
  job.Texts.FontFamily = QApplication::font().family();
  TPrintSetup setup;
  setup.SetLayout(SetupPage());
  job.Page = setup.ReportLayout(layout.Landscape);

  // The filter, its parameters and the order are copied from the rowset, so the report covers the
  // same records in the same order without moving the rowset.
  const TReportQuery query{Rowset.CurrentWhere(), Rowset.CurrentParameters(), Rowset.OrderBy()};
  TReportDataResult read;
  {
    // The wait cursor lasts only for the read, so it is gone before any error box appears.
    TWaitCursor wait;
    read = RunBackgroundWork<TReportDataResult>(
        Desktop, QStringLiteral("Preparing the report"), Database,
        [query](TDatabase& database, TProgress& progress) { return ReadReportData(database, query, &progress); },
        [](const QString& error) {
          TReportDataResult failed;
          failed.Error = error;
          return failed;
        });
  }
  if (!read.Ok) {
    // A cancelled read returns nothing silently; any other failure is reported first.
    if (!read.Cancelled) Desktop.MessageBox(read.Error, TMsgKind::Error, TButtons::OK);
    return std::nullopt;
  }
  job.Data = std::make_shared<const TReportData>(std::move(read.Data));
  return job;
}

void TReportCommands::RunReport(TReportKind kind) {
  const TReportCleanup cleanup(Host, ShowState);
  // A record being edited or entered is finished first; the command does nothing until then.
  if (Rowset.State() != TRowsetState::Browse) return;
  std::optional<TReportJob> job = PrepareReport(kind);
  if (!job) return;
  TReportPreview preview(Desktop, Database, std::move(*job), &Screen);
  Desktop.ExecModal(preview);
}

void TReportCommands::PrintItemScreen() {
  QPageLayout page = SetupPage();
  PrintScreenPicture(Desktop, page, Screen, QLatin1Char('"') + Screen.windowTitle() + QLatin1Char('"'));
}
