#pragma once
// A folder's totals computed off the window's thread, with the desktop's progress dialog,
// whose Cancel stops them: a large folder never freezes the window.
#include "data/items/voTotals.h"

class TDesktop;

// Ok false with Cancelled set when the user stopped them; Ok false with Error on a failure.
TTotalsResult ComputeFolderTotalsWithProgress(TDesktop& desktop, const TDatabase& database, qint64 folderKey);
