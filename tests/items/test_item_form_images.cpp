// Pictures through the real item screen: Add Image from the menu, the strip and the large
// picture on the Images page, the small picture on the Items page, Delete Image from the
// sidebar, and the menu states.
#include <QFileInfo>
#include <QListWidget>

#include "custom/voPictureBox.h"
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
  Desktop.AnswerFiles({Picture("red.jpg", "JPEG", Qt::red), notes, Picture("tall.png", "PNG", Qt::blue, QSize(200, 900)), wmf,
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
