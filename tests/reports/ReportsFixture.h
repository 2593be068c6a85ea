#pragma once
// A coin folder on the item screen of a real main window, and the reports of it run as the user
// runs them: the menu entry, the preview, "Save as PDF…" to a temporary file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPixmap>
#include <QPushButton>
#include <functional>

#include "app/voMain.h"
#include "dialogs/voReportPreview.h"
#include "items/ItemFormFixture.h"
#include "reports/PdfText.h"
#include "screens/items/voReportCommands.h"

// One item of the test folder as stored.
struct TCoin {
  QString Series;
  QString Year;
  QVariant Date;
  QVariant Qty;
  QVariant Price;
  QVariant Value;
};

class ReportsTest : public ItemFormTest {
protected:
  void SetUp() override {
    ItemFormTest::SetUp();
    if (HasFatalFailure()) return;
    Folder = AddFolder(QStringLiteral("Coins"), QStringLiteral("Coins"));
    Main->PrintSetup()->SetLayout(Page(QPageSize::Letter));
  }

  static QPageLayout Page(QPageSize::PageSizeId size, QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    return QPageLayout(QPageSize(size), orientation, QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
  }

  int AddCoin(const TCoin& coin) {
    ++Numbered;
    return Exec(QStringLiteral("Insert into Items (FRecordNumber, FItemFolderKey, FItem, FSerialNumber, FDateAcquired, "
                               "FQty, FPrice, FEstimatedValue) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                {Numbered, Folder, coin.Series, coin.Year, coin.Date, coin.Qty, coin.Price, coin.Value})
        .toInt();
  }
  // The three coins whose money texts the reports must get right, then plain ones up to count.
  void AddCoins(int count) {
    AddCoin({QStringLiteral("Morgan Dollar"), QStringLiteral("1881-S"), QStringLiteral("2010-05-01"), 2, 12.5, 20});
    AddCoin({QStringLiteral("Peace Dollar"), QStringLiteral("1922"), QStringLiteral("2011-12-24"), 1, 1234.567, 1500});
    AddCoin({QStringLiteral("Walking Liberty"), QStringLiteral("1943"), QVariant(), 3, 0, QVariant()});
    for (int i = 4; i <= count; ++i)
      AddCoin({QStringLiteral("Coin %1").arg(i), QString::number(1900 + i), QVariant(), 1, 1, 2});
  }

  // Runs a report command; the preview is looked at, then saved as PDF. The PDF's path.
  QString SaveReport(TCommand command, const std::function<void(TReportPreview&)>& look = {},
                     const QString& name = QStringLiteral("report.pdf")) {
    const QString path = Temp.File(name);
    Desktop.AnswerModal([look](QDialog& dialog) {
      auto* preview = qobject_cast<TReportPreview*>(&dialog);
      ASSERT_NE(preview, nullptr);
      if (look) look(*preview);
      preview->findChild<QPushButton*>(QStringLiteral("PdfButton"))->click();
    });
    Desktop.AnswerFile(path);
    EXPECT_TRUE(Main->RunCommand(command)) << "the report command is disabled";
    KeepForLooking(path);
    return path;
  }
  QList<TPdfPage> ReportPages(TCommand command, const std::function<void(TReportPreview&)>& look = {}) {
    const QString path = SaveReport(command, look);
    QString error;
    const QList<TPdfPage> pages = ReadPdfWords(path, &error);
    EXPECT_FALSE(pages.isEmpty()) << error.toStdString();
    return pages;
  }

  // With ARCAVO_REPORT_OUT set, a copy of each file goes there, named after the test, to be
  // looked at as pictures (pdftoppm -png).
  static void KeepForLooking(const QString& path) {
    const QString folder = qEnvironmentVariable("ARCAVO_REPORT_OUT");
    if (folder.isEmpty()) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString target = QDir(folder).filePath(QString::fromLatin1(test->name()) + QLatin1Char('-') +
                                                 QFileInfo(path).fileName());
    QFile::remove(target);
    QFile::copy(path, target);
  }
  static void KeepForLooking(const QPixmap& picture, const QString& name) {
    const QString folder = qEnvironmentVariable("ARCAVO_REPORT_OUT");
    if (folder.isEmpty()) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    picture.save(QDir(folder).filePath(QString::fromLatin1(test->name()) + QLatin1Char('-') + name));
  }

  int Folder = 0;
  int Numbered = 0;
};

// mm from the sheet's edge to points, as pdftotext gives them.
inline double Pt(double mm) { return mm * PointsPerMm; }
