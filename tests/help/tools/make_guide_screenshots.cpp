// Makes the user's guide's pictures from the running program: a real main window over a
// sample database, each screen grabbed to a PNG. Run by scripts/make-guide-screenshots.sh,
// which names the folder (ARCAVO_GUIDE_IMAGES); remake them after a screen changes.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/voCommon.h"
#include "data/db/voDbCreator.h"
#include "screens/addressbook/voAddrBook.h"
#include "screens/database/voQuickStart.h"
#include "screens/folders/voFolder.h"
#include "screens/items/voImageCommands.h"
#include "screens/items/voItems.h"
#include "support/SqlHelper.h"
#include "support/TMainOverDatabase.h"
#include "widgets/TQtDesktop.h"
#include "widgets/voHelpWindow.h"

namespace {

// Each grab is shrunk to 80% of its width with the aspect kept, so a grab 960 pixels wide becomes
// a PNG 768 pixels wide.
const double Scale = 0.8;

// Empty when the variable is not set, and then the test skips.
QString OutputFolder() { return qEnvironmentVariable("ARCAVO_GUIDE_IMAGES"); }

// Lets queued work (thumbnails, layouts) finish without a fixed wait.
void Settle(int rounds = 20) {
  // Each round runs events for up to 50 ms and then delivers whatever was posted in the meantime;
  // the default is twenty rounds.
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents();
  }
}

// The picture commands read off the window's thread; waits until they have nothing in flight.
void WaitForPictures(TImageCommands& images) {
  QElapsedTimer clock;
  clock.start();
  // Always waits at least half a second, since loading may not have begun when this is called;
  // after that it stops as soon as nothing is busy, or at 20 seconds, when the expectation below
  // fails.
  while (clock.elapsed() < 500 || (images.IsBusy() && clock.elapsed() < 20000))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 25);
  EXPECT_FALSE(images.IsBusy()) << "the pictures never arrived";
}

// Settles first so the grab shows the finished layout; the scaled picture is saved as PNG at
// compression level 9 under the given name in the output folder, and a failed save fails the test
// with the path.
void Save(QWidget& widget, const QString& name) {
  Settle();
  QImage image = widget.grab().toImage();
  ASSERT_FALSE(image.isNull()) << name.toStdString();
  image = image.scaledToWidth(qRound(image.width() * Scale), Qt::SmoothTransformation);
  const QString path = QDir(OutputFolder()).filePath(name);
  ASSERT_TRUE(image.save(path, "PNG", 9)) << path.toStdString();
}

// A coin, drawn: a disc with a rim and a number, in the metal's colours.
QString MakeCoinPicture(const QString& folder, const QString& name, QColor metal, const QString& text) {
  // The picture is 480 by 360 on dark grey; the disc has radius 150 and is centred at 240, 180,
  // and the gradient's centre at 200, 140 puts the highlight up and to the left.
  QImage image(480, 360, QImage::Format_RGB32);
  image.fill(QColor(60, 60, 70));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient shine(QPointF(200, 140), 200);
  shine.setColorAt(0, metal.lighter(150));
  shine.setColorAt(1, metal.darker(130));
  painter.setBrush(shine);
  painter.setPen(QPen(metal.darker(180), 10));
  painter.drawEllipse(QPointF(240, 180), 150, 150);
  painter.setPen(metal.darker(220));
  QFont font = painter.font();
  font.setPixelSize(90);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRectF(90, 30, 300, 300), Qt::AlignCenter, text);
  painter.end();
  // Saved as JPEG at quality 85, and the path is returned so rows in the Images table can point at
  // the file.
  const QString path = QDir(folder).filePath(name);
  EXPECT_TRUE(image.save(path, "JPEG", 85)) << path.toStdString();
  return path;
}

// Rows are inserted with SQL straight into the fixture's database, so screens that show them must
// be reloaded or reopened afterwards.
class GuideScreenshots : public TMainOverDatabase {
protected:
  GuideScreenshots() : TMainOverDatabase(QStringLiteral("My Collection.avdb")) {}

  // Every folder gets the same fixed creation date so the pictures come out the same on each run;
  // the value Exec returns is used as the folder's key when coins are added.
  int AddFolder(const QString& name, const QString& labels) {
    return Exec(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf, FDateCreated) values (?, ?, ?)"),
                {name, labels, QStringLiteral("2024-03-02")})
        .toInt();
  }
  // Series, year, date acquired, quantity, price, estimate, acquired from, country, denomination,
  // grade, mint mark, metal, description, comments: the columns the Coins labels show them in.
  int AddCoin(int folder, int number, const QStringList& v) {
    // v needs at least 14 entries in the listed order; quantity, price and estimate, at v[3] to
    // v[5], are stored as doubles.
    return Exec(QStringLiteral("Insert into Items (FRecordNumber, FItemFolderKey, FItem, FSerialNumber, "
                               "FDateAcquired, FQty, FPrice, FEstimatedValue, FMaker, FCountry, FProvince, FHeight, "
                               "FWidth, FPrimaryColor, FDescription, FComments) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {number, folder, v[0], v[1], v[2], v[3].toDouble(), v[4].toDouble(), v[5].toDouble(), v[6], v[7],
                 v[8], v[9], v[10], v[11], v[12], v[13]})
        .toInt();
  }

  // Reloads the tree so folders inserted with SQL appear, goes to Folders unless that screen is
  // already on top, selects the folder by exact name and opens it. The ending ASSERT only leaves
  // this helper, so the caller wraps it in ASSERT_NO_FATAL_FAILURE.
  void OpenFolder(const QString& name) {
    Main->LoadFolderTree();
    if (Main->TopScreen() != FolderScreen) Click(TSidebarEntry::Folders);
    QListWidget& list = *Main->FolderForm().FolderTree;
    list.setCurrentItem(list.findItems(name, Qt::MatchExactly).value(0));
    Click(TSidebarEntry::Open);
    ASSERT_EQ(Main->TopScreen(), ItemScreen);
  }
};

TEST_F(GuideScreenshots, EveryScreen) {
  if (OutputFolder().isEmpty()) GTEST_SKIP() << "ARCAVO_GUIDE_IMAGES names no folder";
  ASSERT_TRUE(QDir().mkpath(OutputFolder()));
  // A fixed window size keeps the pictures the same size from run to run.
  Main->resize(960, 640);
  Main->show();
  Settle();

  // Only the coins folder's key is kept; the other three folders give the folder list more than
  // one entry to show.
  const int coins = AddFolder(QStringLiteral("World Coins"), QStringLiteral("Coins"));
  AddFolder(QStringLiteral("Stamps of Europe"), QStringLiteral("Stamps"));
  AddFolder(QStringLiteral("Die-cast Cars"), QStringLiteral("Generic"));
  AddFolder(QStringLiteral("Postcards"), QStringLiteral("Generic"));
  const QList<QStringList> rows = {
      {"Liberty Seated Dollar", "1871", "2019-04-12", "1", "310", "425", "Harbour Coin Shop", "United States",
       "1 dollar", "XF-40", "CC", "Silver", "Light toning, original surfaces", "Bought at the spring show"},
      {"Britannia", "1998", "2020-08-30", "2", "38.5", "45", "Mail order", "United Kingdom", "2 pounds", "Proof", "",
       "Silver", "In capsule", ""},
      {"Maple Leaf", "2011", "2021-01-15", "5", "31", "36", "Club auction", "Canada", "5 dollars", "BU", "",
       "Silver", "Bullion, 1 oz", ""},
      {"Krugerrand", "1982", "2018-11-02", "1", "1450", "1890", "Estate sale", "South Africa", "1 oz", "BU", "",
       "Gold", "Bullion, 1 oz", "Keep in the safe"},
      {"Franc", "1960", "2022-06-07", "12", "0.5", "1.2", "Flea market", "France", "1 franc", "VF", "", "Nickel",
       "Semeuse", ""},
      {"Drachma", "1976", "2022-06-07", "4", "1", "2.5", "Flea market", "Greece", "10 drachmai", "F", "",
       "Copper-nickel", "Owl design", ""},
  };
  int first = 0;
  for (int i = 0; i < rows.size(); ++i) {
    // Record numbers run from 1 to 6; the first coin's key is kept because the three pictures are
    // attached to it.
    const int key = AddCoin(coins, i + 1, rows[i]);
    if (i == 0) first = key;
  }
  // The pictures are drawn into the fixture's temporary folder, and each Images row points at one
  // of those files.
  const QStringList pictures = {MakeCoinPicture(Temp.Path(), "dollar-front.jpg", QColor(192, 192, 200), "1871"),
                                MakeCoinPicture(Temp.Path(), "dollar-back.jpg", QColor(180, 180, 190), "$1"),
                                MakeCoinPicture(Temp.Path(), "dollar-edge.jpg", QColor(170, 170, 185), "ONE")};
  for (const QString& picture : pictures)
    Exec(QStringLiteral("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)"),
         {coins, first, picture});
  const QList<QStringList> contacts = {{"Alder", "Martin", "Harbour Coin Shop", "Dealer in world coins"},
                                       {"Brooks", "Helen", "", "Club secretary"},
                                       {"Castillo", "Ana", "Castillo Stamps", ""},
                                       {"Dunmore", "Peter", "", "Trades postcards"}};
  // Every contact gets the same city and an e-mail address built from the lowercased last name.
  for (const QStringList& c : contacts)
    Exec(QStringLiteral("Insert into AddBook (FLName, FFName, FCompany, FComments, FCity, FEMAIL) values "
                        "(?, ?, ?, ?, ?, ?)"),
         {c[0], c[1], c[2], c[3], QStringLiteral("Bristol"), c[0].toLower() + QStringLiteral("@example.org")});

  // The first grab, taken before any screen is chosen.
  Save(*Main, QStringLiteral("main-window.png"));

  // The quick start, as at a first start.
  TQuickStartDialogBox& quick = Main->DatabaseFile().QuickStartDialog();
  quick.Clear();
  quick.show();
  Save(quick, QStringLiteral("quick-start.png"));
  quick.hide();

  // Reloaded so all four inserted folders are listed.
  Main->LoadFolderTree();
  Click(TSidebarEntry::Folders);
  ASSERT_EQ(Main->TopScreen(), FolderScreen);
  Save(*Main, QStringLiteral("folders.png"));

  // Checks that all three pictures are attached to the first coin before the folder opens, so a
  // missing row fails here rather than showing up as an empty picture.
  ASSERT_EQ(Count(QStringLiteral("Images"), QStringLiteral("FItemKey = ?"), {first}), 3) << first;
  ASSERT_NO_FATAL_FAILURE(OpenFolder(QStringLiteral("World Coins")));
  auto* pages = Main->ItemForm().findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(pages, nullptr);
  TImageCommands& images = Main->ItemForm().ImageCommands();
  // Next and back again, so the first coin's small picture is read as on any move.
  ASSERT_TRUE(Main->RunCommand(TCommand::NextRecord));
  ASSERT_TRUE(Main->RunCommand(TCommand::FirstRecord));
  // Waits for the pictures started by the move to finish before the grab.
  WaitForPictures(images);
  Save(*Main, QStringLiteral("items.png"));
  pages->setCurrentIndex(ViewAllPage);
  Save(*Main, QStringLiteral("view-all.png"));
  pages->setCurrentIndex(TotalsPage);
  Save(*Main, QStringLiteral("totals.png"));
  // The images page reads pictures of its own, so it gets another wait before its grab.
  pages->setCurrentIndex(ImagesPage);
  WaitForPictures(images);
  Save(*Main, QStringLiteral("images.png"));
  pages->setCurrentIndex(ItemsPage);
  Settle();

  ASSERT_TRUE(Main->RunCommand(TCommand::AddressBook));
  ASSERT_EQ(Main->TopScreen(), AddressBookScreen);
  // Everyone, not only the first letter's names.
  for (QTabBar* letters : Main->AddressForm().findChildren<QTabBar*>())
    if (letters->count() > 26) letters->setCurrentIndex(letters->count() - 1);
  Save(*Main, QStringLiteral("address-book.png"));
  Click(TSidebarEntry::Close);

  // The help window over the built guide, at the getting-started page.
  TQtDesktop desktop;
  auto help = std::make_unique<THelpWindow>(desktop);
  ASSERT_TRUE(help->Open(HelpCollectionPath())) << help->Error().toStdString();
  help->resize(960, 640);
  help->show();
  for (int i = 0; i < 400 && !help->Ready(); ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_TRUE(help->ShowTopic(QStringLiteral("getting-started.html")));
  Save(*help, QStringLiteral("help-window.png"));
}

}  // namespace
