// The item screen's custom label sets: the label editor, saving a set under a name, and
// writing the open folder's set to a label file.
#include <QDir>
#include <QFileInfo>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "widgets/voWaitCursor.h"
#include "data/db/voDatabase.h"
#include "dialogs/voGetCollectionOf.h"
#include "screens/items/voItems.h"
#include "screens/items/voItemsPage.h"
#include "dialogs/voCustomLabelCommands.h"
#include "data/labels/voLabelSetCommands.h"
#include "data/labels/voLabelSets.h"
#include "base/TDesktop.h"

namespace {
const QString LabelFileFilter = QStringLiteral("Text Files (*.txt)");
}

void TItemForm::StartLabelEditor() {
  // A second start does nothing; EditingLabels is set before the host updates its commands and
  // sidebar captions.
  if (EditingLabels) return;
  EditingLabels = true;
  SetActivePage(ItemsPage);
  Host.UpdateCommands();
  Host.SetSidebarCaptions(ItemScreen);
  ItemsTab->StartLabelEditor(Captions);
}

void TItemForm::LeaveLabelEditor() {
  if (!EditingLabels) return;
  // The page leaves the editor before the flag clears, and the host is refreshed only while this
  // screen is on top.
  ItemsTab->LeaveLabelEditor();
  EditingLabels = false;
  if (OnTop()) {
    Host.SetSidebarCaptions(ItemScreen);
    Host.UpdateCommands();
  }
}

QStringList TItemForm::LabelEditorTexts() const { return ItemsTab->LabelEditorTexts(); }

void TItemForm::CreateCustomLabelsMenuItemClick() {
  StartLabelEditor();
}

bool TItemForm::SaveCustomLabels() {
  // Without an open editor, a collection dialog or an open database, nothing is asked and false is
  // returned.
  if (!EditingLabels || !Dialogs.GetCollectionOf || !Database.IsOpen()) return false;
  bool saved = false;
  const TCollectionOfAnswer answer = Dialogs.GetCollectionOf->AskCollectionOf();
  // Only outcomes 0 and 2 go on to store, and only once the notice from EnsureCustomLabelsTable
  // allows it; which of the two it was is passed on to StoreCustomLabelSet with the folder key.
  if (answer.Result == QDialog::Accepted && (answer.Outcome == 0 || answer.Outcome == 2) &&
      ShowLabelSetNotice(Desktop, TLabelSetCommands(Database).EnsureCustomLabelsTable())) {
    TLabelSetWrite stored;
    {
      TWaitCursor wait;
      // The set and the folder's choice of it are stored together or not at all.
      stored = StoreCustomLabelSet(Database.Connection(), answer.Name, LabelEditorTexts(), answer.Outcome == 2,
                                   FolderKey());
    }
    if (!stored.Ok) {
      // The editor stays open with everything typed.
      Desktop.MessageBox(stored.Error, TMsgKind::Error, TButtons::OK);
    } else {
      // The host holds the new set's name before the editor closes and the title is refreshed.
      Host.SetCurrentLabelSetName(answer.Name);
      LeaveLabelEditor();
      ApplyCustomLabels(answer.Name);
      Host.UpdateTitle();
      Host.UpdateCommands();
      saved = true;
    }
  }
  // Runs whether or not anything was saved, including after a cancelled dialog or a failed store.
  OpenCustomLabels();
  return saved;
}

void TItemForm::ExportCurrentLabelsMenuItemClick() {
  const QString fileName = ChooseSaveFileName(Desktop, LabelFileFilter, QStringLiteral(".txt"));
  // An empty name ends here without writing anything.
  if (fileName.isEmpty()) return;
  TLabelSetNotice notice;
  {
    // The wait cursor lasts only for the write and is gone before any notice is shown.
    const TWaitCursor wait;
    notice = TLabelSetCommands::ExportLabelFile(fileName, Host.CurrentLabelSetName(), Captions);
  }
  ShowLabelSetNotice(Desktop, notice);
}
