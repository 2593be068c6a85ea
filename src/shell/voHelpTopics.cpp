/*
 * Maps help requests to page file names of the user's guide. A context number picks the quick
 * start page or else the start page. The screen on top picks a page per screen, with the item
 * screen further split by label mode and page.
 */
#include "shell/voHelpTopics.h"

QString HelpTopicForContext(int context) {
  if (context == QuickStartHelpContext) return QStringLiteral("getting-started.html");
  return QStringLiteral("index.html");
}

QString HelpTopicForScreen(int top, const TScreenState& screen) {
  switch (top) {
    case AddressBookScreen: return QStringLiteral("addressbook.html");
    case FolderScreen: return QStringLiteral("folders.html");
    case ItemScreen:
      // Label mode wins over the page, so editing labels on any item page opens the labels page.
      if (screen.LabelMode) return QStringLiteral("labels.html");
      switch (screen.Page) {
        case ViewAllPage: return QStringLiteral("viewall.html");
        case TotalsPage: return QStringLiteral("totals.html");
        case ImagesPage: return QStringLiteral("images.html");
        default: return QStringLiteral("items.html");
      }
    default: return QStringLiteral("index.html");
  }
}
