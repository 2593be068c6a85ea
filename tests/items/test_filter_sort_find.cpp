// Filter, sort and find over a real folder, through the record commands without a window:
// which items each one lets through and in which order, the refusals with the row and box
// to correct, and what stays current.
#include <QHash>
#include <QStringList>

#include "ItemsFixture.h"
#include "screens/items/voItemRecordCommands.h"
#include "data/items/voItemRowset.h"
#include "support/TScriptedDesktop.h"

namespace {

// The captions of the fields this test filters on.
const QHash<QString, QString> FieldsByCaption{{"Item", "FItem"},        {"Manufacturer", "FCountry"},
                                              {"Year", "FCounty"},      {"Quantity", "FQty"},
                                              {"Price", "FPrice"},      {"Date Acquired", "FDateAcquired"},
                                              {"Comments", "FComments"}};

class FilterSortFind : public TItemsFixture {
protected:
  void SetUp() override {
    TItemsFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO Folders (FFOLDERKEY, FFOLDER) VALUES (7, 'Coins'), (8, 'Other')"));
    // item, maker, year, qty, price, date, comments
    Add("Penny", "Acme", "1950", 5, 1.25, "2010-05-01 14:30:00", "a rare penny");
    Add("penny 1909", "ACME", "1960", 9, 10, "2010-05-02", {});
    Add("Dime", "Zenith", "1940", 10, 2, "2011-01-01", {});
    Add("apple", "acme", "1970", 100, 0.5, {}, "PENNY wise");
    Add("Banana", "Other", "1980", 5.5, {}, "2009-12-31", {});
    Exec(QStringLiteral("INSERT INTO Items (FRecordNumber, FItemFolderKey, FItem, FQty) VALUES (1, 8, 'Penny', 5)"));
    ASSERT_TRUE(Commands.OpenFolder(7, QStringLiteral("Coins")));
  }
  void TearDown() override { EXPECT_TRUE(Desktop.AllAnswersUsed()) << "a scripted answer was never asked for"; }

  void Add(const QString& item, const QString& maker, const QString& year, const QVariant& qty, const QVariant& price,
           const QVariant& date, const QVariant& comments) {
    Exec(QStringLiteral("INSERT INTO Items (FRecordNumber, FItemFolderKey, FItem, FCountry, FCounty, FQty, FPrice, "
                        "FDateAcquired, FComments) VALUES (?, 7, ?, ?, ?, ?, ?, ?, ?)"),
         {++Number, item, maker, year, qty, price, date, comments});
  }
  QStringList Shown() {
    QStringList items;
    for (int i = 0; i < Items.RecordCount(); ++i) items << Items.RowAt(i).Value(QStringLiteral("FItem")).toString();
    return items;
  }
  TFilterOutcome Filter(const QList<TFilterRow>& rows) {
    // An unknown caption answers "?", as the item screen's FieldForLabel does.
    return Commands.ApplyFilter(rows, [](const QString& caption) { return FieldsByCaption.value(caption, "?"); });
  }
  QStringList Found(const QString& text) {
    QStringList items;
    for (qint64 key : Commands.Search(text, Columns))
      items << Scalar(QStringLiteral("SELECT FItem FROM Items WHERE FItemKey = ?"), {key}).toString();
    return items;
  }

  int Number = 0;
  const QStringList Columns{"FItem", "FCountry", "FCounty", "FQty", "FPrice", "FDateAcquired", "FComments"};
  TScriptedDesktop Desktop;
  TItemRowset Items{Database};
  TItemRecordCommands Commands{Items, Desktop};
};

}  // namespace

TEST_F(FilterSortFind, FilterRowsCompareNumbersAsNumbersTextWithoutCaseAndDatesOnTheirDay) {
  struct TCase {
    QList<TFilterRow> Rows;
    QStringList Expected;
  };
  const TCase cases[] = {
      // Two AND rows on text and a number: 9 < 10 as numbers, though "9" > "10" as text.
      {{{true, "Manufacturer", "=", "acme", "AND"}, {true, "Quantity", ">", "6"}}, {"penny 1909", "apple"}},
      // A REAL column equals an integer typed.
      {{{true, "Quantity", "=", "5"}}, {"Penny"}},
      {{{true, "Price", "<=", "1.25"}}, {"Penny", "apple"}},
      // The date part of a stored date with a time.
      {{{true, "Date Acquired", "=", "5/1/2010"}}, {"Penny"}},
      {{{true, "Date Acquired", ">", "5/1/2010"}}, {"penny 1909", "Dime"}},
      // A text column compares as text, and without regard to case.
      {{{true, "Year", ">", "1950", "OR"}, {true, "Item", "=", "DIME"}}, {"penny 1909", "Dime", "apple", "Banana"}},
      // Rows 1 and 3 are joined by row 1's word, not by the unchecked row 2's.
      {{{true, "Manufacturer", "=", "Acme", "AND"},
        {false, "Item", "=", "x", "OR"},
        {true, "Year", "<", "1955"}},
       {"Penny"}},
      // Comments "=" asks whether they contain the value.
      {{{true, "Comments", "=", "penny"}}, {"Penny", "apple"}},
      // A value with a quote is a value, never SQL.
      {{{true, "Item", "=", "x' OR 1=1 --"}}, {}},
      // No checked row: the whole folder.
      {{{false, "Item", "=", "Dime"}}, {"Penny", "penny 1909", "Dime", "apple", "Banana"}},
  };
  for (const TCase& c : cases) {
    const TFilterOutcome outcome = Filter(c.Rows);
    EXPECT_TRUE(outcome.Applied);
    EXPECT_EQ(Shown(), c.Expected) << c.Rows.first().Caption.toStdString() << " " << c.Rows.first().Value.toStdString();
    const bool any = std::any_of(c.Rows.begin(), c.Rows.end(), [](const TFilterRow& r) { return r.Checked; });
    EXPECT_EQ(Items.IsFilterOn(), any);
    EXPECT_EQ(Items.CurrentIndex(), c.Expected.isEmpty() ? -1 : 0);
  }
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

TEST_F(FilterSortFind, ARefusedRowIsReportedWithItsBoxAndLeavesTheFilterInForce) {
  ASSERT_TRUE(Filter({{true, "Item", "=", "Dime"}}).Applied);
  struct TCase {
    QList<TFilterRow> Rows;
    QString Message;
    int Row;
    TFilterBox Box;
  };
  const TCase cases[] = {
      {{{true, "Item", "=", "Dime", "AND"}, {true, "Colour", "=", "red"}}, "Invalid field name:  Colour", 1,
       TFilterBox::Caption},
      {{{false, "Item", "=", "Dime"}, {true, "Price", "=", "ten"}}, "Invalid number", 1, TFilterBox::Value},
      {{{true, "Date Acquired", "=", "2/30/2010"}},
       "Invalid date.  The format is 'mm/dd/yyyy' and mm, dd, and yyyy must be valid dates", 0, TFilterBox::Value},
      // A joining word outside the list is refused at the row that carries it.
      {{{true, "Item", "=", "Dime", "AND 1=1 OR"}, {true, "Item", "=", "Penny"}}, "Rows are joined with AND or OR.", 0,
       TFilterBox::AndOr},
  };
  for (const TCase& c : cases) {
    Desktop.ClearLog();
    Desktop.AnswerButton(TButton::OK);
    const TFilterOutcome outcome = Filter(c.Rows);
    EXPECT_FALSE(outcome.Applied);
    EXPECT_EQ(outcome.Row, c.Row) << c.Message.toStdString();
    EXPECT_EQ(outcome.Box, c.Box) << c.Message.toStdString();
    EXPECT_EQ(Desktop.Messages(), QStringList{c.Message});
    ASSERT_EQ(Desktop.Calls().size(), 1);
    EXPECT_EQ(Desktop.Calls()[0].MsgKind, TMsgKind::Error);
    EXPECT_EQ(Shown(), QStringList{"Dime"}) << "the filter in force stays";
  }
}

TEST_F(FilterSortFind, SortsIgnoreCaseKeepTheRecordAndTheFilterAndUndoReturnsToEntryOrder) {
  Items.MoveTo(2);  // Dime
  Commands.SortItems(QStringLiteral("FItem"), false);
  EXPECT_EQ(Shown(), (QStringList{"apple", "Banana", "Dime", "Penny", "penny 1909"}));
  EXPECT_EQ(Items.CurrentRecord().Value(QStringLiteral("FItem")), "Dime");
  Commands.SortItems(QStringLiteral("FItem"), true);
  EXPECT_EQ(Shown(), (QStringList{"penny 1909", "Penny", "Dime", "Banana", "apple"}));
  // A date column: no date first, then by day.
  Commands.SortItems(QStringLiteral("FDateAcquired"), false);
  EXPECT_EQ(Shown(), (QStringList{"apple", "Banana", "Penny", "penny 1909", "Dime"}));
  Commands.SortItems(QStringLiteral("FQty"), true);
  EXPECT_EQ(Shown(), (QStringList{"apple", "Dime", "penny 1909", "Banana", "Penny"}));

  ASSERT_TRUE(Filter({{true, "Manufacturer", "=", "acme"}}).Applied);
  Commands.SortItems(QStringLiteral("FItem"), true);
  EXPECT_EQ(Shown(), (QStringList{"penny 1909", "Penny", "apple"}));
  EXPECT_TRUE(Items.IsFilterOn());
  Commands.SortByEntryOrder();
  EXPECT_EQ(Shown(), (QStringList{"Penny", "penny 1909", "apple"}));
  EXPECT_TRUE(Items.IsFilterOn());
}

TEST_F(FilterSortFind, SearchMatchesWholeTextValuesCommentsAnywhereNumbersAndDays) {
  EXPECT_EQ(Found("penny"), (QStringList{"Penny", "apple"})) << "not 'penny 1909'; 'apple' by its comments";
  EXPECT_EQ(Found("5"), QStringList{"Penny"});
  EXPECT_EQ(Found("10"), (QStringList{"penny 1909", "Dime"}));
  EXPECT_EQ(Found("5/1/2010"), QStringList{"Penny"});
  EXPECT_EQ(Found("acme"), (QStringList{"Penny", "penny 1909", "apple"}));
  EXPECT_EQ(Found("penny%"), (QStringList{"Penny", "penny 1909", "apple"})) << "typed wildcards act as wildcards";
  EXPECT_TRUE(Found("O'Hara").isEmpty());
}

TEST_F(FilterSortFind, ASearchEndsTheFilterAndWithoutAHitKeepsTheRecord) {
  ASSERT_TRUE(Filter({{true, "Manufacturer", "=", "acme"}}).Applied);
  Items.MoveTo(2);  // apple
  EXPECT_TRUE(Found("nothing like it").isEmpty());
  EXPECT_FALSE(Items.IsFilterOn());
  EXPECT_EQ(Items.RecordCount(), 5);
  EXPECT_EQ(Items.CurrentRecord().Value(QStringLiteral("FItem")), "apple");

  const QList<qint64> hits = Commands.Search(QStringLiteral("Dime"), Columns);
  ASSERT_EQ(hits.size(), 1);
  Commands.ShowHit(hits.first());
  EXPECT_EQ(Items.CurrentRecord().Value(QStringLiteral("FItem")), "Dime");
}

// Letters beyond ASCII: "élan" sorts beside the e's, and find and filter ignore their case.
TEST_F(FilterSortFind, SortFindAndFilterIgnoreCaseBeyondAscii) {
  Add("élan", "Ålborg", "1990", 1, 1, {}, {});
  Add("Éclair", "Other", "1990", 1, 1, {}, {});
  ASSERT_TRUE(Items.RequeryItems());
  Commands.SortItems(QStringLiteral("FItem"), false);
  EXPECT_EQ(Shown(), (QStringList{"apple", "Banana", "Dime", "Éclair", "élan", "Penny", "penny 1909"}));
  EXPECT_EQ(Found("ÉLAN"), QStringList{"élan"});
  EXPECT_EQ(Found("ålborg"), QStringList{"élan"});
  ASSERT_TRUE(Filter({{true, "Item", "=", "ÉCLAIR"}}).Applied);
  EXPECT_EQ(Shown(), QStringList{"Éclair"});
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

// The column's declared type "Date" gives it numeric affinity, which would turn a date that
// reads as a number into one and compare it as such. A date is stored as ISO text, which never
// reads as a number: it stays text, and every comparison and sort is in date order.
TEST_F(FilterSortFind, StoredDatesStayTextAndCompareAsDates) {
  Items.MoveTo(2);  // Dime
  ASSERT_TRUE(Items.EditRecord());
  ASSERT_TRUE(Items.SetFieldText(QStringLiteral("FDateAcquired"), QStringLiteral("3/4/2012")));
  ASSERT_TRUE(Items.SaveRecord());
  EXPECT_EQ(Scalar("SELECT group_concat(DISTINCT typeof(FDateAcquired)) FROM Items WHERE FDateAcquired IS NOT NULL"),
            "text");
  Commands.SortItems(QStringLiteral("FDateAcquired"), false);
  EXPECT_EQ(Shown(), (QStringList{"apple", "Banana", "Penny", "penny 1909", "Dime"}));
  EXPECT_EQ(Scalar("SELECT group_concat(FItem) FROM Items WHERE FItemFolderKey = 7 AND FDateAcquired > '2010-05-01'"),
            "Penny,penny 1909,Dime");
  const struct {
    const char* Operator;
    const char* Value;
    QStringList Expected;
  } cases[] = {
      {">", "5/1/2010", {"penny 1909", "Dime"}},
      {"<", "1/1/2010", {"Banana"}},
      {"=", "3/4/2012", {"Dime"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Filter({{true, "Date Acquired", c.Operator, c.Value}}).Applied);
    EXPECT_EQ(Shown(), c.Expected) << c.Operator;
  }
}
