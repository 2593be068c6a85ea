/*
 * Packs, unpacks, reads and writes the 28 column positions of a folder's View All arrangement.
 * EncodeColumn is undone by DecodeColumn and DecodeLayout over the packed integer.
 * LoadColumnLayout selects the columns in position order and hands them to DecodeLayout. Both save
 * functions build one UPDATE that sets all 28 columns together. On failure they log through
 * LogFailedSql and pass its text to the optional error out-parameter.
 */
#include "data/folders/voColumnLayout.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

#include "data/db/voSqlLog.h"

namespace {
// Values from 1 << 24 up mean visible; DecodeLayout rejects 2 << 24 and above as no packing of
// ours.
constexpr int VisibleBit = 16777216;  // 1 << 24
// The field index times 65536 sits just above the 16 width bits.
constexpr int FieldFactor = 65536;
}  // namespace

int EncodeColumn(bool visible, int fieldIndex, int width) {
  // For example, visible, field 3 and width 60 give 16777216 + 3 × 65536 + 60 = 16973884. A
  // negative width is stored by its size.
  const int size = std::min(std::abs(width), FieldFactor - 1);
  return (visible ? VisibleBit : 0) + size + fieldIndex * FieldFactor;
}

TColumnLayout DecodeColumn(int position, const QVariant& stored) {
  const TColumnLayout fallback{true, position - 1, DefaultColumnWidth};
  if (stored.isNull()) return fallback;
  bool ok = false;
  const qlonglong value = stored.toLongLong(&ok);
  if (!ok || value < 0) return fallback;
  // 16973884 / 65536 is 259, and 259 % 256 gives field 3; 16973884 % 65536 gives width 60.
  const int field = static_cast<int>((value / FieldFactor) % 256);
  if (field > LayoutPositions - 1) return fallback;
  // Any value at or above the visible bit reads as visible, including values with higher bits set.
  return {value >= VisibleBit, field, static_cast<int>(value % FieldFactor)};
}

QString LayoutColumnName(int position) { return QStringLiteral("column") + QString::number(position); }

int DefaultColumnValue(int position) { return EncodeColumn(true, position - 1, DefaultColumnWidth); }

bool SaveDefaultColumns(const QSqlDatabase& db, int folderKey, QString* error) {
  QStringList assignments;
  for (int n = 1; n <= LayoutPositions; ++n)
    assignments << LayoutColumnName(n) + QStringLiteral(" = ") + QString::number(DefaultColumnValue(n));
  QSqlQuery query(db);
  // All 28 defaults go in as literals in one statement. An UPDATE matching no row still succeeds,
  // so true does not show that the folder exists.
  query.prepare(QStringLiteral("Update Folders set %1 where FFOLDERKEY = ?").arg(assignments.join(QStringLiteral(", "))));
  query.addBindValue(folderKey);
  if (query.exec()) return true;
  const QString failure = LogFailedSql(query);
  if (error) *error = failure;
  return false;
}

TFolderLayout DefaultLayout() {
  TFolderLayout layout;
  for (int n = 1; n <= LayoutPositions; ++n) layout[size_t(n - 1)] = {true, n - 1, DefaultColumnWidth};
  return layout;
}

TFolderLayout DecodeLayout(const QVariantList& stored) {
  TFolderLayout layout;
  std::array<bool, LayoutPositions> seen{};
  for (int n = 1; n <= LayoutPositions; ++n) {
    // QVariantList::value gives an invalid, null QVariant past the end, so a short list fills its
    // missing positions with defaults.
    const QVariant value = stored.value(n - 1);
    if (value.isNull()) {
      layout[size_t(n - 1)] = {true, n - 1, DefaultColumnWidth};
    } else {
      bool ok = false;
      const qlonglong number = value.toLongLong(&ok);
      // Nothing of ours lies above the visible bit.
      if (!ok || number < 0 || number >= 2LL * VisibleBit) return DefaultLayout();
      const int field = int((number / FieldFactor) % 256);
      if (field >= LayoutPositions) return DefaultLayout();
      layout[size_t(n - 1)] = {number >= VisibleBit, field, int(number % FieldFactor)};
    }
    const int field = layout[size_t(n - 1)].FieldIndex;
    // With 28 positions each holding a distinct field from 0 to 27, every field appears exactly
    // once. A default filled in for a null can collide with a stored field and reset the whole
    // arrangement.
    if (seen[size_t(field)]) return DefaultLayout();
    seen[size_t(field)] = true;
  }
  return layout;
}

std::optional<TFolderLayout> LoadColumnLayout(const QSqlDatabase& db, int folderKey, QString* error) {
  QStringList names;
  for (int n = 1; n <= LayoutPositions; ++n) names << LayoutColumnName(n);
  QSqlQuery query(db);
  query.prepare(QStringLiteral("Select %1 from Folders where FFOLDERKEY = ?").arg(names.join(QStringLiteral(", "))));
  query.addBindValue(folderKey);
  if (!query.exec()) {
    const QString failure = LogFailedSql(query);
    if (error) *error = failure;
    return std::nullopt;
  }
  // When no row has that key, the result is nothing and `error` is left unset.
  if (!query.next()) return std::nullopt;
  QVariantList values;
  for (int n = 0; n < LayoutPositions; ++n) values << query.value(n);
  return DecodeLayout(values);
}

bool SaveColumnLayout(const QSqlDatabase& db, int folderKey, const TFolderLayout& layout, QString* error) {
  QStringList assignments;
  for (int n = 1; n <= LayoutPositions; ++n) assignments << LayoutColumnName(n) + QStringLiteral(" = ?");
  QSqlQuery query(db);
  query.prepare(QStringLiteral("Update Folders set %1 where FFOLDERKEY = ?").arg(assignments.join(QStringLiteral(", "))));
  // The bind order must follow the placeholders: the 28 positions in array order, then the key for
  // the WHERE.
  for (const TColumnLayout& column : layout) query.addBindValue(EncodeColumn(column.Visible, column.FieldIndex, column.Width));
  query.addBindValue(folderKey);
  if (query.exec()) return true;
  const QString failure = LogFailedSql(query);
  if (error) *error = failure;
  return false;
}
