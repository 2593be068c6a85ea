// The item screen's custom label sets: the label editor, saving a set under a name, and the
// label files that carry a set from one database to another.
#include <QDir>
#include <QFileInfo>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "widgets/voWaitCursor.h"
#include "data/db/voDatabase.h"
#include "dialogs/voGetCollectionOf.h"
#include "screens/items/voItems.h"
#include "screens/items/voItemsPage.h"
#include "dialogs/voDeleteCustomLabels.h"
#include "data/labels/voLabelFile.h"
#include "data/labels/voLabelSets.h"
#include "base/TDesktop.h"

namespace {
const QString LabelFileFilter = QStringLiteral("Text Files (*.txt)");
}

void TItemForm::StartLabelEditor() {
  if (EditingLabels) return;
  EditingLabels = true;
  SetActivePage(ItemsPage);
  Host.UpdateCommands();
  Host.SetSidebarCaptions(ItemScreen);
  ItemsTab->StartLabelEditor(Captions);
}

void TItemForm::LeaveLabelEditor() {
  if (!EditingLabels) return;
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
  if (!EditingLabels || !Dialogs.GetCollectionOf || !Database.IsOpen()) return false;
  bool saved = false;
  const TCollectionOfAnswer answer = Dialogs.GetCollectionOf->AskCollectionOf();
  if (answer.Result == QDialog::Accepted && (answer.Outcome == 0 || answer.Outcome == 2) &&
      EnsureCustomLabelsTable()) {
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
      Host.SetCurrentLabelSetName(answer.Name);
      LeaveLabelEditor();
      ApplyCustomLabels(answer.Name);
      Host.UpdateTitle();
      Host.UpdateCommands();
      saved = true;
    }
  }
  OpenCustomLabels();
  return saved;
}

void TItemForm::ExportCurrentLabelsMenuItemClick() {
  const QString fileName = ChooseSaveFileName(Desktop, LabelFileFilter, QStringLiteral(".txt"));
  if (!fileName.isEmpty()) ExportLabelFile(fileName);
}

bool TItemForm::ExportLabelFile(const QString& fileName) {
  TLabelFileResult written;
  {
    TWaitCursor wait;
    written = WriteLabelFile(fileName, Host.CurrentLabelSetName(), Captions);
  }
  if (!written.Ok) {
    Desktop.MessageBox(written.Error, TMsgKind::Error, TButtons::OK);
    return false;
  }
  Desktop.MessageBox(FormatMessage(1568, QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())),
                     TMsgKind::Information, TButtons::OK);
  return true;
}

void TItemForm::ImportCustomLabelsMenuItemClick() {
  TFileDialogRequest request;
  request.Caption = QStringLiteral("Open Custom Labels");
  request.Filters = QStringList{LabelFileFilter};
  // The files this program writes end in ".txt"; on a case-sensitive file system that is
  // the spelling to add.
  const QString fileName = WithDefaultExtension(Desktop.OpenFileName(request), QStringLiteral(".txt"));
  if (fileName.isEmpty()) return;
  if (!QFileInfo(fileName).isFile()) {
    Desktop.HeadingBox(QStringLiteral("File Not Found"), FormatMessage(31, fileName), TMsgKind::Error, TButtons::OK);
    return;
  }
  ImportLabelFile(fileName);
}

bool TItemForm::ImportLabelFile(const QString& fileName) {
  if (!Database.IsOpen()) return false;
  const TLabelFileResult read = ReadLabelFile(fileName);
  if (!read.Ok) {
    Desktop.MessageBox(read.Error, TMsgKind::Error, TButtons::OK);
    return false;
  }
  if (!read.Content) {
    Desktop.MessageBox(FormatMessage(1570, fileName), TMsgKind::Error, TButtons::OK);
    return false;
  }
  const TLabelFileContent& content = *read.Content;
  if (const QString refusal = LabelSetNameRefusal(content.Collection); !refusal.isEmpty()) {
    Desktop.MessageBox(refusal, TMsgKind::Error, TButtons::OK);
    return false;
  }
  if (ClassifyLabelSetName(Database.Connection(), content.Collection) != 0) {
    Desktop.MessageBox(FormatMessage(1569, content.Collection), TMsgKind::Information, TButtons::OK);
    return false;
  }
  if (!EnsureCustomLabelsTable()) return false;
  const TLabelSetWrite stored = StoreCustomLabelSet(Database.Connection(), content.Collection, content.Labels, false);
  if (!stored.Ok) {
    Desktop.MessageBox(stored.Error, TMsgKind::Error, TButtons::OK);
    return false;
  }
  Desktop.MessageBox(FormatMessage(1567, QLatin1Char('"') + StripTrailingSpaces(content.Collection) + QLatin1Char('"')),
                     TMsgKind::Information, TButtons::OK);
  return true;
}

void TItemForm::DeleteCustomLabelsMenuItemClick() {
  if (!Dialogs.DeleteCustomLabels) return;
  // A deleted set that names the open folder turns it to "Generic" in the caption at once.
  const auto refresh = [this] {
    Host.SetCurrentLabelSetName(Host.CurrentLabelSetName());
    Host.UpdateTitle();
  };
  Dialogs.DeleteCustomLabels->SetAfterDelete(refresh);
  Dialogs.DeleteCustomLabels->RunDeleteCustomLabels();
  refresh();
}
