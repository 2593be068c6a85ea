// The charts as the user meets them: on the Totals page of a folder (after its five lines,
// under the filter in force, grouped by a field kept for the folder), and the chart panel's
// picture, numbers and colours.
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QEventLoop>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "data/items/voItemRowset.h"
#include "data/statistics/voStatistics.h"
#include "dialogs/voStatisticsWindow.h"
#include "items/ItemFormFixture.h"
#include "screens/items/voTotalsPage.h"
#include "support/TPinnedLocale.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"
#include "widgets/voChartPanel.h"
#include "widgets/voStatisticsCharts.h"

namespace {

// Counts a signal from the moment it is made, and waits for the next one in the event loop
// (the figures arrive from a task through the window's event queue).
class TSignalCount : public QObject {
public:
  template <class Sender, class Signal>
  TSignalCount(Sender* sender, Signal signal) {
    connect(sender, signal, this, [this] {
      ++Count;
      if (Loop) Loop->quit();
    });
  }
  bool Wait(int timeoutMs = 10000) {
    const int before = Count;
    QEventLoop loop;
    Loop = &loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (Count == before) loop.exec();
    Loop = nullptr;
    return Count > before;
  }
  int Count = 0;

private:
  QEventLoop* Loop = nullptr;
};

// Where a run may leave pictures of the page for a person to look at.
void KeepPicture(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("ARCAVO_PICTURES");
  if (folder.isEmpty()) return;
  // Shown, so the layout and scroll bars settle as they would on the screen.
  widget.window()->show();
  QCoreApplication::processEvents();
  widget.grab().save(folder + QLatin1Char('/') + name);
}

class StatisticsPage : public ItemFormTest {
protected:
  int CoinsFolder() {
    const int folder = AddFolder("World Coins", "Coins");
    //                                  country     metal     qty  price  est   date
    Coin(folder, 1, "Maple Leaf", "Canada", "Gold", 2, 1800, 2100, "2019-03-02");
    Coin(folder, 2, "Loonie", "canada", "Nickel", 10, 1, 1.5, "2019-07-20");
    Coin(folder, 3, "Krugerrand", "South Africa", "Gold", 1, 1750, 2050, "2020-11-11");
    Coin(folder, 4, "Peace Dollar", "USA", "Silver", 3, 40, 55, "2021-05-05");
    Coin(folder, 5, "Buffalo Nickel", "USA", "Nickel", 5, 2, {}, "2021-06-01");
    Coin(folder, 6, "Sovereign", "United Kingdom", "Gold", 1, 600, 720, {});
    Coin(folder, 7, "Franc", {}, "Silver", {}, 12, 15, "2022-01-09");
    Coin(folder, 8, "Penny", "usa", "Copper", 100, 0.01, 0.05, "2022-05-01");
    return folder;
  }
  int Coin(int folder, int number, const QString& item, const QVariant& country, const QString& metal,
           const QVariant& qty, const QVariant& price, const QVariant& value, const QVariant& date) {
    const int key = AddItem(folder, number, item, qty, price, value);
    Exec("UPDATE Items SET FCountry = ?, FPrimaryColor = ?, FDateAcquired = ? WHERE FItemKey = ?",
         {country, metal, date, key});
    return key;
  }
  TTotalsPage& Page() { return *ControlOf<TTotalsPage>(Form(), "TotalsTab"); }
  // Turns to the Totals page and waits for its charts.
  void ShowTotals() {
    TSignalCount shown(&Page(), &TTotalsPage::StatisticsShown);
    Form().SetActivePage(TotalsPage);
    ASSERT_TRUE(shown.Wait());
  }
  QStringList Categories(TChartPanel& chart) { return chart.Data().Categories; }
  QStringList TopNames() {
    QStringList names;
    for (int i = 0; i < Page().TopItems()->topLevelItemCount(); ++i) names << Page().TopItems()->topLevelItem(i)->text(0);
    return names;
  }
};

TEST_F(StatisticsPage, TheLinesComeFirstAndTheChartsFollowForTheWholeFolder) {
  CoinsFolder();
  OpenFolder("World Coins");
  Main->resize(1280, 980);
  TSignalCount shown(&Page(), &TTotalsPage::StatisticsShown);
  Form().SetActivePage(TotalsPage);
  // The page is up with its totals while the charts are still being computed.
  EXPECT_EQ(ControlOf<QLabel>(Form(), "TotalCostLabel")->text(), "Total Cost:  $6,091.00");
  EXPECT_EQ(Page().StatisticsLine()->text(), "Computing the charts…");
  ASSERT_TRUE(shown.Wait());

  EXPECT_EQ(Page().StatisticsLine()->text(),
            "Charts of the whole folder: 8 records, 122 pieces; cost $6,091.00, estimated value $7,155.00, gain "
            "$1,064.00 (1.17×)");
  QComboBox& picker = *Page().FieldPicker();
  ASSERT_EQ(picker.count(), 28);
  EXPECT_EQ(picker.itemText(0), "Series");
  EXPECT_EQ(picker.currentText(), "Country of Issue");
  EXPECT_NE(picker.findText("Grade"), -1);
  EXPECT_NE(picker.findText("Metal"), -1);

  const QList<TChartPanel*> charts = Page().Charts();
  EXPECT_EQ(charts[1]->Data().Title, "Estimated value by Country of Issue");
  // "USA" and "usa" are one group.
  EXPECT_EQ(Categories(*charts[1]), (QStringList{"Canada", "South Africa", "United Kingdom", "USA", "(blank)"}));
  EXPECT_EQ(charts[1]->Data().Columns[0].Values, (QList<double>{4215, 2050, 720, 170, 0}));
  EXPECT_EQ(charts[2]->Data().Title, "Gain by Country of Issue");
  EXPECT_EQ(charts[2]->Data().Columns[0].Values, (QList<double>{605, 300, 120, 39, 0}));
  // 2019 to 2022 is more than three years: one point a year.
  EXPECT_EQ(Categories(*charts[0]), (QStringList{"2019", "2020", "2021", "2022"}));
  EXPECT_EQ(charts[0]->Data().Note,
            "1 record without a date acquired is not on this chart (cost $600.00, estimated value $720.00).");
  EXPECT_EQ(TopNames(), (QStringList{"Maple Leaf", "Krugerrand", "Sovereign", "Peace Dollar", "Loonie", "Penny"}));
  EXPECT_EQ(Page().TopItems()->headerItem()->text(0), "Series");
  EXPECT_EQ(Page().TopItems()->topLevelItem(0)->text(3), "$4,200.00");
  // What a screen reader is told about a chart: its numbers.
  EXPECT_TRUE(charts[1]->ChartView()->accessibleDescription().contains("Canada: Estimated value $4,215.00"))
      << charts[1]->ChartView()->accessibleDescription().toStdString();
  KeepPicture(*Main, "totals-coins.png");
}

TEST_F(StatisticsPage, AFilterNarrowsTheChartsButNeverTheTotals) {
  CoinsFolder();
  OpenFolder("World Coins");
  const TFilterBuild filter =
      BuildFilterCondition(Form().Rowset().FolderClause(), {{"FPrimaryColor", "=", "Gold", ""}});
  ASSERT_TRUE(filter.Condition);
  ASSERT_TRUE(Form().Rowset().ApplyWhere(*filter.Condition));
  ShowTotals();
  EXPECT_EQ(ControlOf<QLabel>(Form(), "TotalRecordsLabel")->text(), "Total Records in Folder:  8");
  EXPECT_TRUE(Page().StatisticsLine()->text().startsWith("Charts of the 3 records the filter shows: 3 records, 4 pieces"))
      << Page().StatisticsLine()->text().toStdString();
  EXPECT_EQ(TopNames(), (QStringList{"Maple Leaf", "Krugerrand", "Sovereign"}));
}

TEST_F(StatisticsPage, ARowOfTheTopItemsShowsThatItemOnTheItemsPage) {
  CoinsFolder();
  OpenFolder("World Coins");
  ShowTotals();
  QTreeWidget& top = *Page().TopItems();
  emit top.itemActivated(top.topLevelItem(1), 0);
  EXPECT_EQ(Form().ActivePage(), ItemsPage);
  EXPECT_EQ(Form().Rowset().CurrentRecord().Value("FItem").toString(), "Krugerrand");
  EXPECT_EQ(Form().ControlText("FItem"), "Krugerrand");
}

TEST_F(StatisticsPage, TheChosenFieldIsKeptForTheFolderAcrossARestart) {
  const int folder = CoinsFolder();
  OpenFolder("World Coins");
  ShowTotals();
  TSignalCount shown(&Page(), &TTotalsPage::StatisticsShown);
  Page().FieldPicker()->setCurrentIndex(Page().FieldPicker()->findText("Metal"));
  ASSERT_TRUE(shown.Wait());
  EXPECT_EQ(Exec("SELECT FChartField FROM Folders WHERE FFOLDERKEY = ?", {folder}).toString(), "FPrimaryColor");
  EXPECT_EQ(Categories(*Page().Charts()[1]), (QStringList{"Gold", "Silver", "Nickel", "Copper"}));

  // The program ends and starts again on the same file.
  Main.reset();
  Main = std::make_unique<TMain>(Desktop, Registry);
  Main->OpenLastDatabase();
  OpenFolder("World Coins");
  ShowTotals();
  EXPECT_EQ(Page().FieldPicker()->currentText(), "Metal");
  EXPECT_EQ(Page().Charts()[1]->Data().Title, "Estimated value by Metal");
  // Another folder has its own.
  AddFolder("Stamps", "Stamps");
  Click(TSidebarEntry::Close);
  OpenFolder("Stamps");
  ShowTotals();
  EXPECT_EQ(Page().FieldPicker()->currentText(), "Country of Issue");
}

TEST_F(StatisticsPage, AnEmptyFolderShowsZerosAndSaysThereIsNothingToChart) {
  AddFolder("Nothing Yet", "Coins");
  OpenFolder("Nothing Yet");
  Main->resize(1280, 980);
  ShowTotals();
  EXPECT_EQ(ControlOf<QLabel>(Form(), "TotalEstimatedValueLabel")->text(), "Total Estimated Value:  $0.00");
  EXPECT_EQ(Page().Charts()[0]->Data().Categories, QStringList());
  EXPECT_EQ(TopNames(), QStringList{"No item has an estimated value."});
  // The placeholder row opens nothing.
  emit Page().TopItems()->itemActivated(Page().TopItems()->topLevelItem(0), 0);
  EXPECT_EQ(Form().ActivePage(), TotalsPage);
  EXPECT_TRUE(Desktop.Messages().isEmpty());
  KeepPicture(*Main, "totals-empty.png");
}

TEST_F(StatisticsPage, LeavingThePageStopsTheCharts) {
  CoinsFolder();
  OpenFolder("World Coins");
  TSignalCount shown(&Page(), &TTotalsPage::StatisticsShown);
  Form().SetActivePage(TotalsPage);
  EXPECT_TRUE(Page().StatisticsRunning());
  Form().SetActivePage(ItemsPage);
  EXPECT_FALSE(Page().StatisticsRunning());
  // Only the work started last shows its figures; the stopped work never does.
  Form().SetActivePage(TotalsPage);
  ASSERT_TRUE(shown.Wait());
  EXPECT_EQ(shown.Count, 1);
  EXPECT_TRUE(Page().Statistics().Ok);
}

TEST_F(StatisticsPage, TheStatisticsEntryShowsTheWholeDatabaseFromTheFolderList) {
  CoinsFolder();
  const int stamps = AddFolder("Stamps", "Stamps");
  AddItem(stamps, 1, "Penny Black", 1, 900, 1200);
  AddFolder("Empty", "Generic");
  Main->LoadFolderTree();
  Click(TSidebarEntry::Folders);
  ASSERT_EQ(Main->TopScreen(), FolderScreen);
  ASSERT_TRUE(MenuOn(TCommand::Statistics));
  Menu(TCommand::Statistics);
  TStatisticsWindow* window = Main->FolderForm().StatisticsWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Desktop.Calls().last().Type, TDesktopCall::ProgressCall);
  EXPECT_EQ(window->SummaryLine()->text(),
            "3 folders in items.avdb: 9 records, 123 pieces; cost $6,991.00, estimated value $8,355.00, gain "
            "$1,364.00 (1.20×)");
  EXPECT_EQ(window->Charts()[0]->Data().Categories, (QStringList{"World Coins", "Stamps", "Empty"}));
  EXPECT_EQ(window->Charts()[1]->Data().Title, "The collection over time, all folders");
  EXPECT_EQ(window->Charts()[1]->Data().Note,
            "2 records without a date acquired are not on this chart (cost $1,500.00, estimated value $1,920.00).");
  window->resize(1100, 600);
  KeepPicture(*window, "statistics-window.png");

  // Stopped work leaves the window as it was.
  Exec("DELETE FROM Items WHERE FItemFolderKey = ?", {stamps});
  Desktop.CancelProgressAtStep(1);
  Menu(TCommand::Statistics);
  EXPECT_EQ(window->Charts()[0]->Data().Categories.size(), 3);
  EXPECT_EQ(window->Figures().All.Records, 9);

  // Only from the folder list; closing the list closes the window.
  OpenFolder("World Coins");
  EXPECT_FALSE(MenuOn(TCommand::Statistics));
  Click(TSidebarEntry::Close);
  ASSERT_EQ(Main->TopScreen(), FolderScreen);
  Click(TSidebarEntry::Close);
  EXPECT_FALSE(window->isVisible());
}

// --- the chart panel -------------------------------------------------------------------------

TChartData SampleBars() {
  QList<TGroupSums> groups;
  for (const auto& [name, cost, value] : {std::tuple{"Gold", 4150.0, 4870.0}, std::tuple{"Silver\tBar", 120.0, 180.0}}) {
    TGroupSums group;
    group.Name = QString::fromUtf8(name);
    group.Sums = {2, 3, cost, value};
    groups << group;
  }
  TGroupSums nothingPaid;
  nothingPaid.Blank = true;
  nothingPaid.Sums = {1, 1, 0, 25};
  groups << nothingPaid;
  return GainByGroupChart(groups, "Metal");
}

TEST(ChartPanel, CopiesItsNumbersForASpreadsheet) {
  TScriptedDesktop desktop;
  TChartPanel panel(desktop, "Sample");
  panel.SetData(SampleBars());
  // Every column, plotted or not; numbers without grouping; a tab inside a name is a space.
  const QString expected =
      "Metal\tGain\tValue to cost\tEstimated value\tCost\n"
      "Gold\t720.00\t1.17\t4870.00\t4150.00\n"
      "Silver Bar\t60.00\t1.50\t180.00\t120.00\n"
      "(blank)\t25.00\t\t25.00\t0.00\n";
  EXPECT_EQ(panel.NumbersText(), expected);
  panel.CopyNumbers();
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
  // The table shows the same in the user's money and marks a ratio with no cost.
  panel.ShowNumbers(true);
  EXPECT_TRUE(panel.ShowingNumbers());
  EXPECT_EQ(panel.Table()->item(0, 1)->text(), "$720.00");
  EXPECT_EQ(panel.Table()->item(2, 2)->text(), "—");

  TPinnedLocale german("de_DE");
  panel.SetData(SampleBars());
  EXPECT_TRUE(panel.NumbersText().contains("Gold\t720,00\t1,17\t4870,00\t4150,00\n"));
}

TEST(ChartPanel, SavesAPngOrAnSvgPictureThroughTheSaveDialog) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  TChartPanel panel(desktop, "Sample");
  panel.SetData(SampleBars());

  desktop.AnswerFile(temp.File("gain.png")).AnswerFile(temp.File("gain.svg")).AnswerFile(temp.File("third"));
  panel.SavePictureAs();
  panel.SavePictureAs();
  panel.SavePictureAs();
  ASSERT_EQ(desktop.Calls().size(), 3);
  EXPECT_EQ(desktop.Calls()[0].Filters, (QStringList{"PNG picture (*.png)", "SVG drawing (*.svg)"}));
  EXPECT_TRUE(desktop.Messages().isEmpty()) << desktop.Messages().join("\n").toStdString();

  QImage png(temp.File("gain.png"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(1600, 960));
  // Something was drawn: not every pixel has the background's colour.
  const QRgb background = png.pixel(2, 2);
  bool drawn = false;
  for (int y = 0; y < png.height() && !drawn; y += 7)
    for (int x = 0; x < png.width() && !drawn; x += 7) drawn = png.pixel(x, y) != background;
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(QImage(temp.File("third.png")).isNull());  // a name without .png or .svg gets .png

  QFile svg(temp.File("gain.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray drawing = svg.readAll();
  EXPECT_TRUE(drawing.contains("<svg"));
  EXPECT_TRUE(drawing.contains("<title>Gain by Metal</title>"));
  EXPECT_TRUE(drawing.contains("Gold"));

  // A folder that is not there: the user is told, with the file's name.
  desktop.AnswerFile(temp.File("missing/gain.png")).AnswerButton(TButton::OK);
  panel.SavePictureAs();
  ASSERT_EQ(desktop.Messages().size(), 1);
  EXPECT_TRUE(desktop.Messages()[0].contains(temp.File("missing/gain.png")));
  EXPECT_TRUE(desktop.AllAnswersUsed());
}

TEST(ChartPanel, FollowsTheDesktopsColoursDarkOrLight) {
  TScriptedDesktop desktop;
  TChartPanel panel(desktop, "Sample");
  panel.SetData(SampleBars());
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
  dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x34));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
  panel.setPalette(dark);
  QChart& chart = *panel.ChartView()->chart();
  EXPECT_EQ(chart.backgroundBrush().color(), QColor(0x20, 0x20, 0x24));
  EXPECT_EQ(chart.titleBrush().color(), QColor(0xee, 0xee, 0xee));
  for (QAbstractAxis* axis : chart.axes()) EXPECT_EQ(axis->labelsBrush().color(), QColor(0xee, 0xee, 0xee));
  panel.resize(700, 420);
  KeepPicture(panel, "chart-dark.png");
}

// The chart draws its labels as rich text: a name with markup in it is shown as typed.
TEST(ChartPanel, NamesAreShownAsTyped) {
  TScriptedDesktop desktop;
  TChartPanel panel(desktop, "Sample");
  TGroupSums group;
  group.Name = "A < B";
  group.Sums = {1, 1, 1, 5};
  panel.SetData(ValueByGroupChart({group}, "Tin & <b>Lead</b>"));
  EXPECT_EQ(panel.ChartView()->chart()->title(), "Estimated value by Tin &amp; &lt;b&gt;Lead&lt;/b&gt;");
  QStringList categories;
  for (QAbstractAxis* axis : panel.ChartView()->chart()->axes())
    if (auto* names = qobject_cast<QBarCategoryAxis*>(axis)) categories = names->categories();
  EXPECT_EQ(categories, QStringList{"A &lt; B"});
  EXPECT_EQ(panel.NumbersText(), "Tin & <b>Lead</b>\tEstimated value\tCost\tRecords\nA < B\t5.00\t1.00\t1\n");
}

TEST(ChartPanel, TicksAreRoundAndMoneyAxesUseTheUsersCurrency) {
  EXPECT_EQ(NiceTicks(0, 4870), (QList<double>{0, 1000, 2000, 3000, 4000, 5000}));
  EXPECT_EQ(NiceTicks(-35, 120), (QList<double>{-50, 0, 50, 100, 150}));
  EXPECT_EQ(NiceTicks(250, 900), (QList<double>{0, 200, 400, 600, 800, 1000}));
  // Nothing to show still makes an axis.
  const QList<double> flat = NiceTicks(0, 0);
  ASSERT_GE(flat.size(), 2);
  EXPECT_EQ(flat.first(), 0);
  EXPECT_GT(flat.last(), 0);
  EXPECT_EQ(AxisMoneyText(2500), "$2,500");
}

}  // namespace
