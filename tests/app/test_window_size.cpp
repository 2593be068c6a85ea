// The main window on a small screen: a 1024x600 netbook, less a desktop panel and the
// window's own title bar, must hold the whole window with every screen shown.
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include "app/voWindowSettings.h"
#include "screens/folders/voFolder.h"
#include "screens/items/voItems.h"
#include "support/QtPrint.h"
#include "support/TMainOverDatabase.h"

namespace {
const QSize SmallScreenRoom(1024, 600 - 64);

// The widget lies wholly inside the window's client area.
bool InsideWindow(const QWidget& window, const QWidget& widget) {
  const QRect placed(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  return widget.isVisible() && window.rect().contains(placed);
}
}  // namespace

class WindowSizeTest : public TMainOverDatabase {
protected:
  WindowSizeTest() : TMainOverDatabase(QStringLiteral("small.avdb")) {}

  void ExpectFitsTheSmallScreen(const char* shown) {
    const QSize hint = Main->minimumSizeHint();
    const QSize least = Main->minimumSize();
    EXPECT_TRUE(hint.width() <= SmallScreenRoom.width() && hint.height() <= SmallScreenRoom.height())
        << shown << ": the layout needs " << hint.width() << "x" << hint.height();
    EXPECT_TRUE(least.width() <= SmallScreenRoom.width() && least.height() <= SmallScreenRoom.height())
        << shown << ": the window may not be smaller than " << least.width() << "x" << least.height();
    // The window takes that size, and the menu bar and every sidebar entry are there whole.
    Main->resize(SmallScreenRoom);
    Main->layout()->activate();
    EXPECT_EQ(Main->size(), SmallScreenRoom) << shown << ": " << Main->width() << "x" << Main->height();
    EXPECT_TRUE(InsideWindow(*Main, *Main->menuBar())) << shown;
    for (int i = 0; i < SidebarEntryCount; ++i) {
      const TSidebarButton& entry = Main->SidebarEntry(static_cast<TSidebarEntry>(i));
      EXPECT_TRUE(InsideWindow(*Main, entry)) << shown << ": entry " << i;
      EXPECT_GE(entry.height(), entry.minimumSizeHint().height()) << shown << ": entry " << i;
    }
  }
};

TEST_F(WindowSizeTest, TheMainWindowFitsA1024By600ScreenWithEveryScreenShown) {
  Exec("Insert into Folders (FFOLDER, FCollectionOf) values ('Coins', 'Coins')");
  Main->show();
  ExpectFitsTheSmallScreen("banner");

  Main->LoadFolderTree();
  Click(TSidebarEntry::Folders);
  ASSERT_EQ(Main->TopScreen(), FolderScreen);
  ExpectFitsTheSmallScreen("folder list");

  Main->FolderForm().FolderTree->setCurrentRow(0);
  Click(TSidebarEntry::Open);
  ASSERT_EQ(Main->TopScreen(), ItemScreen);
  ExpectFitsTheSmallScreen("item screen");
  EXPECT_TRUE(InsideWindow(*Main, *Main->ItemForm().findChild<QTabWidget*>("PageControl")->tabBar()));
}

// The window opens no larger than the free area of its screen, inside it.
TEST(OpeningGeometry, TheWindowOpensInsideTheScreenItOpensOn) {
  const QSize design(1000, 680), least(780, 480);
  const struct {
    const char* Name;
    QRect Available;
    QSize Size;
  } cases[] = {{"large screen", QRect(0, 0, 1920, 1050), design},
               {"netbook with a panel", QRect(0, 0, 1024, 570), QSize(1000, 530)},
               {"small second screen", QRect(1920, 0, 1024, 600), QSize(1000, 560)},
               {"smaller than the least", QRect(0, 24, 800, 500), QSize(784, 480)}};
  for (const auto& c : cases) {
    const QRect placed = OpeningGeometry(design, least, c.Available);
    EXPECT_EQ(placed.size(), c.Size) << c.Name;
    if (c.Size.height() + 40 <= c.Available.height()) {
      // With its title bar and frame the window lies inside the area.
      EXPECT_TRUE(c.Available.contains(placed.adjusted(-8, -32, 8, 8))) << c.Name;
    }
    EXPECT_GE(placed.left(), c.Available.left()) << c.Name;
    EXPECT_GE(placed.top(), c.Available.top()) << c.Name;
  }
}
