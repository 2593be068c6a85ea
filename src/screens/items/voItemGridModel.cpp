/*
 * Serves the View All grid from the item rowset: every cell is read from TItemRowset when it is
 * asked for, and the 28 columns are field indexes mapped to ITEMS columns through the label index.
 * The rowset's reset and row-change signals become model resets and row updates. Typing is allowed
 * only on the current row while the rowset is editing, and SetFieldText judges every typed value.
 */
#include "screens/items/voItemGridModel.h"

#include "base/voCommon.h"
#include "data/items/voItemColumns.h"
#include "data/items/voItemRowset.h"
#include "data/items/voTotals.h"
#include "data/labels/voLabelTemplates.h"

namespace {
// A comment longer than this many characters is cut in DisplayText.
constexpr int CommentShown = 100;
}

TItemGridModel::TItemGridModel(TItemRowset& rowset, std::function<QString(const QString&)> captionOf, QObject* parent)
    : QAbstractTableModel(parent), Rowset(rowset), CaptionOf(std::move(captionOf)) {
  // The rowset's reset is bracketed by beginResetModel and endResetModel, so views drop their rows
  // before the rowset changes and read them again afterwards.
  connect(&Rowset, &TItemRowset::RowsAboutToReset, this, [this] { beginResetModel(); });
  connect(&Rowset, &TItemRowset::RowsReset, this, [this] { endResetModel(); });
  connect(&Rowset, &TItemRowset::RowChanged, this, [this](int row) {
    // A row outside the current row count is ignored; a valid one repaints all 28 of its cells.
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, FieldCount - 1));
  });
}

QString TItemGridModel::FieldName(int fieldIndex) {
  // Field index N is label index N + 1.
  if (fieldIndex < 0 || fieldIndex >= FieldCount) return {};
  // For example, field 0 reads label index entry 1; indexes outside 0..27 give an empty name.
  return QLatin1String(LabelIndexEntry(fieldIndex + 1).ItemsColumn);
}

QString TItemGridModel::DisplayText(const TItemRecord& record, int fieldIndex) {
  const QString column = FieldName(fieldIndex);
  const QVariant value = record.Value(column);
  // A null value shows as an empty cell in every column.
  if (value.isNull()) return {};
  switch (ItemColumns::IndexOf(column)) {
    case ItemColumns::Qty: return PlainNumberText(value.toDouble());
    case ItemColumns::Price:
    case ItemColumns::EstimatedValue: return MoneyText(value.toDouble());
    case ItemColumns::DateAcquired: return StoredDateText(value);
    case ItemColumns::Comments: {
      const QString text = value.toString();
      // A 150-character comment shows as its first 100 characters followed by "...", 103 in all;
      // one of exactly 100 characters is shown whole.
      return text.size() > CommentShown ? text.left(CommentShown) + QStringLiteral("...") : text;
    }
    default: return value.toString();
  }
}

void TItemGridModel::RefreshTitles() { emit headerDataChanged(Qt::Horizontal, 0, FieldCount - 1); }

int TItemGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Rowset.RecordCount();
}

int TItemGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FieldCount; }

QVariant TItemGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::EditRole) {
    // What is typed over: the value as stored, a date as the user writes one.
    const TItemRecord record = Rowset.RowAt(index.row());
    // A date is edited in its shown form, not as the stored value.
    if (ItemColumns::IndexOf(FieldName(index.column())) == ItemColumns::DateAcquired) return DisplayText(record, index.column());
    const QVariant value = record.Value(FieldName(index.column()));
    // A null value becomes an empty string, and number columns are written plainly, without the
    // money formatting the display uses.
    return value.isNull() ? QString() : ItemColumns::IsNumberColumn(ItemColumns::IndexOf(FieldName(index.column())))
                                            ? PlainNumberText(value.toDouble())
                                            : value.toString();
  }
  if (role == Qt::DisplayRole) {
    const QString text = DisplayText(Rowset.RowAt(index.row()), index.column());
    // One line per row: a comment's line breaks would only be cut off by the row height.
    return QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
  }
  if (role == Qt::TextAlignmentRole) {
    const int column = ItemColumns::IndexOf(FieldName(index.column()));
    // Number columns are right-aligned; all others keep the view's default alignment.
    if (ItemColumns::IsNumberColumn(column)) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant TItemGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Row headers count from 1.
  if (orientation == Qt::Vertical) return section + 1;
  // Without a caption function, the ITEMS column name itself is the title.
  return CaptionOf ? CaptionOf(FieldName(section)) : FieldName(section);
}

Qt::ItemFlags TItemGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Only the rowset's current row takes typing, and only while the rowset is editing.
  if (index.isValid() && Rowset.IsEditing() && index.row() == Rowset.CurrentIndex()) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TItemGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // setData checks flags again, so a value can only be written into the row being edited.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const TItemResult result = Rowset.SetFieldText(FieldName(index.column()), value.toString());
  // A refused value emits TypingRefused with the rowset's result, and the returned false tells the
  // view the edit did not take.
  if (!result) emit TypingRefused(result);
  return bool(result);
}
