/*
 * Checks the message catalogue through the functions that read it. GetMessage returns the text for
 * a number from 0 to MaxMessageNumber and an empty string outside that range. FormatMessage and
 * FormatMessageValues fill each "%s" once and never search the inserted values for placeholders.
 * FindMessageNumber finds a text's number, folding ASCII case and ignoring trailing spaces. The
 * category template blocks follow a fixed layout of 31 messages each, starting at 72.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "base/voCommon.h"
#include "base/voMessages.h"

TEST(Catalogue, EveryNumberHasAnEntryAndOutsideNumbersAreEmpty) {
  for (int n = 0; n <= MaxMessageNumber; ++n) EXPECT_FALSE(GetMessage(n).isEmpty()) << n;
  EXPECT_EQ(GetMessage(-1), "");
  EXPECT_EQ(GetMessage(MaxMessageNumber + 1), "");
  EXPECT_EQ(GetMessage(0), "success");
  EXPECT_EQ(GetMessage(1619), "Open an auction site to sell or purchase collectibles");
  // Double spaces after a colon are part of the text.
  EXPECT_EQ(FormatMessage(30, "/data/a.avdb"), "Unable to connect to database:  /data/a.avdb.");
  EXPECT_EQ(FormatMessage(1561, "'Coins'", "'Coins'"),
            "'Coins' has already been used; overwrite 'Coins' with these labels?");
}

TEST(Catalogue, TemplateBlocksHaveTheirDocumentedShape) {
  const char* const categories[] = {
      "Generic", "Antiques and Scale Models", "Antique and Scale Model Trains",
      "Antique Bottles and Glass", "Antique Cameras", "Antique Fishing Lures",
      "Antique Rods and Reels", "Antique Toy and Die Cast Cars", "Beanie and Plush Toys",
      "Beer Cans and Breweriana", "Books", "Business Inventory", "Books, Magazines, and Paper",
      "Comic Books", "Coins", "Civil War Relics", "Dolls and Figurines", "Die Cast Cars",
      "Velmorro Collectibles", "Fruit and Vegetable Crate Labels", "Guns", "Key Chains",
      "Knifes", "Knifes, Swords, and Daggers", "Lighters and Lighter Cases",
      "Maps and Documents", "Magazines", "Olympic Pins", "Patch Badges and Medals", "Pins",
      "Paper Money", "Restaurant and Fast Food Memorabilia", "Rock and Roll Collectibles",
      "Race Fan Collectibles", "Rocks and Gems", "Soda and Fountain Memorabilia",
      "Salt and Pepper Shakers", "Stamps", "Shot Glasses", "Scale Model Airplanes",
      "Scale Model Boats and Ships", "Scale Model Cars", "Sports Memorabilia", "Trading Cards",
      "Treasures", "Wine", "Water Treasures", "Antique Steam Engines"};
  const QString genericCaptions = [] {
    QString all;
    // Generic is block 0, so its labels 1 to 28 are messages 75 to 102; every other block's
    // captions are compared with these.
    for (int e = 1; e <= 28; ++e) all += GetMessage(72 + 2 + e) + "|";
    return all;
  }();
  for (int b = 0; b < 48; ++b) {
    // Each block is 31 messages: a category name, [Items] and WebPage in some order, then 28
    // labels. For example, Coins is block 14, starting at 72 + 31 * 14 = 506.
    const int first = 72 + 31 * b;
    EXPECT_EQ(GetMessage(first), categories[b]);
    const bool last = b == 47;
    // Only the last block, at 1529, has the WebPage line before [Items].
    EXPECT_EQ(GetMessage(first + (last ? 2 : 1)), "[Items]") << first;
    EXPECT_EQ(GetMessage(first + (last ? 1 : 2)), "WebPage=http://www.quarrydell.com") << first;
    QString captions;
    for (int e = 1; e <= 28; ++e) {
      const QString entry = GetMessage(first + 2 + e);
      EXPECT_TRUE(entry.startsWith(QString("Label%1=").arg(e))) << first + 2 + e;
      captions += entry + "|";
    }
    EXPECT_EQ(GetMessage(first + 6), "Label4=Quantity") << first;
    EXPECT_EQ(GetMessage(first + 12), "Label10=Email") << first;
    if (b > 0) {
      // Every category except Generic must differ from Generic in at least one label.
      EXPECT_NE(captions, genericCaptions) << categories[b];
    }
  }
  // 506 is the Coins block, 1219 the Stamps block (block 37), and 1529 the last block.
  EXPECT_EQ(GetMessage(506 + 3), "Label1=Series");
  EXPECT_EQ(GetMessage(1219 + 3 + 12), "Label13=Denomination");
  EXPECT_EQ(GetMessage(1529 + 4), "Label2=Year Mfg          Model #");
}

TEST(Catalogue, FindMessageNumberRules) {
  const std::pair<const char*, int> cases[] = {
      {"generic", 72}, {"GENERIC   ", 72}, {"  generic", -1}, {"Exit %s?", 29},
      {"[Items]", 73}, {"coins", 506}, {"%s not found", 42}, {"no such text", -1}, {"", -1},
      {"antique steam engines", 1529}};
  for (const auto& [text, number] : cases) EXPECT_EQ(FindMessageNumber(text), number) << text;
  // Only ASCII letters are folded.
  EXPECT_EQ(FindMessageNumber(QString::fromUtf8("G\u00C9NERIC")), -1);
}

TEST(Catalogue, TwoValuesFillTheTemplateOnceAndAreNeverSearchedForPlaceholders) {
  const struct {
    int Number;
    const char* First;
    const char* Second;
    const char* Filled;
  } cases[] = {
      {1561, "\"50%s\"", "\"50%s\"", "\"50%s\" has already been used; overwrite \"50%s\" with these labels?"},
      {1561, "\"a\"", "\"%s%s\"", "\"a\" has already been used; overwrite \"%s%s\" with these labels?"},
      {63, "photo%s.jpg", "jpg or jpeg", "photo%s.jpg is an invalid jpg or jpeg file"},
      {29, "%s", "unused", "Exit %s?"},  // one placeholder: the second value has nowhere to go
  };
  // A value holding "%s" is inserted as it stands and is not filled again.
  for (const auto& c : cases) EXPECT_EQ(FormatMessage(c.Number, c.First, c.Second), c.Filled) << c.First;
}

// Message 46 names the date form the user types, which follows the locale.
TEST(Catalogue, TheInvalidDateMessageShowsTheLocalesDateForm) {
  // The default locale is saved and put back so later tests run under the locale they started
  // with.
  const QLocale before;
  const std::pair<const char*, const char*> cases[] = {
      {"en_US", "'mm/dd/yyyy'"}, {"en_GB", "'dd/mm/yyyy'"}, {"de_DE", "'dd.mm.yyyy'"}, {"sv_SE", "'yyyy-mm-dd'"}};
  for (const auto& [locale, form] : cases) {
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    const QString message = InvalidDateMessage();
    EXPECT_TRUE(message.startsWith("Invalid date.  The format is ")) << locale;
    EXPECT_TRUE(message.contains(QString::fromLatin1(form))) << locale << ": " << message.toStdString();
  }
  QLocale::setDefault(before);
}

// Texts built from several values, and the texts that used to be written into the code.
TEST(Catalogue, TextsOfSeveralValuesAndTheProgramsOwnNotices) {
  // A value that holds "%s" is not filled in again.
  EXPECT_EQ(FormatMessageValues(1628, {"/a/%s.avdb", "9", "8"}),
            "/a/%s.avdb\n\nThis file has layout version 9, and this version of Arcavo knows layouts up to version 8: a "
            "newer Arcavo made or changed it. Open it with that newer version. The file has not been changed.");
  EXPECT_EQ(GetMessage(1631), "This part of Arcavo is not built yet.");
  EXPECT_EQ(FormatMessage(1630, "Cell Phone"),
            "The number for 'Cell Phone' is incomplete: type all ten digits, or clear the box.");
  // The hint of "Open in Picture Program" names no program of another system.
  EXPECT_FALSE(GetMessage(1626).contains("Microsoft"));
  EXPECT_TRUE(GetMessage(1626).contains("picture"));
}
