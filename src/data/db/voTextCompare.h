#pragma once
// Text compared as the user's language compares it, without regard to case, for SQL and for
// the program's own code alike: "élan" sorts beside "Elan", and "É" finds "é".
//
// Every connection the program opens gets the collation "TEXTNOCASE" (ORDER BY and text
// comparisons of the item screen) and a LIKE that folds case beyond ASCII. Indexes never use
// the collation: its order follows the locale, which may differ between runs.
#include <QByteArray>
#include <QString>

struct sqlite3;

inline constexpr char TextCollationName[] = "TEXTNOCASE";

// Registers the collation and the LIKE on a connection; false with SQLite's words on failure.
bool RegisterTextComparison(sqlite3* handle, QString* error = nullptr);

// The collation's order: below, equal or above zero. Two ASCII texts compare as SQLite's
// NOCASE does (the fast path for most data); others with the locale's collator, case folded.
int CompareTextNoCase(const QByteArray& a, const QByteArray& b);
// LIKE as the SQL of every connection answers it: "%" and "_" wildcards, case folded.
bool LikeNoCase(const QString& pattern, const QString& value);
