#pragma once
// A screen for the main window's tests: its state is set by the test, and it records what
// the main window asked of it.
#include <QLineEdit>
#include <ostream>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/TScreen.h"
#include "shell/voCommandTable.h"

inline void PrintTo(TCommand command, std::ostream* out) {
  *out << "TCommand(" << static_cast<int>(command) << ")";
}

class TFakeScreen : public QWidget, public TScreen {
public:
  explicit TFakeScreen(const QString& caption) : CaptionText(caption), Editor(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Editor);
    Data.Browsing = true;
  }

  QWidget& Widget() override { return *this; }
  QString Caption() const override { return CaptionText; }
  bool MayPush() override { return AcceptPush; }
  void Pushed() override { ++PushedCount; }
  void BeforeShow() override { ++ShownCount; }
  bool CloseQuery() override {
    ++CloseQuestions;
    if (RefusalsLeft > 0) {
      --RefusalsLeft;
      return false;
    }
    return true;
  }
  void Closing() override { ++ClosedCount; }
  TScreenState State() const override { return Data; }
  bool IsFieldLabelHint(const QString& hint) const override { return FieldHints.contains(hint); }
  QList<TGridColumn> GridColumns() const override { return Columns; }
  void ApplyControls(const TScreenControls& controls) override { Controls = controls; }
  void RegisterCommands(TCommandHandlers& handlers) override {
    for (int i = 0; i < CommandCount; ++i) {
      const auto command = static_cast<TCommand>(i);
      if (!GoesToTopScreen(command)) continue;
      handlers.On(command, [this, command] { Commands.append(command); });
    }
  }

  // Browse or editing, with or without rows, on a page.
  void Browse(bool rows = true, int page = ItemsPage) {
    Data.Browsing = true;
    Data.Editing = false;
    Data.Rows = rows;
    Data.Page = page;
  }
  void Edit() {
    Data.Browsing = false;
    Data.Editing = true;
  }

  QString CaptionText;
  QLineEdit* Editor;
  TScreenState Data;
  bool AcceptPush = true;
  int RefusalsLeft = 0;  // close questions to answer "no" before saying yes
  int CloseQuestions = 0;
  int PushedCount = 0;
  int ShownCount = 0;
  int ClosedCount = 0;
  QStringList FieldHints;
  QList<TGridColumn> Columns;
  TScreenControls Controls;
  QList<TCommand> Commands;
};
