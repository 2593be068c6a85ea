#pragma once
// "Select Date": the only way a purchase date gets into an item, so no typed date can be
// wrong. It opens on today's date; OK takes the selected day, "No Date" empties the field.
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;
class TDesktop;

class TCalendarDialog : public QDialog {
  Q_OBJECT
public:
  TCalendarDialog(TDesktop& desktop, QWidget* parent = nullptr);

  enum class TChoice { Cancelled, Day, NoDate };
  struct TResult {
    TChoice Choice = TChoice::Cancelled;
    QDate Date;  // the chosen day when Choice is Day
  };
  TResult Execute();

  QCalendarWidget* Calendar;
  QPushButton* OKBtn;
  QPushButton* NoDateBtn;
  QPushButton* CancelBtn;

private:
  TDesktop& Desktop;
  TChoice Choice = TChoice::Cancelled;
};
