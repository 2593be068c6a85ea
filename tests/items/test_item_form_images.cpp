// Pictures through the real item screen: Add Image from the menu, the strip and the large
// picture on the Images page, the small picture on the Items page, Delete Image from the
// sidebar, and the menu states.
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QToolButton>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include "widgets/voPictureBox.h"
#include "images/ImagesFixture.h"
#include "items/ItemFormFixture.h"

class ItemFormImagesTest : public ItemFormTest {
protected:
  QString Picture(const QString& name, const char* format, QColor colour, QSize size = QSize(640, 480)) {
    return MakePictureFile(Temp, name, format, size, colour);
  }
};

TEST_F(ItemFormImagesTest, AttachShowAndDeletePicturesThroughTheScreen) {
  const int folder = AddFolder("Coins");
  AddItem(folder, 1, "Penny");
  AddItem(folder, 2, "Dime");
  OpenFolder("Coins");
  TImageCommands& images = Form().ImageCommands();
  EXPECT_TRUE(MenuOn(TCommand::AttachImage));
  EXPECT_FALSE(MenuOn(TCommand::RemoveImage));
  EXPECT_EQ(Main->Action(TCommand::LaunchPaint)->text(), "Open in Picture Program");

  const QString notes = Temp.File("notes.txt");
  WriteBytes(notes, "x");
  const QString wmf = Picture("square.wmf", "WMF", Qt::red);
  const QString tall = Picture("tall.png", "PNG", Qt::blue, QSize(200, 900));
  Desktop.AnswerFiles({Picture("red.jpg", "JPEG", Qt::red), notes, tall, wmf,
                       Picture("square.emf", "EMF", Qt::red)});
  Desktop.AnswerButton(TButton::OK);
  Menu(TCommand::AttachImage);
  Settle(images);
  EXPECT_EQ(Desktop.Messages(), QStringList({"Unsupported image file type:  notes.txt"}));

  // The Items page shows the first picture small.
  auto* thumbnail = Control<TPictureBox>("MainThumbNail");
  EXPECT_FALSE(thumbnail->isHidden());
  EXPECT_TRUE(thumbnail->HasPicture());
  Main->grab().save(Temp.File("items-page.png"));

  // Clicking it turns to the Images page, where the strip is filled with all four.
  ClickLabel(thumbnail);
  Settle(images);
  ASSERT_EQ(Form().ActivePage(), ImagesPage);
  auto* strip = Control<QListWidget>("ThumbNailViewer");
  ASSERT_EQ(strip->count(), 4);
  EXPECT_FALSE(strip->isHidden());
  EXPECT_EQ(strip->currentRow(), 0);
  EXPECT_EQ(strip->item(3)->text(), "square.emf");
  auto* large = Control<TPictureBox>("ImageTabPicture");
  EXPECT_TRUE(large->HasPicture());
  // Shrunk to fit the view, never enlarged.
  EXPECT_LE(large->PictureRect().height(), large->height());
  EXPECT_TRUE(MenuOn(TCommand::RemoveImage));
  EXPECT_TRUE(MenuOn(TCommand::LaunchPaint));

  strip->setCurrentRow(2);
  Settle(images);
  EXPECT_TRUE(large->HasPicture());
  Main->resize(1000, 700);
  Main->grab().save(Temp.File("images-page.png"));
  if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) {
    Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/images-page.png");
    Page(ItemsPage);
    Settle(images);
    Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/items-page.png");
    Page(ImagesPage);
    Settle(images);
  }

  // The chosen picture's file went away: it can still be deleted, but no program can open it.
  strip->setCurrentRow(1);
  Settle(images);
  EXPECT_TRUE(MenuOn(TCommand::LaunchPaint));
  ASSERT_TRUE(QFile::remove(tall));
  Main->UpdateCommands();
  EXPECT_TRUE(MenuOn(TCommand::RemoveImage));
  EXPECT_FALSE(MenuOn(TCommand::LaunchPaint));
  strip->setCurrentRow(2);
  Settle(images);
  EXPECT_TRUE(MenuOn(TCommand::LaunchPaint));

  // The sidebar's Delete removes the selected picture on this page, without a question.
  Click(TSidebarEntry::Delete);
  Settle(images);
  EXPECT_EQ(strip->count(), 3);
  EXPECT_EQ(Count("Images"), 3);
  EXPECT_TRUE(QFileInfo::exists(wmf));

  // The next record has no pictures: the strip empties and hides, the commands go off.
  Menu(TCommand::NextRecord);
  Settle(images);
  EXPECT_EQ(strip->count(), 0);
  EXPECT_TRUE(strip->isHidden());
  EXPECT_FALSE(MenuOn(TCommand::RemoveImage));
}

// The strip of one row has no vertical scroll bar; a picture that cannot be read is marked
// in it; an item without pictures says how to add some.
TEST_F(ItemFormImagesTest, TheStripMarksWhatCannotBeShownAndAnEmptyItemSaysHowToAddPictures) {
  const int folder = AddFolder("Coins");
  const int penny = AddItem(folder, 1, "Penny");
  AddItem(folder, 2, "Dime");
  const QString damaged = Temp.File("damaged.png");
  WriteBytes(damaged, "\x89PNG but nothing after it");
  QStringList files;
  for (int k = 0; k < 8; ++k) files << Picture(QStringLiteral("p%1.png").arg(k), "PNG", Qt::blue);
  files.insert(1, damaged);
  for (const QString& file : files)
    Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)", {folder, penny, file});
  OpenFolder("Coins");
  TImageCommands& images = Form().ImageCommands();
  Main->resize(1000, 700);
  Page(ImagesPage);
  Settle(images);
  QCoreApplication::processEvents();
  auto* strip = Control<QListWidget>("ThumbNailViewer");
  ASSERT_EQ(strip->count(), 9);
  if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/strip.png");
  EXPECT_FALSE(strip->verticalScrollBar()->isVisible());
  // The damaged one is not a plain white square.
  const QImage icon = strip->item(1)->icon().pixmap(96, 72).toImage();
  int white = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) white += icon.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_LT(white, icon.width() * icon.height() / 2);
  auto* hint = Control<QLabel>("NoPicturesHint");
  EXPECT_TRUE(hint->isHidden());

  Menu(TCommand::NextRecord);
  Settle(images);
  QCoreApplication::processEvents();
  if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/no-pictures.png");
  EXPECT_TRUE(strip->isHidden());
  EXPECT_FALSE(hint->isHidden());
  EXPECT_TRUE(hint->text().contains("Add Image"));
}

// The first item's small picture shows as soon as its folder opens, not only after a move.
TEST_F(ItemFormImagesTest, OpeningAFolderShowsTheFirstItemsPicture) {
  const int folder = AddFolder("Coins");
  const int penny = AddItem(folder, 1, "Penny");
  Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)",
       {folder, penny, Picture("penny.png", "PNG", Qt::red)});
  OpenFolder("Coins");
  Settle(Form().ImageCommands());
  auto* thumbnail = Control<TPictureBox>("MainThumbNail");
  EXPECT_FALSE(thumbnail->isHidden());
  EXPECT_TRUE(thumbnail->HasPicture());
}

// Moving between a record with a picture and one without leaves every field where it was.
TEST_F(ItemFormImagesTest, TheItemsPageDoesNotMoveWhenTheRecordHasNoPicture) {
  const int folder = AddFolder("Coins");
  AddItem(folder, 1, "Penny");
  AddItem(folder, 2, "Dime");
  OpenFolder("Coins");
  TImageCommands& images = Form().ImageCommands();
  Main->resize(1000, 700);
  Main->show();
  Desktop.AnswerFiles({Picture("red.jpg", "JPEG", Qt::red)});
  Menu(TCommand::AttachImage);
  Settle(images);
  ASSERT_TRUE(Control<TPictureBox>("MainThumbNail")->HasPicture());
  auto places = [&] {
    QStringList seen;
    for (QWidget* w : Form().findChildren<QWidget*>())
      if (w->isVisibleTo(Main.get()) && !w->objectName().isEmpty() && w->objectName() != "MainThumbNail")
        seen << w->objectName() + QStringLiteral("@%1,%2").arg(w->mapTo(Main.get(), QPoint()).x()).arg(w->mapTo(Main.get(), QPoint()).y());
    seen.sort();
    return seen;
  };
  QCoreApplication::processEvents();
  const QStringList withPicture = places();
  if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/record-with-picture.png");
  Menu(TCommand::NextRecord);
  Settle(images);
  QCoreApplication::processEvents();
  ASSERT_TRUE(Control<TPictureBox>("MainThumbNail")->isHidden());
  if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) Main->grab().save(qEnvironmentVariable("ARCAVO_SHOTS") + "/record-without-picture.png");
  EXPECT_EQ(places(), withPicture);
}

// Polls the window's events until `done` holds or the deadline passes.
template <class F>
bool WaitFor(F done, int timeoutMs = 20000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// An item with 50 pictures: the strip fills with all of them in the order attached, the page's
// navigator moves on at once while they are still being read (their late results never show
// under the next item), and coming back shows the 50 again.
TEST_F(ItemFormImagesTest, ItemWithFiftyPicturesBrowsedWhileTheyLoad) {
  const int folder = AddFolder("Stamps");
  const int many = AddItem(folder, 1, "Album");
  const int one = AddItem(folder, 2, "Single");
  AddItem(folder, 3, "Loose");
  QStringList captions;
  for (int k = 0; k < 50; ++k) {
    const QString name = QStringLiteral("stamp%1.jpg").arg(k, 2, 10, QLatin1Char('0'));
    const QString path = Picture(name, "JPEG", QColor::fromHsv(k * 7, 200, 200), QSize(800, 600));
    Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)", {folder, many, path});
    captions << name;
  }
  Exec("Insert into Images (FItemFolderKey, FItemKey, FImage) values (?, ?, ?)",
       {folder, one, Picture("single.png", "PNG", Qt::blue)});
  OpenFolder("Stamps");
  TImageCommands& images = Form().ImageCommands();
  auto* strip = Control<QListWidget>("ThumbNailViewer");
  auto* navigator = Control<TItemNavigator>("ImageNavigator");
  auto* large = Control<TPictureBox>("ImageTabPicture");
  const auto stripCaptions = [strip] {
    QStringList shown;
    for (int k = 0; k < strip->count(); ++k) shown << strip->item(k)->text();
    return shown;
  };
  const auto allFiftyShown = [&] {
    if (strip->count() != 50 || images.IsBusy()) return false;
    for (const TThumbnail& thumbnail : images.Thumbnails())
      if (thumbnail.Picture.isNull()) return false;
    return true;
  };

  // Turning to the page starts the reads; Next is pressed before any has arrived and moves at once.
  Page(ImagesPage);
  ASSERT_TRUE(images.IsBusy());
  EXPECT_LT(strip->count(), 50);
  navigator->Button(TItemNavigator::Next)->click();
  EXPECT_EQ(Form().Rowset().CurrentIndex(), 1);
  EXPECT_EQ(Shown("FItem"), "Single");
  Settle(images);
  EXPECT_EQ(stripCaptions(), QStringList{"single.png"});

  // Back on the album, the strip fills with all 50 thumbnails in the order they were attached.
  navigator->Button(TItemNavigator::Prior)->click();
  EXPECT_EQ(Shown("FItem"), "Album");
  ASSERT_TRUE(WaitFor(allFiftyShown)) << strip->count() << " thumbnails shown";
  EXPECT_EQ(stripCaptions(), captions);
  EXPECT_EQ(strip->currentRow(), 0);
  ASSERT_TRUE(WaitFor([large] { return large->HasPicture(); }));
  // Thumbnails are read small, never at the picture's size.
  for (const TThumbnail& thumbnail : images.Thumbnails())
    EXPECT_LE(std::max(thumbnail.Picture.width(), thumbnail.Picture.height()), TImageCommands::ThumbnailEdge);

  // Next and Previous straight after each other while the neighbour's picture loads, twice over:
  // the album comes back with its 50 again and nothing of the other items.
  for (int round = 0; round < 2; ++round) {
    navigator->Button(TItemNavigator::Next)->click();
    EXPECT_EQ(Shown("FItem"), "Single");
    navigator->Button(TItemNavigator::Prior)->click();
    EXPECT_EQ(Shown("FItem"), "Album");
    ASSERT_TRUE(WaitFor(allFiftyShown)) << strip->count() << " thumbnails shown";
    EXPECT_EQ(stripCaptions(), captions);
  }
  // Last then First: the empty item between hides the strip, and the album's strip is rebuilt.
  navigator->Button(TItemNavigator::Last)->click();
  Settle(images);
  EXPECT_EQ(strip->count(), 0);
  EXPECT_TRUE(strip->isHidden());
  navigator->Button(TItemNavigator::First)->click();
  ASSERT_TRUE(WaitFor(allFiftyShown)) << strip->count() << " thumbnails shown";
  EXPECT_EQ(stripCaptions(), captions);
  EXPECT_FALSE(strip->isHidden());
  EXPECT_EQ(Count("Images", "FItemKey = ?", {many}), 50);
}
