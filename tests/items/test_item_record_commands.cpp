// The record commands without any window: numbering on save, the refused first field, deleting
// with its question and closing with unsaved changes, over a real database file, with every
// question answered by the scripted desktop and every screen hook recorded.
#include <QStringList>

#include "ItemsFixture.h"
#include "screens/items/voItemRecordCommands.h"
#include "data/items/voItemRowset.h"
#include "support/TScriptedDesktop.h"

namespace {

// A screen that shows nothing and writes down what the commands asked of it, with the number
// of questions asked so far, so the order against the desktop can be checked.
class TRecordingView : public TItemRecordView {
public:
  explicit TRecordingView(const TScriptedDesktop& desktop) : Desktop(desktop) {}
  bool FieldsShowing() const override { return Fields; }
  bool GridShowing() const override { return !Fields; }
  bool HandOverTyping() override {
    Note(QStringLiteral("typing"));
    return TypingAccepted;
  }
  void FocusField(const QString& column, bool selectAll) override {
    Note(QStringLiteral("focus %1%2").arg(column, selectAll ? QStringLiteral(" all") : QString()));
  }
  void TurnToFields() override { Note(QStringLiteral("turn to fields")); }
  void ShowRecordPosition() override { Note(QStringLiteral("position")); }
  void ShowEditState() override { Note(QStringLiteral("state")); }
  void UpdateCommands() override { Note(QStringLiteral("commands")); }

  bool Fields = true;
  bool TypingAccepted = true;
  QStringList Log;

private:
  void Note(const QString& what) { Log << QStringLiteral("%1 @%2").arg(what).arg(Desktop.Messages().size()); }
  const TScriptedDesktop& Desktop;
};

class ItemRecordCommandsTest : public TItemsFixture {
protected:
  void SetUp() override {
    TItemsFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO Folders (FFOLDERKEY, FFOLDER, FCollectionOf) VALUES (7, 'Coins 1999', 'Coins')"));
    // The screen names fields by the folder's labels; "Series" is FItem's under "Coins".
    Items.SetCaptionSource([](const QString& column) {
      return column == QLatin1String("FItem") ? QStringLiteral("Series") : column;
    });
  }
  void TearDown() override { EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for"; }

  void Open() { ASSERT_TRUE(Commands.OpenFolder(Folder, QStringLiteral("Coins 1999"))); }

  const qint64 Folder = 7;
  TScriptedDesktop Desktop;
  TItemRowset Items{Database};
  TRecordingView View{Desktop};
  TItemRecordCommands Commands{Items, Desktop, &View};
};

TEST_F(ItemRecordCommandsTest, ANewRecordIsNumberedOneAboveTheHighestAndAnEditedOneKeepsItsNumber) {
  for (int n : {2, 5, 9}) AddItem(Folder, n, QStringLiteral("item %1").arg(n));
  Open();
  Commands.NextRecord();
  Commands.EditRecord();
  ASSERT_EQ(Items.State(), TRowsetState::Edit);
  ASSERT_TRUE(Items.SetFieldText(QStringLiteral("FDescription"), QStringLiteral("edited")));
  EXPECT_TRUE(Commands.SaveRecord());
  EXPECT_EQ(Count("Items", "FItem = 'item 5' AND FRecordNumber = 5 AND FDescription = 'edited'"), 1);
  EXPECT_EQ(Items.HighestRecordNumber(), 9);

  // Where the fields show, a new record starts with the folder's name; elsewhere empty.
  struct TCase {
    bool Fields;
    QString FirstField;
    qint64 Number;
  };
  for (const TCase& c : {TCase{true, QStringLiteral("Coins 1999"), 10}, TCase{false, QString(), 11}}) {
    SCOPED_TRACE(c.Fields);
    View.Fields = c.Fields;
    View.Log.clear();
    Commands.AddRecord();
    EXPECT_EQ(Items.State(), TRowsetState::Insert);
    EXPECT_EQ(Items.CurrentRecord().Item(), c.FirstField);
    EXPECT_EQ(View.Log.contains(QStringLiteral("focus FItem all @0")), c.Fields) << View.Log.join(", ").toStdString();
    if (!c.Fields) {
      ASSERT_TRUE(Items.SetFieldText(QStringLiteral("FItem"), QStringLiteral("from the grid")));
    }
    EXPECT_TRUE(Commands.SaveRecord());
    EXPECT_EQ(Items.State(), TRowsetState::Browse);
    EXPECT_EQ(Items.CurrentRecord().RecordNumber(), c.Number);
    EXPECT_EQ(Items.HighestRecordNumber(), c.Number);
    EXPECT_EQ(Count("Items", "FItemFolderKey = ? AND FRecordNumber = ?", {Folder, c.Number}), 1);
  }
  EXPECT_EQ(Items.RecordPositionText(), "5 of 5");
  EXPECT_TRUE(Desktop.Messages().isEmpty());
}

TEST_F(ItemRecordCommandsTest, AnEmptyFirstFieldIsRefusedUnderItsCaptionWhereTheFieldsAre) {
  Open();
  Commands.AddRecord();
  ASSERT_TRUE(Items.SetFieldText(QStringLiteral("FItem"), QString()));
  ASSERT_TRUE(Items.SetFieldText(QStringLiteral("FMaker"), QStringLiteral("a dealer")));
  View.Log.clear();
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(Commands.SaveRecord());
  ASSERT_EQ(Desktop.Messages(), QStringList{"Series is a required field"});
  EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Information);
  // Turned to the fields before the box, the focus back in the first field after it, and the
  // status texts and commands brought up to date last.
  EXPECT_EQ(View.Log, QStringList({"typing @0", "turn to fields @0", "focus FItem @1", "position @1", "state @1",
                                   "commands @1"}));
  EXPECT_EQ(Items.State(), TRowsetState::Insert);
  EXPECT_EQ(Items.FieldValue(QStringLiteral("FMaker")).toString(), "a dealer");
  EXPECT_EQ(Count("Items", "1 = 1"), 0);

  // Typing a field refused (and reported) stops the save before the database is asked.
  ASSERT_TRUE(Items.SetFieldText(QStringLiteral("FItem"), QStringLiteral("1909 S VDB")));
  View.TypingAccepted = false;
  EXPECT_FALSE(Commands.SaveRecord());
  EXPECT_EQ(Count("Items", "1 = 1"), 0);
  View.TypingAccepted = true;
  EXPECT_TRUE(Commands.SaveRecord());
  EXPECT_EQ(Count("Items", "FItem = '1909 S VDB' AND FMaker = 'a dealer' AND FRecordNumber = 1"), 1);
  EXPECT_EQ(Desktop.Messages().size(), 1);
}

TEST_F(ItemRecordCommandsTest, DeletingAsksFirstAndTakesTheItemsPictureRowsWithIt) {
  const qint64 doll = AddItem(Folder, 1, QStringLiteral("porcelain doll"));
  const qint64 bear = AddItem(Folder, 2, QStringLiteral("bear"));
  AddImage(Folder, doll, QStringLiteral("doll.jpg"));
  AddImage(Folder, bear, QStringLiteral("bear.jpg"));
  Open();

  Desktop.AnswerButton(TButton::No);
  Commands.DeleteRecord();
  ASSERT_EQ(Desktop.Messages(), QStringList{"Delete 'porcelain doll'.  Are you sure?"});
  EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Confirmation);
  EXPECT_EQ(Desktop.Calls().last().Buttons, TButtons::YesNo);
  EXPECT_EQ(Count("Items", "FItemKey = ?", {doll}), 1);
  EXPECT_EQ(Items.RecordPositionText(), "1 of 2");

  Desktop.AnswerButton(TButton::Yes);
  Commands.DeleteRecord();
  EXPECT_EQ(Count("Items", "FItemKey = ?", {doll}), 0);
  EXPECT_EQ(Count("Images", "FItemKey = ?", {doll}), 0);
  EXPECT_EQ(Count("Images", "FItemKey = ?", {bear}), 1);
  EXPECT_EQ(Items.RecordPositionText(), "1 of 1");
  EXPECT_EQ(Items.CurrentRecord().Item(), "bear");

  // No question while a record is being entered: Delete is a browsing command.
  Commands.AddRecord();
  Commands.DeleteRecord();
  EXPECT_EQ(Desktop.Messages().size(), 2);
  EXPECT_EQ(Items.State(), TRowsetState::Insert);
}

TEST_F(ItemRecordCommandsTest, ClosingWithUnsavedChangesSavesDiscardsOrStaysAsAnswered) {
  Open();
  EXPECT_TRUE(Commands.FormCloseQuery());  // nothing to save: no question
  EXPECT_TRUE(Desktop.Messages().isEmpty());

  struct TCase {
    TButton Answer;
    bool MayClose;
    TRowsetState After;
    qint64 Stored;
  };
  for (const TCase& c : {TCase{TButton::Cancel, false, TRowsetState::Insert, 0},
                         TCase{TButton::No, true, TRowsetState::Browse, 0},
                         TCase{TButton::Yes, true, TRowsetState::Browse, 1}}) {
    SCOPED_TRACE(int(c.Answer));
    if (Items.State() == TRowsetState::Browse) Commands.AddRecord();
    Desktop.AnswerButton(c.Answer);
    EXPECT_EQ(Commands.FormCloseQuery(), c.MayClose);
    EXPECT_EQ(Desktop.Messages().last(), "Data has changed.  Save the current record and close this folder?");
    EXPECT_EQ(Desktop.Calls().last().Buttons, TButtons::YesNoCancel);
    EXPECT_EQ(Items.State(), c.After);
    EXPECT_EQ(Count("Items", "1 = 1"), c.Stored);
  }

  // The screen asks with its own dialog instead.
  QStringList asked;
  Commands.SetDataChangedQuestion([&asked](const QString& prompt) {
    asked << prompt;
    return TButton::Cancel;
  });
  Commands.EditRecord();
  EXPECT_FALSE(Commands.FormCloseQuery());
  EXPECT_EQ(asked, QStringList{"Data has changed.  Save the current record and close this folder?"});
  EXPECT_EQ(Desktop.Messages().size(), 3);
}

}  // namespace
