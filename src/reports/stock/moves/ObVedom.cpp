#include "reports/stock/moves/ObVedom.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/stock/StockRepStorage.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "reports/stock/moves/TextMemo.h"
#include "service/FastSnapshots.h"
#include "service/InitBaz.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

TDateTime headDate(uint8_t d, uint8_t m, uint8_t g) { return EncodeDateSafe(d, m, g); }

template <class Head>
bool posted(const Head& z) {
  return z.n() > 0 && z.f1() && z.f2();
}

// Where a file-mode document of one account falls: 1 in the period, -1
// before it, 0 not counted (outside, before the optimised data, another
// account).
template <class Head>
int placeOf(const TObVedom& v, const Head& z, TDateTime& datt, int account) {
  datt = headDate(z.d(), z.m(), z.g());
  if (v.OptDate != 0 && datt < v.OptDate) return 0;
  if (account >= -1 && !InSelKS(account)) return 0;
  if (datt >= v.datb && datt < v.date) return 1;
  return datt < v.datb ? -1 : 0;
}

// Closes the current opening-balance collection on every way out.
struct ObVedomInitBazCloser {
  ~ObVedomInitBazCloser() { CloseInitBaz(); }
};

}  // namespace

TObVedom::TObVedom() = default;
TObVedom::~TObVedom() = default;

QString TObVedom::Q(double v) { return fixedText(v, 10, int(KolDigits2(v))); }
QString TObVedom::S(double v) { return fixedText(v, 11, 2); }
QString TObVedom::NameCell(const QString& name, int width) { return name.leftJustified(width, QLatin1Char('_'), true); }

int TObVedom::period(TDateTime d) const {
  if (datb <= d && d < date) return 1;
  return d < datb ? -1 : 0;
}

TRepObVed* TObVedom::AddRow(std::unique_ptr<TRepObVed> row) {
  TRepObVed* r = row.get();
  ListRep.slot(TruncInt32(r->nn)) = r;
  StGRep.push_back(std::move(row));
  return r;
}

TRepObVed* TObVedom::Find(uint8_t /*sek*/, int32_t /*pst*/, double nn) {
  return ListRep.get(TruncInt32(nn));
}

void TObVedom::beginRun() {
  SetParam();
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  purchase_ = shell::CurrentOperDopRight(31);
  videoAddCen_ = globals().VideoAddCen;
  ResetRows();
}

void TObVedom::ResetRows() {
  StGRep.clear();
  ListRep.clear();
}

void TObVedom::Work() {
  beginRun();
  try {
    collect(true);
    Clear();
    SetFPrintCode();
    Print();
  } catch (...) {
    // Nothing of a failed run is shown.
    StGRep.clear();
    ListRep.clear();
    throw;
  }
  ListRep.clear();
}

void TObVedom::collect(bool full) {
  repStorage().RunTwin(
      [&] {
        // The guards give the lock and the copy back, also when a reader raises.
        RepCopySwitch copy;
        copy.UseCopy();
        FlatStoreLocker lock(FlatLockRead);
        // With the snapshot option the opening stock is a month's snapshot and
        // only the documents from its date on are read.
        OptDate = GetDatDadezRep(datb);
        if (full) {
          // Under this lock the opening may look at the cards in place.
          openingInPlace_ = true;
          struct Off {
            bool& f;
            ~Off() { f = false; }
          } off{openingInPlace_};
          SetOst();
        }
        SetPr();
        SetDk();
        SetWork();
        SetNk();
        SetRePr();
        if (full) DopWork();
      },
      [&] {
        OptDate = 0;
        if (full) StartDopTask();
        if (full) SetOst();
        SetPrSQL();
        SetDkSQL();
        SetNkSQL();
        SetRePrSQL();
        if (full) DopWork();
        if (full) FinishDopTask();
      });
}

void TObVedom::SetOst() {
  // In file mode under the store's lock, with the cards in the
  // collection's order, they are looked at where they lie: a card of a
  // thousand bytes is read for a few fields, and none is copied into a
  // collection first.
  if (openingInPlace_) {
    const OpeningInPlace inPlace(OptDate);
    if (inPlace.ready()) {
      openingRows(inPlace.count(), [&](qint64 i) -> const Baz& { return inPlace.card(i); },
                  [&](qint64 i, const Baz& b, int sek, int32_t h, double& k, double& z, double& u) {
                    inPlace.ReadKolSum(i, openingSupplier(), sek, b.model(), h, k, z, u);
                  });
      return;
    }
  }
  OpenInitBaz(OptDate);
  ObVedomInitBazCloser closer;
  TInitBazCollect& c = *CurInitBaz();
  openingRows(c.Count(), [&](qint64 i) -> const Baz& { return c.InitBz(int(i)); },
              [&](qint64, const Baz& b, int sek, int32_t h, double& k, double& z, double& u) {
                if (sek == -1) {
                  c.ReadKolSum(openingSupplier(), h, b.model(), k, z, u);
                } else {
                  k = c.Kol(openingSupplier(), sek, b.model(), h, 0);
                  z = c.SumZ(openingSupplier(), sek, b.model(), h);
                  u = c.SumU(openingSupplier(), sek, b.model(), h);
                }
              });
}

template <class CardAt, class Sums>
void TObVedom::openingRows(qint64 n, CardAt cardAt, Sums sums) {
  const TParamRec& p = ParamRec();
  const bool set = HasAccountSet(p);
  const int ks = globals().KSMax;
  for (qint64 i = 0; i < n; ++i) {
    if (progress && n > 0 && i % 256 == 0) progress(1, int(i * 100 / n));
    const Baz& b = cardAt(i);
    if (Find(b.sek(), b.ps(), b.model())) continue;  // its batches were summed with the first
    TRepObVed* r = AddRow(std::make_unique<TRepObVed>(TRepObVed::Create02(b)));
    long double k = 0, z = 0, u = 0;
    const int sek = openingSection(b);
    auto add = [&](int32_t h) {
      double kk = 0, zz = 0, uu = 0;
      sums(i, b, sek, h, kk, zz, uu);
      k += kk, z += zz, u += uu;
    };
    if (!set) {
      add(p.h);
    } else {
      for (int h = 0; h <= std::min(ks, 103); ++h)
        if (inSet(p.h_set, h)) add(h);
    }
    r->ok = R48(r->ok + k);
    r->ozs = R48(r->ozs + (purchase_ ? z : 0));
    r->ors = R48(r->ors + u);
  }
}

TRepObVed* TObVedom::rowFor(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  TRepObVed* r = Find(zt.sek(), zt.pst(), zt.nn());
  if (!r) {
    r = AddRow(std::make_unique<TRepObVed>(TRepObVed::Create01(zt)));
    if (TruncInt32(zt.nn()) < 1) stockRepStorage().LogLineWithoutCode(OperKod, DocKod, zt.nn());
  }
  return r;
}

void TObVedom::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  TRepObVed* const r = rowFor(zt, OperKod, DocKod);
  const expense::LineSums sums = expense::lineSums(zt, DocKod, purchase_);
  const long double kol = sums.kol, doc = sums.doc, base = sums.base, pur = sums.pur, dAcc = sums.dAcc,
                    dPur = sums.dPur;
  auto add = [](double& f, long double v) { f = R48(f + v); };
  // A text of the line's first n bytes. A row's lines mostly carry the
  // texts it has already: those are compared in place and kept, not made
  // anew for every line.
  auto text = [](QString& to, std::string_view from, size_t n) {
    const qsizetype len = qsizetype(std::min(from.size(), n));
    if (len == 0 || !cp::sameAsCp1251(to, from.data(), len)) to = cp::fromCp1251(from.data(), len);
  };
  auto texts = [&] {
    text(r->name5, zt.name5View(), 30);
    text(r->name7, zt.name7View(), 10);
    text(r->name8, zt.name8View(), 30);
  };
  auto names = [&] {
    text(r->name, zt.nameView(), 120);
    texts();
    r->pNDS = zt.pnds();
    r->vol = zt.vol();
  };
  auto units = [&] {
    if (zt.kmp() > 0) r->mip = zt.kmp();
    if (zt.kmp2() > 0) r->mip2 = zt.kmp2();
  };
  switch (OperKod) {
    case ObRecv:
    case ObRecvMarked:
      add(r->pk, kol);
      add(r->pzs, pur);
      add(r->prs, base);
      add(r->dzs, dPur);
      add(r->drs, dAcc);
      if (OperKod == ObRecvMarked) add(r->postk, kol);
      names();
      break;
    case ObRecvBefore:
      add(r->ok, kol);
      add(r->ozs, pur + dPur);
      add(r->ors, base + dAcc);
      names();
      break;
    case ObExp: expense::addExpense(*r, zt, sums, DocKod, videoAddCen_); break;
    case ObExpBefore:
      add(r->ok, -kol);
      add(r->ozs, -pur);
      add(r->ors, -doc);
      add(r->ozs, dPur);
      add(r->ors, dAcc);
      if (zt.kmp() > 0) r->mip = zt.kmp();
      r->gr = zt.s();
      r->sn = zt.sn();
      r->vol = zt.vol();
      break;
    case ObReval:
      add(r->dk, kol);
      add(r->dzs, dPur);
      add(r->drs, dAcc);
      break;
    case ObRevalBefore:
      add(r->ozs, dPur);
      add(r->ors, dAcc);
      break;
    case ObExpMarked:
    case ObExpMarkedBack: {
      const long double sign = OperKod == ObExpMarked ? 1 : -1;
      add(r->fk, sign * kol);
      add(r->fzs, sign * pur);
      add(r->frs, sign * doc);
      units();
      r->gr = zt.s();
      r->sn = zt.sn();
      texts();
      r->pNDS = zt.pnds();
      r->vol = zt.vol();
      break;
    }
    default: break;
  }
}

// ---- file-mode readers ----
// The lines are looked at where they lie in the line file's read window:
// SetData keeps nothing of a line but the figures and texts it copies. The
// receipts' lines, whose names SetData compares with its rows', are looked
// at in their file's kept mapping while the run holds the store's lock
// (collect): the other passes measured no faster so, and their first run in
// a process slower by the mappings' first faults.
template <class Lines, class F>
void TObVedom::walkLines(const Lines& ls, F f) {
  struct Reset {
    const Prihod_2** a;
    ~Reset() { a[0] = a[1] = nullptr; }
  } reset{ahead_};
  const size_t n = ls.size();
  for (size_t k = 0; k < n; ++k) {
    ahead_[0] = k + 1 < n ? &ls[k + 1] : nullptr;
    ahead_[1] = k + 2 < n ? &ls[k + 2] : nullptr;
    ++lineNo_;
    f(ls[k]);
  }
}

void TObVedom::SetPr() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    const int at = posted(z) ? placeOf(*this, z, datt, z.h()) : 0;
    if (at == 0) return;
    const int8_t kind = at > 0 ? (TestPostCode(z.k_p()) ? ObRecvMarked : ObRecv) : ObRecvBefore;
    walkLines(lines(), [&](const Prihod_2& t) { SetData(t, kind, ObLineRecv); });
  }, SpanMode::Mapped);
}

void TObVedom::SetRePr() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
    const int at = posted(z) ? placeOf(*this, z, datt, z.h()) : 0;
    if (at == 0) return;
    walkLines(lines(), [&](const Prihod_2& t) { SetData(t, at > 0 ? ObReval : ObRevalBefore, ObLineReval); });
  });
}

void TObVedom::SetNk() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    const bool taken = z.n() > 0 && z.f2() && (z.f1() || z.f3());
    const int at = taken ? placeOf(*this, z, datt, z.h()) : 0;
    if (at == 0) return;
    const bool marked = at > 0 && z.f1() && TestFCode(z.kod());
    walkLines(lines(), [&](const Prihod_2& t) {
      if (z.f1()) SetData(t, at > 0 ? ObExp : ObExpBefore, ObLineSale);
      if (z.f3()) SetData(t, at > 0 ? ObReserved : ObReservedBefore, ObLineSale);
      if (marked) SetData(t, ObExpMarked, ObLineSale);
    });
  });
}

void TObVedom::SetWork() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& z, auto lines) {
    const int at = posted(z) ? placeOf(*this, z, datt, -2) : 0;  // the two accounts are tested apart
    if (at == 0) return;
    if (InSelKS(z.hp())) SetData(z.tl(), at > 0 ? ObRecv : ObRecvBefore, ObLineRecv);
    if (InSelKS(z.hi()))
      walkLines(lines(), [&](const Prihod_2& t) { SetData(t, at > 0 ? ObExp : ObExpBefore, ObLineSale); });
  });
}

void TObVedom::transferLine(const Prihod_2& zt, bool from, bool to, bool inPeriod) {
  if (from && to) {
    SetData(zt, inPeriod ? ObReval : ObRevalBefore, ObLineMove);
  } else if (to) {
    SetData(zt, inPeriod ? ObRecv : ObRecvBefore, ObLineMove);
  } else if (from) {
    SetData(zt, inPeriod ? ObExp : ObExpBefore, ObLineMove);
  }
  // Exactly one side in the selection is a receipt or an expense whether one
  // account or a marked set is chosen: ignoring it would leave the closing
  // figure off the selection's stock.
}

void TObVedom::SetDk() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& z, auto lines) {
    const int at = posted(z) ? placeOf(*this, z, datt, -2) : 0;  // the two accounts are tested apart
    if (at == 0) return;
    const bool from = InSelKS(z.hi()), to = InSelKS(z.hp());
    if (!from && !to) return;
    walkLines(lines(), [&](const Prihod_2& t) { transferLine(t, from, to, at > 0); });
  });
}

// ---- SQL-mode readers ----
// They take every line, not the engine's sums: each figure is kept as a
// 6-byte real after every line, as in file mode, and a row's name, units and
// group come from its last line, so sums by the engine could differ in the
// last place and would lose those fields.

namespace {

// The one account the selection keeps, for the queries to filter on (-1:
// a marked set or every account, which the readers test row by row). The
// readers test every row still, so this only spares fetching the rows they
// would skip. Account 0 is left to the rows: a stored empty account reads
// as 0 there, and the query's equality would not keep it.
int32_t queryAccount() {
  const Globals& g = globals();
  for (uint8_t b : g.KSFilterSet)
    if (b) return -1;
  return g.KSFilterCode > 0 ? g.KSFilterCode : -1;
}

}  // namespace

void TObVedom::SetPrSQL() {
  if (progress) progress(2, 20);
  forEachRow(DataModReports().SelectRepPrhForMoveNoBuf(-1, queryAccount(), -1, -1, queryGroups()), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    datt = headDate(z.d(), z.m(), z.g());
    if (!InSelKS(z.h())) return;
    const int at = period(datt);
    if (at == 0) return;
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    SetData(t, at > 0 ? (TestPostCode(z.k_p()) ? ObRecvMarked : ObRecv) : ObRecvBefore, ObLineRecv);
  });
}

void TObVedom::SetRePrSQL() {
  if (progress) progress(6, 60);
  forEachRow(DataModReports().SelectRepRePrForMoveNoBuf(-1, queryAccount(), -1, -1, queryGroups()), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    datt = headDate(z.d(), z.m(), z.g());
    if (!InSelKS(z.h())) return;
    const int at = period(datt);
    if (at == 0) return;
    SetData(TDmDocs::FieldsToRecTlDadez(q), at > 0 ? ObReval : ObRevalBefore, ObLineReval);
  });
}

void TObVedom::SetNkSQL() {
  if (progress) progress(5, 40);
  forEachRow(DataModReports().SelectRepNklForMoveDadezNoBuf(-1, queryAccount(), -1, -1, queryGroups()), nullptr, [&](const fb::Query& q) {
    const Naklad_1 z = TDmDocs::FieldsToZagNklDadez(q);
    datt = headDate(z.d(), z.m(), z.g());
    if (!InSelKS(z.h())) return;
    const int at = period(datt);
    if (at == 0) return;
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    if (z.f1()) SetData(t, at > 0 ? ObExp : ObExpBefore, ObLineSale);
    if (z.f3()) SetData(t, at > 0 ? ObReserved : ObReservedBefore, ObLineSale);
    if (at > 0 && z.f1() && marksSale(z.kod())) SetData(t, ObExpMarked, ObLineSale);
  });
}

void TObVedom::SetDkSQL() {
  if (progress) progress(3, 30);
  forEachRow(DataModReports().SelectRepVnkForMoveNoBuf(-1, queryAccount(), -1, queryGroups()), nullptr, [&](const fb::Query& q) {
    const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
    datt = headDate(z.d(), z.m(), z.g());
    const int at = period(datt);
    if (at == 0) return;
    const bool from = InSelKS(z.hi()), to = InSelKS(z.hp());
    if (!from && !to) return;
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    transferLine(t, from, to, at > 0);
    if (at > 0 && from && !to && marksTransferOut()) SetData(t, ObExpMarked, ObLineMove);
  });
}

// ---- rows and outputs ----

bool TObVedom::RowBefore(const TRepObVed& a, const TRepObVed& b) const {
  if (globals().UseSortN && a.sn != b.sn) return a.sn < b.sn;
  return cp::toCp1251(a.name) < cp::toCp1251(b.name);
}

void TObVedom::sortByName(std::vector<std::unique_ptr<TRepObVed>>& rows, int64_t (*lead)(const TRepObVed&)) {
  // Each row's first 16 name bytes ride with it as two big-endian words
  // (zeros after the end), so most comparisons never reach the names.
  struct Keyed {
    int64_t lead;
    uint64_t p0, p1;
    uint32_t at, len, row;
  };
  std::vector<char> names;
  names.reserve(rows.size() * 16 + 1);
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  auto word = [](const char* p, size_t n) {
    uint64_t w = 0;
    for (size_t k = 0; k < 8; ++k) w = w << 8 | (k < n ? uint8_t(p[k]) : 0u);
    return w;
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    // The rows lie apart in the heap, each name apart from its row: the
    // row some steps on and a nearer row's name are asked for early.
    if (i + 16 < rows.size()) prefetchLine(&rows[i + 16]->name);
    if (i + 8 < rows.size()) prefetchLine(rows[i + 8]->name.constData());
    const QString& n = rows[i]->name;
    const size_t at = names.size(), len = size_t(n.size());
    names.resize(at + len);
    if (len > 0) cp::toCp1251(QStringView(n), names.data() + at);
    const char* p = names.data() + at;
    keyed.push_back({lead ? lead(*rows[i]) : 0, word(p, len), len > 8 ? word(p + 8, len - 8) : 0, uint32_t(at),
                     uint32_t(len), uint32_t(i)});
  }
  const char* base = names.data();
  // As QByteArray compares: unsigned bytes, a prefix first. Equal first
  // words leave the bytes after them, or the lengths when one name ends
  // within them.
  std::stable_sort(keyed.begin(), keyed.end(), [base](const Keyed& a, const Keyed& b) {
    if (a.lead != b.lead) return a.lead < b.lead;
    if (a.p0 != b.p0) return a.p0 < b.p0;
    if (a.p1 != b.p1) return a.p1 < b.p1;
    const uint32_t m = std::min(a.len, b.len);
    if (m > 16) {
      const int c = std::memcmp(base + a.at + 16, base + b.at + 16, m - 16);
      if (c != 0) return c < 0;
    }
    return a.len < b.len;
  });
  std::vector<std::unique_ptr<TRepObVed>> sorted;
  sorted.reserve(rows.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(rows[k.row]));
  rows = std::move(sorted);
}

void TObVedom::sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const {
  sortByName(rows, globals().UseSortN ? +[](const TRepObVed& r) { return int64_t(r.sn); } : nullptr);
}

void TObVedom::Clear() {
  const double tolK = std::pow(0.1, globals().DigitsKol) - std::pow(0.1, globals().DigitsKol + 1);
  const double tolS = std::pow(0.1, globals().DigCen) - std::pow(0.1, globals().DigCen + 1);
  auto small = [](double v, double tol) { return std::fabs(v) <= tol; };
  std::vector<std::unique_ptr<TRepObVed>> kept;
  kept.reserve(StGRep.size());
  for (auto& r : StGRep) {
    const bool empty = small(r->pk, tolK) && small(r->rk, tolK) && small(r->ok, tolK) && small(r->pzs, tolS) &&
                       small(r->rzs, tolS) && small(r->ozs, tolS);
    if (!empty) kept.push_back(std::move(r));
  }
  if (progress) progress(7, 100);
  sortRows(kept);
  StGRep = std::move(kept);
  ListRep.clear();
  for (auto& r : StGRep) {
    TRepObVed*& at = ListRep.slot(TruncInt32(r->nn));
    if (!at) at = r.get();  // the first row of a code keeps it
  }
}

void TObVedom::writeAndLoad(const QStringList& lines) {
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, lines);
  MemoPrint = lines;
}

void TObVedom::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("obved-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Оборотно-сальдовая ведомость") + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, out);
  if (FSelPst)
    out << QStringLiteral(" только товары поставщика ") + (klientSource() ? klientSource()->NameKS(p.k) : QString()) + QStringLiteral(" /") + QString::number(p.k) +
               QStringLiteral("/.");
  out << QString() << QString();
  auto r10 = [](const QString& s) { return s.rightJustified(10); };
  auto r11 = [](const QString& s) { return s.rightJustified(11); };
  auto group1 = [&](const QString& cap, bool withQty) {
    QString s;
    if (withQty) s += r10(cap);
    if (withQty && CBoxDopKol) s += r10(cap);
    if (CBoxZC) s += r11(cap);
    if (CBoxRC) s += r11(cap);
    return s;
  };
  QString h1 = QString(5, QLatin1Char(' ')) + QStringLiteral("Наименование      ").rightJustified(30);
  h1 += group1(QStringLiteral("Нач.ост."), true) + group1(QStringLiteral("Приход"), true) +
        group1(QStringLiteral("Расход"), true) + group1(QStringLiteral("Переоценка"), false) +
        group1(QStringLiteral("Кон.ост."), true);
  out << h1;
  auto group2 = [&](bool withQty) {
    QString s;
    if (withQty) s += r10(QStringLiteral("кол-во"));
    if (withQty && CBoxDopKol) s += r10(QStringLiteral("кол-во МП"));
    if (CBoxZC) s += r11(QStringLiteral("зак.сумма"));
    if (CBoxRC) s += r11(QStringLiteral("розн.сумма"));
    return s;
  };
  out << QString(35, QLatin1Char(' ')) + group2(true) + group2(true) + group2(true) + group2(false) + group2(true);
  out << QString() << QString();
  // One group of a row: quantity, additional units, purchase and accounting values.
  TextMemo qtys, sums;
  auto q = [&](double v) -> const QString& { return qtys.get(v, [](double x) { return Q(x); }); };
  auto sum = [&](double v) -> const QString& { return sums.get(v, [](double x) { return S(x); }); };
  auto fields = [&](double k, const QString& dop, double z, double u) {
    QString s = q(k);
    if (CBoxDopKol) s += dop;
    if (CBoxZC) s += sum(z);
    if (CBoxRC) s += sum(u);
    return s;
  };
  auto reval = [&](double z, double u) {
    QString s;
    if (CBoxZC) s += sum(z);
    if (CBoxRC) s += sum(u);
    return s;
  };
  // A row's line is put together in one buffer kept from row to row and
  // made a text once: no text of its own for the number, the name cell or
  // the line growing field by field.
  std::vector<char16_t> line;
  auto put = [&line](const QString& f) {
    const char16_t* p = reinterpret_cast<const char16_t*>(f.constData());
    line.insert(line.end(), p, p + f.size());
  };
  // A row's group; its units only where they are shown.
  auto rowFields = [&](double k, double mip, double z, double u) {
    put(q(k));
    if (CBoxDopKol) put(q(k / mip));
    if (CBoxZC) put(sum(z));
    if (CBoxRC) put(sum(u));
  };
  TRepObVed t;  // the totals
  t.mip = 1;
  int no = 0;
  const int n = int(StGRep.size());
  out.reserve(out.size() + n + 4);
  for (const auto& rp : StGRep) {
    const TRepObVed& r = *rp;
    if (progress && n > 0 && no % 256 == 0) progress(8, no * 100 / n);
    const double ck = r.ok + r.pk - r.rk, cz = r.ozs + r.pzs - r.rzs + r.dzs, cu = r.ors + r.prs - r.rrs + r.drs;
    line.clear();
    // The number right-aligned in 4 (a longer one whole), a blank, and the
    // name cut or filled with '_' to 30, as NameCell makes it.
    char num[16];
    const int digits = int(std::to_chars(num, num + sizeof num, ++no).ptr - num);
    line.insert(line.end(), size_t(std::max(4 - digits, 0)), u' ');
    line.insert(line.end(), num, num + digits);
    line.push_back(u' ');
    const qsizetype nameLen = std::min<qsizetype>(r.name.size(), 30);
    const char16_t* name = reinterpret_cast<const char16_t*>(r.name.constData());
    line.insert(line.end(), name, name + nameLen);
    line.insert(line.end(), size_t(30 - nameLen), u'_');
    rowFields(r.ok, r.mip, r.ozs, r.ors);
    rowFields(r.pk, r.mip, r.pzs, r.prs);
    rowFields(r.rk, r.mip, r.rzs, r.rrs);
    if (CBoxZC) put(sum(r.dzs));
    if (CBoxRC) put(sum(r.drs));
    rowFields(ck, r.mip, cz, cu);
    out << QString(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
    for (auto [f, v] : {std::pair{&TRepObVed::ok, r.ok}, {&TRepObVed::ozs, r.ozs}, {&TRepObVed::ors, r.ors},
                        {&TRepObVed::pk, r.pk}, {&TRepObVed::pzs, r.pzs}, {&TRepObVed::prs, r.prs},
                        {&TRepObVed::rk, r.rk}, {&TRepObVed::rzs, r.rzs}, {&TRepObVed::rrs, r.rrs},
                        {&TRepObVed::dzs, r.dzs}, {&TRepObVed::drs, r.drs}})
      t.*f = R48(static_cast<long double>(t.*f) + v);
  }
  const QString blank10(10, QLatin1Char(' '));
  out << QString();
  QString tot = QString(35, QLatin1Char(' '));
  tot += fields(t.ok, blank10, t.ozs, t.ors) + fields(t.pk, blank10, t.pzs, t.prs) +
         fields(t.rk, blank10, t.rzs, t.rrs) + reval(t.dzs, t.drs) +
         fields(t.ok + t.pk - t.rk, blank10, t.ozs + t.pzs - t.rzs + t.dzs, t.ors + t.prs - t.rrs + t.drs);
  out << tot << QString() << QString();
  writeAndLoad(out);
  VideoGrid();
  StGRep.clear();
}

void TObVedom::VideoGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  StGrid.resize(n + 2, 16);
  StGrid.fixedRows = n > 0 ? 2 : 0;
  const char* top[] = {"Код", "Наименование", "Нач.ост.", "Нач.ост.", "Нач.ост.", "Приход", "Приход", "Приход",
                       "Расход", "Расход", "Расход", "Переоценка", "Переоценка", "Кон.ост.", "Кон.ост.", "Кон.ост."};
  const char* sub[] = {"", "", "кол-во", "зак.сумма", "учет.сумма", "кол-во", "зак.сумма", "учет.сумма", "кол-во",
                       "зак.сумма", "учет.сумма", "зак.сумма", "учет.сумма", "кол-во", "зак.сумма", "учет.сумма"};
  for (int c = 0; c < 16; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(top[c]);
    StGrid.cell(c, 1) = QString::fromUtf8(sub[c]);
    StGrid.widthsPx.push_back(c == 0 ? 40 : c == 1 ? 170 : 70);
  }
  TextMemo qtys, sums;
  auto q = [&](double v) -> const QString& {
    return qtys.get(v, [](double x) { return FmtKolZero(10, KolDigits2(x), QStringLiteral("- "), x); });
  };
  auto s = [&](double v) -> const QString& {
    return sums.get(v, [](double x) { return FmtKolZero(11, 2, QStringLiteral("- "), x); });
  };
  for (int i = 0; i < n; ++i) {
    const TRepObVed& r = *StGRep[size_t(i)];
    const int row = i + 2;
    StGrid.cell(0, row) = intText(TruncInt32(r.nn), 5, ' ');
    StGrid.cell(1, row) = TrimStrMode(r.name, 5);
    const double vals[] = {r.ok, r.ozs, r.ors, r.pk, r.pzs, r.prs, r.rk, r.rzs, r.rrs, r.dzs, r.drs,
                           r.ok + r.pk - r.rk, r.ozs + r.pzs - r.rzs + r.dzs, r.ors + r.prs - r.rrs + r.drs};
    for (int c = 2; c < 16; ++c) {
      const bool qty = c == 2 || c == 5 || c == 8 || c == 13;
      StGrid.cell(c, row) = qty ? q(vals[c - 2]) : s(vals[c - 2]);
    }
  }
}

}  // namespace lmw::reports
