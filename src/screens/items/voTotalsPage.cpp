#include "screens/items/voTotalsPage.h"

#include <QGridLayout>
#include <QVBoxLayout>

TTotalsPage::TTotalsPage(QWidget* parent) : TGradientPage(QStringLiteral("TotalsTab"), parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);
  auto* panel = new TItemPanel(QStringLiteral("TotalsPanel"), false, this);
  outer->addWidget(panel);
  auto* centre = new QGridLayout(panel);
  auto* subPanel = new TItemPanel(QStringLiteral("TotalsSubPanel"), false, panel);
  subPanel->setMinimumSize(305, 125);
  centre->addWidget(subPanel, 1, 1);
  centre->setRowStretch(0, 1);
  centre->setRowStretch(2, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);

  QFont larger = subPanel->font();
  larger.setPointSizeF(larger.pointSizeF() * 1.2);
  subPanel->setFont(larger);
  auto* lines = new QVBoxLayout(subPanel);
  lines->setContentsMargins(20, 14, 20, 14);
  lines->setSpacing(8);
  auto makeLine = [&](const char* name, const QString& text) {
    auto* label = new QLabel(text, subPanel);
    label->setObjectName(QLatin1String(name));
    Lines << label;
    lines->addWidget(label);
    return label;
  };
  FolderNameLabel = makeLine("FolderNameLabel", QStringLiteral("Folder:"));
  TotalRecordsLabel = makeLine("TotalRecordsLabel", QStringLiteral("Total Records in Folder:"));
  TotalItemsLabel = makeLine("TotalItemsLabel", QStringLiteral("Total Items in Folder:"));
  TotalCostLabel = makeLine("TotalCostLabel", QStringLiteral("Total Cost:"));
  TotalEstimatedValueLabel = makeLine("TotalEstimatedValueLabel", QStringLiteral("Total Estimated Value:"));
}

void TTotalsPage::ShowTotals(const QString& folderName, const TTotalsResult& totals) {
  if (totals.Ok) {
    FolderNameLabel->setText(QStringLiteral("Folder:  ") + folderName);
    const QStringList lines = TotalsLines(totals.Totals);
    TotalRecordsLabel->setText(lines.value(0));
    TotalItemsLabel->setText(lines.value(1));
    TotalCostLabel->setText(lines.value(2));
    TotalEstimatedValueLabel->setText(lines.value(3));
  } else {
    for (QLabel* line : {TotalRecordsLabel, TotalItemsLabel, TotalCostLabel, TotalEstimatedValueLabel}) line->clear();
  }
}
