#pragma once
// Label sets as the database knows them: which names are templates or custom sets, what a
// custom set's captions are, and the list the category chooser offers.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/voSchemaUpgrade.h"  // TableExists

// The names of the custom sets (FCollectibles, trailing spaces cut, nulls skipped) in the
// table's own order; empty when CustomLabels does not exist.
QStringList CustomLabelSetNames(const QSqlDatabase& db);

// The 28 captions of the custom set of that name (first row whose name matches without
// case), each cut as the screen shows it; nothing when there is no such set or no table.
std::optional<QStringList> ReadCustomLabelSet(const QSqlDatabase& db, const QString& name);

// 0 an unknown name, 1 a text of the catalogue (so every template name), 2 a custom set.
int ClassifyLabelSetName(const QSqlDatabase& db, const QString& name);

// What the current label-set name becomes for a given name: the name itself when it is a
// template or a custom set, else "Generic".
QString ResolveLabelSetName(const QSqlDatabase& db, const QString& name);

// The chooser's entries: "Generic" first, then every other category and every custom set,
// sorted without regard to case (duplicates kept).
QStringList LabelSetChoices(const QSqlDatabase& db);
