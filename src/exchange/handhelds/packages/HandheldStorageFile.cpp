// The file side of the handheld packages' storage: the store's record files
// read under its read lock; what only the database keeps is empty here.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/Dates.h"
#include "base/Rounding.h"
#include "clients/KlExport.h"
#include "db/DataModSQLite.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/VisitPlan.h"
#include "model/reports/sales/RecSelectSale.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

using F = HandheldStorageSide<StoreSide::File>;

namespace {

// Every posted, complete sales invoice numbered above 0 whose buyer passes
// (and, with `from`, dated from it), with its lines where they lie; under the
// store's read lock.
template <class Fn>
void forEachPosted(TDateTime from, const std::function<bool(int32_t)>& buyerPasses, Fn fn) {
  FlatStoreLocker lock(FlatLockRead);
  RecordSpan<Naklad_1> nz(fileTable().nz_a);
  RecordSpan<Prihod_2> nt(fileTable().nt_a);
  const qint64 n = nz.count();
  for (qint64 i = 0; i < n; ++i) {
    const Naklad_1& h = nz.at(i);
    if (h.n() < 1 || !h.f1() || !h.f2()) continue;
    const TDateTime date = EncodeDateSafe(h.d(), h.m(), h.g());
    if (date < from || !buyerPasses(h.kod())) continue;
    const qint64 cnt = h.ep() > h.bp() ? h.ep() - h.bp() : 0;
    const auto* lines = cnt > 0 ? reinterpret_cast<const Prihod_2*>(nt.view(h.bp() + 1, cnt)) : nullptr;
    fn(i, h, date, lines, cnt);
  }
}

}  // namespace

template <>
void F::ExportClients(int32_t grK, const std::array<int32_t, 24>& dopGrK, const QString& dir, int32_t sh,
                      int32_t selMg) {
  ExportInPPC(grK, dopGrK, dir, sh, selMg);
}

// Each buyer's invoices in the part of its code: the parts walk the mapped
// files beside each other, each its own invoices' lines in the file's order.
// Where a file is not mapped (its read window serves one thread) or an
// invoice's lines pass the end of the file (reading them raises), the lines
// are walked here alone.
template <>
void F::ForEachSaleLineInParts(int parts, const std::function<bool(int32_t)>& buyerPasses,
                               const std::function<void(int, const SaleLine&)>& fn) {
  FlatStoreLocker lock(FlatLockRead);
  RecordSpan<Naklad_1> nz(fileTable().nz_a);
  RecordSpan<Prihod_2> nt(fileTable().nt_a);
  const qint64 n = nz.count();
  constexpr qint64 kLinesAPart = 64 * 1024;  // fewer are walked sooner alone
  if (parts <= 0) parts = sys::partsOnCores(nt.count() / kLinesAPart);
  if (!nz.mapped() || !nt.mapped()) parts = 1;
  // The invoices of each part, their buyers asked here in the file's order.
  std::vector<std::vector<uint32_t>> heads(static_cast<size_t>(parts));
  for (qint64 i = 0; i < n; ++i) {
    const Naklad_1& h = nz.at(i);
    if (h.n() < 1 || !h.f1() || !h.f2() || !buyerPasses(h.kod())) continue;
    if (h.ep() > h.bp() && h.ep() >= nt.count()) parts = 1;
    heads[size_t(uint32_t(h.kod()) % uint32_t(heads.size()))].push_back(uint32_t(i));
  }
  const auto linesOf = [&](const Naklad_1& h, qint64& cnt) {
    cnt = h.ep() > h.bp() ? h.ep() - h.bp() : 0;
    return cnt > 0 ? reinterpret_cast<const Prihod_2*>(nt.view(h.bp() + 1, cnt)) : nullptr;
  };
  const auto walk = [&](int part, const std::vector<uint32_t>& list) {
    // The code, quantity and price of lines ahead are asked for early: lines
    // lie 1,218 bytes apart, a stride the processor does not follow by
    // itself. A part's invoices lie apart in the file, so those ahead are
    // the first lines of its own invoice two on, and within a long invoice
    // its line 16 on.
    constexpr size_t kAhead = 2;
    constexpr qint64 kLinesAhead = 16;
    const auto ask = [&](size_t k) {
      if (k >= list.size()) return;
      qint64 cnt = 0;
      const Prihod_2* lines = linesOf(nz.at(list[k]), cnt);
      for (qint64 j = 0; j < std::min(cnt, kLinesAhead); ++j) prefetchFields(lines + j, 0, 242, 291);
    };
    for (size_t k = 0; k < kAhead; ++k) ask(k);
    for (size_t k = 0; k < list.size(); ++k) {
      ask(k + kAhead);
      const Naklad_1& h = nz.at(list[k]);
      SaleLine l;
      l.date = EncodeDateSafe(h.d(), h.m(), h.g());
      l.kod = h.kod();
      qint64 cnt = 0;
      const Prihod_2* lines = linesOf(h, cnt);
      for (qint64 j = 0; j < cnt; ++j) {
        const Prihod_2& t = lines[j];
        if (j + kLinesAhead < cnt) prefetchFields(&t, kLinesAhead, 242, 291);
        l.kol = t.kol();
        if (!(l.kol > 0)) continue;
        l.nn = int32_t(t.nn());
        l.czg = t.czg();
        fn(part, l);
      }
    }
  };
  if (heads.size() == 1) return walk(0, heads[0]);
  if (parts == 1) {
    // One walk in the file's order, every invoice in part 0.
    std::vector<uint32_t> all;
    for (const auto& list : heads) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    walk(0, all);
    return;
  }
  sys::InParts(parts, [&](int p) { walk(p, heads[size_t(p)]); });
}

template <>
void F::ForEachSaleLine(const std::function<bool(int32_t)>& buyerPasses, const std::function<void(const SaleLine&)>& fn) {
  ForEachSaleLineInParts(1, buyerPasses, [&](int, const SaleLine& l) { fn(l); });
}

// No upper date limit on the data folder: an invoice dated ahead counts.
template <>
void F::HistoryInvoices(TDateTime from, TDateTime, const std::function<bool(int32_t)>& buyerPasses,
                        const std::function<void(const TRecHistPPC&)>& fn) {
  forEachPosted(from, buyerPasses, [&](qint64 i, const Naklad_1& h, TDateTime, const Prihod_2* lines, qint64 cnt) {
    double sum = 0;
    for (qint64 j = 0; j < cnt; ++j) sum += lines[j].kol() * lines[j].czg();
    fn(TRecHistPPC::Create(h, RoundDigits(2, sum), int32_t(i)));
  });
}

template <>
void F::HistoryLines(const std::vector<const TRecHistPPC*>& docs,
                     const std::function<void(const TRecHistPPC&, const Prihod_2&)>& fn) {
  for (const TRecHistPPC* d : docs) {
    const TRecHistPPC& r = *d;
    FlatStoreLocker lock(FlatLockRead);
    RecordSpan<Naklad_1> nz(fileTable().nz_a);
    RecordSpan<Prihod_2> nt(fileTable().nt_a);
    if (r.DocPos < 0 || r.DocPos >= nz.count()) continue;
    const Naklad_1 h = nz.at(r.DocPos);
    if (h.ep() <= h.bp()) continue;
    const qint64 cnt = h.ep() - h.bp();
    const auto* lines = reinterpret_cast<const Prihod_2*>(nt.view(h.bp() + 1, cnt));
    for (qint64 j = 0; j < cnt; ++j) fn(r, lines[j]);
  }
}

template <>
bool F::HoldsReadLock() const {
  return true;
}
template <>
std::vector<DocStatusRow> F::DocStatusRows(TDateTime, TDateTime) {
  return {};
}
template <>
std::vector<AbcRow> F::AbcRows() {
  return {};
}
template <>
std::vector<SkuRow> F::SkuRows(TDateTime) {
  return {};
}
template <>
std::vector<std::pair<int32_t, double>> F::ControlBoxRows() {
  return {};
}
template <>
std::vector<ReturnBatch> F::ReturnBatches(int32_t) {
  return {};
}
// The marked goods of the local file.
template <>
QStringList F::ActTovCodes() {
  return DataModSQLite().SelectActTov();
}
template <>
void F::UsageLog(int, const QString&, const QString&) {}
template <>
void F::LinkRepFolder(const QString&, int32_t) {}
template <>
bool F::ImportsPlan() const {
  return true;
}
template <>
void F::ImportPlan(const QString& file) {
  TMagTA journal;
  journal.Load();
  journal.ImportOfPPC(file);
}
template <>
bool F::KeepsVisitPlan() const {
  return true;
}
template <>
void F::LogMessage(const QString&, const QString&, const QString&) {}
template <>
QStringList F::RepFolders() {
  return {};
}
template <>
QString F::LastError() const {
  return {};
}

// A data folder keeps no return requests.
template <>
bool F::KeepsReturnRequests() const {
  return false;
}
template <>
int32_t F::NewReturnId() {
  return 0;
}
template <>
bool F::StoreReturnDoc(const TRecRetDoc&) {
  return false;
}
template <>
bool F::StoreReturnLine(const TRecRetItems&) {
  return false;
}
template <>
std::vector<TRecRetItems> F::ReturnLines(TDateTime, TDateTime) {
  return {};
}

template <>
std::vector<OrderLogRow> F::OrderLogRows(TDateTime, TDateTime) {
  return {};
}
template <>
QStringList F::TeamEntries() {
  return {};
}

template <>
std::vector<std::pair<int32_t, double>> F::GroupDiscountLimits() {
  return {};
}

template <>
std::map<int32_t, int> F::MarkingKinds() {
  std::map<int32_t, int> out;
  FlatStoreLocker lock(FlatLockRead);
  RecordSpan<Baz> baza(fileTable().baza);
  const qint64 n = baza.count();
  for (qint64 i = 0; i < n; ++i) {
    const Baz& b = baza.at(i);
    const int kind = b.art3();
    if (kind >= 1 && kind <= 3) out.emplace(int32_t(b.model()), kind);
  }
  return out;
}

template <>
void F::StoreEventInfo(int32_t, const QString&, double) {}

}  // namespace lmw::reps
