#pragma once
// The "&Totals" page of the item screen: five lines summing up the open folder.
#include <QList>

#include "widgets/voItemWidgets.h"
#include "data/items/voTotals.h"

class TTotalsPage : public TGradientPage {
  Q_OBJECT
public:
  explicit TTotalsPage(QWidget* parent = nullptr);

  // The lines of the folder's totals; after a failure or a cancel only the folder line stays,
  // since part of a folder's sum would read as its total.
  void ShowTotals(const QString& folderName, const TTotalsResult& totals);
  // Every caption of the page, in the order they were made.
  const QList<QLabel*>& Captions() const { return Lines; }

private:
  QLabel* FolderNameLabel;
  QLabel* TotalRecordsLabel;
  QLabel* TotalItemsLabel;
  QLabel* TotalCostLabel;
  QLabel* TotalEstimatedValueLabel;
  QList<QLabel*> Lines;
};
