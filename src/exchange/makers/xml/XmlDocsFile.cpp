// The XML sets' document lines from the store's record files (the caller
// holds the read lock).
#include "base/Dates.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

// Walks headers with their lines from the two record files. The header is tested before lines() is
// called, so a refused document's lines are never asked for, and an accepted one without lines
// gives no call of fn.
template <>
void MakerRepStorageSide<StoreSide::File>::ForEachSaleHead(MakerRun& run, const SaleHeadFn& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentInPlace<Naklad_1>(
      ft.nz_a.path, ft.nt_a.path,
      [&](const Naklad_1& z, auto lines) {
        const TDateTime T = DocDate(z);
        // Both flags must be set for the document to be passed on as accepted.
        if (!AcceptsHeader(run, T, z.h(), z.n(), z.f1() && z.f2(), z.kod())) return;
        for (const Prihod_2& t : lines()) fn(T, z, t);
      },
      LineReads::Mapped);
}

template <>
void MakerRepStorageSide<StoreSide::File>::ForEachReceiptHead(MakerRun& run, const ReceiptHeadFn& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentInPlace<Prihod_1>(
      ft.pz_a.path, ft.pt_a.path,
      [&](const Prihod_1& z, auto lines) {
        const TDateTime T = DocDate(z);
        // Receipts have no sales client to test, so -1 stands in the place where the sales walk
        // passes the client code.
        if (!AcceptsHeader(run, T, z.h(), z.n(), z.f1() && z.f2(), -1)) return;
        for (const Prihod_2& t : lines()) fn(T, z, t);
      },
      LineReads::Mapped);
}

}  // namespace lmw::maker
