/*
 * Reads label sets from the CustomLabels table, where FCollectibles holds each set's name. It
 * lists and reads custom sets, tells a catalogue name from a custom or unknown one, and builds the
 * chooser's list. Each reader gives an empty list or no value when the table is missing or a query
 * fails; a failed query is also logged. Names are compared without case and with trailing spaces
 * cut on both sides.
 */
#include "labels/voLabelSets.h"

#include <QCollator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>

#include "common/voMessages.h"
#include "common/voCommon.h"
#include "db/voSqlLog.h"
#include "labels/voLabelTemplates.h"

namespace {
const QString CustomLabelsTable = QStringLiteral("CustomLabels");
}

QStringList CustomLabelSetNames(const QSqlDatabase& db) {
  QStringList names;
  if (!TableExists(db, CustomLabelsTable)) return names;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("Select FCollectibles from CustomLabels"))) {
    LogFailedSql(query);
    return names;
  }
  // A row without a name (null or blank) can be neither offered nor asked for by name.
  while (query.next())
    if (!IsBlank(query.value(0).toString())) names << StripTrailingSpaces(query.value(0).toString());
  return names;
}

std::optional<QStringList> ReadCustomLabelSet(const QSqlDatabase& db, const QString& name) {
  if (!TableExists(db, CustomLabelsTable)) return std::nullopt;
  const QString wanted = StripTrailingSpaces(name);
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // Select * is needed here: each caption column is found by name in the result, not by position.
  if (!query.exec(QStringLiteral("Select * from CustomLabels"))) {
    LogFailedSql(query);
    return std::nullopt;
  }
  const QSqlRecord record = query.record();
  const int nameColumn = record.indexOf(QStringLiteral("FCollectibles"));
  if (nameColumn < 0) return std::nullopt;
  while (query.next()) {
    const QVariant stored = query.value(nameColumn);
    // Only the first matching row counts. A later row with the same name is never read.
    if (stored.isNull() || !SameTextIgnoringCase(StripTrailingSpaces(stored.toString()), wanted))
      continue;
    QStringList captions;
    // Gives one caption per LabelIndexTable entry, in that table's order. A column the table lacks
    // gives CustomCaption an empty text.
    for (const TLabelIndexEntry& entry : LabelIndexTable()) {
      const int column = record.indexOf(QLatin1String(entry.CustomColumn));
      captions << CustomCaption(entry.Index, column < 0 ? QString() : query.value(column).toString());
    }
    return captions;
  }
  return std::nullopt;
}

int ClassifyLabelSetName(const QSqlDatabase& db, const QString& name) {
  // Catalogue texts are tested first. A custom set named like a template classifies as 1 and is
  // never seen as 2.
  if (FindMessageNumber(name) >= 0) return 1;
  const QString wanted = StripTrailingSpaces(name);
  const QStringList custom = CustomLabelSetNames(db);
  return std::any_of(custom.begin(), custom.end(),
                     [&](const QString& n) { return SameTextIgnoringCase(n, wanted); })
             ? 2
             : 0;
}

QString ResolveLabelSetName(const QSqlDatabase& db, const QString& name) {
  // A name that is neither a catalogue text nor a custom set becomes the Generic template's text.
  // Any other name is returned unchanged, trailing spaces included.
  return ClassifyLabelSetName(db, name) == 0 ? GetMessage(GenericTemplateNumber) : name;
}

QStringList LabelSetChoices(const QSqlDatabase& db) {
  QStringList working;
  for (int first : TemplateFirstNumbers())
    if (first != GenericTemplateNumber) working << GetMessage(first);
  working << CustomLabelSetNames(db);
  QCollator collator;  // the user's locale, as every list the user reads
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Folded first: in the C locale the collator would otherwise put every capital first.
  std::stable_sort(working.begin(), working.end(), [&](const QString& a, const QString& b) {
    return collator.compare(a.toCaseFolded(), b.toCaseFolded()) < 0;
  });
  working.prepend(GetMessage(GenericTemplateNumber));
  return working;
}
