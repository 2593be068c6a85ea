/*
 * Unit tests for the folder store, the folder sort and the column layout encoding, each run over a
 * fresh TFolderDatabase. Each store test wraps that database's connection in a TFolderStore, acts
 * through it, then checks the tables directly with db.Exec and db.Count. Failures are forced with
 * SQL triggers or renamed tables, and the tests check that a failed add, rename or delete leaves
 * no partial rows and puts its cause in LastError. The sort and layout tests call the free
 * functions on plain values.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "folders/FolderFixture.h"
#include "data/folders/voColumnLayout.h"
#include "data/folders/voFolderSort.h"
#include "base/voCommon.h"
#include "data/folders/voFolderStore.h"
#include "support/QtPrint.h"

namespace {
// Collects names in list order for order comparisons.
QStringList Names(const QList<TFolderEntry>& entries) {
  QStringList names;
  for (const TFolderEntry& e : entries) names << e.Name;
  return names;
}
}  // namespace

TEST(FolderStore, AddWritesNameLabelSetDateAndTheDefaultArrangement) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  // A new database starts with no folders.
  EXPECT_EQ(store.HasFolders(), false);
  const int key = store.AddFolder("My Coins", "Coins", QDate(2010, 5, 1));
  ASSERT_GT(key, 0) << store.LastError().toStdString();
  EXPECT_EQ(store.HasFolders(), true);
  const std::optional<TFolderRecord> row = store.FindFolder(key).Row;
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Name, "My Coins");
  EXPECT_EQ(row->CollectionOf.toString(), "Coins");
  EXPECT_EQ(row->DateCreated.toString(), "2010-05-01");
  // All 28 layout columns get the default: visible (16777216), position n-1 in steps of 65536,
  // width 60. Column 3, for example, is 16777216 + 2 × 65536 + 60 = 16908348.
  for (int n = 1; n <= 28; ++n) {
    const QVariant stored = db.Exec(QStringLiteral("Select %1 from Folders where FFOLDERKEY = ?").arg(LayoutColumnName(n)), {key});
    EXPECT_EQ(stored.toInt(), 16777216 + (n - 1) * 65536 + 60) << n;
  }
  // A missing key is a successful lookup with no row, unlike a failed read.
  const TFolderStore::TLookup none = store.FindFolder(key + 1);
  EXPECT_TRUE(none.Ok);
  EXPECT_FALSE(none.Row.has_value());
}

TEST(FolderStore, RefusesOverlongNamesAndLeavesNothingBehind) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  // 51 characters are refused with -1, the error mentions the limit of 50, and no row remains.
  EXPECT_EQ(store.AddFolder(QString(51, 'x'), "Coins", QDate(2020, 1, 1)), -1);
  EXPECT_TRUE(store.LastError().contains("50")) << store.LastError().toStdString();
  EXPECT_EQ(db.Count("Folders"), 0);
  // Exactly 50 characters are accepted.
  const int key = store.AddFolder(QString(50, 'x'), "Coins", QDate(2020, 1, 1));
  ASSERT_GT(key, 0);
  // Renaming is held to the same limit, and the stored name is left as it was.
  EXPECT_FALSE(store.RenameFolder(key, QString(51, 'y')));
  EXPECT_EQ(store.FindFolder(key).Row->Name, QString(50, 'x'));
}

TEST(FolderStore, AFailingArrangementWriteTakesTheNewRowBackOut) {
  TFolderDatabase db;
  // The trigger fails the layout update that follows the insert, so the inserted row must be
  // removed again.
  db.Exec("Create Trigger NoLayout before update of column1 on Folders begin select raise(abort, 'disk trouble'); end");
  TFolderStore store(db.Database);
  EXPECT_EQ(store.AddFolder("Stamps", "Stamps", QDate(2020, 1, 1)), -1);
  EXPECT_TRUE(store.LastError().contains("disk trouble")) << store.LastError().toStdString();
  EXPECT_EQ(db.Count("Folders"), 0);
}

TEST(FolderStore, RenameChangesOnlyThatFolderAndReportsAMissingOne) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  const int a = store.AddFolder("A", "Generic", QDate(2020, 1, 1));
  const int b = store.AddFolder("B", "Generic", QDate(2020, 1, 1));
  EXPECT_TRUE(store.RenameFolder(a, "Alpha"));
  EXPECT_EQ(Names(store.Folders().value()), (QStringList{"Alpha", "B"}));
  // Renaming a key that does not exist fails and sets LastError.
  EXPECT_FALSE(store.RenameFolder(b + 100, "Ghost"));
  EXPECT_FALSE(store.LastError().isEmpty());
}

TEST(FolderStore, LabelSetChangesOnlyThatFolderAndReportsAMissingOne) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  const int a = store.AddFolder("A", "Generic", QDate(2020, 1, 1));
  const int b = store.AddFolder("B", "Generic", QDate(2020, 1, 1));
  EXPECT_TRUE(store.SetLabelSet(a, "Coins"));
  // The stored label set is compared without trailing spaces, so any padding in it does not
  // matter.
  EXPECT_EQ(StripTrailingSpaces(store.FindFolder(a).Row->CollectionOf.toString()), "Coins");
  EXPECT_EQ(StripTrailingSpaces(store.FindFolder(b).Row->CollectionOf.toString()), "Generic");
  EXPECT_FALSE(store.SetLabelSet(b + 100, "Stamps"));
  EXPECT_TRUE(store.LastError().contains("no longer in the database"));
}

TEST(FolderStore, DeleteRemovesTheFolderWithItsItemsAndPictureRowsOnly) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  const int doomed = store.AddFolder("Doomed", "Generic", QDate(2020, 1, 1));
  const int kept = store.AddFolder("Kept", "Generic", QDate(2020, 1, 1));
  // The doomed folder gets three items, each with a picture; the kept folder gets two items, one
  // with a picture.
  for (int i = 0; i < 3; ++i) db.AddImage(doomed, db.AddItem(doomed), QStringLiteral("/pics/%1.jpg").arg(i));
  db.AddImage(kept, db.AddItem(kept), "/pics/kept.jpg");
  db.AddItem(kept);
  // CountItems counts the folder's rows in Items.
  EXPECT_EQ(store.CountItems(doomed), 3);

  ASSERT_TRUE(store.DeleteFolder(doomed)) << store.LastError().toStdString();
  EXPECT_EQ(db.Count("Folders", "FFOLDERKEY = ?", {doomed}), 0);
  EXPECT_EQ(db.Count("Items", "FItemFolderKey = ?", {doomed}), 0);
  EXPECT_EQ(db.Count("Images", "FItemFolderKey = ?", {doomed}), 0);
  // Both of the kept folder's items survive.
  EXPECT_EQ(db.Count("Items", "FItemFolderKey = ?", {kept}), 2);
  EXPECT_EQ(db.Count("Images"), 1);
  EXPECT_EQ(store.CountItems(doomed), 0);
}

TEST(FolderStore, ADeleteThatFailsPartWayLeavesTheFolderWhole) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  const int key = store.AddFolder("Precious", "Generic", QDate(2020, 1, 1));
  db.AddImage(key, db.AddItem(key), "/pics/a.jpg");
  db.AddItem(key);
  // The folder row is the last thing deleted; refusing it must bring the rest back.
  db.Exec("Create Trigger KeepFolders before delete on Folders begin select raise(abort, 'folder is locked'); end");
  // The refused folder delete must undo the item and picture deletes before it.
  EXPECT_FALSE(store.DeleteFolder(key));
  EXPECT_TRUE(store.LastError().contains("folder is locked")) << store.LastError().toStdString();
  EXPECT_EQ(db.Count("Folders"), 1);
  EXPECT_EQ(db.Count("Items"), 2);
  EXPECT_EQ(db.Count("Images"), 1);
  // And the connection is usable afterwards: no transaction left hanging.
  EXPECT_GT(store.AddFolder("Next", "Generic", QDate(2020, 1, 1)), 0);
}

TEST(FolderSort, NamesIgnoreCaseBothWaysAndKeysCompareAsText) {
  // The keys are 2, 9 and 10, so ordering by key as text gives 10, 2, 9.
  QList<TFolderEntry> folders{{2, "beta"}, {9, "Alpha"}, {10, "gamma"}};
  ASSERT_TRUE(SortFolders(folders, SortByNameUp));
  EXPECT_EQ(Names(folders), (QStringList{"Alpha", "beta", "gamma"}));
  ASSERT_TRUE(SortFolders(folders, SortByNameDown));
  EXPECT_EQ(Names(folders), (QStringList{"gamma", "beta", "Alpha"}));
  ASSERT_TRUE(SortFolders(folders, SortByKey));
  EXPECT_EQ(Names(folders), (QStringList{"gamma", "beta", "Alpha"}));  // keys 10, 2, 9
  QList<TFolderEntry> same{{1, "b"}, {2, "B"}, {3, "a"}};
  ASSERT_TRUE(SortFolders(same, SortByNameUp));
  EXPECT_EQ(Names(same), (QStringList{"a", "b", "B"}));  // equal without case: order kept
  // The C locale (no LANG set) must not put capitals first.
  QLocale::setDefault(QLocale::c());
  QList<TFolderEntry> plain{{1, "beta"}, {2, "Alpha"}, {3, "Gamma"}, {4, "delta"}};
  const bool sorted = SortFolders(plain, SortByNameUp);
  // The default locale is restored before any assertion, so a failure cannot leave later tests in
  // the C locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(sorted);
  EXPECT_EQ(Names(plain), (QStringList{"Alpha", "beta", "delta", "Gamma"}));
  const QList<TFolderEntry> before = same;
  // -1, 3 and 99 are rejected by both functions, and the list is left in its order.
  for (int bad : {-1, 3, 99}) {
    EXPECT_FALSE(SortFolders(same, bad));
    EXPECT_FALSE(FolderSortOrder(same, bad).has_value());
  }
  EXPECT_EQ(Names(same), Names(before));
}

TEST(ColumnLayout, EncodeAndDecodeWithTheDefaultsForNullAndDamagedValues) {
  // The visible flag is 16777216 and the position is counted in steps of 65536, then the width is
  // added: 16777216 + 3 × 65536 + 60 = 16973884.
  EXPECT_EQ(EncodeColumn(true, 3, 60), 16777216 + 3 * 65536 + 60);
  EXPECT_EQ(EncodeColumn(false, 27, -75), 27 * 65536 + 75);  // width is kept as its size
  EXPECT_EQ(DecodeColumn(5, EncodeColumn(false, 27, 75)), (TColumnLayout{false, 27, 75}));
  EXPECT_EQ(DecodeColumn(1, EncodeColumn(true, 0, 120)), (TColumnLayout{true, 0, 120}));
  // A null, a negative, or a position of 40 (beyond the 28 columns) all decode to column 7's
  // default: visible, position 6, width 60.
  EXPECT_EQ(DecodeColumn(7, QVariant()), (TColumnLayout{true, 6, 60}));
  EXPECT_EQ(DecodeColumn(7, -5), (TColumnLayout{true, 6, 60}));
  EXPECT_EQ(DecodeColumn(7, 16777216 + 40 * 65536 + 10), (TColumnLayout{true, 6, 60}));
  // Layout column names are "column" followed by the number.
  EXPECT_EQ(LayoutColumnName(28), "column28");
}

// A read that fails is told with the database's own cause (a statement that could not be
// prepared included), and is never taken for a folder that is gone.
TEST(FolderStore, AFolderThatCannotBeReadIsAFailureWithItsCauseNotAMissingFolder) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  const int key = store.AddFolder("My Coins", "Coins", QDate(2010, 5, 1));
  ASSERT_GT(key, 0);
  // With the table renamed, the lookup statement cannot be prepared, so FindFolder must report a
  // failure with the database's message.
  db.Exec(QStringLiteral("Alter table Folders rename to OldFolders"));
  const TFolderStore::TLookup found = store.FindFolder(key);
  EXPECT_FALSE(found.Ok);
  EXPECT_TRUE(store.LastError().startsWith("The folder could not be read.")) << store.LastError().toStdString();
  EXPECT_TRUE(store.LastError().contains("no such table: Folders")) << store.LastError().toStdString();
}
