/*
 * Shows how goods moved in a period: opening stock, receipts, sales and the share sold, for one
 * account or for several marked ones, each with its own slot in a row. Work fixes the period and
 * the slots, takes initial stock and replays four kinds of documents under the read lock, then
 * drops empty rows and calls PrintDMT. PrintDMT computes the shares, writes the full list and ends
 * with VideoSel, which fills StGSelRep with the filtered rows. CellText, SortSel and PrintSel work
 * on that selection, so they need a finished Work.
 */
#include "reports/turnover/RepDMT.h"

#include <algorithm>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "common/CodeSets.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepCopy.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// Rounds after each addition, so a sum depends on R48 at every step.
void repDMTAdd(double& f, long double v) { f = R48(f + v); }
QString k9(double v) { return QString::asprintf("%9.*f", int(KolDigits2(v)), v); }

void writeText(const QString& name, const QStringList& out) {
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + name, out);
}

// Created right after OpenInitBaz, so the collection is closed on each way out of the block,
// exceptions included.
struct RepDMTInitBazCloser {
  ~RepDMTInitBazCloser() { CloseInitBaz(); }
};

}  // namespace

// The range test must come before the lookup, because Index covers only codes 0 to 100.
bool TRepDMTRun::passes(int32_t h) const {
  if (marked_) return h >= 0 && h <= 100 && Index[size_t(h)] >= 0;
  return h == sh_;
}

// Call it only for an account that passes() accepts: in marked mode an unmarked code gives -1,
// which the callers would turn into a huge position.
int TRepDMTRun::slot(int32_t h) const { return marked_ ? Index[size_t(h)] : 0; }

// The reference points into a vector and is good only until the next row is added; index_
// therefore stores positions, not addresses. The size before push_back is the position the new row
// gets.
TRepDMT& TRepDMTRun::FindRowTl(const Prihod_2& t) {
  auto it = index_.find(t.nn());
  if (it != index_.end()) return StGRep[it->second];
  index_.emplace(t.nn(), StGRep.size());
  StGRep.push_back(TRepDMT::Create01(t));
  return StGRep.back();
}

// Shares index_ with FindRowTl, so a goods card and the document lines of the same code meet in
// one row.
TRepDMT& TRepDMTRun::FindRowBz(const Baz& b) {
  auto it = index_.find(b.model());
  if (it != index_.end()) return StGRep[it->second];
  index_.emplace(b.model(), StGRep.size());
  StGRep.push_back(TRepDMT::Create02(b));
  return StGRep.back();
}

// Uses datt, the date of the current header, which counts() must have set. A receipt before datb
// goes to the opening stock and one from datb up to, not including, date_pr to the receipts. From
// date_pr on it is added to neither, but can still be the last receipt.
void TRepDMTRun::receipt(TRepDMT& r, int s, double kol) {
  const size_t i = size_t(s);
  if (datb <= datt && datt < date_pr) repDMTAdd(r.PKol[i], kol);
  if (datt < datb) repDMTAdd(r.OstKol[i], kol);
  // Only a later date replaces the last receipt, so of several on the latest day the first one met
  // stays. Zero and negative quantities do not count.
  if (r.LastDate[i] < datt && kol > 0) {
    r.LastKol[i] = kol;
    r.LastDate[i] = datt;
  }
}

void TRepDMTRun::Work() {
  StGRep.clear();
  StGSelRep.clear();
  index_.clear();
  TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  // 0 stands for "not set": receipts then end with the period itself.
  if (date_pr == 0) date_pr = date;
  // -1 means that no account was chosen, and the default one is taken.
  sh_ = p.h == -1 ? globals().DefShSkl : p.h;
  Index.fill(-1);
  slots_.clear();
  marked_ = HasAccountSet(p);
  if (marked_) {
    // The slot table has eleven places and the index covers codes 0..100:
    // a larger choice would be written past them.
    for (int h = 0; h <= std::min(103, int(globals().KSMax)); ++h) {
      // The loop goes past 100 so that a marked code from 101 to 103 is reported to the user and
      // not silently left out.
      if (!inSet(p.h_set, h)) continue;
      if (h > 100)
        throw std::runtime_error(
            QStringLiteral("Учетный счет %1 не может входить в выборку: допустимы счета с 0 по 100").arg(h).toStdString());
      if (slots_.size() >= size_t(TRepDMT::kSlots))
        throw std::runtime_error(
            QStringLiteral("Отмечено больше %1 учетных счетов: уменьшите выборку").arg(TRepDMT::kSlots).toStdString());
      // Slots follow rising account codes: with 3 and 7 marked, Index[3] is 0, Index[7] is 1 and
      // slots_ is {3, 7}.
      Index[size_t(h)] = int(slots_.size());
      slots_.push_back(h);
    }
  } else {
    slots_.push_back(sh_);
  }
  {
    // Everything up to here, the refusals included, happens before the lock is taken.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    {
      OpenInitBaz(0);
      RepDMTInitBazCloser closer;
      TInitBazCollect& c = *CurInitBaz();
      for (int i = 0; i < c.Count(); ++i) {
        // The initial stock of every collected card is the base on which the documents below are
        // replayed. Of the three values read only the quantity k is used.
        Baz b;
        c.InitBzRec(i, b);
        TRepDMT& r = FindRowBz(b);
        for (size_t s = 0; s < slots_.size(); ++s) {
          double k = 0, z = 0, u = 0;
          c.ReadRecKolSum(b, slots_[s], c.GetID(i), k, z, u);
          repDMTAdd(r.OstKol[s], k);
        }
      }
    }
    // Also sets datt for the header, so it has to stand first in each condition below. Documents
    // on or after the end date are refused.
    auto counts = [&](const auto& h) {
      if (h.n() < 1 || !h.f1() || !h.f2()) return false;
      datt = EncodeDateSafe(h.d(), h.m(), h.g());
      return datt < date;
    };
    const FileTable& ft = fileTable();
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
      if (!counts(h) || !passes(h.h())) return;
      for (const Prihod_2& t : lines()) receipt(FindRowTl(t), slot(h.h()), t.kol());
    });
    // A transfer adds to account hp and takes from hi, and either may be outside the choice. Five
    // pieces moved before datb change the opening stock by +5 in one slot and -5 in the other;
    // within the period only the incoming side is recorded.
    forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
      if (!counts(h) || !(passes(h.hp()) || passes(h.hi()))) return;
      for (const Prihod_2& t : lines()) {
        TRepDMT& r = FindRowTl(t);
        if (passes(h.hp())) receipt(r, slot(h.hp()), t.kol());
        if (passes(h.hi()) && datt < datb) repDMTAdd(r.OstKol[size_t(slot(h.hi()))], -static_cast<long double>(t.kol()));
      }
    });
    // The header's own line comes into hp and the document's lines leave hi. receipt() is not used
    // here, so these documents do not change the last receipt.
    forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
      if (!counts(h)) return;
      if (passes(h.hp())) {
        const Prihod_2 tl = h.tl();
        TRepDMT& r = FindRowTl(tl);
        const size_t s = size_t(slot(h.hp()));
        if (datb <= datt && datt < date_pr) repDMTAdd(r.PKol[s], tl.kol());
        if (datt < datb) repDMTAdd(r.OstKol[s], tl.kol());
      }
      if (passes(h.hi()))
        for (const Prihod_2& t : lines()) {
          TRepDMT& r = FindRowTl(t);
          // The row is looked up, and perhaps created, whatever the date; DelNulRows removes it if
          // nothing is booked on it.
          if (datt < datb) repDMTAdd(r.OstKol[size_t(slot(h.hi()))], -static_cast<long double>(t.kol()));
        }
    });
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      if (!counts(h) || !passes(h.h())) return;
      const size_t s = size_t(slot(h.h()));
      for (const Prihod_2& t : lines()) {
        TRepDMT& r = FindRowTl(t);
        // Sales before the period lower the opening stock, later ones count as sold. They run to
        // the end date even when date_pr stops the receipts earlier.
        if (datb <= datt)
          repDMTAdd(r.RKol[s], t.kol());
        else
          repDMTAdd(r.OstKol[s], -static_cast<long double>(t.kol()));
      }
    });
  }
  DelNulRows();
  PrintDMT();
}

// A row stays if stock, receipts or sales differ from zero in at least one slot.
void TRepDMTRun::DelNulRows() {
  std::vector<TRepDMT> kept;
  for (TRepDMT& r : StGRep) {
    bool any = false;
    for (int s = 0; s < TRepDMT::kSlots && !any; ++s)
      any = !SameSum(r.OstKol[size_t(s)], 0) || !SameSum(r.PKol[size_t(s)], 0) || !SameSum(r.RKol[size_t(s)], 0);
    if (any) kept.push_back(std::move(r));
  }
  StGRep = std::move(kept);
  index_.clear();
  // Positions have shifted: if rows 0 and 2 of three are kept, row 2 is now at 1.
  for (size_t i = 0; i < StGRep.size(); ++i) index_.emplace(StGRep[i].NN, i);
}

// The accounts come from the last Work, but the period is read from the conditions at the time of
// the call, so these should not change between Work and PrintSel.
QStringList TRepDMTRun::heading() const {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Динамика движения товаров ") + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  if (!marked_) {
    out << QStringLiteral(" по учетному счету ") + NameKl(sh_, false) + QLatin1Char('/') + QString::number(sh_) +
               QLatin1Char('/');
  } else {
    out << QStringLiteral(" по учетным счетам ");
    for (int32_t h : slots_) out << QStringLiteral("  ") + NameKl(h, false) + QLatin1Char('/') + QString::number(h) + QLatin1Char('/');
  }
  out << QString();
  return out;
}

// More than printing: it stores KOb in the rows, which TestFilter and cmp read, so VideoSel has to
// come after the loop.
void TRepDMTRun::PrintDMT() {
  PrintFN = QStringLiteral("rep_dmt-") + ComponentName + QStringLiteral(".txt");
  QStringList out = heading();
  QString head = QStringLiteral("Код ").rightJustified(7) + QStringLiteral("Наименование         ").rightJustified(50);
  for (size_t s = 0; s < slots_.size(); ++s)
    for (const char* c : {"Остаток", "Приход", "Продажа", "% продаж"}) head += QString::fromUtf8(c).rightJustified(9);
  out << head << QString();
  for (TRepDMT& r : StGRep) {
    QString l = QString::number(TruncInt32(r.NN)).rightJustified(6) + QLatin1Char(' ') +
                r.Name.leftJustified(50, QLatin1Char(' '), true);
    for (size_t s = 0; s < slots_.size(); ++s) {
      const long double avail = static_cast<long double>(r.OstKol[s]) + r.PKol[s];
      // Stock 20 and receipts 30 with sales of 10 give 20 percent. With nothing available the
      // share is 0, which avoids the division, and values above 100 are cut to 100.
      double k = avail == 0 ? 0 : R48(r.RKol[s] * 100.0L / avail);
      if (k > 100) k = 100;
      r.KOb[s] = k;
      l += k9(r.OstKol[s]) + k9(r.PKol[s]) + k9(r.RKol[s]) + QString::asprintf("%9.2f", r.KOb[s]);
    }
    out << l;
  }
  out << QString() << QString();
  writeText(PrintFN, out);
  VideoSel();
}

// Empty group and name conditions are ignored, and the name test is a case-sensitive search for a
// part. One slot within the range, ends included, is enough: 50 to 100 accepts a row with shares
// 20 and 70.
bool TRepDMTRun::TestFilter(const TRepDMT& r) const {
  if (!FRec.FUse) return true;
  if (!FRec.GrSet.empty() && !FRec.GrSet.count(r.Gr)) return false;
  if (!FRec.Name.isEmpty() && !r.Name.contains(FRec.Name, Qt::CaseSensitive)) return false;
  for (size_t s = 0; s < slots_.size(); ++s)
    if (FRec.KOb.Min <= r.KOb[s] && r.KOb[s] <= FRec.KOb.Max) return true;
  return false;
}

int TRepDMTRun::cmp(const TRepDMT& a, const TRepDMT& b) const {
  // a greater gives SortFlag, otherwise (equal keys too) -SortFlag; a
  // column that is no key keeps the order rows come in.
  if (SortCode == 1) return cp::toCp1251(a.Name) > cp::toCp1251(b.Name) ? SortFlag : -SortFlag;
  // From column 2 on each slot has six columns, and the first four of them can be keys: column 15
  // gives 13 / 6 = 2 and 13 % 6 = 1, the receipts of slot 2.
  if (SortCode >= 2 && SortCode <= 65 && (SortCode - 2) % 6 <= 3) {
    const size_t s = size_t((SortCode - 2) / 6);
    auto key = [&](const TRepDMT& r) {
      switch ((SortCode - 2) % 6) {
        case 0: return r.OstKol[s];
        case 1: return r.PKol[s];
        case 2: return r.RKol[s];
        default: return r.KOb[s];
      }
    };
    return key(a) > key(b) ? SortFlag : -SortFlag;
  }
  // Never greater, so insertSel appends the row at the end.
  return -1;
}

// The search relies on StGSelRep being in the order of the current SortCode and SortFlag. With
// SortFlag 1 equal rows keep their order of arrival; with -1 a new row goes before its equals.
void TRepDMTRun::insertSel(TRepDMT r) {
  // The sorted collection's place: after every row that does not compare
  // greater than the new one.
  auto at = std::upper_bound(StGSelRep.begin(), StGSelRep.end(), r,
                             [this](const TRepDMT& v, const TRepDMT& e) { return cmp(e, v) > 0; });
  StGSelRep.insert(at, std::move(r));
}

// Starts again from the full StGRep, sorted by name ascending, so a changed filter can be applied
// without another Work.
void TRepDMTRun::VideoSel() {
  SortCode = 1;
  SortFlag = 1;
  StGSelRep.clear();
  for (const TRepDMT& r : StGRep)
    if (TestFilter(r)) insertSel(TRepDMT::Create03(r));
}

// Rows are put back one by one into an empty list, since insertSel cannot search a list sorted by
// the old key. The filter is not applied again.
void TRepDMTRun::SortSel(int column, int direction) {
  SortCode = column;
  SortFlag = direction;
  std::vector<TRepDMT> old = std::move(StGSelRep);
  StGSelRep.clear();
  for (TRepDMT& r : old) insertSel(std::move(r));
}

// Columns are numbered as in cmp: 0 is the running number, 1 the name, then six per slot. A row or
// column outside the table gives an empty text.
QString TRepDMTRun::CellText(int col, int row) const {
  if (row < 0 || row >= int(StGSelRep.size())) return {};
  const TRepDMT& r = StGSelRep[size_t(row)];
  if (col == 0) return QString::number(row + 1);
  if (col == 1) return r.Name;
  if (col < 2 || col > 65) return {};
  const size_t s = size_t((col - 2) / 6);
  switch ((col - 2) % 6) {
    case 0: return FmtKolType(10, 2, QStringLiteral("f"), r.OstKol[s]);
    case 1: return FmtKolType(10, 2, QStringLiteral("f"), r.PKol[s]);
    case 2: return FmtKolType(10, 2, QStringLiteral("f"), r.RKol[s]);
    case 3: return FmtNumDash(10, 2, r.KOb[s]);
    case 4: return FmtKolType(10, 2, QStringLiteral("f"), r.LastKol[s]);
    // A slot without a receipt shows a dash.
    default: return r.LastDate[s] > EmptyDate ? DateToShortStr(r.LastDate[s]) : QStringLiteral("- ");
  }
}

// Prints the selection in its current order, with receipts and sales only. PrintFN2 is not set
// here and must hold the file name before the call.
void TRepDMTRun::PrintSel() {
  QStringList out = heading();
  QString head = QStringLiteral("Код ").rightJustified(7) + QStringLiteral("Наименование         ").rightJustified(40);
  for (size_t s = 0; s < slots_.size(); ++s)
    head += QStringLiteral("Приход").rightJustified(9) + QStringLiteral("Продажа").rightJustified(9);
  out << head << QString();
  for (const TRepDMT& r : StGSelRep) {
    QString l = QString::number(TruncInt32(r.NN)).rightJustified(6) + QLatin1Char(' ') +
                r.Name.leftJustified(40, QLatin1Char(' '), true);
    for (size_t s = 0; s < slots_.size(); ++s) l += k9(r.PKol[s]) + k9(r.RKol[s]);
    out << l;
  }
  out << QString() << QString();
  writeText(PrintFN2, out);
}

}  // namespace lmw::reports
