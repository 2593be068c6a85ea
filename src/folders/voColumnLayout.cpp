/*
 * Packs a folder's View All column settings into single integers and unpacks them again, and
 * writes the default arrangement of all 28 positions in one UPDATE.
 */
#include "folders/voColumnLayout.h"

#include <QSqlQuery>
#include <QStringList>
#include <cstdlib>

#include "db/voSqlLog.h"

namespace {
constexpr int VisibleBit = 16777216;  // 1 << 24
constexpr int FieldFactor = 65536;
}  // namespace

int EncodeColumn(bool visible, int fieldIndex, int width) {
  // For example, visible, field 3 and width 60 give 16777216 + 3 * 65536 + 60 = 16973884.
  return (visible ? VisibleBit : 0) + std::abs(width) + fieldIndex * FieldFactor;
}

TColumnLayout DecodeColumn(int position, const QVariant& stored) {
  const TColumnLayout fallback{true, position - 1, DefaultColumnWidth};
  if (stored.isNull()) return fallback;
  bool ok = false;
  const qlonglong value = stored.toLongLong(&ok);
  if (!ok || value < 0) return fallback;
  // Decoding that value: 16973884 / 65536 = 259, and 259 % 256 = 3 for the field; 16973884 % 65536
  // = 60 for the width; the value is at least VisibleBit, so the column is visible.
  const int field = static_cast<int>((value / FieldFactor) % 256);
  if (field > LayoutPositions - 1) return fallback;
  return {value >= VisibleBit, field, static_cast<int>(value % FieldFactor)};
}

QString LayoutColumnName(int position) { return QStringLiteral("column") + QString::number(position); }

int DefaultColumnValue(int position) { return EncodeColumn(true, position - 1, DefaultColumnWidth); }

bool SaveDefaultColumns(const QSqlDatabase& db, int folderKey, QString* error) {
  QStringList assignments;
  for (int n = 1; n <= LayoutPositions; ++n)
    assignments << LayoutColumnName(n) + QStringLiteral(" = ") + QString::number(DefaultColumnValue(n));
  QSqlQuery query(db);
  // The column names and values come only from this file's own constants, so they are built into
  // the text; only the folder key is bound.
  query.prepare(QStringLiteral("Update Folders set %1 where FFOLDERKEY = ?").arg(assignments.join(QStringLiteral(", "))));
  query.addBindValue(folderKey);
  if (query.exec()) return true;
  const QString failure = LogFailedSql(query);
  if (error) *error = failure;
  return false;
}
