#pragma once
// The 28 field labels of an item and where each one's caption comes from: the fixed label
// templates of the catalogue and the custom sets of CustomLabels. Everything here is plain
// data and pure functions, so the item screen, the exports and the chooser share one table.
#include <QString>
#include <QStringList>
#include <span>

inline constexpr int LabelCount = 28;
inline constexpr int TemplateCount = 48;
inline constexpr int GenericTemplateNumber = 72;   // first catalogue number of "Generic"
inline constexpr int LastTemplateNumber = 1529;    // first number of the last block
inline constexpr int TemplateBlockSize = 31;

// One row per label index 1..28.
struct TLabelIndexEntry {
  int Index;
  const char* Control;         // "Label1" .. "Label28"
  const char* ItemsColumn;     // the ITEMS column the label is bound to
  int TemplateEntry;           // which "LabelN=" line of a template block feeds it
  const char* CustomColumn;    // "FL1" .. "FL28" of CustomLabels
  int MaxLabelLength;          // longest custom caption shown
  const char* GenericCaption;  // the caption under "Generic"
};

std::span<const TLabelIndexEntry> LabelIndexTable();
// The row of a label index 1..28 (no checks beyond a debug assertion).
const TLabelIndexEntry& LabelIndexEntry(int index);
int MaxLabelLength(int index);
int TemplateEntryForLabel(int index);

// First catalogue numbers of the 48 template blocks, in table order (72, 103, ... 1529).
QList<int> TemplateFirstNumbers();
// True when the number starts a template block.
bool IsTemplateFirstNumber(int number);
// The category name of the block starting at first (0 means "Generic").
QString TemplateCategoryName(int first);
// The maker's page named by the block's "WebPage=" line (either of its two header lines).
QString TemplateWebPage(int first);
// The caption part of a "LabelN=..." line: everything after the first "=", or the whole text.
QString CaptionOfTemplateLine(const QString& line);
// The 28 captions of a template in label-index order, exactly as written (not trimmed).
// 0 means "Generic".
QStringList TemplateCaptions(int first);

// A custom caption as it is shown: trailing spaces cut, then cut to the label's limit.
QString CustomCaption(int index, const QString& stored);

// The caption of the label bound to an ITEMS column (column compared without case), or
// empty text. captions are the 28 current captions in label-index order.
QString LabelForField(const QStringList& captions, const QString& column);
// The column bound to the first label (in the screen's search order) whose caption equals
// the given one without regard to case, or "?".
QString FieldForLabel(const QStringList& captions, const QString& caption);
// The label indexes in the order FieldForLabel searches them.
std::span<const int> FieldForLabelOrder();

// What clicking a label with this caption does.
enum class TLinkKind { None, Email, Web };
TLinkKind LinkKindOfCaption(const QString& caption);
