/*
 * Shows a month calendar with OK, No Date and Cancel, and reports which one the user chose, with
 * the day for OK. Each button's handler stores its choice in Choice before closing the dialog.
 * Execute resets the calendar to today, sets Choice to Cancelled, runs the dialog modally, then
 * copies Choice into the result, adding the selected date only for Day.
 */
#include "screens/items/voCalendarDialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/voDialogParts.h"
#include "base/TDesktop.h"

TCalendarDialog::TCalendarDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Desktop(desktop) {
  setObjectName(QStringLiteral("calendarDialog"));
  setWindowTitle(QStringLiteral("Select Date"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Calendar = new QCalendarWidget(this);
  Calendar->setObjectName(QStringLiteral("Calendar"));
  Calendar->setGridVisible(true);
  Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  OKBtn = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OKBtn"), TButtonRole::Default);
  NoDateBtn = MakeButton(this, QStringLiteral("No Date"), QStringLiteral("NoDateBtn"), TButtonRole::NeverDefault);
  NoDateBtn->setToolTip(QStringLiteral("Remove the date from this item"));
  CancelBtn = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::NeverDefault);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NoDateBtn);
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Calendar);
  layout->addLayout(buttons);
  // The dialog keeps its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(OKBtn, &QPushButton::clicked, this, [this] {
    Choice = TChoice::Day;
    accept();
  });
  // A double-click on a day is the same as choosing it and pressing OK.
  connect(Calendar, &QCalendarWidget::activated, OKBtn, &QPushButton::click);
  connect(NoDateBtn, &QPushButton::clicked, this, [this] {
    Choice = TChoice::NoDate;
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TCalendarDialog::TResult TCalendarDialog::Execute() {
  const QDate today = QDate::currentDate();
  Calendar->setSelectedDate(today);
  Calendar->setCurrentPage(today.year(), today.month());
  // Cancel, Escape and the close box never set Choice, so this reset stops a previous run's Day or
  // NoDate from coming back.
  Choice = TChoice::Cancelled;
  Desktop.ExecModal(*this);
  TResult result;
  result.Choice = Choice;
  // For NoDate and Cancelled, Date stays a default, null QDate.
  if (Choice == TChoice::Day) result.Date = Calendar->selectedDate();
  return result;
}
