#pragma once
// Label sets as the database knows them: which names are templates or custom sets, what a
// custom set's captions are, and the list the category chooser offers.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/db/voSchemaUpgrade.h"  // TableExists

// The reads below set `error` (the database's words) when the custom sets could not be read,
// so a failed read is never taken for "no custom sets"; it stays untouched otherwise.

// The names of the custom sets (FCollectibles, trailing spaces cut, nulls skipped) in the
// table's own order; empty when CustomLabels does not exist.
QStringList CustomLabelSetNames(const QSqlDatabase& db, QString* error = nullptr);

// The 28 captions of the custom set of that name (first row whose name matches without
// case), each cut as the screen shows it; nothing when there is no such set or no table.
std::optional<QStringList> ReadCustomLabelSet(const QSqlDatabase& db, const QString& name, QString* error = nullptr);

// 0 an unknown name, 1 a text of the catalogue (so every template name), 2 a custom set.
int ClassifyLabelSetName(const QSqlDatabase& db, const QString& name, QString* error = nullptr);

// What the current label-set name becomes for a given name: the name itself when it is a
// template or a custom set (or cannot be looked up), else "Generic".
QString ResolveLabelSetName(const QSqlDatabase& db, const QString& name);

// The chooser's entries: "Generic" first, then every other category and every custom set,
// sorted without regard to case (duplicates kept).
QStringList LabelSetChoices(const QSqlDatabase& db);

// --- writing custom sets ------------------------------------------------------------------

inline constexpr int LabelSetNameWidth = 50;  // CustomLabels.FCollectibles is Character(50)

struct [[nodiscard]] TLabelSetWrite {
  bool Ok = false;
  QString Error;  // in words a user can read, when not Ok
};

// Why a name cannot name a custom set (empty, or longer than the column holds); empty text
// when it can.
QString LabelSetNameRefusal(const QString& name);

// Stores a custom set: a new row, or with overwrite the row of the existing set of that name
// (without regard to case). With a folder key the folder's FCollectionOf names the set too.
// All in one transaction: a failure stores nothing.
TLabelSetWrite StoreCustomLabelSet(const QSqlDatabase& db, const QString& name, const QStringList& captions,
                                   bool overwrite, qint64 folderKey = 0);

// Removes the custom set of that name (without regard to case or trailing spaces). Folders
// that name it keep their FCollectionOf and fall back to "Generic" when they are opened.
TLabelSetWrite DeleteCustomLabelSet(const QSqlDatabase& db, const QString& name);
