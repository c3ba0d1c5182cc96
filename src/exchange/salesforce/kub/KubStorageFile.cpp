// The file side of the КУБ reads: the store's invoice and receipt files,
// read inside the package's lock.
#include "base/Dates.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"

namespace lmw::sfa {

namespace {

template <class Head>
bool kub_inPeriod(const Head& z, TDateTime DatB, TDateTime DatE) {
  if (z.n() <= 0 || !z.f2()) return false;
  const TDateTime d = HeadDate(z);
  return d >= DatB && d < DatE;
}

}  // namespace

template <>
void SalesForceStorageSide<StoreSide::File>::KubInvoices(
    TDateTime DatB, TDateTime DatE, const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentView<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (kub_inPeriod(z, DatB, DatE)) fn(z, lines());
  });
}

template <>
void SalesForceStorageSide<StoreSide::File>::KubReceipts(
    TDateTime DatB, TDateTime DatE, const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (kub_inPeriod(z, DatB, DatE)) fn(z, lines());
  });
}

template <>
void SalesForceStorageSide<StoreSide::File>::KubInvoiceHeads(const std::function<void(const Naklad_1&)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentView<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto) { fn(z); });
}

template <>
void SalesForceStorageSide<StoreSide::File>::KubDebtInvoices(TDateTime From,
                                                             const std::function<void(const Naklad_1&, double)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentView<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (z.n() <= 0 || !z.f1() || !z.f2() || HeadDate(z) < From) return;
    double sum = 0;
    for (const Prihod_2& t : lines()) sum += t.kol() * t.czg();
    fn(z, sum);
  });
}

}  // namespace lmw::sfa
