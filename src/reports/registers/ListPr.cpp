#include "reports/registers/ListPr.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/money/BaseNds.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/docs/DocLinesAhead.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/registers/RegisterFiles.h"
#include "reports/registers/RegisterRows.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordSpan.h"

namespace lmw::reports {

using regfiles::QueryCloser;

namespace {

uint64_t rowKey(int32_t kl, int32_t n) { return uint64_t(uint32_t(kl)) << 32 | uint32_t(n); }

// The rows by (supplier, number). Receipt numbers run nearly densely, so a
// table indexed by the number finds a number's first row, its supplier and
// whether more rows share the number in one entry (a receipt number is
// nearly always one row); further rows are chained. Numbers spread too
// widely fall back to a sorted key table.
class RowIndex {
 public:
  explicit RowIndex(const std::vector<TRecReport>& rows) : next_(rows.size(), kNone), kl_(rows.size()) {
    if (rows.empty()) return;
    int64_t lo = rows[0].n, hi = rows[0].n;
    for (size_t i = 0; i < rows.size(); ++i) {
      kl_[i] = rows[i].ik;
      lo = std::min<int64_t>(lo, rows[i].n);
      hi = std::max<int64_t>(hi, rows[i].n);
    }
    dense_ = hi - lo < int64_t(rows.size()) * 8 + 1024;
    if (dense_) {
      base_ = lo;
      first_.assign(size_t(hi - lo + 1), Entry{});
      for (size_t i = rows.size(); i-- > 0;) {  // chains keep the reading order
        Entry& e = first_[size_t(rows[i].n - lo)];
        if (e.row != kNone) next_[i] = e.row;
        e = Entry{rows[i].ik, uint32_t(i), next_[i]};
      }
    } else {
      sorted_.reserve(rows.size());
      for (size_t i = 0; i < rows.size(); ++i) sorted_.emplace_back(rowKey(rows[i].ik, rows[i].n), uint32_t(i));
      std::sort(sorted_.begin(), sorted_.end());
    }
  }
  template <class F>
  void each(int32_t kl, int32_t n, F&& f) const {
    if (dense_) {
      const uint64_t at = uint64_t(int64_t(n) - base_);
      if (at >= first_.size()) return;
      const Entry& e = first_[size_t(at)];
      if (e.kl == kl && e.row != kNone) f(e.row);
      for (uint32_t i = e.more; i != kNone; i = next_[i])
        if (kl_[i] == kl) f(i);
      return;
    }
    const uint64_t k = rowKey(kl, n);
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<uint64_t, uint32_t>(k, 0));
    for (; it != sorted_.end() && it->first == k; ++it) f(it->second);
  }

 private:
  static constexpr uint32_t kNone = ~uint32_t(0);
  struct Entry {
    int32_t kl = 0;
    uint32_t row = kNone, more = kNone;  // the first row; the next row of the number
  };
  bool dense_ = false;
  int64_t base_ = 0;
  std::vector<Entry> first_;
  std::vector<uint32_t> next_;
  std::vector<int32_t> kl_;
  std::vector<std::pair<uint64_t, uint32_t>> sorted_;
};

}  // namespace

bool CurrencyFactor(int rgValRub, bool useRub, double kurs, double& f) {
  if (rgValRub == 0) {
    f = useRub ? 1 : kurs;
    return true;
  }
  if (rgValRub == 1) {
    f = useRub ? (kurs != 0 ? 1 / kurs : 0) : 1;  // a rate of 0 adds nothing
    return true;
  }
  return false;
}

void TListPr::ReadConditions() {
  const TParamRec& p = ParamRec();
  datb = db = EncodeDateSafe(p.db, p.mb, p.gb);
  date = de = EncodeDateSafe(p.de, p.me, p.ge);
  const QDate d = toQDate(datb);
  if (d.isValid()) SetBaseNdsOfDate(d.year(), d.month(), d.day());
  KodProv = C.CBoxTypeOnly && C.TypeOnlyCode >= 0 ? C.TypeOnlyCode : 0;
  KodOrg = C.CBoxOrgOnly && C.OrgOnlyObject >= 0 ? C.OrgOnlyObject - 101 : -1;
  bool ok = false;
  SelSek = C.EdSek.trimmed().toInt(&ok);
  if (!ok) SelSek = -1;
  FVideoPrim = C.CBoxVideoPrim;
  klPasses_ = KlCondOnce(p.k, p.k_set);  // the condition and the marks as they are now
}

void TListPr::Work() {
  StGRep.clear();
  if (StartTime == 0) StartTime = fromQDateTime(sys::clock().now());
  ReadConditions();
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  Print();
  VideoGrid();
  ExportOfSum();
}

bool TListPr::PaidOff(const TRecReport& r) const { return C.FVideoDolg && std::fabs(r.zsum - r.plata) <= 0.009; }

int TListPr::StGRepComp(const TRecReport& a, const TRecReport& b) const {
  auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  int c = C.FUseDateP ? cmp(a.pdate, b.pdate) : cmp(a.dt, b.dt);
  if (c == 0) c = cmp(a.n, b.n);
  return c == 0 ? -1 : c;  // never equal: two invoices alike both stay
}

void TListPr::SortRows() {
  // The rows are large: their order is found on indices, then each row is
  // moved once. Rows equal in both keys keep their reading order.
  std::vector<size_t> order(StGRep.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t x, size_t y) {
    const TRecReport &a = StGRep[x], &b = StGRep[y];
    const double ka = C.FUseDateP ? a.pdate : a.dt, kb = C.FUseDateP ? b.pdate : b.dt;
    return ka != kb ? ka < kb : a.n < b.n;
  });
  std::vector<TRecReport> sorted;
  sorted.reserve(StGRep.size());
  for (size_t i : order) sorted.push_back(std::move(StGRep[i]));
  StGRep = std::move(sorted);
}

bool TListPr::headerPasses(const Prihod_1& h, bool sql) const {
  const Globals& g = globals();
  if (g.UserRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return false;
  if (!sql) {
    if (h.n() <= 0 || !h.f2() || !h.f1()) return false;
    if (C.FUseDateP) {
      if (!(db <= h.ptime() && h.ptime() < de)) return false;
    } else {
      const TDateTime dt = EncodeDateSafe(h.d(), h.m(), h.g());
      if (!(datb <= dt && dt < date)) return false;
    }
  }
  if (!InSelKS(h.h())) return false;
  if (!klPasses_(h.k_p())) return false;
  if (!sql) {
    if (KodProv != 0 && h.prov() != KodProv) return false;
    if (KodOrg != -1 && h.org_code() != KodOrg) return false;
  }
  if (!C.EdPrim.isEmpty() && !h.prim().contains(C.EdPrim, Qt::CaseSensitive)) return false;
  if (!sql && C.CBoxReal && !h.fr()) return false;
  return true;
}

void TListPr::fillRow(TRecReport& r, const Prihod_1& h) const {
  FillRowHead(r, h.d(), h.m(), h.g(), h.n(), h.k_p(), h.h());
  r.comment = h.prim().left(100);
  r.doc_type = h.prov();
  r.org_code = h.org_code();
  r.pdate = h.ptime();
}

void TListPr::addLine(TRecReport& r, const Prihod_2& t, double f, bool file) const {
  const bool r31 = shell::CurrentOperDopRight(31);
  const double rate = BaseNds().Rate;
  const double q = t.kol();
  const double cz = file && C.CBoxUseBuh ? t.cbut() : t.cz();  // books prices as purchase prices
  const double sp = q * t.cen() * f, sz = q * cz * f, si = q * t.cbut();
  r.sump += sp;
  if (r31) r.zsum += sz;
  r.sumi += si;
  if (t.pnds() == rate) {
    if (r31) r.SumZNDS20 += SumNDSInSum(false, sz, t.pnds());
    r.SumRNDS20 += SumNDSInSum(false, sp, t.pnds());
  } else {
    if (r31) r.SumZNDS10 += SumNDSInSum(false, sz, t.pnds());
    r.SumRNDS10 += SumNDSInSum(false, sp, t.pnds());
  }
  if (t.ppnds() == rate)
    r.SumBuhNDS20 += SumNDSInSum(false, si, t.ppnds());
  else
    r.SumBuhNDS10 += SumNDSInSum(false, si, t.ppnds());
  if (r31) r.nac += q * (t.cen() - cz) * f;
}

void TListPr::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  ProgressHide hide{Progress};
  FlatStoreLocker lock(FlatLockRead);
  const Globals& g = globals();
  {
    // Headers and lines are looked at where they lie, in the files' kept
    // mappings (through their read windows where a file is not mapped): no
    // copy of the files' bytes, and no vector of records made per receipt.
    RecordSpan<Prihod_1> pz(fileTable().pz_a, SpanMode::Mapped);
    RecordSpan<Prihod_2> pt(fileTable().pt_a, SpanMode::Mapped);
    const qint64 n = pz.count();
    constexpr qint64 kHeads = 512;  // headers between two progress steps
    StGRep.reserve(size_t(std::min<qint64>(n, 1 << 16)));  // rows are large: few regrowths
    // The lines' fields read (quantity to the books' VAT rate) of the
    // receipt a few on: its lines lie a page or more apart, where the
    // processor's own prefetch does not follow.
    constexpr qint64 kAhead = 4, kAheadLines = 4;
    const auto* heads = reinterpret_cast<const Prihod_1*>(pz.mapped());
    const auto* allLines = reinterpret_cast<const Prihod_2*>(pt.mapped());
    for (qint64 i = 0; i < n; ++i) {
      if (i % kHeads == 0 && Progress) Progress(1, int(i * 100 / std::max<qint64>(n, 1)));
      if (heads && allLines && i + kAhead < n) {
        const Prihod_1& next = heads[i + kAhead];
        const qint64 from = qint64(next.bp()) + 1, to = std::min<qint64>(next.ep(), from + kAheadLines - 1);
        if (from >= 1 && to < pt.count())
          for (qint64 j = from; j <= to; ++j) prefetchFields(allLines + j, 0, 251, 473);
      }
      const Prihod_1& h = pz.at(i);
      if (!headerPasses(h, false)) continue;
      TRecReport r;
      fillRow(r, h);
      int counted = 0;
      const qint64 cnt = h.ep() > h.bp() ? h.ep() - h.bp() : 0;
      const auto* lines = cnt > 0 ? reinterpret_cast<const Prihod_2*>(pt.view(h.bp() + 1, cnt)) : nullptr;
      for (qint64 j = 0; j < cnt; ++j) {
        const Prihod_2& t = lines[j];
        if (SelSek != -1 && t.sek() != SelSek) continue;
        ++counted;
        double f = 1;
        if (CurrencyFactor(C.RGValRub, g.UseRub, h.kurs(), f)) addLine(r, t, f, true);
        if (!C.CBoxTK) {
          const auto& b = g.BoxKinds;
          const double box = t.box1() * b[0].Price + t.box2() * b[1].Price + t.box3() * b[2].Price;
          r.sump += box;
          r.zsum += box;  // containers are valued whatever the right
        }
        r.box1 += t.box1();
        r.box2 += t.box2();
        r.box3 += t.box3();
      }
      if (counted > 0) StGRep.push_back(std::move(r));
    }
  }
  SortRows();
  if (!C.FVideoDolg) return;
  // Rows by (supplier, number): each operation and each of its used slots
  // finds its receipts in a table by number.
  const RowIndex rows(StGRep);
  // Payments gather in a compact array: the rows themselves are large.
  std::vector<double> paid(StGRep.size(), 0.0);
  RecordSpan<TAccountRec> bal(fileTable().balans, SpanMode::Mapped);
  const qint64 n = bal.count();
  constexpr qint64 kChunk = 1024;
  constexpr qint64 kAhead = 8;
  for (qint64 from = 0; from < n; from += kChunk) {
    if (Progress) Progress(2, int(from * 100 / std::max<qint64>(n, 1)));
    const qint64 m = std::min(kChunk, n - from);
    const auto* ops = reinterpret_cast<const TAccountRec*>(bal.view(from, m));
    for (qint64 j = 0; j < m; ++j) {
      const TAccountRec& a = ops[j];
      // The fields read of the operation a few on (its sum to its slots'
      // numbers and first sums, and its supplier at the end), which lie
      // where the processor's own prefetch does not follow across the pages.
      prefetchFields(&a, kAhead, 172, 444);
      prefetchFields(&a, kAhead, 735, 739);
      if (a.n() <= 0) continue;
      const int32_t kodp = a.KodP();
      rows.each(kodp, a.DNom(), [&](size_t i) { paid[i] += a.Sum(); });
      for (uint64_t used = a.usedSplitSlots(); used != 0; used &= used - 1) {
        const int k = std::countr_zero(used);
        rows.each(kodp, a.DNomAr(k), [&](size_t i) { paid[i] += a.SumAr(k); });
      }
    }
  }
  for (size_t i = 0; i < StGRep.size(); ++i) StGRep[i].plata += paid[i];
}

void TListPr::WorkSQL() {
  ProgressHide hide{Progress};
  LineQueries = 0;
  if (Progress) Progress(0, 10);
  const bool r31 = shell::CurrentOperDopRight(31);
  const bool lines = SelSek != -1 || C.CBoxZNDS || C.CBoxRNDS;
  auto& dm = DataModReports();
  fb::Query* q = dm.SelectRepPrhSumForListNoBuf(datb, date, KodProv, KodOrg, -1, -1, false, C.FUseDateP, false);
  if (!q) return;
  struct Head {
    Prihod_1 h;
    int32_t id = 0;
    double cen = 0, cz = 0;
  };
  // The headers are read whole first: the line queries use the data
  // module's statements too.
  std::vector<Head> heads;
  try {
    QueryCloser closer{q};
    q->open();
    for (; !q->eof(); q->next()) {
      Head x;
      x.h = TDmDocs::FieldsToZagPrh(*q);
      x.id = q->asInt(QStringLiteral("PZ_ID"));
      x.cen = TDmDocs::FieldsToCen(*q);
      x.cz = TDmDocs::FieldsToCz(*q);
      heads.push_back(x);
    }
  } catch (const std::exception& e) {
    qWarning("receipt register: %s", e.what());
  }
  // The receipts' lines come a window of neighbouring IDs in a statement,
  // not one a receipt.
  std::vector<char> passes(heads.size());
  std::vector<int32_t> ids;
  for (size_t i = 0; i < heads.size(); ++i)
    if ((passes[i] = headerPasses(heads[i].h, true))) ids.push_back(heads[i].id);
  DocLinesAhead ahead(
      lines ? ids : std::vector<int32_t>{}, "ID",
      [&](int32_t lo, int32_t hi) {
        ++LineQueries;
        return dm.SelectRepPrhTlRange(lo, hi, SelSek);
      },
      [&](int32_t id) {
        ++LineQueries;
        return dm.SelectRepPrhTl(id, SelSek);
      });
  std::vector<Prihod_2> got;
  for (size_t i = 0; i < heads.size(); ++i) {
    if (!passes[i]) continue;
    const Head& x = heads[i];
    TRecReport r;
    fillRow(r, x.h);
    int counted = 0;
    if (lines) {
      try {
        ahead.Lines(x.id, got);
      } catch (const std::exception& e) {
        got.clear();
        qWarning("receipt register: %s", e.what());
      }
      for (const Prihod_2& t : got) {
        ++counted;
        addLine(r, t, 1, false);
      }
    } else {
      r.sump = x.cen;
      if (r31) {
        r.zsum = x.cz;
        r.nac = r.sump - r.zsum;
      }
      counted = 1;
    }
    if (counted > 0) StGRep.push_back(std::move(r));
  }
  SortRows();
  if (!C.FVideoDolg) return;
  if (Progress) Progress(0, 30);
  const RowIndex rows(StGRep);
  if (fb::Query* b = dm.SelectRepBalansAllNoBuf()) {
    QueryCloser bc{b};
    try {
      b->open();
      for (; !b->eof(); b->next()) {
        TAccountRec a;
        TDmMoney::FieldsToBalans(*b, a);
        rows.each(a.KodP(), a.DNom(), [&](size_t i) { StGRep[i].plata += a.Sum(); });
      }
    } catch (const std::exception& e) {
      qWarning("receipt register: %s", e.what());
    }
  }
}

}  // namespace lmw::reports
