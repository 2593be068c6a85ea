/*
 * A fixed table of website menu entries, each with its group heading, menu item name, shown
 * address, address opened and a flag. WebsiteLinks hands the whole table out as a read-only span,
 * entries in the order declared here, so entries of one group stay together.
 */
#include "base/voWebLinks.h"

namespace {
const TWebLink Links[] = {
    {"Online Storage", "DropBoxMenuItem", "www.dropbox.com", "http://www.dropbox.com", false},
    {"Online Storage", "GoogleDocsMenuItem", "docs.google.com",
     "https://www.google.com/accounts/NewAccount?continue=http%3A%2F%2Fdocs.google.com%2F"
     "&followup=http%3A%2F%2Fdocs.google.com%2F&service=writely&ltmpl=homepage",
     true},
    {"Online Storage", "MozyMenuItem", "www.mozy.com",
     "http://www.mozy.com/?ref=quarrydell&kbid=1&m=1", false},
    {"Web Hosting", "HostMonsterMenuItem", "www.hostmonster.com",
     "http://www.hostmonster.com/track/quarrydell", false},
    {"Website Templates", "TemplateMonsterMenuItem", "www.templatemonster.com",
     "http://www.templatemonster.com/?aff=quarrydell", false},
    {"Books and Supplies", "BooksShopMenuItem", "books.quarrydell.com",
     "http://books.quarrydell.com", false},
    {"Books and Supplies", "SuppliesShopMenuItem", "supplies.quarrydell.com",
     "http://supplies.quarrydell.com", false},
    {"Books and Supplies", "AlbumsShopMenuItem", "albums.quarrydell.com",
     "http://albums.quarrydell.com", false},
};
}  // namespace

// The span views the static array itself, so it stays valid for the whole run and needs no copy.
std::span<const TWebLink> WebsiteLinks() { return Links; }
