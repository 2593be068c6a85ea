#pragma once
// The field a folder's charts group its value by, kept in the folder's row (FOLDERS.FChartField,
// beside its View All arrangement) as the name of an ITEMS column, so it keeps its meaning
// when the folder's labels change.
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Label 8's column: "Country of Issue" for coins and stamps, "Manufacturer" in a generic folder.
inline constexpr const char* DefaultChartField = "FCountry";

// The folder's field; the default when none was chosen or the stored name is no field a user
// can fill (a damaged row). Nothing (with a reason) when the row could not be read.
std::optional<QString> LoadChartField(const QSqlDatabase& db, qint64 folderKey, QString* error = nullptr);
// Stores the folder's field; only the ITEMS columns a user can fill are taken.
bool SaveChartField(const QSqlDatabase& db, qint64 folderKey, const QString& column, QString* error = nullptr);
