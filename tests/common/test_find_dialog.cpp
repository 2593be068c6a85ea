// The shared Find dialog and its walk over the hits, with a screen that only records what it
// was asked: new searches, stepping and wrapping both ways, the text in other letter case,
// the message for no hit, the Find command restarting, and the highlight cleared on close.
#include <QApplication>
#include <QShortcut>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "widgets/voFindDialog.h"
#include "support/TScriptedDesktop.h"

namespace {

// Records every request from the walk: Search logs its text and returns the fixed Hits, ShowHit
// logs the key and text it was given, ClearHighlights counts its calls, and CanFind reports
// Available.
class TRecordingTarget : public TFindTarget {
public:
  QList<qint64> Search(const QString& text) override {
    Searches << text;
    return Hits;
  }
  void ShowHit(qint64 key, const QString& text) override {
    Shown << key;
    ShownText = text;
  }
  void ClearHighlights() override { ++Cleared; }
  bool CanFind() const override { return Available; }

  // Three keys, so five presses must wrap at least once; tests clear the list to get no hit at
  // all.
  QList<qint64> Hits{11, 22, 33};
  QStringList Searches;
  QList<qint64> Shown;
  QString ShownText;
  int Cleared = 0;
  bool Available = true;
};

}  // namespace

TEST(FindWalk, DownWalksForwardAndUpBackwardWrappingAtBothEnds) {
  struct TCase {
    bool Down;
    QList<qint64> Expected;
  };
  // Down shows 11, 22, 33, then wraps to 11, 22; up starts at the last hit, 33, goes 22, 11, then
  // wraps to 33, 22.
  for (const TCase& c : {TCase{true, {11, 22, 33, 11, 22}}, TCase{false, {33, 22, 11, 33, 22}}}) {
    TScriptedDesktop desktop;
    TRecordingTarget target;
    TFindWalk walk(desktop);
    for (int press = 0; press < 5; ++press) walk.FindNext(target, QStringLiteral("penny"), c.Down);
    EXPECT_EQ(target.Shown, c.Expected) << (c.Down ? "down" : "up");
    // Only the first press searches and the other four step through the kept list; since there
    // were hits, nothing is shown through the desktop.
    EXPECT_EQ(target.Searches, QStringList{"penny"}) << "one search, then steps";
    EXPECT_EQ(target.ShownText, "penny");
    EXPECT_TRUE(desktop.Calls().isEmpty());
  }
}

TEST(FindWalk, TheSameTextInCapitalsStepsAndAnotherTextOrTheFindCommandSearchesAgain) {
  TScriptedDesktop desktop;
  TRecordingTarget target;
  TFindWalk walk(desktop);
  walk.FindNext(target, QStringLiteral("penny"), true);
  // Text that differs only in letter case counts as the same search, so this press steps from 11
  // to 22 instead of searching again.
  walk.FindNext(target, QStringLiteral("PENNY"), true);
  EXPECT_EQ(target.Searches, QStringList{"penny"});
  EXPECT_EQ(target.Shown, (QList<qint64>{11, 22}));
  // Steps may change direction at any point.
  walk.FindNext(target, QStringLiteral("Penny"), false);
  // Stepping up from 22 reaches 11 without a new search.
  EXPECT_EQ(target.Shown.last(), 11);

  // A different text searches again; its first hit is 11 once more because Hits never changes.
  walk.FindNext(target, QStringLiteral("dime"), true);
  EXPECT_EQ(target.Searches, (QStringList{"penny", "dime"}));
  EXPECT_EQ(target.Shown.last(), 11) << "a new search starts at the first hit";

  // After Restart even the same text searches anew, and the walk's index is back at 0, the first
  // hit.
  walk.Restart();
  walk.FindNext(target, QStringLiteral("dime"), true);
  EXPECT_EQ(target.Searches, (QStringList{"penny", "dime", "dime"}));
  EXPECT_EQ(walk.Index(), 0);
}

TEST(FindWalk, NoHitSaysSoOnceAndFurtherPressesWithTheSameTextDoNothing) {
  TScriptedDesktop desktop;
  desktop.AnswerButton(TButton::OK);
  TRecordingTarget target;
  target.Hits.clear();
  TFindWalk walk(desktop);
  // With no hits, one information box headed Find names the text, and it takes the single scripted
  // OK.
  walk.FindNext(target, QStringLiteral("O'Hara"), true);
  ASSERT_EQ(desktop.Calls().size(), 1);
  EXPECT_EQ(desktop.Calls()[0].Type, TDesktopCall::HeadingBoxCall);
  EXPECT_EQ(desktop.Calls()[0].Heading, "Find");
  EXPECT_EQ(desktop.Calls()[0].Text, "O'Hara not found");
  EXPECT_EQ(desktop.Calls()[0].MsgKind, TMsgKind::Information);
  // The same text in other case neither searches again nor shows a second box.
  walk.FindNext(target, QStringLiteral("o'hara"), true);
  EXPECT_EQ(desktop.Calls().size(), 1);
  EXPECT_TRUE(target.Shown.isEmpty());
  EXPECT_TRUE(desktop.AllAnswersUsed());
}

TEST(FindWalk, AnEmptyTextOrAScreenThatCannotSearchDoesNothing) {
  TScriptedDesktop desktop;
  TRecordingTarget target;
  TFindWalk walk(desktop);
  // An empty text is dropped before Search is called.
  walk.FindNext(target, QString(), true);
  target.Available = false;
  // Once CanFind is false, even a real text is not searched.
  walk.FindNext(target, QStringLiteral("penny"), true);
  EXPECT_TRUE(target.Searches.isEmpty());
  EXPECT_TRUE(target.Shown.isEmpty());
}

TEST(FindDialog, FindNextFollowsTheDirectionF3KeysWorkInTheWindowAndClosingClearsTheHighlight) {
  TScriptedDesktop desktop;
  QWidget window;
  window.show();
  TFindDialog dialog(desktop, &window);
  TRecordingTarget target;
  dialog.ShowFor(target);
  EXPECT_TRUE(dialog.isVisible());
  // The dialog is not modal, so the main window stays usable while it is open.
  EXPECT_FALSE(dialog.isModal());
  auto* next = dialog.findChild<QPushButton*>("FindNextBtn");
  ASSERT_NE(next, nullptr);
  // Find Next stays disabled while the text field is empty.
  EXPECT_FALSE(next->isEnabled()) << "nothing to find yet";
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("DownButton")->isChecked()) << "down is the default";

  dialog.findChild<QLineEdit*>("FindText")->setText(QStringLiteral("penny"));
  next->click();
  next->click();
  EXPECT_EQ(target.Shown, (QList<qint64>{11, 22}));
  dialog.findChild<QRadioButton*>("UpButton")->setChecked(true);
  next->click();
  EXPECT_EQ(target.Shown.last(), 11);

  // Shift+F3 and F3 belong to the main window, whatever the dialog's direction.
  QShortcut* f3 = nullptr;
  QShortcut* shiftF3 = nullptr;
  // The shortcuts are looked up among the main window's children, not the dialog's.
  for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::Key_F3)) f3 = shortcut;
    if (shortcut->key() == QKeySequence(Qt::SHIFT | Qt::Key_F3)) shiftF3 = shortcut;
  }
  ASSERT_NE(f3, nullptr);
  ASSERT_NE(shiftF3, nullptr);
  // Shift+F3 steps up from 11 and wraps to 33, and F3 steps down from 33 and wraps to 11; the
  // dialog's Up setting has no effect on either.
  emit shiftF3->activated();
  EXPECT_EQ(target.Shown.last(), 33);
  emit f3->activated();
  EXPECT_EQ(target.Shown.last(), 11);

  const int clearedBefore = target.Cleared;
  // Cancel hides the dialog and clears the target's highlight exactly once.
  dialog.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(target.Cleared, clearedBefore + 1);

  // The Find command again: the same text searches anew.
  dialog.ShowFor(target);
  // Showing the dialog again restarts the walk, so the unchanged penny text is searched a second
  // time.
  next->click();
  EXPECT_EQ(target.Searches, (QStringList{"penny", "penny"}));
  // Release hides the dialog and leaves it with no target.
  dialog.Release(target);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Target(), nullptr);
}
