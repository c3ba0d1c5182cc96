/*
 * Counts one day's handheld orders by hour for each client group and lists the orders behind a
 * chosen row. RefreshTab reloads everything, passing the day's records through count, and then
 * drops the rows of other teams; ShowOrders picks one row's orders from the loaded list. StGItems
 * points into ListItems, so it must be emptied before that list changes.
 */
#include "reports/stock/orders/TimeTab.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "clients/KlientLookups.h"
#include "model/clients/KlientLookup.h"
#include "reports/stock/StockRepStorage.h"
#include "store/records/RecordsLogs.h"

namespace lmw::reports {

const QString TTimeTab::AllTeams = QStringLiteral("(все)");

int HourOf(TDateTime t) {
  // The small addition makes up for rounding in the day fraction: 07:00 may come out just under
  // 25200 seconds and would fall into hour 6. Just before midnight it can reach 86400, hence the
  // limit of 23.
  const double secs = std::floor((t - std::floor(t)) * 86400.0 + 1e-6);
  return std::clamp(int(secs) / 3600, 0, 23);
}

TRecTimeTab TRecTimeTab::CreateNew(int32_t g) {
  TRecTimeTab r;
  r.GrCode = g;
  r.GrName = NameKl(g, false).trimmed().left(50);
  r.StTeam = OkKod02KS2(g).trimmed().left(50);
  return r;
}

QStringList TTimeTab::TeamList() {
  QStringList out{AllTeams};
  StockRepStorage& storage = stockRepStorage();
  for (int g = 101; g <= 450; ++g) {
    if (!storage.CounterpartyExists(3, g)) continue;
    const QString t = OkKod02KS2(g).trimmed();
    if (!t.isEmpty() && !out.contains(t)) out << t;
  }
  // The entry for all teams stays first; only the names after it are sorted.
  std::sort(out.begin() + 1, out.end());
  return out;
}

void TTimeTab::ClearOrders() {
  StGItems.clear();
  ListItems.clear();
}

void TTimeTab::count(const TLogPPC& r) {
  const int32_t g = GrupOfKl(r.KlCode());
  auto it = std::find_if(StGRep.begin(), StGRep.end(), [&](const TRecTimeTab& x) { return x.GrCode == g; });
  if (it == StGRep.end()) {
    TRecTimeTab n = TRecTimeTab::CreateNew(g);
    const QByteArray key = cp::toCp1251(n.GrName);
    auto at = std::upper_bound(StGRep.begin(), StGRep.end(), key,
                               [](const QByteArray& k, const TRecTimeTab& y) { return k < cp::toCp1251(y.GrName); });
    it = StGRep.insert(at, std::move(n));
  }
  // The hour comes from DT2, while ShowOrders sorts by DT1.
  ++it->Count[size_t(HourOf(r.DT2()))];
  ListItems.push_back(TLogPPCRec::Create01(r, 0));
}

void TTimeTab::RefreshTab(TDateTime day, const QString& team) {
  ClearOrders();
  StGRep.clear();
  day = std::floor(day);
  for (const TLogPPC& r : stockRepStorage().OrdersOfDay(day)) count(r);
  if (team != AllTeams)
    for (auto i = StGRep.size(); i-- > 0;)
      if (StGRep[i].StTeam != team) StGRep.erase(StGRep.begin() + std::ptrdiff_t(i));
}

void TTimeTab::ShowOrders(int row) {
  StGItems.clear();
  if (row < 0 || row >= int(StGRep.size())) return;
  const int32_t g = StGRep[size_t(row)].GrCode;
  // The loop variable must stay a reference, since its address is what StGItems keeps.
  for (const TLogPPCRec& it : ListItems) {
    if (GrupOfKl(it.Rec.KlCode()) != g) continue;
    // Later handheld times after; equal ones before.
    auto at = std::lower_bound(StGItems.begin(), StGItems.end(), it.Rec.DT1(),
                               [](const TLogPPCRec* x, double k) { return x->Rec.DT1() < k; });
    StGItems.insert(at, &it);
  }
}

}  // namespace lmw::reports
