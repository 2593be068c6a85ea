/*
 * Shows statistics for the whole open database in a separate top-level window: a selectable
 * summary line above two chart panels side by side, with Refresh and Close buttons below.
 * ShowStatistics runs the computation as background work under the desktop's progress, and turns a
 * failure's reason into a result carrying an error. Only on success does it pass the figures to
 * Fill, which keeps them as the shown copy and writes them into the title, summary and both charts
 * before bringing the window forward. A cancelled or failed run leaves the previous figures and
 * charts as they were.
 */
#include "dialogs/voStatisticsWindow.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/TDesktop.h"
#include "data/db/voDatabase.h"
#include "shell/voBackgroundWork.h"
#include "widgets/voChartPanel.h"
#include "widgets/voStatisticsCharts.h"

TStatisticsWindow::TStatisticsWindow(TDesktop& desktop, TDatabase& database, QWidget* owner)
    : QWidget(owner, Qt::Window), Desktop(desktop), Database(database) {
  setObjectName(QStringLiteral("StatisticsWindow"));
  setWindowTitle(QStringLiteral("Statistics"));
  resize(1000, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  Summary = new QLabel;
  Summary->setTextFormat(Qt::PlainText);
  Summary->setObjectName(QStringLiteral("StatisticsSummary"));
  Summary->setWordWrap(true);
  Summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(Summary);
  auto* charts = new QHBoxLayout;
  charts->setSpacing(12);
  ByFolder = new TChartPanel(Desktop, QStringLiteral("ValueByFolder"), this);
  OverTime = new TChartPanel(Desktop, QStringLiteral("DatabaseOverTime"), this);
  charts->addWidget(ByFolder, 1);
  charts->addWidget(OverTime, 1);
  layout->addLayout(charts, 1);
  auto* buttons = new QDialogButtonBox;
  QPushButton* refresh = buttons->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ActionRole);
  refresh->setObjectName(QStringLiteral("RefreshButton"));
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("CloseButton"));
  layout->addWidget(buttons);
  // Refresh goes through the same path as the first opening; the connection drops the bool result.
  connect(refresh, &QPushButton::clicked, this, &TStatisticsWindow::ShowStatistics);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
}

bool TStatisticsWindow::ShowStatistics() {
  // With no open database nothing runs, and a hidden window stays hidden.
  if (!Database.IsOpen()) return false;
  const TDatabaseStatistics figures = RunBackgroundWork<TDatabaseStatistics>(
      Desktop, QStringLiteral("Computing the statistics of the database…"), Database,
      [](TDatabase& connection, TProgress& progress) { return ComputeDatabaseStatistics(connection, &progress); },
      [](const QString& reason) {
        // The failure callback builds a result that carries the reason in Error, so the check of
        // Ok below reports it like any other failure.
        TDatabaseStatistics failed;
        failed.Error = QStringLiteral("The statistics of the database could not be computed: ") + reason;
        return failed;
      });
  // Cancelled is tested before Ok, so a stopped run returns quietly without a message box.
  if (figures.Cancelled) return false;
  if (!figures.Ok) {
    Desktop.MessageBox(figures.Error, TMsgKind::Error, TButtons::OK);
    return false;
  }
  Fill(figures);
  // show, raise and activateWindow together open a hidden window and also bring an already open
  // one to the front.
  show();
  raise();
  activateWindow();
  return true;
}

void TStatisticsWindow::Fill(const TDatabaseStatistics& figures) {
  // Shown is what Figures() hands out, so it always matches what the labels and charts display.
  Shown = figures;
  const QString file = QFileInfo(Database.FilePath()).fileName();
  setWindowTitle(QStringLiteral("Statistics of %1").arg(file));
  const qint64 folders = figures.Folders.size();
  Summary->setText(QStringLiteral("%1 in %2: %3")
                       .arg(folders == 1 ? QStringLiteral("1 folder")
                                         : QStringLiteral("%1 folders").arg(QLocale().toString(folders)),
                            file, SumsLine(figures.All)));
  ByFolder->SetData(ValueByFolderChart(figures.Folders));
  TChartData line = OverTimeChart(figures.OverTime);
  // The over-time chart's title is replaced after it is built, so it names all folders.
  line.Title = QStringLiteral("The collection over time, all folders");
  OverTime->SetData(line);
}
