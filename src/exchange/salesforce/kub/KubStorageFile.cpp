// The file side of the КУБ reads: the store's invoice and receipt files,
// read inside the package's lock. The period's documents are read in place:
// heads and lines through the files' read windows, the lines with the
// record before them so that one read serves many documents.
#include "base/Dates.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"

namespace lmw::sfa {

namespace {

template <class Head>
bool kub_inPeriod(const Head& z, TDateTime DatB, TDateTime DatE) {
  if (z.n() <= 0 || !z.f2()) return false;
  const TDateTime d = HeadDate(z);
  return d >= DatB && d < DatE;
}

// The lines where they lie, as the readers take them.
std::span<const Prihod_2> kub_span(const LinesInPlace& l) {
  return l.empty() ? std::span<const Prihod_2>() : std::span<const Prihod_2>(&l[0], size_t(l.size()));
}

}  // namespace

template <>
void SalesForceStorageSide<StoreSide::File>::KubInvoices(
    TDateTime DatB, TDateTime DatE, const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentInPlace<Naklad_1>(
      ft.nz_a.path, ft.nt_a.path,
      [&](const Naklad_1& z, auto lines) {
        if (kub_inPeriod(z, DatB, DatE)) fn(z, kub_span(lines()));
      },
      LineReads::Mapped);
}

template <>
void SalesForceStorageSide<StoreSide::File>::KubReceipts(
    TDateTime DatB, TDateTime DatE, const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocumentInPlace<Prihod_1>(
      ft.pz_a.path, ft.pt_a.path,
      [&](const Prihod_1& z, auto lines) {
        if (kub_inPeriod(z, DatB, DatE)) fn(z, kub_span(lines()));
      },
      LineReads::Onward);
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
