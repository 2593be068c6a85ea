// The help window over the guide as the build made it: contents, index, a topic, back and
// forward, search, and every link, contents entry and index word leading to a page of the guide.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHelpContentItem>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTextBrowser>
#include <functional>
#include <gtest/gtest.h>

#include "base/voCommon.h"
#include "shell/voHelpTopics.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"
#include "widgets/TQtDesktop.h"
#include "widgets/voHelpWindow.h"

namespace {

// Runs the event loop until the condition holds; false after half a minute.
bool WaitFor(const std::function<bool()>& done) {
  // Between checks, each pass waits up to 50 ms for events, so a condition set by a queued signal
  // or by another thread is seen soon after it changes.
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 30000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

// Only the last path segment is kept, without the anchor, so a page compares equal however it was
// reached.
QString PageOf(const QUrl& url) { return url.fileName(); }

// Each test opens the built help collection and waits until the window reports that contents and
// index are read; TearDown requires every scripted desktop answer to have been used.
class HelpWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Window.Open(HelpCollectionPath())) << Window.Error().toStdString();
    ASSERT_TRUE(WaitFor([this] { return Window.Ready(); })) << "contents and index were never read";
  }
  void TearDown() override { EXPECT_TRUE(Desktop.AllAnswersUsed()); }

  QHelpEngine& Engine() { return Window.Engine(); }
  QStringList GuidePages() {
    QStringList pages;
    // The guide's html files under the window's namespace, reduced to sorted file names, form the
    // list that every link and contents entry is checked against.
    for (const QUrl& url : Engine().files(QLatin1String(THelpWindow::Namespace), QString(), QStringLiteral("html")))
      pages << PageOf(url);
    pages.sort();
    return pages;
  }
  // Whether a link (page and anchor) leads to a page of the guide and, with an anchor, to an
  // element of that page with that id.
  QString Broken(const QUrl& url) {
    // Returns an empty string for a good link and a reason otherwise, so EXPECT_EQ against an
    // empty QString prints the reason. Any scheme other than qthelp fails, so web links inside
    // guide pages are refused too.
    if (url.scheme() != QLatin1String("qthelp")) return QStringLiteral("leaves the guide");
    QUrl page = url;
    // The anchor is dropped before the file is fetched, then looked for as raw bytes:
    // backup.html#restore passes only if backup.html holds id="restore".
    page.setFragment(QString());
    const QByteArray data = Engine().fileData(page);
    if (data.isEmpty()) return QStringLiteral("no such file");
    if (url.hasFragment() && !data.contains("id=\"" + url.fragment().toUtf8() + "\""))
      return QStringLiteral("no such anchor");
    return {};
  }

  TScriptedDesktop Desktop;
  // Declared after Desktop because the window is constructed with it and members are built in
  // declaration order.
  THelpWindow Window{Desktop};
};

TEST_F(HelpWindow, OpensOnTheContentsTheIndexAndTheQuickStartTopic) {
  Window.show();
  Window.ShowContents();
  EXPECT_EQ(Window.Tabs().currentIndex(), THelpWindow::ContentsTab);
  EXPECT_EQ(Window.CurrentPage(), THelpWindow::PageUrl("index.html"));
  EXPECT_EQ(Window.CurrentTitle(), "Welcome to Arcavo");
  EXPECT_EQ(Window.windowTitle(), "Welcome to Arcavo — Arcavo User's Guide");
  // The contents tree marks the page shown.
  QHelpContentWidget* contents = Engine().contentWidget();
  // The library may read the contents once more after the first time; the tree follows.
  ASSERT_TRUE(WaitFor([contents] { return contents->currentIndex().isValid(); }));
  EXPECT_EQ(contents->currentIndex(), contents->indexOf(THelpWindow::PageUrl("index.html")));
  EXPECT_EQ(contents->currentIndex().data().toString(), "Arcavo User's Guide");
  EXPECT_TRUE(Window.Browser().toPlainText().contains("Getting started"));

  // Showing the quick-start topic puts a second page in the history, which is what enables Back.
  ASSERT_TRUE(Window.ShowTopic(HelpTopicForContext(QuickStartHelpContext)));
  EXPECT_EQ(PageOf(Window.CurrentPage()), "getting-started.html");
  EXPECT_EQ(Window.CurrentTitle(), "Getting started");
  EXPECT_TRUE(Window.Browser().toPlainText().contains("First time users: create a database."));
  EXPECT_EQ(contents->currentIndex().data().toString(), "Getting started");

  // Back and forward walk the pages read.
  ASSERT_TRUE(Window.BackAction().isEnabled());
  Window.BackAction().trigger();
  EXPECT_EQ(PageOf(Window.CurrentPage()), "index.html");
  ASSERT_TRUE(Window.ForwardAction().isEnabled());
  Window.ForwardAction().trigger();
  EXPECT_EQ(PageOf(Window.CurrentPage()), "getting-started.html");

  // The index: a word typed, Enter, and its page.
  Window.ShowIndex();
  EXPECT_EQ(Window.Tabs().currentIndex(), THelpWindow::IndexTab);
  EXPECT_GT(Engine().indexModel()->rowCount(), 50);
  // Typing filters the index model, so the match is row 0; the row is selected and returnPressed
  // is emitted as Enter would do.
  Window.IndexLookFor().setText("Restore Backup");
  ASSERT_GE(Engine().indexModel()->rowCount(), 1);
  EXPECT_EQ(Engine().indexModel()->data(Engine().indexModel()->index(0, 0)).toString(), "Restore Backup");
  Engine().indexWidget()->setCurrentIndex(Engine().indexModel()->index(0, 0));
  emit Window.IndexLookFor().returnPressed();
  // The index word leads to an anchor inside backup.html, and CurrentPage keeps that anchor.
  EXPECT_EQ(Window.CurrentPage(), THelpWindow::PageUrl("backup.html#restore"));

  // A page the guide lacks is refused, the page shown stays.
  EXPECT_FALSE(Window.ShowTopic("no-such-page.html"));
  EXPECT_EQ(PageOf(Window.CurrentPage()), "backup.html");
}

TEST_F(HelpWindow, EveryLinkContentsEntryAndIndexWordLeadsToAPageOfTheGuide) {
  const QStringList pages = GuidePages();
  // At least 18 pages are required; if there are fewer, the list is printed.
  ASSERT_GE(pages.size(), 18) << pages.join(' ').toStdString();
  // Every href and src value is resolved against the page's own qthelp URL, so a relative link
  // becomes a full guide URL before Broken checks it.
  static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
  int links = 0;
  for (const QString& page : pages) {
    const QUrl base = THelpWindow::PageUrl(page);
    const QString html = QString::fromUtf8(Engine().fileData(base));
    for (const QRegularExpressionMatch& match : reference.globalMatch(html)) {
      const QUrl target = base.resolved(QUrl(match.captured(1)));
      EXPECT_EQ(Broken(target), QString()) << page.toStdString() << " -> " << match.captured(1).toStdString();
      ++links;
    }
  }
  // More than 100 references must be found, which fails the test if the pattern quietly matches
  // nothing.
  EXPECT_GT(links, 100);

  // Every page is in the contents, and every contents entry opens a page.
  QSet<QString> listed;
  // Recursive walk from the root; an entry without a URL is only descended into, and an entry with
  // one must open and is recorded as listed.
  std::function<void(QHelpContentItem*)> walk = [&](QHelpContentItem* item) {
    if (!item) return;
    if (!item->url().isEmpty()) {
      EXPECT_EQ(Broken(item->url()), QString()) << item->title().toStdString();
      listed << PageOf(item->url());
    }
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  // An invalid index gives the root item. A null root ends the walk at once, and then every page
  // fails the listing check below.
  walk(Engine().contentModel()->contentItemAt(QModelIndex()));
  for (const QString& page : pages) EXPECT_TRUE(listed.contains(page)) << page.toStdString() << " is not in the contents";

  // Every index word names at least one page, and each of its pages is there.
  QHelpIndexModel* index = Engine().indexModel();
  ASSERT_GT(index->rowCount(), 50);
  for (int row = 0; row < index->rowCount(); ++row) {
    const QString word = index->data(index->index(row, 0)).toString();
    // Each index word is looked up again through the engine, and every document it names must
    // resolve to a guide page and anchor.
    const QList<QHelpLink> documents = Engine().documentsForKeyword(word);
    EXPECT_FALSE(documents.isEmpty()) << word.toStdString();
    for (const QHelpLink& document : documents) EXPECT_EQ(Broken(document.url), QString()) << word.toStdString();
  }
}

TEST_F(HelpWindow, EveryPageTheProgramAsksForIsInTheGuide) {
  // Context 0 and the quick-start context, the topics of three screens, and every item page with
  // and without label mode are gathered; after duplicates are removed, nine distinct topics must
  // remain, and ShowTopic must find each one.
  QStringList topics{HelpTopicForContext(QuickStartHelpContext), HelpTopicForContext(0)};
  for (int top : {NoScreen, AddressBookScreen, FolderScreen}) topics << HelpTopicForScreen(top, {});
  for (int page : {ItemsPage, ViewAllPage, TotalsPage, ImagesPage}) {
    TScreenState state;
    state.Page = page;
    topics << HelpTopicForScreen(ItemScreen, state);
    state.LabelMode = true;
    topics << HelpTopicForScreen(ItemScreen, state);
  }
  topics.removeDuplicates();
  EXPECT_EQ(topics.size(), 9) << topics.join(' ').toStdString();
  for (const QString& topic : topics) EXPECT_TRUE(Window.ShowTopic(topic)) << topic.toStdString();
}

TEST_F(HelpWindow, TheSearchFindsThePagesThatHoldAWord) {
  QHelpSearchEngine* search = Engine().searchEngine();
  // Indexing runs in the background and signals when it is done; the flag is connected before
  // reindexing starts so the signal cannot be missed, and the search below follows the same order.
  bool indexed = false;
  QObject::connect(search, &QHelpSearchEngine::indexingFinished, [&] { indexed = true; });
  search->reindexDocumentation();
  ASSERT_TRUE(WaitFor([&] { return indexed; }));
  bool searched = false;
  QObject::connect(search, &QHelpSearchEngine::searchingFinished, [&] { searched = true; });
  search->search(QStringLiteral("thumbnail"));
  ASSERT_TRUE(WaitFor([&] { return searched; }));
  ASSERT_GT(search->searchResultCount(), 0);
  QStringList found;
  for (const QHelpSearchResult& result : search->searchResults(0, search->searchResultCount()))
    found << PageOf(result.url());
  // images.html must be among the hits and backup.html must not, so a search that finds nothing
  // fails, and so does one that matches every page.
  EXPECT_TRUE(found.contains("images.html")) << found.join(' ').toStdString();
  EXPECT_FALSE(found.contains("backup.html")) << found.join(' ').toStdString();
}

TEST_F(HelpWindow, AnAddressOutsideTheGuideGoesToTheDesktopAndAFailureNamesIt) {
  Window.ShowContents();
  // An external address goes to the desktop, and the page shown in the window does not change.
  emit Window.Browser().anchorClicked(QUrl("https://www.example.org/coins"));
  ASSERT_EQ(Desktop.OpenedUrls(), QList<QUrl>{QUrl("https://www.example.org/coins")});
  EXPECT_EQ(PageOf(Window.CurrentPage()), "index.html");

  Desktop.RefuseUrls(true);
  Desktop.AnswerButton(TButton::OK);
  emit Window.Browser().anchorClicked(QUrl("https://www.example.org/stamps"));
  // Three calls: the first open, the refused open, and the error box that follows it.
  ASSERT_EQ(Desktop.Calls().size(), 3);
  const TDesktopCall& box = Desktop.Calls().last();
  EXPECT_EQ(box.Type, TDesktopCall::HeadingBoxCall);
  EXPECT_EQ(box.Heading, "Unable to open the web page");
  EXPECT_TRUE(box.Text.contains("https://www.example.org/stamps")) << box.Text.toStdString();

  // A link between pages stays in the window.
  emit Window.Browser().anchorClicked(QUrl("folders.html#delete"));
  // The relative link resolves against the page shown and keeps its anchor, giving
  // folders.html#delete inside the guide.
  EXPECT_EQ(Window.CurrentPage(), THelpWindow::PageUrl("folders.html#delete"));
}

// Two failures, both reported by Open: no collection file at all, and a collection copied without
// its guide, where the error names the .qch beside the collection's path.
TEST(HelpWindowFiles, AMissingOrBrokenHelpFileIsReportedWithItsPath) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  THelpWindow missing(desktop);
  EXPECT_FALSE(missing.Open(temp.File("arcavo.qhc")));
  EXPECT_EQ(missing.Error(), "The help file " + temp.File("arcavo.qhc") + " is missing.");

  // A collection whose guide file is gone names the guide file.
  ASSERT_TRUE(QFile::copy(HelpCollectionPath(), temp.File("arcavo.qhc")));
  THelpWindow noGuide(desktop);
  EXPECT_FALSE(noGuide.Open(temp.File("arcavo.qhc")));
  EXPECT_EQ(noGuide.Error(), "The user's guide " + temp.File("arcavo.qch") + " is missing.");
}

}  // namespace

namespace {

// The running program's desktop keeps one help window and turns it to what is asked.
TEST(QtDesktopHelp, OneHelpWindowTurnsToTheViewAsked) {
  // The real desktop creates the help window on the first ShowHelp and keeps it; later calls reuse
  // the same window and only change the tab or the page.
  TQtDesktop desktop;
  desktop.ShowHelp(THelpView::Topic, QStringLiteral("folders.html#delete"));
  THelpWindow* window = desktop.HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->CurrentPage(), THelpWindow::PageUrl("folders.html#delete"));
  EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose)) << "the guide alone would keep the program running";
  desktop.ShowHelp(THelpView::Index);
  EXPECT_EQ(desktop.HelpWindow(), window);
  EXPECT_EQ(window->Tabs().currentIndex(), THelpWindow::IndexTab);
  desktop.ShowHelp(THelpView::Contents);
  EXPECT_EQ(window->Tabs().currentIndex(), THelpWindow::ContentsTab);
  EXPECT_EQ(window->CurrentPage(), THelpWindow::PageUrl("index.html"));
  EXPECT_EQ(window->windowModality(), Qt::NonModal);

  // From a modal dialog, the guide comes above it and takes clicks; later it is free again.
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  desktop.ShowHelp(THelpView::Topic, HelpTopicForContext(QuickStartHelpContext));
  EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), window);
  window->close();
  dialog.close();
  desktop.ShowHelp(THelpView::Index);
  EXPECT_EQ(window->windowModality(), Qt::NonModal);
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
