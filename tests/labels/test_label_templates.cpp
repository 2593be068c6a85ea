/*
 * Checks the built-in label templates through their free functions. These cover the captions for
 * each template number, with 0 and GenericTemplateNumber giving the generic set, and category and
 * web-page lookups. They also cover the list of template first numbers, caption trimming and
 * cutting, the two-way mapping between captions and item fields, and which captions become mail or
 * web links.
 */
#include <gtest/gtest.h>

#include "data/labels/voLabelTemplates.h"
#include "support/QtPrint.h"

TEST(LabelTemplates, GenericCaptionsOfTheTableMatchTheCatalogueThroughTheEntryMapping) {
  // The catalogue lists entries in template order; the table says where each one lands.
  const QStringList captions = TemplateCaptions(0);
  ASSERT_EQ(captions.size(), LabelCount);
  // Table indices start at 1, so each entry's generic caption is expected at Index - 1.
  for (const TLabelIndexEntry& entry : LabelIndexTable())
    EXPECT_EQ(captions.at(entry.Index - 1), QString::fromLatin1(entry.GenericCaption)) << entry.Index;
  // GenericTemplateNumber and 0 give the same list.
  EXPECT_EQ(TemplateCaptions(GenericTemplateNumber), captions);
}

TEST(LabelTemplates, EntriesThirteenToSeventeenMoveOnTheScreen) {
  struct TCase {
    int First;
    int Label;
    const char* Caption;
  } cases[] = {
      {506, 1, "Series"},   {506, 13, "City"}, {506, 17, "Location in Collection"},
      {506, 16, "Quick Note"}, {1219, 17, "Denomination"}, {1219, 16, "Location in Collection"},
      {1219, 15, "Zip"},    {1529, 2, "Year Mfg          Model #"},  // inner spaces kept
      {1529, 15, "Market Value"}, {1529, 16, "Fax"},
  };
  // Label numbers start at 1, hence the - 1 when indexing the caption list.
  for (const TCase& c : cases)
    EXPECT_EQ(TemplateCaptions(c.First).at(c.Label - 1), c.Caption) << c.First << " label " << c.Label;
  EXPECT_EQ(TemplateCategoryName(506), "Coins");
  EXPECT_EQ(TemplateCategoryName(0), "Generic");
  EXPECT_EQ(TemplateWebPage(1529), "http://www.quarrydell.com");  // header lines swapped there
  EXPECT_EQ(TemplateWebPage(72), "http://www.quarrydell.com");
}

TEST(LabelTemplates, EveryTemplateHasQuantityAndEmailWhereTheTotalsAndMailLinksExpectThem) {
  const QList<int> firsts = TemplateFirstNumbers();
  ASSERT_EQ(firsts.size(), TemplateCount);
  // The first numbers run from 72 to 1529, and every one of them must pass IsTemplateFirstNumber.
  EXPECT_EQ(firsts.first(), 72);
  EXPECT_EQ(firsts.last(), 1529);
  for (int first : firsts) {
    EXPECT_TRUE(IsTemplateFirstNumber(first));
    const QStringList captions = TemplateCaptions(first);
    // Indices 3 and 9 are labels 4 and 10.
    EXPECT_EQ(captions.at(3), "Quantity") << first;
    EXPECT_EQ(captions.at(9), "Email") << first;
  }
  // Numbers near real template numbers but not in the list are rejected.
  EXPECT_FALSE(IsTemplateFirstNumber(73));
  EXPECT_FALSE(IsTemplateFirstNumber(1560));
}

TEST(LabelTemplates, CustomCaptionsAreTrimmedAndCutToTheLabelsLimit) {
  // Trailing spaces are trimmed, and the text is cut to the label's limit, which is 14 for label
  // 24.
  EXPECT_EQ(CustomCaption(24, "Secondary Color      "), "Secondary Colo");
  EXPECT_EQ(CustomCaption(10, "E-mail address"), "E-mail");
  EXPECT_EQ(CustomCaption(1, "Maker   "), "Maker");
  // A null string gives an empty caption.
  EXPECT_EQ(CustomCaption(28, QString()), "");
  EXPECT_EQ(MaxLabelLength(24), 14);
  // Splits at the first '=' only. A line without one is returned whole.
  EXPECT_EQ(CaptionOfTemplateLine("Label3=a=b"), "a=b");
  EXPECT_EQ(CaptionOfTemplateLine("no equals"), "no equals");
}

TEST(LabelTemplates, FieldForLabelSearchesInScreenOrderAndLabelForFieldIgnoresCase) {
  QStringList captions = TemplateCaptions(1529);  // "Market Value" at labels 6 and 15
  // Caption matching ignores case.
  EXPECT_EQ(FieldForLabel(captions, "market value"), "FEstimatedValue");
  EXPECT_EQ(FieldForLabel(captions, "Fax"), "FCounty");
  // "?" marks a caption that matches no label.
  EXPECT_EQ(FieldForLabel(captions, "Nothing like it"), "?");
  // Label 14 is searched before label 8, though its index is higher.
  captions[7] = "Origin";
  captions[13] = "origin";
  EXPECT_EQ(FieldForLabel(captions, "ORIGIN"), "FState");
  // Field names are also matched without regard to case. A field that no label maps to gives an
  // empty caption.
  EXPECT_EQ(LabelForField(TemplateCaptions(506), "fcontact"), "Location in Collection");
  EXPECT_EQ(LabelForField(TemplateCaptions(506), "FUno"), "");
  // The search order covers 28 labels.
  EXPECT_EQ(FieldForLabelOrder().size(), 28u);
}

TEST(LabelTemplates, LinkKindOfCaption) {
  struct TCase {
    const char* Caption;
    TLinkKind Kind;
  } cases[] = {{"Email", TLinkKind::Email},     {"E-MAIL", TLinkKind::Email}, {"url", TLinkKind::Web},
               {"Web Page", TLinkKind::Web},    {"web-page", TLinkKind::Web}, {"WEB", TLinkKind::Web},
               {"Email address", TLinkKind::None}, {"Website", TLinkKind::None}, {"", TLinkKind::None}};
  // Only the whole caption counts, case ignored, so "Email address" and "Website" are not links.
  for (const TCase& c : cases) EXPECT_EQ(LinkKindOfCaption(c.Caption), c.Kind) << c.Caption;
}
