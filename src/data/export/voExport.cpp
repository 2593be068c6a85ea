/*
 * Writes a folder's items or the address book to a CSV or XML file. RunExport holds one read
 * transaction and picks the exporter. Each exporter counts its rows, prepares TRows statements
 * read directly through SQLite, opens a TExportFile and hands a per-row writer and a finisher to
 * WriteRows. WriteRows drives the progress and flushes the buffer, then either puts the file in
 * place or drops it. The items export merges in a second statement of pictures sorted the same
 * way, matching rows by item key; an existing file of that name is replaced only when the whole
 * export succeeds.
 */
#include "data/export/voExport.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "base/voProgress.h"
#include "base/voText.h"
#include "base/voWebLinks.h"
#include "data/addressbook/voContactStore.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "data/db/voTransaction.h"
#include "data/export/voExportFormat.h"
#include "data/labels/voLabelTemplates.h"

namespace {

// Written out whenever this much is waiting: few system calls, little memory.
constexpr qsizetype FlushSize = 1 << 20;

// Each pair is an AddBook column and its XML element. The order is both the SELECT's column order
// and the order of fields in every record, so column c of a row goes with tags[c].
constexpr std::array<TAddressExportColumn, 22> AddressColumns{{
    {"FLName", "lastname"},           {"FFName", "firstname"},
    {"FAddr1", "address1"},           {"FAddr2", "address2"},
    {"FCity", "city"},                {"FState", "state"},
    {"FZip", "zipcode"},              {"FHomePhone", "home.phone"},
    {"FCellPhone", "cellphone"},      {"FHomeFax", "home.fax"},
    {"FEMail", "email"},              {"FCompany", "company.name"},
    {"FCompAddr1", "company.address1"}, {"FCompAddr2", "company.address2"},
    {"FCompCity", "company.city"},    {"FCompState", "company.state"},
    {"FCompZip", "company.zipcode"},  {"FWorkPhone", "company.phone"},
    {"FExt", "ext"},                  {"FWorkFax", "company.fax"},
    {"FWebPage", "company.webpage"},  {"FComments", "comments"},
}};

// A statement read row by row straight from SQLite: the values arrive as the UTF-8 bytes the
// file needs, with no conversion on the way.
class TRows {
public:
  TRows(sqlite3* handle, const QString& sql, const QVariantList& parameters) : Handle(handle), Sql(sql) {
    const QByteArray text = sql.toUtf8();
    // A failed prepare or bind only records the error; Next then answers false at once, and the
    // caller checks Failed().
    if (!handle || sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &Statement, nullptr) != SQLITE_OK) {
      Fail();
      return;
    }
    // SQL parameters are numbered from 1.
    for (int i = 0; i < parameters.size(); ++i)
      if (Bind(i + 1, parameters.at(i)) != SQLITE_OK) {
        Fail();
        return;
      }
  }
  ~TRows() { sqlite3_finalize(Statement); }
  TRows(const TRows&) = delete;
  TRows& operator=(const TRows&) = delete;

  // True with a row; false at the end or on a failure (Failed()).
  bool Next() {
    // Once finished or failed, the statement is not stepped again, so further calls keep answering
    // false.
    if (!Error.isEmpty() || Done) return false;
    const int result = sqlite3_step(Statement);
    if (result == SQLITE_ROW) return true;
    Done = true;
    // Any result other than a row or the end, such as a busy file or a read error, counts as a
    // failure.
    if (result != SQLITE_DONE) Fail();
    return false;
  }
  bool Failed() const { return !Error.isEmpty(); }
  QString ErrorText() const { return Error; }

  int Type(int column) const { return sqlite3_column_type(Statement, column); }
  qint64 Integer(int column) const { return sqlite3_column_int64(Statement, column); }
  double Real(int column) const { return sqlite3_column_double(Statement, column); }
  QByteArrayView Text(int column) const {
    // The text is fetched before its byte count, so the count is that of the UTF-8 text. The view
    // points into SQLite's memory and holds only until the next step; a NULL gives an empty view.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(Statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(Statement, column)) : QByteArrayView();
  }

private:
  // As the Qt driver binds them, so a condition means here what it means in the rowset.
  int Bind(int index, const QVariant& value) {
    // A null of any type binds as SQL NULL. SQLITE_TRANSIENT makes SQLite copy the bytes, since
    // the local arrays end with the call.
    if (value.isNull()) return sqlite3_bind_null(Statement, index);
    switch (value.typeId()) {
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong: return sqlite3_bind_int64(Statement, index, value.toLongLong());
      case QMetaType::Double:
      case QMetaType::Float: return sqlite3_bind_double(Statement, index, value.toDouble());
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(Statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
      }
      case QMetaType::QDateTime: return BindText(index, value.toDateTime().toString(Qt::ISODateWithMs));
      default: return BindText(index, value.toString());
    }
  }
  int BindText(int index, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return sqlite3_bind_text(Statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  }
  void Fail() {
    Error = Handle ? QString::fromUtf8(sqlite3_errmsg(Handle)) : QStringLiteral("No database is open.");
    // Only the statement is logged, never the bound values.
    qCWarning(ArcavoSql).noquote() << "Failed SQL:" << Sql << "--" << Error;
  }

  sqlite3* Handle;
  QString Sql;
  sqlite3_stmt* Statement = nullptr;
  QString Error;
  bool Done = false;
};

// Where a value is converted on its way to the file, without an allocation per value.
struct TScratch {
  // Views returned by ValueBytes point into these buffers, so each view holds only until the next
  // conversion using the same scratch.
  char Number[NumberTextCapacity];
  QByteArray Text;
};

// A value as the file writes it.
QByteArrayView ValueBytes(const TRows& rows, int column, bool isDate, TScratch& scratch) {
  // NULL gives an empty view, and integers and reals are written as text into the scratch. Text
  // and blobs pass straight from SQLite, except in the date column, which goes through
  // ExportDateView.
  switch (rows.Type(column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: {
      const std::to_chars_result written =
          std::to_chars(scratch.Number, scratch.Number + NumberTextCapacity, rows.Integer(column));
      return QByteArrayView(scratch.Number, written.ptr - scratch.Number);
    }
    case SQLITE_FLOAT: return QByteArrayView(scratch.Number, WriteNumberText(rows.Real(column), scratch.Number));
    default: return isDate ? ExportDateView(rows.Text(column), scratch.Text) : rows.Text(column);
  }
}

// The file under a temporary name until Commit puts it in place.
class TExportFile {
public:
  // Twice the flush size is reserved because a record is appended before the size is checked, so
  // the buffer can pass FlushSize by one record.
  explicit TExportFile(const QString& path) : File(path) { Pending.reserve(2 * FlushSize); }

  bool Open() {
    if (File.open(QIODevice::WriteOnly)) return true;
    Error = QStringLiteral("The file %1 could not be created: %2.").arg(File.fileName(), File.errorString());
    return false;
  }
  QByteArray& Buffer() { return Pending; }
  // Writes what is waiting once there is enough of it.
  bool Flush(bool always = false) {
    // Without `always`, nothing is written below FlushSize, and an empty buffer is never written.
    if (Pending.isEmpty() || (!always && Pending.size() < FlushSize)) return true;
    // errno is cleared so that a value left by an earlier call is not reported as this write's
    // cause.
    errno = 0;
    if (File.write(Pending) != Pending.size()) return WriteFailed(errno);
    Pending.resize(0);  // keeps the room for the next piece
    return true;
  }
  bool Commit() {
    if (!Flush(true)) return false;
    errno = 0;
    // QSaveFile's commit replaces the target with the temporary file; if it fails, the earlier
    // file stays.
    if (!File.commit()) return WriteFailed(errno);
    return true;
  }
  void Cancel() {
    if (File.isOpen()) File.cancelWriting();
    if (File.isOpen()) File.commit();  // with writing cancelled this only drops the temporary file
  }
  QString ErrorText() const { return Error; }

private:
  bool WriteFailed(int systemError) {
    // The system's own words ("No space left on device") say more than the file's, which
    // may only know that fewer bytes were written than asked.
    const QString reason = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : File.errorString();
    Error = QStringLiteral("The file %1 could not be written: %2. Any earlier file of that name is unchanged.")
                .arg(File.fileName(), reason);
    // The temporary file is dropped here, so a caller whose Flush or Commit failed only has to
    // return.
    File.cancelWriting();
    File.commit();
    return false;
  }

  QSaveFile File;
  QByteArray Pending;
  QString Error;
};

// Only the words are set; every other field keeps TExportResult's defaults.
TExportResult Failure(const QString& words) {
  TExportResult result;
  result.Error = words;
  return result;
}

QString DatabaseFailure(const QString& what, const QString& detail) {
  // For "The address book could not be read for the export." and "no such table: AddBook" this
  // gives "The address book could not be read for the export. Nothing was written. The database
  // reported: no such table: AddBook".
  return what + QStringLiteral(" Nothing was written. The database reported: ") + detail;
}

// Runs `writeRow` once per row of `rows` with the progress shown, then `finish`, and puts the
// file in place. Both append to the buffer and answer the words of a failure (empty: none).
template <typename WriteRow, typename Finish>
TExportResult WriteRows(TExportFile& file, TRows& rows, qint64 total, TProgress& progress, const QString& readFailure,
                        WriteRow writeRow, Finish finish) {
  progress.SetTotal(total);
  // 0% is shown before the first row, so the label is set even when the source is empty.
  progress.SetText(PercentCompleteText(0, total));
  TExportResult result;
  qint64 done = 0;
  QString shown;
  while (rows.Next()) {
    // writeRow answers empty when it succeeded; any words stop the export and drop the file.
    if (const QString failed = writeRow(file.Buffer()); !failed.isEmpty()) {
      file.Cancel();
      return Failure(failed);
    }
    ++done;
    // A failed flush has already dropped the file in WriteFailed.
    if (!file.Flush()) return Failure(file.ErrorText());
    const QString text = PercentCompleteText(done, total);
    // The label changes only when the whole percent does, not once per row.
    if (text != shown) progress.SetText(shown = text);
    // Step answers false when the user cancels. The file is then dropped, and the result says how
    // many rows were written before that.
    if (!progress.Step(done)) {
      file.Cancel();
      result.Cancelled = true;
      result.Rows = done;
      return result;
    }
  }
  // Next answers false both at the end and on a read error; only the read error is a failure.
  if (rows.Failed()) {
    file.Cancel();
    return Failure(DatabaseFailure(readFailure, rows.ErrorText()));
  }
  // finish runs only once every row is in the buffer, and it may still refuse the file.
  if (const QString failed = finish(file.Buffer()); !failed.isEmpty()) {
    file.Cancel();
    return Failure(failed);
  }
  if (!file.Commit()) return Failure(file.ErrorText());
  result.Ok = true;
  result.Rows = done;
  return result;
}

std::optional<qint64> CountRows(sqlite3* handle, const QString& sql, const QVariantList& parameters, QString& error) {
  TRows count(handle, sql, parameters);
  // The count is the first column of the first row. No row and no failure still counts as an
  // error, "no count".
  if (count.Next()) return count.Integer(0);
  error = count.Failed() ? count.ErrorText() : QStringLiteral("no count");
  return std::nullopt;
}

TExportResult ExportItems(sqlite3* handle, const TExportRequest& request, TProgress& progress) {
  const QString readFailure = QStringLiteral("The items of this folder could not be read for the export.");
  const TItemCondition& where = request.Where;
  // Without a chosen order, the items follow their keys.
  const QString order = request.OrderSql.isEmpty() ? QStringLiteral("FItemKey") : request.OrderSql;

  QStringList columns;
  for (const TLabelIndexEntry& label : LabelIndexTable()) columns << QString::fromLatin1(label.ItemsColumn);
  // The key is selected after the label columns, so its index equals their count. dateColumn is -1
  // when FDateAcquired is not a label column, and then no column is treated as a date.
  const int keyColumn = int(columns.size());
  const int dateColumn = int(columns.indexOf(QStringLiteral("FDateAcquired")));

  QString error;
  const std::optional<qint64> total =
      CountRows(handle, QStringLiteral("SELECT COUNT(*) FROM Items WHERE ") + where.Sql, where.Parameters, error);
  if (!total) return Failure(DatabaseFailure(readFailure, error));

  TRows items(handle,
              QStringLiteral("SELECT %1, FItemKey FROM Items WHERE %2 ORDER BY %3")
                  .arg(columns.join(QStringLiteral(", ")), where.Sql, order),
              where.Parameters);
  // The pictures in the same order as their items (then in the order they were attached), so
  // both streams are read once, side by side.
  TRows images(handle,
               QStringLiteral("SELECT s.k, i.FImage FROM (SELECT FItemKey AS k, row_number() OVER (ORDER BY %1) AS pos "
                              "FROM Items WHERE %2) AS s JOIN Images AS i ON i.FItemKey = s.k "
                              "WHERE i.FImage IS NOT NULL ORDER BY s.pos, i.FImageKey")
                   .arg(order, where.Sql),
               where.Parameters);
  // Both statements are checked before the file is opened, so a failed query leaves no file
  // behind.
  if (items.Failed()) return Failure(DatabaseFailure(readFailure, items.ErrorText()));
  if (images.Failed()) return Failure(DatabaseFailure(readFailure, images.ErrorText()));

  TExportFile file(request.FilePath);
  if (!file.Open()) return Failure(file.ErrorText());

  // The picture stream runs one row ahead: haveImage says whether a row is waiting, and each item
  // takes every waiting row that has its key.
  bool haveImage = images.Next();
  TScratch scratch;
  const bool csv = request.Format == TExportFormat::Csv;
  TCsvFormatEngine engine;

  std::vector<TXmlTags> tags;
  // Element names are built once, from each label's caption and its number counted from 1.
  for (int i = 0; i < LabelCount; ++i) tags.emplace_back(XmlElementName(request.Captions.value(i), i + 1).toUtf8());
  std::vector<TXmlTags> imageTags;  // image1, image2, ... as far as an item needs them
  const QByteArray root = MakeXmlName(QStringLiteral("arcavo.") + request.LabelSetName).toUtf8();

  // A CSV file starts with the UTF-8 byte order mark; the items' XML starts straight with its root
  // element.
  if (csv) file.Buffer().append("\xEF\xBB\xBF");
  else file.Buffer().append('<').append(root).append(">\r\n");

  const auto writeItem = [&](QByteArray& out) {
    const qint64 key = items.Integer(keyColumn);
    if (csv) {
      engine.Reset();
      for (int c = 0; c < keyColumn; ++c) engine.AddField(ValueBytes(items, c, c == dateColumn, scratch));
      // In CSV each picture becomes one more field after the label fields, so the records of items
      // with pictures are longer.
      for (; haveImage && images.Integer(0) == key; haveImage = images.Next()) engine.AddField(images.Text(1));
      AppendBytes(out, engine.RecordBytes());
      AppendBytes(out, "\r\n");
    } else {
      AppendBytes(out, "<arcavo.item>\r\n");
      for (int c = 0; c < keyColumn; ++c)
        AppendXmlElement(out, tags[size_t(c)], ValueBytes(items, c, c == dateColumn, scratch));
      if (haveImage && images.Integer(0) == key) {
        AppendBytes(out, "<images>\r\n");
        for (size_t n = 0; haveImage && images.Integer(0) == key; ++n, haveImage = images.Next()) {
          // Tags image1, image2, ... are made when the first item that needs them reaches that
          // count, then reused.
          if (n == imageTags.size()) imageTags.emplace_back("image" + QByteArray::number(qulonglong(n + 1)));
          AppendXmlElement(out, imageTags[n], images.Text(1));
        }
        AppendBytes(out, "</images>\r\n");
      } else {
        // An item without pictures still gets an empty images element.
        AppendBytes(out, "<images/>\r\n");
      }
      AppendBytes(out, "</arcavo.item>\r\n");
    }
    // Stepping the pictures inside the loops may fail; that failure is reported once the item is
    // in the buffer.
    return images.Failed() ? DatabaseFailure(readFailure, images.ErrorText()) : QString();
  };
  const auto finish = [&](QByteArray& out) {
    if (images.Failed()) return DatabaseFailure(readFailure, images.ErrorText());
    // Every picture row belongs to an item written above; one left over means the two streams
    // disagreed, and a file without some pictures must not pass for a whole one.
    if (haveImage) return QStringLiteral("The pictures of the items could not be matched to their items. Nothing was written.");
    // The root is closed only after both checks have passed.
    if (!csv) out.append("</").append(root).append(">\r\n");
    return QString();
  };
  return WriteRows(file, items, *total, progress, readFailure, writeItem, finish);
}

TExportResult ExportAddressBook(sqlite3* handle, const TExportRequest& request, TProgress& progress) {
  const QString readFailure = QStringLiteral("The address book could not be read for the export.");
  QString error;
  const std::optional<qint64> total = CountRows(handle, QStringLiteral("SELECT COUNT(*) FROM AddBook"), {}, error);
  if (!total) return Failure(DatabaseFailure(readFailure, error));
  QStringList columns;
  for (const TAddressExportColumn& column : AddressColumns) columns << QString::fromLatin1(column.Column);
  // Contacts are sorted by ContactNameOrderSql, and the count is taken without a condition, as the
  // SELECT is.
  TRows contacts(handle,
                 QStringLiteral("SELECT %1 FROM AddBook ORDER BY %2")
                     .arg(columns.join(QStringLiteral(", ")), ContactNameOrderSql()),
                 {});
  if (contacts.Failed()) return Failure(DatabaseFailure(readFailure, contacts.ErrorText()));

  TExportFile file(request.FilePath);
  if (!file.Open()) return Failure(file.ErrorText());
  const bool csv = request.Format == TExportFormat::Csv;
  if (csv) {
    file.Buffer().append("\xEF\xBB\xBF");
  } else {
    file.Buffer().append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    // Unlike the items' XML, the address book's XML begins with a declaration and a comment line
    // naming the home page.
    file.Buffer().append("<!-- Created by Arcavo Version 8.1 (").append(HomePageAddress).append(") -->\r\n");
    file.Buffer().append("<arcavo.addressbook>\r\n");
  }
  TScratch scratch;
  TCsvFormatEngine engine;
  std::vector<TXmlTags> tags;
  for (const TAddressExportColumn& column : AddressColumns) tags.emplace_back(column.Element);
  const auto writeContact = [&](QByteArray& out) {
    if (csv) {
      engine.Reset();
      for (int c = 0; c < int(AddressColumns.size()); ++c) engine.AddField(ValueBytes(contacts, c, false, scratch));
      AppendBytes(out, engine.RecordBytes());
      AppendBytes(out, "\r\n");
    } else {
      AppendBytes(out, "<arcavo.address>\r\n");
      for (int c = 0; c < int(AddressColumns.size()); ++c)
        AppendXmlElement(out, tags[size_t(c)], ValueBytes(contacts, c, false, scratch));
      AppendBytes(out, "</arcavo.address>\r\n");
    }
    return QString();
  };
  // CSV has nothing to close; XML closes its root.
  return WriteRows(file, contacts, *total, progress, readFailure, writeContact, [csv](QByteArray& out) {
    if (!csv) out.append("</arcavo.addressbook>\r\n");
    return QString();
  });
}

}  // namespace

// Rounds to the nearest percent, with halves going to the even one. 1 of 8 is 12.5: the rest is 4,
// twice that equals the total, and 12 is even, so 12%. 3 of 8 gives 37 with the same tie, and 37
// is odd, so 38%. A total of 0 shows 100%.
QString PercentCompleteText(qint64 done, qint64 total) {
  qint64 percent = 100;
  if (total > 0) {
    const qint64 scaled = done * 100;
    percent = scaled / total;
    const qint64 twiceRest = 2 * (scaled % total);
    if (twiceRest > total || (twiceRest == total && percent % 2 == 1)) ++percent;
  }
  return QStringLiteral("Percent Complete:  %1%").arg(percent);
}

std::span<const TAddressExportColumn> AddressExportColumns() { return AddressColumns; }

TExportResult RunExport(TDatabase& database, const TExportRequest& request, TProgress& progress) {
  sqlite3* handle = database.Handle();
  if (!handle) return Failure(QStringLiteral("No database is open."));
  // One read transaction: every row comes from the same state of the file.
  TScopedTransaction snapshot(database.Connection());
  if (!snapshot.IsActive())
    return Failure(DatabaseFailure(QStringLiteral("The data could not be read for the export."),
                                   snapshot.LastError().text()));
  // Any source other than the address book exports items.
  return request.Source == TExportRequest::TSource::AddressBook ? ExportAddressBook(handle, request, progress)
                                                                 : ExportItems(handle, request, progress);
}
