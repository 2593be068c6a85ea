#pragma once
// The two-column list of contacts beside the address form ("Last Name", "First Name"): a model
// over the book's ordered keys that reads the names in blocks as the view asks for them, so a
// book of thousands of contacts shows at once.
#include <QAbstractTableModel>
#include <QCache>

#include "data/addressbook/voContactStore.h"

class TContactBook;

class TContactListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TContactListModel(TContactBook& book, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Rows read from the database so far (for tests of the reading on demand).
  int RowsRead() const { return Read; }

private:
  const TContactName* NameAt(int row) const;

  TContactBook& Book;
  mutable QCache<qint64, TContactName> Names{2000};
  mutable int Read = 0;
};
