/*
 * Gathers stock totals per goods code, and sales lines with their client group and sum, for
 * reports that lay them out further. A MakerGoodsList must be loaded before GatherStock gets it,
 * since an empty one gives blank manufacturer codes and a weight of 1. GatherStock folds cards
 * from one of two sources through the same merge step into rows keyed by code. ForEachSaleLine
 * wraps the store's document walk and hands each kept line straight to a callback.
 */
#include "exchange/makers/xml/SaleGather.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "db/QueryWalk.h"
#include "db/dm/Goods.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/BzListRec.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/csv/TormedSet.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

struct MakerGoodsList::Cards {
  std::unordered_map<int, Baz> byCode;
};

MakerGoodsList::MakerGoodsList() : cards_(std::make_unique<Cards>()) {}
MakerGoodsList::~MakerGoodsList() = default;

void MakerGoodsList::Load() {
  TDmGoods::TBzListRecs l;
  DataModGoods().SelectBazaUnic(l, false);
  // emplace leaves an existing entry alone, so a second Load on the same object would not refresh
  // codes already held.
  for (const auto& [key, rec] : l) cards_->byCode.emplace(key.toInt(), rec.BzRec);
}

bool MakerGoodsList::Has(int code) const { return cards_->byCode.count(code) != 0; }
QString MakerGoodsList::GetName5(int code) const {
  auto it = cards_->byCode.find(code);
  return it == cards_->byCode.end() ? QString() : it->second.name5();
}
QString MakerGoodsList::GetName6(int code) const {
  auto it = cards_->byCode.find(code);
  return it == cards_->byCode.end() ? QString() : it->second.name6();
}
double MakerGoodsList::GetMip2(int code) const {
  auto it = cards_->byCode.find(code);
  return it == cards_->byCode.end() ? 1.0 : it->second.mip2();
}

namespace sale_gather {

// Cuts the fraction toward zero, so models 1234.1 and 1234.2 both give 1234 and share one stock
// row.
int codeOf(double model) { return static_cast<int>(std::trunc(model)); }

fb::Query* need(fb::Query* q) {
  if (!q)
    throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModGoods().lastError()).toStdString());
  return q;
}

}  // namespace sale_gather

void GatherStock(const MakerRun& run, const MakerGoodsList& list, StockCodeOf code, bool weighed, StockRows& RepL) {
  using namespace sale_gather;
  // The first card of a code sets the row's code and name; later ones add only quantity. With
  // weight 0.5, cards of 3 and 5 give 1.5 + 2.5 = 4.
  auto merge = [&](const Baz& b, double q) {
    const int c = codeOf(b.model());
    const QString key = QString::number(c);
    const double k = weighed ? list.GetMip2(c) : 1.0;
    if (TRecOstSS* r = RepL.value(key)) {
      r->OstKol += q * k;
      return;
    }
    // An unlisted code gets an empty row code here but still keeps its row, so the caller decides
    // whether to drop it.
    const QString rowCode = code == StockCodeOf::Name5   ? list.GetName5(c)
                            : code == StockCodeOf::Name6 ? list.GetName6(c)
                                                         : key;
    RepL.add(key, TRecOstSS::CreateNew(rowCode, TrimStrMode(b.name(), 5), q * k));
  };
  const bool progress = run.progress && !(code == StockCodeOf::GoodsCode && run.FlagAutoRep);
  if (run.settings.value("CalcOst") == QLatin1String("1")) {
    // The stock recomputed to the end date in the temporary files.
    ForEachTempStockCard(run, run.date, merge, [&](qint64 index) {
      if (progress) run.progress(int(index), 1000, 1, 5);
    });
    return;
  }
  if (progress) run.progress(20, 100, 1, 5);
  forEachRow(need(DataModGoods().SelectBazaFromRepWithCount(-1, {}, false)), nullptr, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    if (GroupPasses(run.GrSet, b.s())) merge(b, TDmGoods::FieldsToBazaKol(q));
  });
}

// The outer semicolons let a search for ;5; match a whole number: 5 is found in ;3;5; but not in
// ;15;.
QString FramedList(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QString() : QLatin1Char(';') + t + QLatin1Char(';');
}

// With list ;3;, quantity 10, czg 120 and cen 100, group 7 gets 10 * 120 = 1200 and group 3 gets
// 10 * 100 = 1000. An empty list applies the lower price to every group.
double ControlledSum(const QString& controlList, int group, double kol, double czg, double cen) {
  if (!controlList.isEmpty() && !controlList.contains(QLatin1Char(';') + QString::number(group) + QLatin1Char(';')))
    return kol * czg;
  return kol * std::min(czg, cen);
}

QString GroupNameOf(int group) {
  QString n = KlientDir().FullNameKS(group).trimmed();
  if (n.isEmpty()) n = KlientDir().NameKS(group).trimmed();
  return n;
}

void ForEachSaleLine(MakerRun& run, const QString& controlList, const QString& notKl,
                     const std::function<void(const SaleLine&)>& fn) {
  makerRepStorage().ForEachSaleHead(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    if (!notKl.isEmpty() && notKl.contains(QLatin1Char(';') + QString::number(z.kod()) + QLatin1Char(';'))) return;
    SaleLine l;
    l.T = T;
    // These point at the walk's own objects, so a callback must copy what it needs before it
    // returns.
    l.z = &z;
    l.t = &t;
    l.group = GrupOfKl(z.kod());
    l.groupName = GroupNameOf(l.group);
    l.sum = ControlledSum(controlList, l.group, t.kol(), t.czg(), t.cen());
    fn(l);
  });
}

}  // namespace lmw::maker
