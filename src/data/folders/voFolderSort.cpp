#include "data/folders/voFolderSort.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <vector>

bool IsFolderSortMode(int mode) { return mode == SortByNameUp || mode == SortByNameDown || mode == SortByKey; }

std::optional<QList<int>> FolderSortOrder(const QList<TFolderEntry>& entries, int mode) {
  if (!IsFolderSortMode(mode)) return std::nullopt;
  QCollator collator;  // the user's locale
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Sort keys once per entry: thousands of folders sort without a pause. The texts are case
  // folded first because the C locale's sort keys ignore the collator's case setting.
  std::vector<QCollatorSortKey> keys;
  keys.reserve(static_cast<size_t>(entries.size()));
  for (const TFolderEntry& entry : entries)
    keys.push_back(collator.sortKey(mode == SortByKey ? QString::number(entry.Key) : entry.Name.toCaseFolded()));
  QList<int> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
    return mode == SortByNameDown ? c > 0 : c < 0;
  });
  return order;
}

bool SortFolders(QList<TFolderEntry>& entries, int mode) {
  const std::optional<QList<int>> order = FolderSortOrder(entries, mode);
  if (!order) return false;
  QList<TFolderEntry> sorted;
  sorted.reserve(entries.size());
  for (int i : *order) sorted.append(entries.at(i));
  entries = std::move(sorted);
  return true;
}
