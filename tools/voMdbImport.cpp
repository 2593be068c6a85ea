// Reads a database of the earlier Windows edition (a Jet ".mdb") and writes a new database
// file in our layout. The program runs this as a separate process with a time limit, since
// the Jet reader is a C library and the file may be damaged or hostile: whatever happens in
// here cannot take the program down.
//
//   arcavo-mdb-import SOURCE.mdb TARGET
//
// TARGET must not exist; it is written in full or not at all (it is removed on any failure).
// Lines on standard output: "total N" (rows to copy), "step N" (rows copied so far),
// "counts FOLDERS ITEMS PICTURES CONTACTS LABELSETS" at the end, or "error KIND TEXT" where
// KIND is notours, password, damaged or failed. Exit status 0, or 2, 3, 4, 5 for those kinds.
#include <glib.h>  // before mdbtools.h, which includes it inside extern "C"
#include <mdbtools.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtEndian>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voJetFile.h"
#include "data/db/voSchema.h"
#include "data/db/voSchemaUpgrade.h"

namespace {

enum ExitCode { Done = 0, Usage = 1, NotOurs = 2, Password = 3, Damaged = 4, Failed = 5 };

// Large enough for any memo the earlier edition could take (65,535 characters of UTF-8); a
// value that fills it is refused rather than cut.
constexpr size_t BindSize = 1 << 20;
constexpr int StepEvery = 500;

// The file being written, removed by any failure so nothing half-made is left.
QString Target;
// The same, with the journal SQLite may write beside it, ready for the signal handler, which
// may not allocate.
std::string TargetFiles[2];

// The program ended (or was killed) while this ran: nobody will take the file, so it goes.
void RemoveTargetAndExit(int) {
  for (const std::string& file : TargetFiles)
    if (!file.empty()) ::unlink(file.c_str());
  ::_exit(Failed);
}

// Dies with the program that started it. The program may already be gone by the time this
// runs; then the parent is no longer the one that started it.
void DieWithParent() {
  const pid_t parent = ::getppid();
  struct sigaction action {};
  action.sa_handler = RemoveTargetAndExit;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) RemoveTargetAndExit(0);
}

[[noreturn]] void Stop(ExitCode code, const QString& text) {
  static const char* const kinds[] = {"", "failed", "notours", "password", "damaged", "failed"};
  if (!Target.isEmpty()) RemoveDatabaseFiles(Target);
  std::printf("error %s %s\n", kinds[code], text.simplified().toUtf8().constData());
  std::fflush(stdout);
  std::exit(code);
}

void Say(const QByteArray& line) {
  std::fputs(line.constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// One table of the Jet file as the reader sees it.
struct TJetTable {
  QString Name;
  std::unique_ptr<MdbCatalogEntry> Entry;
  MdbTableDef* Def = nullptr;
};

// A Jet column name to the reader's column, by name in any case.
MdbColumn* FindColumn(MdbTableDef* table, const QString& name) {
  for (unsigned i = 0; i < table->num_cols; ++i) {
    auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    if (SameTextIgnoringCase(QString::fromUtf8(column->name), name)) return column;
  }
  return nullptr;
}

// The reader walks a table's page map (which pages hold its rows) as it found it, unchecked.
// A map pointer to an empty row slot leaves it no map at all, which it then reads through a
// null pointer; a map shorter than its 5-byte head (its kind and a page number) names no page,
// so a table whose definition holds no row count would read as empty. A sound file has
// neither. What else a damaged map can say the reader survives: pages past the end of the
// file come after every page in it and end the walk there, and a map of a kind it does not
// know, or a map page it cannot read, makes it go through the rest of the file page by page.
// The row count in the definition catches rows missed either way.
bool PageMapCanBeWalked(const MdbTableDef* table) { return table->usage_map && table->map_sz >= 5; }

MdbTableDef* ReadTable(MdbCatalogEntry* entry) {
  MdbTableDef* table = mdb_read_table(entry);
  if (!table) return nullptr;
  if (!PageMapCanBeWalked(table) || !mdb_read_columns(table)) {
    mdb_free_tabledef(table);
    return nullptr;
  }
  return table;
}

// Walks the rows of a table. Text and memo columns are converted by the reader into bound
// buffers; numbers and dates are read raw from the page, which keeps them exact.
class TRowReader {
public:
  TRowReader(MdbHandle* mdb, MdbTableDef* table) : Mdb(mdb), Table(table), Fields(std::max(table->num_cols, 256u)) {
    Buffers.resize(table->num_cols);
    Lengths.resize(table->num_cols, 0);
    for (unsigned i = 0; i < table->num_cols; ++i) {
      MdbColumn* column = Column(i);
      if (column->col_type == MDB_TEXT || column->col_type == MDB_MEMO) {
        Buffers[i].assign(BindSize, '\0');
        mdb_bind_column(table, int(i) + 1, Buffers[i].data(), &Lengths[i]);
      }
    }
    mdb_rewind_table(table);
  }
  MdbColumn* Column(unsigned i) const { return static_cast<MdbColumn*>(g_ptr_array_index(Table->columns, i)); }

  // False at the end of the table (the reader reports an unreadable page the same way).
  bool Next() {
    if (!mdb_fetch_row(Table)) return false;
    int start = 0;
    size_t size = 0;
    // The null flags of the row just fetched: the reader gives NULL and "" the same length.
    if (Table->cur_row == 0 || mdb_find_row(Mdb, int(Table->cur_row) - 1, &start, &size) != 0 || size == 0 ||
        size > MDB_PGSIZE)
      Stop(Damaged, QStringLiteral("A row of the table %1 cannot be read.").arg(QString::fromUtf8(Table->name)));
    const int cracked = mdb_crack_row(Table, start, size, Fields.data());
    if (cracked < int(Table->num_cols))
      Stop(Damaged, QStringLiteral("A row of the table %1 cannot be read.").arg(QString::fromUtf8(Table->name)));
    return true;
  }

  // The value of column i in the current row: null, a 64-bit integer, a double or UTF-8 text.
  struct TValue {
    enum Kind { Null, Integer, Real, Text } Type = Null;
    qint64 Int = 0;
    double Real_ = 0;
    QByteArray Utf8;
  };
  TValue Value(unsigned i) const {
    MdbColumn* column = Column(i);
    const MdbField& field = Fields[i];
    TValue value;
    if (column->col_type == MDB_BOOL) {  // the null flag is the value itself
      value.Type = TValue::Integer;
      value.Int = field.is_null ? 0 : 1;
      return value;
    }
    if (field.is_null) return value;
    const unsigned char* page = Mdb->pg_buf;
    const int at = field.start;
    const auto need = [&](int bytes) {
      if (at < 0 || field.siz < bytes || at + bytes > int(MDB_PGSIZE))
        Stop(Damaged, QStringLiteral("A value in the column %1 cannot be read.").arg(QString::fromUtf8(column->name)));
    };
    switch (column->col_type) {
      case MDB_BYTE: need(1); value.Type = TValue::Integer; value.Int = page[at]; break;
      case MDB_INT: need(2); value.Type = TValue::Integer; value.Int = qint16(mdb_get_int16(const_cast<unsigned char*>(page), at)); break;
      case MDB_LONGINT: need(4); value.Type = TValue::Integer; value.Int = qint32(mdb_get_int32(const_cast<unsigned char*>(page), at)); break;
      case MDB_FLOAT: need(4); value.Type = TValue::Real; value.Real_ = mdb_get_single(const_cast<unsigned char*>(page), at); break;
      case MDB_DOUBLE: need(8); value.Type = TValue::Real; value.Real_ = mdb_get_double(const_cast<unsigned char*>(page), at); break;
      case MDB_MONEY: {
        need(8);
        qint64 units = 0;
        std::memcpy(&units, page + at, 8);
        value.Type = TValue::Real;
        value.Real_ = double(qFromLittleEndian(units)) / 10000.0;
        break;
      }
      case MDB_DATETIME: {
        need(8);
        bool ok = false;
        const QString iso = JetDateToIso(mdb_get_double(const_cast<unsigned char*>(page), at), &ok);
        if (!ok)
          Stop(Damaged, QStringLiteral("The column %1 holds a date outside the years 100 to 9999.")
                            .arg(QString::fromUtf8(column->name)));
        value.Type = TValue::Text;
        value.Utf8 = iso.toUtf8();
        break;
      }
      case MDB_TEXT:
      case MDB_MEMO: {
        const int length = Lengths[i];
        if (length < 0 || size_t(length) >= BindSize - 1)
          Stop(Failed, QStringLiteral("A text in the column %1 is longer than Arcavo can bring over.")
                           .arg(QString::fromUtf8(column->name)));
        value.Type = TValue::Text;
        value.Utf8 = QByteArray(Buffers[i].data(), length);
        // Character(n) values come back filled up with spaces to their width.
        if (column->is_fixed && column->col_type == MDB_TEXT)
          while (value.Utf8.endsWith(' ')) value.Utf8.chop(1);
        break;
      }
      default:
        Stop(NotOurs, QStringLiteral("The column %1 has a type Arcavo does not use.").arg(QString::fromUtf8(column->name)));
    }
    return value;
  }

private:
  MdbHandle* Mdb;
  MdbTableDef* Table;
  std::vector<MdbField> Fields;
  std::vector<std::vector<char>> Buffers;
  std::vector<int> Lengths;
};

// The user tables, read from the system object table directly: the reader's own catalogue
// walk also reads every object's properties, which can loop on a damaged file.
std::vector<TJetTable> ReadUserTables(MdbHandle* mdb, qint64 pages) {
  MdbCatalogEntry objects{};
  objects.mdb = mdb;
  std::strcpy(objects.object_name, "MSysObjects");
  objects.object_type = MDB_TABLE;
  objects.table_pg = 2;
  MdbTableDef* table = ReadTable(&objects);
  if (!table) Stop(Damaged, QStringLiteral("Its list of tables cannot be read."));
  int id = -1, name = -1, type = -1, flags = -1;
  for (unsigned i = 0; i < table->num_cols; ++i) {
    const QString column = QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name);
    if (column == QLatin1String("Id")) id = int(i);
    else if (column == QLatin1String("Name")) name = int(i);
    else if (column == QLatin1String("Type")) type = int(i);
    else if (column == QLatin1String("Flags")) flags = int(i);
  }
  if (id < 0 || name < 0 || type < 0 || flags < 0) Stop(Damaged, QStringLiteral("Its list of tables cannot be read."));

  std::vector<TJetTable> tables;
  {
    TRowReader rows(mdb, table);
    unsigned read = 0;
    while (rows.Next()) {
      ++read;
      const auto objectType = rows.Value(unsigned(type));
      const auto objectFlags = rows.Value(unsigned(flags));
      const auto objectId = rows.Value(unsigned(id));
      const auto objectName = rows.Value(unsigned(name));
      // Type 1 is a local table; the two flag bits mark the system's own tables.
      if (objectType.Int != 1 || (quint32(objectFlags.Int) & 0x80000002u) != 0) continue;
      const qint64 page = objectId.Int & 0x00ffffff;
      if (page < 3 || page >= pages) Stop(Damaged, QStringLiteral("Its list of tables points outside the file."));
      TJetTable entry;
      entry.Name = QString::fromUtf8(objectName.Utf8);
      entry.Entry = std::make_unique<MdbCatalogEntry>();
      std::memset(entry.Entry.get(), 0, sizeof(MdbCatalogEntry));
      entry.Entry->mdb = mdb;
      std::strncpy(entry.Entry->object_name, objectName.Utf8.constData(), MDB_MAX_OBJ_NAME);
      entry.Entry->object_type = MDB_TABLE;
      entry.Entry->table_pg = static_cast<unsigned long>(page);
      tables.push_back(std::move(entry));
    }
    if (read < table->num_rows) Stop(Damaged, QStringLiteral("Its list of tables cannot be read."));
  }
  mdb_free_tabledef(table);
  return tables;
}

// How one of our tables is laid out in the new file, and where each column comes from.
struct TTarget {
  QString Name;
  TJetTable* Source = nullptr;
  QStringList Columns;
  QStringList Types;
  std::vector<MdbColumn*> From;  // null: the Jet table lacks the column, it stays empty
  std::vector<unsigned> FromIndex;
  std::vector<bool> CutPadding;  // our Character(n) columns
};

int JetWidth(const MdbColumn* column, bool jet3) {
  if (column->col_type != MDB_TEXT) return 0;
  return jet3 ? column->col_size : column->col_size / 2;
}

// A Text(n) or Character(n) column keeps the width it has in the Jet file when that is wider
// than ours at creation, so the upgrade below widens exactly what an older file lacks and
// nothing is narrowed.
QString TypeFor(const Schema::TColumn& ours, const MdbColumn* jet, bool jet3) {
  QString type = QString::fromLatin1(ours.Type);
  const int width = Schema::DeclaredWidth(type);
  const int jetWidth = jet ? JetWidth(jet, jet3) : 0;
  if (width > 0 && jetWidth > width) {
    static const QRegularExpression number(QStringLiteral("\\(\\s*\\d+\\s*\\)"));
    type.replace(number, QStringLiteral("(%1)").arg(jetWidth));
  }
  return type;
}

TTarget Layout(const QString& name, TJetTable& source, std::span<const Schema::TColumn> columns, bool jet3) {
  TTarget target;
  target.Name = name;
  target.Source = &source;
  for (const Schema::TColumn& column : columns) {
    const QString columnName = QString::fromLatin1(column.Name);
    MdbColumn* jet = FindColumn(source.Def, columnName);
    QString type = TypeFor(column, jet, jet3);
    const bool key = type.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive);
    if (key && !jet)
      Stop(NotOurs, QStringLiteral("The table %1 has no column %2.").arg(source.Name, columnName));
    // The label-set names become case-blind in the upgrade, which keeps every row.
    type.remove(QStringLiteral(" COLLATE NOCASE"));
    target.Columns << columnName;
    target.Types << type;
    target.From.push_back(jet);
    unsigned index = 0;
    if (jet)
      for (unsigned i = 0; i < source.Def->num_cols; ++i)
        if (g_ptr_array_index(source.Def->columns, i) == jet) index = i;
    target.FromIndex.push_back(index);
    target.CutPadding.push_back(type.startsWith(QLatin1String("Character"), Qt::CaseInsensitive));
  }
  return target;
}

// FOLDERS of an older file lacks the label-set name, the creation date or the View All
// columns; those are left for the upgrade to add, as it does for any older file.
TTarget FoldersLayout(TJetTable& source, bool jet3) {
  std::vector<Schema::TColumn> columns(Schema::FoldersCreatedColumns().begin(), Schema::FoldersCreatedColumns().end());
  if (FindColumn(source.Def, QStringLiteral("FCollectionOf"))) columns.push_back({"FCollectionOf", "Character(50)"});
  if (FindColumn(source.Def, QStringLiteral("FDateCreated"))) columns.push_back({"FDateCreated", "DateTime"});
  static const std::vector<QByteArray> layoutNames = [] {
    std::vector<QByteArray> names;
    for (int n = 1; n <= 28; ++n) names.push_back("column" + QByteArray::number(n));
    return names;
  }();
  if (FindColumn(source.Def, QStringLiteral("column1")))
    for (const QByteArray& n : layoutNames) columns.push_back({n.constData(), "integer"});
  return Layout(QStringLiteral("Folders"), source, columns, jet3);
}

class TWriter {
public:
  explicit TWriter(sqlite3* handle) : Handle(handle) {}
  void Exec(const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(Handle, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
      const QString text = QString::fromUtf8(message ? message : "unknown error");
      sqlite3_free(message);
      Stop(Failed, QStringLiteral("The new database could not be written: %1").arg(text));
    }
  }
  void Fail() { Stop(Failed, QStringLiteral("The new database could not be written: %1").arg(QString::fromUtf8(sqlite3_errmsg(Handle)))); }

  sqlite3* Handle;
};

qint64 CopyTable(MdbHandle* mdb, TWriter& writer, const TTarget& target, qint64 done, qint64& nextStep) {
  QStringList parts, marks;
  for (int i = 0; i < target.Columns.size(); ++i) {
    parts << target.Columns[i] + QLatin1Char(' ') + target.Types[i];
    marks << QStringLiteral("?");
  }
  writer.Exec(QStringLiteral("Create Table %1 (%2)").arg(target.Name, parts.join(QStringLiteral(", "))));
  const QByteArray insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(target.Name, target.Columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                                .toUtf8();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(writer.Handle, insert.constData(), -1, &statement, nullptr) != SQLITE_OK) writer.Fail();

  MdbTableDef* table = target.Source->Def;
  TRowReader rows(mdb, table);
  qint64 copied = 0;
  while (rows.Next()) {
    for (size_t i = 0; i < target.From.size(); ++i) {
      const int slot = int(i) + 1;
      int bound = SQLITE_OK;
      if (!target.From[i]) {
        bound = sqlite3_bind_null(statement, slot);
      } else {
        auto value = rows.Value(target.FromIndex[i]);
        // Padded to the width even where the Jet column was not marked as fixed.
        if (target.CutPadding[i] && value.Type == TRowReader::TValue::Text)
          while (value.Utf8.endsWith(' ')) value.Utf8.chop(1);
        switch (value.Type) {
          case TRowReader::TValue::Null: bound = sqlite3_bind_null(statement, slot); break;
          case TRowReader::TValue::Integer: bound = sqlite3_bind_int64(statement, slot, value.Int); break;
          case TRowReader::TValue::Real: bound = sqlite3_bind_double(statement, slot, value.Real_); break;
          case TRowReader::TValue::Text:
            bound = sqlite3_bind_text(statement, slot, value.Utf8.constData(), int(value.Utf8.size()), SQLITE_TRANSIENT);
            break;
        }
      }
      if (bound != SQLITE_OK) writer.Fail();
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
      // A key twice, or no key (the only column we create NOT NULL is a key), is something a
      // sound Jet file cannot hold: the file is damaged, not the new database.
      const int code = sqlite3_extended_errcode(writer.Handle);
      sqlite3_finalize(statement);
      if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
        Stop(Damaged, QStringLiteral("The table %1 holds the same key more than once.").arg(target.Source->Name));
      if (code == SQLITE_CONSTRAINT_NOTNULL)
        Stop(Damaged, QStringLiteral("The table %1 holds a row without its key.").arg(target.Source->Name));
      writer.Fail();
    }
    sqlite3_reset(statement);
    ++copied;
    if (done + copied >= nextStep) {
      Say("step " + QByteArray::number(done + copied));
      nextStep = done + copied + StepEvery;
    }
  }
  sqlite3_finalize(statement);
  Say("step " + QByteArray::number(done + copied));
  // The row count in the table's header is current in a file that was closed cleanly; fewer
  // rows read than it promises means pages the reader could not follow.
  if (table->num_rows > 0 && copied < qint64(table->num_rows))
    Stop(Damaged, QStringLiteral("Only %1 of the %2 rows of the table %3 could be read.")
                      .arg(copied)
                      .arg(table->num_rows)
                      .arg(target.Source->Name));
  return copied;
}

void LimitResources() {
  // A damaged file must not be able to take the machine's memory or leave a core behind.
#ifndef ARCAVO_SANITIZE  // the sanitizer's shadow memory needs the address space
  rlimit memory{qint64(3) << 30, qint64(3) << 30};
  setrlimit(RLIMIT_AS, &memory);
#endif
  rlimit core{0, 0};
  setrlimit(RLIMIT_CORE, &core);
}

}  // namespace

int main(int argc, char** argv) {
  DieWithParent();
  LimitResources();
  // A path list with an empty entry makes the reader loop over a missing file; text is read
  // as the reader's default UCS-2 conversion.
  unsetenv("MDBPATH");
  unsetenv("MDBICONV");
  unsetenv("MDBOPTS");
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: arcavo-mdb-import SOURCE.mdb TARGET\n");
    return Usage;
  }
  const QString source = args[1];
  const QString target = args[2];
  if (QFileInfo::exists(target)) Stop(Failed, QStringLiteral("The new database's file is already there."));
  // Named before the file exists, so a signal at any later moment removes it.
  {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    TargetFiles[0] = QFile::encodeName(target).toStdString();
    TargetFiles[1] = TargetFiles[0] + "-journal";
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
  }
  Target = target;

  const TJetHeader header = CheckJetHeader(source);
  switch (header.Check) {
    case TJetHeaderCheck::Usable: break;
    case TJetHeaderCheck::NotJet: Stop(NotOurs, QStringLiteral("It is not a Jet database."));
    case TJetHeaderCheck::Damaged: Stop(Damaged, QStringLiteral("The file is cut short or its header is damaged."));
    case TJetHeaderCheck::PasswordProtected: Stop(Password, QStringLiteral("The database is protected by a password."));
  }
  const bool jet3 = header.PageSize == 2048;

  MdbHandle* mdb = mdb_open(source.toLocal8Bit().constData(), MDB_NOFLAGS);
  if (!mdb) Stop(Damaged, QStringLiteral("The file cannot be read as a Jet database."));
  mdb_set_bind_size(mdb, BindSize);

  std::vector<TJetTable> tables = ReadUserTables(mdb, header.Pages);
  QStringList names;
  for (const TJetTable& table : tables) names << table.Name;
  if (!IsValidTableSet(names)) Stop(NotOurs, QStringLiteral("Its tables are not those of an Arcavo database."));

  const auto find = [&](const char* name) -> TJetTable* {
    for (TJetTable& table : tables)
      if (SameTextIgnoringCase(table.Name, QLatin1String(name))) return &table;
    return nullptr;
  };
  qint64 total = 0;
  for (TJetTable& table : tables) {
    table.Def = ReadTable(table.Entry.get());
    if (!table.Def) Stop(Damaged, QStringLiteral("The table %1 cannot be read.").arg(table.Name));
    total += table.Def->num_rows;
  }
  Say("total " + QByteArray::number(total));

  std::vector<TTarget> targets;
  targets.push_back(FoldersLayout(*find("Folders"), jet3));
  targets.push_back(Layout(QStringLiteral("Items"), *find("Items"), Schema::ItemsColumns(), jet3));
  targets.push_back(Layout(QStringLiteral("Images"), *find("Images"), Schema::ImagesColumns(), jet3));
  targets.push_back(Layout(QStringLiteral("AddBook"), *find("AddBook"), Schema::AddBookColumns(), jet3));
  if (TJetTable* labels = find("CustomLabels"))
    targets.push_back(Layout(QStringLiteral("CustomLabels"), *labels, Schema::CustomLabelsColumns(), jet3));

  std::vector<qint64> counts;
  {
    TDatabase database;
    if (!database.Connect(target, TDatabase::TMissingFile::Create))
      Stop(Failed, QStringLiteral("The new database could not be made: %1").arg(database.LastError()));
    TWriter writer(database.Handle());
    // The file is a temporary one until the program moves it into place, so it needs no
    // journal; a failure removes it whole.
    writer.Exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    writer.Exec(QStringLiteral("PRAGMA synchronous = OFF"));
    writer.Exec(QStringLiteral("BEGIN"));
    qint64 done = 0, nextStep = StepEvery;
    for (const TTarget& t : targets) {
      counts.push_back(CopyTable(mdb, writer, t, done, nextStep));
      done += counts.back();
    }
    writer.Exec(QStringLiteral("COMMIT"));
    writer.Exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    writer.Exec(QStringLiteral("PRAGMA synchronous = FULL"));

    // The older layouts reach the current one by the same upgrade every opened file gets.
    TSchemaUpgrade upgrade(database.Connection());
    if (!upgrade.UpgradeDatabase())
      Stop(Failed, QStringLiteral("The new database could not be brought up to date: %1").arg(upgrade.LastError()));
    // Checked before the program takes it: our table set, and every row arrived.
    if (!IsValidDatabase(database.Connection())) Stop(Failed, QStringLiteral("The new database is incomplete."));
    for (size_t i = 0; i < targets.size(); ++i) {
      QSqlQuery query(database.Connection());
      if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(targets[i].Name)) || !query.next() ||
          query.value(0).toLongLong() != counts[i])
        Stop(Failed, QStringLiteral("The table %1 did not arrive whole.").arg(targets[i].Name));
    }
    QSqlQuery check(database.Connection());
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next() ||
        check.value(0).toString() != QLatin1String("ok"))
      Stop(Failed, QStringLiteral("The new database did not pass its check."));
    check.finish();
    database.Close();
  }
  for (TJetTable& table : tables) mdb_free_tabledef(table.Def);
  mdb_close(mdb);

  const qint64 labelSets = counts.size() > 4 ? counts[4] : 0;
  Say(QStringLiteral("counts %1 %2 %3 %4 %5").arg(counts[0]).arg(counts[1]).arg(counts[2]).arg(counts[3]).arg(labelSets).toUtf8());
  return Done;
}
