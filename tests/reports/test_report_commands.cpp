// The report commands around the reports: what the filter and order let through, the pages on
// A4 and Letter, the preview, printing, Print Setup, cancelling, and the item screen left as it
// was.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "reports/ReportsFixture.h"
#include "screens/addressbook/voAddrBook.h"
#include "widgets/voPrintSetup.h"

namespace {

// All four margins of the layouts built by Page(), in mm. Word positions are checked against it.
constexpr double Margin = 6.35;

// The texts of the words in one column of a page (left edge within 0.5 mm), top to bottom.
QStringList Column(const TPdfPage& page, double leftMm) {
  QList<TPdfWord> words;
  for (const TPdfWord& word : page.Words)
    if (std::abs(word.XMin / PointsPerMm - leftMm) < 0.5) words << word;
  std::sort(words.begin(), words.end(), [](const TPdfWord& a, const TPdfWord& b) { return a.YMin < b.YMin; });
  QStringList texts;
  for (const TPdfWord& word : words) texts << word.Text;
  return texts;
}

// The pictures a PDF holds, as pdfimages lists them: width, height, and horizontal resolution.
struct TPdfImage {
  int Width = 0, Height = 0;
  double XPpi = 0;
};
QList<TPdfImage> PdfImages(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  // Whatever the process printed is read even if it timed out or failed, in which case the list
  // comes back empty.
  process.waitForFinished(60000);
  QList<TPdfImage> images;
  const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
  // Skips the two header lines of the listing.
  for (const QString& line : lines.mid(2)) {
    const QStringList f = line.simplified().split(QLatin1Char(' '));
    // Only rows typed "image" count, so masks listed beside a picture are not counted. Width,
    // height and x-ppi are the 4th, 5th and 13th fields.
    if (f.size() < 14 || f[2] != QLatin1String("image")) continue;
    images.append({f[3].toInt(), f[4].toInt(), f[12].toDouble()});
  }
  return images;
}

// Counts the pages pdftotext reads back, so a file it cannot read counts as 0.
int PdfPageCount(const QString& pdf) { return ReadPdfWords(pdf).size(); }

}  // namespace

TEST_F(ReportsTest, AFilteredFolderPrintsNumbersAndTotalsOnlyItsRows) {
  AddCoins(6);
  OpenFolder(QStringLiteral("Coins"));
  TFilterRow row;
  row.Checked = true;
  row.Caption = QStringLiteral("Quantity");
  row.Operator = QStringLiteral(">");
  row.Value = QStringLiteral("1");
  const TFilterOutcome filtered =
      Form().Commands().ApplyFilter({row}, [this](const QString& caption) { return Form().FieldForLabel(caption); });
  ASSERT_TRUE(filtered.Applied);
  // Quantities are 2, 1, 3, 1, 1, 1, so only Morgan Dollar and Walking Liberty pass "> 1".
  ASSERT_EQ(Form().Rowset().RecordCount(), 2);

  const QList<TPdfPage> pages = ReportPages(TCommand::BasicReport);
  ASSERT_EQ(pages.size(), 1);
  // The report numbers its own rows from 1. Walking Liberty is stored as record 3 but is printed
  // as 2.
  EXPECT_EQ(Column(pages[0], Margin + 179.917).mid(0, 2), (QStringList{"1", "2"}));
  // One "Series" caption per record printed.
  EXPECT_EQ(FindPhrases(pages[0], QStringLiteral("Series")).size(), 2);
  EXPECT_TRUE(FindPhrase(pages[0], QStringLiteral("Morgan Dollar")));
  EXPECT_TRUE(FindPhrase(pages[0], QStringLiteral("Walking Liberty")));
  EXPECT_FALSE(FindPhrase(pages[0], QStringLiteral("Peace Dollar")));
  // 2 × 12.5 + 3 × 0, and 2 × 20 + nothing.
  EXPECT_EQ(NextOnLine(pages[0], QStringLiteral("Grand Total Cost =")), QStringLiteral("$25.00"));
  EXPECT_EQ(NextOnLine(pages[0], QStringLiteral("Grand Total Estimated Value =")), QStringLiteral("$40.00"));
}

TEST_F(ReportsTest, AReportFollowsTheScreensOrderAndLeavesItsRecordWhereItWas) {
  AddCoins(6);
  OpenFolder(QStringLiteral("Coins"));
  // true sorts descending, as SortDescending confirms after the report.
  Form().Commands().SortItems(QStringLiteral("FItem"), true);
  Form().Commands().MoveTo(2);
  // The key of the current record, to show the report returns to the same one.
  const qint64 current = Form().Rowset().KeyAt(2);
  ASSERT_EQ(Position(), QStringLiteral("3 of 6"));

  const QList<TPdfPage> pages = ReportPages(TCommand::BasicReportTabular);
  ASSERT_EQ(pages.size(), 1);
  // Descending by series gives Walking Liberty, Peace Dollar, Morgan Dollar, then Coin 6, 5 and 4.
  // Under the "Year" heading that reads 1943, 1922, 1881-S, 1906, 1905, 1904.
  EXPECT_EQ(Column(pages[0], Margin + 84.667),
            (QStringList{"Year", "1943", "1922", "1881-S", "1906", "1905", "1904"}));

  // After the report the screen keeps its record, sort, position and browse state. Command updates
  // are switched back on.
  EXPECT_EQ(Form().Rowset().CurrentIndex(), 2);
  EXPECT_EQ(Form().Rowset().KeyAt(2), current);
  EXPECT_EQ(Form().Rowset().SortColumn(), QStringLiteral("FItem"));
  EXPECT_TRUE(Form().Rowset().SortDescending());
  EXPECT_EQ(Position(), QStringLiteral("3 of 6"));
  EXPECT_EQ(EditState(), QStringLiteral("Browse"));
  EXPECT_FALSE(Main->SuppressCommandUpdates());
}

// Both reports on both papers: every word on the sheet inside its margins, none over another,
// long values cut with an ellipsis.
TEST_F(ReportsTest, OnA4AndLetterEveryTextStaysOnTheSheetAndLongValuesAreCut) {
  AddCoins(5);
  const QString longSeries = QStringLiteral("Walking Liberty Half Dollar, Proof, Deep Cameo, WWWWWWWWW");
  // Fifty W's are wide enough that the value cannot fit its column. 100 × 98765.4321 gives a total
  // cost of 9,876,543.21.
  AddCoin({longSeries, QString(50, QLatin1Char('W')), QStringLiteral("2020-12-31"), 100, 98765.4321, 123456.789});
  OpenFolder(QStringLiteral("Coins"));
  struct TCase {
    QPageSize::PageSizeId Paper;
    TCommand Report;
    double Width, Height;  // the sheet in the report's orientation, mm
  };
  // Print Setup stays portrait. The basic report prints portrait and the tabular one landscape, so
  // width and height swap.
  const TCase cases[] = {
      {QPageSize::Letter, TCommand::BasicReport, 215.9, 279.4},
      {QPageSize::A4, TCommand::BasicReport, 210, 297},
      {QPageSize::Letter, TCommand::BasicReportTabular, 279.4, 215.9},
      {QPageSize::A4, TCommand::BasicReportTabular, 297, 210},
  };
  for (const TCase& c : cases) {
    Main->PrintSetup()->SetLayout(Page(c.Paper));
    // Paper and report go into the name, so each case writes, and keeps for looking, its own file.
    const QString name = QStringLiteral("%1-%2.pdf").arg(int(c.Paper)).arg(int(c.Report));
    const QString path = SaveReport(c.Report, {}, name);
    const QList<TPdfPage> pages = ReadPdfWords(path);
    ASSERT_FALSE(pages.isEmpty()) << name.toStdString();
    bool cut = false;
    for (const TPdfPage& page : pages) {
      EXPECT_NEAR(page.Width, Pt(c.Width), 0.5) << name.toStdString();
      EXPECT_NEAR(page.Height, Pt(c.Height), 0.5) << name.toStdString();
      for (const TPdfWord& word : page.Words) {
        // Every word must lie inside the 6.35 mm margins, with 0.5 mm of slack.
        EXPECT_GE(word.XMin, Pt(Margin - 0.5)) << name.toStdString() << " " << word.Text.toStdString();
        EXPECT_LE(word.XMax, Pt(c.Width - Margin + 0.5)) << name.toStdString() << " " << word.Text.toStdString();
        EXPECT_GE(word.YMin, Pt(Margin - 0.5)) << name.toStdString() << " " << word.Text.toStdString();
        EXPECT_LE(word.YMax, Pt(c.Height - Margin + 0.5)) << name.toStdString() << " " << word.Text.toStdString();
        cut = cut || word.Text.endsWith(QStringLiteral("..."));  // the ellipsis, as read back
      }
      ExpectNoOverlap(page, name);
    }
    EXPECT_TRUE(cut) << name.toStdString() << ": the long values were not cut";
    // The grand total may land on the last page or, when everything fits, on the first.
    EXPECT_TRUE(FindPhrase(pages.last(), QStringLiteral("$9,876,543.21")) ||
                FindPhrase(pages.first(), QStringLiteral("$9,876,543.21")))
        << name.toStdString() << ": a total cost of 100 × 98765.4321 is printed whole";
  }
}

TEST_F(ReportsTest, WhileARecordIsEditedTheReportCommandsDoNothingButTheCleanUp) {
  // AddCoins always adds its three fixed coins, so AddCoins(2) leaves 3 records, hence "1 of 3"
  // below.
  AddCoins(2);
  OpenFolder(QStringLiteral("Coins"));
  Click(TSidebarEntry::Edit);
  ASSERT_EQ(EditState(), QStringLiteral("Edit"));
  EXPECT_FALSE(MenuOn(TCommand::BasicReport));
  EXPECT_FALSE(MenuOn(TCommand::BasicReportTabular));
  EXPECT_FALSE(Main->ReportsMenu()->menuAction()->isEnabled());
  EXPECT_FALSE(Main->RunCommand(TCommand::BasicReport));

  // The log is cleared so that any desktop call made by a report shows up.
  Desktop.ClearLog();
  for (const auto& report : {std::function<void()>([&] { Form().Reports().PrintBasicReport(); }),
                             std::function<void()>([&] { Form().Reports().PrintTabularReport(); })}) {
    // Left enabled by something stale: the clean-up brings the entries back to the rules.
    Main->Action(TCommand::BasicReport)->setEnabled(true);
    Main->StatusLine().SetPanelText(2, QString());
    report();
    EXPECT_TRUE(Desktop.Calls().isEmpty()) << "a report asked something while a record was edited";
    EXPECT_EQ(Form().Rowset().State(), TRowsetState::Edit);
    EXPECT_EQ(EditState(), QStringLiteral("Edit"));
    EXPECT_EQ(Position(), QStringLiteral("1 of 3"));
    EXPECT_FALSE(MenuOn(TCommand::BasicReport));
    EXPECT_FALSE(Main->SuppressCommandUpdates());
    // No busy cursor is left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  Click(TSidebarEntry::Cancel);
  // Once editing ends, the report entries are enabled again.
  EXPECT_TRUE(MenuOn(TCommand::BasicReport));
}

TEST_F(ReportsTest, ThePreviewDrawsOnlyThePageOnViewAndPagesThroughTheReport) {
  // Eighty coins fill three pages of the tabular report.
  AddCoins(80);
  OpenFolder(QStringLiteral("Coins"));
  Desktop.AnswerModal([this](QDialog& dialog) {
    auto& preview = dynamic_cast<TReportPreview&>(dialog);
    // The commands stay as they are while the report runs.
    EXPECT_TRUE(Main->SuppressCommandUpdates());
    Main->Action(TCommand::Find)->setEnabled(false);
    Main->UpdateCommands();
    EXPECT_FALSE(MenuOn(TCommand::Find));

    const auto label = [&] { return preview.findChild<QLabel*>(QStringLiteral("PageLabel"))->text(); };
    const auto button = [&](const char* name) { return preview.findChild<QToolButton*>(QLatin1String(name)); };
    EXPECT_EQ(label(), QStringLiteral("Page 1 of 3"));
    // Only the page on view has been drawn, not all three.
    EXPECT_EQ(preview.PagesDrawn(), 1);
    // The page is as wide as the window shows it.
    const int room = preview.findChild<QScrollArea*>(QStringLiteral("PageScroller"))->viewport()->width();
    EXPECT_GT(preview.PagePicture().width(), room * 0.8);
    EXPECT_LE(preview.PagePicture().width(), room);
    KeepForLooking(preview.grab(), QStringLiteral("preview-width.png"));
    EXPECT_FALSE(button("FirstPageButton")->isEnabled());
    EXPECT_FALSE(button("PriorPageButton")->isEnabled());
    button("NextPageButton")->click();
    EXPECT_EQ(label(), QStringLiteral("Page 2 of 3"));
    EXPECT_EQ(preview.PagesDrawn(), 2);
    button("LastPageButton")->click();
    EXPECT_EQ(label(), QStringLiteral("Page 3 of 3"));
    EXPECT_FALSE(button("NextPageButton")->isEnabled());
    EXPECT_FALSE(button("LastPageButton")->isEnabled());
    button("PriorPageButton")->click();
    EXPECT_EQ(label(), QStringLiteral("Page 2 of 3"));
    // Going back to page 2 draws it again, so the count goes from 3 to 4.
    EXPECT_EQ(preview.PagesDrawn(), 4);

    // At 100 % the sheet is as wide as it really is on this screen.
    auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("ZoomBox"));
    zoom->setCurrentIndex(zoom->findData(100));
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand, as a user's
    // pick would send it.
    emit zoom->activated(zoom->currentIndex());
    // Letter landscape is 279.4 mm, or 11 in, wide. At a logical 96 dpi that is 1056 px, within 2
    // px.
    EXPECT_NEAR(preview.PagePicture().width(), 279.4 / 25.4 * preview.logicalDpiX(), 2);
    KeepForLooking(preview.grab(), QStringLiteral("preview.png"));
    preview.findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
  });
  ASSERT_TRUE(Main->RunCommand(TCommand::BasicReportTabular));
  EXPECT_FALSE(Main->SuppressCommandUpdates());
  // After the preview closes, updates resume and Find is enabled by the rules again.
  EXPECT_TRUE(MenuOn(TCommand::Find));
}

TEST_F(ReportsTest, PrintFromThePreviewSendsTheChosenPagesToThePrinter) {
  AddCoins(80);
  OpenFolder(QStringLiteral("Coins"));
  const QString all = Temp.File(QStringLiteral("all.pdf"));
  const QString second = Temp.File(QStringLiteral("second.pdf"));
  // Three presses, answered in order: the first prints all pages to `all`, the second only page 2
  // to `second`, and the third is cancelled.
  Desktop.AnswerModal([](QDialog& dialog) {
    dialog.findChild<QPushButton*>(QStringLiteral("PrintButton"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("PrintButton"))->click();
    // A print dialog closed with Cancel prints nothing.
    dialog.findChild<QPushButton*>(QStringLiteral("PrintButton"))->click();
  });
  Desktop.AnswerPrintToPdf(all);
  Desktop.AnswerPrinter([second](QPrinter& printer) {
    // The printer's document name is the folder name in quotes.
    EXPECT_EQ(printer.docName(), QStringLiteral("\"Coins\""));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(second);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    return true;
  });
  Desktop.AnswerPrinter([](QPrinter&) { return false; });
  ASSERT_TRUE(Main->RunCommand(TCommand::BasicReportTabular));
  EXPECT_EQ(PdfPageCount(all), 3);
  const QList<TPdfPage> pages = ReadPdfWords(second);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(FindPhrase(pages[0], QStringLiteral("Page 2 of 3")));
  // Page 2 of the tabular report holds Coin 37.
  EXPECT_TRUE(FindPhrase(pages[0], QStringLiteral("Coin 37")));
  EXPECT_TRUE(Desktop.Messages().isEmpty()) << Desktop.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportsTest, ACancelledPdfLeavesTheFileThatWasThere) {
  AddCoins(80);
  OpenFolder(QStringLiteral("Coins"));
  const QString path = Temp.File(QStringLiteral("report.pdf"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the older report");
  }
  // The records are read to their end; the PDF is stopped after its first page.
  Desktop.CancelProgressAtStep(-1).CancelProgressAtStep(1);
  SaveReport(TCommand::BasicReportTabular);
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the older report"));
  EXPECT_TRUE(Desktop.Messages().isEmpty());
  // Only report.pdf matches report.pdf*, hidden files included, so no partial output is left
  // beside it.
  EXPECT_EQ(QDir(Temp.Path()).entryList({QStringLiteral("report.pdf*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("report.pdf")});
}

TEST_F(ReportsTest, ThePaperOfPrintSetupIsUsedInEachReportsOwnOrientation) {
  AddCoins(4);
  Desktop.AnswerPageSetup([](QPageLayout& page) {
    page.setPageSize(QPageSize(QPageSize::A4));
    page.setOrientation(QPageLayout::Landscape);
    return true;
  });
  ASSERT_TRUE(Main->RunCommand(TCommand::PrintSetup));
  EXPECT_EQ(Main->PrintSetup()->Layout().pageSize().id(), QPageSize::A4);
  // Print Setup keeps A4 and landscape once the dialog returns true.
  EXPECT_EQ(Main->PrintSetup()->Layout().orientation(), QPageLayout::Landscape);
  // Cancelled, the setup stays as it was.
  Desktop.AnswerPageSetup([](QPageLayout& page) {
    page.setPageSize(QPageSize(QPageSize::Legal));
    return false;
  });
  ASSERT_TRUE(Main->RunCommand(TCommand::PrintSetup));
  // A dialog that returns false leaves the size A4, although it set Legal.
  EXPECT_EQ(Main->PrintSetup()->Layout().pageSize().id(), QPageSize::A4);

  OpenFolder(QStringLiteral("Coins"));
  const QString path = Temp.File(QStringLiteral("basic.pdf"));
  Desktop.AnswerModal([](QDialog& dialog) {
    auto& preview = dynamic_cast<TReportPreview&>(dialog);
    // With its own portrait orientation, the basic report fits 4 coins on one page.
    EXPECT_EQ(preview.PageCount(), 1);
    // The preview's own page setup turns this report the other way: three cards to a page.
    preview.findChild<QPushButton*>(QStringLiteral("PageSetupButton"))->click();
    EXPECT_EQ(preview.PageText(), QStringLiteral("Page 1 of 2"));
    preview.findChild<QPushButton*>(QStringLiteral("PdfButton"))->click();
  });
  Desktop.AnswerPageSetup([](QPageLayout& page) {
    // The preview's page setup opens in the report's own portrait orientation, not the landscape
    // from Print Setup.
    EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
    page.setOrientation(QPageLayout::Landscape);
    return true;
  });
  Desktop.AnswerFile(path);
  ASSERT_TRUE(Main->RunCommand(TCommand::BasicReport));
  const QList<TPdfPage> basic = ReadPdfWords(path);
  ASSERT_EQ(basic.size(), 2);
  // Turned landscape, A4 is 297 mm wide, and the basic report takes 2 pages.
  EXPECT_NEAR(basic[0].Width, Pt(297), 0.5);
  const QList<TPdfPage> tabular = ReportPages(TCommand::BasicReportTabular);
  ASSERT_EQ(tabular.size(), 1);
  // The tabular report uses the A4 paper from Print Setup in its own landscape orientation.
  EXPECT_NEAR(tabular[0].Width, Pt(297), 0.5);
  EXPECT_NEAR(tabular[0].Height, Pt(210), 0.5);
}

// File › Print: the screen as displayed, as large as the page allows, undistorted.
TEST_F(ReportsTest, PrintPrintsAPictureOfTheItemScreenOrTheAddressBookScaledToThePage) {
  AddCoins(2);
  OpenFolder(QStringLiteral("Coins"));
  // A fixed window size, so the screen's proportions are known for the aspect check.
  Main->resize(1000, 700);
  struct TCase {
    const char* Name;
    std::function<QWidget&()> Screen;
  };
  const TCase cases[] = {
      {"item screen", [this]() -> QWidget& { return Form(); }},
      {"address book",
       [this]() -> QWidget& {
         // Opens the address book only when it is not already the top screen.
         if (Main->TopScreen() != AddressBookScreen) Main->RunCommand(TCommand::AddressBook);
         return Main->AddressForm();
       }},
  };
  for (const TCase& c : cases) {
    QWidget& screen = c.Screen();
    // The printed picture must keep the proportions of this grab, within 0.01.
    const QSize size = screen.grab().size();
    const QString path = Temp.File(QStringLiteral("%1.pdf").arg(QLatin1String(c.Name)));
    Desktop.AnswerPrintToPdf(path);
    ASSERT_TRUE(Main->RunCommand(TCommand::Print)) << c.Name;
    KeepForLooking(path);
    const QList<TPdfImage> images = PdfImages(path);
    ASSERT_EQ(images.size(), 1) << c.Name;
    EXPECT_EQ(PdfPageCount(path), 1) << c.Name;
    EXPECT_NEAR(double(images[0].Width) / images[0].Height, double(size.width()) / size.height(), 0.01) << c.Name;
    // Wider than the page is tall for it: it fills the printable width of a Letter page.
    EXPECT_NEAR(images[0].Width / images[0].XPpi, (215.9 - 2 * Margin) / 25.4, 0.05) << c.Name;
  }
}

TEST_F(ReportsTest, APdfThatCannotBeWrittenIsReportedWithItsFile) {
  AddCoins(3);
  OpenFolder(QStringLiteral("Coins"));
  // The folder does not exist, so the PDF cannot be written.
  const QString path = Temp.File(QStringLiteral("no such folder/report.pdf"));
  Desktop.AnswerModal([](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("PdfButton"))->click(); });
  Desktop.AnswerFile(path);
  // Answers the one error message the failed save shows.
  Desktop.AnswerButton(TButton::OK);
  ASSERT_TRUE(Main->RunCommand(TCommand::BasicReport));
  ASSERT_EQ(Desktop.Messages().size(), 1);
  // The message names the file, no file is created, and command updates are back on.
  EXPECT_TRUE(Desktop.Messages().first().contains(path)) << Desktop.Messages().first().toStdString();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_FALSE(Main->SuppressCommandUpdates());
}
