#pragma once
// The program's own help window: the user's guide from its Qt help collection, with the
// contents, the index and a full-text search as tabs beside the page, and back and forward.
#include <QMainWindow>
#include <QUrl>

class QAction;
class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QTextBrowser;
class TDesktop;
class THelpBrowser;

class THelpWindow : public QMainWindow {
  Q_OBJECT
public:
  // The guide's namespace and folder inside its help file.
  static constexpr const char* Namespace = "com.quarrydell.arcavo.guide";
  static constexpr const char* Folder = "guide";
  enum TTab { ContentsTab, IndexTab, SearchTab };

  explicit THelpWindow(TDesktop& desktop, QWidget* parent = nullptr);
  ~THelpWindow() override;

  // Opens the help collection through a copy in the user's cache folder, where the search
  // index can be written (the installed one is read-only). False, with Error(), when the
  // collection or the guide it names cannot be read.
  bool Open(const QString& collectionPath);
  QString Error() const { return Failure; }

  // The start page with the contents tab in front.
  void ShowContents();
  // The index tab in front, its search line ready for typing.
  void ShowIndex();
  // A page of the guide ("folders.html", "items.html#fields"); false when there is none such.
  bool ShowTopic(const QString& page);

  // The address of a page of the guide.
  static QUrl PageUrl(const QString& page);
  QUrl CurrentPage() const;
  QString CurrentTitle() const;
  // Whether the contents and index have been read (they are read off the window's thread).
  bool Ready() const { return ContentsRead && IndexRead; }

  QHelpEngine& Engine() { return *HelpEngine; }
  QTabWidget& Tabs() { return *TabPanel; }
  QTextBrowser& Browser();
  QLineEdit& IndexLookFor() { return *LookFor; }
  QAction& BackAction() { return *Back; }
  QAction& ForwardAction() { return *Forward; }

private:
  void BuildWindow();
  void Go(const QUrl& url);
  void FollowLink(const QUrl& url);
  // Marks the page shown (the one on view when none is named) in the contents tree.
  void SyncContents(const QUrl& shown = {});
  void UpdateTitle();

  TDesktop& Desktop;
  QHelpEngine* HelpEngine = nullptr;
  QTabWidget* TabPanel = nullptr;
  THelpBrowser* Page = nullptr;
  QLineEdit* LookFor = nullptr;
  QAction* Back = nullptr;
  QAction* Forward = nullptr;
  QAction* Home = nullptr;
  QString Failure;
  bool ContentsRead = false;
  bool IndexRead = false;
};
