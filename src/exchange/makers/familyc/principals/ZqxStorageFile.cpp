// The file side of the Зелмарк-М reads: the goods catalogue with its stock
// blocks, the sales-invoice files, the client cards.
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/familyc/principals/ZqxStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::maker {

namespace zqx_file {

// The fraction is cut before the code becomes text: 1234.7 gives "1234". LoadGoodsList and
// AddStock must build the key the same way, or the stock would not find its card. As text, "10000"
// sorts before "2000".
QString keyOf(double code) { return QString::number(static_cast<long long>(std::trunc(code))); }

}  // namespace zqx_file

// Read from the last record down: the first card met of a code, the
// highest record, wins.
template <>
void ZqxStorageSide<StoreSide::File>::LoadGoodsList(const GroupSet& groups, ZqxGoodsList& list) {
  TypedFile<Baz> f(fileTable().baza.path);
  f.open();
  const qint64 n = f.count();
  // The chunks go down from the end and the last one is cut at record 0: with 2500 records and a
  // chunk of 1000 they would start at 1500, 500 and 0.
  for (qint64 end = n; end > 0; end -= kWalkChunk) {
    const qint64 from = std::max<qint64>(0, end - kWalkChunk);
    const std::vector<Baz> cards = f.readMany(from, end - from);
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
      // Written as a negation, the test also turns away a code that is NaN.
      if (!(it->model() > 1000) || !GroupPasses(groups, it->s())) continue;
      list.try_emplace(zqx_file::keyOf(it->model()), ZqxGoods{*it, 0});
    }
  }
  f.close();
}

// Cards from record 1 with their stock over every account.
template <>
void ZqxStorageSide<StoreSide::File>::AddStock(const GroupSet& groups, ZqxGoodsList& list) {
  const FileTable& ft = fileTable();
  const int ks = globals().KSMax;
  qint64 record = -1;
  double q = 0;
  forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& c) {
    if (j == 0) {
      ++record;
      if (record == 0 || !(b.model() >= 1000) || !GroupPasses(groups, b.s())) return false;
      q = 0;
    }
    q += c.kol();
    // The limit is tested on the card's sum once j reaches KSMax: three accounts of 0.0004 give
    // 0.0012 and count, though none would alone. Stock goes only to codes already in the list, so
    // LoadGoodsList must run first.
    if (j == ks && q > 0.001) {
      auto it = list.find(zqx_file::keyOf(b.model()));
      if (it != list.end()) it->second.OstCount += q;
    }
    return true;
  });
}

template <>
void ZqxStorageSide<StoreSide::File>::ForEachInvoice(
    TDateTime datb, TDateTime date, const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (z.n() <= 0 || !z.f1() || !z.f2()) return;
    const TDateTime T = DocDate(z);
    // A document dated exactly date is left out, and the lines are asked for only once the header
    // has passed.
    if (T < datb || !(T < date)) return;
    const std::vector<Prihod_2>& l = lines();
    fn(z, std::span<const Prihod_2>(l.data(), l.size()));
  });
}

template <>
void ZqxStorageSide<StoreSide::File>::ForEachClient(const std::function<void(const ZqxClient&)>& fn) {
  TypedFile<Pk> f(fileTable().klient.path);
  f.open();
  const qint64 n = f.count();
  // The record number is the client code: a file of 1003 records gives 1001 and 1002, one of 1001
  // or fewer gives nothing.
  for (qint64 i = 1001; i < n; i += kWalkChunk) {
    const std::vector<Pk> cards = f.readMany(i, std::min<qint64>(kWalkChunk, n - i));
    for (size_t k = 0; k < cards.size(); ++k)
      fn({static_cast<int32_t>(i + qint64(k)), cards[k].name(), cards[k].adress(), cards[k].inn()});
  }
  f.close();
}

}  // namespace lmw::maker
