/*
 * Replays the stored documents over the opening stock to find what was sold in a period and what
 * is left, then writes the result as fixed-width text. Work drives the stages: each posts
 * quantities into a row found or made by goods code, after which unsold goods are dropped and the
 * rest sorted and printed. StGRep owns the rows and index_ points into them by code, so the two
 * must change together. The stages share KodSh and the packed bounds datb and date, which Work
 * sets before the first of them.
 */
#include "reports/turnover/SaleVed.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "model/goods/BzElem.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepCopy.h"
#include "reports/turnover/TurnoverStorage.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

QString saleVedNum(int w, int d, long double v) { return QString::asprintf("%*.*f", w, d, double(v)); }
QString saleVedKol(int w, double v) { return saleVedNum(w, KolDigits2(v), v); }
QString saleVedFrame() { return QLatin1Char('+') + QString(103, QLatin1Char('-')) + QLatin1Char('+'); }
// The sum is formed in long double and passed through R48 after each posting, not once at the end.
void saleVedAdd(double& f, long double v) { f = R48(f + v); }
// Half a hundredth is the tolerance: a net quantity of 0.004 counts as zero, 0.01 does not.
bool sameSum(double a, double b) { return std::fabs(a - b) < 0.005; }

struct SaleVedInitBazCloser {
  ~SaleVedInitBazCloser() { CloseInitBaz(); }
};

// Reports stage -1 when Work leaves its reading block, also when a stage throws. Being declared
// after the lock, it runs while the lock is still held.
struct SaleVedProgress {
  const std::function<void(int, int)>& f;
  ~SaleVedProgress() {
    if (f) f(-1, 0);
  }
};

}  // namespace

TRepSaleVedRun::TRepSaleVedRun() = default;
TRepSaleVedRun::~TRepSaleVedRun() = default;

// Names compare by their cp1251 form, not by Unicode order. Takings go from largest down. An
// unknown RGSort makes all rows equal, which leaves them in order of insertion.
bool TRepSaleVedRun::Less(const TRepSaleVed& a, const TRepSaleVed& b) const {
  switch (RGSort) {
    case 0: return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
    case 1:
      if (a.Gr != b.Gr) return a.Gr < b.Gr;
      return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
    case 2: return a.SumR > b.SumR;
    default: return false;
  }
}

TRepSaleVed* TRepSaleVedRun::Find(double nn) const {
  auto it = index_.find(nn);
  return it == index_.end() ? nullptr : it->second;
}

// The place found here is provisional: row() may later change Name and Gr, and SetNk changes SumR,
// so Work sorts again. Callers look the code up first, because emplace would keep an older entry
// for the same key.
void TRepSaleVedRun::insert(std::unique_ptr<TRepSaleVed> r) {
  index_.emplace(r->NN, r.get());
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), r,
                             [this](const auto& a, const auto& b) { return Less(*a, *b); });
  StGRep.insert(at, std::move(r));
}

TRepSaleVed& TRepSaleVedRun::row(const Prihod_2& t) {
  if (TRepSaleVed* r = Find(t.nn())) {
    // The name and group shown are those of the last line read.
    r->Name = t.name().left(60);
    r->Gr = t.s();
    return *r;
  }
  auto r = std::make_unique<TRepSaleVed>(TRepSaleVed::CreateNul(t));
  // Taken before the move, which empties r. The address stays good as the list grows, since only
  // the owning pointers shift, not the rows.
  TRepSaleVed* p = r.get();
  insert(std::move(r));
  return *p;
}

// The lock covers just the reading; dropping, sorting and printing use rows already in memory.
// Rows are discarded on success and on failure alike, so the caller is left with the file named by
// PrintFN.
void TRepSaleVedRun::Work() {
  StGRep.clear();
  index_.clear();
  const TParamRec& p = ParamRec();
  try {
    {
      RepCopySwitch copy;
      copy.UseCopy();
      FlatStoreLocker lock(FlatLockRead);
      datb = DMYToPackDate(p.db, p.mb, p.gb);
      date = DMYToPackDate(p.de, p.me, p.ge);
      KodSh = p.h;
      SaleVedProgress hide{progress};
      SetOst();
      SetPr();
      // Over all accounts a transfer gives to one what it takes from another, so it would change
      // no total.
      if (KodSh != -1) SetDk();
      SetWork();
      SetNk();
    }
    Clear();
    std::stable_sort(StGRep.begin(), StGRep.end(), [this](const auto& a, const auto& b) { return Less(*a, *b); });
    Print();
  } catch (...) {
    StGRep.clear();
    index_.clear();
    throw;
  }
  StGRep.clear();
  index_.clear();
}

void TRepSaleVedRun::SetOst() {
  if (progress) progress(1, 0);
  turnoverStorage().OpeningStock(*this);
}

// A code that comes again adds to its existing row. Entries with zero stock make no row; such a
// code gets one when a document first mentions it.
void TRepSaleVedRun::SetOstSQL() {
  std::vector<TBzElem> L;
  DataModGoods().SelectInitBazaWithKol(L, KodSh);
  for (const TBzElem& e : L) {
    const double k = e.b.kl();
    if (k == 0) continue;
    TRepSaleVed* r = Find(e.b.model());
    if (!r) {
      auto n = std::make_unique<TRepSaleVed>(TRepSaleVed::CreateNulBz(e.b));
      r = n.get();
      insert(std::move(n));
    }
    saleVedAdd(r->KolOst, k);
  }
}

void TRepSaleVedRun::SetOstFile() {
  OpenInitBaz(0);
  // Closes the collection on return and also if reading a record or inserting a row throws.
  SaleVedInitBazCloser closer;
  TInitBazCollect& c = *CurInitBaz();
  for (int i = 0; i < c.Count(); ++i) {
    Baz b;
    c.InitBzRec(i, b);
    const double k = c.GetKol(b.uk(), c.GetID(i), KodSh);
    if (k == 0) continue;
    TRepSaleVed* r = Find(b.model());
    if (!r) {
      auto n = std::make_unique<TRepSaleVed>(TRepSaleVed::CreateNulBz(b));
      r = n.get();
      insert(std::move(n));
    }
    saleVedAdd(r->KolOst, k);
  }
}

// Leaves the document's date in datt, which SetNk reads afterwards. The end is exclusive: with an
// end of 1 March, 28 February counts and 1 March does not. There is no lower bound, because
// movements before datb carry the opening stock forward.
template <class Head>
bool TRepSaleVedRun::counts(const Head& h) {
  if (h.n() < 1 || !h.f1() || !h.f2()) return false;
  datt = DMYToPackDate(h.d(), h.m(), h.g());
  return datt < date;
}

void TRepSaleVedRun::SetPr() {
  if (progress) progress(2, 0);
  forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
    if (!counts(h) || (KodSh != -1 && h.h() != KodSh)) return;
    for (const Prihod_2& t : lines()) saleVedAdd(row(t).KolOst, t.kol());
  });
}

void TRepSaleVedRun::SetDk() {
  if (progress) progress(3, 0);
  forEachDocument<Vdok_1>(fileTable().vz_a.path, fileTable().vt_a.path, [&](const Vdok_1& h, auto lines) {
    // Passes when exactly one side is the account. With KodSh 5, moving 3 units from 5 to 7 posts
    // -3, from 7 to 5 posts +3, and from 5 to 5 is skipped.
    if (!counts(h) || ((h.hp() == KodSh) == (h.hi() == KodSh))) return;
    const bool in = h.hp() == KodSh;
    for (const Prihod_2& t : lines()) saleVedAdd(row(t).KolOst, in ? t.kol() : -static_cast<long double>(t.kol()));
  });
}

// The lines leave account hi and the single item tl enters account hp. With KodSh -1 both sides
// post: lines of 2 and 3 units that yield one item lower their codes by 2 and 3 and raise the
// item's code by 1.
void TRepSaleVedRun::SetWork() {
  if (progress) progress(4, 0);
  forEachDocument<Work_1>(fileTable().wz_a.path, fileTable().wt_a.path, [&](const Work_1& h, auto lines) {
    if (!counts(h)) return;
    const bool out = KodSh == -1 || h.hi() == KodSh, in = KodSh == -1 || h.hp() == KodSh;
    if (!out && !in) return;
    if (out)
      for (const Prihod_2& t : lines()) saleVedAdd(row(t).KolOst, -static_cast<long double>(t.kol()));
    if (in) {
      const Prihod_2 tl = h.tl();
      saleVedAdd(row(tl).KolOst, tl.kol());
    }
  });
}

void TRepSaleVedRun::SetNk() {
  if (progress) progress(5, 0);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    if (!counts(h) || (KodSh != -1 && h.h() != KodSh)) return;
    // Earlier sales lower the stock but stay out of the sale sums. From 10 in stock, 2 sold before
    // datb and 3 after it leave KolOst 5 and KolSale 3.
    const bool sale = datt >= datb;
    for (const Prihod_2& t : lines()) {
      TRepSaleVed& r = row(t);
      saleVedAdd(r.KolOst, -static_cast<long double>(t.kol()));
      if (!sale) continue;
      saleVedAdd(r.KolSale, t.kol());
      saleVedAdd(r.SumR, static_cast<long double>(t.kol()) * t.czg());
      saleVedAdd(r.SumU, static_cast<long double>(t.kol()) * t.cen());
    }
  });
}

void TRepSaleVedRun::Clear() {
  // Goods with stock but no sales in the period are not shown.
  for (auto it = StGRep.begin(); it != StGRep.end();) {
    if (sameSum((*it)->KolSale, 0)) {
      // The index entry goes first, since erasing from StGRep destroys the row whose NN is read
      // here.
      index_.erase((*it)->NN);
      it = StGRep.erase(it);
    } else {
      ++it;
    }
  }
}

void TRepSaleVedRun::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("saleved-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Ведомость выбытия товаров ") + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QString() << QString() << saleVedFrame();
  QString head = QStringLiteral("Код").rightJustified(7) + QStringLiteral("Наименование товара   ").rightJustified(31);
  for (const char* c : {"Прод.кол.", "Прод.цена", "Прод.сумма", "Учет.цена", "Скидка", "Ост.кол."})
    head += QString::fromUtf8(c).rightJustified(11);
  out << head << saleVedFrame();
  long double group = 0, total = 0;
  auto subtotal = [&](int32_t gr) {
    out << saleVedFrame();
    // The sales sum starts at column 60 of a goods line: 6+1+30+1 for code and name, then two
    // fields of 11.
    out << (QStringLiteral("Итого ") + GrupNameStr(gr)).left(46).rightJustified(60) + saleVedNum(11, 2, group);
    out << saleVedFrame();
    group = 0;
  };
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepSaleVed& r = *StGRep[i];
    if (sameSum(r.KolSale, 0)) continue;
    // Prices are averages: SumR 100 and SumU 120 on 4 sold print 25.000 and 30.000, with a
    // discount of 20.00. Clear has removed rows with no net sales, so the divisor is not near
    // zero.
    out << QString::asprintf("%6d", TruncInt32(r.NN)) + QLatin1Char(' ') +
               r.Name.leftJustified(30, QLatin1Char(' '), true) + QLatin1Char(' ') + saleVedKol(11, r.KolSale) +
               saleVedNum(11, 3, r.SumR / r.KolSale) + saleVedNum(11, 2, r.SumR) + saleVedNum(11, 3, r.SumU / r.KolSale) +
               saleVedNum(11, 2, static_cast<long double>(r.SumU) - r.SumR) + saleVedKol(11, r.KolOst);
    group += r.SumR;
    total += r.SumR;
    // Relies on RGSort 1 having put equal groups side by side; the last row closes the last group.
    if (RGSort == 1 && (i + 1 == StGRep.size() || StGRep[i + 1]->Gr != r.Gr)) subtotal(r.Gr);
  }
  out << saleVedFrame();
  out << QStringLiteral("Итого ").rightJustified(60) + saleVedNum(11, 2, total);
  out << saleVedFrame() << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
