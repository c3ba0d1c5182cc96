/*
 * Computes what a seller earns on a sold quantity and sums it over the invoices of a period, once
 * by operator and once by goods item and seller. Both passes walk the invoice files under a read
 * lock, drop documents outside the half-open period DatB to DatE, and put each line through the
 * same two bonus rules. Result rows stay sorted by name as they are inserted, so no sort follows.
 * The rules read their seller and group lists from the global settings at each call, and are also
 * handed to the cash invoice through hooks.
 */
#include "reports/sales/statistics/StatBonus.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "docs/cash/Bonus.h"
#include "model/journals/OperList.h"
#include "reports/framework/FlatIndex.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// A code is listed when ";code;" stands in the list.
bool listed(const QString& list, int32_t code) {
  // The separators on both sides keep 5 from matching inside ";15;". The first and last codes of a
  // list are found only if it also begins and ends with a semicolon.
  return list.contains(QLatin1Char(';') + QString::number(code) + QLatin1Char(';'));
}

// Needs rows already sorted by name and keeps them so. The vector shifts its pointers on insertion
// but the rows themselves stay put, which lets WorkByTov hold plain pointers to them.
template <class Row>
void insertByName(std::vector<std::unique_ptr<Row>>& rows, std::unique_ptr<Row> r, const QString& name) {
  // A new row goes after the rows of its name.
  auto at = std::upper_bound(rows.begin(), rows.end(), name, [&](const QString& n, const std::unique_ptr<Row>& x) {
    if constexpr (std::is_same_v<Row, TRecStatBonus>) return n < x->NameOper;
    else return n < x->name;
  });
  rows.insert(at, std::move(r));
}

// A goods code (whole part, compared as reals are by ==) and a seller key.
struct GoodsSellerKey {
  uint64_t nn = 0;
  int64_t seller = 0;
  bool operator==(const GoodsSellerKey&) const = default;
};
struct GoodsSellerHash {
  size_t operator()(const GoodsSellerKey& k) const { return spreadBits(spreadBits(k.nn) ^ uint64_t(k.seller)); }
};

}  // namespace

// The lower of accounting and sale price is weighed against the purchase price. For 10 pieces
// bought at 100, a lower price of 115 is a ratio of 1.15 and gives 0.02 * 10 * 15 = 3 on the
// OperSetZ scale; at 130 the ratio passes 1.2 and the bonus is 0.01 * 10 * 100 = 10. A lower price
// under the purchase price gives a negative result.
double CalcSaleBonus(int Group, int32_t Seller, double Kol, double ZCen, double PCen, double Cen) {
  const Globals& g = globals();
  if (std::fabs(ZCen) <= 1e-12 || Kol <= 0 || listed(g.GrSetNotBonus, Group)) return 0;
  const double M = std::min(PCen, Cen), R = M / ZCen;
  double b = 0;
  if (listed(g.OperSetZ, Seller)) b = R <= 1.2 ? 0.02 * Kol * (M - ZCen) : 0.01 * Kol * ZCen;
  // The raised scale wins for a seller on both lists.
  if (listed(g.OperSetD, Seller)) b = R <= 1.2 ? 0.03 * Kol * (M - ZCen) : 0.012 * Kol * ZCen;
  return b;
}

// A tenth of what the sale price exceeds the accounting price by: 5 pieces sold at 120 against 100
// give 10. Both factors are cut at 0, so the result is not negative.
double CalcDeliveryBonus(int, int32_t Seller, double Kol, double, double PCen, double Cen) {
  if (!listed(globals().OperSetD, Seller)) return 0;
  return 0.1 * std::max(Kol, 0.0) * std::max(Cen - PCen, 0.0);
}

void installSellerBonusRules() {
  SellerBonusHooks& h = sellerBonusHooks();
  // The invoice passes (group, operator, price, base price, purchase, kol).
  h.sale = [](int group, int oper, double price, double basePrice, double purchase, double kol) {
    // The hook's argument order differs from the rule's, and as four of them are doubles the
    // compiler would not notice a swap.
    return CalcSaleBonus(group, oper, kol, purchase, basePrice, price);
  };
  h.delivery = [](int group, int oper, double price, double basePrice, double purchase, double kol) {
    return CalcDeliveryBonus(group, oper, kol, purchase, basePrice, price);
  };
}

void TStatBonusRun::WorkByOper() {
  // Cleared ahead of the storage check, so a refused run leaves an empty list and not the previous
  // period's rows.
  StGRep1.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  FlatStoreLocker lock(FlatLockRead);
  ProgressHidden hidden{progress};
  salestext::HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 1);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (h.n() <= 0 || !h.f1() || !h.f2() || !(DatB <= d && d < DatE)) return;
    double bonus = 0, delivery = 0, turnover = 0;
    for (const Prihod_2& t : lines()) {
      if (t.kol() > 0) {
        bonus += CalcSaleBonus(t.s(), h.FirstOper(), t.kol(), t.cz(), t.cen(), t.czg());
        delivery += CalcDeliveryBonus(t.s(), h.FirstOper(), t.kol(), t.cz(), t.cen(), t.czg());
      }
      // Lines with a zero or negative quantity earn no bonus but do enter the turnover, so a
      // return lowers DocSum.
      turnover += t.kol() * t.czg();
    }
    // The sales representatives' documents count on the page by goods only.
    if (h.ppc_time() != 0) return;
    // Matched by code and not by name, as several operators without a name all show as "?".
    auto it = std::find_if(StGRep1.begin(), StGRep1.end(), [&](const auto& r) { return r->CodeOper == h.FirstOper(); });
    if (it != StGRep1.end()) {
      TRecStatBonus& r = **it;
      r.SumBonus1 += bonus;
      if (delivery > 0) r.SumBonus2 += delivery;
      ++r.DocCount;
      r.DocSum += turnover;
      return;
    }
    auto r = std::make_unique<TRecStatBonus>();
    const QString name = operList().StOperName(h.FirstOper()).trimmed();
    r->NameOper = name.isEmpty() ? QStringLiteral("?") : name;
    r->CodeOper = h.FirstOper();
    r->SumBonus1 = bonus;
    r->SumBonus2 = delivery > 0 ? delivery : 0;
    r->DocCount = 1;
    r->DocSum = turnover;
    // Copied first: the order in which arguments are evaluated is not fixed, so r could already be
    // moved from when its name is read.
    const QString key = r->NameOper;
    insertByName(StGRep1, std::move(r), key);
  });
}

void TStatBonusRun::WorkByTov() {
  StGRep2.clear();
  rowsLooked_ = 0;
  // The row of each goods item and seller: the list is kept in name order,
  // so a line finds its row here rather than by a walk over the list.
  FlatIndex<GoodsSellerKey, TStatBonusTov*, GoodsSellerHash> rowOf;
  if (!salesRepStorage().ReadsDataFolder()) return;
  {
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    salestext::HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 1);
    forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
      gauge.next();
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (h.n() <= 0 || !h.f1() || !h.f2() || !(DatB <= d && d < DatE)) return;
      const int32_t mg = KlientDir().MCodeKl(h.kod());
      const bool ppc = h.ppc_time() > 0;
      // Sel 1005 takes the representatives' documents of manager 5, while a plain operator code
      // takes that operator's own documents with no ppc_time.
      if (Sel != -1 && !((h.FirstOper() == Sel && h.ppc_time() == 0) || (1000 + mg == Sel && ppc))) return;
      const int32_t K = ppc ? 1000 + mg : h.FirstOper();
      for (const Prihod_2& t : lines()) {
        if (t.kol() <= 0) continue;
        // A line sold below purchase counts as 0 here, so it takes nothing off the row's other
        // bonuses.
        const double b1 = std::max(0.0, CalcSaleBonus(t.s(), K, t.kol(), t.cz(), t.cen(), t.czg()));
        const double b2 = std::max(0.0, CalcDeliveryBonus(t.s(), K, t.kol(), t.cz(), t.cen(), t.czg()));
        const double nn = std::trunc(t.nn());
        // A code that is no number equals no row: each such line its own.
        TStatBonusTov** at = nullptr;
        bool fresh = true;
        // The comparison with itself is false only for NaN. The fraction is dropped from the key,
        // so codes 12 and 12.3 share a row, which keeps the code and name of its first line.
        if (nn == nn) std::tie(at, fresh) = rowOf.emplace({realKeyBits(nn), K}, nullptr);
        TStatBonusTov* r = nullptr;
        if (!fresh) {
          ++rowsLooked_;
          r = *at;
        } else {
          auto n = std::make_unique<TStatBonusTov>();
          n->nn = t.nn();
          n->name = t.name();
          n->key = K;
          QString seller;
          if (K < 1000) {
            seller = operList().StOperName(K).trimmed();
            if (seller.isEmpty()) seller = QStringLiteral("?");
          } else if (K - 1000 >= 1 && K - 1000 <= 200) {
            // Manager codes start at 1 and the array at 0, hence key 1005 reads element 4. A code
            // outside 1 to 200 or a blank name shows the key itself.
            seller = namedLists().ManagerNames[size_t(K - 1001)].Name().trimmed();
          }
          n->seller = seller.isEmpty() ? QString::number(K) : seller;
          r = n.get();
          // Replaces the null stored by emplace before a later line of the same key can read it.
          if (at) *at = r;
          const QString key = n->name;
          insertByName(StGRep2, std::move(n), key);
        }
        r->kol += t.kol();
        // The three price fields hold amounts, quantity times price, and not unit prices.
        r->cen += t.kol() * t.cen();
        r->cz += t.kol() * t.cz();
        r->czg += t.kol() * t.czg();
        r->bonus1 += b1;
        r->bonus2 += b2;
      }
    });
  }
  double s1 = 0, s2 = 0;
  for (const auto& r : StGRep2) s1 += r->bonus1, s2 += r->bonus2;
  LabInfo2 = QStringLiteral("Бонусы ") + FmtNumN(1, 0, s1) + QStringLiteral(" / ") + FmtNumN(1, 0, s2) +
             QStringLiteral(" / ") + FmtNumN(1, 0, s1 + s2);
}

}  // namespace lmw::reports
