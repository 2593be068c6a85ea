#pragma once
// The program's fixed web addresses: its home page, the help page on the web and the links
// of the Websites menu.
#include <QString>
#include <span>

// The maker's home page; the banner and the about box show it without "http://".
inline constexpr char HomePageAddress[] = "http://www.quarrydell.com";
inline constexpr char HelpPageAddress[] = "http://www.quarrydell.com/help.html";

struct TWebLink {
  const char* Menu;     // the Websites submenu that holds it
  const char* Name;     // the entry's object name
  const char* Caption;  // the address it opens, as the menu shows it
  const char* Address;
  bool Verbatim;        // handed to the desktop unchanged (a "https://" address)
};

// The Websites menu, submenu by submenu, in menu order.
std::span<const TWebLink> WebsiteLinks();
