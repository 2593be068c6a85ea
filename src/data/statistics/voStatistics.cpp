#include "data/statistics/voStatistics.h"

#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>

#include "base/voCommon.h"
#include "base/voProgress.h"
#include "base/voText.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "data/items/voItemColumns.h"

namespace {

// The sums of a row set, as the totals take them: TOTAL() skips nulls and gives 0.0 for no
// rows, and a product with a null factor is null, so a missing factor adds nothing.
constexpr const char* Sums =
    "COUNT(*), TOTAL(FQty), TOTAL(FQty * FPrice), TOTAL(FQty * FEstimatedValue)";

// The month of a date acquired as "yyyy-mm"; a text that is no date gives something else,
// which MonthStart turns away.
constexpr const char* MonthOf = "substr(FDateAcquired, 1, 7)";

TMoneySums ReadSums(const QSqlQuery& query, int first) {
  TMoneySums sums;
  sums.Records = query.value(first).toLongLong();
  sums.Items = query.value(first + 1).toDouble();
  sums.Cost = query.value(first + 2).toDouble();
  sums.Value = query.value(first + 3).toDouble();
  return sums;
}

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

// A "yyyy-mm" text to the month's first day; invalid for anything else.
QDate MonthStart(const QString& month) {
  if (month.size() != 7 || month.at(4) != QLatin1Char('-')) return {};
  for (int i : {0, 1, 2, 3, 5, 6})
    if (!month.at(i).isDigit()) return {};
  bool yearOk = false, monthOk = false;
  const int year = month.left(4).toInt(&yearOk);
  const int number = month.mid(5, 2).toInt(&monthOk);
  if (!yearOk || !monthOk || year < 1 || number < 1 || number > 12) return {};
  return QDate(year, number, 1);
}

// Reads "period, sums" rows into monthly sums; periods that are no month count as undated.
bool ReadMonths(QSqlQuery& query, std::map<QDate, TMoneySums>& months, TMoneySums& undated, QString& error) {
  while (query.next()) {
    const TMoneySums sums = ReadSums(query, 1);
    const QDate month = query.value(0).isNull() ? QDate() : MonthStart(query.value(0).toString());
    if (month.isValid())
      months[month] += sums;
    else
      undated += sums;
  }
  if (query.lastError().isValid()) {
    error = LogFailedSql(query);
    return false;
  }
  return true;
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
  if (progress) progress->SetTotal(3);
  QString error;

  // The collection over time, and the sums of everything the condition lets through.
  {
    QSqlQuery query(database.Connection());
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 AS Period, %2 FROM Items WHERE %3 GROUP BY Period")
                            .arg(QLatin1String(MonthOf), QLatin1String(Sums), condition.Sql);
    std::map<QDate, TMoneySums> months;
    TMoneySums undated;
    if (!Run(query, sql, condition.Parameters, error) || !ReadMonths(query, months, undated, error)) return failed(error);
    result.OverTime = BuildOverTime(MonthList(months), undated);
    result.All = undated;
    for (const auto& [month, sums] : months) result.All += sums;
  }
  if (Stopped(progress, 1)) {
    result.Cancelled = true;
    return result;
  }

  // Where the value is. SQL groups the exact spellings; spellings that differ only in case
  // (any letters, not only ASCII, which SQLite's NOCASE would not fold) or in surrounding
  // spaces are merged here, and the group is named by the spelling most of its records use
  // (on a tie, the first in code-point order).
  {
    QSqlQuery query(database.Connection());
    query.setForwardOnly(true);
    const QString grouped = column == ItemColumns::DateAcquired ? QStringLiteral("substr(FDateAcquired, 1, 10)")
                                                                : result.GroupColumn;
    const QString sql = QStringLiteral("SELECT %1 AS Grouped, %2 FROM Items WHERE %3 GROUP BY Grouped ORDER BY Grouped")
                            .arg(grouped, QLatin1String(Sums), condition.Sql);
    if (!Run(query, sql, condition.Parameters, error)) return failed(error);
    struct TMerged {
      TGroupSums Group;
      qint64 NameRecords = -1;
    };
    QList<TMerged> merged;
    QHash<QString, qsizetype> byKey;
    QHash<QString, qint64> spellingRecords;  // a trimmed spelling may come in several rows
    const bool text = !ItemColumns::IsNumberColumn(column) && column != ItemColumns::DateAcquired;
    while (query.next()) {
      const TMoneySums sums = ReadSums(query, 1);
      const QString shown = GroupValueText(column, query.value(0)).trimmed();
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
    if (query.lastError().isValid()) return failed(LogFailedSql(query));
    QList<TGroupSums> groups;
    groups.reserve(merged.size());
    for (const TMerged& group : merged) groups.append(group.Group);
    result.Groups = TopGroups(std::move(groups));
  }
  if (Stopped(progress, 2)) {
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
  if (Stopped(progress, 3)) {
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

  // Folder by folder along the folder index: each is one short query, and the work can stop
  // between them.
  QSqlQuery query(database.Connection());
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT %1 AS Period, %2 FROM Items WHERE FItemFolderKey = ? GROUP BY Period")
                          .arg(QLatin1String(MonthOf), QLatin1String(Sums));
  if (!query.prepare(sql)) return failed(LogFailedSql(query));
  std::map<QDate, TMoneySums> months;
  TMoneySums undated;
  for (qsizetype i = 0; i < folders.size(); ++i) {
    TFolderSums& folder = folders[i];
    if (progress) progress->SetText(folder.Name);
    query.addBindValue(folder.FolderKey);
    if (!query.exec()) return failed(LogFailedSql(query));
    std::map<QDate, TMoneySums> folderMonths;
    TMoneySums folderUndated;
    if (!ReadMonths(query, folderMonths, folderUndated, error)) return failed(error);
    query.finish();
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
