/*
 * Shows a folder's totals and its statistics charts. ShowTotals fills five text lines from totals
 * computed elsewhere. StartStatistics stores the folder, its filter and its captions, fills the
 * group-by picker from the folder's kept choice and calls Launch, which computes the charts as a
 * database task. Each run is identified by its TProgress held in Running; stopping a run or
 * starting another makes the earlier result be dropped when it arrives. ShowStatistics fills the
 * three charts and the top-items list, and activating a list row emits ItemChosen with that item's
 * key.
 */
#include "screens/items/voTotalsPage.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/TDesktop.h"
#include "base/voProgress.h"
#include "data/db/voDatabase.h"
#include "data/db/voTaskRunner.h"
#include "data/labels/voLabelTemplates.h"
#include "data/statistics/voChartField.h"
#include "widgets/voChartPanel.h"
#include "widgets/voStatisticsCharts.h"
#include "widgets/voItemWidgets.h"

namespace {

// The role under which each top-items row keeps its item key in column 0.
constexpr int KeyRole = Qt::UserRole;

// Uses the singular text for a count of 1; otherwise puts the count, formatted by the current
// locale, into %1 (1234 reads "1,234" in an English locale).
QString CountText(qint64 count, const char* one, const char* many) {
  return count == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(QLocale().toString(count));
}

}  // namespace

TTotalsPage::TTotalsPage(TDesktop& desktop, TDatabase& database, QWidget* parent)
    : TGradientPage(QStringLiteral("TotalsTab"), parent), Desktop(desktop), Database(database) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("TotalsScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  scroll->setWidget(content);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(10);

  // The five lines, centred on their panel as before.
  auto* panel = new TItemPanel(QStringLiteral("TotalsPanel"), false, content);
  column->addWidget(panel);
  // Stretching rows and columns 0 and 2 around cell (1,1) keeps the sub-panel centred at its own
  // size.
  auto* centre = new QGridLayout(panel);
  auto* subPanel = new TItemPanel(QStringLiteral("TotalsSubPanel"), false, panel);
  subPanel->setMinimumSize(305, 125);
  centre->addWidget(subPanel, 1, 1);
  centre->setRowStretch(0, 1);
  centre->setRowStretch(2, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);

  QFont larger = subPanel->font();
  // The five lines are drawn 20% larger than the panel's font.
  larger.setPointSizeF(larger.pointSizeF() * 1.2);
  subPanel->setFont(larger);
  auto* lines = new QVBoxLayout(subPanel);
  lines->setContentsMargins(20, 14, 20, 14);
  lines->setSpacing(8);
  auto makeLine = [&](const char* name, const QString& text) {
    auto* label = new QLabel(text, subPanel);
    label->setObjectName(QLatin1String(name));
    Lines << label;
    lines->addWidget(label);
    return label;
  };
  FolderNameLabel = makeLine("FolderNameLabel", QStringLiteral("Folder:"));
  TotalRecordsLabel = makeLine("TotalRecordsLabel", QStringLiteral("Total Records in Folder:"));
  TotalItemsLabel = makeLine("TotalItemsLabel", QStringLiteral("Total Items in Folder:"));
  TotalCostLabel = makeLine("TotalCostLabel", QStringLiteral("Total Cost:"));
  TotalEstimatedValueLabel = makeLine("TotalEstimatedValueLabel", QStringLiteral("Total Estimated Value:"));

  // The charts, in the desktop's own colours (a dark theme stays readable).
  auto* statistics = new QFrame(content);
  statistics->setObjectName(QStringLiteral("StatisticsPanel"));
  statistics->setFrameShape(QFrame::StyledPanel);
  statistics->setAutoFillBackground(true);
  statistics->setBackgroundRole(QPalette::Window);
  column->addWidget(statistics, 1);
  auto* grid = new QGridLayout(statistics);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);

  auto* heading = new QHBoxLayout;
  Summary = new QLabel;
  Summary->setTextFormat(Qt::PlainText);
  Summary->setObjectName(QStringLiteral("StatisticsLine"));
  Summary->setWordWrap(true);
  Summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  heading->addWidget(Summary, 1);
  auto* pickerLabel = new QLabel(QStringLiteral("&Group value by:"));
  Picker = new QComboBox;
  Picker->setObjectName(QStringLiteral("GroupByField"));
  SetComboScreenReaderName(Picker, QStringLiteral("Group value by"));
  Picker->setToolTip(QStringLiteral("The field whose values the value and gain charts group by; kept for this folder"));
  Picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  pickerLabel->setBuddy(Picker);
  heading->addWidget(pickerLabel);
  heading->addWidget(Picker);
  grid->addLayout(heading, 0, 0, 1, 2);

  OverTime = new TChartPanel(Desktop, QStringLiteral("OverTime"), statistics);
  ValueChart = new TChartPanel(Desktop, QStringLiteral("ValueByField"), statistics);
  GainChart = new TChartPanel(Desktop, QStringLiteral("GainByField"), statistics);
  for (TChartPanel* chart : {OverTime, ValueChart, GainChart}) chart->setMinimumHeight(330);
  // The chart area is a two-by-two grid: the over-time and value charts above, the gain chart and
  // the top-items list below, with both columns stretched equally.
  grid->addWidget(OverTime, 1, 0);
  grid->addWidget(ValueChart, 1, 1);
  grid->addWidget(GainChart, 2, 0);

  auto* topBox = new QWidget(statistics);
  auto* topColumn = new QVBoxLayout(topBox);
  topColumn->setContentsMargins(0, 0, 0, 0);
  TopTitle = new QLabel(QStringLiteral("The %1 items of highest total value").arg(TopItemCount));
  QFont bold = TopTitle->font();
  bold.setBold(true);
  TopTitle->setFont(bold);
  TopTitle->setAlignment(Qt::AlignHCenter);
  TopList = new QTreeWidget;
  TopList->setObjectName(QStringLiteral("TopItems"));
  TopList->setAccessibleName(TopTitle->text());
  TopList->setAccessibleDescription(QStringLiteral("Press Enter or double-click a row to show that item on the Items page"));
  TopList->setToolTip(TopList->accessibleDescription());
  TopList->setRootIsDecorated(false);
  TopList->setUniformRowHeights(true);
  TopList->setAlternatingRowColors(true);
  TopList->setAllColumnsShowFocus(true);
  TopList->header()->setStretchLastSection(false);
  TopTitle->setBuddy(TopList);
  topColumn->addWidget(TopTitle);
  topColumn->addWidget(TopList, 1);
  grid->addWidget(topBox, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  connect(TopList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) {
    // The line that says there are no items carries no key.
    if (row && row->data(0, KeyRole).isValid()) emit ItemChosen(row->data(0, KeyRole).toLongLong());
  });
  connect(Picker, &QComboBox::currentIndexChanged, this, &TTotalsPage::FieldPicked);
}

// Calls Cancel on the running computation's progress, if there is one, when the page goes.
TTotalsPage::~TTotalsPage() { StopStatistics(); }

void TTotalsPage::ShowTotals(const QString& folderName, const TTotalsResult& totals) {
  if (totals.Ok) {
    FolderNameLabel->setText(QStringLiteral("Folder:  ") + folderName);
    const QStringList lines = TotalsLines(totals.Totals);
    // value() yields an empty line when TotalsLines returns fewer than four.
    TotalRecordsLabel->setText(lines.value(0));
    TotalItemsLabel->setText(lines.value(1));
    TotalCostLabel->setText(lines.value(2));
    TotalEstimatedValueLabel->setText(lines.value(3));
  } else {
    // On failure the four figures are emptied while the folder line keeps its earlier text.
    for (QLabel* line : {TotalRecordsLabel, TotalItemsLabel, TotalCostLabel, TotalEstimatedValueLabel}) line->clear();
  }
}

QString TTotalsPage::FieldCaption(const QString& column) const {
  // A caption that is empty after trimming falls back to the column name itself, so headers and
  // chart groups are never left blank.
  const QString caption = LabelForField(FieldCaptions, column).trimmed();
  return caption.isEmpty() ? column : caption;
}

void TTotalsPage::StartStatistics(qint64 folderKey, const TItemCondition& condition, bool filterOn,
                                  const QStringList& captions) {
  // Earlier work is cancelled before the new folder's state replaces the stored one.
  StopStatistics();
  FolderKey = folderKey;
  Condition = condition;
  FilterOn = filterOn;
  // The captions are kept for FieldCaption, which later names the chart groups and the list
  // headers.
  FieldCaptions = captions;

  // The folder's field, offered among its 28 labels.
  QString error;
  // A folder with no kept field uses DefaultChartField; the read's error is not shown here.
  const QString chosen = LoadChartField(Database.Connection(), folderKey, &error).value_or(QString::fromLatin1(DefaultChartField));
  // FillingPicker keeps the index changes raised by clear and addItem from reaching FieldPicked,
  // which would save the field and launch a run each time.
  FillingPicker = true;
  Picker->clear();
  for (const TLabelIndexEntry& entry : LabelIndexTable()) {
    const QString column = QString::fromLatin1(entry.ItemsColumn);
    // Label indexes start at 1, so label 1 takes captions[0]; a blank caption shows as "(label N)"
    // with its number.
    QString caption = captions.value(entry.Index - 1).trimmed();
    if (caption.isEmpty()) caption = QStringLiteral("(label %1)").arg(entry.Index);
    Picker->addItem(caption, column);
  }
  // findData gives -1 when the kept column is not among the labels, and that falls back to the
  // first entry.
  Picker->setCurrentIndex(std::max(0, Picker->findData(chosen)));
  FillingPicker = false;

  Launch(Picker->currentData().toString());
}

void TTotalsPage::Launch(const QString& column) {
  // StopStatistics cancels the previous run and clears Running, so that run's result will be
  // discarded.
  StopStatistics();
  Summary->setText(QStringLiteral("Computing the charts…"));
  for (TChartPanel* chart : {OverTime, ValueChart, GainChart}) chart->ShowMessage(QStringLiteral("Computing…"));
  TopList->clear();

  // The task gets its own copy of the condition, so a later StartStatistics cannot change what it
  // computes.
  const TItemCondition condition = Condition;
  auto progress = std::make_shared<TProgress>();
  // Running holds this run's progress; the finished handler compares against it to tell whether
  // its result is still wanted.
  Running = progress;
  QFuture<TFolderStatistics> future = StartDatabaseTask<TFolderStatistics>(
      Database.FilePath(), *progress,
      // The work holds the progress, so it outlives the page if the page goes first.
      [progress, condition, column](TDatabase& connection, TProgress& steps) {
        return ComputeFolderStatistics(connection, condition, column, &steps);
      },
      [](const QString& reason) {
        TFolderStatistics failed;
        failed.Error = QStringLiteral("The statistics of this folder could not be computed: ") + reason;
        return failed;
      });
  auto* watcher = new QFutureWatcher<TFolderStatistics>(this);
  // The watcher deletes itself after the handler; being parented to the page, it also goes with
  // the page.
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, progress] {
    watcher->deleteLater();
    if (Running != progress) return;  // stopped, or replaced by newer work
    // Running is cleared before showing, so a later StopStatistics has nothing to cancel.
    Running.reset();
    ShowStatistics(watcher->result());
  });
  watcher->setFuture(future);
}

void TTotalsPage::StopStatistics() {
  if (!Running) return;
  // After this, the run's finished handler finds Running no longer matching and discards its
  // result.
  Running->Cancel();
  Running.reset();
}

void TTotalsPage::FieldPicked(int index) {
  // Ignored while the picker is being filled, when it has no selection (-1 after clear), or while
  // FolderKey is 0.
  if (FillingPicker || index < 0 || FolderKey == 0) return;
  const QString column = Picker->itemData(index).toString();
  QString error;
  // The charts follow the choice even when it could not be kept; the user hears why.
  if (!SaveChartField(Database.Connection(), FolderKey, column, &error))
    Desktop.MessageBox(QStringLiteral("The field to group the charts by could not be kept for this folder.\n\n") + error,
                       TMsgKind::Error, TButtons::OK);
  Launch(column);
}

void TTotalsPage::ShowStatistics(const TFolderStatistics& figures) {
  Figures = figures;
  TopList->clear();
  if (!figures.Ok) {
    // Cancellation shows its own sentence; any other failure shows the task's error on the summary
    // and on all three charts.
    const QString words = figures.Cancelled ? QStringLiteral("The charts were stopped.") : figures.Error;
    Summary->setText(words);
    for (TChartPanel* chart : {OverTime, ValueChart, GainChart}) chart->ShowMessage(words);
    // StatisticsShown is emitted on both the failure and the success path.
    emit StatisticsShown();
    return;
  }
  // With the filter on, the summary counts the records shown, e.g. 12 gives "Charts of the 12
  // records the filter shows: "; otherwise it names the whole folder.
  const QString whose = FilterOn ? CountText(figures.All.Records, "Charts of the 1 record the filter shows: ",
                                             "Charts of the %1 records the filter shows: ")
                                 : QStringLiteral("Charts of the whole folder: ");
  Summary->setText(whose + SumsLine(figures.All));
  const QString caption = FieldCaption(figures.GroupColumn);
  OverTime->SetData(OverTimeChart(figures.OverTime));
  ValueChart->SetData(ValueByGroupChart(figures.Groups, caption));
  GainChart->SetData(GainByGroupChart(figures.Groups, caption));

  const QString itemCaption = FieldCaption(QStringLiteral("FItem"));
  // The first three headers use the folder's captions for the item, quantity and estimated value
  // columns, falling back to the column names.
  TopList->setHeaderLabels({itemCaption, FieldCaption(QStringLiteral("FQty")), FieldCaption(QStringLiteral("FEstimatedValue")),
                            QStringLiteral("Total value"), QStringLiteral("Total cost")});
  for (const TTopItem& item : figures.Top) {
    auto* row = new QTreeWidgetItem(TopList);
    row->setText(0, item.Item);
    // 'g' with 15 significant digits prints 2.5 as "2.5" and 3 as "3", with no fixed decimals.
    row->setText(1, QLocale().toString(item.Quantity, 'g', 15));
    row->setText(2, MoneyText(item.ValueEach));
    row->setText(3, MoneyText(item.TotalValue));
    row->setText(4, MoneyText(item.TotalCost));
    for (int c = 1; c <= 4; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    row->setData(0, KeyRole, item.ItemKey);
  }
  if (figures.Top.isEmpty()) {
    auto* row = new QTreeWidgetItem(TopList);
    row->setText(0, QStringLiteral("No item has an estimated value."));
    // With only the enabled flag, the placeholder row cannot be selected.
    row->setFlags(Qt::ItemIsEnabled);
  }
  // The item column takes the spare width; the number columns fit their contents.
  TopList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c <= 4; ++c) TopList->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  emit StatisticsShown();
}
