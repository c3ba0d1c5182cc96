/*
 * Totals stock and sales per goods group or name mask and writes them out as text. Work runs the
 * steps in a fixed order: prepare makes the rows, workFile or workSQL feeds them, Clear drops the
 * empty ones, the rest are sorted again by their figures, and Print writes them. Both sources
 * start from openingBalances and pass each line through applyIn or applyOut, which find the row
 * and book the movement with addIn. Movements before datb count in the opening and the closing
 * stock, later ones in the closing stock only, and those from date on are left out.
 */
#include "reports/sales/structures/GrupSale.h"

#include <algorithm>
#include <atomic>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using salestext::opened;

namespace {

// Closes the opening balances also when reading them throws.
struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

// The closing figures are a running sum of everything, the opening ones stop at the period's
// start. 10 pieces before it and 5 within it give KolB 10 and KolE 15.
void addIn(TRecGrupSale& r, bool before, double k, double z, double u) {
  if (before) {
    r.KolB += k;
    r.ZSumB += z;
    r.RSumB += u;
  }
  r.KolE += k;
  r.ZSumE += z;
  r.RSumE += u;
}

// The comparison is exact, so a row whose movements cancel but for a rounding remainder stays in
// the report.
bool allZero(const TRecGrupSale& r) {
  for (double v : {r.KolB, r.ZSumB, r.RSumB, r.KolE, r.ZSumE, r.RSumE, r.KolS, r.ZSumS, r.RSumS})
    if (v != 0) return false;
  return true;
}

// Both give 12 characters, the width of the column headings in PrintLines.
QString n12(double v) { return QString::asprintf("%12.2f", v); }
QString k12(double v) { return QString::asprintf("%12.*f", int(KolDigits2(v)), v); }

}  // namespace

// The range check keeps inSet to accounts 0..100. The set is read from the parameters at each call
// while markedAccounts_ is a copy made in prepare, so the parameters must not change during a run.
bool TRepGrupSale::passes(int32_t h) const {
  const TParamRec& p = ParamRec();
  if (marked_) return h >= 0 && h <= 100 && inSet(p.h_set, h);
  return h == sh_;
}

namespace {
// Shared by all reports of the process. Relaxed order is enough, since the number guards no other
// data.
std::atomic<long long> g_rowsWalked{0};
}

long long grupSaleRowsWalked() { return g_rowsWalked.load(std::memory_order_relaxed); }

// The group filter holds for masks as well. An item goes to the first row that fits, and prepare
// sorts masks by name, so with "ЧАЙ" and "ЧАЙ ЗЕЛ" a green tea lands in "ЧАЙ". The pointer holds
// only until rows are inserted or erased.
TRecGrupSale* TRepGrupSale::Find(const QString& Name, int Code) {
  if (!GrSet.empty() && (Code > 207 || !GrSet.count(Code))) return nullptr;
  long long walked = 0;
  TRecGrupSale* found = nullptr;
  if (FMask) {
    const QString up = Name.toUpper();
    for (TRecGrupSale& r : StGRep) {
      ++walked;
      if (!r.NameGr.isEmpty() && up.contains(r.NameGr)) {  // an empty mask matches nothing
        found = &r;
        break;
      }
    }
  } else {
    for (TRecGrupSale& r : StGRep) {
      ++walked;
      if (r.CodeGr == Code) {
        found = &r;
        break;
      }
    }
  }
  g_rowsWalked.fetch_add(walked, std::memory_order_relaxed);
  return found;
}

// Must run after the rows are made and GrSet is trimmed, as it copies the result of both. The
// marked accounts are gathered first because openingBalances needs them for masks too.
void TRepGrupSale::indexGroups() {
  const TParamRec& p = ParamRec();
  markedAccounts_.clear();
  for (int h = 0; h <= 100; ++h)
    if (inSet(p.h_set, h)) markedAccounts_.push_back(h);
  groupRow_.fill(0);
  groupsIndexed_ = !FMask && StGRep.size() < size_t(INT16_MAX);
  if (!groupsIndexed_) return;
  for (int code = 0; code < int(groupRow_.size()); ++code) {
    // The same filter as in Find, and the first row of a code wins as it does there, so both ways
    // give one answer.
    if (!GrSet.empty() && (code > 207 || !GrSet.count(code))) continue;
    for (size_t i = 0; i < StGRep.size(); ++i)
      if (StGRep[i].CodeGr == code) {
        groupRow_[size_t(code)] = int16_t(i + 1);
        break;
      }
  }
}

// Slots hold the row plus one: a 3 means StGRep[2], a 0 means no row. Codes outside the table go
// through Find. Callers use this only when rows are groups, since the empty name passed on would
// match no mask.
TRecGrupSale* TRepGrupSale::rowOf(int Code) {
  if (groupsIndexed_ && Code >= 0 && Code < int(groupRow_.size())) {
    const int16_t at = groupRow_[size_t(Code)];
    return at ? &StGRep[size_t(at - 1)] : nullptr;
  }
  return Find(QString(), Code);
}

// Goes from the end so that an erase does not shift rows still to be checked. The slots of
// groupRow_ no longer fit afterwards.
void TRepGrupSale::Clear() {
  for (size_t i = StGRep.size(); i-- > 0;)
    if (allZero(StGRep[i])) StGRep.erase(StGRep.begin() + std::ptrdiff_t(i));
}

// Profit and profitability run from the greatest down. Any other sort code orders by CodeGr
// ascending; masks all carry 0 there, so their names decide.
bool TRepGrupSale::Before(const TRecGrupSale& a, const TRecGrupSale& b) const {
  // Equal keys fall to the name, the greater name after; equal names keep
  // the order the rows came in.
  auto byName = [](const TRecGrupSale& x, const TRecGrupSale& y) {
    return cp::toCp1251(x.NameGr) < cp::toCp1251(y.NameGr);
  };
  if (SortCode == 1 && a.SumDelta() != b.SumDelta()) return a.SumDelta() > b.SumDelta();
  if (SortCode == 2 && a.ProcDelta() != b.ProcDelta()) return a.ProcDelta() > b.ProcDelta();
  if (SortCode != 1 && SortCode != 2 && a.CodeGr != b.CodeGr) return a.CodeGr < b.CodeGr;
  return byName(a, b);
}

// The rows must already be in the order of the current SortCode for the search to work.
// upper_bound places an equal row after those present, which keeps the order of arrival.
void TRepGrupSale::insertSorted(TRecGrupSale r) {
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), r,
                             [this](const TRecGrupSale& e, const TRecGrupSale& v) { return Before(e, v); });
  StGRep.insert(at, std::move(r));
}

// Rows are placed with sort code 0 because they have no figures yet; Work sorts them again once
// they do.
void TRepGrupSale::prepare() {
  StGRep.clear();
  SortCode = 0;
  TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  MCount = double(int64_t(date - datb)) / 30.4375;
  // A period of zero length counts as 1, so ProcM is never given a zero.
  if (MCount == 0) MCount = 1;
  // All accounts stand for the main warehouse account, and the choice
  // stays so for later runs.
  if (p.h == -1) p.h = globals().DefShSkl;
  sh_ = p.h;
  marked_ = HasAccountSet(p);
  if (FMask) {
    // The added ";" ends the last mask: "чай;кофе" gives rows "ЧАЙ" and "КОФЕ". Upper case is
    // needed because Find raises the item's name. Blanks around a mask stay part of it, and an
    // empty mask makes a row that gathers nothing and is dropped by Clear.
    QString s = Mask;
    if (!s.endsWith(QLatin1Char(';'))) s += QLatin1Char(';');
    while (!s.trimmed().isEmpty() || s.contains(QLatin1Char(';'))) {
      const int at = s.indexOf(QLatin1Char(';'));
      const QString part = at < 0 ? s : s.left(at);
      insertSorted(TRecGrupSale::Create(part.toUpper(), 0));
      if (at < 0) break;
      s = s.mid(at + 1);
    }
  } else {
    for (int g = 1; g <= 200; ++g) {
      const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
      if (e.Nom() >= 1) insertSorted(TRecGrupSale::Create(e.Name(), e.Nom()));
    }
  }
  // Find and indexGroups refuse codes above 207 while groups are ticked, so such codes are taken
  // out before the index is made.
  std::set<int> kept;
  for (int g : GrSet)
    if (g < 208) kept.insert(g);
  GrSet = kept;
  indexGroups();
}

// Balances are booked as movements before the period and so reach both stocks. Only the quantity
// is taken from ReadRecKolSum; the sums are made from the record's own prices. Groups the operator
// has no right to are passed over here as in applyIn and applyOut.
void TRepGrupSale::openingBalances() {
  OpenInitBaz(0);
  InitBazCloser closer;
  TInitBazCollect& c = *CurInitBaz();
  for (int i = 0; i < c.Count(); ++i) {
    Baz b;
    c.InitBzRec(i, b);
    if (!IsGrupRight(b.s())) continue;
    TRecGrupSale* r = FMask ? Find(b.name(), b.s()) : rowOf(b.s());
    if (!r) continue;
    auto add = [&](int32_t h) {
      double q = 0, z = 0, u = 0;
      c.ReadRecKolSum(b, h, c.GetID(i), q, z, u);
      addIn(*r, true, q, q * b.z_c(), q * b.p_c());
    };
    if (!marked_) add(sh_);
    else
      for (int h : markedAccounts_) add(h);
  }
}

// Prices come as arguments because an internal transfer is valued at czg where a receipt uses cen.
void TRepGrupSale::applyIn(const Prihod_2& t, TDateTime d, double kol, double cz, double cen) {
  if (!IsGrupRight(t.s())) return;
  if (TRecGrupSale* r = FMask ? Find(t.name(), t.s()) : rowOf(t.s())) addIn(*r, d < datb, kol, kol * cz, kol * cen);
}

// An issue is a negative movement. Sales are counted within the period only, and at czg while the
// stock falls at cen: 4 pieces with cen 12 and czg 11 take 48 off RSumE and add 44 to RSumS.
void TRepGrupSale::applyOut(const Prihod_2& t, TDateTime d, bool sale) {
  if (!IsGrupRight(t.s())) return;
  TRecGrupSale* r = FMask ? Find(t.name(), t.s()) : rowOf(t.s());
  if (!r) return;
  const double k = t.kol();
  addIn(*r, d < datb, -k, -k * t.cz(), -k * t.cen());
  if (sale && d >= datb) {
    r->KolS += k;
    r->ZSumS += k * t.cz();
    r->RSumS += k * t.czg();
  }
}

void TRepGrupSale::workFile() {
  // The guards give the copy switch and the lock back on every path.
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  openingBalances();
  if (progress) progress(2, 25);
  TDateTime d = 0;
  // Also sets d, which the line handlers below use, so it has to be called before any line is
  // applied.
  auto counts = [&](const auto& h) {
    if (h.n() < 1 || !h.f1() || !h.f2()) return false;
    d = EncodeDateSafe(h.d(), h.m(), h.g());
    return d < date;
  };
  const FileTable& ft = fileTable();
  // The lines are asked for only after the header has passed the date and account tests.
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
    if (!counts(h) || !passes(h.h())) return;
    for (const Prihod_2& t : lines()) applyIn(t, d, t.kol(), t.cz(), t.cen());
  });
  if (progress) progress(3, 37);
  forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
    if (!counts(h) || !(passes(h.hp()) || passes(h.hi()))) return;
    // With both accounts in the marked set the quantity and the purchase sum cancel out, but the
    // sale sum does not: 10 pieces with cen 5 and czg 6 add 60 and take off 50.
    for (const Prihod_2& t : lines()) {
      if (passes(h.hp())) applyIn(t, d, t.kol(), t.cz(), t.czg());
      if (passes(h.hi())) applyOut(t, d, false);
    }
  });
  if (progress) progress(4, 50);
  forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
    if (!counts(h)) return;
    // The header's own item tl comes in on hp, while the lines go out from hi; either side may
    // count without the other.
    if (passes(h.hp())) {
      const Prihod_2 tl = h.tl();
      applyIn(tl, d, tl.kol(), tl.cz(), tl.cen());
    }
    if (passes(h.hi()))
      for (const Prihod_2& t : lines()) applyOut(t, d, false);
  });
  if (progress) progress(5, 62);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    if (!counts(h) || !passes(h.h())) return;
    for (const Prihod_2& t : lines()) applyOut(t, d, true);
  });
}

// Each fetched row yields both a header and a line, so date and account are tested row by row. A
// query for which opened gives null is skipped.
void TRepGrupSale::workSQL() {
  openingBalances();
  if (progress) progress(1, 20);
  const TDataModCore::TGrSet none{};
  if (fb::Query* z = opened(DataModReports().SelectRepPrhNoBuf(0, date, -1, 1000, -1, -1, QString(), none, none, true,
                                                        false, nullptr))) {
    while (!z->eof()) {
      const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      if (d < date && passes(h.h())) applyIn(t, d, t.kol(), t.cz(), t.cen());
      z->next();
    }
    z->close();
  }
  if (progress) progress(1, 30);
  if (fb::Query* z = opened(DataModReports().SelectRepVnkForMoveNoBuf(0, date))) {
    while (!z->eof()) {
      const Vdok_1 h = TDmDocs::FieldsToZagVnk(*z);
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      if (d < date) {
        if (passes(h.hp())) applyIn(t, d, t.kol(), t.cz(), t.czg());
        if (passes(h.hi())) applyOut(t, d, false);
      }
      z->next();
    }
    z->close();
  }
  if (progress) progress(1, 50);
  if (fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(0, date, -1, 1000, -1, -1, QString(), QString(), none, none,
                                                        true, false, nullptr, false, false))) {
    while (!z->eof()) {
      const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      if (d < date && passes(h.h())) applyOut(t, d, true);
      z->next();
    }
    z->close();
  }
}

void TRepGrupSale::Work() {
  // Reports stage -1 on every way out, so the progress is hidden after a failure too.
  struct Hide {
    const std::function<void(int, int)>& p;
    ~Hide() {
      if (p) p(-1, 0);
    }
  } hide{progress};
  auto step = [this](int stage, int pct) {
    if (progress) progress(stage, pct);
  };
  prepare();
  repStorage().RunTwin(
      [&] {
        step(1, 12);
        workFile();
      },
      [&] {
        step(1, 10);
        workSQL();
      });
  // Empty rows go before the sort, which needs the final figures. The rows are then moved out and
  // inserted one by one, since a list ordered by the old sort code would mislead insertSorted.
  Clear();
  SortCode = ComBoxSort;
  std::vector<TRecGrupSale> rows = std::move(StGRep);
  StGRep.clear();
  for (TRecGrupSale& r : rows) insertSorted(std::move(r));
  Print();
}

// Dates and marked accounts are read from the parameters again, so these must still be the ones of
// the run.
QStringList TRepGrupSale::PrintLines() const {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Анализ продаж и остатков по группам ") + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  if (marked_) {
    out << QStringLiteral(" по учетным счетам ");
    for (int h = 0; h <= 100; ++h)
      if (inSet(p.h_set, h))
        out << QStringLiteral("  ") + NameKl(h, false) + QLatin1Char('/') + QString::number(h) + QLatin1Char('/');
  } else {
    out << QStringLiteral(" по учетному счету ") + NameKl(sh_, false) + QLatin1Char('/') + QString::number(sh_) +
               QLatin1Char('/');
  }
  out << QString();
  TRecGrupSale total = TRecGrupSale::Create(QStringLiteral("Итого"), 250);
  // The row is taken by value, so the recalculated opening stock is only shown and StGRep keeps
  // its own. It is changed before the totals are added, which makes them agree with the rows:
  // closing 15 and sales 4 show an opening of 19. The total row is neither recalculated nor added
  // to itself.
  auto block = [&](TRecGrupSale r, bool isTotal) {
    if (CBoxCalcB && !isTotal) {
      r.KolB = r.KolE + r.KolS;
      r.ZSumB = r.ZSumE + r.ZSumS;
      r.RSumB = r.RSumE + r.RSumS;
    }
    if (!isTotal) {
      total.KolB += r.KolB, total.ZSumB += r.ZSumB, total.RSumB += r.RSumB;
      total.KolE += r.KolE, total.ZSumE += r.ZSumE, total.RSumE += r.RSumE;
      total.KolS += r.KolS, total.ZSumS += r.ZSumS, total.RSumS += r.RSumS;
    }
    out << QString(30, QLatin1Char(' ')) + QStringLiteral("Нач.ост.").rightJustified(12) +
               QStringLiteral("Кон.ост.").rightJustified(12) + QStringLiteral("Продажа").rightJustified(12);
    out << r.NameGr.leftJustified(30, QLatin1Char(' '), true);
    out << QStringLiteral("закупочные суммы").rightJustified(30) + n12(r.ZSumB) + n12(r.ZSumE) + n12(r.ZSumS);
    out << QStringLiteral(" продажные суммы").rightJustified(30) + n12(r.RSumB) + n12(r.RSumE) + n12(r.RSumS);
    out << QStringLiteral("      количество").rightJustified(30) + k12(r.KolB) + k12(r.KolE) + k12(r.KolS);
    // A row with no opening purchase sum has no base for the ratio and gets no profit line; the
    // total prints it regardless.
    if (r.ZSumB != 0 || isTotal)
      out << QStringLiteral("Прибыль ") + QString::asprintf("%4.2f", r.SumDelta()) +
                 QStringLiteral(" Рентабельность % ") + QString::asprintf("%4.2f", r.ProcDelta()) + QLatin1Char('(') +
                 QString::asprintf("%4.2f", r.ProcM(MCount)) + QLatin1Char(')');
    out << QLatin1Char('+') + QString(64, QLatin1Char('-')) + QLatin1Char('+') << QString();
  };
  for (const TRecGrupSale& r : StGRep) block(r, false);
  block(total, true);
  out << QString() << QString();
  return out;
}

// PrintFN keeps the bare name without the folder. ComponentName is part of it, so reports with
// different names do not overwrite each other's text.
void TRepGrupSale::Print() {
  PrintFN = QStringLiteral("rep_gs-") + ComponentName + QStringLiteral(".txt");
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, PrintLines());
}

}  // namespace lmw::reports
