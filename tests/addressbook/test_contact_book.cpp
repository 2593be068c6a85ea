// The contact commands without a window: letter tabs, add, edit, save, cancel, delete, close,
// find, the phone rules and the list model, over a real database file.
#include "ContactsFixture.h"
#include "screens/addressbook/voContactCommands.h"
#include "screens/addressbook/voContactListModel.h"
#include "base/voMessages.h"

namespace {

class ContactBookTest : public TContactsFixture {
protected:
  QStringList Names() {
    QStringList names;
    for (qint64 key : Book.Keys()) names << Scalar("Select FLName from AddBook where FKey = ?", {key}).toString();
    return names;
  }
  QString Current(const char* column = "FLName") { return Book.CurrentRecord().Text(QLatin1String(column)); }

  TContactBook Book{Database, Desktop};
};

}  // namespace

// A tab lists the last names starting with its letter, whatever their case; names that
// start otherwise, and empty ones, only under "Show All".
TEST_F(ContactBookTest, LetterTabsSelectByFirstLetterIgnoringCase) {
  for (const char* name : {"dixon", "Adams", "B", "D", "adler", "Baker", "9 Lives", "", "zz", "Zed", "Cole"})
    AddContact(QString::fromLatin1(name));
  AddContact(QVariant());  // no last name at all
  ASSERT_TRUE(Book.Open());
  EXPECT_EQ(Book.Tab(), 0);
  EXPECT_EQ(Names(), (QStringList{"Adams", "adler"}));
  const struct {
    int Tab;
    QStringList Expected;
  } cases[] = {
      {1, {"B", "Baker"}}, {2, {"Cole"}}, {3, {"D", "dixon"}}, {25, {"Zed", "zz"}}, {24, {}},
      {ShowAllTab, {"", "", "9 Lives", "Adams", "adler", "B", "Baker", "Cole", "D", "dixon", "Zed", "zz"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Book.SelectTab(c.Tab));
    EXPECT_EQ(Names(), c.Expected) << "tab " << c.Tab;
    EXPECT_EQ(Book.PositionText(), c.Expected.isEmpty() ? "0 of 0" : QStringLiteral("1 of %1").arg(c.Expected.size()))
        << "tab " << c.Tab;
  }
}

TEST_F(ContactBookTest, AddSaveEditCancelAndTheRequiredLastName) {
  ASSERT_TRUE(Book.Open());
  // Edit on an empty book adds.
  Book.EditContact();
  EXPECT_EQ(Book.State(), TContactState::Insert);
  EXPECT_EQ(Book.PositionText(), "1 of 1");
  EXPECT_EQ(Book.SetFieldText("FFName", "Ann"), "");
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(Book.SaveContact());
  EXPECT_EQ(Desktop.Messages(), QStringList{GetMessage(36)});
  EXPECT_EQ(Book.State(), TContactState::Insert);
  EXPECT_EQ(Current("FFName"), "Ann");
  EXPECT_EQ(Count(), 0);

  Book.SetFieldText("FLName", "Miller");
  Book.SetFieldText("FHomePhone", "(555) 123-4567");
  ASSERT_TRUE(Book.SaveContact());
  EXPECT_EQ(Book.State(), TContactState::Browse);
  // Saved from tab "A", the contact is shown under its own letter.
  EXPECT_EQ(Book.Tab(), 12);
  EXPECT_EQ(Book.PositionText(), "1 of 1");
  EXPECT_EQ(Scalar("Select FHomePhone from AddBook where FLName = 'Miller'"), "5551234567");
  EXPECT_TRUE(Scalar("Select FCity from AddBook where FLName = 'Miller'").isNull());

  Book.EditContact();
  Book.SetFieldText("FCity", "Springfield");
  Book.CancelContact();
  EXPECT_EQ(Book.State(), TContactState::Browse);
  EXPECT_EQ(Current("FCity"), "");
  Book.EditContact();
  Book.SetFieldText("FCity", "Springfield");
  ASSERT_TRUE(Book.SaveContact());
  EXPECT_EQ(Scalar("Select FCity from AddBook"), "Springfield");
  EXPECT_EQ(Count(), 1);

  // A new contact cancelled leaves the one shown before.
  Book.AddContact();
  Book.CancelContact();
  EXPECT_EQ(Current(), "Miller");
  EXPECT_EQ(Book.PositionText(), "1 of 1");
}

TEST_F(ContactBookTest, PhoneBoxesTakeNothingOrTenDigitsAndOtherTextIsKeptAsStored) {
  EXPECT_EQ(PhoneDisplayText("5551234567"), "(555) 123-4567");
  EXPECT_EQ(PhoneDisplayText("+44 2079 460958"), "+44 2079 460958");
  EXPECT_TRUE(PhoneTakesMask(""));
  EXPECT_TRUE(PhoneTakesMask("5551234567"));
  for (const char* stored : {"+44 2079 460958", "555-1234 x12", "555123456", "55512345678"})
    EXPECT_FALSE(PhoneTakesMask(QString::fromLatin1(stored))) << stored;
  const struct {
    const char* Box;
    bool Masked;
    std::optional<QString> Stored;
  } cases[] = {
      {"(555) 123-4567", true, QStringLiteral("5551234567")},
      {"() -", true, QString()},
      {"(555) 12 -", true, std::nullopt},
      {"+44 2079 460958", false, QStringLiteral("+44 2079 460958")},
  };
  for (const auto& c : cases) EXPECT_EQ(PhoneValueFromBox(QLatin1String(c.Box), c.Masked), c.Stored) << c.Box;

  AddContact("Abroad");
  ASSERT_TRUE(Book.Open());
  Book.EditContact();
  EXPECT_EQ(Book.SetFieldText("FWorkPhone", "(555) 12 -"),
            "The number for 'Business Phone' is incomplete: type all ten digits, or clear the box.");
  EXPECT_TRUE(Book.CurrentRecord().Value("FWorkPhone").isNull());
  EXPECT_EQ(Book.SetFieldText("FWorkPhone", "+44 2079 460958", false), "");
  // Longer than the column holds.
  EXPECT_EQ(Book.SetFieldText("FLName", QString(36, 'x')),
            "The text for 'Last Name' is too long: it holds at most 35 characters, and 36 were typed.");
  ASSERT_TRUE(Book.SaveContact());
  EXPECT_EQ(Scalar("Select FWorkPhone from AddBook"), "+44 2079 460958");
  EXPECT_EQ(Scalar("Select FLName from AddBook"), "Abroad");
}

// A save the database refuses keeps the contact in editing with the reason shown, and closing
// refuses to leave it unsaved; No discards it.
TEST_F(ContactBookTest, AFailedSaveKeepsTheContactAndCloseRefusesToLoseIt) {
  ASSERT_TRUE(Book.Open());
  Scalar("Create Trigger NoRoom Before Insert On AddBook Begin Select Raise(Abort, 'disk is full'); End");
  Book.AddContact();
  Book.SetFieldText("FLName", "Archer");
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(Book.SaveContact());
  ASSERT_EQ(Desktop.Calls().size(), 1);
  EXPECT_EQ(Desktop.Calls()[0].MsgKind, TMsgKind::Error);
  EXPECT_TRUE(Desktop.Calls()[0].Text.contains("disk is full")) << Desktop.Calls()[0].Text.toStdString();
  EXPECT_EQ(Book.State(), TContactState::Insert);
  EXPECT_EQ(Current(), "Archer");

  QStringList asked;
  TButton answer = TButton::Yes;
  Book.SetDataChangedQuestion([&](const QString& prompt) {
    asked << prompt;
    return answer;
  });
  Desktop.AnswerButton(TButton::OK);
  EXPECT_FALSE(Book.FormCloseQuery());
  EXPECT_EQ(asked, QStringList{GetMessage(34)});
  EXPECT_EQ(Book.State(), TContactState::Insert);
  answer = TButton::Cancel;
  EXPECT_FALSE(Book.FormCloseQuery());
  EXPECT_EQ(Current(), "Archer");
  answer = TButton::No;
  EXPECT_TRUE(Book.FormCloseQuery());
  EXPECT_EQ(Book.State(), TContactState::Browse);
  EXPECT_EQ(Count(), 0);
}

// The question names the last name, or the first name or company of a contact without one.
TEST_F(ContactBookTest, DeleteAsksByNameAndAContactWithoutALastNameCanGoToo) {
  AddContact("Abbot", "Al");
  AddContact(QVariant(), "Bea");
  AddContact("", QVariant(), "Coins Ltd");
  ASSERT_TRUE(Book.Open());
  Desktop.AnswerButton(TButton::No);
  Book.DeleteContact();
  EXPECT_EQ(Count(), 3);
  ASSERT_TRUE(Book.SelectTab(ShowAllTab));
  Desktop.AnswerButton(TButton::Yes).AnswerButton(TButton::Yes).AnswerButton(TButton::Yes);
  for (int i = 0; i < 3; ++i) Book.DeleteContact();
  EXPECT_EQ(Desktop.Messages(), (QStringList{FormatMessage(33, "Abbot"), FormatMessage(33, "Bea"),
                                             FormatMessage(33, "Coins Ltd"), FormatMessage(33, "Abbot")}));
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Book.PositionText(), "0 of 0");
}

// The book as the Find dialog's target, walked as the dialog walks it.
TEST_F(ContactBookTest, FindMatchesWholeValuesOrCommentsAndWrapsRoundBothWays) {
  AddContact("Smithers", "Sam");
  AddContact("smith", "Ann");
  AddContact("Jones", "Joe", QVariant(), "bought from smith at the fair");
  AddContact("O'Hara", "Kim");
  AddContact("Smith", "Bob", "smith");
  ASSERT_TRUE(Book.Open());
  TFindWalk walk(Desktop);
  auto hits = [&] {
    QStringList names;
    for (qint64 key : walk.Results())
      names << Scalar("Select FLName || ' ' || FFName from AddBook where FKey = ?", {key}).toString();
    return names;
  };
  // Down: the first hit, then onwards, round to the first again.
  QStringList shown;
  for (int i = 0; i < 4; ++i) {
    walk.FindNext(Book, "SMITH", true);
    shown << Current("FFName");
  }
  EXPECT_EQ(hits(), (QStringList{"Jones Joe", "smith Ann", "Smith Bob"}));
  EXPECT_EQ(shown, (QStringList{"Joe", "Ann", "Bob", "Joe"}));
  // The search shows the whole book.
  EXPECT_EQ(Book.Tab(), ShowAllTab);
  EXPECT_EQ(Book.Count(), 5);
  EXPECT_EQ(Book.PositionText(), "1 of 5");  // Jones comes first of all
  EXPECT_EQ(Book.MatchingColumns("smith"), QStringList{"FComments"});
  // Up: backwards, round to the last.
  shown.clear();
  for (int i = 0; i < 3; ++i) {
    walk.FindNext(Book, "smith", false);
    shown << Current("FFName");
  }
  EXPECT_EQ(shown, (QStringList{"Bob", "Ann", "Joe"}));
  EXPECT_EQ(Book.MatchingColumns("smith"), QStringList{"FComments"});
  walk.FindNext(Book, "smith", false);
  EXPECT_EQ(Book.MatchingColumns("smith"), (QStringList{"FCompany", "FLName"}));

  walk.FindNext(Book, "o'hara", true);
  EXPECT_EQ(Current(), "O'Hara");

  Desktop.AnswerButton(TButton::OK);
  walk.FindNext(Book, "Nobody", true);
  ASSERT_EQ(Desktop.Calls().size(), 1);
  EXPECT_EQ(Desktop.Calls()[0].Type, TDesktopCall::HeadingBoxCall);
  EXPECT_EQ(Desktop.Calls()[0].Heading, "Find");
  EXPECT_EQ(Desktop.Calls()[0].Text, FormatMessage(1578, "Nobody"));
  // A search without hits leaves the current contact where it was.
  EXPECT_EQ(Current(), "O'Hara");
  // While a contact is being edited the book does not search.
  Book.EditContact();
  EXPECT_FALSE(Book.CanFind());
  EXPECT_TRUE(Book.Search("smith").isEmpty());
}

// The list reads names a block at a time, as they are shown.
TEST_F(ContactBookTest, TheListShowsThousandsOfContactsReadingNamesOnDemand) {
  {
    QSqlQuery insert(Database.Connection());
    Database.Connection().transaction();
    insert.prepare("Insert into AddBook (FLName, FFName) values (?, ?)");
    for (int i = 0; i < 3000; ++i) {
      insert.addBindValue(QStringLiteral("Name%1").arg(i, 4, 10, QLatin1Char('0')));
      insert.addBindValue(QStringLiteral("First%1").arg(i));
      ASSERT_TRUE(insert.exec());
    }
    Database.Connection().commit();
  }
  TContactListModel model(Book);
  ASSERT_TRUE(Book.Open());
  ASSERT_TRUE(Book.SelectTab(ShowAllTab));
  EXPECT_EQ(model.rowCount(), 3000);
  EXPECT_EQ(model.RowsRead(), 0);
  EXPECT_EQ(model.data(model.index(2500, 0)).toString(), "Name2500");
  EXPECT_EQ(model.data(model.index(2599, 1)).toString(), "First2599");
  EXPECT_EQ(model.RowsRead(), 100);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "First Name");
}
