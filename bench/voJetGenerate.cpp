#include "voJetGenerate.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "voGenerate.h"

namespace {

// Change this whenever the generated content changes, so an old cached file is not reused.
constexpr const char* GeneratorVersion = "items-v1";
constexpr const char* Fixture = ARCAVO_LEGACY_FIXTURE;

// Jet 4 layout, as the reader walks it.
constexpr int PageSize = 4096;
constexpr char DataPage = 0x01, TablePage = 0x02, MapPage = 0x05;
constexpr int DataTableAt = 4, DataRowCountAt = 12, DataRowTableAt = 14;
constexpr int TableRowCountAt = 16, TableAutoNumberAt = 20, TableKindAt = 40, TableColumnCountAt = 45;
constexpr int TableRealIndexCountAt = 51, TableUsageMapAt = 55, TableColumnsAt = 63;
constexpr int RealIndexSize = 12, ColumnSize = 25;
constexpr unsigned char UserTable = 0x4e;
constexpr unsigned char LongIntegerType = 0x04, MemoType = 0x0c;
// A row offset's flags: deleted, or a pointer to a row moved elsewhere.
constexpr quint16 RowFlags = 0xc000, RowOffsetMask = 0x1fff;
constexpr quint32 MemoInline = 0x80000000u;
// Pages one map page of a reference map covers (its 4-byte header excluded).
constexpr qint64 PagesPerMapPage = (PageSize - 4) * 8;

struct TColumn {
  QString Name;
  unsigned char Type = 0;
  int Number = 0;       // its bit in the row's null flags
  int VarIndex = 0;     // its slot among the variable-length columns
  int FixedOffset = 0;  // where a fixed-length value starts, after the row's column count
};

class TJetFile {
public:
  explicit TJetFile(QByteArray bytes) : Bytes(std::move(bytes)) {}
  qint64 Pages() const { return Bytes.size() / PageSize; }
  unsigned char* Page(qint64 page) { return reinterpret_cast<unsigned char*>(Bytes.data()) + page * PageSize; }
  qint64 Append(unsigned char type) {
    Bytes.append(QByteArray(PageSize, '\0'));
    unsigned char* page = Page(Pages() - 1);
    page[0] = type;
    page[1] = 0x01;
    return Pages() - 1;
  }
  // Start and end of row `row` on a data page; rows fill the page from its end.
  bool Row(qint64 pageNumber, int row, int* start, int* end, quint16* flags = nullptr) {
    const unsigned char* page = Page(pageNumber);
    const int count = qFromLittleEndian<quint16>(page + DataRowCountAt);
    if (row >= count || DataRowTableAt + 2 * count > PageSize) return false;
    const quint16 at = qFromLittleEndian<quint16>(page + DataRowTableAt + 2 * row);
    *start = at & RowOffsetMask;
    *end = row == 0 ? PageSize : qFromLittleEndian<quint16>(page + DataRowTableAt + 2 * (row - 1)) & RowOffsetMask;
    if (flags) *flags = at & RowFlags;
    return *start < *end && *end <= PageSize;
  }
  QByteArray Bytes;
};

bool Fail(const char* text) {
  std::fprintf(stderr, "legacy generator: %s\n", text);
  return false;
}

// The columns of the table defined on `page`, if it is a user table defined on that page alone.
std::vector<TColumn> ReadColumns(TJetFile& file, qint64 pageNumber) {
  const unsigned char* page = file.Page(pageNumber);
  if (page[0] != TablePage || page[TableKindAt] != UserTable || qFromLittleEndian<quint32>(page + 4) != 0) return {};
  const int count = qFromLittleEndian<quint16>(page + TableColumnCountAt);
  const qint64 realIndexes = qFromLittleEndian<quint32>(page + TableRealIndexCountAt);
  qint64 at = TableColumnsAt + realIndexes * RealIndexSize;
  if (count == 0 || at + qint64(count) * ColumnSize > PageSize) return {};
  std::vector<TColumn> columns(count);
  for (TColumn& column : columns) {
    column.Type = page[at];
    column.Number = qFromLittleEndian<quint16>(page + at + 5);
    column.VarIndex = qFromLittleEndian<quint16>(page + at + 7);
    column.FixedOffset = qFromLittleEndian<quint16>(page + at + 21);
    at += ColumnSize;
  }
  for (TColumn& column : columns) {
    if (at + 2 > PageSize) return {};
    const int length = qFromLittleEndian<quint16>(page + at);
    if (at + 2 + length > PageSize) return {};
    column.Name = QString::fromUtf16(reinterpret_cast<const char16_t*>(page + at + 2), length / 2);
    at += 2 + length;
  }
  return columns;
}

const TColumn* Find(const std::vector<TColumn>& columns, const char* name) {
  for (const TColumn& column : columns)
    if (column.Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return &column;
  return nullptr;
}

// A row copied from the fixture, and where in it the keys and memo values sit.
struct TRowShape {
  int NullFlagsAt = 0;  // from the row's start
  int VarCount = 0;
};

TRowShape Shape(const QByteArray& row) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(row.constData());
  const int columns = qFromLittleEndian<quint16>(bytes);
  TRowShape shape;
  shape.NullFlagsAt = int(row.size()) - (columns + 7) / 8;
  shape.VarCount = shape.NullFlagsAt >= 2 ? qFromLittleEndian<quint16>(bytes + shape.NullFlagsAt - 2) : 0;
  return shape;
}

bool IsNull(const QByteArray& row, const TRowShape& shape, const TColumn& column) {
  const auto flags = static_cast<unsigned char>(row[shape.NullFlagsAt + column.Number / 8]);
  return (flags & (1 << (column.Number % 8))) == 0;  // a set bit marks a value
}

// A memo whose text lives on pages of its own; copies would all point at the same text,
// so such rows are left out of the pattern (the fixture's one is 23 KB).
bool HasMemoElsewhere(const QByteArray& row, const std::vector<TColumn>& columns) {
  const TRowShape shape = Shape(row);
  const auto* bytes = reinterpret_cast<const unsigned char*>(row.constData());
  for (const TColumn& column : columns) {
    if (column.Type != MemoType || IsNull(row, shape, column) || column.VarIndex >= shape.VarCount) continue;
    // Offsets of the variable-length values, stored backwards in front of the count.
    const int slot = shape.NullFlagsAt - 4 - 2 * column.VarIndex;
    const int start = qFromLittleEndian<quint16>(bytes + slot);
    const int end = qFromLittleEndian<quint16>(bytes + slot - 2);
    if (end - start < 12) continue;
    if ((qFromLittleEndian<quint32>(bytes + start) & MemoInline) == 0) return true;
  }
  return false;
}

// Marks `page` in the table's reference map, adding a map page where the map has none yet.
bool MarkPage(TJetFile& file, qint64 mapPage, int mapStart, int mapEnd, qint64 page) {
  const qint64 slot = page / PagesPerMapPage;
  const qint64 at = mapStart + 1 + 4 * slot;
  if (at + 4 > mapEnd) return Fail("the table's page map has no room for the new pages");
  qint64 bitmap = qFromLittleEndian<quint32>(file.Page(mapPage) + at);
  if (bitmap == 0) {
    bitmap = file.Append(MapPage);
    file.Page(bitmap)[1] = 0x01;
    qToLittleEndian(quint32(bitmap), file.Page(mapPage) + at);
  }
  if (bitmap >= file.Pages() || file.Page(bitmap)[0] != MapPage) return Fail("the table's page map is damaged");
  const qint64 bit = page % PagesPerMapPage;
  file.Page(bitmap)[4 + bit / 8] |= static_cast<unsigned char>(1 << (bit % 8));
  return true;
}

bool Generate(const QString& path) {
  QFile source(QString::fromUtf8(Fixture));
  if (!source.open(QIODevice::ReadOnly)) return Fail("the fixture cannot be read");
  TJetFile file(source.readAll());
  if (file.Bytes.size() % PageSize != 0 || file.Pages() < 3 || file.Page(0)[0x14] != 0x01)
    return Fail("the fixture is not a Jet 4 file");

  // The ITEMS table: the one user table with a record number, an item key and a folder key.
  qint64 itemsPage = 0;
  std::vector<TColumn> columns;
  for (qint64 p = 3; p < file.Pages() && itemsPage == 0; ++p) {
    std::vector<TColumn> candidate = ReadColumns(file, p);
    if (Find(candidate, "FRecordNumber") && Find(candidate, "FItemKey") && Find(candidate, "FItemFolderKey")) {
      itemsPage = p;
      columns = std::move(candidate);
    }
  }
  if (itemsPage == 0) return Fail("the fixture has no ITEMS table");
  const TColumn* key = Find(columns, "FItemKey");
  const TColumn* number = Find(columns, "FRecordNumber");
  if (key->Type != LongIntegerType || number->Type != LongIntegerType)
    return Fail("the item keys are not long integers");

  // The rows there are, and the pattern rows to copy.
  std::vector<QByteArray> pattern;
  qint64 rows = 0, lastKey = 0;
  for (qint64 p = 3; p < file.Pages(); ++p) {
    if (file.Page(p)[0] != DataPage || qFromLittleEndian<quint32>(file.Page(p) + DataTableAt) != itemsPage) continue;
    int start = 0, end = 0;
    quint16 flags = 0;
    for (int r = 0; file.Row(p, r, &start, &end, &flags); ++r) {
      if (flags != 0) continue;
      QByteArray row(reinterpret_cast<const char*>(file.Page(p)) + start, end - start);
      if (row.size() < 2 + key->FixedOffset + 4 + 2 || Shape(row).NullFlagsAt < 2 + key->FixedOffset + 4)
        return Fail("an item row is too short");
      ++rows;
      lastKey = std::max<qint64>(lastKey, qFromLittleEndian<qint32>(row.constData() + 2 + key->FixedOffset));
      if (!HasMemoElsewhere(row, columns)) pattern.push_back(std::move(row));
    }
  }
  if (pattern.empty()) return Fail("the fixture has no item rows to copy");

  // The table's page map must be a reference map to reach pages far beyond the fixture's end.
  const quint32 map = qFromLittleEndian<quint32>(file.Page(itemsPage) + TableUsageMapAt);
  const qint64 mapPage = map >> 8;
  int mapStart = 0, mapEnd = 0;
  if (mapPage >= file.Pages() || !file.Row(mapPage, int(map & 0xff), &mapStart, &mapEnd))
    return Fail("the table's page map cannot be found");
  if (file.Page(mapPage)[mapStart] != 0x01) {
    // An inline map (a first page and a bit per page after it) cannot reach that far: the
    // row becomes a reference map over map pages, keeping the pages it marked.
    if (mapEnd - mapStart < 5) return Fail("the table's page map is too short");
    unsigned char* inlineMap = file.Page(mapPage) + mapStart;
    const qint64 first = qFromLittleEndian<quint32>(inlineMap + 1);
    std::vector<qint64> marked;
    for (qint64 bit = 0; bit < qint64(mapEnd - mapStart - 5) * 8; ++bit)
      if (inlineMap[5 + bit / 8] & (1 << (bit % 8))) marked.push_back(first + bit);
    std::fill(inlineMap, inlineMap + (mapEnd - mapStart), 0);
    inlineMap[0] = 0x01;
    for (const qint64 page : marked)
      if (!MarkPage(file, mapPage, mapStart, mapEnd, page)) return false;
  }

  // New data pages, each filled with pattern rows under fresh keys.
  qint64 nextKey = lastKey + 1;
  size_t next = 0;
  for (qint64 toAdd = BenchLegacyItems - rows; toAdd > 0;) {
    const qint64 pageNumber = file.Append(DataPage);
    unsigned char* page = file.Page(pageNumber);
    qToLittleEndian(quint32(itemsPage), page + DataTableAt);
    int count = 0, end = PageSize;
    while (toAdd > 0) {
      QByteArray row = pattern[next];
      if (DataRowTableAt + 2 * (count + 1) > end - row.size()) break;
      next = (next + 1) % pattern.size();
      const TRowShape shape = Shape(row);
      qToLittleEndian(qint32(nextKey), row.data() + 2 + key->FixedOffset);
      // Record numbers follow the keys; a missing one stays missing.
      if (!IsNull(row, shape, *number)) qToLittleEndian(qint32(nextKey), row.data() + 2 + number->FixedOffset);
      ++nextKey;
      end -= int(row.size());
      std::memcpy(page + end, row.constData(), row.size());
      qToLittleEndian(quint16(end), page + DataRowTableAt + 2 * count);
      ++count;
      --toAdd;
    }
    if (count == 0) return Fail("an item row does not fit on a page");
    qToLittleEndian(quint16(count), page + DataRowCountAt);
    qToLittleEndian(quint16(end - DataRowTableAt - 2 * count), page + 2);  // free space
    if (!MarkPage(file, mapPage, mapStart, mapEnd, pageNumber)) return false;
  }
  qToLittleEndian(quint32(BenchLegacyItems), file.Page(itemsPage) + TableRowCountAt);
  qToLittleEndian(quint32(nextKey - 1), file.Page(itemsPage) + TableAutoNumberAt);

  QFile target(path);
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(file.Bytes) != file.Bytes.size())
    return Fail("the generated file cannot be written");
  return true;
}

}  // namespace

QString BenchLegacyMdbPath() {
  return CachedGeneratedFile(QStringLiteral("arcavo-bench-legacy-%1.mdb").arg(QLatin1String(GeneratorVersion)),
                             Generate);
}
