/*
 * Tests that item text becomes the encoded value of the search template's query parameter, and
 * that the search and auction addresses are read from registry settings with defaults. Opened
 * addresses are recorded by a scripted desktop.
 */
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "base/voRegistry.h"
#include "screens/items/voWebSearch.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

namespace {

TEST(WebSearch, ItemTextIsPercentEncodedIntoTheAddress) {
  // Each text holds characters that would split or end the query if left raw: &, #, +, %, /, ; and
  // a non-ASCII letter.
  const QList<QString> texts = {"Penny", "Penny & Co #1", "1+1=2 50% off?", "Zürich 5 Rappen", "a/b;c"};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QUrl url = BuildWebSearchUrl("https://search.example/cse?cx=abc&ie=UTF-8&q=%s", text);
    ASSERT_TRUE(url.isValid());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), text);
    EXPECT_EQ(query.queryItemValue("cx"), "abc");
    EXPECT_TRUE(url.fragment().isEmpty()) << "a # in the text must not start a fragment";
  }
  EXPECT_EQ(BuildWebSearchUrl("https://search.example/?q=%s", "Penny & Co").toString(QUrl::FullyEncoded),
            "https://search.example/?q=Penny%20%26%20Co");
  // A template without %s still takes the text at its end: "?q=" with "a b" gives "?q=a%20b".
  EXPECT_EQ(BuildWebSearchUrl("https://search.example/?q=", "a b").toString(QUrl::FullyEncoded),
            "https://search.example/?q=a%20b");
  // Empty text yields an empty URL, not the bare template.
  EXPECT_TRUE(BuildWebSearchUrl("https://search.example/?q=%s", "").isEmpty());
}

TEST(WebSearch, AddressesAreSettingsWithDefaults) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  EXPECT_EQ(WebSearchAddress(registry), DefaultWebSearchAddress());
  EXPECT_EQ(AuctionSiteAddress(registry), DefaultAuctionSiteAddress());

  EXPECT_FALSE(OpenWebSearch(desktop, registry, ""));
  EXPECT_TRUE(desktop.OpenedUrls().isEmpty()) << "an empty item opens nothing";
  ASSERT_TRUE(OpenWebSearch(desktop, registry, "Liberty dime"));
  EXPECT_EQ(QUrlQuery(desktop.OpenedUrls().last()).queryItemValue("q", QUrl::FullyDecoded), "Liberty dime");

  ASSERT_TRUE(registry.WriteText(WebSearchSetting, "https://find.example/search?text=%s", 0));
  // The stored auction address has no scheme, yet its host must still come out as
  // "auctions.example".
  ASSERT_TRUE(registry.WriteText(AuctionSiteSetting, "auctions.example/collect", 0));
  ASSERT_TRUE(OpenWebSearch(desktop, registry, "Liberty dime"));
  EXPECT_EQ(desktop.OpenedUrls().last().toString(QUrl::FullyEncoded), "https://find.example/search?text=Liberty%20dime");
  OpenAuctionSite(desktop, registry);
  EXPECT_EQ(desktop.OpenedUrls().last().host(), "auctions.example");
}

}  // namespace
