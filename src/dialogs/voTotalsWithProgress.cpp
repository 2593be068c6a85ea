/*
 * Wraps ComputeFolderTotals in the desktop's background work, passing the progress through so
 * Cancel reaches the computation, and turns a failure's reason into a result whose Error starts
 * with this folder's wording.
 */
#include "dialogs/voTotalsWithProgress.h"

#include "shell/voBackgroundWork.h"

TTotalsResult ComputeFolderTotalsWithProgress(TDesktop& desktop, const TDatabase& database, qint64 folderKey) {
  return RunBackgroundWork<TTotalsResult>(
      desktop, QStringLiteral("Adding up the folder…"), database,
      [folderKey](TDatabase& connection, TProgress& progress) {
        return ComputeFolderTotals(connection, folderKey, &progress);
      },
      [](const QString& reason) {
        TTotalsResult failed;
        failed.Error = QStringLiteral("The totals of this folder could not be computed. The database reported: ") + reason;
        return failed;
      });
}
