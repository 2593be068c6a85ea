/*
 * Checks the label-set lookups against a scratch labels database, and the label-set chooser dialog
 * driven through a scripted desktop. The first tests pass names through the classify, resolve,
 * caption-read and choice-list functions. They also use a database without the CustomLabels table
 * and one that a second connection holds locked. The selector tests give each modal dialog an
 * answering lambda before ChooseLabelSet is called. They then check the text it returned and the
 * row it remembers for the next call.
 */
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

#include "labels/LabelsFixture.h"
#include "dialogs/voLabelSelector.h"
#include "data/labels/voLabelSets.h"
#include "support/QtPrint.h"
#include "support/TScriptedDesktop.h"

// Class 1 means a template name, 2 a custom set and 0 neither. Matching ignores case and
// surrounding spaces on both sides, so "my marbles" finds the padded stored name. A matched name
// resolves to itself exactly as passed, spaces and case kept, while class 0 resolves to Generic.
TEST(LabelSets, ClassifyAndResolveNames) {
  TLabelsDatabase db;
  db.AddCustomSet("My Marbles                ");  // stored padded, as the old store kept it
  db.AddCustomSet("  ");  // no name: never matched, not even by an empty one
  struct TCase {
    const char* Name;
    int Class;
    const char* Resolved;
  } cases[] = {
      {"Coins", 1, "Coins"},
      {"coins  ", 1, "coins  "},
      {"success", 1, "success"},  // any catalogue text counts as a template name
      {"my marbles", 2, "my marbles"},
      {"My Marbles", 2, "My Marbles"},
      {"Marbles", 0, "Generic"},
      {"", 0, "Generic"},
      {"   ", 0, "Generic"},
  };
  // Each expectation streams the case's name, so a failure shows which row of the table broke.
  for (const TCase& c : cases) {
    EXPECT_EQ(ClassifyLabelSetName(db.Db(), c.Name), c.Class) << c.Name;
    EXPECT_EQ(ResolveLabelSetName(db.Db(), c.Name), c.Resolved) << c.Name;
  }
  // Passing false builds the database without the custom-set table.
  TLabelsDatabase noTable(false);
  EXPECT_FALSE(TableExists(noTable.Db(), "CustomLabels"));
  // A table that does exist answers true, so the false above comes from the missing table and not
  // from a dead connection.
  EXPECT_TRUE(TableExists(noTable.Db(), "FOLDERS"));
  // With no custom table a custom name falls to class 0 rather than failing, while template names
  // still classify as 1.
  EXPECT_EQ(ClassifyLabelSetName(noTable.Db(), "My Marbles"), 0);
  EXPECT_EQ(ClassifyLabelSetName(noTable.Db(), "Stamps"), 1);
}

// Captions come back as one entry per label, placed by label number minus one. Each is trimmed and
// cut to its label's limit, and labels with no row come back empty. The set is looked up without
// regard to case or padding, so "MARBLES" finds "Marbles  ".
TEST(LabelSets, CustomCaptionsAreReadTrimmedCutAndNullsBecomeEmpty) {
  TLabelsDatabase db;
  // The other set also has a label 1, so reading rows of the wrong set would put "Wrong set" at
  // index 0.
  db.AddCustomSet("Other", {{1, "Wrong set"}});
  db.AddCustomSet("Marbles  ", {{1, "Maker     "}, {24, "Secondary Color"}, {7, "url"}});
  const std::optional<QStringList> captions = ReadCustomLabelSet(db.Db(), "MARBLES");
  ASSERT_TRUE(captions.has_value());
  // Label 28 is the highest label stored here, and the list has 28 entries.
  ASSERT_EQ(captions->size(), 28);
  EXPECT_EQ(captions->at(0), "Maker");
  // "Secondary Color" has 15 characters and label 24 allows 14, as the templates test checks with
  // MaxLabelLength(24).
  EXPECT_EQ(captions->at(23), "Secondary Colo");
  EXPECT_EQ(captions->at(6), "url");
  // Label 2 has no row in this set, so its caption is empty.
  EXPECT_EQ(captions->at(1), "");
  // An unknown set name gives no value at all, not an empty list, and so does a database without
  // the table.
  EXPECT_FALSE(ReadCustomLabelSet(db.Db(), "Nope").has_value());
  TLabelsDatabase noTable(false);
  EXPECT_FALSE(ReadCustomLabelSet(noTable.Db(), "Marbles").has_value());
}

TEST(LabelSets, ChoicesListGenericFirstThenEverythingSortedWithoutCase) {
  TLabelsDatabase db;
  db.AddCustomSet("zebra things");
  db.AddCustomSet("aardvarks");
  db.AddCustomSet("coins");  // same name as a template: both stay
  db.AddCustomSet("     ");  // a name of spaces only is no name: never offered
  const QStringList choices = LabelSetChoices(db.Db());
  // A database without the custom table gives the 48 template choices, Generic included. The 3
  // added here are "zebra things", "aardvarks" and "coins". The spaces-only name is dropped,
  // giving 51.
  ASSERT_EQ(choices.size(), 48 + 3);
  EXPECT_EQ(choices.at(0), "Generic");
  EXPECT_EQ(choices.at(1), "aardvarks");
  EXPECT_EQ(choices.last(), "zebra things");
  // Generic is listed only once, at the top, and not again in the sorted part.
  EXPECT_EQ(choices.count("Generic"), 1);
  const qsizetype coins = choices.indexOf("Coins");
  ASSERT_GE(coins, 0);
  EXPECT_EQ(choices.at(coins + 1), "coins");  // equal without case: table order kept
  // Ignoring case, "and" sorts before "Bottles" because a comes before b. A case-sensitive sort
  // would put capital B (66) ahead of a (97) and reverse the pair.
  EXPECT_LT(choices.indexOf("Antique and Scale Model Trains"), choices.indexOf("Antique Bottles and Glass"));

  QLocale::setDefault(QLocale::c());  // capitals must not sort first there either
  const QStringList plain = LabelSetChoices(db.Db());
  // Sets the default locale to US English again, so later tests do not run under the C locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(plain.at(1), "aardvarks");
  EXPECT_EQ(plain.last(), "zebra things");

  TLabelsDatabase noTable(false);
  const QStringList templatesOnly = LabelSetChoices(noTable.Db());
  EXPECT_EQ(templatesOnly.size(), 48);
  EXPECT_EQ(templatesOnly.at(0), "Generic");
}

namespace {
// Finds widgets by object name, so the tests act through the dialog's own list and buttons, as a
// user would.
QListWidget& ChoicesOf(QDialog& dialog) { return *dialog.findChild<QListWidget*>("Choices"); }
void Press(QDialog& dialog, const char* button) { dialog.findChild<QPushButton*>(button)->click(); }
}  // namespace

TEST(LabelSelector, RemembersTheChosenEntryAndCancelChangesNothing) {
  TLabelsDatabase db;
  TScriptedDesktop desktop;
  TLabelSelector selector(desktop, db.Database);
  // Starts at -1, a value no shown row can have, so a dialog that never opened cannot pass the
  // check.
  int shownRow = -1;
  desktop.AnswerModal([&](QDialog& d) {
    shownRow = ChoicesOf(d).currentRow();
    const auto found = ChoicesOf(d).findItems("Coins", Qt::MatchExactly);
    ChoicesOf(d).setCurrentItem(found.value(0));
    Press(d, "OKBtn");
  });
  EXPECT_EQ(selector.ChooseLabelSet(), "Coins");
  // The check also covers the case where the dialog never opened.
  EXPECT_EQ(shownRow, 0) << "a new chooser starts on Generic";
  // The desktop logs each dialog it answered, and the chooser's heading is "Collectibles".
  EXPECT_EQ(desktop.Calls().last().Heading, "Collectibles");
  const int coinsRow = selector.RememberedIndex();
  // Coins sorts after Generic at row 0, so its remembered row is above zero.
  EXPECT_GT(coinsRow, 0);

  // Cancel after moving elsewhere: nothing chosen, the remembered entry stays.
  desktop.AnswerModal([&](QDialog& d) {
    shownRow = ChoicesOf(d).currentRow();
    ChoicesOf(d).setCurrentRow(3);
    Press(d, "CancelBtn");
  });
  EXPECT_EQ(selector.ChooseLabelSet(), "");
  // The next dialog opens on the remembered Coins row.
  EXPECT_EQ(shownRow, coinsRow);
  EXPECT_EQ(selector.RememberedIndex(), coinsRow);

  // Escape (a plain reject) behaves as Cancel; a double-click acts as OK.
  desktop.AnswerModal([&](QDialog& d) {
    shownRow = ChoicesOf(d).currentRow();
    // A reject that does not come from any button stands for Escape.
    d.reject();
  });
  EXPECT_EQ(selector.ChooseLabelSet(), "");
  EXPECT_EQ(shownRow, coinsRow);
  desktop.AnswerModal([&](QDialog& d) {
    QListWidget& list = ChoicesOf(d);
    list.setCurrentRow(1);
    // The signal is emitted by hand, which stands for a double-click on row 1.
    emit list.itemDoubleClicked(list.item(1));
  });
  EXPECT_EQ(selector.ChooseLabelSet(), "Antique and Scale Model Trains");
  // A choice made by double-click is remembered like one made with OK.
  EXPECT_EQ(selector.RememberedIndex(), 1);
}

// OK pressed with no current row returns an empty name. It also resets the remembered row to 0, so
// the next dialog opens on Generic.
TEST(LabelSelector, OKWithNothingSelectedGivesNothingAndForgetsTheEntry) {
  TLabelsDatabase db;
  db.AddCustomSet("Marbles   ");
  TScriptedDesktop desktop;
  TLabelSelector selector(desktop, db.Database);
  desktop.AnswerModal([&](QDialog& d) {
    const auto found = ChoicesOf(d).findItems("Marbles", Qt::MatchExactly);
    ChoicesOf(d).setCurrentItem(found.value(0));
    Press(d, "OKBtn");
  });
  // The set was stored padded, but the chosen name comes back trimmed.
  EXPECT_EQ(selector.ChooseLabelSet(), "Marbles");
  desktop.AnswerModal([&](QDialog& d) {
    ChoicesOf(d).clearSelection();
    // Both the selection and the current row are cleared, so no item can count as chosen.
    ChoicesOf(d).setCurrentRow(-1);
    Press(d, "OKBtn");
  });
  EXPECT_EQ(selector.ChooseLabelSet(), "");
  EXPECT_EQ(selector.RememberedIndex(), 0);
}

// Another program holding the file locked: the custom sets cannot be read, which is said with
// the database's words and never taken for "no such set" (the folder would fall to Generic).
TEST(LabelSets, CustomSetsThatCannotBeReadAreAFailureNotMissing) {
  TLabelsDatabase db;
  db.AddCustomSet("Marbles", {{1, "Maker"}});
  {
    // A second named connection to the same file, so the lock is held apart from the connection
    // under test.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "labels-locker");
    other.setDatabaseName(db.Database.FilePath());
    ASSERT_TRUE(other.open());
    // Holds an exclusive transaction on the file. The reads below are expected to fail with an
    // error text containing "locked".
    RunSql(other, "BEGIN EXCLUSIVE");
    QString error;
    EXPECT_FALSE(ReadCustomLabelSet(db.Db(), "Marbles", &error).has_value());
    EXPECT_TRUE(error.contains("locked")) << error.toStdString();
    error.clear();
    // The names come back as an empty list, but the error tells the caller this is a failure and
    // not a database with no sets.
    EXPECT_TRUE(CustomLabelSetNames(db.Db(), &error).isEmpty());
    EXPECT_TRUE(error.contains("locked")) << error.toStdString();
    // When the sets cannot be read, the name is kept rather than resolved to Generic.
    EXPECT_EQ(ResolveLabelSetName(db.Db(), "Marbles"), "Marbles");
    RunSql(other, "ROLLBACK");
    other.close();
  }
  // Runs after the block has closed `other`, so no handle to the connection is alive when Qt
  // removes it.
  QSqlDatabase::removeDatabase("labels-locker");
  QString error;
  // Once the lock is rolled back, the same read succeeds and leaves the error empty.
  EXPECT_EQ(ReadCustomLabelSet(db.Db(), "Marbles", &error)->value(0), "Maker");
  EXPECT_TRUE(error.isEmpty());
}
