#pragma once
// What a folder is: its kind of collection, what it holds and when it was made.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class TDesktop;

class TFolderProperties : public QDialog {
  Q_OBJECT
public:
  explicit TFolderProperties(TDesktop& desktop, QWidget* parent = nullptr);

  // totalsLines: the folder's records, items, cost and estimated value lines, in that order.
  void ShowProperties(const QString& name, const QString& keyText, const QString& dateText,
                      const QString& labelSetText, const QStringList& totalsLines);

  QLabel* Lines[6];
  QPushButton* OKButton;

private:
  TDesktop& Desktop;
};
