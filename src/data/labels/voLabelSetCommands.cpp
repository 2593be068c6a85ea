/*
 * Carries out the label-set commands on top of the label-file and label-set functions, turning
 * each outcome into a TLabelSetNotice. Fail makes an error box; Tell makes an information box
 * whose Ok may still be false.
 */
#include "data/labels/voLabelSetCommands.h"

#include <QDir>
#include <QFileInfo>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "data/db/voDatabase.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/labels/voLabelFile.h"
#include "data/labels/voLabelSets.h"

namespace {
TLabelSetNotice Fail(const QString& text) { return {false, text, true}; }
TLabelSetNotice Tell(bool ok, const QString& text) { return {ok, text, false}; }
}  // namespace

TLabelSetNotice TLabelSetCommands::EnsureCustomLabelsTable() {
  if (!Database.IsOpen()) return Fail(GetMessage(35));
  if (TableExists(Database.Connection(), QStringLiteral("CustomLabels"))) return {true, {}, false};
  TSchemaUpgrade upgrade(Database.Connection());
  if (upgrade.EnsureCustomLabelsTable() && TableExists(Database.Connection(), QStringLiteral("CustomLabels")))
    return {true, {}, false};
  return Fail(QStringLiteral("The table of custom label sets could not be made in this database."));
}

TLabelSetNotice TLabelSetCommands::ImportLabelFile(const QString& fileName) {
  if (!Database.IsOpen()) return Fail(GetMessage(35));
  const TLabelFileResult read = ReadLabelFile(fileName);
  if (!read.Ok) return Fail(read.Error);
  if (!read.Content) return Fail(FormatMessage(1570, fileName));
  const TLabelFileContent& content = *read.Content;
  // "Collection=" with nothing after it: the file is at fault, not a box the user left empty.
  if (IsBlank(StripTrailingSpaces(content.Collection))) return Fail(FormatMessage(1632, fileName));
  if (const QString refusal = LabelSetNameRefusal(content.Collection); !refusal.isEmpty()) return Fail(refusal);
  // A name already taken by a template or a custom set is reported in an information box rather
  // than an error box, and nothing is stored.
  if (ClassifyLabelSetName(Database.Connection(), content.Collection) != 0)
    return Tell(false, FormatMessage(1569, content.Collection));
  // The table is only created once every check on the file and the name has passed, so a refused
  // import leaves the database's layout as it was.
  if (const TLabelSetNotice table = EnsureCustomLabelsTable(); !table.Ok) return table;
  // With overwrite false a new row is inserted.
  const TLabelSetWrite stored = StoreCustomLabelSet(Database.Connection(), content.Collection, content.Labels, false);
  if (!stored.Ok) return Fail(stored.Error);
  return Tell(true, FormatMessage(1567, QLatin1Char('"') + StripTrailingSpaces(content.Collection) + QLatin1Char('"')));
}

TLabelSetNotice TLabelSetCommands::ExportLabelFile(const QString& fileName, const QString& setName,
                                                   const QStringList& captions) {
  const TLabelFileResult written = WriteLabelFile(fileName, setName, captions);
  if (!written.Ok) return Fail(written.Error);
  // The message shows the absolute path with the platform's separators, even when a relative name
  // was given.
  return Tell(true, FormatMessage(1568, QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}
