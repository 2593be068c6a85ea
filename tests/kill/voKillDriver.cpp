// One write path of the data layer on a copy of a database, for scripts/kill-harness.sh, which
// kills it with SIGKILL at a random moment and then asks this program whether what is left is
// whole: integrity_check passes and every unit of work is all there or all gone.
//
//   kill_driver prepare FIXTURE_DIR           makes the databases, archive and pictures
//   kill_driver run PATH WORK_DIR MDB_FILE    performs the write path PATH in WORK_DIR: prints
//                                              "begin" as it starts, "done MS" at the end
//   kill_driver check PATH WORK_DIR           exit 0 and "old", "new" or "between" when whole;
//                                              exit 1 with what is half-done otherwise
//
// WORK_DIR starts as a copy of FIXTURE_DIR. Paths: save, delete_item, delete_folder, insert,
// label_set, save_as, backup, restore, import, paste, upgrade.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <map>

#include "data/backup/voArchiveRules.h"
#include "data/backup/voBackupEngine.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/db/voLegacyImport.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/db/voUpgradeCopy.h"
#include "data/folders/voFolderStore.h"
#include "data/items/voCopiedRecord.h"
#include "data/items/voItemRowset.h"
#include "data/labels/voLabelSets.h"
#include "base/voProgress.h"

namespace {

constexpr int FolderItems = 20000;   // in the folder that is deleted or renumbered
constexpr int EditedItems = 300;     // saved or deleted one by one
constexpr int Pictures = 40;
constexpr int PicturesPerItem = 2;
constexpr int LabelSets = 60;
constexpr int Pastes = 40;
constexpr int PastedPictures = 200;  // picture rows each pasted item brings

QString Main(const QString& dir) { return dir + QStringLiteral("/Arcavo.avdb"); }
// A file in the layout a new file had before the upgrade steps existed.
QString Older(const QString& dir) { return dir + QStringLiteral("/Older.avdb"); }

[[noreturn]] void Die(const QString& what) {
  std::fprintf(stderr, "%s\n", qPrintable(what));
  std::exit(2);
}

QSqlQuery Exec(TDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db.Connection());
  query.prepare(sql);
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) Die(query.lastError().text() + QStringLiteral(" in ") + sql);
  return query;
}

qint64 Scalar(TDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query = Exec(db, sql, values);
  return query.next() ? query.value(0).toLongLong() : -1;
}

void Open(TDatabase& db, const QString& path) {
  if (!QFile::exists(path)) Die(QStringLiteral("missing: ") + path);
  if (!db.Connect(path, TDatabase::TMissingFile::Refuse)) Die(db.LastError());
}

// "ok" or what integrity_check says.
QString Integrity(TDatabase& db) {
  QSqlQuery query(db.Connection());
  if (!query.exec(QStringLiteral("PRAGMA integrity_check"))) return query.lastError().text();
  QStringList lines;
  while (query.next()) lines << query.value(0).toString();
  return lines.join(QLatin1Char('\n'));
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- prepare -------------------------------------------------------------------------------

void Prepare(const QString& dir) {
  QDir().mkpath(dir + QStringLiteral("/pictures"));
  QString error;
  if (!CreateCurrentDatabase(Main(dir), &error)) Die(error);
  TDatabase db;
  Open(db, Main(dir));
  Exec(db, QStringLiteral("BEGIN"));
  // Folder 1: items edited and deleted one by one, each with picture rows. Folder 2: the big
  // folder that is deleted or renumbered whole.
  Exec(db, QStringLiteral("INSERT INTO Folders (FFOLDERKEY, FFOLDER) VALUES (1, 'Edited'), (2, 'Big')"));
  for (int k = 1; k <= EditedItems; ++k) {
    Exec(db, QStringLiteral("INSERT INTO Items (FItemKey, FRecordNumber, FItemFolderKey, FItem, FSerialNumber) "
                            "VALUES (?, ?, 1, 'old', 'old')"), {k, k});
    for (int p = 0; p < PicturesPerItem; ++p)
      Exec(db, QStringLiteral("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (1, ?, ?)"),
           {k, QStringLiteral("%1/pictures/p%2.jpg").arg(dir).arg((k * PicturesPerItem + p) % Pictures)});
  }
  for (int k = 1; k <= FolderItems; ++k) {
    const qint64 key = EditedItems + k;
    Exec(db, QStringLiteral("INSERT INTO Items (FItemKey, FRecordNumber, FItemFolderKey, FItem) VALUES (?, ?, 2, ?)"),
         {key, k, QStringLiteral("Item %1 with a longer description to fill the pages").arg(k)});
    Exec(db, QStringLiteral("INSERT INTO Images (FItemFolderKey, FItemKey, FImage) VALUES (2, ?, 'x.jpg')"), {key});
  }
  Exec(db, QStringLiteral("COMMIT"));
  for (int p = 0; p < Pictures; ++p) {
    QFile file(QStringLiteral("%1/pictures/p%2.jpg").arg(dir).arg(p));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(64 * 1024, char('a' + p % 26))) != 64 * 1024)
      Die(QStringLiteral("cannot write a picture"));
  }
  // The backup the restore path extracts: the same database with one folder more, and the
  // pictures with other bytes.
  const QString archive = dir + QStringLiteral("/backup.zip");
  {
    // Under the same name as the database it is restored over.
    const QString newer = dir + QStringLiteral("/newer/Arcavo.avdb");
    QDir().mkpath(dir + QStringLiteral("/newer"));
    TDatabase copy;
    if (!db.CopyTo(newer)) Die(db.LastError());
    Open(copy, newer);
    Exec(copy, QStringLiteral("INSERT INTO Folders (FFOLDERKEY, FFOLDER) VALUES (3, 'Restored')"));
    for (int p = 0; p < Pictures; ++p) {
      QFile file(QStringLiteral("%1/pictures/p%2.jpg").arg(dir).arg(p));
      if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(64 * 1024, 'R')) != 64 * 1024) Die("cannot write");
    }
    TProgress progress;
    const TBackupResult made = TBackupEngine::Backup(copy, archive, progress);
    if (made.Outcome != TBackupResult::TOutcome::Done) Die(made.Reason);
    copy.Close();
    QDir(dir + QStringLiteral("/newer")).removeRecursively();
    for (int p = 0; p < Pictures; ++p) {
      QFile file(QStringLiteral("%1/pictures/p%2.jpg").arg(dir).arg(p));
      if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(64 * 1024, char('a' + p % 26))) != 64 * 1024)
        Die("cannot write");
    }
  }
  // A file of the first layout with as many items, for the upgrade.
  {
    TdbCreator creator = MakeDatabaseCreator(Older(dir));
    if (!creator.CreateDatabase()) Die(creator.LastError());
    TDatabase older;
    Open(older, Older(dir));
    Exec(older, QStringLiteral("BEGIN"));
    Exec(older, QStringLiteral("INSERT INTO Folders (FFOLDERKEY, FFOLDER) VALUES (1, 'Old')"));
    for (int k = 1; k <= FolderItems; ++k)
      Exec(older, QStringLiteral("INSERT INTO Items (FRecordNumber, FItemFolderKey, FItem) VALUES (?, 1, ?)"),
           {k, QStringLiteral("Item %1 with a longer description to fill the pages").arg(k)});
    Exec(older, QStringLiteral("COMMIT"));
  }
  // An older backup where the backup path writes its new one.
  if (!QFile::copy(archive, dir + QStringLiteral("/out.zip"))) Die(QStringLiteral("cannot copy the archive"));
}

// --- the write paths -------------------------------------------------------------------------

void Require(const TItemResult& result, const char* what) {
  if (!result) Die(QStringLiteral("%1: %2").arg(QLatin1String(what), result.Message));
}

void Run(const QString& path, const QString& dir, const QString& mdb) {
  TDatabase db;
  Open(db, Main(dir));
  TProgress progress;
  // The script waits for this line before it starts the clock of its kill, so the random
  // moment falls inside the write itself, not in the start-up.
  std::printf("begin\n");
  std::fflush(stdout);
  QElapsedTimer clock;
  clock.start();
  if (path == u"save") {
    // Two fields changed in each save: a record with one new and one old is torn.
    TItemRowset rowset(db);
    Require(rowset.OpenFolder(1), "open");
    for (int k = 0; k < EditedItems; ++k) {
      if (!rowset.LocateKey(k + 1)) Die(QStringLiteral("no item %1").arg(k + 1));
      Require(rowset.EditRecord(), "edit");
      Require(rowset.SetFieldText(QStringLiteral("FItem"), QStringLiteral("new")), "item");
      Require(rowset.SetFieldText(QStringLiteral("FSerialNumber"), QStringLiteral("new")), "serial");
      Require(rowset.SaveRecord(), "save");
    }
  } else if (path == u"delete_item") {
    TItemRowset rowset(db);
    Require(rowset.OpenFolder(1), "open");
    for (int k = 0; k < EditedItems; ++k) Require(rowset.DeleteRecord(), "delete");
  } else if (path == u"delete_folder") {
    TFolderStore folders(db);
    if (!folders.DeleteFolder(2)) Die(folders.LastError());
  } else if (path == u"insert") {
    TItemRowset rowset(db);
    Require(rowset.OpenFolder(2), "open");
    Require(rowset.RenumberFrom(1), "renumber");
  } else if (path == u"label_set") {
    QStringList captions;
    for (int k = 1; k <= 28; ++k) captions << QStringLiteral("Caption %1").arg(k);
    for (int s = 1; s <= LabelSets; ++s) {
      const TLabelSetWrite stored =
          StoreCustomLabelSet(db.Connection(), QStringLiteral("Set %1").arg(s), captions, false, 1);
      if (!stored.Ok) Die(stored.Error);
    }
  } else if (path == u"save_as") {
    if (!db.CopyTo(dir + QStringLiteral("/Copy.avdb"))) Die(db.LastError());
  } else if (path == u"backup") {
    const TBackupResult made = TBackupEngine::Backup(db, dir + QStringLiteral("/out.zip"), progress);
    if (made.Outcome != TBackupResult::TOutcome::Done) Die(made.Reason);
  } else if (path == u"restore") {
    db.Close();
    QList<TArchiveEntry> entries;
    if (!CheckBackupArchive(dir + QStringLiteral("/backup.zip"), &entries).IsValid()) Die("bad archive");
    TRestoreRequest request;
    request.ArchivePath = dir + QStringLiteral("/backup.zip");
    request.DatabaseFolder = dir;
    request.ImagesFolder = dir + QStringLiteral("/pictures");
    for (const TArchiveEntry& entry : entries) {
      if (IsDatabaseEntry(entry.Name)) request.DatabaseEntry = entry.Name;
      else request.PictureEntries << entry.Name;
    }
    const TRestoreResult restored = TBackupEngine::Restore(request, progress);
    if (restored.Outcome != TRestoreResult::TOutcome::Done) Die(restored.Reason);
  } else if (path == u"paste") {
    // Copy an item, and paste it again and again with many pictures, as the item screen does.
    TItemRowset rowset(db);
    Require(rowset.OpenFolder(1), "open");
    const TCopiedRecord copied = CopyOfRecord(rowset.CurrentRecord());
    QStringList pictures;
    for (int p = 0; p < PastedPictures; ++p) pictures << QStringLiteral("%1/pictures/p%2.jpg").arg(dir).arg(p % Pictures);
    for (int k = 0; k < Pastes; ++k) {
      rowset.AddRecord();
      for (const auto& [column, value] : copied.Values) (void)rowset.SetFieldValue(column, value);
      Require(rowset.SaveRecordWith([&](qint64 itemKey) {
        return AddPictureRows(db.Connection(), itemKey, 1, pictures);
      }), "paste");
    }
  } else if (path == u"upgrade") {
    db.Close();
    TDatabase older;
    Open(older, Older(dir));
    QString copyPath, error;
    if (!KeepPreUpgradeCopy(older, ReadSchemaVersion(older.Connection()), &copyPath, &error)) Die(error);
    TSchemaUpgrade upgrade(older.Connection());
    if (!upgrade.UpgradeDatabase()) Die(upgrade.LastError());
  } else if (path == u"import") {
    db.Close();
    TLegacyImport import;
    const TImportResult imported = import.Import(mdb, dir + QStringLiteral("/Imported.avdb"), progress);
    if (imported.Outcome != TImportOutcome::Imported) Die(imported.Reason);
  } else {
    Die(QStringLiteral("unknown path ") + path);
  }
  std::printf("done %lld\n", static_cast<long long>(clock.elapsed()));
}

// --- the checks ------------------------------------------------------------------------------

// Exit 1 with the reason.
[[noreturn]] void HalfDone(const QString& what) {
  std::printf("HALF-DONE: %s\n", qPrintable(what));
  std::exit(1);
}

void Say(const char* state) {
  std::printf("%s\n", state);
  std::exit(0);
}

// A database file that opens, passes integrity_check and has the program's tables.
void CheckWhole(TDatabase& db, const QString& file) {
  Open(db, file);
  const QString integrity = Integrity(db);
  if (integrity != u"ok") HalfDone(file + QStringLiteral(": ") + integrity);
}

// Work done in many small units: none, all, or some of them.
const char* Tally(qint64 done, qint64 total) { return done == 0 ? "old" : done == total ? "new" : "between"; }

void Check(const QString& path, const QString& dir) {
  TDatabase db;
  if (path == u"save_as") {
    // The copy is there whole or not at all; the source is untouched.
    const QString copy = dir + QStringLiteral("/Copy.avdb");
    if (!QFile::exists(copy)) Say("old");
    CheckWhole(db, copy);
    if (Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Items")) != EditedItems + FolderItems)
      HalfDone(QStringLiteral("the copy lacks items"));
    Say("new");
  }
  if (path == u"import") {
    const QString target = dir + QStringLiteral("/Imported.avdb");
    if (!QFile::exists(target)) Say("old");
    CheckWhole(db, target);
    if (Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Folders")) <= 0) HalfDone(QStringLiteral("no folders imported"));
    Say("new");
  }
  if (path == u"backup") {
    // The older archive stays until the new one is whole.
    const QString archive = dir + QStringLiteral("/out.zip");
    if (!QFile::exists(archive)) HalfDone(QStringLiteral("the older archive is gone"));
    QList<TArchiveEntry> entries;
    const TArchiveCheck check = CheckBackupArchive(archive, &entries);
    if (!check.IsValid()) HalfDone(QStringLiteral("the archive is not whole: ") + check.Reason);
    if (entries.size() != Pictures + 1) HalfDone(QStringLiteral("%1 entries").arg(entries.size()));
    Say(FileBytes(archive) == FileBytes(dir + QStringLiteral("/backup.zip")) ? "old" : "new");
  }

  if (path == u"upgrade") {
    // The copy kept before the upgrade is whole when it is there; the file is in the older
    // layout or the current one, with every item.
    const QString copy = PreUpgradeCopyPath(Older(dir), 0);
    if (QFile::exists(copy)) {
      TDatabase kept;
      CheckWhole(kept, copy);
      if (Scalar(kept, QStringLiteral("SELECT COUNT(*) FROM Items")) != FolderItems) HalfDone(QStringLiteral("the kept copy lacks items"));
    }
    CheckWhole(db, Older(dir));
    if (Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Items")) != FolderItems) HalfDone(QStringLiteral("items lost"));
    const int version = ReadSchemaVersion(db.Connection());
    const bool labels = TableExists(db.Connection(), QStringLiteral("CustomLabels"));
    if (version == 0 && !labels) Say("old");
    if (version == CurrentSchemaVersion && labels) Say("new");
    HalfDone(QStringLiteral("layout %1, label table %2").arg(version).arg(labels));
  }

  CheckWhole(db, Main(dir));
  if (path == u"paste") {
    // Every pasted item has all its picture rows.
    const qint64 pasted = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Items WHERE FItemKey > ?"), {EditedItems + FolderItems});
    const qint64 short_ = Scalar(db, QStringLiteral(
        "SELECT COUNT(*) FROM Items i WHERE FItemKey > ? AND "
        "(SELECT COUNT(*) FROM Images m WHERE m.FItemKey = i.FItemKey) <> ?"), {EditedItems + FolderItems, PastedPictures});
    const qint64 orphans = Scalar(db, QStringLiteral(
        "SELECT COUNT(*) FROM Images WHERE FItemKey NOT IN (SELECT FItemKey FROM Items)"));
    if (short_ || orphans) HalfDone(QStringLiteral("%1 pasted items without all their pictures, %2 picture rows without an item").arg(short_).arg(orphans));
    Say(Tally(pasted, Pastes));
  }
  if (path == u"save") {
    const qint64 torn = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Items WHERE FItemFolderKey = 1 AND FItem <> FSerialNumber"));
    if (torn != 0) HalfDone(QStringLiteral("%1 records saved in part").arg(torn));
    Say(Tally(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Items WHERE FItem = 'new'")), EditedItems));
  }
  if (path == u"delete_item") {
    const qint64 orphans = Scalar(db, QStringLiteral(
        "SELECT COUNT(*) FROM Images WHERE FItemFolderKey = 1 AND FItemKey NOT IN (SELECT FItemKey FROM Items)"));
    const qint64 bare = Scalar(db, QStringLiteral(
        "SELECT COUNT(*) FROM Items i WHERE FItemFolderKey = 1 AND "
        "(SELECT COUNT(*) FROM Images m WHERE m.FItemKey = i.FItemKey) <> ?"), {PicturesPerItem});
    if (orphans || bare) HalfDone(QStringLiteral("%1 picture rows without their item, %2 items without theirs").arg(orphans).arg(bare));
    const qint64 left = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Items WHERE FItemFolderKey = 1"));
    Say(Tally(EditedItems - left, EditedItems));
  }
  if (path == u"delete_folder") {
    const qint64 folder = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Folders WHERE FFOLDERKEY = 2"));
    const qint64 items = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Items WHERE FItemFolderKey = 2"));
    const qint64 images = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Images WHERE FItemFolderKey = 2"));
    if (folder == 1 && items == FolderItems && images == FolderItems) Say("old");
    if (folder == 0 && items == 0 && images == 0) Say("new");
    HalfDone(QStringLiteral("folder rows %1, items %2, picture rows %3").arg(folder).arg(items).arg(images));
  }
  if (path == u"insert") {
    const qint64 shifted = Scalar(db, QStringLiteral(
        "SELECT COUNT(*) FROM Items WHERE FItemFolderKey = 2 AND FRecordNumber = FItemKey - ? + 1"), {EditedItems});
    const qint64 same = Scalar(db, QStringLiteral(
        "SELECT COUNT(*) FROM Items WHERE FItemFolderKey = 2 AND FRecordNumber = FItemKey - ?"), {EditedItems});
    if (same == FolderItems) Say("old");
    if (shifted == FolderItems) Say("new");
    HalfDone(QStringLiteral("%1 items renumbered, %2 not").arg(shifted).arg(same));
  }
  if (path == u"label_set") {
    // The folder names the newest set stored, and every stored set has all its captions.
    const qint64 sets = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM CustomLabels"));
    const qint64 whole = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM CustomLabels WHERE FL28 = 'Caption 28'"));
    if (whole != sets) HalfDone(QStringLiteral("%1 of %2 sets without all captions").arg(sets - whole).arg(sets));
    QSqlQuery named = Exec(db, QStringLiteral("SELECT FCollectionOf FROM Folders WHERE FFOLDERKEY = 1"));
    const QString name = named.next() ? named.value(0).toString() : QString();
    const QString expected = sets ? QStringLiteral("Set %1").arg(sets) : QString();
    if (name != expected) HalfDone(QStringLiteral("%1 sets stored, the folder names \"%2\"").arg(sets).arg(name));
    Say(Tally(sets, LabelSets));
  }
  if (path == u"restore") {
    // The database is the older or the restored one, each whole; each picture is the older
    // or the restored file, never a piece.
    const qint64 restored = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Folders WHERE FFOLDERKEY = 3"));
    int newer = 0;
    for (int p = 0; p < Pictures; ++p) {
      const QByteArray bytes = FileBytes(QStringLiteral("%1/pictures/p%2.jpg").arg(dir).arg(p));
      if (bytes == QByteArray(64 * 1024, 'R')) ++newer;
      else if (bytes != QByteArray(64 * 1024, char('a' + p % 26))) HalfDone(QStringLiteral("picture p%1 is neither").arg(p));
    }
    if (restored == 0 && newer == 0) Say("old");
    if (restored == 1 && newer == Pictures) Say("new");
    Say("between");  // pictures are restored one file at a time
  }
  Die(QStringLiteral("unknown path ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() >= 3 && args[1] == u"prepare") Prepare(args[2]);
  else if (args.size() >= 5 && args[1] == u"run") Run(args[2], args[3], args[4]);
  else if (args.size() >= 4 && args[1] == u"check") Check(args[2], args[3]);
  else Die(QStringLiteral("usage: kill_driver prepare DIR | run PATH DIR MDB | check PATH DIR"));
  return 0;
}
