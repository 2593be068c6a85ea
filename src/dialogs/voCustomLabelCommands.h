#pragma once
// File › Import Custom Folder/Labels Template and File › Delete Custom Folder/Labels: the
// program-wide label-set commands the main window serves, whichever screen is on top.
#include <QString>

class TDatabase;
class TDeleteCustomLabels;
class TDesktop;
class TScreenHost;
struct TLabelSetNotice;

// Shows what a label-set command has to say; false when it failed.
bool ShowLabelSetNotice(TDesktop& desktop, const TLabelSetNotice& notice);

class TCustomLabelCommands {
public:
  TCustomLabelCommands(TDesktop& desktop, TDatabase& database, TScreenHost& host, TDeleteCustomLabels& deleteDialog)
      : Desktop(desktop), Database(database), Host(host), DeleteDialog(deleteDialog) {}

  // Asks for a label file and brings its set into the database.
  void ImportCustomLabels();
  bool ImportLabelFile(const QString& fileName);
  // The delete dialog; a deleted set that names the open folder turns it to "Generic" in the
  // caption at once.
  void DeleteCustomLabels();

private:
  TDesktop& Desktop;
  TDatabase& Database;
  TScreenHost& Host;
  TDeleteCustomLabels& DeleteDialog;
};
