/*
 * Shows the user's guide from a Qt help collection in a window of its own. Open copies the shipped
 * collection into a cache folder for this install, starts a QHelpEngine on the copy, and only then
 * builds the Contents, Index and Search tabs from the engine's widgets. Every way of reaching a
 * page (contents, index, search results, links, ShowTopic) ends in Go, which sets the page view's
 * source. The view's sourceChanged signal then selects that page in the contents and retitles the
 * window. ShowIndex and ShowTopic need a successful Open first, since they use the engine and the
 * widgets built from it.
 */
#include "widgets/voHelpWindow.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/TDesktop.h"
#include "base/voCommon.h"

// The page view reads the guide's pages, pictures and style sheet from the help file.
class THelpBrowser : public QTextBrowser {
public:
  // Engine refers to the window's own pointer because this view is made before Open creates the
  // engine, and it must see the engine once it exists.
  THelpBrowser(QHelpEngine*& engine, QWidget* parent) : QTextBrowser(parent), Engine(engine) {}

  QVariant loadResource(int type, const QUrl& name) override {
    // Relative names such as pictures and style sheets are resolved against the page shown,
    // because the engine reads files only by full qthelp address.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (Engine && url.scheme() == QLatin1String("qthelp")) {
      const QByteArray data = Engine->fileData(url);
      // Pages and style sheets are returned as text decoded from UTF-8; pictures and other
      // resources are returned as raw bytes.
      if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(data);
      return data;
    }
    // Other schemes, and any request made before an engine exists, use QTextBrowser's own loading.
    return QTextBrowser::loadResource(type, name);
  }

private:
  QHelpEngine*& Engine;
};

THelpWindow::THelpWindow(TDesktop& desktop, QWidget* parent) : QMainWindow(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Arcavo User's Guide"));
  // The guide stays beside the program; it alone never keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(980, 680);

  Page = new THelpBrowser(HelpEngine, this);
  Page->setObjectName(QStringLiteral("HelpPage"));
  Page->setAccessibleName(QStringLiteral("Guide page"));
  // With openLinks off, every click goes through FollowLink, which decides between the guide and
  // the desktop.
  Page->setOpenLinks(false);
  connect(Page, &QTextBrowser::anchorClicked, this, &THelpWindow::FollowLink);
  // The signal comes before source() answers with the new page.
  connect(Page, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    // The new address is passed in directly, so the contents follow it without asking source().
    SyncContents(url);
    UpdateTitle();
  });

  QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
  bar->setObjectName(QStringLiteral("HelpNavigation"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Back and Forward start disabled; the view's availability signals below switch them on and off
  // as history changes.
  Back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"), Page,
                        &QTextBrowser::backward);
  Back->setShortcut(QKeySequence::Back);
  Back->setEnabled(false);
  Forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"), Page,
                           &QTextBrowser::forward);
  Forward->setShortcut(QKeySequence::Forward);
  Forward->setEnabled(false);
  Home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"), this,
                        &THelpWindow::ShowContents);
  connect(Page, &QTextBrowser::backwardAvailable, Back, &QAction::setEnabled);
  connect(Page, &QTextBrowser::forwardAvailable, Forward, &QAction::setEnabled);

  TabPanel = new QTabWidget(this);
  TabPanel->setObjectName(QStringLiteral("HelpTabs"));
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(TabPanel);
  splitter->addWidget(Page);
  // Extra width goes to the page pane; the tabs keep their size.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 720});
  setCentralWidget(splitter);
}

THelpWindow::~THelpWindow() = default;

QTextBrowser& THelpWindow::Browser() { return *Page; }

QUrl THelpWindow::PageUrl(const QString& page) {
  return QUrl(QStringLiteral("qthelp://%1/%2/%3").arg(QLatin1String(Namespace), QLatin1String(Folder), page));
}

bool THelpWindow::Open(const QString& collectionPath) {
  const QFileInfo shipped(collectionPath);
  if (!shipped.isFile()) {
    Failure = QStringLiteral("The help file %1 is missing.").arg(QDir::toNativeSeparators(collectionPath));
    return false;
  }
  // One copy per installed guide, so two installs (or build trees) never share one.
  const QByteArray where =
      QCryptographicHash::hash(shipped.absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  // The copy lives in the cache, under a folder named by the first 12 hex digits of the SHA-1 of
  // the shipped file's folder.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                         QStringLiteral("/help/") + QString::fromLatin1(where);
  const QString copy = folder + QStringLiteral("/arcavo.qhc");
  if (!QDir().mkpath(folder)) {
    Failure = QStringLiteral("The folder %1 for the user's guide cannot be created.").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  const QFileInfo copied(copy);
  // The copy is rebuilt when it is missing or older than the shipped file; otherwise the copy from
  // an earlier run is reused as it is.
  if (!copied.isFile() || copied.lastModified() < shipped.lastModified()) {
    // A newer guide was installed: start again from it, search index included.
    QFile::remove(copy);
    QDir(folder + QStringLiteral("/.arcavo")).removeRecursively();
    QHelpEngineCore source(shipped.absoluteFilePath());
    // setReadOnly keeps the engine that reads the shipped file from writing to it while the copy
    // is made.
    source.setReadOnly(true);
    if (!source.setupData() || !source.copyCollectionFile(copy)) {
      Failure = QStringLiteral("The help file %1 cannot be read: %2")
                    .arg(QDir::toNativeSeparators(collectionPath), source.error());
      return false;
    }
  }

  HelpEngine = new QHelpEngine(copy, this);
  // The working copy is opened writable, unlike the shipped file above.
  HelpEngine->setReadOnly(false);
  connect(HelpEngine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
    // ContentsRead gates SyncContents until the contents model is built. When it is, the tree is
    // expanded and the page already shown is selected.
    ContentsRead = true;
    HelpEngine->contentWidget()->expandAll();
    SyncContents();
  });
  connect(HelpEngine->indexModel(), &QHelpIndexModel::indexCreated, this, [this] {
    IndexRead = true;
    // The index may arrive after the user has started typing, so the filter is applied again with
    // the current text.
    HelpEngine->indexWidget()->filterIndices(LookFor->text());
  });
  // On any failure, Failure holds the words to show, and BuildWindow is not called, so the window
  // has no tabs.
  if (!HelpEngine->setupData()) {
    Failure = QStringLiteral("The help file %1 cannot be read: %2")
                  .arg(QDir::toNativeSeparators(collectionPath), HelpEngine->error());
    return false;
  }
  // The collection must register a guide under the namespace, and the file it names must exist.
  // When no name is registered, the message names the expected file beside the collection.
  const QString guide = HelpEngine->documentationFileName(QLatin1String(Namespace));
  if (guide.isEmpty() || !QFileInfo(guide).isFile()) {
    const QString expected = shipped.absoluteDir().filePath(QStringLiteral("arcavo.qch"));
    Failure = QStringLiteral("The user's guide %1 is missing.")
                  .arg(QDir::toNativeSeparators(guide.isEmpty() ? expected : guide));
    return false;
  }
  BuildWindow();
  return true;
}

void THelpWindow::BuildWindow() {
  // The engine's own widgets fill the tabs, added in this order: Contents, Index, Search.
  QHelpContentWidget* contents = HelpEngine->contentWidget();
  contents->setObjectName(QStringLiteral("HelpContents"));
  contents->setHeaderHidden(true);
  connect(contents, &QHelpContentWidget::linkActivated, this, &THelpWindow::Go);
  TabPanel->addTab(contents, QStringLiteral("Contents"));

  auto* indexPage = new QWidget(TabPanel);
  auto* indexLayout = new QVBoxLayout(indexPage);
  auto* lookForLabel = new QLabel(QStringLiteral("&Look for:"), indexPage);
  LookFor = new QLineEdit(indexPage);
  LookFor->setObjectName(QStringLiteral("HelpIndexLookFor"));
  lookForLabel->setBuddy(LookFor);
  QHelpIndexWidget* index = HelpEngine->indexWidget();
  index->setObjectName(QStringLiteral("HelpIndex"));
  indexLayout->addWidget(lookForLabel);
  indexLayout->addWidget(LookFor);
  indexLayout->addWidget(index, 1);
  // Typing narrows the index, and Enter opens the selected entry.
  connect(LookFor, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
  connect(LookFor, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
  connect(index, &QHelpIndexWidget::documentActivated, this,
          [this](const QHelpLink& document, const QString&) { Go(document.url); });
  // A word found on several pages: the first of them, as the contents order them.
  connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& documents, const QString&) {
    if (!documents.isEmpty()) Go(documents.first().url);
  });
  TabPanel->addTab(indexPage, QStringLiteral("Index"));

  QHelpSearchEngine* search = HelpEngine->searchEngine();
  auto* searchPage = new QWidget(TabPanel);
  auto* searchLayout = new QVBoxLayout(searchPage);
  QHelpSearchQueryWidget* query = search->queryWidget();
  query->setObjectName(QStringLiteral("HelpSearchQuery"));
  QHelpSearchResultWidget* results = search->resultWidget();
  results->setObjectName(QStringLiteral("HelpSearchResults"));
  searchLayout->addWidget(query);
  searchLayout->addWidget(results, 1);
  // The query widget only signals; the search itself runs on the engine with the widget's current
  // input.
  connect(query, &QHelpSearchQueryWidget::search, search,
          [search, query] { search->search(query->searchInput()); });
  connect(results, &QHelpSearchResultWidget::requestShowLink, this, &THelpWindow::Go);
  TabPanel->addTab(searchPage, QStringLiteral("Search"));
  // The search index is built once per installed guide, off the window's thread.
  search->scheduleIndexDocumentation();
}

void THelpWindow::ShowContents() {
  // The Contents button returns to the start page as well as to its tab.
  TabPanel->setCurrentIndex(ContentsTab);
  Go(PageUrl(QStringLiteral("index.html")));
}

void THelpWindow::ShowIndex() {
  TabPanel->setCurrentIndex(IndexTab);
  // If the window opens on the index with no page loaded, the start page is shown so the page pane
  // is not blank.
  if (Page->source().isEmpty()) Go(PageUrl(QStringLiteral("index.html")));
  LookFor->setFocus();
  LookFor->selectAll();
}

bool THelpWindow::ShowTopic(const QString& page) {
  const QUrl url = PageUrl(page);
  QUrl file = url;
  // The fragment is dropped only for the existence check: for "page.html#part" the engine is asked
  // for page.html, and the view still jumps to the anchor.
  file.setFragment(QString());
  // An unknown page returns false and leaves the tabs and the page as they were.
  if (HelpEngine->fileData(file).isEmpty()) return false;
  TabPanel->setCurrentIndex(ContentsTab);
  Go(url);
  return true;
}

QUrl THelpWindow::CurrentPage() const { return Page->source(); }

QString THelpWindow::CurrentTitle() const { return Page->documentTitle(); }

void THelpWindow::Go(const QUrl& url) {
  // An address equal to the current source returns early, without calling setSource.
  if (url == Page->source()) return;
  Page->setSource(url);
}

void THelpWindow::FollowLink(const QUrl& link) {
  // Relative links are resolved against the page shown, so links between the guide's pages become
  // full qthelp addresses that stay in the view.
  const QUrl url = link.isRelative() ? Page->source().resolved(link) : link;
  if (url.scheme() == QLatin1String("qthelp")) {
    Go(url);
    return;
  }
  // Anything outside the guide goes to the desktop, and says so when nothing can open it.
  OpenAddress(Desktop, url);
}

void THelpWindow::SyncContents(const QUrl& shown) {
  // Does nothing until the engine exists and its contents have been read; the contentsCreated
  // handler calls it again at that point.
  if (!HelpEngine || !ContentsRead) return;
  QUrl page = shown.isEmpty() ? Page->source() : shown;
  // The fragment is dropped before the lookup, because a page's position inside itself has no
  // place in the contents tree.
  page.setFragment(QString());
  QHelpContentWidget* contents = HelpEngine->contentWidget();
  const QModelIndex found = contents->indexOf(page);
  if (found.isValid()) {
    // The contents view's signals are blocked while its selection follows the page.
    const QSignalBlocker quiet(contents);
    contents->setCurrentIndex(found);
    contents->scrollTo(found);
  }
}

void THelpWindow::UpdateTitle() {
  // A page without a title leaves the window with the guide's plain title.
  const QString title = Page->documentTitle();
  setWindowTitle(title.isEmpty() ? QStringLiteral("Arcavo User's Guide")
                                 : QStringLiteral("%1 — Arcavo User's Guide").arg(title));
}
