// The file side of what the SalesWorks run reads: the goods cards and the
// receipts of the store (the caller holds the store lock).
#include "base/Dates.h"
#include "base/Globals.h"
#include "exchange/sfa/SalesForceStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/RecordSpan.h"
#include "store/RecordsGoods.h"

namespace lmw::sfa {

template <>
void SalesForceStorageSide<StoreSide::File>::SwGoods(const std::function<void(const Baz&)>& fn) {
  GoodsNewestFirst(fn);
}

// The one SwReceipt is refilled for each document, so fn has to copy whatever it wants to keep.
// Lines are asked for only after the header passes.
template <>
void SalesForceStorageSide<StoreSide::File>::SwReceipts(TDateTime DatB, TDateTime DatE,
                                                        const std::function<void(const SwReceipt&)>& fn) {
  const FileTable& ft = fileTable();
  SwReceipt r;
  forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    r.n = z.n();
    r.date = EncodeDateSafe(z.d(), z.m(), z.g());
    // The period is half-open: a receipt dated exactly DatE is left out. As f2 is required here,
    // done below comes down to f1.
    if (r.n <= 0 || !z.f2() || r.date < DatB || r.date >= DatE) return;
    r.done = z.f1() && z.f2();
    r.lines.clear();
    for (const Prihod_2& t : lines()) r.lines.push_back({int32_t(t.nn()), int32_t(t.s()), t.kol(), t.cz(), t.pnds()});
    fn(r);
  });
}

// Each block holds ks + 1 records, one for each sh from 0 to ks; with KSMax 3, sh 3 is the fourth.
// An sh outside that range returns true without calling fn. What fn receives is the position in
// blocks, not the block's own number.
template <>
bool SalesForceStorageSide<StoreSide::File>::SwStockOfBlocks(int32_t sh, const std::vector<int32_t>& blocks,
                                                             const std::function<void(size_t, double)>& fn) {
  const int ks = globals().KSMax;
  if (sh < 0 || sh > ks) return true;
  RecordSpan<Kcc> kcc(fileTable().b_kcc.path, SpanMode::Read);
  for (size_t i = 0; i < blocks.size(); ++i)
    fn(i, reinterpret_cast<const Kcc*>(kcc.view(blocks[i], ks + 1))[sh].kol());
  return true;
}

// No check of f1, f2 or the date is made here, so take must do all the choosing. It sees the
// header before the lines are fetched.
template <>
void SalesForceStorageSide<StoreSide::File>::SwSaleInvoices(
    const std::function<bool(const Naklad_1&)>& take,
    const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentView<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (take(z)) fn(z, lines());
  });
}

}  // namespace lmw::sfa
