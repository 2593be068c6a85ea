// The main window's ways into the guide and onto the web: Table of Contents, Index, the
// sidebar's Help, F1 by the screen on top, and web links that cannot be opened.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QTabWidget>

#include "screens/folders/voFolder.h"
#include "screens/items/voItems.h"
#include "support/TMainOverDatabase.h"

namespace {

// A main window over help.avdb. TearDown runs the base teardown first and then requires every
// scripted desktop answer to have been used, so a test that queues an answer for a box fails when
// that box never appears.
class HelpCommands : public TMainOverDatabase {
protected:
  HelpCommands() : TMainOverDatabase(QStringLiteral("help.avdb")) {}
  void TearDown() override {
    TMainOverDatabase::TearDown();
    EXPECT_TRUE(Desktop.AllAnswersUsed());
  }
  // Returns the help views logged since the last clear and then clears the log, so each check sees
  // only what the step just before it opened.
  QStringList Shown() {
    const QStringList shown = Desktop.HelpShown();
    Desktop.ClearLog();
    return shown;
  }
  void PressF1() {
    // The F1 action is found by object name and its shortcut is checked before it is triggered, so
    // losing the key binding fails the test even if the action still works.
    QAction* f1 = Main->findChild<QAction*>(QStringLiteral("ScreenHelpAction"));
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->shortcut(), QKeySequence(Qt::Key_F1));
    f1->trigger();
  }
};

TEST_F(HelpCommands, ContentsIndexAndTheSidebarOpenTheGuideWithOrWithoutADatabase) {
  // One pass with the database open and one after closing it; the three commands log contents,
  // index, then contents again, which is what the sidebar's Help shows.
  for (bool open : {true, false}) {
    if (!open) Main->RunCommand(TCommand::CloseDatabase);
    ASSERT_EQ(Main->Database().IsOpen(), open);
    Desktop.ClearLog();
    EXPECT_TRUE(Main->RunCommand(TCommand::TableOfContents));
    EXPECT_TRUE(Main->RunCommand(TCommand::Index));
    ASSERT_TRUE(SidebarOn(TSidebarEntry::Help));
    Click(TSidebarEntry::Help);
    EXPECT_EQ(Shown(), (QStringList{"contents", "index", "contents"})) << "database open: " << open;
  }
  // An hourglass left by earlier work does not stay over the guide.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Main->RunCommand(TCommand::TableOfContents);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Shown(), QStringList{"contents"});
}

TEST_F(HelpCommands, F1OpensThePageOfTheScreenOnTop) {
  PressF1();
  EXPECT_EQ(Shown(), QStringList{"topic index.html"});

  // The folder goes straight into the table, and the tree is reloaded so the Folders screen lists
  // it and it can be opened.
  Exec(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf) values ('Coins', 'Coins')"));
  Main->LoadFolderTree();
  Click(TSidebarEntry::Folders);
  ASSERT_EQ(Main->TopScreen(), FolderScreen);
  PressF1();
  EXPECT_EQ(Shown(), QStringList{"topic folders.html"});

  QListWidget& list = *Main->FolderForm().FolderTree;
  list.setCurrentItem(list.findItems(QStringLiteral("Coins"), Qt::MatchExactly).value(0));
  Click(TSidebarEntry::Open);
  ASSERT_EQ(Main->TopScreen(), ItemScreen);
  auto* pages = Main->ItemForm().findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(pages, nullptr);
  // Each tab of the item screen has a topic of its own; F1 asks for the topic of whichever tab is
  // current when it is pressed.
  const std::pair<int, const char*> byPage[] = {{ItemsPage, "topic items.html"},
                                                {ViewAllPage, "topic viewall.html"},
                                                {TotalsPage, "topic totals.html"},
                                                {ImagesPage, "topic images.html"}};
  for (const auto& [page, topic] : byPage) {
    pages->setCurrentIndex(page);
    PressF1();
    EXPECT_EQ(Shown(), QStringList{topic});
  }
  // The labels command is run from the items page, and Cancel leaves the labels screen again
  // before the address book is opened.
  pages->setCurrentIndex(ItemsPage);
  ASSERT_TRUE(Main->RunCommand(TCommand::CreateCustomLabels));
  PressF1();
  EXPECT_EQ(Shown(), QStringList{"topic labels.html"});
  Click(TSidebarEntry::Cancel);

  ASSERT_TRUE(Main->RunCommand(TCommand::AddressBook));
  ASSERT_EQ(Main->TopScreen(), AddressBookScreen);
  PressF1();
  EXPECT_EQ(Shown(), QStringList{"topic addressbook.html"});
}

TEST_F(HelpCommands, AWebLinkNothingCanOpenSaysSoWithItsAddress) {
  // Every URL open is refused, and three OK answers are queued, one for each error box raised by
  // the three web commands below.
  Desktop.RefuseUrls(true);
  Desktop.AnswerButton(TButton::OK).AnswerButton(TButton::OK).AnswerButton(TButton::OK);
  Main->RunSidebarCommand(TMain::WebHelpCommand);  // Ctrl+H
  Main->RunSidebarCommand(TMain::WebCommand);      // Ctrl+W
  Main->findChild<QAction*>(QStringLiteral("GoogleDocsMenuItem"))->trigger();
  QStringList addresses;
  // The calls are walked in order, and each error box must name the address of the most recent URL
  // call before it.
  for (const TDesktopCall& call : Desktop.Calls()) {
    if (call.Type == TDesktopCall::UrlCall) addresses << call.Address.toString();
    if (call.Type != TDesktopCall::HeadingBoxCall) continue;
    EXPECT_EQ(call.Heading, "Unable to open the web page");
    EXPECT_EQ(call.MsgKind, TMsgKind::Error);
    ASSERT_FALSE(addresses.isEmpty());
    EXPECT_TRUE(call.Text.contains(addresses.last())) << call.Text.toStdString();
  }
  // Three refused addresses, and three messages in all; only the first two addresses are pinned
  // here, and the third comes from the menu item.
  ASSERT_EQ(addresses.size(), 3);
  EXPECT_EQ(addresses[0], "http://www.quarrydell.com/help.html");
  EXPECT_EQ(addresses[1], "http://www.quarrydell.com");
  EXPECT_EQ(Desktop.Messages().size(), 3);
}

}  // namespace
