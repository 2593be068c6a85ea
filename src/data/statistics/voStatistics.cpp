#include "data/statistics/voStatistics.h"

#include <sqlite3.h>

#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/voCommon.h"
#include "base/voProgress.h"
#include "base/voText.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "data/items/voItemColumns.h"

namespace {

// The month of a date acquired as "yyyy-mm"; a text that is no date gives something else,
// which the scan counts as undated.
constexpr const char* MonthOf = "substr(FDateAcquired, 1, 7)";

bool Run(QSqlQuery& query, const QString& sql, const QVariantList& values, QString& error) {
  if (!query.prepare(sql)) {
    error = LogFailedSql(query);
    return false;
  }
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) {
    error = LogFailedSql(query);
    return false;
  }
  return true;
}

// One pass over the rows a statement reads, summing them by month and by a grouped value in
// hash tables of the program's own. A GROUP BY would have SQLite sort every row first, which
// is most of its time; this aggregate function, registered on the task's own connection for
// one statement, adds each row where it belongs instead. Called as
// ArcavoSumsScan(month text, grouped value, FQty, FPrice, FEstimatedValue); a row counts as
// TOTAL() counts it: a null factor adds nothing.
class TSumsScan {
public:
  std::unordered_map<int, TMoneySums> Months;  // by year * 12 + month - 1
  TMoneySums Undated;                          // no date, or a text that is none
  std::unordered_map<std::string, TMoneySums> Groups;  // by the grouped value's text
  TMoneySums NullGroup;                        // the grouped value is null

  bool Run(const QSqlDatabase& connection, const QString& sql, const QVariantList& values, QString& error) {
    sqlite3* handle = SqliteHandle(connection);
    if (!handle) {
      error = QStringLiteral("The database is not open.");
      return false;
    }
    if (sqlite3_create_function_v2(handle, Name, 5, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, nullptr, &Step, &Final,
                                   nullptr) != SQLITE_OK) {
      error = QString::fromUtf8(sqlite3_errmsg(handle));
      return false;
    }
    bool done = false;
    {
      QSqlQuery query(connection);
      query.setForwardOnly(true);
      done = Prepared(query, sql, values, error) && query.next();
      if (!done && error.isEmpty()) error = LogFailedSql(query);
    }
    // The statement is gone, so the function can go too.
    sqlite3_create_function_v2(handle, Name, 5, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
    return done;
  }

  static constexpr const char* Name = "ArcavoSumsScan";

private:
  static bool Prepared(QSqlQuery& query, const QString& sql, const QVariantList& values, QString& error);

  // "yyyy-mm" to year * 12 + month - 1; -1 for anything else.
  static int MonthIndex(const unsigned char* text, int size) {
    if (!text || size != 7 || text[4] != '-') return -1;
    int digits[6];
    const int at[6] = {0, 1, 2, 3, 5, 6};
    for (int i = 0; i < 6; ++i) {
      if (text[at[i]] < '0' || text[at[i]] > '9') return -1;
      digits[i] = text[at[i]] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    if (year < 1 || month < 1 || month > 12) return -1;
    return year * 12 + month - 1;
  }

  // Most fields hold few values: the last ones met are found again without hashing.
  TMoneySums& Group(const char* text, int size) {
    for (auto& [key, sums] : Recent)
      if (sums && key.size() == std::size_t(size) && std::memcmp(key.data(), text, std::size_t(size)) == 0)
        return *sums;
    auto& [key, sums] = Recent[NextRecent];
    NextRecent = (NextRecent + 1) % RecentCount;
    key.assign(text, std::size_t(size));
    sums = &Groups[key];  // the map's values stay where they are
    return *sums;
  }

  static void Step(sqlite3_context* context, int, sqlite3_value** values) {
    auto* scan = static_cast<TSumsScan*>(sqlite3_user_data(context));
    const auto given = [values](int i) { return sqlite3_value_type(values[i]) != SQLITE_NULL; };
    TMoneySums row;
    row.Records = 1;
    if (given(2)) {
      row.Items = sqlite3_value_double(values[2]);
      if (given(3)) row.Cost = row.Items * sqlite3_value_double(values[3]);
      if (given(4)) row.Value = row.Items * sqlite3_value_double(values[4]);
    }
    // Nothing may be thrown through SQLite's frames.
    try {
      const int month = MonthIndex(sqlite3_value_text(values[0]), sqlite3_value_bytes(values[0]));
      if (month < 0)
        scan->Undated += row;
      else
        scan->Months[month] += row;
      if (!given(1)) {
        scan->NullGroup += row;
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
        scan->Group(text ? text : "", sqlite3_value_bytes(values[1])) += row;
      }
    } catch (...) {
      sqlite3_result_error_nomem(context);
    }
  }

  static void Final(sqlite3_context* context) { sqlite3_result_null(context); }

  static constexpr int RecentCount = 16;
  std::pair<std::string, TMoneySums*> Recent[RecentCount];
  int NextRecent = 0;
};

// The scan's months as dates.
void SplitMonths(const TSumsScan& scan, std::map<QDate, TMoneySums>& months, TMoneySums& undated) {
  undated += scan.Undated;
  for (const auto& [index, sums] : scan.Months) months[QDate(index / 12, index % 12 + 1, 1)] += sums;
}

QList<QPair<QDate, TMoneySums>> MonthList(const std::map<QDate, TMoneySums>& months) {
  QList<QPair<QDate, TMoneySums>> list;
  list.reserve(qsizetype(months.size()));
  for (const auto& [month, sums] : months) list.append({month, sums});
  return list;
}

// What a stored group value shows as: money in the user's currency, quantities as numbers,
// dates in the short date format, text as it is.
QString GroupValueText(int column, const QVariant& value) {
  if (value.isNull()) return {};
  switch (column) {
    case ItemColumns::Price:
    case ItemColumns::EstimatedValue: return MoneyText(value.toDouble());
    case ItemColumns::Qty: return PlainNumberText(value.toDouble());
    case ItemColumns::DateAcquired: return StoredDateText(value);
    default: return value.toString();
  }
}

bool Stopped(TProgress* progress, qint64 done) { return progress && !progress->Step(done); }

bool TSumsScan::Prepared(QSqlQuery& query, const QString& sql, const QVariantList& values, QString& error) {
  return ::Run(query, sql, values, error);
}

}  // namespace

std::optional<double> TMoneySums::Ratio() const {
  if (Cost == 0) return std::nullopt;
  return Value / Cost;
}

TMoneySums& TMoneySums::operator+=(const TMoneySums& other) {
  Records += other.Records;
  Items += other.Items;
  Cost += other.Cost;
  Value += other.Value;
  return *this;
}

TTimeStep StepForSpan(const QDate& first, const QDate& last) {
  if (!first.isValid() || !last.isValid()) return TTimeStep::Month;
  const qint64 months = qint64(last.year() - first.year()) * 12 + (last.month() - first.month()) + 1;
  return months <= MostMonthBuckets ? TTimeStep::Month : TTimeStep::Year;
}

TOverTime BuildOverTime(const QList<QPair<QDate, TMoneySums>>& months, const TMoneySums& undated) {
  TOverTime line;
  line.Undated = undated;
  if (months.isEmpty()) return line;
  std::map<QDate, TMoneySums> buckets;
  QDate first = months.first().first, last = first;
  for (const auto& [month, sums] : months) {
    first = std::min(first, month);
    last = std::max(last, month);
  }
  line.Step = StepForSpan(first, last);
  const auto bucketOf = [&line](const QDate& month) {
    return line.Step == TTimeStep::Month ? QDate(month.year(), month.month(), 1) : QDate(month.year(), 1, 1);
  };
  for (const auto& [month, sums] : months) buckets[bucketOf(month)] += sums;
  // Every bucket from the first to the last, so the line does not skip quiet months.
  double cost = 0, value = 0;
  for (QDate period = bucketOf(first); period <= bucketOf(last);
       period = line.Step == TTimeStep::Month ? period.addMonths(1) : period.addYears(1)) {
    TTimePoint point;
    point.Period = period;
    if (const auto found = buckets.find(period); found != buckets.end()) point.Added = found->second;
    cost += point.Added.Cost;
    value += point.Added.Value;
    point.CumulativeCost = cost;
    point.CumulativeValue = value;
    line.Points.append(point);
  }
  return line;
}

QString GroupKey(const QString& name) { return name.trimmed().toCaseFolded(); }

QList<TGroupSums> TopGroups(QList<TGroupSums> groups, int count) {
  const auto larger = [](const TGroupSums& a, const TGroupSums& b) {
    if (a.Sums.Value != b.Sums.Value) return a.Sums.Value > b.Sums.Value;
    return QString::compare(GroupNameText(a), GroupNameText(b), Qt::CaseInsensitive) < 0;
  };
  if (groups.size() <= count + 1) {  // one group alone is no "Other"
    std::sort(groups.begin(), groups.end(), larger);
    return groups;
  }
  // A field of nearly unique values has as many groups as records: only the first few are
  // put in order.
  std::nth_element(groups.begin(), groups.begin() + count, groups.end(), larger);
  std::sort(groups.begin(), groups.begin() + count, larger);
  TGroupSums other;
  other.Other = true;
  other.Groups = 0;
  for (qsizetype i = count; i < groups.size(); ++i) {
    other.Sums += groups.at(i).Sums;
    other.Groups += groups.at(i).Groups;
  }
  groups.resize(count);
  groups.append(other);
  return groups;
}

QString GroupNameText(const TGroupSums& group) {
  if (group.Other) return QStringLiteral("Other (%1 groups)").arg(group.Groups);
  if (group.Blank) return QStringLiteral("(blank)");
  return group.Name;
}

QString RatioText(const std::optional<double>& ratio) {
  if (!ratio) return QStringLiteral("—");
  return QLocale().toString(*ratio, 'f', 2) + QStringLiteral("×");
}

QString PeriodText(const QDate& period, TTimeStep step) {
  if (step == TTimeStep::Year) return QString::number(period.year());
  return QLocale().toString(period, QStringLiteral("MMM yyyy"));
}

TFolderStatistics ComputeFolderStatistics(TDatabase& database, const TItemCondition& condition,
                                          const QString& groupColumn, TProgress* progress) {
  TFolderStatistics result;
  const auto failed = [&result](const QString& detail) {
    result.Error = QStringLiteral("The statistics of this folder could not be computed. The database reported: ") + detail;
    return result;
  };
  const int column = ItemColumns::IndexOf(groupColumn);
  if (!ItemColumns::IsUserColumn(column)) return failed(QStringLiteral("no such field: ") + groupColumn);
  result.GroupColumn = ItemColumns::Name(column);
  if (condition.Sql.isEmpty()) return failed(QStringLiteral("no folder is open"));
  if (progress) progress->SetTotal(2);
  QString error;

  // One pass gives the collection over time, where the value is and the sums of everything
  // the condition lets through.
  TSumsScan scan;
  const QString grouped = column == ItemColumns::DateAcquired ? QStringLiteral("substr(FDateAcquired, 1, 10)")
                                                              : result.GroupColumn;
  const QString sql = QStringLiteral("SELECT %1(%2, %3, FQty, FPrice, FEstimatedValue) FROM Items WHERE %4")
                          .arg(QLatin1String(TSumsScan::Name), QLatin1String(MonthOf), grouped, condition.Sql);
  if (!scan.Run(database.Connection(), sql, condition.Parameters, error)) return failed(error);
  {
    std::map<QDate, TMoneySums> months;
    TMoneySums undated;
    SplitMonths(scan, months, undated);
    result.OverTime = BuildOverTime(MonthList(months), undated);
    result.All = undated;
    for (const auto& [month, sums] : months) result.All += sums;
  }

  // Where the value is. Spellings that differ only in case (any letters, not only ASCII,
  // which SQLite's NOCASE would not fold) or in surrounding spaces are one group, named by the
  // spelling most of its records use (on a tie, the first in code-point order).
  {
    struct TMerged {
      TGroupSums Group;
      qint64 NameRecords = -1;
    };
    QList<TMerged> merged;
    QHash<QString, qsizetype> byKey;
    QHash<QString, qint64> spellingRecords;  // spellings that differ in spaces around them meet here
    const bool text = !ItemColumns::IsNumberColumn(column) && column != ItemColumns::DateAcquired;
    const bool number = ItemColumns::IsNumberColumn(column);
    std::vector<std::pair<QVariant, TMoneySums>> found;
    found.reserve(scan.Groups.size() + 1);
    if (scan.NullGroup.Records > 0) found.emplace_back(QVariant(), scan.NullGroup);
    for (const auto& [stored, sums] : scan.Groups) {
      const QByteArray bytes = QByteArray::fromRawData(stored.data(), qsizetype(stored.size()));
      found.emplace_back(number ? QVariant(bytes.toDouble()) : QVariant(QString::fromUtf8(bytes)), sums);
    }
    for (const auto& [stored, sums] : found) {
      const QString shown = GroupValueText(column, stored).trimmed();
      const QString key = text ? GroupKey(shown) : shown;
      auto found = byKey.constFind(key);
      if (found == byKey.constEnd()) {
        found = byKey.insert(key, merged.size());
        TMerged group;
        group.Group.Blank = shown.isEmpty();
        group.Group.Sums.Records = 0;
        merged.append(group);
      }
      TMerged& group = merged[*found];
      group.Group.Sums += sums;
      const qint64 votes = (spellingRecords[shown] += sums.Records);
      if (votes > group.NameRecords || (votes == group.NameRecords && shown < group.Group.Name)) {
        group.NameRecords = votes;
        group.Group.Name = shown;
      }
    }
    QList<TGroupSums> groups;
    groups.reserve(merged.size());
    for (const TMerged& group : merged) groups.append(group.Group);
    result.Groups = TopGroups(std::move(groups));
  }
  if (Stopped(progress, 1)) {
    result.Cancelled = true;
    return result;
  }

  // The items of highest total value; an item without a value is not among them.
  {
    QSqlQuery query(database.Connection());
    query.setForwardOnly(true);
    const QString sql =
        QStringLiteral("SELECT FItemKey, FRecordNumber, FItem, FQty, FEstimatedValue, FQty * FEstimatedValue, "
                       "FQty * FPrice FROM Items WHERE (%1) AND FQty * FEstimatedValue IS NOT NULL "
                       "ORDER BY FQty * FEstimatedValue DESC, FRecordNumber, FItemKey LIMIT %2")
            .arg(condition.Sql)
            .arg(TopItemCount);
    if (!Run(query, sql, condition.Parameters, error)) return failed(error);
    while (query.next()) {
      TTopItem item;
      item.ItemKey = query.value(0).toLongLong();
      item.RecordNumber = query.value(1);
      item.Item = query.value(2).toString();
      item.Quantity = query.value(3).toDouble();
      item.ValueEach = query.value(4).toDouble();
      item.TotalValue = query.value(5).toDouble();
      item.TotalCost = query.value(6).toDouble();
      result.Top.append(item);
    }
    if (query.lastError().isValid()) return failed(LogFailedSql(query));
  }
  if (Stopped(progress, 2)) {
    result.Cancelled = true;
    return result;
  }
  result.Ok = true;
  return result;
}

TDatabaseStatistics ComputeDatabaseStatistics(TDatabase& database, TProgress* progress) {
  TDatabaseStatistics result;
  const auto failed = [&result](const QString& detail) {
    result.Error = QStringLiteral("The statistics of the database could not be computed. The database reported: ") + detail;
    return result;
  };
  QString error;
  QList<TFolderSums> folders;
  {
    QSqlQuery query(database.Connection());
    query.setForwardOnly(true);
    if (!Run(query, QStringLiteral("SELECT FFOLDERKEY, FFOLDER FROM Folders ORDER BY FFOLDERKEY"), {}, error))
      return failed(error);
    while (query.next()) folders.append({query.value(0).toLongLong(), query.value(1).toString(), {}});
    if (query.lastError().isValid()) return failed(LogFailedSql(query));
  }
  if (progress) progress->SetTotal(folders.size());

  // Folder by folder along the folder index: each is one pass, and the work can stop between
  // them.
  const QString sql = QStringLiteral("SELECT %1(%2, NULL, FQty, FPrice, FEstimatedValue) FROM Items WHERE FItemFolderKey = ?")
                          .arg(QLatin1String(TSumsScan::Name), QLatin1String(MonthOf));
  std::map<QDate, TMoneySums> months;
  TMoneySums undated;
  for (qsizetype i = 0; i < folders.size(); ++i) {
    TFolderSums& folder = folders[i];
    if (progress) progress->SetText(folder.Name);
    TSumsScan scan;
    if (!scan.Run(database.Connection(), sql, {folder.FolderKey}, error)) return failed(error);
    std::map<QDate, TMoneySums> folderMonths;
    TMoneySums folderUndated;
    SplitMonths(scan, folderMonths, folderUndated);
    folder.Sums = folderUndated;
    undated += folderUndated;
    for (const auto& [month, sums] : folderMonths) {
      folder.Sums += sums;
      months[month] += sums;
    }
    result.All += folder.Sums;
    if (Stopped(progress, i + 1)) {
      result.Cancelled = true;
      return result;
    }
  }
  std::stable_sort(folders.begin(), folders.end(), [](const TFolderSums& a, const TFolderSums& b) {
    if (a.Sums.Value != b.Sums.Value) return a.Sums.Value > b.Sums.Value;
    return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
  });
  result.Folders = std::move(folders);
  result.OverTime = BuildOverTime(MonthList(months), undated);
  result.Ok = true;
  return result;
}
