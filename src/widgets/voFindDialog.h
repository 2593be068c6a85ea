#pragma once
// The one Find dialog of the main window, shared by every screen that can search: a text,
// "Find Next" and a direction. A screen implements TFindTarget (run the search, show a hit,
// clear the highlight); the walk over the hits, its wrap-around at both ends and the message
// for a text that is not found are the same for every screen and live here (TFindWalk).
//
// "Down" walks toward the end of the hits (the next one), "Up" toward the start; Down is the
// default. F3 finds the next hit and Shift+F3 the previous one, with the dialog open or not.
#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TDesktop;

// What a screen does for the Find dialog.
class TFindTarget {
public:
  virtual ~TFindTarget() = default;
  // Whether the screen can search now (on top, browsing); the dialog ignores it otherwise.
  virtual bool CanFind() const { return true; }
  // A new search for the text: the keys of the matching records, in the order they are
  // walked. With no match the screen keeps (or puts back) the record that was current.
  virtual QList<qint64> Search(const QString& text) = 0;
  // Makes the record with that key current and highlights its fields that hold the text.
  virtual void ShowHit(qint64 key, const QString& text) = 0;
  // The dialog closed: every highlighted field goes back to its usual colour.
  virtual void ClearHighlights() = 0;
  // Where the highlighted fields are shown, in screen coordinates; the dialog keeps clear of
  // it where the screen has room. Empty: anywhere.
  virtual QRect FindArea() const { return {}; }
};

// Where a window whose frame has the size `frame` goes (its frame's top left) so that it stays
// inside `screen` and covers as little of `keepClear` as it can: beside it (right, left, below,
// above, in that order of preference), otherwise where it covers the least of it.
QPoint PlaceBeside(const QSize& frame, const QRect& keepClear, const QRect& screen);

// The walk over the hits of one search: a new text (compared ignoring case) searches again,
// the same text steps through the hits found before, wrapping round at both ends, even when
// records changed meanwhile. No hit: message 1578 in a box headed "Find".
class TFindWalk {
public:
  explicit TFindWalk(TDesktop& desktop) : Desktop(desktop) {}

  // The Find command: the next Find Next searches again, even with the same text.
  void Restart() { LastFindText.clear(); }
  // A press of Find Next. down: toward the end (the first hit after a new search);
  // up: toward the start (the last hit after a new search). An empty text does nothing.
  void FindNext(TFindTarget& target, const QString& text, bool down);

  const QString& LastText() const { return LastFindText; }
  const QList<qint64>& Results() const { return SearchResults; }
  // Position of the hit shown last; -1 after a search.
  int Index() const { return SearchIndex; }

private:
  void Step(TFindTarget& target, const QString& text, bool down);

  TDesktop& Desktop;
  QString LastFindText;
  QList<qint64> SearchResults;
  int SearchIndex = -1;
};

class TFindDialog : public QDialog {
  Q_OBJECT
public:
  // parent: the main window; F3 and Shift+F3 work in it and in the dialog.
  TFindDialog(TDesktop& desktop, QWidget* parent = nullptr);

  // The Find command of a screen: the screen becomes the target, the walk restarts and the
  // dialog shows, without blocking the window (it stays in front until closed).
  void ShowFor(TFindTarget& target);
  // The screen goes away: the dialog closes if it was searching there.
  void Release(TFindTarget& target);
  TFindTarget* Target() const { return Current; }

  QString FindText() const;
  void SetFindText(const QString& text);
  // True when the direction is Down.
  bool Down() const;
  void SetDown(bool down);

  // "Find Next" in the chosen direction; F3 (down) and Shift+F3 (up) ignore the choice.
  void FindNextClick();
  void FindInDirection(bool down);

  TFindWalk& Walk() { return Searches; }

  // Moves the dialog beside the target's fields, on the screen the main window is on. A dialog
  // already showing clear of them stays where the user left it.
  void PlaceForTarget();

protected:
  void hideEvent(QHideEvent* event) override;

private:
  TFindWalk Searches;
  TFindTarget* Current = nullptr;
  QLineEdit* FindEdit = nullptr;
  QRadioButton* UpButton = nullptr;
  QRadioButton* DownButton = nullptr;
  QPushButton* FindNextButton = nullptr;
};
