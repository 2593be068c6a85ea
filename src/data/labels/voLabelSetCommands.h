#pragma once
// The program-wide commands on custom label sets: bringing a set in from a label file,
// writing the open folder's set to one, and making the table that holds the sets. They
// report what the user is to be told; the windows ask and show.
#include <QString>
#include <QStringList>

class TDatabase;

// What a label-set command has to tell the user.
struct [[nodiscard]] TLabelSetNotice {
  bool Ok = false;
  QString Text;        // shown to the user; empty: nothing to say
  bool Error = true;   // an error box; otherwise an information box
};

class TLabelSetCommands {
public:
  explicit TLabelSetCommands(TDatabase& database) : Database(database) {}

  // Creates CustomLabels when a database of an older layout lacks it.
  TLabelSetNotice EnsureCustomLabelsTable();
  // Reads a label file and stores its set under the name the file gives.
  TLabelSetNotice ImportLabelFile(const QString& fileName);
  // Writes a set's name and captions to a label file.
  static TLabelSetNotice ExportLabelFile(const QString& fileName, const QString& setName, const QStringList& captions);

private:
  TDatabase& Database;
};
