#pragma once
// The three orders of the folder list: 0 by name ascending, 1 by name descending, 2 by key.
// Names compare in the user's locale without regard to case; keys compare as decimal text
// with the same comparison, so key 10 comes before key 9.
#include <QList>
#include <optional>

#include "data/folders/voFolderStore.h"

enum TFolderSortMode { SortByNameUp = 0, SortByNameDown = 1, SortByKey = 2 };

bool IsFolderSortMode(int mode);

// The positions of entries in the order of the mode (equal texts keep their order), or
// nothing for a mode other than 0, 1 or 2.
std::optional<QList<int>> FolderSortOrder(const QList<TFolderEntry>& entries, int mode);

// Sorts the entries in place; false (entries untouched) for an unknown mode.
bool SortFolders(QList<TFolderEntry>& entries, int mode);
