/*
 * Compares the average cost price of goods between two calendar months and writes the result as
 * lines of text. MeasureInflation empties List and calls the storage, whose file side runs
 * ReadStore to gather quantities and sums per item for both months. It then drops the items that
 * lack usable figures in either month, works out the changes and their averages, and fills
 * MemoInf. List is working state only and is empty again after a completed run.
 */
#include "reports/analytics/misc/MeraInflation.h"

#include <cmath>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/DocWalk.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

QString TMeraInflation::Percent(double x) {
  QString t = FmtNumN(1, 2, x);
  t.replace(globals().ThousandSeparator, QLatin1Char(' '));
  return t + QLatin1Char('%');
}

void TMeraInflation::ReadStore() {
  // Both dates are cut back to the first of their month: 17 March gives the range from 1 March up
  // to, but not including, 1 April.
  const QDate b1(DTPBegin.year(), DTPBegin.month(), 1), e1(DTPEnd.year(), DTPEnd.month(), 1);
  const TDateTime B1 = fromQDate(b1), B2 = fromQDate(b1.addMonths(1)), E1 = fromQDate(e1), E2 = fromQDate(e1.addMonths(1));
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  walkDocs<Naklad_1>(ft.nz_a, ft.nt_a, progress, 1, 1, [&](const Naklad_1& h, auto lines) {
    if (!(h.n() >= 1 && h.f1() && h.f2())) return;
    // The invoice's own day is replaced by 1, which is enough because the ranges are whole months.
    const TDateTime d = EncodeDateSafe(1, h.m(), h.g());
    // Both flags are true when the two dates fall in one month; the line then goes into both
    // halves and the change comes out as 0.
    const bool first = B1 <= d && d < B2, last = E1 <= d && d < E2;
    if (!first && !last) return;
    for (const Prihod_2& l : lines()) {
      // A line without a cost would add quantity but no money and so pull the average price down.
      if (l.cz() == 0) continue;
      const QString key = QString::number(static_cast<int32_t>(std::trunc(l.nn())));
      TRecMeraInf* r = List.value(key);
      if (!r) r = &List.add(key, TRecMeraInf{}).first->second;
      if (first) r->Count1 += l.kol(), r->Sum1 += l.kol() * l.cz();
      if (last) r->Count2 += l.kol(), r->Sum2 += l.kol() * l.cz();
    }
  });
}

bool TMeraInflation::MeasureInflation() {
  List = TextKeyMap<TRecMeraInf>();
  if (!analyticsStorage().MeraInflation(*this)) return false;
  MemoInf = {QStringLiteral("Измерение началось."), QString()};
  for (auto it = List.end(); it != List.begin();) {
    --it;
    const TRecMeraInf& r = it->second;
    // Counts and sums must be above zero in both months because Count1, Count2, c1 and T are
    // divisors below.
    if (!(r.Count1 > 0 && r.Sum1 > 0 && r.Count2 > 0 && r.Sum2 > 0)) it = List.erase(it);
  }
  double T = 0;
  for (const auto& [key, r] : List) T += r.Sum1 + r.Sum2;
  double A = 0, W = 0, W1 = 0, W05 = 0, W03 = 0;
  for (auto& [key, r] : List) {
    // Example: 10 units for 500, later 4 units for 220, give 50 and 55 per unit, so KInf is 0.1.
    const double c1 = r.Sum1 / r.Count1;
    r.KInf = (r.Sum2 / r.Count2 - c1) / c1;
    r.K = (r.Sum1 + r.Sum2) / T;
    A += r.KInf;
    W += r.K * r.KInf;
    // The filters cut off only large rises; a fall in price passes them. The weights stay shares
    // of the full T: a KInf of 0.4 enters W1 and W05 but not W03.
    if (r.KInf < 1.0) W1 += r.K * r.KInf;
    if (r.KInf < 0.5) W05 += r.K * r.KInf;
    if (r.KInf < 0.3) W03 += r.K * r.KInf;
  }
  const int N = int(List.size());
  if (N == 0) {
    MemoInf << QStringLiteral("  Нет данных даля измерения.");
  } else {
    MemoInf << QStringLiteral("  Средний процент за период ") + Percent(A * 100 / N)
            << QStringLiteral("  Средневзвешенный процент за период ") + Percent(W * 100)
            << QStringLiteral("  Средневзвешенный процент за период (фильтр 1.0)") + Percent(W1 * 100)
            << QStringLiteral("  Средневзвешенный процент за период (фильтр 0.5)") + Percent(W05 * 100)
            << QStringLiteral("  Средневзвешенный процент за период (фильтр 0.3)") + Percent(W03 * 100) << QString();
    // November to the next February gives (2 - 11) + 12 = 3. With M of 0 or less the monthly lines
    // are left out, which also avoids dividing by zero.
    const int M = (DTPEnd.month() - DTPBegin.month()) + 12 * (DTPEnd.year() - DTPBegin.year());
    if (M >= 1)
      MemoInf << QStringLiteral("  Средний процент за месяц ") + Percent(A * 100 / N / M)
              << QStringLiteral("  Средневзвешенный процент за месяц ") + Percent(W * 100 / M)
              << QStringLiteral("  Средневзвешенный процент за период (фильтр  1.0)") + Percent(W1 * 100 / M)
              << QStringLiteral("  Средневзвешенный процент за период (фильтр  0.5)") + Percent(W05 * 100 / M)
              << QStringLiteral("  Средневзвешенный процент за период (фильтр  0.3)") + Percent(W03 * 100 / M);
    MemoInf << QString() << QStringLiteral("  Количество товарных позиций ") + QString::number(N);
    if (M >= 1) MemoInf << QStringLiteral("  Количество месяцев ") + QString::number(M);
  }
  MemoInf << QString() << QStringLiteral("Измерение закончилось.");
  List = TextKeyMap<TRecMeraInf>();
  return true;
}

template <>
bool AnalyticsStorageSide<StoreSide::File>::MeraInflation(TMeraInflation& r) {
  r.ReadStore();
  return true;
}

}  // namespace lmw::reports
