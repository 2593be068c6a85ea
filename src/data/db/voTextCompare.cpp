/*
 * Gives SQLite connections and the program's own code one way of comparing text without regard to
 * case. RegisterTextComparison installs a collation backed by a heap QCollator, which SQLite holds
 * and frees through DestroyCollator, and replaces both forms of like(). CompareTextNoCase and
 * LikeNoCase call the same CompareWith and Like directly. Input that is all ASCII goes to SQLite's
 * own case-blind routines; any other text is case folded first.
 */
#include "data/db/voTextCompare.h"

#include <QCollator>
#include <QLocale>
#include <sqlite3.h>
#include <algorithm>

namespace {

bool IsAscii(const char* text, int size) {
  for (int i = 0; i < size; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

// Equal prefixes put the shorter text first: "abc" against "ABCD" compares three bytes equal, then
// gives 3 - 4 = -1.
int CompareAscii(const char* a, int sizeA, const char* b, int sizeB) {
  const int common = std::min(sizeA, sizeB);
  const int result = common > 0 ? sqlite3_strnicmp(a, b, common) : 0;
  return result != 0 ? result : sizeA - sizeB;
}

QCollator MakeCollator() {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

int CompareWith(const QCollator& collator, const char* a, int sizeA, const char* b, int sizeB) {
  if (IsAscii(a, sizeA) && IsAscii(b, sizeB)) return CompareAscii(a, sizeA, b, sizeB);
  // Folded first: a collator of the C locale would otherwise order by case.
  const QString left = QString::fromUtf8(a, sizeA).toCaseFolded();
  const QString right = QString::fromUtf8(b, sizeB).toCaseFolded();
  const int result = collator.compare(left, right);
  // Folded texts that the collator calls equal are then ordered by their code units, so only
  // identical folded texts compare equal.
  return result != 0 ? result : left.compare(right);
}

int CollationCallback(void* collator, int sizeA, const void* a, int sizeB, const void* b) {
  return CompareWith(*static_cast<QCollator*>(collator), static_cast<const char*>(a), sizeA,
                     static_cast<const char*>(b), sizeB);
}

void DestroyCollator(void* collator) { delete static_cast<QCollator*>(collator); }

bool Like(const char* pattern, int patternSize, const char* value, int valueSize, unsigned int escape) {
  // sqlite3_strlike answers 0 on a match and folds only ASCII case, which is why other text is
  // folded before it.
  if (IsAscii(pattern, patternSize) && IsAscii(value, valueSize)) return sqlite3_strlike(pattern, value, escape) == 0;
  const QByteArray p = QString::fromUtf8(pattern, patternSize).toCaseFolded().toUtf8();
  const QByteArray v = QString::fromUtf8(value, valueSize).toCaseFolded().toUtf8();
  return sqlite3_strlike(p.constData(), v.constData(), escape) == 0;
}

void LikeCallback(sqlite3_context* context, int count, sqlite3_value** values) {
  // SQLite runs "X LIKE Y" as like(Y, X), so the first argument is the pattern.
  const unsigned char* pattern = sqlite3_value_text(values[0]);
  const int patternSize = sqlite3_value_bytes(values[0]);
  const unsigned char* value = sqlite3_value_text(values[1]);
  const int valueSize = sqlite3_value_bytes(values[1]);
  if (!pattern || !value) return;  // NULL, as LIKE answers for a null operand
  unsigned int escape = 0;
  if (count == 3) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[2])),
                                           sqlite3_value_bytes(values[2]));
    // The escape must decode to one character. A surrogate pair counts as one, and an empty or
    // NULL escape gives the error.
    if (text.size() != 1 && !(text.size() == 2 && text.at(0).isHighSurrogate())) {
      sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      return;
    }
    escape = text.toUcs4().value(0);
  }
  sqlite3_result_int(context, Like(reinterpret_cast<const char*>(pattern), patternSize,
                                   reinterpret_cast<const char*>(value), valueSize, escape));
}

}  // namespace

bool RegisterTextComparison(sqlite3* handle, QString* error) {
  if (!handle) {
    if (error) *error = QStringLiteral("No database is open.");
    return false;
  }
  int result = sqlite3_create_collation_v2(handle, TextCollationName, SQLITE_UTF8, new QCollator(MakeCollator()),
                                           CollationCallback, DestroyCollator);
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  // Each registration runs only if the one before it succeeded, and the first failure's message is
  // the one reported.
  if (result == SQLITE_OK)
    result = sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, LikeCallback, nullptr, nullptr, nullptr);
  if (result == SQLITE_OK)
    result = sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, LikeCallback, nullptr, nullptr, nullptr);
  if (result != SQLITE_OK && error) *error = QString::fromUtf8(sqlite3_errmsg(handle));
  return result == SQLITE_OK;
}

int CompareTextNoCase(const QByteArray& a, const QByteArray& b) {
  // Each thread builds its own collator once and keeps it.
  thread_local const QCollator collator = MakeCollator();
  return CompareWith(collator, a.constData(), int(a.size()), b.constData(), int(b.size()));
}

bool LikeNoCase(const QString& pattern, const QString& value) {
  const QByteArray p = pattern.toUtf8();
  const QByteArray v = value.toUtf8();
  // Passing 0 as the escape means "%" and "_" are always wildcards.
  return Like(p.constData(), int(p.size()), v.constData(), int(v.size()), 0);
}
