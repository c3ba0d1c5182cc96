/*
 * Builds the sales and stock analysis for goods rows: a run gathers opening stock and document
 * lines into StGRep, filters and orders the rows, then writes them as text and as a grid. The file
 * pass and the query pass fill the same rows with the same sums, and both start from the opening
 * stock. Rows are found through rowIndex_, whose plain pointers lead into StGRep, so lookups
 * belong to the gathering stage only. Work() sets the period, stock accounts and purchase right
 * that the passes read, while the sales accounts, supplier and conditions in C must be set
 * beforehand.
 */
#include "reports/sales/structures/SaleA.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "common/text/ChosenCodes.h"
#include "service/InitBaz.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace salea {

using namespace salestext;

template <class Head>
TDateTime dayOf(const Head& z) {
  return EncodeDateSafe(z.d(), z.m(), z.g());
}

bool nil(double v) { return SameSum(v, 0); }

QString groupName(int32_t g) {
  // Group numbers start at 1 and the list at 0; a number outside 1 to 200 gives an empty name
  // instead of an index past the list.
  return g >= 1 && g <= 200 ? namedLists().GrupNames[size_t(g - 1)].Name() : QString();
}

double grossProfit(const TRepSaleA& r) { return r.RSumR - r.RSumZ; }

// Quantity sold over the average of the start and end stock, where only the ends that are not
// nought count. Sales of 30 with stock 10 and 20 give 30 * 2 / 30 = 2; with 0 and 20 they give 30
// * 1 / 20 = 1.5. Ends that sum to nought return 0, which the report shows as a dash.
double turnover(const TRepSaleA& r) {
  const double d = r.OstKol + r.OstKolBegin;
  if (d == 0) return 0;
  const int n = (r.OstKol != 0 ? 1 : 0) + (r.OstKolBegin != 0 ? 1 : 0);
  return r.RKol * n / d;
}

// Cuts the fraction off, so 12.7 and 12 are one code. Row keys, the chosen goods filter and the
// printed code all go through here and therefore agree.
int32_t truncCode(double nn) { return int32_t(std::trunc(nn)); }

// The highest account of the set (-1 for an empty one).
int highestOf(const std::array<uint8_t, 13>& set) {
  // 13 bytes hold 104 bits, accounts 0 to 103, lowest bit first: account 10 is bit 2 of byte 1.
  for (int a = 103; a >= 0; --a)
    if (set[size_t(a / 8)] & (1u << (a % 8))) return a;
  return -1;
}

bool inSet(const std::array<uint8_t, 13>& set, int a) {
  // The range is tested before the set is indexed, since account numbers come straight from
  // documents and a negative one would read outside the array.
  return a >= 0 && a <= 103 && (set[size_t(a / 8)] & (1u << (a % 8)));
}

}  // namespace salea

using namespace salea;

double TSaleA::TradeDays(TDateTime b, TDateTime e, bool weekends) {
  // The plain difference leaves the end day out. From a Monday to the next Monday it is 7; the
  // loop then meets one Saturday and one Sunday, and 5 remain.
  double days = e - b;
  const int last = int(std::trunc(days));
  if (weekends)
    for (int k = 0; k <= last; ++k) {
      // Day 0 (30.12.1899) was a Saturday.
      const int64_t n = int64_t(std::floor(b)) + k;
      // The second remainder keeps the weekday within 0 to 6 for days before day 0 as well, where
      // n % 7 is negative; 0 is Saturday and 1 Sunday.
      const int w = int(((n % 7) + 7) % 7);
      if (w == 0 || w == 1) days -= 1;
    }
  return days;
}

// For lines that have no key in lineKeys_: query rows and the product of a production act.
TRepSaleA& TSaleA::RowOfLine(const Prihod_2& t) { return RowOfLine(t, rowKey(t.pst(), t.dt_pr(), t.nn())); }

TRepSaleA& TSaleA::RowOfLine(const Prihod_2& t, RowBits key) {
  // A new key enters with a null pointer that is filled before this returns. Found slots are
  // dereferenced without a test, so no null may stay behind.
  auto [slot, fresh] = rowIndex_.emplace(key, nullptr);
  if (!fresh) {
    TRepSaleA* r = *slot;
    // The last line read decides Mip, and with it how KolToStrBox shows the quantities of the
    // whole row.
    r->Mip = t.kmp();
    // A row's names are decoded again only where a line brings other ones.
    const std::string_view name = t.nameView(), name5 = t.name5View();
    if (!cp::sameAsCp1251(r->Name, name.data(), qsizetype(name.size()))) r->Name = t.name();
    // An empty Name5 never replaces one already there, whereas Name above follows the latest line
    // even when that is empty.
    if (!TrimmedCp(name5).empty() && !cp::sameAsCp1251(r->Name5, name5.data(), qsizetype(name5.size())))
      r->Name5 = t.name5();
    return *r;
  }
  // Rows are allocated one by one, so the pointers in the index and the references handed out stay
  // valid when the vector grows.
  StGRep.push_back(std::make_unique<TRepSaleA>(TRepSaleA::Create01(t)));
  *slot = StGRep.back().get();
  return *StGRep.back();
}

// The key has the same three parts as a document line's, so opening stock and later movements of
// an item meet in one row. An existing row is returned unchanged, names included.
TRepSaleA& TSaleA::RowOfGoods(const Baz& b) {
  auto [slot, fresh] = rowIndex_.emplace(rowKey(b.ps(), b.dt_pr(), b.model()), nullptr);
  if (!fresh) return **slot;
  StGRep.push_back(std::make_unique<TRepSaleA>(TRepSaleA::Create02(b)));
  *slot = StGRep.back().get();
  return *StGRep.back();
}

std::span<const Prihod_2> TSaleA::prefetched(const LinesInPlace& in) {
  // A document's rows are asked for together, so that their lookups wait
  // for memory at once rather than one after another.
  // Each step waits on the loads the step before started: the slots, the
  // rows they point to, the rows' names.
  // The lines lie where the page cache holds them: the walk asks for their
  // goods fields a few lines ahead (into the next document's), and their
  // names are asked for here as far ahead.
  // Each line's key is made once, for the steps and the line's row.
  lineKeys_.clear();
  // Key i belongs to line i of this document. The keys last until the next call, which clears
  // them, so a caller has to finish one document's lines before asking for another's.
  for (const Prihod_2& t : in) {
    lineKeys_.push_back(rowKey(t.pst(), t.dt_pr(), t.nn()));
    rowIndex_.prefetch(lineKeys_.back());
    prefetchFields(&t, LinesInPlace::kAhead, 499, 530);  // name5
    prefetchFields(&t, LinesInPlace::kAhead, 640, 672);  // the name's first bytes
  }
  // An empty document has no first element to take the address of, hence the separate case. The
  // span refers to the lines where they lie; nothing is copied.
  const std::span<const Prihod_2> lines = in.empty() ? std::span<const Prihod_2>() : std::span(&in[0], size_t(in.size()));
  // Keys met for the first time have no row yet and are passed over; RowOfLine creates those rows
  // later.
  for (const RowBits& k : lineKeys_)
    if (TRepSaleA* const* r = rowIndex_.find(k)) prefetchLine(*r);
  for (const RowBits& k : lineKeys_)
    if (TRepSaleA* const* r = rowIndex_.find(k)) prefetchLine((*r)->Name.constData());
  return lines;
}

// With division by supplier only, code 1204 from supplier 7 has the key {1204, 7, 0}, and all its
// receipt dates share a row. With both divisions off, an item has one row whatever its suppliers
// and dates.
TSaleA::RowBits TSaleA::rowKey(int32_t pst, int32_t datPr, double nn) const {
  // A part the rows are not divided by is nought.
  return {truncCode(nn), C.CBoxDivPst ? pst : 0, C.CBoxDivDat ? datPr : 0};
}

// A set with at least one account takes precedence over the single account; without a set, sh of
// -1 admits every account. The test relies on stockSetTop_, which both passes refresh from h_set
// before their first document.
bool TSaleA::stockAccount(int32_t a) const {
  if (stockSetTop_ >= 0) return inSet(h_set, a);
  return sh == -1 || a == sh;
}

// The same rule for the sales accounts, which are independent of the stock ones: an invoice may
// count for either side, both or neither.
bool TSaleA::salesAccount(int32_t a) const {
  if (salesSetTop_ >= 0) return inSet(Rh_set, a);
  return Rsh == -1 || a == Rsh;
}

// q is signed, negative for goods going out. The end stock takes every movement passed in, the
// start stock only those before the period. A receipt of 10 before the period and a sale of 4
// within it leave OstKolBegin at 10 and OstKol at 6. Without the purchase right the purchase sums
// gain nothing.
void TSaleA::addStock(TRepSaleA& r, double q, double cz, double p, bool before) {
  const double z = purchase_ ? q * cz : 0;
  r.OstKol += q;
  r.OSumZ += z;
  r.OSumU += q * p;
  if (before) {
    r.OstKolBegin += q;
    r.OstSumZBegin += z;
    r.OstSumUBegin += q * p;
  }
}

void TSaleA::Work() {
  const TParamRec& p = ParamRec();
  StGRep.clear();
  // While this is false StGRepCompXE answers 1 for any pair, so no order applies until the rows
  // are complete.
  FSort = false;
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  // The index may still point to rows of an earlier run, which were freed by the clear above; it
  // has to be empty before the first lookup.
  rowIndex_.reset();
  sh = p.h;
  h_set = p.h_set;
  purchase_ = shell::CurrentOperDopRight(31);
  DayInt = TradeDays(datb, date, C.CBoxWeek);
  SetSelGr = checkedSet(true, C.GrChecked);
  SetNotSelGr = checkedSet(true, C.NotGrChecked);
  // Runs on every way out, exceptions included: the index must not outlive the filtered rows it
  // points to, and the progress receiver gets its closing -1.
  struct Done {
    TSaleA* s;
    ~Done() {
      s->rowIndex_.reset();
      if (s->progress) s->progress(-1, 0);
    }
  } done{this};
  // Either pass fills StGRep completely by itself. Each adds the opening stock, so running both
  // over the same rows would count it twice.
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  // Filtering waits until all movements are in, because its tests use the finished quantities.
  // FSort must be set before Sort(), and Print() needs the sorted rows for its group breaks.
  RunPostFilter();
  FilterRows();
  FSort = true;
  Sort();
  Print();
}

void TSaleA::openingStock() {
  OpenInitBaz(0);
  // Closes the opening stock on each way out, the early return for a missing collection and
  // exceptions among them.
  struct Closer {
    ~Closer() { CloseInitBaz(); }
  } closer;
  TInitBazCollect* ib = CurInitBaz();
  if (!ib) return;
  const int top = highestOf(h_set);
  for (int i = 0; i < ib->Count(); ++i) {
    Baz b;
    ib->InitBzRec(i, b);
    if (!supplierPasses(b.ps())) continue;
    // The row is made even when the quantities read turn out to be nought; FilterRows drops such a
    // row for report kinds 0 to 3 unless documents add to it.
    TRepSaleA& r = RowOfGoods(b);
    auto add = [&](int32_t a) {
      double q = 0, z = 0, u = 0;
      ib->ReadRecKolSum(b, a, ib->GetID(i), q, z, u);
      if (!purchase_) z = 0;
      // Opening stock lies before the period, so it enters the start and the end figures alike.
      r.OstKol += q, r.OstKolBegin += q;
      r.OSumZ += z, r.OstSumZBegin += z;
      r.OSumU += u, r.OstSumUBegin += u;
    };
    if (top >= 0) {
      // The loop ends at the set's highest account or at KSMax, whichever is lower; a set account
      // above KSMax is not read.
      for (int a = 0; a <= std::min(top, int(globals().KSMax)); ++a)
        if (inSet(h_set, a)) add(a);
    } else {
      add(sh);
    }
  }
}

// The end date is exclusive: for a period from the 1st to the 8th, documents of the 1st to the 7th
// are the period's movements, earlier ones form the start stock, and those of the 8th are ignored.
void TSaleA::WorkFile() {
  // The sets stay as they are for the pass: each document asks for them.
  stockSetTop_ = highestOf(h_set), salesSetTop_ = highestOf(Rh_set);
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  auto stage = [&](int s) {
    // Whole-number steps of an eighth: stage 1 reports 12 percent and stage 6 reports 75.
    if (progress) progress(1, s * 100 / 8);
  };
  const FileTable& ft = fileTable();
  stage(1);
  // Goes first so that names on later document lines replace those from the opening stock;
  // RowOfGoods would not replace anything.
  openingStock();
  // Receipts.
  stage(2);
  forEachDocumentInPlace<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
    const TDateTime d = dayOf(h);
    if (!counts(h) || !(d < date) || !stockAccount(h.h())) return;
    const bool before = d < datb;
    for (size_t i = 0; const Prihod_2& t : prefetched(lines())) {
      // The index moves on before any continue, otherwise a skipped supplier would shift all
      // following lines onto the wrong keys.
      const RowBits key = lineKeys_[i++];
      if (!supplierPasses(t.pst())) continue;
      TRepSaleA& r = RowOfLine(t, key);
      addStock(r, t.kol(), t.cz(), t.cen(), before);
      // Only receipts within the period enter PKol, which report kind 3 takes off the end stock to
      // find old goods.
      if (!before) r.PKol += t.kol();
    }
  }, LineReads::Mapped);
  // Transfers between accounts.
  stage(3);
  forEachDocumentInPlace<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
    const TDateTime d = dayOf(h);
    const bool in = stockAccount(h.hp()), out = stockAccount(h.hi());
    if (!counts(h) || !(d < date) || !(in || out)) return;
    const bool before = d < datb;
    for (size_t i = 0; const Prihod_2& t : prefetched(lines())) {
      const RowBits key = lineKeys_[i++];
      if (!supplierPasses(t.pst())) continue;
      TRepSaleA& r = RowOfLine(t, key);
      // Goods arrive at czg and leave at cen. When both accounts are chosen the quantity cancels
      // and only the price difference stays: 10 pieces moved from 5 to 6 add 60 - 50 = 10 to
      // OSumU.
      if (in) addStock(r, t.kol(), t.cz(), t.czg(), before);
      if (out) addStock(r, -t.kol(), t.cz(), t.cen(), before);
    }
  }, LineReads::Mapped);
  // Production acts: the product comes in on hp, the raw materials leave hi.
  stage(4);
  forEachDocumentInPlace<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
    const TDateTime d = dayOf(h);
    if (!counts(h) || !(d < date)) return;
    const bool before = d < datb;
    // The product sits in the document's head rather than among its lines, so it is booked once
    // per act, before the check that may skip the raw materials.
    const Prihod_2 product = h.tl();
    if (stockAccount(h.hp()) && supplierPasses(product.pst()))
      addStock(RowOfLine(product), product.kol(), product.cz(), product.cen(), before);
    if (!stockAccount(h.hi())) return;
    for (size_t i = 0; const Prihod_2& t : prefetched(lines())) {
      const RowBits key = lineKeys_[i++];
      if (supplierPasses(t.pst())) addStock(RowOfLine(t, key), -t.kol(), t.cz(), t.cen(), before);
    }
  }, LineReads::Mapped);
  // Sales invoices: the stock side and, in the period, the sales side.
  stage(5);
  forEachDocumentInPlace<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    const TDateTime d = dayOf(h);
    if (!(h.n() > 0 && h.f2() && (h.f1() || h.f3())) || !(d < date)) return;
    // Stock needs every invoice before the end date, sales only those inside the period, so an
    // earlier invoice can still matter for the stock alone.
    const bool before = d < datb, stock = stockAccount(h.h()), sales = !before && salesAccount(h.h());
    if (!stock && !sales) return;
    for (size_t i = 0; const Prihod_2& t : prefetched(lines())) {
      const RowBits key = lineKeys_[i++];
      if (!supplierPasses(t.pst())) continue;
      TRepSaleA& r = RowOfLine(t, key);
      if (stock) addStock(r, -t.kol(), t.cz(), t.cen(), before);
      if (sales) {
        // Revenue is taken at czg, while the stock side above leaves at cen. Selling 4 with cz 3,
        // cen 5 and czg 7 lowers OSumU by 20 and adds 12 to RSumZ and 28 to RSumR, a gross profit
        // of 16.
        r.RKol += t.kol();
        if (purchase_) r.RSumZ += t.kol() * t.cz();
        r.RSumR += t.kol() * t.czg();
      }
    }
  }, LineReads::Mapped);
  // Revaluation acts change the end values only.
  stage(6);
  forEachDocumentInPlace<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& h, auto lines) {
    if (!counts(h) || !(dayOf(h) < date) || !stockAccount(h.h())) return;
    for (size_t i = 0; const Prihod_2& t : prefetched(lines())) {
      const RowBits key = lineKeys_[i++];
      if (!supplierPasses(t.pst())) continue;
      TRepSaleA& r = RowOfLine(t, key);
      // On these lines czg against cz is the change of the purchase price and sum() against cen
      // that of the accounting price, both per piece. Going from 5 to 6 on 10 pieces adds 10 to
      // OSumU; quantities do not move.
      if (purchase_) r.OSumZ += (t.czg() - t.cz()) * t.kol();
      r.OSumU += (t.sum() - t.cen()) * t.kol();
    }
  }, LineReads::Mapped);
}

void TSaleA::WorkSQL() {
  stockSetTop_ = highestOf(h_set), salesSetTop_ = highestOf(Rh_set);
  if (progress) progress(1, 10);
  openingStock();
  auto& dm = DataModReports();
  // A set cannot be passed as one account, so the query is then asked with -1 and stockAccount()
  // sorts out the rows here.
  const int32_t acc = highestOf(h_set) >= 0 ? -1 : sh;
  auto walk = [&](fb::Query* q, int percent, auto&& row) {
    if (progress) progress(1, percent);
    // A query that is not open adds nothing, and the pass goes on to the next one.
    if (!opened(q)) return;
    while (!q->eof()) {
      // A return inside the callback ends only this record; next() still runs, so skipping a
      // record cannot stall the loop.
      row(*q);
      q->next();
    }
    q->close();
  };
  walk(dm.SelectRepPrhForMoveNoBuf(-1, acc, -1, -1, {}), 10, [&](const fb::Query& q) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(q);
    const TDateTime d = dayOf(h);
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    if (!(d < date) || !stockAccount(h.h()) || !supplierPasses(t.pst())) return;
    const bool before = d < datb;
    TRepSaleA& r = RowOfLine(t);
    addStock(r, t.kol(), t.cz(), t.cen(), before);
    if (!before) r.PKol += t.kol();
  });
  walk(dm.SelectRepVnkForMoveNoBuf(-1, acc, -1, {}), 20, [&](const fb::Query& q) {
    const Vdok_1 h = TDmDocs::FieldsToZagVnk(q);
    const TDateTime d = dayOf(h);
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    const bool in = stockAccount(h.hp()), out = stockAccount(h.hi());
    if (!(d < date) || !(in || out) || !supplierPasses(t.pst())) return;
    const bool before = d < datb;
    TRepSaleA& r = RowOfLine(t);
    if (in) addStock(r, t.kol(), t.cz(), t.czg(), before);
    if (out) addStock(r, -t.kol(), t.cz(), t.cen(), before);
  });
  // Takes no account, since the same invoices serve the stock and the sales accounts and these can
  // differ.
  walk(dm.SelectRepNklDadezNoBuf(-1), 30, [&](const fb::Query& q) {
    const Naklad_1 h = TDmDocs::FieldsToZagNklDadez(q);
    const TDateTime d = dayOf(h);
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    if (!(d < date) || !supplierPasses(t.pst())) return;
    const bool before = d < datb, stock = stockAccount(h.h()), sales = !before && salesAccount(h.h());
    if (!stock && !sales) return;
    TRepSaleA& r = RowOfLine(t);
    if (stock) addStock(r, -t.kol(), t.cz(), t.cen(), before);
    if (sales) {
      r.RKol += t.kol();
      if (purchase_) r.RSumZ += t.kol() * t.cz();
      r.RSumR += t.kol() * t.czg();
    }
  });
  walk(dm.SelectRepRePrForMoveNoBuf(-1, -1, -1, -1, {}), 40, [&](const fb::Query& q) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(q);
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    if (!(dayOf(h) < date) || !stockAccount(h.h()) || !supplierPasses(t.pst())) return;
    TRepSaleA& r = RowOfLine(t);
    if (purchase_) r.OSumZ += (t.czg() - t.cz()) * t.kol();
    r.OSumU += (t.sum() - t.cen()) * t.kol();
  });
}

// Erasing frees rows to which rowIndex_ still points, so RowOfLine and RowOfGoods must not be
// called from here on.
void TSaleA::RunPostFilter() {
  if (C.StSelModel.isEmpty()) return;
  const ChosenCodes chosen(C.StSelModel);
  std::erase_if(StGRep, [&](const auto& r) { return !chosen.has(truncCode(r->NN)); });
}

void TSaleA::FilterRows() {
  bool ok = false;
  // Text that is no whole number counts as 0, which turns the stock-in-days filter off.
  DayCount = C.EdDay.trimmed().toInt(&ok);
  if (!ok) DayCount = 0;
  const bool byGroup = C.CBoxDivGr && (!SetSelGr.empty() || !SetNotSelGr.empty());
  std::vector<std::unique_ptr<TRepSaleA>> kept;
  kept.reserve(StGRep.size());
  for (auto& r : StGRep) {
    bool drop = false;
    // Kind 3 keeps unsold goods whose stock is not just the period's receipts: stock 10 with 10
    // received is dropped, stock 10 with 4 received stays. A kind outside 0 to 3 drops nothing
    // here.
    switch (C.RGVid) {
      case 0: drop = nil(r->RKol); break;
      case 1: drop = !(nil(r->RKol) && !nil(r->OstKol)); break;
      case 2: drop = nil(r->RKol) && nil(r->OstKol); break;
      case 3: drop = !(nil(r->RKol) && !nil(r->OstKol - r->PKol)); break;
      default: break;
    }
    if (!drop && byGroup) {
      // Exclusion wins: a group ticked in both lists is dropped. An empty list of wanted groups
      // admits all the others.
      if (SetNotSelGr.count(r->Gr)) drop = true;
      if (!SetSelGr.empty() && !SetSelGr.count(r->Gr)) drop = true;
    }
    // Stock 20, sales 60 and 30 days mean stock for 20 * 30 / 60 = 10 days, so a limit of 14 drops
    // the row. Rows without sales are never divided and stay.
    if (!drop && DayCount > 0 && r->RKol > 0 && DayCount > r->OstKol * DayInt / r->RKol) drop = true;
    if (!drop) kept.push_back(std::move(r));
  }
  StGRep = std::move(kept);
}

int TSaleA::StGRepCompXE(const TRepSaleA& a, const TRepSaleA& b) const {
  if (!FSort) return 1;
  // The group outranks the chosen order; Print() depends on the rows of a group standing together.
  if (C.CBoxDivGr && a.Gr != b.Gr) return a.Gr < b.Gr ? -1 : 1;
  // Equal values give -1 in both directions, so this is no strict order by itself and must not go
  // straight into a standard sort.
  auto desc = [](double x, double y) { return x >= y ? -1 : 1; };
  switch (C.RGSort) {
    case 0: return desc(a.RSumR, b.RSumR);
    case 1: return desc(grossProfit(a), grossProfit(b));
    case 2: return desc(a.RKol, b.RKol);
    case 3: return desc(a.OSumU, b.OSumU);
    case 4: return desc(a.OstKol, b.OstKol);
    case 5: return cp::toCp1251(a.Name) <= cp::toCp1251(b.Name) ? -1 : 1;
    default: return 1;
  }
}

void TSaleA::Sort() {
  // Equal values stay in the collection's order.
  std::stable_sort(StGRep.begin(), StGRep.end(), [this](const auto& a, const auto& b) {
    // Asking both ways turns ties into "not less". For 7 and 5 the answers are -1 and 1, so 7 goes
    // first; for 5 and 5 both are -1, and the stable sort leaves them as they were. An unknown
    // RGSort gives 1 both ways and keeps the order too.
    return StGRepCompXE(*a, *b) < 0 && StGRepCompXE(*b, *a) > 0;
  });
}

void TSaleA::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("salea-") + ComponentName + QStringLiteral(".txt");
  // Kinds 1 and 3 hold only unsold goods, so their sales columns are left out altogether.
  const bool sold = C.RGVid == 0 || C.RGVid == 2;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Анализ продаж и остатков  с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  auto accounts = [&](const char16_t* many, const char16_t* one, int32_t single, const std::array<uint8_t, 13>& set) {
    const int top = highestOf(set);
    if (top >= 0) {
      out << QString::fromUtf16(many);
      for (int a = 0; a <= top; ++a)
        if (inSet(set, a)) out << QStringLiteral("  ") + NameKl(a, false) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/');
    } else {
      out << codeLine(one, NameKl(single, false), single);
    }
  };
  accounts(u" остатки по учетным счетам ", u" остатки по учетному счету ", sh, h_set);
  accounts(u" продажа по учетным счетам ", u" продажа по учетному счету ", Rsh, Rh_set);
  if (KodSelPst != -1)
    out << QStringLiteral(" только товары поставщика ") + NameKl(KodSelPst, false) + QStringLiteral(" /") +
               QString::number(KodSelPst) + QLatin1Char('/');
  if (!SetSelGr.empty()) groupLines(out, u" только товары из групп", SetSelGr);
  if (!SetNotSelGr.empty()) groupLines(out, u" кроме товаров из групп", SetNotSelGr);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  if (DayCount > 0) out << QStringLiteral(" только с остатком более чем на ") + QString::number(DayCount) + QStringLiteral(" дней");
  static const char* kinds[] = {"только проданные товары", "только непроданные товары", "все товары",
                                "только старые непроданные товары"};
  out << QStringLiteral(" вид отчета - ") + QString::fromUtf8(kinds[std::clamp(C.RGVid, 0, 3)]);
  out << QString();

  QString head = right(7, QStringLiteral("Код ")) + right(50, QStringLiteral("Наименование         "));
  auto col = [&](bool on, int w, const char* h) {
    if (on) head += right(w, QString::fromUtf8(h));
  };
  // The conditions, order and widths here are repeated in totalLine and in the row loop below. A
  // change to one column has to be made in all three, or the figures slide under the wrong
  // headings.
  col(sold && C.CBoxKol, 12, "Прод.кол.");
  col(sold && C.CBoxMP, 12, "Прод.кол.МП");
  col(sold && C.CBoxSum, 12, "Прод.сум.");
  col(sold && C.CBoxNacSum, 12, "Вал.приб.");
  col(C.CBoxKol && C.CBoxKOb, 12, "Н.ост.кол.");
  col(C.CBoxKol, 12, "Ост.кол.");
  col(C.CBoxMP, 12, "Ост.кол.МП");
  col(C.CBoxSum && C.CBoxKOb, 12, "Н.о.уч.сум.");
  col(C.CBoxSum, 12, "Ост.уч.сум.");
  col(C.CBoxOstInDay, 12, "Ост.в днях");
  col(C.CBoxZCen, 12, "Зак.цена");
  col(C.CBoxCen, 12, "Учет.цена");
  col(C.CBoxPst, 25, "Поставщик");
  col(C.CBoxDat, 9, "Дат.прх.");
  col(C.CBoxKOb, 9, "Коэф.об.");
  out << head << QString();

  struct Totals {
    double r = 0, z = 0, ub = 0, u = 0;
    void add(const TRepSaleA& x) { r += x.RSumR, z += x.RSumZ, ub += x.OstSumUBegin, u += x.OSumU; }
  };
  auto totalLine = [&](const QString& caption, const Totals& t) {
    // 57 characters cover the code and name columns, 7 and 50 wide.
    QString l = right(57, caption);
    auto blank = [&](bool on, int w) {
      if (on) l += QString(w, QLatin1Char(' '));
    };
    // Quantities of different goods are not added up; blanks of the column's width keep the sums
    // in place.
    blank(sold && C.CBoxKol, 12);
    blank(sold && C.CBoxMP, 12);
    if (sold && C.CBoxSum) l += num(12, 2, t.r);
    if (sold && C.CBoxNacSum) l += num(12, 2, t.r - t.z);
    blank(C.CBoxKol && C.CBoxKOb, 12);
    blank(C.CBoxKol, 12);
    blank(C.CBoxMP, 12);
    if (C.CBoxSum && C.CBoxKOb) l += num(12, 2, t.ub);
    if (C.CBoxSum) l += num(12, 2, t.u);
    blank(C.CBoxOstInDay, 12);
    blank(C.CBoxZCen, 12);
    blank(C.CBoxCen, 12);
    blank(C.CBoxPst, 25);
    blank(C.CBoxDat, 9);
    // Totals have no common quantity, so turnover here goes by value: revenue 300 over stock
    // values of 100 and 200 gives 2 * 300 / 300 = 2. Unlike in the rows, the factor is always 2.
    if (C.CBoxKOb) l += (t.ub + t.u) == 0 ? right(9, QStringLiteral("- ")) : num(9, 2, 2 * t.r / (t.ub + t.u));
    return l;
  };
  Totals all, group;
  const qsizetype lineWidth = head.size() + 16;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepSaleA& r = *StGRep[i];
    // A new group starts where Gr differs from the row before; testing i == 0 first keeps i - 1
    // within the rows.
    if (C.CBoxDivGr && (i == 0 || StGRep[i - 1]->Gr != r.Gr)) {
      out << QStringLiteral("------- ") + salea::groupName(r.Gr);
      group = Totals{};
    }
    // The line is written into one text of its length: the code, the name
    // cut or filled to 50 and the figures, each as printf gives it.
    QString l;
    l.reserve(lineWidth);
    appendInt(l, truncCode(r.NN), 6);
    l += QLatin1Char(' ');
    {
      const qsizetype at = l.size();
      if (C.CBoxName5) {
        l += QStringView(r.Name5).trimmed();
        l += QLatin1Char(' ');
      }
      l += r.Name;
      if (l.size() - at > 50) l.truncate(at + 50);
      else l.resize(at + 50, QLatin1Char(' '));
    }
    // End stock plus sales is the quantity behind the average prices. Stock 6 worth 18 and sales 4
    // worth 12 at purchase prices give 30 / 10 = 3. A sum of nought or less prints a dash.
    const double sumIn = r.OstKol + r.RKol;
    auto kol = [&](double v) { appendFixed(l, v, 12, KolDigits2(v)); };
    if (sold && C.CBoxKol) kol(r.RKol);
    if (sold && C.CBoxMP) l += right(12, KolToStrBox(r.RKol, r.Mip));
    if (sold && C.CBoxSum) appendFixed(l, r.RSumR, 12, 2);
    if (sold && C.CBoxNacSum) appendFixed(l, grossProfit(r), 12, 2);
    if (C.CBoxKol && C.CBoxKOb) kol(r.OstKolBegin);
    if (C.CBoxKol) kol(r.OstKol);
    if (C.CBoxMP) l += right(12, KolToStrBox(r.OstKol, r.Mip));
    if (C.CBoxSum && C.CBoxKOb) appendFixed(l, r.OstSumUBegin, 12, 2);
    if (C.CBoxSum) appendFixed(l, r.OSumU, 12, 2);
    if (C.CBoxOstInDay) l += r.RKol > 0 ? num(12, 2, r.OstKol * DayInt / r.RKol) : right(12, QStringLiteral("- "));
    if (C.CBoxZCen) l += sumIn > 0 ? num(12, 2, (r.OSumZ + r.RSumZ) / sumIn) : right(12, QStringLiteral("- "));
    if (C.CBoxCen) l += sumIn > 0 ? num(12, 2, (r.OSumU + r.RSumR) / sumIn) : right(12, QStringLiteral("- "));
    // One space, the name cut or filled to 19 and the code in 5 make up the column's 25.
    if (C.CBoxPst) l += QLatin1Char(' ') + NameKl(r.Pst, false).leftJustified(19, QLatin1Char(' '), true) + right(5, QString::number(r.Pst));
    if (C.CBoxDat) l += QLatin1Char(' ') + right(8, PackDateToStr(r.DatPr, true));
    if (C.CBoxKOb) {
      const double k = turnover(r);
      l += k == 0 ? right(9, QStringLiteral("- ")) : num(9, 2, k);
    }
    out << l;
    group.add(r);
    all.add(r);
    // Comes after the row is added, so the subtotal includes the group's last row; the size test
    // guards the look at the next row.
    if (C.CBoxDivGr && (i + 1 == StGRep.size() || StGRep[i + 1]->Gr != r.Gr))
      out << QString() << totalLine(QStringLiteral("Итого по группе : "), group);
  }
  // Printed even when no row is left, with the sums at nought.
  out << QString() << totalLine(QStringLiteral("Итого : "), all) << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  Text = out;
  VideoGrid();
}

void TSaleA::VideoGrid() {
  const bool sold = C.RGVid == 0 || C.RGVid == 2;
  std::vector<std::pair<QString, int>> heads = {{QStringLiteral("NN"), 30}, {QStringLiteral("Код"), 55},
                                                {QStringLiteral("Наименование"), 150}};
  auto col = [&](bool on, const char* h, int w = 55) {
    if (on) heads.push_back({QString::fromUtf8(h), w});
  };
  col(sold && C.CBoxKol, "Прод.кол.");
  col(sold && C.CBoxMP, "Прод.кол.МП");
  col(sold && C.CBoxSum, "Прод.сум.");
  col(sold && C.CBoxNacSum, "Вал.приб.");
  col(C.CBoxKol && C.CBoxKOb, "Н.ост.кол.");
  col(C.CBoxKol, "Ост.кол.");
  col(C.CBoxMP, "Ост.кол.МП");
  col(C.CBoxSum && C.CBoxKOb, "Н.ост.уч.сум.");
  col(C.CBoxSum, "Ост.уч.сум.");
  col(C.CBoxOstInDay, "Ост.в днях");
  col(C.CBoxZCen, "Зак.цена");
  col(C.CBoxCen, "Учет.цена");
  col(C.CBoxPst, "Поставщик", 100);
  col(C.CBoxDat, "Дат.прх.");
  col(C.CBoxKOb, "Коэф.об.");
  // Starting from an empty grid drops the cells and widths of an earlier run.
  StGrid = RepGrid{};
  // One row more than the goods, for the headings. Group headings and subtotals appear only in the
  // text, so grid row i is always StGRep[i - 1].
  StGrid.resize(int(StGRep.size()) + 1, int(heads.size()));
  StGrid.fixedRows = 1;
  StGrid.widthsPx.assign(heads.size(), 55);
  for (int c = 0; c < int(heads.size()); ++c) {
    StGrid.cell(c, 0) = heads[size_t(c)].first;
    StGrid.setWidth(c, heads[size_t(c)].second);
  }
  const QString dash = QStringLiteral("- ");
  for (int i = 1; i <= int(StGRep.size()); ++i) {
    const TRepSaleA& r = *StGRep[size_t(i - 1)];
    int c = 0;
    // Each call fills the next column, so the conditions below must match those of the headings
    // one for one; a missing or extra one would shift the rest of the row.
    auto put = [&](const QString& v) { StGrid.cell(c++, i) = v; };
    put(intText(i, 5));
    put(intText(truncCode(r.NN), 5));
    put(C.CBoxName5 ? r.Name5.trimmed() + QLatin1Char(' ') + r.Name : r.Name);
    const double sumIn = r.OstKol + r.RKol;
    if (sold && C.CBoxKol) put(FmtKolZero(12, 2, dash, r.RKol));
    if (sold && C.CBoxMP) put(QStringLiteral("'  ") + KolToStrBox(r.RKol, r.Mip));
    if (sold && C.CBoxSum) put(FmtNumDash(12, 2, r.RSumR));
    if (sold && C.CBoxNacSum) put(FmtNumDash(12, 2, grossProfit(r)));
    if (C.CBoxKol && C.CBoxKOb) put(FmtKolZero(12, 2, dash, r.OstKolBegin));
    if (C.CBoxKol) put(FmtKolZero(12, 2, dash, r.OstKol));
    if (C.CBoxMP) put(QStringLiteral("'") + KolToStrBox(r.OstKol, r.Mip));
    if (C.CBoxSum && C.CBoxKOb) put(FmtNumDash(12, 2, r.OstSumUBegin));
    if (C.CBoxSum) put(FmtNumDash(12, 2, r.OSumU));
    if (C.CBoxOstInDay) put(r.RKol > 0 ? FmtNumDash(12, 2, r.OstKol * DayInt / r.RKol) : dash);
    if (C.CBoxZCen) put(sumIn > 0 ? FmtNumDash(12, 2, (r.OSumZ + r.RSumZ) / sumIn) : dash);
    if (C.CBoxCen) put(sumIn > 0 ? FmtNumDash(12, 2, (r.OSumU + r.RSumR) / sumIn) : dash);
    if (C.CBoxPst) put(NameKl(r.Pst, false).leftJustified(19, QLatin1Char(' '), true) + intText(r.Pst, 7));
    if (C.CBoxDat) put(QLatin1Char(' ') + PackDateToStr(r.DatPr, true));
    if (C.CBoxKOb) {
      const double k = turnover(r);
      put(k == 0 ? QStringLiteral("          - ") : fixedText(k, 12, 2));
    }
  }
}

}  // namespace lmw::reports
