#pragma once
// The View All grid's rows: one per item of the rowset, one column per descriptive field in
// field-index order. Rows are read from the rowset as the grid paints them, so a folder of
// 100,000 items costs no more than the rows on screen.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

#include "data/items/voItemRowset.h"

class TItemGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // captionOf gives the title of a column from its ITEMS column name.
  TItemGridModel(TItemRowset& rowset, std::function<QString(const QString&)> captionOf, QObject* parent = nullptr);

  static constexpr int FieldCount = 28;
  // The ITEMS column shown in field index 0..27.
  static QString FieldName(int fieldIndex);
  // What a cell shows: numbers plain, money in the user's currency, dates short, comments cut
  // to their first 100 characters followed by "..." when longer.
  static QString DisplayText(const TItemRecord& record, int fieldIndex);

  // The captions changed (another label set).
  void RefreshTitles();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The cells of the record being edited or entered take typing; the rowset checks it.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
  void TypingRefused(const TItemResult& result);

private:
  TItemRowset& Rowset;
  std::function<QString(const QString&)> CaptionOf;
};
