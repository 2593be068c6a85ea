/*
 * Presents TContactBook's key list as a two-column table of last and first names, reading names
 * lazily from the store in blocks and caching them by key. The book's reset signals become model
 * resets and drop the cache, so rows always follow Book.Keys().
 */
#include "screens/addressbook/voContactListModel.h"

#include "screens/addressbook/voContactCommands.h"

namespace {
// Names are read for this many rows around the one asked for.
constexpr int Block = 100;
}  // namespace

TContactListModel::TContactListModel(TContactBook& book, QObject* parent) : QAbstractTableModel(parent), Book(book) {
  connect(&Book, &TContactBook::RowsAboutToReset, this, [this] { beginResetModel(); });
  connect(&Book, &TContactBook::RowsReset, this, [this] {
    // A save or delete may have changed any name.
    Names.clear();
    endResetModel();
  });
}

int TContactListModel::rowCount(const QModelIndex& parent) const {
  // Only top-level rows exist, one per key.
  return parent.isValid() ? 0 : int(Book.Keys().size());
}

int TContactListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

const TContactName* TContactListModel::NameAt(int row) const {
  const std::vector<qint64>& keys = Book.Keys();
  if (row < 0 || row >= int(keys.size())) return nullptr;
  if (const TContactName* name = Names.object(keys[row])) return name;
  // Row 250 reads keys 200 to 299, clamped to the key count, so with 230 keys it reads 200 to 229.
  // A failed read leaves the row null, shown empty.
  const int first = (row / Block) * Block;
  const int last = std::min(int(keys.size()), first + Block);
  const std::vector<qint64> wanted(keys.begin() + first, keys.begin() + last);
  if (const auto names = Book.Store().Names(wanted)) {
    Read += int(names->size());
    for (auto it = names->cbegin(); it != names->cend(); ++it) Names.insert(it.key(), new TContactName(it.value()));
  }
  return Names.object(keys[row]);
}

QVariant TContactListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const TContactName* name = NameAt(index.row());
  if (!name) return {};
  // Column 0 is the last name; any other column shows the first name.
  return index.column() == 0 ? name->LastName : name->FirstName;
}

QVariant TContactListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QStringLiteral("Last Name") : QStringLiteral("First Name");
}
