#pragma once
// The "&Items" page of the item screen: the current record in 28 labelled fields on four
// panels, with the record navigator, the first picture and the Buy/Sell and Web Search links.
// It shows the rowset's current record and hands typing, clicks and moves to the record
// commands; the rules are theirs.
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

#include "widgets/voItemWidgets.h"

class QComboBox;
class QImage;
class QPlainTextEdit;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TCalendarDialog;
class TDesktop;
class TItemRecord;
class TItemRecordCommands;
class TItemRowset;
class TPictureBox;
class TRegistry;
struct TFieldDesign;

class TItemsPage : public TGradientPage {
  Q_OBJECT
public:
  TItemsPage(TItemRowset& items, TItemRecordCommands& commands, TDesktop& desktop, TRegistry& registry,
             QWidget* parent = nullptr);

  // The control that edits a column (a line edit, the state box or the memo), or null.
  QWidget* FieldControl(const QString& column) const;
  // What a control shows now.
  QString ControlText(const QString& column) const;
  // The columns bound to the 27 edit boxes and the memo (the state box is not one).
  const QStringList& DataFieldNames() const { return FieldNames; }

  // Fills every control from the current record; typing is possible only while editing.
  void ShowRecord();
  void SetFieldsEditable(bool editable);
  void ResetFieldColours();
  // Paints yellow every field whose value holds the text (ASCII letters in any case).
  void HighlightMatches(const QString& text);
  // The part of the screen the fields are shown in (global coordinates).
  QRect FieldsArea() const;
  // Hands what the controls show to the record; false (after telling the user, with the
  // focus back in the control) when a value was refused.
  bool CommitFields();
  void FocusField(const QString& column, bool selectAll);
  // A refusal is being reported: the focus the box takes commits nothing.
  void SetReporting(bool reporting) { Committing = reporting; }

  // Puts the captions on the labels and names each field by its caption; returns the
  // captions as the fields go by (trailing spaces cut).
  QStringList SetLabelCaptions(const QStringList& captions);
  // Lays the page out again at once for captions of a new width or font.
  void FitCaptions();
  // Every caption of the page, in the order they were made.
  const QList<QLabel*>& Captions() const { return PageLabels; }
  bool IsFieldLabelHint(const QString& hint) const;

  // The label editor: an edit box (tag 414) in each caption's place, as wide as its field,
  // holding the given caption; captions and fields hide meanwhile.
  void StartLabelEditor(const QStringList& captions);
  void LeaveLabelEditor();
  QStringList LabelEditorTexts() const;
  const QList<QLineEdit*>& LabelEditors() const { return LabelEdits; }

  void ShowPosition(int position, int count);
  void ApplyControls(bool navigator, std::optional<bool> buySell, std::optional<bool> calendar);
  void HideMainThumbNail();
  // The item's first picture, shrunk to the box; a null picture hides the box.
  void ShowMainThumbNail(const QImage& picture);

  void GoogleSearchClick();
  void BuySellImageClick();
  void BuySellClick();
  void CalendarSpeedButtonClick();
  void SendMailToField(int labelIndex);
  void OpenWebPageOfField(int labelIndex);

signals:
  // The first picture was clicked: the screen turns to its Images page.
  void ThumbnailClicked();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TBinding {
    QWidget* Control = nullptr;
    QString Column;
    int LabelIndex = 0;  // 0 for the second address line
    int Kind = 0;
    int Limit = 0;  // most characters typed; 0 when the control has no limit of its own
  };

  void Build();
  QWidget* MakeField(const TFieldDesign& design, QWidget* panel);
  const TBinding* BindingOf(const QWidget* control) const;
  const TBinding* BindingOf(const QString& column) const;
  void ShowField(const TBinding& binding, const TItemRecord& record, bool editing);
  void SetFieldColour(QWidget* control, bool highlighted);
  bool CommitField(const TBinding& binding);
  void LabelClicked(TClickLabel* label);
  // The text of the field under a label, for its mail or web link.
  QString LinkedFieldText(int labelIndex) const;

  TItemRowset& Items;
  TItemRecordCommands& Commands;
  TDesktop& Desktop;
  TRegistry& Registry;

  std::array<TClickLabel*, 28> Labels{};  // Label1 .. Label28
  std::array<QVBoxLayout*, 28> LabelCells{};  // the caption and field of each label
  QList<QLineEdit*> LabelEdits;  // the label editor's boxes while it is open
  QComboBox* FState = nullptr;
  QPlainTextEdit* DBMemo = nullptr;
  QToolButton* CalendarSpeedButton = nullptr;
  TItemNavigator* DBNavigator = nullptr;
  TClickLabel* BuySellImage = nullptr;
  TClickLabel* BuySell = nullptr;
  TClickLabel* GoogleSearch = nullptr;
  TClickLabel* GoogleLabel = nullptr;
  TPictureBox* MainThumbNail = nullptr;
  QWidget* ItemsBlock = nullptr;  // the four panels, centred as one
  QScrollArea* ItemsScroll = nullptr;
  TCalendarDialog* CalendarDialog = nullptr;
  TStateValidator* StateValidator = nullptr;

  QList<TBinding> Bindings;
  QStringList FieldNames;
  QList<QLabel*> PageLabels;
  bool Loading = false;  // the controls are being filled, not typed into
  bool Committing = false;
};
