/*
 * Maps each of the 28 item labels to its ITEMS column, its custom-caption column, its length limit
 * and the template line that feeds it, and reads template captions from the message catalogue one
 * block at a time. A block starts at catalogue number 72 + 31·b. Its first message is the category
 * name, and the next two are header lines that may carry "WebPage=". Message start + 2 + N holds
 * "LabelN=caption". Caption lists are indexed by label index minus one, and both lookups between
 * captions and columns go through the same table.
 */
#include "data/labels/voLabelTemplates.h"

#include <array>

#include "base/voMessages.h"
#include "base/voCommon.h"

namespace {

// Template entries agree with label indexes except 13..17: the template lists "Location in
// Collection" (entry 13) before city, state, zip and year, while the screen places it last.
constexpr std::array<TLabelIndexEntry, LabelCount> Table{{
    {1, "Label1", "FItem", 1, "FL1", 28, "Item"},
    {2, "Label2", "FSerialNumber", 2, "FL2", 28, "SKU/Serial Number"},
    {3, "Label3", "FDateAcquired", 3, "FL3", 13, "Purchase Date"},
    {4, "Label4", "FQty", 4, "FL4", 12, "Quantity"},
    {5, "Label5", "FPrice", 5, "FL5", 16, "Price (each)"},
    {6, "Label6", "FEstimatedValue", 6, "FL6", 16, "Est. Value (ea)"},
    {7, "Label7", "FMaker", 7, "FL7", 39, "Purchased From"},
    {8, "Label8", "FCountry", 8, "FL8", 23, "Manufacturer"},
    {9, "Label9", "FPeriod1", 9, "FL9", 9, "Name"},
    {10, "Label10", "FPeriod2", 10, "FL10", 6, "Email"},
    {11, "Label11", "FProvince", 11, "FL11", 20, "Model/Type"},
    {12, "Label12", "FMakerAddr1", 12, "FL12", 43, "Address"},
    {13, "Label13", "FCity", 14, "FL13", 22, "City"},
    {14, "Label14", "FState", 15, "FL14", 18, "State"},
    {15, "Label15", "FZip", 16, "FL15", 8, "Zip"},
    {16, "Label16", "FCounty", 17, "FL16", 11, "Year"},
    {17, "Label17", "FContact", 13, "FL17", 23, "Location in Collection"},
    {18, "Label18", "FDescription", 18, "FL18", 50, "Description"},
    {19, "Label19", "FHeight", 19, "FL19", 15, "Height"},
    {20, "Label20", "FWidth", 20, "FL20", 17, "Width"},
    {21, "Label21", "FMaterial", 21, "FL21", 25, "Material"},
    {22, "Label22", "FDesign", 22, "FL22", 27, "Design/Style"},
    {23, "Label23", "FPrimaryColor", 23, "FL23", 16, "Primary Color"},
    {24, "Label24", "FSecondaryColor", 24, "FL24", 14, "Secondary Color"},
    {25, "Label25", "FFeatures", 25, "FL25", 50, "Features"},
    {26, "Label26", "FAutographed", 26, "FL26", 16, "Autographed"},
    {27, "Label27", "FCondition", 27, "FL27", 15, "Condition"},
    {28, "Label28", "FComments", 28, "FL28", 50, "Comments and Missing Parts"},
}};

// The screen's tab order of the labels, which decides who wins when two share a caption.
constexpr std::array<int, LabelCount> SearchOrder{
    1, 2, 3, 4, 5, 6, 7, 14, 11, 8, 9, 17, 15, 13, 12, 16, 10, 18, 23, 24, 21, 26, 27, 25, 19, 20, 28, 22};

// Zero stands for the Generic block, so 0 becomes 72 while a real first number such as 103 is
// kept.
int BlockStart(int first) { return first == 0 ? GenericTemplateNumber : first; }

}  // namespace

std::span<const TLabelIndexEntry> LabelIndexTable() { return Table; }

const TLabelIndexEntry& LabelIndexEntry(int index) {
  Q_ASSERT(index >= 1 && index <= LabelCount);
  // Label indexes count from 1, so index 1 is Table[0]; the assertion is the only range check, so
  // callers must keep the index in 1..28.
  return Table[static_cast<size_t>(index - 1)];
}

int MaxLabelLength(int index) { return LabelIndexEntry(index).MaxLabelLength; }
int TemplateEntryForLabel(int index) { return LabelIndexEntry(index).TemplateEntry; }

QList<int> TemplateFirstNumbers() {
  QList<int> numbers;
  numbers.reserve(TemplateCount);
  // Each block starts 31 numbers after the one before: b = 0 gives 72, b = 1 gives 103, and b = 47
  // gives 1529.
  for (int b = 0; b < TemplateCount; ++b) numbers << GenericTemplateNumber + TemplateBlockSize * b;
  return numbers;
}

bool IsTemplateFirstNumber(int number) {
  // Accepts only block boundaries within 72..1529, so 103 gives true while 104 and 1560 give
  // false.
  return number >= GenericTemplateNumber && number <= LastTemplateNumber &&
         (number - GenericTemplateNumber) % TemplateBlockSize == 0;
}

QString TemplateCategoryName(int first) { return GetMessage(BlockStart(first)); }

QString TemplateWebPage(int first) {
  const QString prefix = QStringLiteral("WebPage=");
  // Only the two header lines after the category name are checked, in that order, and the first
  // that starts with the prefix in any case wins; "webpage=x" gives "x".
  for (int offset : {1, 2}) {
    const QString line = GetMessage(BlockStart(first) + offset);
    if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size());
  }
  return {};
}

QString CaptionOfTemplateLine(const QString& line) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  // Splits at the first "=" only, so "Label1=a=b" gives "a=b", and a line without "=" is returned
  // whole.
  return eq < 0 ? line : line.mid(eq + 1);
}

QStringList TemplateCaptions(int first) {
  const int start = BlockStart(first);
  QStringList captions;
  captions.reserve(LabelCount);
  for (const TLabelIndexEntry& entry : Table)
    captions << CaptionOfTemplateLine(GetMessage(start + 2 + entry.TemplateEntry));
  return captions;
}

QString CustomCaption(int index, const QString& stored) {
  // Trailing spaces are cut first so they don't use up the limit: label 15 allows 8 characters, so
  // "Postal Code  " becomes "Postal C".
  return StripTrailingSpaces(stored).left(MaxLabelLength(index));
}

QString LabelForField(const QStringList& captions, const QString& column) {
  for (const TLabelIndexEntry& entry : Table)
    if (SameTextIgnoringCase(column, QLatin1String(entry.ItemsColumn)))
      return captions.value(entry.Index - 1);
  return {};
}

QString FieldForLabel(const QStringList& captions, const QString& caption) {
  // Labels are tried in tab order, not index order. If labels 14 and 11 share a caption, label 14
  // comes first and its column FState is returned.
  for (int index : SearchOrder)
    if (SameTextIgnoringCase(captions.value(index - 1), caption))
      return QLatin1String(LabelIndexEntry(index).ItemsColumn);
  return QStringLiteral("?");
}

std::span<const int> FieldForLabelOrder() { return SearchOrder; }

TLinkKind LinkKindOfCaption(const QString& caption) {
  for (const char* mail : {"email", "e-mail"})
    if (SameTextIgnoringCase(caption, QLatin1String(mail))) return TLinkKind::Email;
  for (const char* web : {"web page", "web-page", "web", "URL"})
    if (SameTextIgnoringCase(caption, QLatin1String(web))) return TLinkKind::Web;
  return TLinkKind::None;
}
