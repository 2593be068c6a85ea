/*
 * Runs the label-set commands for the main window. Importing asks for a file, checks that it
 * exists, reads it into the database under a wait cursor and shows the notice that comes back.
 * Deleting runs the delete dialog, with a caption refresh hooked to each deletion.
 */
#include "dialogs/voCustomLabelCommands.h"

#include <QFileInfo>

#include "base/TDesktop.h"
#include "base/voCommon.h"
#include "base/voMessages.h"
#include "data/labels/voLabelFile.h"
#include "data/labels/voLabelSetCommands.h"
#include "dialogs/voDeleteCustomLabels.h"
#include "shell/TScreen.h"
#include "widgets/voWaitCursor.h"

// The notice's text is shown only when it is non-empty, as an error or an information box. The
// returned flag is the notice's Ok either way.
bool ShowLabelSetNotice(TDesktop& desktop, const TLabelSetNotice& notice) {
  if (!notice.Text.isEmpty())
    desktop.MessageBox(notice.Text, notice.Error ? TMsgKind::Error : TMsgKind::Information, TButtons::OK);
  return notice.Ok;
}

void TCustomLabelCommands::ImportCustomLabels() {
  TFileDialogRequest request;
  request.Caption = QStringLiteral("Open Custom Labels");
  request.Filters = QStringList{QStringLiteral("Text Files (*.txt)")};
  // The files this program writes end in ".txt"; on a case-sensitive file system that is
  // the spelling to add.
  const QString fileName = WithDefaultExtension(Desktop.OpenFileName(request), QStringLiteral(".txt"));
  if (fileName.isEmpty()) return;
  if (!QFileInfo(fileName).isFile()) {
    Desktop.HeadingBox(QStringLiteral("File Not Found"), FormatMessage(31, fileName), TMsgKind::Error, TButtons::OK);
    return;
  }
  // The outcome has been shown; nothing else depends on it here.
  (void)ImportLabelFile(fileName);
}

bool TCustomLabelCommands::ImportLabelFile(const QString& fileName) {
  TLabelSetNotice notice;
  {
    // The wait cursor lives only for the import's scope, so it is gone before any message box
    // appears.
    const TWaitCursor wait;
    notice = TLabelSetCommands(Database).ImportLabelFile(fileName);
  }
  return ShowLabelSetNotice(Desktop, notice);
}

void TCustomLabelCommands::DeleteCustomLabels() {
  // Re-applies the host's current label-set name and refreshes its title. It runs after each
  // deletion and once more when the dialog closes, even if nothing was deleted.
  const auto refresh = [this] {
    Host.SetCurrentLabelSetName(Host.CurrentLabelSetName());
    Host.UpdateTitle();
  };
  DeleteDialog.SetAfterDelete(refresh);
  DeleteDialog.RunDeleteCustomLabels();
  refresh();
}
