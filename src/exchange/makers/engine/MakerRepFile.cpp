// The file side of the manufacturer reports' storage: the store's record
// files, read inside the run's read lock. The document walks look at the
// lines where they lie, in the files' kept mappings under that lock: a pass
// reads a few fields of each 1,218-byte line, and a copy of every line
// through the read window cost more than the rest of the run.
#include <QFileInfo>
#include <QString>
#include <cmath>
#include <map>

#include "base/Dates.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/StockDays.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw::maker {

namespace {

// Whether a header's lines enter the day stock: accepted, of a counted
// account, dated before the run's date (T).
template <class Head>
bool stockDocPasses(const Head& z, const MakerRun& run, TDateTime& T) {
  if ((run.FlagS && z.h() == run.ShS) || z.n() <= 0 || !z.f2() || !z.f1()) return false;
  T = DocDate(z);
  return T < run.date;
}

template <class Head>
void stockDocs(const QString& zPath, const QString& tPath, const MakerRun& run,
               const std::function<void(TDateTime, const Prihod_2&, int)>& fn, int sign) {
  forEachDocumentInPlace<Head>(
      zPath, tPath,
      [&](const Head& z, auto lines) {
        TDateTime T = 0;
        if (!stockDocPasses(z, run, T)) return;
        for (const Prihod_2& t : lines()) {
          // The day stock reads the weight too, past the fields the walk asks for ahead.
          prefetchFields(&t, LinesInPlace::kAhead, 437, 443);
          fn(T, t, sign);
        }
      },
      LineReads::Mapped);
}

// The passing documents of a mapped header file with their mapped lines,
// in file order; false where either file is read instead (nothing added).
template <class Head>
bool mappedStockDocs(const RecordSpan<Head>& z, RecordSpan<Prihod_2>& t, const MakerRun& run, int sign,
                     std::vector<StockDays::DocLines>& docs) {
  // An empty header file maps to nothing, yet has no documents to add: a
  // store without receipts must not send its sales down the line walk.
  if (z.count() == 0) return true;
  const unsigned char* const lines = t.mapped();
  if (!z.mapped() || !lines) return false;
  for (qint64 i = 0, n = z.count(); i < n; ++i) {
    const Head& h = *reinterpret_cast<const Head*>(z.mapped() + i * Head::kSize);
    TDateTime T = 0;
    if (!stockDocPasses(h, run, T) || h.ep() <= h.bp()) continue;
    const qint64 from = h.bp() + 1, cnt = h.ep() - h.bp();
    // Lines past the end of their file raise where the walk would.
    if (from < 0 || from + cnt > t.count()) (void)t.view(from, cnt);
    if (from < 0 || from + cnt > t.count()) return false;
    docs.push_back({reinterpret_cast<const Prihod_2*>(lines + from * Prihod_2::kSize), cnt, T, sign});
  }
  return true;
}

}  // namespace

// The headers are walked here, the lines of the passing ones read in parts
// (they stay mapped under the run's lock); files that are read keep the
// walk line by line.
template <>
void MakerRepStorageSide<StoreSide::File>::StockDocuments(const MakerRun& run, StockDays& days) {
  const FileTable& ft = fileTable();
  // The spans hold the mappings until the lines are read.
  const RecordSpan<Prihod_1> pz(ft.pz_a.path, SpanMode::Mapped);
  RecordSpan<Prihod_2> pt(ft.pt_a.path, SpanMode::Mapped);
  const RecordSpan<Naklad_1> nz(ft.nz_a.path, SpanMode::Mapped);
  RecordSpan<Prihod_2> nt(ft.nt_a.path, SpanMode::Mapped);
  std::vector<StockDays::DocLines> docs;
  if (mappedStockDocs(pz, pt, run, +1, docs) && mappedStockDocs(nz, nt, run, -1, docs)) {
    days.AddDocuments(docs);
    return;
  }
  MakerRepStorage::StockDocuments(run, days);
}

template <>
void MakerRepStorageSide<StoreSide::File>::Goods(const std::function<void(const Baz&)>& fn) {
  TypedFile<Baz> f(fileTable().baza.path);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const Baz& b : f.readMany(i, std::min<qint64>(kWalkChunk, n - i))) fn(b);
  f.close();
}

// The catalogue appends: the last card of a code is its newest.
template <>
void MakerRepStorageSide<StoreSide::File>::NewestCards(const std::function<void(const QString&, const Baz&)>& fn) {
  std::map<QString, Baz> last;
  Goods([&](const Baz& b) { last[QString::number(static_cast<int64_t>(std::trunc(b.model())))] = b; });
  for (const auto& [code, b] : last) fn(code, b);
}

template <>
void MakerRepStorageSide<StoreSide::File>::Clients(const std::function<void(const Pk&, int)>& fn) {
  TypedFile<Pk> f(fileTable().klient.path);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 1001; i < n; i += kWalkChunk)
    for (const Pk& p : f.readMany(i, std::min<qint64>(kWalkChunk, n - i))) fn(p, 0);
  f.close();
}

// The opening cards and their account blocks read where they lie: the same
// figures as the opening-balance collection gives (the quantity over the
// accounts, valued at the card's purchase price), in file order, which is
// the collection's order among the cards of one code. Under the run's lock
// both files are looked at in place: of each card only the few fields read
// here are brought in, not its thousand bytes copied.
template <>
void MakerRepStorageSide<StoreSide::File>::OpeningBalances(StockDays& days) {
  const FileTable& ft = fileTable();
  if (!QFileInfo::exists(ft.initbaza.path) || !QFileInfo::exists(ft.initb_kc.path)) return;
  const StockDaysOptions& o = days.options();
  const int ks = globals().KSMax;
  double q = 0;
  forEachStock(
      ft.initbaza.path, ft.initb_kc.path,
      [&](const Baz& b, int j, const Kcc& c) {
        if (j == 0) {
          if (!GroupPasses(days.groups(), b.s())) return false;
          q = 0;
        }
        if (!(o.FlagS && j == o.ShS)) q += c.kol();
        if (j == ks) days.AddOpening(b, q, q * b.z_c());
        return true;
      },
      SpanMode::Mapped);
}

template <>
void MakerRepStorageSide<StoreSide::File>::ForEachStockLine(
    const MakerRun& run, const std::function<void(TDateTime, const Prihod_2&, int)>& fn) {
  const FileTable& ft = fileTable();
  stockDocs<Prihod_1>(ft.pz_a.path, ft.pt_a.path, run, fn, +1);
  stockDocs<Naklad_1>(ft.nz_a.path, ft.nt_a.path, run, fn, -1);
}

// The lines with their headers, in xml/XmlDocsFile.cpp.
template <>
void MakerRepStorageSide<StoreSide::File>::ForEachSaleLine(MakerRun& run, const QString&, const DocLineFn& fn) {
  ForEachSaleHead(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) { fn(T, z.n(), z.kod(), t); });
}

template <>
void MakerRepStorageSide<StoreSide::File>::ForEachReceiptLine(MakerRun& run, const DocLineFn& fn) {
  ForEachReceiptHead(run, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) { fn(T, z.n(), z.k_p(), t); });
}

}  // namespace lmw::maker
