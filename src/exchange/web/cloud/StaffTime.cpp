#include "exchange/web/cloud/StaffTime.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "exchange/web/cloud/CloudStorage.h"

namespace lmw::web {

namespace {
constexpr double kMinute = 1.0 / (24 * 60);
int minutes(double t) { return int(std::lround(t / kMinute)); }
double timeOfDay(double t) { return t - std::floor(t); }
QString key(int32_t id, QDate d) { return QString::number(id) + QLatin1Char('=') + d.toString(QStringLiteral("yyyy-MM-dd")); }
double worked(double d) { return minutes(d) > 4 * 60 ? d - kWorkH : d; }
}  // namespace

double WorkDayNorm(QDate d) { return (d.dayOfWeek() == Qt::Friday ? 8.0 : 9.0) / 24; }

QString HHMM(double t) {
  const int m = std::max(0, minutes(t));
  return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

void SortByFullName(std::vector<TRecWorker>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const TRecWorker& a, const TRecWorker& b) {
    return cp::toCp1251(a.FullName()) < cp::toCp1251(b.FullName());
  });
}

QStringList DayCells(const TRecWorker& r, double workDay) {
  QStringList c(5);
  const double d = r.EndWork - r.StartWork;
  const double p = timeOfDay(d);
  const bool working = r.Status == 0;
  c[0] = r.StartWork == 0 || !working ? r.GetStatusName() : HHMM(timeOfDay(r.StartWork));
  if (r.EndWork != 0 && r.EndWork > r.StartWork && working) c[1] = HHMM(timeOfDay(r.EndWork));
  if (minutes(d) > 0 && working) {
    c[2] = HHMM(worked(d));
    if (minutes(p) > minutes(workDay)) c[3] = HHMM(p - workDay);
    if (minutes(p) < minutes(workDay)) c[4] = HHMM(workDay - p);
  }
  return c;
}

QString KioskMark(const QString& code) {
  CloudStorage& st = cloudStorage();
  const TRecWorker w = st.WorkerByCode(code.trimmed());
  if (w.ID <= 0 || w.FlagDel == 1) return QStringLiteral("Сотрудник не найден !");
  st.InsertWorkerLog(w.ID);
  return w.FullName();
}

void TWorkerReport::Refresh(QDate begin, QDate end, const DayLoader& load) {
  list_.clear();
  if (end < begin) std::swap(begin, end);
  days_.clear();
  for (QDate d = begin; d < end; d = d.addDays(1)) {
    days_.push_back(d);
    for (const TRecWorker& w : load(fromQDate(d))) list_.insert_or_assign(key(w.ID, d), w);
  }
  std::vector<TRecWorker> found;
  for (const auto& [k, w] : list_)
    if (std::none_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.ID == w.ID; }) &&
        std::none_of(found.begin(), found.end(), [&](const TRecWorker& f) { return f.ID == w.ID; }))
      found.push_back(w);
  for (const TRecWorker& w : found) rows_.push_back({w.ID, w.FullName()});
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const Row& a, const Row& b) { return cp::toCp1251(a.Name) < cp::toCp1251(b.Name); });
}

QString TWorkerReport::header(int col) const {
  if (col == 1) return QStringLiteral("ФИО");
  if (col == 2) return QStringLiteral("Переработка");
  if (col == 3) return QStringLiteral("Недоработка");
  if (col >= 4 && size_t(col - 4) < days_.size()) return days_[size_t(col - 4)].toString(QStringLiteral("dd.MM.yyyy"));
  return {};
}

QString TWorkerReport::cell(size_t row, int col) const {
  if (row >= rows_.size()) return {};
  const Row& r = rows_[row];
  if (col == 0) return QString::number(row + 1);
  if (col == 1) return r.Name;
  if (col == 2 || col == 3) {
    double sum = 0;
    const QString prefix = QString::number(r.ID) + QLatin1Char('=');
    for (auto it = list_.lower_bound(prefix); it != list_.end() && it->first.startsWith(prefix); ++it) {
      const TRecWorker& w = it->second;
      const double d = w.EndWork - w.StartWork;
      if (w.Status != 0 || minutes(d) <= 0) continue;
      const double p = timeOfDay(d), norm = WorkDayNorm(toQDate(w.StartWork));
      if (col == 2 && minutes(p) > minutes(norm)) sum += p - norm;
      if (col == 3 && minutes(p) < minutes(norm)) sum += norm - p;
    }
    const int hours = minutes(sum) / 60;
    return hours == 0 ? QString() : QString::number(hours);
  }
  // Only the first 51 days have columns of their own.
  const int day = col - 4;
  if (day < 0 || day >= 51 || size_t(day) >= days_.size()) return {};
  const auto it = list_.find(key(r.ID, days_[size_t(day)]));
  if (it == list_.end()) return {};
  const TRecWorker& w = it->second;
  if (w.Status >= 1 && w.Status <= 4) return w.GetStatusName();
  const double d = w.EndWork - w.StartWork;
  return minutes(d) > 0 ? HHMM(worked(d)) : QString();
}

}  // namespace lmw::web
