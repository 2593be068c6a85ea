#pragma once
// The sidebar on the left of the main window: large entries, each a picture with a caption
// under it that act as one button.
#include <QAbstractButton>
#include <QWidget>

class QSvgRenderer;

// One half of an entry: the picture or the caption. Each is a real button (role, accessible
// name, press action) so assistive tools can find and press it.
class TSidebarPart : public QAbstractButton {
  Q_OBJECT
public:
  enum TKind { Picture, Caption };
  TSidebarPart(TKind kind, QWidget* parent);
  void SetIcon(const QString& resourcePath);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TKind Kind;
  QSvgRenderer* Renderer = nullptr;
};

class TSidebarButton : public QWidget {
  Q_OBJECT
public:
  // labelName/pictureName: the object names of the caption and the picture ("MainRun",
  // "MainRunImage").
  TSidebarButton(const QString& labelName, const QString& pictureName, const QString& caption,
                 const QString& iconPath, QWidget* parent);

  void SetCaption(const QString& caption);
  QString Caption() const { return CaptionText; }
  void SetHint(const QString& hint);
  QString Hint() const { return HintText; }
  // Enables or disables the picture and the caption together.
  void SetEntryEnabled(bool enabled);
  bool EntryEnabled() const;
  TSidebarPart& Label() { return *LabelPart; }
  TSidebarPart& Image() { return *PicturePart; }

signals:
  void Clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  QString CaptionText;
  QString HintText;
  TSidebarPart* PicturePart;
  TSidebarPart* LabelPart;
};

// The column that holds the entries, painted as a dark band.
class TSidebar : public QWidget {
  Q_OBJECT
public:
  explicit TSidebar(QWidget* parent = nullptr);
  void AddEntry(TSidebarButton* button);

protected:
  void paintEvent(QPaintEvent* event) override;
};
