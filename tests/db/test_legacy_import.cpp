// Bringing the earlier edition's Jet databases over: the reader process, what arrives, what
// is refused, and the commands that offer it.
#include <sys/stat.h>
#include <csignal>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cmath>

#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "db/DbFiles.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "screens/database/voDatabaseFile.h"
#include "data/db/voJetFile.h"
#include "data/db/voLegacyImport.h"
#include "data/db/voSchemaUpgrade.h"
#include "screens/database/voLocationAndName.h"
#include "screens/database/voQuickStart.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

namespace {

QString Legacy(const QString& name) { return QStringLiteral(ARCAVO_TEST_DATA "/legacy/") + name; }

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A copy the test may damage, in the test's folder.
QString CopyOf(const TTempFolder& temp, const QString& name, const QString& as = {}) {
  const QString path = temp.File(as.isEmpty() ? name : as);
  QFile::remove(path);
  EXPECT_TRUE(QFile::copy(Legacy(name), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

TEST(JetFile, DatesConvertFromTheRawDayCountForEveryYearJetHolds) {
  const struct {
    double Days;
    const char* Iso;  // null: refused
  } cases[] = {
      {0.0, "1899-12-30"},
      {40299.0, "2010-05-01"},
      {36950.60434027778, "2001-02-28 14:30:15"},
      {-371.0, "1898-12-24"},
      {-1.25, "1899-12-29 06:00:00"},  // before the origin the fraction still counts forward
      {-657434.0, "0100-01-01"},
      {2958465.0, "9999-12-31"},
      {2958465.99999, "9999-12-31 23:59:59"},
      {1.9999999999, "1900-01-01"},  // rounds up to the next midnight
      {-657435.0, nullptr},
      {2958466.0, nullptr},
      {NAN, nullptr},
  };
  for (const auto& c : cases) {
    bool ok = false;
    const QString iso = JetDateToIso(c.Days, &ok);
    EXPECT_EQ(ok, c.Iso != nullptr) << c.Days;
    EXPECT_EQ(iso, c.Iso ? QString::fromLatin1(c.Iso) : QString()) << c.Days;
  }
}

TEST(JetFile, TheHeaderIsJudgedBeforeAnyReaderSeesTheFile) {
  TTempFolder temp;
  const QByteArray current = FileBytes(Legacy("legacy-current.mdb"));
  WriteBytes(temp.File("empty.mdb"), QByteArray());
  WriteBytes(temp.File("text.mdb"), QByteArray("Standard Jet DB, or so it says\n").repeated(200));
  WriteBytes(temp.File("cut.mdb"), current.left(current.size() - 100));
  WriteBytes(temp.File("short.mdb"), current.left(4096));
  const struct {
    QString Path;
    TJetHeaderCheck Check;
  } cases[] = {
      {Legacy("legacy-current.mdb"), TJetHeaderCheck::Usable},
      {Legacy("other-program-V1997.mdb"), TJetHeaderCheck::Usable},
      {Legacy("empty-V2000.mdb"), TJetHeaderCheck::Usable},
      {Legacy("password-V2000.mdb"), TJetHeaderCheck::PasswordProtected},
      {temp.File("empty.mdb"), TJetHeaderCheck::NotJet},
      {temp.File("text.mdb"), TJetHeaderCheck::NotJet},
      {temp.File("missing.mdb"), TJetHeaderCheck::NotJet},
      {temp.File("cut.mdb"), TJetHeaderCheck::Damaged},
      {temp.File("short.mdb"), TJetHeaderCheck::Damaged},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckJetHeader(c.Path).Check, c.Check) << c.Path.toStdString();
}

class LegacyImport : public ::testing::Test {
protected:
  TImportResult Run(const QString& mdb, TLegacyImport importer = TLegacyImport()) {
    TProgress progress;
    return importer.Import(mdb, Temp.File("out.avdb"), progress);
  }
  TTempFolder Temp;
};

TEST_F(LegacyImport, EachTestFileGivesWhatItsReadmeSays) {
  const struct {
    const char* Name;
    TImportOutcome Outcome;
    TImportCounts Counts;
  } cases[] = {
      {"legacy-current.mdb", TImportOutcome::Imported, {4, 18, 4, 4, 1}},
      {"legacy-old-layout.mdb", TImportOutcome::Imported, {2, 6, 0, 1, 0}},
      {"legacy-extra-table.mdb", TImportOutcome::NotOurs, {}},
      {"other-program-V2000.mdb", TImportOutcome::NotOurs, {}},
      {"other-program-V1997.mdb", TImportOutcome::NotOurs, {}},
      {"empty-V2000.mdb", TImportOutcome::NotOurs, {}},
      {"password-V2000.mdb", TImportOutcome::PasswordProtected, {}},
  };
  for (const auto& c : cases) {
    const QString source = CopyOf(Temp, c.Name);
    const QByteArray before = FileBytes(source);
    const TImportResult result = Run(source);
    EXPECT_EQ(result.Outcome, c.Outcome) << c.Name << ": " << result.Reason.toStdString();
    EXPECT_EQ(FileBytes(source), before) << c.Name << " was written into";
    QStringList expected{c.Name};
    if (c.Outcome == TImportOutcome::Imported) expected << "out.avdb";
    expected.sort();
    EXPECT_EQ(FilesIn(Temp.Path()), expected) << c.Name;
    if (c.Outcome == TImportOutcome::Imported) {
      const TImportCounts& n = result.Counts;
      EXPECT_EQ((QList<qint64>{n.Folders, n.Items, n.Pictures, n.Contacts, n.LabelSets}),
                (QList<qint64>{c.Counts.Folders, c.Counts.Items, c.Counts.Pictures, c.Counts.Contacts,
                               c.Counts.LabelSets}))
          << c.Name;
    }
    QFile::remove(Temp.File("out.avdb"));
    QFile::remove(source);
  }
}

TEST_F(LegacyImport, TheOldestLayoutArrivesInTheCurrentOne) {
  ASSERT_EQ(Run(Legacy("legacy-old-layout.mdb")).Outcome, TImportOutcome::Imported);
  TSqliteFile file(Temp.File("out.avdb"));
  EXPECT_EQ(file.Tables(), (QStringList{"AddBook", "CustomLabels", "Folders", "Images", "Items"}));
  EXPECT_EQ(file.ColumnCount("Folders"), 33);
  EXPECT_EQ(file.DeclaredType("Items", "FItem"), "Text(255)");
  EXPECT_EQ(file.DeclaredType("Items", "FState"), "Text(25)");
  EXPECT_EQ(file.DeclaredType("AddBook", "FADDR1"), "Text(255)");
  EXPECT_EQ(file.DeclaredType("AddBook", "FLNAME"), "Text(35)");
  EXPECT_EQ(file.Value("PRAGMA user_version").toInt(), CurrentSchemaVersion);
  // Folders made before the later columns read them as empty; null record numbers stay null.
  EXPECT_EQ(file.Column("SELECT FFOLDER || '|' || ifnull(FCollectionOf, 'null') || '|' || ifnull(column1, 'null') "
                        "FROM Folders ORDER BY FFOLDERKEY"),
            (QStringList{"Beer Cans|null|null", "Dolls|null|null"}));
  EXPECT_EQ(file.Value("SELECT count(*) FROM Items WHERE FRecordNumber IS NULL").toInt(), 5);
  EXPECT_EQ(file.Column("SELECT FItem || '/' || FState FROM Items WHERE FItemKey = 1"), QStringList{"Can 1/TX"});
}

// One table of mdb-export's CSV: the header's column names and the rows, each cell with
// whether it was quoted (mdb-export leaves nulls and numbers unquoted).
struct TCsvCell {
  QString Text;
  bool Quoted = false;
};
struct TCsvTable {
  QStringList Columns;
  QList<QList<TCsvCell>> Rows;
};

TCsvTable ParseCsv(const QString& text) {
  TCsvTable table;
  QList<TCsvCell> row;
  TCsvCell cell;
  bool inQuotes = false, header = true;
  const auto endCell = [&] {
    row << cell;
    cell = {};
  };
  const auto endRow = [&] {
    endCell();
    if (header) {
      for (const TCsvCell& c : row) table.Columns << c.Text;
      header = false;
    } else {
      table.Rows << row;
    }
    row.clear();
  };
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (inQuotes) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell.Text += '"';
        ++i;
      } else if (ch == '"') {
        inQuotes = false;
      } else {
        cell.Text += ch;
      }
    } else if (ch == '"') {
      inQuotes = cell.Quoted = true;
    } else if (ch == ',') {
      endCell();
    } else if (ch == '\n') {
      endRow();
    } else {
      cell.Text += ch;
    }
  }
  if (!row.isEmpty() || !cell.Text.isEmpty()) endRow();
  return table;
}

TEST_F(LegacyImport, EveryValueOfTheCurrentLayoutArrivesAsTheJetReaderPrintsIt) {
  const QString source = Legacy("legacy-current.mdb");
  ASSERT_EQ(Run(source).Outcome, TImportOutcome::Imported);
  TSqliteFile file(Temp.File("out.avdb"));
  const struct {
    const char* Table;
    const char* Key;
  } tables[] = {{"Folders", "FFOLDERKEY"}, {"Items", "FItemKey"}, {"Images", "FImageKey"},
                {"AddBook", "FKEY"},       {"CustomLabels", "FCollectibles"}};
  int compared = 0, earlyDates = 0;
  for (const auto& t : tables) {
    QProcess exporter;
    exporter.start(QStringLiteral("mdb-export"),
                   {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), source, QLatin1String(t.Table)});
    ASSERT_TRUE(exporter.waitForFinished(30000)) << "mdb-export (package mdbtools) is needed for this test";
    ASSERT_EQ(exporter.exitCode(), 0);
    const TCsvTable csv = ParseCsv(QString::fromUtf8(exporter.readAllStandardOutput()));
    const int keyAt = csv.Columns.indexOf(QLatin1String(t.Key));
    ASSERT_GE(keyAt, 0) << t.Table;
    EXPECT_EQ(file.Value(QStringLiteral("SELECT count(*) FROM %1").arg(t.Table)).toInt(), csv.Rows.size()) << t.Table;
    for (const QList<TCsvCell>& row : csv.Rows) {
      ASSERT_EQ(row.size(), csv.Columns.size()) << t.Table;
      QSqlQuery query(file.Db());
      query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.Table, t.Key));
      query.addBindValue(row[keyAt].Text.trimmed());
      ASSERT_TRUE(query.exec() && query.next()) << t.Table << " " << row[keyAt].Text.toStdString();
      for (int c = 0; c < csv.Columns.size(); ++c) {
        const QString column = csv.Columns[c];
        const QVariant ours = query.value(column);
        const QString type = file.DeclaredType(t.Table, column);
        const TCsvCell& jet = row[c];
        const std::string where = std::string(t.Table) + "." + column.toStdString() + " of " + row[keyAt].Text.toStdString();
        ++compared;
        if (!jet.Quoted && jet.Text.isEmpty()) {
          // The reader prints NULL and "" alike.
          EXPECT_TRUE(ours.isNull() || ours.toString().isEmpty()) << where;
        } else if (type.startsWith("Character")) {
          QString padded = jet.Text;
          while (padded.endsWith(' ')) padded.chop(1);
          EXPECT_EQ(ours.toString(), padded) << where;
        } else if (type.startsWith("Text") || type == "LongText") {
          EXPECT_EQ(ours.toString(), jet.Text) << where;
        } else if (type == "DOUBLE") {
          const double expected = jet.Text.toDouble();
          EXPECT_NEAR(ours.toDouble(), expected, std::fabs(expected) * 1e-15) << where;
        } else if (type == "Date" || type == "DateTime") {
          // The reader's own conversion garbles years before 1900; those are checked below.
          if (ours.toString() < "1900") {
            ++earlyDates;
            continue;
          }
          QString expected = jet.Text;
          if (expected.endsWith(" 00:00:00")) expected.chop(9);
          EXPECT_EQ(ours.toString(), expected) << where;
        } else {
          EXPECT_EQ(ours.toLongLong(), jet.Text.toLongLong()) << where;
          EXPECT_EQ(ours.typeId(), QMetaType::LongLong) << where;
        }
      }
    }
  }
  EXPECT_GT(compared, 700);
  EXPECT_EQ(earlyDates, 1);
  EXPECT_EQ(file.Column("SELECT FDateAcquired FROM Items WHERE substr(FDateAcquired, 1, 4) < '1900'"), QStringList{"1898-12-24"});
  // Nulls are kept as nulls where the reader cannot tell them from empty text.
  EXPECT_EQ(file.Value("SELECT count(*) FROM Items WHERE FRecordNumber IS NULL").toInt(), 1);
  EXPECT_GT(file.Value("SELECT max(length(FComments)) FROM Items").toInt(), 20000);
  EXPECT_EQ(file.Value("SELECT seq FROM sqlite_sequence WHERE name = 'Items'").toInt(), 18);
}

// Broken copies of a good file, made here: each ends in a clear refusal, in time, with no file
// left behind.
TEST_F(LegacyImport, BrokenFilesEndInAClearMessageWithNothingLeftBehind) {
  const QByteArray good = FileBytes(Legacy("legacy-current.mdb"));
  const int page = 4096;
  const auto zeroPages = [&](int first, int count) {
    QByteArray bytes = good;
    bytes.replace(first * page, count * page, QByteArray(count * page, '\0'));
    return bytes;
  };
  const auto flip = [&](int at) {
    QByteArray bytes = good;
    bytes[at] = char(bytes[at] ^ 0xff);
    return bytes;
  };
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"cut-mid-page.mdb", good.left(good.size() / 2 + 100)},
      {"cut-at-page.mdb", good.left(8 * page)},
      {"zero-catalog.mdb", zeroPages(2, 1)},
      {"zero-tail.mdb", zeroPages(6, good.size() / page - 6)},
      {"flipped-catalog-definition.mdb", flip(2 * page + 60)},
      {"flipped-catalog-page-type.mdb", flip(14 * page)},
      {"flipped-table-name.mdb", flip(14 * page + 2135)},
  };
  const int limit = 20000;
  for (const auto& c : cases) {
    const QString path = Temp.File(c.Name);
    WriteBytes(path, c.Bytes);
    TLegacyImport importer;
    importer.SetTimeLimit(limit);
    QElapsedTimer clock;
    clock.start();
    const TImportResult result = Run(path, importer);
    EXPECT_LT(clock.elapsed(), limit + 5000) << c.Name;
    EXPECT_NE(result.Outcome, TImportOutcome::Imported) << c.Name;
    if (result.Outcome != TImportOutcome::NotOurs) {
      EXPECT_FALSE(result.Reason.isEmpty()) << c.Name;
    }
    EXPECT_EQ(FilesIn(Temp.Path()), QStringList{c.Name}) << c.Name;
    QFile::remove(path);
  }
}

// A reader that hangs, crashes or leaves half a file is stopped and cleaned up after.
TEST_F(LegacyImport, AReaderThatHangsOrCrashesIsStoppedAndItsFileRemoved) {
  const struct {
    const char* Name;
    const char* Script;
  } cases[] = {
      {"hangs", "printf 'total 10\\n'; echo partial > \"$2\"; exec sleep 30\n"},
      {"goes quiet", "printf 'total 10\\nstep 5\\n'; echo partial > \"$2\"; exec sleep 30\n"},
      {"crashes", "echo partial > \"$2\"; kill -SEGV $$\n"},
      {"fails without a word", "echo partial > \"$2\"; exit 4\n"},
      {"claims success but says nothing", "echo partial > \"$2\"; exit 0\n"},
  };
  const QString source = CopyOf(Temp, "legacy-current.mdb", "source.mdb");
  for (const auto& c : cases) {
    const QString script = Temp.File("reader.sh");
    WriteBytes(script, QByteArray("#!/bin/sh\n") + c.Script);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TLegacyImport importer(script);
    importer.SetTimeLimit(1500);
    importer.SetStallLimit(800);
    QElapsedTimer clock;
    clock.start();
    const TImportResult result = Run(source, importer);
    EXPECT_LT(clock.elapsed(), 5000) << c.Name;
    EXPECT_EQ(result.Outcome, TImportOutcome::Damaged) << c.Name;
    EXPECT_FALSE(result.Reason.isEmpty()) << c.Name;
    EXPECT_EQ(FilesIn(Temp.Path()), (QStringList{"reader.sh", "source.mdb"})) << c.Name;
  }
}

TEST_F(LegacyImport, CancelLeavesNothingBehindAndKeepsAnExistingTarget) {
  WriteBytes(Temp.File("out.avdb"), "kept");
  TProgress progress;
  progress.CancelAtStep(1);
  const TImportResult result = TLegacyImport().Import(Legacy("legacy-current.mdb"), Temp.File("out.avdb"), progress);
  EXPECT_EQ(result.Outcome, TImportOutcome::Cancelled);
  EXPECT_EQ(FilesIn(Temp.Path()), QStringList{"out.avdb"});
  EXPECT_EQ(FileBytes(Temp.File("out.avdb")), "kept");
}

// A key twice, or a key read as empty from a damaged column definition, is a damaged file, not
// a failure to write the new one.
TEST_F(LegacyImport, BrokenKeysAreReportedAsDamage) {
  const QByteArray good = FileBytes(Legacy("legacy-current.mdb"));
  // The second folder row on the Folders data page (page 39, row at 3574): its key, 2, made 1.
  const qsizetype folderKey = 39 * 4096 + 3574 + 2;
  ASSERT_EQ(qFromLittleEndian<qint32>(good.constData() + folderKey), 2);
  QByteArray twice = good;
  qToLittleEndian<qint32>(1, twice.data() + folderKey);
  // CustomLabels' definition (page 36): its first column, the key, is a text column whose
  // place among the row's variable columns (bytes 82-83) is 0; made 3072, past any row's.
  const qsizetype keyColumn = 36 * 4096 + 75;
  ASSERT_EQ(good[keyColumn], char(0x0a));
  ASSERT_EQ(qFromLittleEndian<quint16>(good.constData() + keyColumn + 7), 0);
  QByteArray keyless = good;
  qToLittleEndian<quint16>(3072, keyless.data() + keyColumn + 7);
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Table;
  } cases[] = {{"twice.mdb", twice, "Folders"}, {"keyless.mdb", keyless, "CustomLabels"}};
  for (const auto& c : cases) {
    const QString path = Temp.File(c.Name);
    WriteBytes(path, c.Bytes);
    const TImportResult result = Run(path);
    EXPECT_EQ(result.Outcome, TImportOutcome::Damaged) << c.Name << ": " << result.Reason.toStdString();
    EXPECT_TRUE(result.Reason.contains(c.Table)) << c.Name << ": " << result.Reason.toStdString();
    EXPECT_EQ(QDir(Temp.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.Name});
    QFile::remove(path);
  }
}

// A table's page map (which pages hold its rows) as the reader finds it through the row
// pointer in the table's definition. A pointer to an empty row slot left the reader with no
// map at all, which it followed into a null pointer and crashed the reader; a map too short
// to name a page read as an empty table, so its rows were left out without a word.
TEST_F(LegacyImport, DamagedPageMapsAreReportedAsDamageWithoutACrash) {
  const QByteArray good = FileBytes(Legacy("legacy-current.mdb"));
  constexpr qsizetype page = 4096;
  // In a Jet 4 table definition: the row count at byte 16, the page map's row pointer at 55
  // (row number in the low byte, page above it). A data page's row offsets start at byte 14.
  const auto pointerAt = [](qsizetype definition) { return definition * page + 55; };
  const auto mapOf = [&](qsizetype definition) {
    const quint32 pointer = qFromLittleEndian<quint32>(good.constData() + pointerAt(definition));
    return std::pair<qsizetype, int>(pointer >> 8, int(pointer & 0xff));
  };
  // Page 2 defines the list of tables, page 24 AddBook; both maps are row 0 of their page,
  // which runs from its offset to the end of the page.
  const qsizetype objects = 2, addBook = 24;
  ASSERT_EQ(mapOf(objects), (std::pair<qsizetype, int>(6, 0)));
  ASSERT_EQ(mapOf(addBook), (std::pair<qsizetype, int>(25, 0)));
  const auto emptySlot = [&](qsizetype definition) {
    const auto [mapPage, row] = mapOf(definition);
    QByteArray bytes = good;
    // Slot 255 is past the page's few rows, where the offsets read as zero: an empty row.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + mapPage * page + 14 + 2 * 254), 0u);
    bytes[pointerAt(definition)] = char(255);
    return bytes;
  };
  const auto cutShort = [&](qsizetype definition, int length) {
    const auto [mapPage, row] = mapOf(definition);
    QByteArray bytes = good;
    const qsizetype offsetAt = mapPage * page + 14 + 2 * row;
    const quint16 start = qFromLittleEndian<quint16>(bytes.constData() + offsetAt) & 0x1fff;
    bytes.replace(mapPage * page + page - length, length, good.mid(mapPage * page + start, length));
    qToLittleEndian<quint16>(quint16(page - length), bytes.data() + offsetAt);
    // A file not closed cleanly may hold no row count, so the count cannot catch what is missing.
    qToLittleEndian<quint32>(0, bytes.data() + definition * page + 16);
    return bytes;
  };
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"intact.mdb", good},
      {"list-of-tables-map-on-an-empty-row.mdb", emptySlot(objects)},
      {"table-map-on-an-empty-row.mdb", emptySlot(addBook)},
      {"table-map-of-4-bytes.mdb", cutShort(addBook, 4)},
      {"table-map-of-1-byte.mdb", cutShort(addBook, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool intact = c.Bytes == good;
    const QString path = Temp.File(c.Name);
    WriteBytes(path, c.Bytes);
    // The reader itself: it ends on its own with the exit status for damage, not by a signal.
    QProcess reader;
    reader.start(TLegacyImport::DefaultHelperPath(), {path, Temp.File("direct.avdb")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString said = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(reader.exitCode(), intact ? 0 : 4) << said.toStdString();
    static const QRegularExpression damaged(QStringLiteral("^error damaged \\S"), QRegularExpression::MultilineOption);
    EXPECT_EQ(said.contains(damaged), !intact) << said.toStdString();
    QFile::remove(Temp.File("direct.avdb"));
    // And through the import, as the program sees it.
    const TImportResult result = Run(path);
    EXPECT_EQ(result.Outcome, intact ? TImportOutcome::Imported : TImportOutcome::Damaged) << result.Reason.toStdString();
    if (intact) {
      const TImportCounts& n = result.Counts;
      EXPECT_EQ((QList<qint64>{n.Folders, n.Items, n.Pictures, n.Contacts, n.LabelSets}), (QList<qint64>{4, 18, 4, 4, 1}));
    } else {
      EXPECT_FALSE(result.Reason.contains(QLatin1String("unexpectedly"))) << result.Reason.toStdString();
    }
    EXPECT_EQ(FilesIn(Temp.Path()), intact ? (QStringList{c.Name, "out.avdb"}) : QStringList{c.Name});
    QFile::remove(Temp.File("out.avdb"));
    QFile::remove(path);
  }
}

// A program killed during an import left its hidden part file for ever: the next import to
// the same file clears them, and leaves other files alone.
TEST_F(LegacyImport, StalePartFilesOfEarlierImportsAreRemoved) {
  const QStringList stale = {".out.avdb.0a1b2c3d.part", ".out.avdb.0a1b2c3d.part-journal", ".out.avdb.ffffffff.part"};
  const QStringList kept = {".other.avdb.0a1b2c3d.part", ".out.avdb.part", "out.avdb.0a1b2c3d.part.txt"};
  for (const QString& name : stale + kept) WriteBytes(Temp.File(name), "left by a killed import");
  const TImportResult result = Run(Legacy("legacy-current.mdb"));
  ASSERT_EQ(result.Outcome, TImportOutcome::Imported) << result.Reason.toStdString();
  QStringList expected = kept + QStringList{"out.avdb"};
  expected.sort();
  QStringList all = QDir(Temp.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  all.removeAll(QStringLiteral("settings"));
  EXPECT_EQ(all, expected);
}

// The helper dies with the program that started it, at whatever moment: here while it waits
// for its source (a pipe nobody writes), its parent a shell killed outright.
TEST_F(LegacyImport, TheReaderDiesWithTheProgram) {
  const QString source = Temp.File("source.mdb");
  ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
  const QString part = Temp.File(".out.avdb.0a1b2c3d.part");
  QProcess parent;
  parent.start("/bin/sh", {"-c", "\"$0\" \"$1\" \"$2\" </dev/null >/dev/null 2>&1 & echo $!; exec sleep 60",
                           TLegacyImport::DefaultHelperPath(), source, part});
  ASSERT_TRUE(parent.waitForReadyRead(5000));
  const pid_t reader = pid_t(parent.readLine().trimmed().toLongLong());
  ASSERT_GT(reader, 0);
  QThread::msleep(300);
  parent.kill();
  parent.waitForFinished(-1);
  QElapsedTimer clock;
  clock.start();
  bool alive = true;
  while (alive && clock.elapsed() < 3000) {
    QThread::msleep(20);
    // Gone, or a zombie waiting for whoever adopted it.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(reader));
    alive = stat.open(QIODevice::ReadOnly) && stat.readAll().split(' ').value(2) != "Z";
  }
  if (alive) ::kill(reader, SIGKILL);
  EXPECT_FALSE(alive) << "the reader outlived the program";
  EXPECT_FALSE(QFile::exists(part));
}

// The commands that offer the import, driven as a user would through the scripted desktop.
class NoScreens : public TDatabaseHost {
public:
  void CloseAllScreens() override {}
  void UpdateMenus() override {}
  void UpdateCommands() override {}
  void UpdateTitle() override {}
  void EnableNoDatabaseCommands() override {}
  void EnableMainMenu() override {}
  void LoadFolderTree() override {}
  void ShowHelpTopic(int) override {}
};

class LegacyImportCommands : public ::testing::Test {
protected:
  QString Summary(const QString& avdb, const QString& mdb, const char* counts) {
    return QStringLiteral("%1 now holds what %2 held: %3.").arg(avdb, mdb, QLatin1String(counts));
  }
  TTempFolder Temp;
  TScriptedDesktop Desktop;
  TRegistry Registry{Desktop, Temp.Settings()};
  TDatabase Database;
  NoScreens Host;
  TDatabaseCommands Commands{Host, Desktop, Registry, Database};
};

TEST_F(LegacyImportCommands, OpenDatabaseImportsBesideTheOlderFileAndOpensTheNewOne) {
  const QString mdb = CopyOf(Temp, "legacy-current.mdb");
  const QByteArray before = FileBytes(mdb);
  Desktop.AnswerFile(mdb).AnswerButton(TButton::OK);
  Commands.ChooseAndOpenDatabase();
  ASSERT_TRUE(Database.IsOpen()) << Desktop.Messages().join(" | ").toStdString();
  EXPECT_EQ(Database.FilePath(), Temp.File("legacy-current.avdb"));
  EXPECT_EQ(Registry.GetDataBaseFullPath(), Temp.File("legacy-current.avdb"));
  EXPECT_EQ(Desktop.Calls()[1].Type, TDesktopCall::ProgressCall);
  EXPECT_EQ(Desktop.Calls().last().Heading, "The older database has been brought over");
  EXPECT_EQ(Desktop.Calls().last().Text,
            Summary("legacy-current.avdb", "legacy-current.mdb",
                    "4 folders, 18 items, 4 pictures, 4 contacts and 1 label set"));
  EXPECT_EQ(FileBytes(mdb), before);
  EXPECT_TRUE(Desktop.AllAnswersUsed());
}

// The database made from an older file before holds everything done since: choosing the older
// file again opens it by default (Yes); bringing it over again is the deliberate No, into a free
// "name (n).avdb", and no earlier file is ever replaced or deleted.
TEST_F(LegacyImportCommands, AnExistingNewFileIsOpenedByDefaultAndNeverReplaced) {
  const QString mdb = CopyOf(Temp, "legacy-old-layout.mdb", "Coins.mdb");
  {
    QString error;
    ASSERT_TRUE(CreateCurrentDatabase(Temp.File("Coins.avdb"), &error)) << error.toStdString();
  }
  WriteBytes(Temp.File("Coins (2).avdb"), "another");
  const struct {
    TButton Answer;
    const char* Opened;  // null: nothing opened
    const char* Other;   // the free name offered for a new import
    bool Imported;
  } cases[] = {{TButton::Cancel, nullptr, "Coins (3).avdb", false},
               {TButton::Yes, "Coins.avdb", "Coins (3).avdb", false},
               {TButton::No, "Coins (3).avdb", "Coins (3).avdb", true},
               {TButton::No, "Coins (4).avdb", "Coins (4).avdb", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Other);
    Desktop.ClearLog();
    Desktop.AnswerFile(mdb).AnswerButton(c.Answer);
    if (c.Imported) Desktop.AnswerButton(TButton::OK);
    Commands.ChooseAndOpenDatabase();
    EXPECT_EQ(Desktop.Calls()[1].Heading, "A database of that name already exists");
    EXPECT_EQ(Desktop.Calls()[1].Text,
              QStringLiteral("%1 already exists; it may be the database made from Coins.mdb before, with everything "
                             "done in it since.\n\nOpen it? Choose No to bring Coins.mdb over again into %2; %1 is "
                             "kept as it is.")
                  .arg(Temp.File("Coins.avdb"), c.Other));
    EXPECT_EQ(Database.IsOpen(), c.Opened != nullptr);
    EXPECT_EQ(Database.FilePath(), c.Opened ? Temp.File(c.Opened) : QString());
    EXPECT_EQ(Desktop.Calls().last().Heading == "The older database has been brought over", c.Imported);
    EXPECT_TRUE(Desktop.AllAnswersUsed());
    Commands.CloseDatabase();
  }
  EXPECT_EQ(FilesIn(Temp.Path()),
            (QStringList{"Coins (2).avdb", "Coins (3).avdb", "Coins (4).avdb", "Coins.avdb", "Coins.mdb"}));
  EXPECT_EQ(FileBytes(Temp.File("Coins (2).avdb")), "another");
  TSqliteFile kept(Temp.File("Coins.avdb"));
  EXPECT_EQ(kept.Value("SELECT count(*) FROM Items").toInt(), 0) << "the earlier database was not replaced";
  TSqliteFile again(Temp.File("Coins (3).avdb"));
  EXPECT_EQ(again.Value("SELECT count(*) FROM Items").toInt(), 6);
}

TEST_F(LegacyImportCommands, RefusedFilesSaySoAndLeaveNothing) {
  const struct {
    const char* Name;
    const char* Heading;
    bool Message1608;
  } cases[] = {
      {"legacy-extra-table.mdb", "Invalid Database File", true},
      {"other-program-V2000.mdb", "Invalid Database File", true},
      {"other-program-V1997.mdb", "Invalid Database File", true},
      {"empty-V2000.mdb", "Invalid Database File", true},
      {"password-V2000.mdb", "The older database is protected by a password", false},
  };
  for (const auto& c : cases) {
    const QString mdb = CopyOf(Temp, c.Name);
    Desktop.ClearLog();
    Desktop.AnswerFile(mdb).AnswerButton(TButton::OK);
    Commands.ChooseAndOpenDatabase();
    EXPECT_FALSE(Database.IsOpen()) << c.Name;
    EXPECT_EQ(Registry.GetDataBaseFullPath(), "") << c.Name;
    EXPECT_EQ(Desktop.Calls().last().Heading, c.Heading) << c.Name;
    EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Error) << c.Name;
    if (c.Message1608) {
      EXPECT_EQ(Desktop.Calls().last().Text, FormatMessage(1608, mdb)) << c.Name;
    } else {
      EXPECT_TRUE(Desktop.Calls().last().Text.startsWith(mdb)) << c.Name;
    }
    EXPECT_EQ(FilesIn(Temp.Path()), QStringList{c.Name}) << c.Name;
    QFile::remove(mdb);
  }
  // A file called ".mdb" that is no Jet file at all is refused the same way.
  WriteBytes(Temp.File("notes.mdb"), "Shopping list\n");
  Desktop.ClearLog();
  Desktop.AnswerFile(Temp.File("notes.mdb")).AnswerButton(TButton::OK);
  Commands.ChooseAndOpenDatabase();
  EXPECT_EQ(Desktop.Calls().last().Text, FormatMessage(1608, Temp.File("notes.mdb")));
}

TEST_F(LegacyImportCommands, CancelInTheProgressDialogLeavesNothingBehind) {
  const QString mdb = CopyOf(Temp, "legacy-current.mdb");
  Desktop.AnswerFile(mdb).CancelProgressAtStep(1);
  Commands.ChooseAndOpenDatabase();
  EXPECT_FALSE(Database.IsOpen());
  EXPECT_TRUE(Desktop.Messages().isEmpty());
  EXPECT_EQ(FilesIn(Temp.Path()), QStringList{"legacy-current.mdb"});
}

std::function<void(QDialog&)> ChooseFind() {
  return [](QDialog& dialog) {
    auto& quick = dynamic_cast<TQuickStartDialogBox&>(dialog);
    quick.FindExistingDataBaseRadioButton->setChecked(true);
    quick.accept();
  };
}
std::function<void(QDialog&)> ReadStatus(QString& status) {
  return [&status](QDialog& dialog) {
    auto& location = dynamic_cast<TLocationAndName&>(dialog);
    status = location.StatusLabel->text() + " " + location.NameLabel->text();
    location.accept();
  };
}

TEST_F(LegacyImportCommands, TheQuickStartBringsThePreviousEditionsDatabaseOver) {
  const QString previous = Commands.PreviousDatabasePath();
  QDir().mkpath(QFileInfo(previous).absolutePath());
  ASSERT_TRUE(QFile::copy(Legacy("legacy-old-layout.mdb"), previous));
  QString status;
  Desktop.AnswerModal(ChooseFind()).AnswerButton(TButton::OK).AnswerModal(ReadStatus(status));
  Commands.RunQuickStart();
  EXPECT_EQ(status, "Success.  Existing Arcavo database found. Arcvn.avdb");
  EXPECT_EQ(Database.FilePath(), QFileInfo(previous).absolutePath() + "/Arcvn.avdb");
  EXPECT_EQ(Desktop.Messages().value(0), Summary("Arcvn.avdb", "Arcvn.mdb",
                                                 "2 folders, 6 items, 0 pictures, 1 contact and 0 label sets"));
}

TEST_F(LegacyImportCommands, TheQuickStartOffersTheOpenDialogForAFileCopiedFromElsewhere) {
  const QString copied = CopyOf(Temp, "legacy-current.mdb", "FromOldPc.mdb");
  QString status;
  Desktop.AnswerModal(ChooseFind()).AnswerFile(copied).AnswerButton(TButton::OK).AnswerModal(ReadStatus(status));
  Commands.RunQuickStart();
  // Both kinds show at first, so the older file is there without changing the file type.
  EXPECT_EQ(Desktop.Calls()[1].Filters, (QStringList{"Arcavo databases (*.avdb *.mdb)", "Arcavo database (*.avdb)",
                                                    "Older databases (*.mdb)"}));
  EXPECT_EQ(status, "Success.  Existing Arcavo database found. FromOldPc.avdb");
  EXPECT_EQ(Registry.GetDataBaseFullPath(), Temp.File("FromOldPc.avdb"));
}

}  // namespace
