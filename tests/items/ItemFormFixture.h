#pragma once
// The item screen as the user reaches it: a real main window over a real database file, the
// folder opened from the folder list with the sidebar, every question answered by the
// scripted desktop.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "shell/voStatusLine.h"
#include "screens/folders/voFolder.h"
#include "screens/items/voItems.h"
#include "widgets/voItemWidgets.h"
#include "support/QtPrint.h"
#include "support/TMainOverDatabase.h"

// The screen's controls are its own; tests find them by the object names they carry (their
// design names), as a user's accessibility tool would.
template <class T>
T* ControlOf(QWidget& form, const QString& name) {
  T* control = form.findChild<T*>(name);
  EXPECT_NE(control, nullptr) << name.toStdString();
  return control;
}
// The captions "Label1" to "Label28" in label-index order.
inline QList<TClickLabel*> FieldLabelsOf(QWidget& form) {
  QList<TClickLabel*> labels;
  for (int k = 1; k <= 28; ++k) labels << ControlOf<TClickLabel>(form, QStringLiteral("Label%1").arg(k));
  return labels;
}

class ItemFormTest : public TMainOverDatabase {
protected:
  ItemFormTest() : TMainOverDatabase(QStringLiteral("items.avdb")) {}
  void TearDown() override {
    TMainOverDatabase::TearDown();
    EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for";
  }

  TItemForm& Form() { return Main->ItemForm(); }

  int AddFolder(const QString& name, const QVariant& labelSet = QStringLiteral("Generic")) {
    return Exec(QStringLiteral("Insert into Folders (FFOLDER, FCollectionOf) values (?, ?)"), {name, labelSet}).toInt();
  }
  int AddItem(int folder, const QVariant& number, const QString& item, const QVariant& qty = {},
              const QVariant& price = {}, const QVariant& value = {}) {
    return Exec(QStringLiteral("Insert into Items (FRecordNumber, FItemFolderKey, FItem, FQty, FPrice, FEstimatedValue) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {number, folder, item, qty, price, value})
        .toInt();
  }
  QVariant ItemValue(int itemKey, const QString& column) {
    return Exec(QStringLiteral("Select %1 from Items where FItemKey = ?").arg(column), {itemKey});
  }

  // The folder list shown with the sidebar, the folder selected and opened with "&Open Folder".
  void OpenFolder(const QString& name) {
    Main->LoadFolderTree();
    if (Main->TopScreen() != FolderScreen) Click(TSidebarEntry::Folders);
    ASSERT_EQ(Main->TopScreen(), FolderScreen);
    QListWidget& list = *Main->FolderForm().FolderTree;
    const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list.setCurrentItem(found.first());
    Click(TSidebarEntry::Open);
    ASSERT_EQ(Main->TopScreen(), ItemScreen);
  }

  QString SidebarCaption(TSidebarEntry entry) { return Main->SidebarEntry(entry).Caption(); }
  bool MenuOn(TCommand command) { return Main->Action(command)->isEnabled(); }
  void Menu(TCommand command) { Main->Action(command)->trigger(); }

  QString Position() { return Main->StatusLine().PanelText(1); }
  QString EditState() { return Main->StatusLine().PanelText(2); }

  QLineEdit* Edit(const QString& column) { return qobject_cast<QLineEdit*>(Form().FieldControl(column)); }
  QString Shown(const QString& column) { return Form().ControlText(column); }
  QString Label(int index) { return FieldLabels()[index - 1]->text(); }
  template <class T>
  T* Control(const char* name) { return ControlOf<T>(Form(), QLatin1String(name)); }
  QList<TClickLabel*> FieldLabels() { return FieldLabelsOf(Form()); }
  // Types into a field as the user does: the text, then the focus leaves the field.
  void Type(const QString& column, const QString& text) {
    QWidget* control = Form().FieldControl(column);
    ASSERT_NE(control, nullptr) << column.toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) memo->setPlainText(text);
    else if (auto* box = qobject_cast<QComboBox*>(control)) box->setCurrentText(text);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &leave);
  }
  void ClickLabel(QLabel* label) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(label, &press);
    QCoreApplication::sendEvent(label, &release);
  }
  void Page(int page) { Control<QTabWidget>("PageControl")->setCurrentIndex(page); }

  // Answers for the dialogs of the item screen.
  void AnswerDataChanged(const char* button) {
    Desktop.AnswerModal([button](QDialog& d) { d.findChild<QPushButton*>(button)->click(); });
  }
  void ChooseCategory(const QString& category) {
    Desktop.AnswerModal([category](QDialog& d) {
      auto* choices = d.findChild<QListWidget*>("Choices");
      choices->setCurrentItem(choices->findItems(category, Qt::MatchExactly).value(0));
      d.findChild<QPushButton*>("OKBtn")->click();
    });
  }
};
