/*
 * Counts sales or payments against the month's plans and serves the result as grid cells.
 * SelectMag chooses the folder and the counting mode and must come before LoadPlan, which builds
 * the file name from that folder. RunRepSale then walks the storage and adds each amount to every
 * plan entry that serves the client, optionally creating entries for what no plan covers. Its
 * per-client lists point into ListPlan and are dropped when the run ends. The grid shows new facts
 * only after VideoListPlan has copied the entries into Rows, whose last element is the total.
 */
#include "reports/analytics/plans/RevPlan.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "reports/analytics/plans/PlanJournalImpl.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

// The member bodies live in PlanJournalImpl.h, not in the class header, so they are instantiated
// here for sources that include only the header.
template class TPlanJournal<TElemRevPlan>;

QString TRevPlan::SelectMag(int code) {
  Mag = code;
  const Globals& g = globals();
  Dop = code == 3;
  PlanDir = code == 3 ? g.RevPlan3Dir : code == 2 ? g.RevPlan2Dir : g.RevPlanDir;
  if (Dop) Money = false;  // this journal counts sales only
  return code == 3 ? QStringLiteral(" (3)") : code == 2 ? QStringLiteral(" (2)") : QStringLiteral(" (1)");
}

QString TRevPlan::GrupName(int32_t code) const {
  if (Dop) return Filters.GrupName(code);
  return code == 1000 ? QStringLiteral("(все)") : GrupNameStr(code);
}

// 1000 as manager or network fits every client; otherwise the client's first manager and its
// network must match. The goods group is left out because the candidate lists are kept per client,
// and RunRepSale tests the group for each sale line.
bool TRevPlan::serves(int32_t kod, const PlanClient& c, const TRecRevPlan& r) {
  return (r.MgCode() == 1000 || r.MgCode() == c.Mg[0]) && (r.NetCode() == 1000 || r.NetCode() == c.Net) &&
         clients_.InGroup(kod, r.KlCode());
}

const std::vector<TElemRevPlan*>& TRevPlan::candidates(int32_t kod) {
  const PlanClient& c = clients_.Of(kod);
  return byClient_.of(kod, c, ListPlan, [&](int32_t k, const TElemRevPlan& e) { return serves(k, c, e.Rec); });
}

TElemRevPlan& TRevPlan::addUnplanned(int32_t kod, int32_t gr) {
  const PlanClient& c = clients_.Of(kod);
  TRecRevPlan r;
  r.setDat(SelDat);
  r.setMgCode(c.Mg[0]);
  r.setGrCode(gr);
  r.setKlCode(kod);
  r.setNetCode(c.Net);
  // If the key is already present, its entry is returned and the lists stay untouched.
  const auto [at, fresh] = ListPlan.add(GetIndex(r), Make(r));
  // The new entry may serve other clients of this one too: it joins their lists.
  if (fresh)
    byClient_.added(
        at->second, kod, [this](int32_t k, const TElemRevPlan& x) { return serves(k, clients_.Of(k), x.Rec); },
        [](int32_t) {});
  return at->second;
}

void TRevPlan::RunRepSale() {
  // With OldSale the facts come from the month of OldDat, so 17 March counts as 1 March, while the
  // plans stay those of SelDat. SelDat is used as it is and has to be the first of a month, since
  // sale months are compared with M for equality.
  const TDateTime M = OldSale ? fromQDate(QDate(toQDate(OldDat).year(), toQDate(OldDat).month(), 1)) : SelDat;
  // Only the facts are reset; entries an earlier run added for unplanned clients stay in the list
  // and take part again.
  for (auto& [key, e] : ListPlan) e.ZFakt = e.RFakt = e.RFaktKv = 0;
  if (Dop) Filters.BuildSets();
  clients_.Clear();
  byClient_.clear();
  byClient_.resetWalks();
  // Clears the lists even when a walk throws; otherwise they would keep pointers to entries that a
  // later edit may erase.
  struct Forget {
    PlanCandidates<TElemRevPlan>& m;
    ~Forget() { m.clear(); }
  } forget{byClient_};
  if (Money && !Dop) {
    // Payments ignore the goods group of a plan.
    analyticsStorage().PlanPayments(M, PlanAddMonths(M, 1), true, progress, [&](int32_t kod, double sum) {
      const auto& list = candidates(kod);
      // Each serving plan gets the full amount: a payment of 500 from a client with two plans adds
      // 500 to both.
      for (TElemRevPlan* e : list) e->RFakt += sum;
      if (list.empty() && NotPlan) addUnplanned(kod, 0).RFakt = sum;
    });
  } else {
    // The third journal needs three months ending with M: for March the walk runs from 1 January
    // up to 1 April. RFaktKv takes all of them, RFakt only March.
    const TDateTime from = Dop ? PlanAddMonths(M, -2) : M;
    analyticsStorage().PlanSales(from, PlanAddMonths(M, 1), true, progress, [&](const Naklad_1& z, const Prihod_2& t) {
      const bool inM = EncodeDateSafe(1, z.m(), z.g()) == M;
      const int32_t s = t.s();
      const double zs = t.kol() * t.cz(), rs = t.kol() * t.czg();
      bool matched = false;
      for (TElemRevPlan* e : candidates(z.kod())) {
        const int32_t gr = e->Rec.GrCode();
        if (!(gr == 1000 || gr == s || (Dop && Filters.TestFilter(gr, s)))) continue;
        // Set for earlier months too, so an older line of a planned group does not create an
        // unplanned entry.
        matched = true;
        if (inM) {
          e->ZFakt += zs;
          e->RFakt += rs;
        }
        if (Dop) e->RFaktKv += rs;
      }
      if (matched || !NotPlan) return;
      // Plain assignment is enough below, because an entry of this client and goods group would
      // have matched in the loop above; later lines find the new entry there and add to it.
      TElemRevPlan& e = addUnplanned(z.kod(), s);
      if (Dop) {
        e.RFakt = inM ? rs : 0;
        e.RFaktKv = rs;
      } else {
        e.ZFakt = zs;
        e.RFakt = rs;
      }
    });
  }
  VideoListPlan();
}

void TRevPlan::VideoListPlan() {
  TPlanJournal<TElemRevPlan>::VideoListPlan();
  // Appended after the base has sorted, so the total stays last. The base's edits call this
  // override, so the row is back after each of them, and GetSum relies on its place.
  Rows.push_back(TElemRevPlan::CreateIt());
}

double TRevPlan::Value(const TElemRevPlan& e, int col) {
  const TRecRevPlan& r = e.Rec;
  switch (col) {
    case 5: return r.RPlan();
    case 6: return r.ProcPlan();
    case 7: return r.VSumPlan();
    case 8: return r.NSumPlan();
    case 9: return r.RevSumPlan();
    case 10: return r.KSumPlan();
    case 11: return r.ProcPlanKv();
    case 12: return e.RFakt;
    case 13: return e.GetProcFakt();
    case 14: return e.RFaktKv;
    case 15: return e.GetProcFaktKv();
    case 16: return r.VSumFakt();
    case 17: return r.NSumFakt();
    case 18: return r.RevSumFakt();
    case 19: return r.KSumFakt();
    case 20: return e.ItPlan();
    case 21: return e.ItFakt();
    default: return 0;
  }
}

double TRevPlan::GetSum(int col) const {
  double s = 0;
  // Leaves out the total row; written as i + 1 because size() - 1 would wrap around on an empty
  // grid.
  for (size_t i = 0; i + 1 < Rows.size(); ++i) s += Value(Rows[i], col);
  return s;
}

QString TRevPlan::CellText(int row, int col, const QString& StD) const {
  if (row < 0 || row >= int(Rows.size())) return QString();
  const TElemRevPlan& e = Rows[size_t(row)];
  if (IsTotal(size_t(row))) {
    if (col == 3) return e.KlName;
    return col >= 5 ? FmtKolType(1, 2, StD, GetSum(col)) : QString();
  }
  const TRecRevPlan& r = e.Rec;
  switch (col) {
    case 0: return QStringLiteral(" ") + QString::number(row + 1);
    case 1: return MagNameStr(r.MgCode());
    case 2: return GrupName(r.GrCode());
    case 3: return e.KlName;
    case 4: return NetNameStr(r.NetCode());
    case 6:
    case 11:
    case 13:
    case 15: return FmtKolType(1, 1, StD, Value(e, col));
    default: return col < kColumns ? FmtKolType(1, 2, StD, Value(e, col)) : QString();
  }
}

bool TRevPlan::EditCell(int row, int col, const QString& text) {
  if (row < 0 || IsTotal(size_t(row)) || row >= int(Rows.size()) || !CellEditable(col)) return false;
  // NaN as the default tells unreadable text, which is refused, from a typed 0, which is stored.
  const double v = StrToFloatDefDot(text, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(v)) return false;
  TRecRevPlan& r = Rows[size_t(row)].Rec;
  switch (col) {
    case 5: r.setRPlan(v); break;
    case 6: r.setProcPlan(v); break;
    case 7: r.setVSumPlan(v); break;
    case 8: r.setNSumPlan(v); break;
    case 9: r.setRevSumPlan(v); break;
    case 10: r.setKSumPlan(v); break;
    case 11: r.setProcPlanKv(v); break;
    case 16: r.setVSumFakt(v); break;
    case 17: r.setNSumFakt(v); break;
    case 18: r.setRevSumFakt(v); break;
    case 19: r.setKSumFakt(v); break;
    default: return false;
  }
  // Rows holds copies, so the record must also go into ListPlan, or the next rebuild would lose
  // the edit and SavePlan would not write it. No editable column is part of the key, so the index
  // still finds the entry, and its facts are kept.
  if (TElemRevPlan* e = ListPlan.value(GetIndex(r))) e->Rec = r;
  return true;
}

void TRevPlan::DivideSums(TRecRevPlan& r, int n) const {
  if (n <= 0) return;
  // Only these two sums are shared out; the other figures go to each client unchanged. Rounding
  // may lose a remainder: 100 among 3 clients gives 33 each, 99 in all.
  r.setZPlan(RoundDig(0, r.ZPlan() / n));
  r.setRPlan(RoundDig(0, r.RPlan() / n));
}

void TRevPlan::LoadSalesPlan(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(("Не удалось открыть " + path + ": " + f.errorString()).toStdString());
  for (const TRecSPlan& s : PlanRecords<TRecSPlan>(f.readAll())) {
    // A record without a positive sum is skipped, so it cannot wipe a plan already entered here.
    if (!(s.RPlan() > 0)) continue;
    // Both journals build the key from the same four codes, so a sales plan finds its counterpart
    // directly. An existing entry has only RPlan replaced; its percentages and other sums remain.
    const QString key = TPlanJournal<TElemSPlan>::GetIndex(s);
    if (TElemRevPlan* e = ListPlan.value(key)) {
      e->Rec.setRPlan(s.RPlan());
      continue;
    }
    TRecRevPlan r;
    r.setDat(SelDat);
    r.setMgCode(s.MgCode());
    r.setGrCode(s.GrCode());
    r.setKlCode(s.KlCode());
    r.setNetCode(s.NetCode());
    r.setRPlan(s.RPlan());
    ListPlan.add(key, Make(r));
  }
  VideoListPlan();
}

int TRevPlan::AddBonusClients() {
  int added = 0;
  TKlientDir& d = KlientDir();
  d.StGBufKlSetData();
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* k = d.StGBufKl.As<TKlElemOpt>(i);
    if (!k || !k->FlagBon) continue;
    TRecRevPlan r;
    r.setDat(SelDat);
    r.setMgCode(k->MCode);
    r.setGrCode(1000);
    r.setKlCode(k->Kod);
    r.setNetCode(1000);
    // A client that already has an entry for all goods groups and networks under this manager
    // keeps its figures and is not counted; a plan under a different key does not prevent the
    // addition.
    if (ListPlan.contains(GetIndex(r))) continue;
    ListPlan.add(GetIndex(r), Make(r));
    ++added;
  }
  VideoListPlan();
  return added;
}

}  // namespace lmw::reports
