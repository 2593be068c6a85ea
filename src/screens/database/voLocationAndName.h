#pragma once
// The dialog that tells where the open database lives, or that none is open.
#include <QDialog>

class QLabel;
class QPushButton;
class TDatabase;
class TDesktop;
class TRegistry;

class TLocationAndName : public QDialog {
  Q_OBJECT
public:
  TLocationAndName(TDesktop& desktop, TRegistry& registry, const TDatabase& database,
                   QWidget* parent = nullptr);

  // From the menu: whether a database is open.
  void ShowCurrent();
  // After the quick start made a first database.
  void ShowCreated();
  // After the quick start looked for the earlier edition's database.
  void ShowFound();

  QLabel* StatusLabel;
  QLabel* LocationLabel;
  QLabel* NameLabel;
  QPushButton* OkButton;

private:
  void ShowWith(const QString& whenOpen, const QString& whenNotOpen);

  TDesktop& Desktop;
  TRegistry& Registry;
  const TDatabase& Database;
};
