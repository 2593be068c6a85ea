#pragma once
// The item screen's two outside addresses: a web search for the current item and an auction
// site for collectibles. Both are settings, so a user can point them elsewhere.
#include <QString>
#include <QUrl>

class TDesktop;
class TRegistry;

inline constexpr const char* WebSearchSetting = "WebSearchAddress";
inline constexpr const char* AuctionSiteSetting = "AuctionSiteAddress";

// "%s" in the search address stands for the item's text.
QString DefaultWebSearchAddress();
QString DefaultAuctionSiteAddress();

QString WebSearchAddress(const TRegistry& registry);
QString AuctionSiteAddress(const TRegistry& registry);

// The search address with the item's text percent-encoded in place of "%s" (appended when
// the address has no "%s"); an empty URL when the text is empty.
QUrl BuildWebSearchUrl(const QString& addressTemplate, const QString& itemText);

// Opens the web search for an item; false when the text is empty and nothing was opened.
bool OpenWebSearch(TDesktop& desktop, const TRegistry& registry, const QString& itemText);
void OpenAuctionSite(TDesktop& desktop, const TRegistry& registry);
