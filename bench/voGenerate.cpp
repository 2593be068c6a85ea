/*
 * Fills a new database file with the benchmark's folders, items and picture rows, and keeps it in
 * the temporary folder for later runs. BenchDatabasePath puts the generator version into the file
 * name and hands Generate to CachedGeneratedFile, which calls it only when no file of that name
 * exists. Generate writes to a ".part" name, and the file is renamed only if generation succeeds.
 * It creates the tables and lets the schema upgrade bring them to the current layout. It then
 * inserts every row in one transaction from a fixed random seed, so every generation yields the
 * same content.
 */
#include "voGenerate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <random>

#include "data/db/voDatabase.h"
#include "data/db/voSchema.h"
#include "data/db/voSchemaUpgrade.h"

namespace {

// Change this whenever the generated content or the file's layout changes, so an old cached
// file is not reused (nor upgraded under a program of another layout that shares it).
constexpr const char* GeneratorVersion = "items-v3";

// Runs one statement on the shared query. On failure it prints the statement with the driver's
// error text, so callers only have to return false.
bool Run(QSqlQuery& query, const QString& sql) {
  if (query.exec(sql)) return true;
  std::fprintf(stderr, "generator: %s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
  return false;
}

int FolderOfItem(int index) {
  if (index < BenchLargeFolderItems) return 1;
  // The other 900,000 items are spread evenly over folders 2 to 20.
  const int rest = BenchTotalItems - BenchLargeFolderItems;
  // Computed in 64 bits. Index 100,000 gives 2 + 0 = folder 2, and index 999,999 gives 2 + 899,999
  // * 19 / 900,000 = 2 + 18 = folder 20. Folder numbers never decrease as the index grows, and
  // each of the 19 folders gets about 47,368 items.
  return 2 + int(qint64(index - BenchLargeFolderItems) * (BenchFolders - 1) / rest);
}

bool Generate(const QString& path) {
  // Starts from nothing, so a partial file left by an earlier failed run is not reused.
  QFile::remove(path);
  TDatabase database;
  if (!database.Connect(path)) {
    std::fprintf(stderr, "generator: %s\n", qPrintable(database.LastError()));
    return false;
  }
  QSqlQuery query(database.Connection());
  // Throw-away file: no journal and no syncing while it is filled.
  for (const QString& sql : {QStringLiteral("PRAGMA journal_mode = OFF"), QStringLiteral("PRAGMA synchronous = OFF"),
                             Schema::CreateAddBookSql(), Schema::CreateFoldersSql(), Schema::CreateImagesSql(),
                             Schema::CreateItemsSql()})
    if (!Run(query, sql)) return false;
  // The layout and indexes of a file the program has opened, made while the tables are empty.
  TSchemaUpgrade upgrade(database.Connection());
  // If the upgrade fails, generation stops and the upgrade's own error text is printed.
  if (!upgrade.UpgradeDatabase()) {
    std::fprintf(stderr, "generator: %s\n", qPrintable(upgrade.LastError()));
    return false;
  }

  // Every folder, item and image insert shares this one transaction. An early return leaves it
  // uncommitted, and the caller then deletes the partial file.
  database.Connection().transaction();
  QSqlQuery folder(database.Connection());
  folder.prepare(QStringLiteral("INSERT INTO Folders (FFOLDERKEY, FFOLDER, FCollectionOf, FDateCreated) "
                                "VALUES (?, ?, 'Coins', '2010-05-01')"));
  // Folder keys run from 1 to BenchFolders, the same range FolderOfItem returns.
  for (int f = 1; f <= BenchFolders; ++f) {
    folder.addBindValue(f);
    folder.addBindValue(QStringLiteral("Bench folder %1").arg(f));
    if (!folder.exec()) return false;
  }

  static const QStringList makers{"Royal Mint", "Philadelphia Mint", "Acme Cards", "Topps", "Wedgwood", "Meissen",
                                  "Unknown", "Lionel", "Hummel", "Steiff"};
  static const QStringList countries{"United States", "Canada", "United Kingdom", "Germany", "France", "Japan"};
  static const QStringList conditions{"Mint", "Fine", "Very Fine", "Good", "Poor"};
  static const QStringList states{"CA", "NY", "TX", "OH", "WA", ""};

  QSqlQuery item(database.Connection());
  item.prepare(QStringLiteral(
      "INSERT INTO Items (FRecordNumber, FItemKey, FItemFolderKey, FItem, FSerialNumber, FDateAcquired, FQty, FPrice, "
      "FEstimatedValue, FMaker, FPeriod1, FCity, FState, FCountry, FDescription, FComments, FMaterial, FCondition) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  QSqlQuery image(database.Connection());
  image.prepare(QStringLiteral("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (?, ?, ?)"));

  // A fixed seed gives the same sequence on every run. The file's content therefore depends only
  // on the code, which is why its version names the cached file.
  std::mt19937 random(20100501);
  std::uniform_int_distribution<int> pick(0, 1 << 20);
  int lastFolder = 0, number = 0;
  const QDate firstDay(1990, 1, 1);
  for (int i = 0; i < BenchTotalItems; ++i) {
    const int folderKey = FolderOfItem(i);
    if (folderKey != lastFolder) {
      lastFolder = folderKey;
      // Items arrive in folder order, so resetting here numbers each folder's records 1, 2, 3 and
      // so on.
      number = 0;
    }
    ++number;
    const int r = pick(random);
    const qint64 key = i + 1;
    item.bindValue(0, number);
    item.bindValue(1, key);
    item.bindValue(2, folderKey);
    item.bindValue(3, QStringLiteral("Item %1 of folder %2").arg(number).arg(folderKey));
    // r is zero-padded to seven digits, so 4213 gives "SN-0004213". r is at most 1,048,576, which
    // already has seven digits.
    item.bindValue(4, QStringLiteral("SN-%1").arg(r, 7, 10, QLatin1Char('0')));
    // Adds between 0 and 11,999 days, so acquisition dates span almost 33 years from the first
    // day.
    item.bindValue(5, firstDay.addDays(r % 12000).toString(Qt::ISODate));
    item.bindValue(6, double(1 + r % 5));
    // About one price in seven is null (r % 7 == 0). Otherwise the price is r % 50000 hundredths,
    // from 0.00 to 499.99.
    item.bindValue(7, r % 7 == 0 ? QVariant() : QVariant(double(r % 50000) / 100.0));
    // About one value in five is null. Otherwise the value runs from 0.00 to 899.99.
    item.bindValue(8, r % 5 == 0 ? QVariant() : QVariant(double(r % 90000) / 100.0));
    item.bindValue(9, makers.at(r % makers.size()));
    item.bindValue(10, QString::number(1800 + r % 220));
    item.bindValue(11, QStringLiteral("Springfield"));
    item.bindValue(12, states.at(r % states.size()));
    item.bindValue(13, countries.at(r % countries.size()));
    item.bindValue(14, QStringLiteral("A well kept piece from the %1 collection, stored in a dry cabinet")
                           .arg(makers.at((r / 7) % makers.size())));
    // Uses the same test as the estimated value, so an item has comments exactly when its
    // estimated value is null.
    item.bindValue(15, r % 5 == 0 ? QVariant(QStringLiteral("Bought at the spring fair. Small mark on the back; "
                                                              "the dealer said it came from an estate sale.\r\nKeep."))
                                  : QVariant());
    item.bindValue(16, r % 3 == 0 ? QStringLiteral("Silver") : QStringLiteral("Copper"));
    item.bindValue(17, conditions.at(r % conditions.size()));
    if (!item.exec()) {
      std::fprintf(stderr, "generator: %s\n", qPrintable(item.lastError().text()));
      return false;
    }
    // Items 0, 4, 8 and so on get a picture row, which makes 250,000 image rows for 1,000,000
    // items.
    if (i % 4 == 0) {
      image.bindValue(0, folderKey);
      image.bindValue(1, key);
      image.bindValue(2, QStringLiteral("/home/collector/pictures/item-%1.jpg").arg(key));
      if (!image.exec()) return false;
    }
  }
  // The statements are finished only after a successful commit. A failed commit returns false, and
  // the caller deletes the partial file.
  if (!database.Connection().commit()) return false;
  query.finish();
  item.finish();
  image.finish();
  folder.finish();
  return true;
}

}  // namespace

// Reuse depends only on whether the file exists, not on its content. That is why callers put a
// version into the file name.
QString CachedGeneratedFile(const QString& fileName, const std::function<bool(const QString&)>& generate) {
  const QString path = QDir::temp().filePath(fileName);
  if (QFile::exists(path)) return path;
  const QString partial = path + QStringLiteral(".part");
  QElapsedTimer timer;
  timer.start();
  std::fprintf(stderr, "generating %s ...\n", qPrintable(path));
  // The final name appears only through the rename. Either failure deletes the partial file, and
  // the caller gets an empty path.
  if (!generate(partial) || !QFile::rename(partial, path)) {
    QFile::remove(partial);
    return {};
  }
  // The elapsed time is kept in milliseconds and is shown here in seconds with one decimal.
  std::fprintf(stderr, "generated in %.1f s\n", timer.elapsed() / 1000.0);
  return path;
}

QString BenchDatabasePath() {
  // Changing GeneratorVersion changes this name, so the next run generates a new file instead of
  // reusing the old one.
  return CachedGeneratedFile(QStringLiteral("arcavo-bench-%1.avdb").arg(QLatin1String(GeneratorVersion)), Generate);
}
