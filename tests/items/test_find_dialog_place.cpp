// The Find dialog opens beside the fields it highlights, on the screen the window is on.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "ItemFormFixture.h"
#include "screens/addressbook/voAddrBook.h"
#include "widgets/voFindDialog.h"

TEST(FindDialogPlace, BesideTheAreaWhereThereIsRoomAndAlwaysOnTheScreen) {
  const QRect screen(0, 0, 1280, 800);
  const QSize frame(420, 140);
  struct Case {
    const char* Name;
    QRect Area;
    bool Room;  // there is room beside the area
  } cases[] = {
      {"left half", {0, 0, 640, 700}, true},
      {"right half", {640, 100, 640, 600}, true},
      {"top, full width", {0, 0, 1280, 500}, true},
      {"bottom, full width", {0, 400, 1280, 400}, true},
      {"the whole screen", screen, false},
      {"larger than the screen", {-50, -50, 1400, 900}, false},
      {"nothing to keep clear", {}, true},
      {"beside a second screen's area", {1400, 0, 600, 800}, true},
  };
  for (const Case& c : cases) {
    const QRect placed(PlaceBeside(frame, c.Area, screen), frame);
    EXPECT_TRUE(screen.contains(placed)) << c.Name;
    if (c.Room) {
      EXPECT_FALSE(placed.intersects(c.Area)) << c.Name;
    }
  }
  // No room: it covers a corner of the fields, not their middle.
  const QRect whole(PlaceBeside(frame, screen, screen), frame);
  EXPECT_FALSE(whole.contains(screen.center())) << "over the middle of the fields";
  // A screen smaller than the dialog: its top left stays visible.
  EXPECT_EQ(PlaceBeside(frame, {}, QRect(0, 0, 300, 100)), QPoint(0, 0));
}

class FindDialogPlaceTest : public ItemFormTest {};

// Through the Find command: the dialog keeps clear of the Items page's fields when the screen
// has room and stays on the screen when it has none; moved clear by the user, it stays there.
TEST_F(FindDialogPlaceTest, FindOpensBesideTheItemFields) {
  const int folder = AddFolder("Coins");
  AddItem(folder, 1, "Penny");
  OpenFolder("Coins");
  const QRect available = Main->screen()->availableGeometry();
  TFindDialog& find = Main->FindDialog();
  const auto frame = [&] { return QRect(find.pos(), find.frameGeometry().size()); };
  struct Case {
    const char* Name;
    QRect Window;
    bool Room;
  } cases[] = {
      {"a window leaving room below", QRect(available.topLeft(), QSize(available.width() * 3 / 4, available.height() / 2)), true},
      {"a window leaving room to the right", QRect(available.topLeft(), QSize(available.width() / 2, available.height())), true},
      {"a window filling the screen", available, false},
  };
  for (const Case& c : cases) {
    Main->setGeometry(c.Window);
    Main->show();
    QCoreApplication::processEvents();
    Menu(TCommand::Find);
    QCoreApplication::processEvents();
    ASSERT_TRUE(find.isVisible()) << c.Name;
    const QRect fields = find.Target()->FindArea();
    ASSERT_FALSE(fields.isEmpty()) << c.Name;
    EXPECT_TRUE(available.contains(frame())) << c.Name;
    if (c.Room) {
      EXPECT_FALSE(frame().intersects(fields)) << c.Name;
    }
    if (!qEnvironmentVariableIsEmpty("ARCAVO_SHOTS")) {
      // The whole screen as the user sees it: the window and the dialog over it.
      QImage shot(available.size(), QImage::Format_RGB32);
      shot.fill(Qt::darkGray);
      QPainter painter(&shot);
      painter.drawPixmap(Main->pos() - available.topLeft(), Main->grab());
      painter.drawPixmap(find.pos() - available.topLeft(), find.grab());
      painter.end();
      shot.save(qEnvironmentVariable("ARCAVO_SHOTS") + QStringLiteral("/find-%1.png").arg(&c - cases));
    }
    find.close();
  }
  // A place the user chose clear of the fields is kept at the next Find.
  Main->setGeometry(cases[0].Window);
  Menu(TCommand::Find);
  const QPoint chosen(available.right() - frame().width() - 5, available.bottom() - frame().height() - 5);
  find.move(chosen);
  ASSERT_FALSE(frame().intersects(find.Target()->FindArea()));
  Menu(TCommand::Find);
  EXPECT_EQ(find.pos(), chosen);
  find.close();

  // On View All it keeps clear of the rows shown.
  Page(ViewAllPage);
  Menu(TCommand::Find);
  ASSERT_TRUE(find.isVisible());
  ASSERT_FALSE(find.Target()->FindArea().isEmpty());
  EXPECT_TRUE(available.contains(frame()));
  EXPECT_FALSE(frame().intersects(find.Target()->FindArea()));
  find.close();
  Page(ItemsPage);

  // The address book's boxes likewise.
  Main->setGeometry(cases[1].Window);
  Menu(TCommand::AddressBook);
  ASSERT_EQ(Main->TopScreen(), AddressBookScreen);
  Menu(TCommand::Find);
  ASSERT_TRUE(find.isVisible());
  const QRect boxes = Main->AddressForm().FieldsArea();
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(available.contains(frame()));
  EXPECT_FALSE(frame().intersects(boxes));
  find.close();
}
