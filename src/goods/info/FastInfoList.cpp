/*
 * Builds the list of goods batches for one account, sorts it and adds the stock per code and the
 * recent sales to a buyer. Loading goes to the storage in use, which reads either through the data
 * module or straight from the card and stock files. The totals and sales are worked out over
 * pointers to items, grouped by code. Sorting puts the items into a new vector, so pointers into
 * the list have to be taken after it.
 */
#include "goods/info/FastInfoList.h"
#include "goods/GoodsStorageImpl.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "db/dm/Goods.h"
#include "platform/fb/Query.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::goods {

namespace {

// Numbers are padded with zeros so that text order follows number order: with both switches on,
// group 7 whose Nom is 12 and the name "X" give "012 007 X".
QByteArray fastKey(const TBzElem& e) {
  const Globals& g = globals();
  QString k = g.UseCode ? QStringLiteral("%1 ").arg(e.b.s(), 3, 10, QLatin1Char('0')) + e.b.name() : e.b.name();
  if (g.UseSortGrup) {
    const int s = e.b.s();
    // A group outside 1..200 has no entry to read and gets 0, which puts it before the positive
    // numbers.
    const int nom = s >= 1 && s <= 200 ? namedLists().GrupNames[static_cast<size_t>(s - 1)].Nom() : 0;
    k = QStringLiteral("%1 ").arg(nom, 3, 10, QLatin1Char('0')) + k;
  }
  return cp::toCp1251(k);
}

}  // namespace

int FastInfoCompare(const TBzElem& a, const TBzElem& b) {
  const QByteArray ka = fastKey(a), kb = fastKey(b);
  if (ka != kb) return ka > kb ? 1 : -1;
  if (a.b.dt_pr() != b.b.dt_pr()) return a.b.dt_pr() > b.b.dt_pr() ? 1 : -1;
  return a.b.prv() > b.b.prv() ? 1 : -1;
}

// Works on indices with keys made once per item, as making them inside the comparison would repeat
// the conversion many times. Fully equal items keep their loading order.
void FastInfoSort(std::vector<TBzElem>& items) {
  std::vector<QByteArray> keys;
  keys.reserve(items.size());
  for (const TBzElem& e : items) keys.push_back(fastKey(e));
  std::vector<size_t> idx(items.size());
  std::iota(idx.begin(), idx.end(), size_t{0});
  std::stable_sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
    if (keys[x] != keys[y]) return keys[x] < keys[y];
    if (items[x].b.dt_pr() != items[y].b.dt_pr()) return items[x].b.dt_pr() < items[y].b.dt_pr();
    return items[x].b.prv() < items[y].b.prv();
  });
  std::vector<TBzElem> out;
  out.reserve(items.size());
  for (size_t i : idx) out.push_back(std::move(items[i]));
  items = std::move(out);
}

std::vector<TBzElem> LoadFastInfo(int sh, bool withZeros) { return goodsStorage().loadFastInfo(sh, withZeros); }

std::vector<TBzElem> SqlGoodsStorage::loadFastInfo(int sh, bool withZeros) {
  std::vector<TBzElem> out;
  QSet<double> codes;
  for (int pass = 0; pass < (withZeros ? 2 : 1); ++pass) {
    fb::Query* q = DataModGoods().SelectBazaFromRepWithCount(sh, KccSet{}, pass == 0);
    if (!q) break;
    for (; !q->eof(); q->next()) {
      Baz b = TDmGoods::FieldsToBaz(*q);
      const double kol = TDmGoods::FieldsToBazaKol(*q);
      if (!(b.model() > 1000)) continue;
      // The first pass takes batches with stock, the second those without, and then just for codes
      // not met so far. Since a taken code is noted at once, a second zero batch of it is passed
      // over.
      if (pass == 0 ? kol == 0 : (kol != 0 || codes.contains(b.model()))) continue;
      b.setKl(kol);
      b.setH(0);
      codes.insert(b.model());
      out.push_back(TBzElem::Create05(b, false, 0));
    }
    q->close();
  }
  return out;
}

std::vector<TBzElem> FileGoodsStorage::loadFastInfo(int sh, bool withZeros) {
  std::vector<TBzElem> out;
  QSet<double> codes;
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  std::vector<std::pair<Baz, int>> zeros;
  // Stops at 1, so record 0 is not listed.
  for (qint64 i = n - 1; i >= 1; --i) {
    Baz b = baza.read(i);
    if (!(b.model() > 1000)) continue;
    const Kcc k = kcc.read(b.uk() + sh);
    b.setKl(k.kol());
    // Rounded first, then held to the 16-bit range: 40000 becomes 32767 instead of wrapping round.
    b.setH(static_cast<int16_t>(std::clamp<long>(std::lround(k.cen()), -32768, 32767)));
    if (b.kl() != 0) {
      codes.insert(b.model());
      out.push_back(TBzElem::Create05(b, false, static_cast<int32_t>(i)));
    } else if (withZeros) {
      // Set aside, because a card read later may still have stock under the same code.
      zeros.emplace_back(b, static_cast<int>(i));
    }
  }
  // The order of the walk is kept, so the zero batch with the highest record number stands for its
  // code.
  for (auto& [b, i] : zeros) {
    if (codes.contains(b.model())) continue;
    codes.insert(b.model());
    out.push_back(TBzElem::Create05(b, false, i));
  }
  return out;
}

void ApplyTotalKol(std::vector<TBzElem*>& items) {
  QHash<double, double> sum;
  // Batches of 3 and 4 under one code both get 7 in the second loop.
  for (const TBzElem* e : items) sum[e->b.model()] += e->b.kl();
  for (TBzElem* e : items) e->ItKol = sum.value(e->b.model());
}

void InsertSaleInfo(TBzElem& e, TDateTime date, double kol, double cen) { e.InsertInfoByDate(date, kol, cen, 0); }

void ShowLastSales(std::vector<TBzElem*>& items, int buyer) {
  const Globals& g = globals();
  QHash<double, std::vector<TBzElem*>> byCode;
  for (TBzElem* e : items) {
    e->ClearInfo();
    byCode[e->b.model()].push_back(e);
  }
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.open();
  nt.open();
  const qint64 n = nz.count();
  for (qint64 i = 0; i < n; ++i) {
    const Naklad_1 h = nz.read(i);
    if (!(h.n() > 0) || h.kod() != buyer || !h.f1() || !h.f2()) continue;
    const TDateTime date = EncodeDateSafe(h.d(), h.m(), h.g());
    // The lines of an invoice start after bp and include ep: bp 10 and ep 12 give records 11 and
    // 12. The file's count bounds a range that reaches past its end.
    for (qint64 j = h.bp() + 1; j <= h.ep() && j < nt.count(); ++j) {
      const Prihod_2 tl = nt.read(j);
      double cen = tl.czg();
      // The invoice's own rate is used, not the current one.
      if (g.FlagUseVal && !g.UseRub) cen *= h.kurs();
      if (!(tl.kol() > 0)) continue;
      auto it = byCode.find(tl.nn());
      if (it == byCode.end()) continue;
      // A sale is known by code, so all batches of that code receive it.
      for (TBzElem* e : *it) InsertSaleInfo(*e, date, tl.kol(), cen);
    }
  }
}

}  // namespace lmw::goods
