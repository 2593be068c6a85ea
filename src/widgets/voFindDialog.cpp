/*
 * Runs the single Find dialog. TFindWalk keeps the last text, the hit keys the target returned and
 * the position of the hit shown last. TFindDialog feeds the walk the edit's text and a direction
 * taken from the radio buttons, or fixed by F3 and Shift+F3. ShowFor must come first: until a
 * target is set, every find does nothing. PlaceBeside is plain geometry that PlaceForTarget uses
 * to keep the dialog off the target's FindArea. Highlights are cleared through the target whenever
 * the dialog hides, or when the target changes while the dialog shows.
 */
#include "widgets/voFindDialog.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "widgets/voDialogParts.h"
#include "base/voMessages.h"
#include "base/TDesktop.h"

// --- the walk ---------------------------------------------------------------------------------

void TFindWalk::FindNext(TFindTarget& target, const QString& text, bool down) {
  // An empty text or a target that cannot search returns at once, leaving the earlier results and
  // position as they were.
  if (text.isEmpty() || !target.CanFind()) return;
  // Only a different text, or any text after Restart, searches again; "abc" after "ABC" keeps
  // stepping through the keys found before.
  if (LastFindText.isEmpty() || QString::compare(text, LastFindText, Qt::CaseInsensitive) != 0) {
    LastFindText = text;
    SearchResults = target.Search(text);
    // Setting -1 makes the first Step land on the first hit going down and on the last hit going
    // up.
    SearchIndex = -1;
    if (SearchResults.isEmpty()) {
      // The walk stops here with LastFindText still set, so pressing again with the same text
      // steps through the empty list and shows nothing more.
      Desktop.HeadingBox(QStringLiteral("Find"), FormatMessage(1578, text), TMsgKind::Information, TButtons::OK);
      return;
    }
  }
  Step(target, text, down);
}

// Moves one hit and wraps round. With 3 hits, index 2 going down gives 0; index -1 going up gives
// -2 < 0, so 2, the last hit.
void TFindWalk::Step(TFindTarget& target, const QString& text, bool down) {
  const int count = int(SearchResults.size());
  if (count == 0) return;
  if (down) {
    SearchIndex = SearchIndex + 1 >= count ? 0 : SearchIndex + 1;
  } else {
    SearchIndex = SearchIndex - 1 < 0 ? count - 1 : SearchIndex - 1;
  }
  target.ShowHit(SearchResults.at(SearchIndex), text);
}

// --- where it goes -----------------------------------------------------------------------------

QPoint PlaceBeside(const QSize& frame, const QRect& keepClear, const QRect& screen) {
  // A little space between the dialog and the fields, so the highlight reads as separate.
  constexpr int Gap = 8;
  // Clamps a top-left point so the frame stays on the screen. The max keeps the upper bound at or
  // above the lower one when the frame is larger than the screen, as std::clamp requires; the
  // frame then sits at the left or top edge.
  const auto inside = [&](QPoint at) {
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height())));
    return at;
  };
  // With nothing to keep clear, the dialog is centred on the screen.
  if (keepClear.isEmpty()) return inside(screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
  // Spots are tried in this order, each clamped before it is judged. Example: a screen 1920 wide
  // from x 0, a frame 400 wide and fields ending at x 1700. The right-hand spot at x 1709 clamps
  // to 1520 and overlaps the fields, so later spots are weighed.
  const QPoint candidates[] = {
      {keepClear.right() + 1 + Gap, keepClear.top()},
      {keepClear.left() - Gap - frame.width(), keepClear.top()},
      {keepClear.left(), keepClear.bottom() + 1 + Gap},
      {keepClear.left(), keepClear.top() - Gap - frame.height()},
      // No room beside: a corner of the fields or of the screen, whichever covers the least.
      {keepClear.right() + 1 - frame.width(), keepClear.bottom() + 1 - frame.height()},
      {keepClear.left(), keepClear.bottom() + 1 - frame.height()},
      {screen.right() + 1 - frame.width(), screen.bottom() + 1 - frame.height()},
      {screen.left(), screen.bottom() + 1 - frame.height()},
      {screen.right() + 1 - frame.width(), screen.top()},
      {screen.left(), screen.top()},
  };
  QPoint best;
  qint64 bestCovered = -1;
  for (const QPoint& wanted : candidates) {
    const QPoint at = inside(wanted);
    const QRect covered = QRect(at, frame).intersected(keepClear);
    // The area is computed in 64 bits so that width times height cannot overflow an int.
    const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
    // The comparison is strict, so on a tie the earlier, preferred spot stays; the first spot
    // covering nothing ends the loop.
    if (bestCovered < 0 || area < bestCovered) {
      best = at;
      bestCovered = area;
      if (area == 0) break;
    }
  }
  return best;
}

// --- the dialog -------------------------------------------------------------------------------

TFindDialog::TFindDialog(TDesktop& desktop, QWidget* parent) : QDialog(parent), Searches(desktop) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);

  auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName(QStringLiteral("FindText"));
  // The edit is about 32 average characters wide in the dialog's font.
  FindEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
  findLabel->setBuddy(FindEdit);

  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  direction->setObjectName(QStringLiteral("DirectionBox"));
  UpButton = new QRadioButton(QStringLiteral("&Up"), direction);
  UpButton->setObjectName(QStringLiteral("UpButton"));
  DownButton = new QRadioButton(QStringLiteral("&Down"), direction);
  DownButton->setObjectName(QStringLiteral("DownButton"));
  DownButton->setChecked(true);
  auto* directionRow = new QHBoxLayout(direction);
  directionRow->addWidget(UpButton);
  directionRow->addWidget(DownButton);

  FindNextButton = MakeButton(this, QStringLiteral("&Find Next"), QStringLiteral("FindNextBtn"), TButtonRole::Default);
  QPushButton* cancel = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), TButtonRole::NeverDefault);
  // Find Next starts disabled; the textChanged connection below enables it only while there is
  // text.
  FindNextButton->setEnabled(false);

  auto* left = new QVBoxLayout;
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(findLabel);
  textRow->addWidget(FindEdit, 1);
  left->addLayout(textRow);
  left->addWidget(direction, 0, Qt::AlignRight);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(FindNextButton);
  right->addWidget(cancel);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  // The fixed size constraint holds the dialog at its layout's size, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(FindEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { FindNextButton->setEnabled(!text.isEmpty()); });
  connect(FindNextButton, &QPushButton::clicked, this, &TFindDialog::FindNextClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);

  // The keys work in the main window as well as in the dialog, so a user can close the
  // dialog and keep stepping through the hits.
  QWidget* keysOwner = parent ? parent : this;
  // ApplicationShortcut lets the keys fire from any window of the program; with no parent, the
  // shortcuts belong to the dialog itself.
  auto* next = new QShortcut(QKeySequence(Qt::Key_F3), keysOwner);
  next->setContext(Qt::ApplicationShortcut);
  connect(next, &QShortcut::activated, this, [this] { FindInDirection(true); });
  auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), keysOwner);
  previous->setContext(Qt::ApplicationShortcut);
  connect(previous, &QShortcut::activated, this, [this] { FindInDirection(false); });
}

void TFindDialog::ShowFor(TFindTarget& target) {
  // On a switch to another screen while the dialog shows, the old screen's highlights are cleared
  // now, because no hide will come to clear them.
  if (Current && Current != &target && isVisible()) Current->ClearHighlights();
  Current = &target;
  // The next Find Next searches the new target again, even with the same text.
  Searches.Restart();
  if (!isVisible()) {
    // Placed before it shows, so it never appears over the fields first.
    adjustSize();
    PlaceForTarget();
    show();
  }
  // Called again after showing, so a dialog that is already open moves off the new target's fields
  // if it covers them.
  PlaceForTarget();
  raise();
  activateWindow();
  // Focus and selection let the user type a new text over the old one at once.
  FindEdit->setFocus();
  FindEdit->selectAll();
}

void TFindDialog::PlaceForTarget() {
  if (!Current) return;
  // With a parent, the main window's screen is used, so the dialog appears where that window is.
  QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
  if (!on) return;
  const QRect available = on->availableGeometry();
  const QRect area = Current->FindArea();
  // The window system adds its frame when the dialog is first shown; until then its size is
  // the dialog's own plus what frames measure on this desktop elsewhere.
  QSize frame = frameGeometry().size();
  if (frame == size() && parentWidget()) frame += parentWidget()->window()->frameGeometry().size() -
                                                  parentWidget()->window()->size();
  const QRect now(pos(), frame);
  // A visible dialog lying wholly in the available area and clear of the fields stays put; a
  // hidden one is always moved.
  if (isVisible() && available.contains(now) && !now.intersects(area)) return;
  move(PlaceBeside(frame, area, available));
}

void TFindDialog::Release(TFindTarget& target) {
  if (Current != &target) return;
  // close() comes before Current is cleared, so hideEvent still reaches this target and clears its
  // highlights.
  if (isVisible()) close();
  Current = nullptr;
}

QString TFindDialog::FindText() const { return FindEdit->text(); }

void TFindDialog::SetFindText(const QString& text) { FindEdit->setText(text); }

bool TFindDialog::Down() const { return DownButton->isChecked(); }

// Checking one radio button unchecks the other, because both sit in the same group box.
void TFindDialog::SetDown(bool down) { (down ? DownButton : UpButton)->setChecked(true); }

void TFindDialog::FindNextClick() { FindInDirection(Down()); }

void TFindDialog::FindInDirection(bool down) {
  // Without a target from ShowFor, every find does nothing, F3 included.
  if (!Current) return;
  Searches.FindNext(*Current, FindEdit->text(), down);
}

void TFindDialog::hideEvent(QHideEvent* event) {
  // Every hide clears the target's highlights, whether it comes from Cancel, the close box or
  // Release.
  if (Current) Current->ClearHighlights();
  QDialog::hideEvent(event);
}
