// The stock of one account for the handhelds' stock update: the data
// folder's goods and stock files under the read lock, or the database's
// stock query.
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "base/Globals.h"
#include "db/QueryWalk.h"
#include "db/dm/Goods.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "platform/fb/Query.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace stockcards {

// Every goods card after the file's head with the stock of account H
// (within the stock file), under the read lock. The cards and their stock
// are looked at where they lie, in the files' kept mappings (read through
// the files' windows where a file cannot be mapped), not copied card by card.
void walk(const std::function<void(const Baz&, const std::function<double(int h)>& kol)>& fn) {
  FlatStoreLocker lock(FlatLockRead);
  RecordSpan<Baz> baza(fileTable().baza);
  RecordSpan<Kcc> kcc(fileTable().b_kcc);
  const qint64 kccCount = kcc.count();
  // The stock's reader holds two references, which a std::function keeps
  // in place: with more it took a heap block for every card.
  struct Stock {
    RecordSpan<Kcc>& kcc;
    qint64 count;
  } stock{kcc, kccCount};
  for (qint64 i = 1, n = baza.count(); i < n; ++i) {
    const Baz& b = baza.at(i);
    if (b.uk() < 0) continue;
    fn(b, [&stock, &b](int h) {
      const qint64 at = qint64(b.uk()) + h;
      return at < stock.count ? stock.kcc.at(at).kol() : 0.0;
    });
  }
}

}  // namespace stockcards

template <>
void HandheldStorageSide<StoreSide::File>::ForEachStockCard(int32_t sh,
                                                            const std::function<void(const Baz&, double)>& fn) {
  if (sh < 0 || sh > globals().KSMax) return;
  stockcards::walk([&](const Baz& b, const std::function<double(int)>& kol) {
    if (const double k = kol(sh); k != 0) fn(b, k);
  });
}

// The cards after the file's head; the file's size alone, as it is now.
template <>
qint64 HandheldStorageSide<StoreSide::File>::StockCardsAtMost() {
  return std::max<qint64>(QFileInfo(fileTable().baza.path).size() / Baz::kSize - 1, 0);
}

template <>
qint64 HandheldStorageSide<StoreSide::Sql>::StockCardsAtMost() {
  return 0;
}

template <>
void HandheldStorageSide<StoreSide::Sql>::ForEachStockCard(int32_t sh,
                                                           const std::function<void(const Baz&, double)>& fn) {
  fb::Query* q = DataModGoods().SelectBazaFromRepWithCountOneSh(sh, true);
  if (!q) throw std::runtime_error(DataModGoods().lastError().toStdString());
  forEachRow(q, nullptr,
             [&](const fb::Query& r) { fn(TDmGoods::FieldsToBaz(r), TDmGoods::FieldsToBazaKolWithTest(r)); });
}

template <>
void HandheldStorageSide<StoreSide::File>::ForEachPriceStock(const std::function<void(const Baz&, double)>& fn) {
  stockcards::walk([&](const Baz& b, const std::function<double(int)>& kol) {
    if (b.model() < 1000) return;
    for (int h = 0; h <= globals().KSMax; ++h)
      if (const double k = kol(h); k > 0.001) fn(b, k);
  });
}

template <>
void HandheldStorageSide<StoreSide::Sql>::ForEachPriceStock(const std::function<void(const Baz&, double)>& fn) {
  for (int h = 0; h <= globals().KSMax; ++h)
    ForEachStockCard(h, [&](const Baz& b, double kol) {
      if (b.model() >= 1000 && kol > 0.001) fn(b, kol);
    });
}

}  // namespace lmw::reps
