/*
 * Reads the documents and money of one account from the data folder or the database and hands each
 * to the caller's function as an AccountDoc with its totals. Both sides go kind by kind, report
 * each stage, and test number, flags and account before calling. Documents thus arrive by kind and
 * not by date, and callers that need dates in order must sort. The pointers inside an AccountDoc
 * are good for that one call, so a caller keeps what it needs before returning.
 */
#include "reports/settlements/cards/AccountWalk.h"

#include <algorithm>
#include <span>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

template <class Head>
bool walkAccepted(const Head& z) {
  // A document counts with a number above 0 and both flags set; the walks skip any other without
  // calling the caller.
  return z.n() > 0 && z.f1() && z.f2();
}

DocSums walkSumLines(std::span<const Prihod_2> lines) {
  const auto& boxes = globals().BoxKinds;
  // Products are added up in long double and rounded once at the end, so the rounding of single
  // lines doesn't pile up. Lines of 3 at 10.5 and 2 at 4 give 39.5. A document without lines gives
  // zeros.
  long double kol = 0, cen = 0, cz = 0, czg = 0, sum = 0, box = 0;
  DocSums s;
  for (const Prihod_2& t : lines) {
    kol += t.kol();
    cen += static_cast<long double>(t.kol()) * t.cen();
    cz += static_cast<long double>(t.kol()) * t.cz();
    czg += static_cast<long double>(t.kol()) * t.czg();
    sum += static_cast<long double>(t.kol()) * t.sum();
    // Container counts are valued by position: box1 at the price of BoxKinds[0], box2 at [1], box3
    // at [2].
    box += t.box1() * boxes[0].Price + t.box2() * boxes[1].Price + t.box3() * boxes[2].Price;
    s.b1 += t.box1(), s.b2 += t.box2(), s.b3 += t.box3();
  }
  s.kol = StoreReal48(double(kol)), s.cen = StoreReal48(double(cen)), s.cz = StoreReal48(double(cz));
  s.czg = StoreReal48(double(czg)), s.sum = StoreReal48(double(sum)), s.box = StoreReal48(double(box));
  return s;
}

template <class Z>
TDateTime walkDate(const Z& z) {
  return EncodeDateSafe(z.d(), z.m(), z.g());
}

}  // namespace

void AccountPeriod(TDateTime& from, TDateTime& to) {
  // Both dates come from ParamRec as it stands at the call, so the report's conditions must be set
  // first.
  const TParamRec& p = ParamRec();
  from = EncodeDateSafe(p.db, p.mb, p.gb);
  to = EncodeDateSafe(p.de, p.me, p.ge);
}

// The dates and the organisation in q are not looked at here; the caller gets them all and has to
// drop what it doesn't want.
template <>
void SettlementStorageSide<StoreSide::File>::WalkAccount(const AccountScan& q, const AccountDocFn& fn) {
  RepCopySwitch copy;
  copy.UseCopy();
  // The read lock is held until the walk returns, so the caller's function runs under it too. It
  // is declared after copy and therefore released before copy ends.
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  const int32_t sh = q.Sh;
  auto stage = [&q](int k) {
    // Percent done before the stage starts: 0, 16, 33, 50, 66 and 83 for stages 1 to 6.
    if (q.progress) q.progress(k, (k - 1) * 100 / 6);
  };
  auto docOf = [](uint8_t kind, TDateTime dat, std::span<const Prihod_2> lines) {
    AccountDoc d;
    d.kind = kind, d.dat = dat, d.lines = lines, d.s = walkSumLines(lines);
    return d;
  };
  stage(1);
  forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    // The header is tested before lines() is called, so no totals are made for another account's
    // documents.
    if (!walkAccepted(z) || z.h() != sh) return;
    AccountDoc d = docOf(1, walkDate(z), lines());
    d.prh = &z;
    fn(d);
  }, SpanMode::Mapped);
  stage(2);
  forEachDocumentView<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& z, auto lines) {
    // One test for both ends: a transfer within the account is handed over once, and the caller
    // works out its side.
    if (!walkAccepted(z) || (z.hi() != sh && z.hp() != sh)) return;
    AccountDoc d = docOf(2, walkDate(z), lines());
    d.vnk = &z;
    fn(d);
  }, SpanMode::Mapped);
  stage(3);
  forEachDocumentView<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& z, auto lines) {
    if (!walkAccepted(z) || (z.hi() != sh && z.hp() != sh)) return;
    // Kind 8, although the acts are read third; the caller switches on kind, not on the stage.
    AccountDoc d = docOf(8, walkDate(z), lines());
    d.work = &z;
    fn(d);
  }, SpanMode::Mapped);
  stage(4);
  forEachDocumentView<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (!walkAccepted(z) || z.h() != sh) return;
    AccountDoc d = docOf(3, walkDate(z), lines());
    d.nkl = &z;
    fn(d);
  }, SpanMode::Mapped);
  stage(5);
  // Revaluation acts have the same header type as receipts and also go out in prh; kind alone
  // tells them apart.
  forEachDocumentView<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
    if (!walkAccepted(z) || z.h() != sh) return;
    AccountDoc d = docOf(4, walkDate(z), lines());
    d.prh = &z;
    fn(d);
  }, SpanMode::Mapped);
  stage(6);
  // The operations where they lie: most are another account's.
  RecordSpan<TAccountRec> money(ft.balans);
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    // The last chunk is cut to what is left: with chunks of 1000, 2500 records are read as 1000,
    // 1000 and 500.
    const qint64 cnt = std::min<qint64>(kWalkChunk, n - i);
    const auto* chunk = reinterpret_cast<const TAccountRec*>(money.view(i, cnt));
    for (const TAccountRec& b : std::span(chunk, size_t(cnt))) {
      // Unlike documents, an operation numbered 0 is taken; only negative numbers are skipped.
      if (b.n() < 0 || (b.KodI() != sh && b.KodP() != sh)) continue;
      AccountDoc d;
      d.kind = 5, d.dat = walkDate(b), d.money = &b;
      // An operation has one amount, set in all four sums so that it reads the same at any price.
      d.s.cen = d.s.cz = d.s.czg = d.s.sum = b.Sum();
      fn(d);
    }
  }
}

template <>
void SettlementStorageSide<StoreSide::Sql>::WalkAccount(const AccountScan& q, const AccountDocFn& fn) {
  auto& dm = DataModReports();
  const int32_t sh = q.Sh;
  auto totals = [](const fb::Query& r) {
    // The quantity, the container counts and their value stay 0 on this side.
    DocSums s;
    s.cen = TDmDocs::FieldsToCen(r), s.cz = TDmDocs::FieldsToCz(r), s.czg = TDmDocs::FieldsToCzg(r);
    s.sum = TDmDocs::FieldsToSum(r);
    return s;
  };
  auto stage = [&q](int k) {
    // The five stages report 10 to 50 percent.
    if (q.progress) q.progress(k, k * 10);
  };
  stage(1);
  forEachRow(dm.SelectRepPrhSum(q.from, q.to, -1, q.SelOrg, -1, sh), nullptr, [&](const fb::Query& r) {
    // The header is local to this callback, which is why prh must not be kept after fn returns.
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(r);
    if (!walkAccepted(z) || z.h() != sh) return;
    AccountDoc d;
    d.kind = 1, d.dat = walkDate(z), d.prh = &z, d.s = totals(r);
    fn(d);
  });
  stage(2);
  // The query gets -1 where the one for receipts gets sh, so the test on hi and hp below is what
  // picks out the account.
  forEachRow(dm.SelectRepVnkSumNoBuf(q.from, q.to, -1, q.SelOrg, -1, -1), nullptr, [&](const fb::Query& r) {
    const Vdok_1 z = TDmDocs::FieldsToZagVnk(r);
    if (!walkAccepted(z) || (z.hi() != sh && z.hp() != sh)) return;
    AccountDoc d;
    d.kind = 2, d.dat = walkDate(z), d.vnk = &z, d.s = totals(r);
    fn(d);
  });
  stage(3);
  forEachRow(dm.SelectRepNklSumNoBuf(q.from, q.to, -1, q.SelOrg, -1, sh), nullptr, [&](const fb::Query& r) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(r);
    if (!walkAccepted(z) || z.h() != sh) return;
    AccountDoc d;
    d.kind = 3, d.dat = walkDate(z), d.nkl = &z, d.s = totals(r);
    fn(d);
  });
  stage(4);
  forEachRow(dm.SelectRepRePrSum(q.from, q.to, -1, q.SelOrg, -1, sh), nullptr, [&](const fb::Query& r) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(r);
    if (!walkAccepted(z) || z.h() != sh) return;
    AccountDoc d;
    d.kind = 4, d.dat = walkDate(z), d.prh = &z, d.s = totals(r);
    fn(d);
  });
  stage(5);
  forEachRow(dm.SelectRepBalansNoBuf(q.from, q.to, q.SelOrg, -1, sh), nullptr, [&](const fb::Query& r) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(r, b);
    if (b.n() < 0 || (b.KodI() != sh && b.KodP() != sh)) return;
    AccountDoc d;
    d.kind = 5, d.dat = walkDate(b), d.money = &b;
    d.s.cen = d.s.cz = d.s.czg = d.s.sum = b.Sum();
    fn(d);
  });
}

}  // namespace lmw::reports
