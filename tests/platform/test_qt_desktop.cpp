// The message boxes of the running program, built for real but never run: what they show
// is shown as typed, whatever a file name or a stored text holds.
#include <QApplication>
#include <QLabel>
#include <QDeadlineTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "base/voProgress.h"
#include "widgets/TQtDesktop.h"
#include "support/QtPrint.h"

namespace {
// The labels of the box that show text (the icon's label shows none).
QList<QLabel*> TextLabels(const QMessageBox& box) {
  QList<QLabel*> labels;
  for (QLabel* label : box.findChildren<QLabel*>())
    if (!label->text().isEmpty()) labels << label;
  return labels;
}
}  // namespace

TEST(QtDesktop, MessageBoxesShowHeadingAndMessageAsPlainText) {
  const QString message = QStringLiteral("Cannot open <b>coins</b>.avdb; see <a href=\"https://x.org\">x</a> & co");
  const QString heading = QStringLiteral("<i>Missing</i> <a href=\"file:///etc\">file</a>");
  struct TCase {
    QString Heading;
    QStringList Shown;
  } cases[] = {{QString(), {message}}, {heading, {heading, message}}};
  for (const TCase& c : cases) {
    QMessageBox box;
    TQtDesktop::PrepareBox(box, c.Heading, message, TMsgKind::Error, TButtons::OK);
    QStringList shown;
    for (QLabel* label : TextLabels(box)) {
      shown << label->text();
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
      // A heading stands out by its font, not by markup in its text.
      EXPECT_EQ(label->font().bold(), !c.Heading.isEmpty() && label->text() == c.Heading) << label->text().toStdString();
    }
    shown.sort();
    QStringList expected = c.Shown;
    expected.sort();
    EXPECT_EQ(shown, expected) << c.Heading.toStdString();
  }
}

// Long work: short work shows no dialog; work that goes on shows the progress dialog, whose
// Cancel stops it. The dialog is answered the moment it is shown, not after a sleep.
namespace {
class TCancelWhenShown : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QProgressDialog*>(watched)) {
        ++Shown;
        Caption = dialog->labelText();
        // As the user does: a click on its Cancel button, once the dialog is up.
        if (auto* cancel = dialog->findChild<QPushButton*>())
          QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
      }
    return false;
  }
  int Shown = 0;
  QString Caption;
};
}  // namespace

TEST(QtDesktop, LongWorkShowsItsProgressOnlyWhenItLastsAndCancelStopsIt) {
  TQtDesktop desktop;
  TCancelWhenShown watcher;
  qApp->installEventFilter(&watcher);

  TProgress quick;
  bool quickDone = false;
  desktop.RunWithProgress("Quick", quick, [&] { return QtConcurrent::run([&] { quickDone = quick.Step(1); }); });
  EXPECT_TRUE(quickDone);
  EXPECT_EQ(watcher.Shown, 0);

  // Runs until it is told to stop, so only the dialog's Cancel can end it (the deadline only
  // keeps a broken dialog from hanging the suite; it leaves the work uncancelled).
  TProgress endless;
  endless.SetTotal(100);
  std::atomic<int> steps{0};
  desktop.RunWithProgress("Adding up the folder", endless, [&] {
    return QtConcurrent::run([&] {
      const QDeadlineTimer deadline(30000);
      while (!deadline.hasExpired() && endless.Step(++steps % 100)) QThread::yieldCurrentThread();
    });
  });
  qApp->removeEventFilter(&watcher);
  EXPECT_EQ(watcher.Shown, 1);
  EXPECT_EQ(watcher.Caption, "Adding up the folder");
  EXPECT_TRUE(endless.Cancelled());
  EXPECT_GT(steps.load(), 0);
}
