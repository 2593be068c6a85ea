// Every control a user can reach with the keyboard has a name a screen reader can say: each
// screen, page and dialog is opened and its widget tree walked.
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include "dialogs/voAddNewFolder.h"
#include "dialogs/voDataChangedDialog.h"
#include "dialogs/voDeleteCustomLabels.h"
#include "dialogs/voGetCollectionOf.h"
#include "dialogs/voStatisticsWindow.h"
#include "items/ItemFormFixture.h"
#include "screens/addressbook/voAddrBook.h"
#include "screens/database/voQuickStart.h"
#include "screens/folders/voRenameFolder.h"
#include "screens/folders/voWarningForm.h"
#include "widgets/voFindDialog.h"
#include "widgets/voHelpWindow.h"

namespace {

// What a screen reader would read as the control's value, to tell a name that only repeats it.
QString ValueOf(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
  if (auto* text = qobject_cast<QTextEdit*>(w)) return text->toPlainText();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
  return {};
}

// The kinds of control that need a name of their own: inputs, lists and grids, and buttons
// that show no words.
bool NeedsName(QWidget* w) {
  if (w->focusPolicy() == Qt::NoFocus) return false;
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
      qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
    return true;
  if (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w)) return true;
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->text().isEmpty();
  if (auto* tool = qobject_cast<QToolButton*>(w)) return tool->text().isEmpty();
  return false;
}

// Parts of a control Qt builds itself (a drop-down's edit line, a spin box's text, a calendar's
// grid, an editor open in a list) are named through that control.
bool InsideComposite(QWidget* w, QWidget* root) {
  for (QWidget* p = w->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget())
    if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QCalendarWidget*>(p) ||
        qobject_cast<QAbstractItemView*>(p))
      return true;
  return false;
}

}  // namespace

class AccessibleNamesTest : public ItemFormTest {
protected:
  // Walks the window and everything in it; each control without a proper name is listed.
  void Walk(QWidget& root, const QString& where) {
    QList<QWidget*> all = root.findChildren<QWidget*>();
    all.prepend(&root);
    for (QWidget* w : all) {
      // A dialog inside is walked on its own, filled as it shows.
      if (w->window() != root.window()) continue;
      if (!NeedsName(w) || InsideComposite(w, &root)) continue;
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
      const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
      const QString value = ValueOf(w).trimmed();
      const QString control = where + QStringLiteral(": ") + QString::fromLatin1(w->metaObject()->className()) +
                              QStringLiteral(" '") + w->objectName() + QLatin1Char('\'');
      ++Walked;
      // A control seen on several pages is listed once.
      if (Reported.contains(w)) continue;
      if (name.isEmpty()) {
        Gaps << control + QStringLiteral(" has no name");
        Reported.insert(w);
      } else if (!value.isEmpty() && name == value) {
        Gaps << control + QStringLiteral(" is named by its value \"") + value + QLatin1Char('"');
        Reported.insert(w);
      }
    }
    Seen << where;
  }
  // The modal dialog `open` shows: walked, then closed without a change.
  void WalkDialog(const QString& where, const std::function<void()>& open) {
    bool shown = false;
    Desktop.AnswerModal([this, where, &shown](QDialog& d) {
      shown = true;
      Walk(d, where);
      d.reject();
    });
    open();
    ASSERT_TRUE(shown) << where.toStdString() << " did not open";
  }

  QStringList Gaps;
  QSet<QWidget*> Reported;
  QStringList Seen;
  int Walked = 0;
};

TEST_F(AccessibleNamesTest, EveryScreenAndDialogNamesItsControls) {
  const int folder = AddFolder("Coins");
  AddItem(folder, 1, "Penny", 2, 1.5, 3);
  AddItem(folder, 2, "Dime", 1, 0.5, 1);
  Exec("Insert into AddBook (FLNAME, FFNAME, FSTATE) values ('Smith', 'Ann', 'ON')");
  Main->resize(1000, 700);
  Main->show();

  Walk(*Main, "main window");
  // The dialogs made at start-up, as they are built.
  Walk(Main->AddNewFolder(), "new folder");
  Walk(Main->RenameFolder(), "rename folder");
  Walk(Main->WarningForm(), "delete folder");
  Walk(Main->DataChangedDialog(), "data changed");
  Walk(Main->GetCollectionOf(), "collection name");
  Walk(Main->DeleteCustomLabels(), "delete custom labels");

  Main->LoadFolderTree();
  Click(TSidebarEntry::Folders);
  Walk(Main->FolderForm(), "folder list");
  QListWidget& folders = *Main->FolderForm().FolderTree;
  folders.setCurrentItem(folders.findItems("Coins", Qt::MatchExactly).value(0));
  ASSERT_NO_FATAL_FAILURE(
      WalkDialog("folder properties", [&] { Main->FolderForm().PopUpPropertiesMenuItem->trigger(); }));
  Menu(TCommand::Statistics);
  auto* statistics = Main->FolderForm().findChild<TStatisticsWindow*>();
  ASSERT_NE(statistics, nullptr);
  Walk(*statistics, "statistics");
  statistics->close();

  OpenFolder("Coins");
  for (int page : {ItemsPage, ViewAllPage, TotalsPage, ImagesPage}) {
    Page(page);
    QCoreApplication::processEvents();
    Walk(Form(), QStringLiteral("item screen, page %1").arg(page));
  }
  Page(ItemsPage);
  Menu(TCommand::Find);
  Walk(Main->FindDialog(), "find");
  Main->FindDialog().close();
  ASSERT_NO_FATAL_FAILURE(WalkDialog("filter", [&] { Menu(TCommand::Filter); }));
  ASSERT_NO_FATAL_FAILURE(WalkDialog("sort", [&] { Menu(TCommand::AdvancedSort); }));
  ASSERT_NO_FATAL_FAILURE(WalkDialog("label selector", [&] { Menu(TCommand::ChangeLabels); }));
  ASSERT_NO_FATAL_FAILURE(WalkDialog("report preview", [&] { Menu(TCommand::BasicReport); }));
  Page(ViewAllPage);
  ASSERT_NO_FATAL_FAILURE(WalkDialog("columns", [&] { Menu(TCommand::SelectColumns); }));
  Page(ItemsPage);
  Click(TSidebarEntry::Edit);
  ASSERT_NO_FATAL_FAILURE(WalkDialog("calendar", [&] { Control<QToolButton>("CalendarSpeedButton")->click(); }));
  Click(TSidebarEntry::Cancel);

  Menu(TCommand::AddressBook);
  Walk(Main->AddressForm(), "address book");
  Click(TSidebarEntry::Close);

  ASSERT_NO_FATAL_FAILURE(WalkDialog("location and name", [&] { Menu(TCommand::LocationAndName); }));
  ASSERT_NO_FATAL_FAILURE(WalkDialog("about", [&] { Menu(TCommand::About); }));
  TQuickStartDialogBox& quick = Main->DatabaseFile().QuickStartDialog();
  quick.Clear();
  Walk(quick, "quick start");
  THelpWindow help(Desktop);
  Walk(help, "guide");

  // The label editor puts edit boxes over the captions.
  ASSERT_EQ(Main->TopScreen(), ItemScreen);
  Menu(TCommand::CreateCustomLabels);
  ASSERT_TRUE(Form().LabelEditorActive());
  Walk(Form(), "label editor");

  EXPECT_GT(Walked, 100) << Seen.join(", ").toStdString();
  EXPECT_TRUE(Gaps.isEmpty()) << Gaps.size() << " controls without a proper name:\n"
                              << Gaps.join('\n').toStdString();
  const QStringList expected = {"main window", "new folder", "rename folder", "delete folder", "data changed",
                                "collection name", "delete custom labels", "folder list", "folder properties", "statistics",
                                "item screen, page 0", "item screen, page 1", "item screen, page 2",
                                "item screen, page 3", "find", "filter", "sort", "label selector",
                                "report preview", "columns", "calendar", "address book",
                                "location and name", "about", "quick start", "guide", "label editor"};
  EXPECT_EQ(Seen, expected);
}
