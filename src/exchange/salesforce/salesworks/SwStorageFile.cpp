// The file side of what the SalesWorks run reads: the goods cards and the
// receipts of the store (the caller holds the store lock).
#include <algorithm>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::sfa {

template <>
void SalesForceStorageSide<StoreSide::File>::SwGoods(const std::function<void(const Baz&)>& fn) {
  GoodsNewestFirst(fn);
}

template <>
size_t SalesForceStorageSide<StoreSide::File>::SwGoodsCards() {
  TypedFile<Baz> f(fileTable().baza.path);
  f.open();
  const qint64 n = f.count();
  f.close();
  return size_t(std::max<qint64>(n, 0));
}

template <>
void SalesForceStorageSide<StoreSide::File>::SwReceipts(TDateTime DatB, TDateTime DatE,
                                                        const std::function<void(const SwReceipt&)>& fn) {
  const FileTable& ft = fileTable();
  SwReceipt r;
  forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    r.n = z.n();
    r.date = EncodeDateSafe(z.d(), z.m(), z.g());
    if (r.n <= 0 || !z.f2() || r.date < DatB || r.date >= DatE) return;
    r.done = z.f1() && z.f2();
    r.lines.clear();
    for (const Prihod_2& t : lines()) r.lines.push_back({int32_t(t.nn()), int32_t(t.s()), t.kol(), t.cz(), t.pnds()});
    fn(r);
  });
}

template <>
bool SalesForceStorageSide<StoreSide::File>::SwStockOfBlocks(int32_t sh, const std::vector<int32_t>& blocks,
                                                             const std::function<void(size_t, double)>& fn) {
  const int ks = globals().KSMax;
  if (sh < 0 || sh > ks) return true;
  // The blocks where they lie (the run holds the store's lock): a few fields
  // of each are read, not the file copied.
  RecordSpan<Kcc> kcc(fileTable().b_kcc.path);
  for (size_t i = 0; i < blocks.size(); ++i)
    fn(i, reinterpret_cast<const Kcc*>(kcc.view(blocks[i], ks + 1))[sh].kol());
  return true;
}

template <>
void SalesForceStorageSide<StoreSide::File>::SwSaleInvoices(
    const std::function<bool(const Naklad_1&)>& take,
    const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  const FileTable& ft = fileTable();
  // The headers where they lie when their file is mapped (the caller holds
  // the store's lock): a taker reads a few fields of each, and none is
  // copied; else through the file's read window.
  RecordSpan<Naklad_1> z(ft.nz_a.path);
  TypedFile<Prihod_2> t(ft.nt_a.path);
  t.open();
  // The lines where they lie when the line file is mapped: a taker reads a
  // few fields of each line, and no line is copied. Else, and for lines past
  // the mapping's end, the invoices taken (a few of the year's, scattered
  // perhaps) have their lines read as they stand (neighbours' lines in one
  // read), not through the read window, which would take a megabyte at each
  // of them.
  const RecordSpan<Prihod_2> span(ft.nt_a.path);
  const auto* mapped = reinterpret_cast<const Prihod_2*>(span.mapped());
  auto inMap = [&](const Naklad_1& h) { return mapped && h.bp() >= -1 && h.ep() < span.count(); };
  constexpr qint64 kRunLines = (qint64(1) << 20) / Prihod_2::kSize;
  const qint64 n = z.count();
  std::vector<const Naklad_1*> taken;
  std::vector<Prihod_2> lines;
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    const qint64 m = std::min<qint64>(kWalkChunk, n - i);
    // Valid while this chunk's invoices are given: the line reads below go
    // through the line file alone.
    const auto* heads = reinterpret_cast<const Naklad_1*>(z.view(i, m));
    taken.clear();
    for (qint64 k = 0; k < m; ++k)
      if (take(heads[k])) taken.push_back(&heads[k]);
    for (size_t a = 0; a < taken.size();) {
      const Naklad_1& first = *taken[a];
      if (first.ep() <= first.bp()) {
        fn(first, {});
        ++a;
        continue;
      }
      if (inMap(first)) {
        fn(first, std::span<const Prihod_2>(mapped + first.bp() + 1, size_t(first.ep() - first.bp())));
        ++a;
        continue;
      }
      // The invoices after it whose lines follow its own, up to a megabyte.
      size_t b = a + 1;
      while (b < taken.size() && taken[b]->ep() > taken[b]->bp() && taken[b]->bp() == taken[b - 1]->ep() &&
             taken[b]->ep() - first.bp() <= kRunLines)
        ++b;
      const qint64 from = first.bp() + 1, cnt = taken[b - 1]->ep() - first.bp();
      lines.resize(size_t(cnt));
      t.file().readDirect(from, cnt, lines.data());
      for (size_t k = a; k < b; ++k) {
        const Naklad_1& h = *taken[k];
        fn(h, std::span<const Prihod_2>(lines.data() + (h.bp() + 1 - from), size_t(h.ep() - h.bp())));
      }
      a = b;
    }
  }
  t.close();
}

}  // namespace lmw::sfa
