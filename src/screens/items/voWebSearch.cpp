/*
 * Reads the two outside addresses from the settings and falls back to the defaults when a setting
 * is missing or blank. It turns the search address plus an item's text into a URL. OpenWebSearch
 * builds that URL and opens it through the desktop; OpenAuctionSite opens the stored page as it
 * stands.
 */
#include "screens/items/voWebSearch.h"

#include "base/voRegistry.h"
#include "base/voCommon.h"
#include "base/TDesktop.h"

QString DefaultWebSearchAddress() { return QStringLiteral("https://duckduckgo.com/?q=%s"); }

QString DefaultAuctionSiteAddress() { return QStringLiteral("https://www.ebay.com/b/Collectibles/1"); }

QString WebSearchAddress(const TRegistry& registry) {
  // A setting of only spaces trims to empty and falls back to the default too.
  const QString address = registry.ReadText(QLatin1String(WebSearchSetting), DefaultWebSearchAddress()).trimmed();
  return address.isEmpty() ? DefaultWebSearchAddress() : address;
}

QString AuctionSiteAddress(const TRegistry& registry) {
  const QString address = registry.ReadText(QLatin1String(AuctionSiteSetting), DefaultAuctionSiteAddress()).trimmed();
  return address.isEmpty() ? DefaultAuctionSiteAddress() : address;
}

QUrl BuildWebSearchUrl(const QString& addressTemplate, const QString& itemText) {
  if (itemText.isEmpty()) return {};
  // "&", "#", "+" or a space in an item's name must not end or split the query.
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(itemText));
  QString address = addressTemplate;
  // Every "%s" is replaced: with text "red car", "q=%s" becomes "q=red%20car".
  if (address.contains(QLatin1String("%s"))) address.replace(QLatin1String("%s"), encoded);
  else address += encoded;
  // Tolerant mode accepts a user's template that still holds unencoded characters.
  return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}

bool OpenWebSearch(TDesktop& desktop, const TRegistry& registry, const QString& itemText) {
  const QUrl url = BuildWebSearchUrl(WebSearchAddress(registry), itemText);
  // Empty item text gives an empty URL, so nothing opens and the caller gets false.
  if (url.isEmpty()) return false;
  OpenAddress(desktop, url);
  return true;
}

void OpenAuctionSite(TDesktop& desktop, const TRegistry& registry) {
  OpenWebPage(desktop, AuctionSiteAddress(registry));
}
