// A folder's View All arrangement as stored: packing that never spills one part into another,
// a damaged arrangement read as the default one instead of losing a column, and reading and
// writing by the folder's key.
#include <gtest/gtest.h>

#include "folders/FolderFixture.h"
#include "data/folders/voColumnLayout.h"
#include "data/folders/voFolderStore.h"
#include "support/QtPrint.h"

namespace {
QVariantList Stored(const TFolderLayout& layout) {
  QVariantList values;
  for (int n = 1; n <= LayoutPositions; ++n) {
    const TColumnLayout& c = layout[size_t(n - 1)];
    values << EncodeColumn(c.Visible, c.FieldIndex, c.Width);
  }
  return values;
}
}  // namespace

TEST(ColumnLayout, WidthsAreClampedSoTheyCannotSpillIntoTheFieldOrTheVisibleBit) {
  EXPECT_EQ(DecodeColumn(4, EncodeColumn(false, 3, 70000)), (TColumnLayout{false, 3, 65535}));
  EXPECT_EQ(DecodeColumn(4, EncodeColumn(true, 3, -70000)), (TColumnLayout{true, 3, 65535}));
}

TEST(ColumnLayout, AnArrangementThatDoesNotShowEveryFieldOnceIsReadAsTheDefault) {
  TFolderLayout moved = DefaultLayout();
  std::swap(moved[0], moved[27]);  // the comments first, the first field last
  moved[0].Width = 140;
  moved[5].Visible = false;
  EXPECT_EQ(DecodeLayout(Stored(moved)), moved);

  QVariantList nulls;
  for (int n = 0; n < LayoutPositions; ++n) nulls << QVariant();
  EXPECT_EQ(DecodeLayout(nulls), DefaultLayout());

  const auto damaged = [&](int position, const QVariant& value) {
    QVariantList values = Stored(moved);
    values[position] = value;
    return DecodeLayout(values);
  };
  // A field twice (and so another one lost), a field beyond 27, a negative value, bits
  // above the visible bit, a value that is no number: the default, every field once.
  for (const QVariant& value : {QVariant(EncodeColumn(true, 27, 60)), QVariant(16777216 + 40 * 65536 + 10),
                                QVariant(-5), QVariant(2 * 16777216 + 3 * 65536 + 60), QVariant("wide")})
    EXPECT_EQ(damaged(3, value), DefaultLayout()) << value.toString().toStdString();
}

TEST(ColumnLayout, SavedByTheFolderKeyAndReadBackOnlyForThatFolder) {
  TFolderDatabase db;
  TFolderStore store(db.Database);
  const int first = store.AddFolder("Coins", "Coins", QDate(2010, 5, 1));
  const int second = store.AddFolder("Stamps", "Stamps", QDate(2010, 5, 1));
  TFolderLayout moved = DefaultLayout();
  std::swap(moved[0], moved[27]);
  moved[27].Visible = false;
  moved[27].Width = 20;
  QString error;
  ASSERT_TRUE(SaveColumnLayout(db.Database.Connection(), second, moved, &error)) << error.toStdString();
  EXPECT_EQ(db.Exec(QStringLiteral("Select column1 from Folders where FFOLDERKEY = ?"), {second}).toInt(),
            16777216 + 27 * 65536 + 60);
  EXPECT_EQ(db.Exec(QStringLiteral("Select column28 from Folders where FFOLDERKEY = ?"), {second}).toInt(), 20);
  EXPECT_EQ(LoadColumnLayout(db.Database.Connection(), second), moved);
  EXPECT_EQ(LoadColumnLayout(db.Database.Connection(), first), DefaultLayout());
  db.Exec(QStringLiteral("Update Folders set column1 = NULL, column2 = NULL where FFOLDERKEY = ?"), {first});
  EXPECT_EQ(LoadColumnLayout(db.Database.Connection(), first), DefaultLayout());
  EXPECT_FALSE(LoadColumnLayout(db.Database.Connection(), 999).has_value());
}
