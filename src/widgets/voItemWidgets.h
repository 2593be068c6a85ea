#pragma once
// The small pieces the item screen is built from: captions that act when clicked, the white
// framed panels, the shaded page behind them, the four-button record navigator and the rule
// of what the state box takes.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QValidator>
#include <QWidget>

class QToolButton;

// How a caption of the item screen looks and what a click on it does, decided by its text and
// name: a caption the label set makes a mail or web address is a link; "Buy/Sell" and "Web
// Search" act themselves; the totals lines are plain; every other caption is bold.
enum class TLinkAction { None = 0, Mail, Web, Own };
void StyleScreenLabel(QLabel* label);
TLinkAction LinkActionOf(const QLabel* label);

// A caption or picture that reports a left click (field links, Buy/Sell, Web Search).
class TClickLabel : public QLabel {
  Q_OBJECT
public:
  explicit TClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  explicit TClickLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

signals:
  void Clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// Names a drop-down box for screen readers. The stock drop-down on this system gives its
// current value as its name whatever its accessible name says; a box named here is heard by
// its name, with the value apart. Its text box, if it has one, gets the name too.
void SetComboScreenReaderName(QComboBox* box, const QString& name);

// The editable state box of the item screen and the address book. A screen reader hears it by
// its name (the caption above it) and its value apart; the stock combo box on this system
// gives its value as its name, so "Ontario" was all a user heard. Name it with
// SetScreenReaderName, which names the text box inside it too.
class TStateComboBox : public QComboBox {
public:
  explicit TStateComboBox(QWidget* parent = nullptr);
  void SetScreenReaderName(const QString& name);
};

// A white panel with a thin frame; the Buy/Sell panel is shaded instead.
class TItemPanel : public QFrame {
  Q_OBJECT
public:
  explicit TItemPanel(const QString& name, bool shaded = false, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool Shaded;
};

// A page whose background is a soft vertical gradient, as behind the item panels.
class TGradientPage : public QWidget {
  Q_OBJECT
public:
  explicit TGradientPage(const QString& name, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

// First, previous, next and last record.
class TItemNavigator : public QWidget {
  Q_OBJECT
public:
  enum TButtonKind { First, Prior, Next, Last };
  TItemNavigator(const QString& name, const QStringList& hints, QWidget* parent = nullptr);

  QToolButton* Button(TButtonKind kind) const { return Buttons[kind]; }
  // Which moves make sense at a position (1-based) of count rows.
  void ShowPosition(int position, int count);

signals:
  void Move(TItemNavigator::TButtonKind kind);

private:
  QToolButton* Buttons[4] = {};
};

// The state box takes a code of a few letters, but a longer value stored earlier (a province,
// a region) is shown and kept whole: what remains of it may be edited, and at most Typed
// characters of the text may be new.
class TStateValidator : public QValidator {
  Q_OBJECT
public:
  TStateValidator(int typed, QObject* parent) : QValidator(parent), Typed(typed) {}
  // The value of the record shown; set before the box shows it.
  void SetStored(const QString& stored) { Stored = stored; }
  State validate(QString& input, int& pos) const override;

private:
  int Typed;
  QString Stored;
};
