#include "reports/analytics/plans/SalePlan.h"

#include <QDate>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/AccessChecks.h"
#include "model/clients/KlientLookup.h"
#include "reports/analytics/plans/PlanJournalImpl.h"
#include "reports/framework/FlatIndex.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

template class TPlanJournal<TElemSPlan>;

void PlanDuplicateMessage() {
  ShowMessage({QStringLiteral("Внимание !"),
               QStringLiteral("Запись с такими параметрами уже существует. Добавление запрещено !"), MsgIcon::Error});
}

std::vector<std::pair<int32_t, int32_t>> PlanGroupClients(int32_t group) {
  std::vector<std::pair<int32_t, int32_t>> out;
  TKlientDir& d = KlientDir();
  d.StGBufKlSetData();
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = d.StGBufKl.As<TKlElemOpt>(i);
    if (e && e->Gr == group && !e->Name.trimmed().isEmpty()) out.emplace_back(e->Kod, e->MCode);
  }
  return out;
}

bool PlanIsGroup(int32_t code) { return IsGrupKl(code); }
QString PlanClientName(int32_t code) { return NameKl(code, false); }

namespace {


// The sums of a pass by client and goods group, in the order first met: a
// list of them and the reports' open index of their places, so that a line
// costs a probe or two and the table a few blocks whatever the count of its
// keys.
class PlanGroupSums {
 public:
  struct Sum {
    int32_t kod;
    uint8_t s;
    double z = 0, r = 0;
  };
  Sum& at(int32_t kod, uint8_t s) {
    const auto [place, fresh] = places_.emplace(uint64_t(uint32_t(kod)) << 8 | s, uint32_t(sums_.size()));
    if (fresh) sums_.push_back({kod, s});
    return sums_[*place];
  }
  const std::vector<Sum>& inOrder() const { return sums_; }

 private:
  struct Hash : SpreadHash {
    static constexpr uint64_t kFree = ~uint64_t(0);  // a key holds 40 bits
  };
  FlatIndex<uint64_t, uint32_t, Hash> places_{512};
  std::vector<Sum> sums_;
};

bool readPlanNumber(const QString& text, double& v) {
  const double x = StrToFloatDefDot(text, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(x)) return false;
  v = x;
  return true;
}

}  // namespace

TSalePlan::TSalePlan() { PlanDir = globals().SPlanDir; }

bool TSalePlan::groupMatches(int32_t planGr, int32_t s) const {
  return planGr == 1000 || planGr == s || Filters.TestFilter(planGr, s);
}

int32_t TSalePlan::managerOf(int32_t kod) {
  const PlanClient& c = clients_.Of(kod);
  return c.Mg[std::clamp(KlManager, 0, 2)];
}

const std::vector<TElemSPlan*>& TSalePlan::candidates(int32_t kod) {
  auto it = byClient_.find(kod);
  if (it != byClient_.end()) return it->second;
  // The entries of the client's manager, network and client condition: only
  // the goods group is left to test per line.
  const int32_t mg = managerOf(kod);
  const int32_t net = clients_.Of(kod).Net;
  std::vector<TElemSPlan*> out;
  for (auto& [key, e] : ListPlan) {
    const TRecSPlan& r = e.Rec;
    if ((r.MgCode() == 1000 || r.MgCode() == mg) && (r.NetCode() == 1000 || r.NetCode() == net) &&
        clients_.InGroup(kod, r.KlCode()))
      out.push_back(&e);
  }
  return byClient_.emplace(kod, std::move(out)).first->second;
}

void TSalePlan::FactLine(int32_t kod, int32_t s, double kol, double cz, double czg) {
  // The entries of a client and a goods group, found once per pass.
  const int64_t key = (int64_t(kod) << 16) | int64_t(s & 0xFFFF);
  auto it = byClientGroup_.find(key);
  if (it == byClientGroup_.end()) {
    std::vector<TElemSPlan*> hit;
    for (TElemSPlan* e : candidates(kod))
      if (groupMatches(e->Rec.GrCode(), s)) hit.push_back(e);
    it = byClientGroup_.emplace(key, std::move(hit)).first;
  }
  const bool matched = !it->second.empty();
  for (TElemSPlan* e : it->second) {
    e->ZFakt += kol * cz;
    e->RFakt += kol * czg;
  }
  if (matched || !NotPlan) return;
  TRecSPlan r;
  r.setDat(SelDat);
  r.setMgCode(managerOf(kod));
  r.setGrCode(s);
  r.setKlCode(kod);
  r.setNetCode(clients_.Of(kod).Net);
  TElemSPlan e = Make(r);
  e.ZFakt = kol * cz;
  e.RFakt = kol * czg;
  ListPlan.add(GetIndex(r), std::move(e));
  // The new entry may serve other clients of this one too.
  byClient_.clear();
  byClientGroup_.clear();
}

void TSalePlan::RunRepSale() {
  clients_.Clear();
  byClient_.clear();
  byClientGroup_.clear();
  struct Forget {
    TSalePlan& j;
    ~Forget() {
      j.byClient_.clear();
      j.byClientGroup_.clear();
    }
  } forget{*this};
  if (NotPlan) {
    // Unplanned sales make entries that later lines match: line by line.
    analyticsStorage().PlanSales(LocalSelDat, PlanAddMonths(LocalSelDat, 1), true, progress,
                                 [&](const Naklad_1& z, const Prihod_2& t) {
                                   FactLine(z.kod(), t.s(), t.kol(), t.cz(), t.czg());
                                 });
    return;
  }
  // Otherwise the sums of each client and goods group are gathered first
  // and handed to their entries once: in a flat table of their own, each
  // line one probe and no node of its own.
  PlanGroupSums sums;
  analyticsStorage().PlanSales(LocalSelDat, PlanAddMonths(LocalSelDat, 1), true, progress,
                               [&](const Naklad_1& z, const Prihod_2& t) {
                                 const double kol = t.kol();
                                 PlanGroupSums::Sum& x = sums.at(z.kod(), t.s());
                                 x.z += kol * t.cz();
                                 x.r += kol * t.czg();
                               });
  // The entries of each client met, found from one flat list of the plans'
  // conditions, and sorted by the line groups their goods group takes
  // (answered once for every group code, not at every sum): every group,
  // one group, or any other set, tested by its bits.
  struct Plan {
    TElemSPlan* e;
    int32_t mg, net, kl;
    const std::bitset<256>* groups;
    int one;  // the one group it takes; -1 every group; -2 another set
  };
  std::unordered_map<int32_t, std::bitset<256>> takes;
  std::vector<Plan> plans;
  plans.reserve(ListPlan.size());
  for (auto& [key, e] : ListPlan) {
    const int32_t gr = e.Rec.GrCode();
    auto [at, fresh] = takes.try_emplace(gr);
    if (fresh)
      for (int g = 0; g < 256; ++g) at->second[size_t(g)] = groupMatches(gr, g);
    const std::bitset<256>& set = at->second;
    int one = -2;
    if (set.all()) {
      one = -1;
    } else if (set.count() == 1) {
      one = 0;
      while (!set[size_t(one)]) ++one;
    }
    plans.push_back({&e, e.Rec.MgCode(), e.Rec.NetCode(), e.Rec.KlCode(), &set, one});
  }
  struct OfClient {
    std::vector<TElemSPlan*> every, other;
    std::vector<const std::bitset<256>*> otherTakes;
    std::vector<std::pair<uint8_t, TElemSPlan*>> one;  // by the group
  };
  std::unordered_map<int32_t, OfClient> ofClient;
  int32_t lastKod = 0;
  const OfClient* hit = nullptr;
  auto add = [](TElemSPlan* e, const PlanGroupSums::Sum& x) {
    e->ZFakt += x.z;
    e->RFakt += x.r;
  };
  for (const PlanGroupSums::Sum& x : sums.inOrder()) {
    if (!hit || x.kod != lastKod) {
      auto [at, fresh] = ofClient.try_emplace(x.kod);
      if (fresh) {
        const PlanClient& c = clients_.Of(x.kod);
        const int32_t mg = c.Mg[std::clamp(KlManager, 0, 2)];
        OfClient& o = at->second;
        for (const Plan& p : plans) {
          if (!((p.mg == 1000 || p.mg == mg) && (p.net == 1000 || p.net == c.Net) &&
                (p.kl == -1 || p.kl == x.kod || std::find(c.Chain.begin(), c.Chain.end(), p.kl) != c.Chain.end())))
            continue;
          if (p.one == -1) {
            o.every.push_back(p.e);
          } else if (p.one >= 0) {
            o.one.emplace_back(uint8_t(p.one), p.e);
          } else if (p.groups->any()) {
            o.other.push_back(p.e), o.otherTakes.push_back(p.groups);
          }
        }
        std::stable_sort(o.one.begin(), o.one.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      }
      hit = &at->second, lastKod = x.kod;
    }
    for (TElemSPlan* e : hit->every) add(e, x);
    for (auto i = std::lower_bound(hit->one.begin(), hit->one.end(), x.s,
                                   [](const auto& a, uint8_t s) { return a.first < s; });
         i != hit->one.end() && i->first == x.s; ++i)
      add(i->second, x);
    for (size_t i = 0; i < hit->other.size(); ++i)
      if ((*hit->otherTakes[i])[x.s]) add(hit->other[i], x);
  }
}

void TSalePlan::RefreshFakt() {
  LocalSelDat = OldSale ? OldDat : SelDat;
  for (auto& [key, e] : ListPlan) e.ZFakt = e.RFakt = 0;
  Filters.BuildSets();
  RunRepSale();
  VideoListPlan();
}

bool TSalePlan::CellEditable(int col, bool planFromZ) { return col == 9 || col == (planFromZ ? 5 : 7); }

bool TSalePlan::EditCell(int row, int col, const QString& text) {
  if (row < 0 || row >= int(Rows.size()) || !CellEditable(col, PlanFromZ)) return false;
  double v = 0;
  if (!readPlanNumber(text, v)) return false;
  TRecSPlan& r = Rows[size_t(row)].Rec;
  const double z0 = r.ZPlan(), r0 = r.RPlan();
  const double k = z0 == 0 ? 1.0 : r0 / z0;
  if (col == 5) {
    r.setZPlan(v);
    r.setRPlan(RoundDig(2, v * k));
  } else if (col == 7) {
    r.setRPlan(v);
    r.setZPlan(RoundDig(2, v / k));
  } else if (PlanFromZ) {
    r.setRPlan(RoundDig(2, r.ZPlan() * (v / 100 + 1)));
  } else {
    r.setZPlan(RoundDig(2, r.RPlan() / (v / 100 + 1)));
  }
  if (r.ZPlan() == z0 && r.RPlan() == r0) return false;
  if (TElemSPlan* e = ListPlan.value(GetIndex(r))) {
    e->Rec.setZPlan(r.ZPlan());
    e->Rec.setRPlan(r.RPlan());
  }
  return true;
}

QString TSalePlan::CellText(const TElemSPlan& e, int col, int row, const QString& StD) const {
  const TRecSPlan& r = e.Rec;
  switch (col) {
    case 0: return QStringLiteral(" ") + QString::number(row + 1);
    case 1: return MagNameStr(r.MgCode());
    case 2: return GrupName(r.GrCode());
    case 3: return e.KlName;
    case 4: return NetNameStr(r.NetCode());
    case 5: return FmtKolType(1, 2, StD, r.ZPlan());
    case 6: return FmtKolType(1, 2, StD, e.ZFakt);
    case 7: return FmtKolType(1, 2, StD, r.RPlan());
    case 8: return FmtKolType(1, 2, StD, e.RFakt);
    case 9: return FmtKolType(1, 1, StD, e.NacPlan());
    case 10: return FmtKolType(1, 1, StD, e.NacFakt());
    case 11: return FmtKolType(1, 1, StD, e.SumNacPlan());
    case 12: return FmtKolType(1, 1, StD, e.SumNacFakt());
    case 13: return FmtKolType(1, 1, StD, e.ZProcProgres());
    case 14: return FmtKolType(1, 1, StD, e.RProcProgres());
    default: return QString();
  }
}

void TSalePlan::DivideSums(TRecSPlan& r, int n) const {
  if (n <= 0) return;
  r.setZPlan(RoundDig(0, r.ZPlan() / n));
  r.setRPlan(RoundDig(0, r.RPlan() / n));
}

void TSalePlan::SortRows() {
  const bool byNet = SortByNet;
  std::stable_sort(Rows.begin(), Rows.end(), [byNet](const TElemSPlan& a, const TElemSPlan& b) {
    if (a.Rec.MgCode() != b.Rec.MgCode()) return a.Rec.MgCode() < b.Rec.MgCode();
    const int32_t x = byNet ? a.Rec.NetCode() : a.Rec.GrCode(), y = byNet ? b.Rec.NetCode() : b.Rec.GrCode();
    if (x != y) return x < y;
    return KeyTextLess(a.KlName, b.KlName);
  });
}

bool TSalePlan::TakeForRep(const TRecSPlan& r, int32_t mg, int32_t gr, bool notMg) {
  if (notMg) return r.MgCode() != mg && (gr == 1000 || r.GrCode() == gr);
  return (mg == 1000 || r.MgCode() == mg) && (gr == 1000 || r.GrCode() == gr);
}

void TSalePlan::BuildRep() {
  RepRows.clear();
  const bool byMg = NotMg2 || SelMg2 == 1000;
  const bool byGr = SelGr2 == 1000;
  double z = 0, rp = 0, zf = 0, rf = 0;
  for (const auto& [key, e] : ListPlan) {
    if (!TakeForRep(e.Rec, SelMg2, SelGr2, NotMg2)) continue;
    auto row = std::find_if(RepRows.begin(), RepRows.end(), [&](const TElemSPlan& x) {
      return (!byMg || x.Rec.MgCode() == e.Rec.MgCode()) && (!byGr || x.Rec.GrCode() == e.Rec.GrCode());
    });
    if (row == RepRows.end()) {
      RepRows.push_back(TElemSPlan::Create01(e.Rec, e.ZFakt, e.RFakt));
    } else {
      row->Rec.setZPlan(row->Rec.ZPlan() + e.Rec.ZPlan());
      row->Rec.setRPlan(row->Rec.RPlan() + e.Rec.RPlan());
      row->ZFakt += e.ZFakt;
      row->RFakt += e.RFakt;
    }
  }
  for (const TElemSPlan& x : RepRows) {
    z += x.Rec.ZPlan();
    rp += x.Rec.RPlan();
    zf += x.ZFakt;
    rf += x.RFakt;
  }
  TRecSPlan t;
  t.setMgCode(1000);
  t.setGrCode(1000);
  t.setKlCode(-1);
  t.setNetCode(1000);
  t.setZPlan(z);
  t.setRPlan(rp);
  RepRows.push_back(TElemSPlan::Create01(t, zf, rf));
  std::stable_sort(RepRows.begin(), RepRows.end(), [](const TElemSPlan& a, const TElemSPlan& b) {
    if (a.Rec.MgCode() != b.Rec.MgCode()) return a.Rec.MgCode() < b.Rec.MgCode();
    if (a.Rec.GrCode() != b.Rec.GrCode()) return a.Rec.GrCode() < b.Rec.GrCode();
    return KeyTextLess(a.KlName, b.KlName);
  });
}

void TSalePlan::BuildRepDinam(TDateTime begin, int months) {
  DinamRows.clear();
  MCount = std::clamp(months, 1, 12);
  BDat = fromQDate(QDate(toQDate(begin).year(), toQDate(begin).month(), 1));
  EDat = PlanAddMonths(BDat, MCount);
  for (int i = 0; i < MCount; ++i) {
    for (const TRecSPlan& r : PlanRecords<TRecSPlan>(ReadPlanBytes(PlanMonthFile(PlanDir, PlanAddMonths(BDat, i))))) {
      if (!TakeForRep(r, SelMg3, SelGr3, NotMg3)) continue;
      auto row = std::find_if(DinamRows.begin(), DinamRows.end(), [&](const TRepSPlan& x) {
        return x.MgCode == r.MgCode() && x.GrCode == r.GrCode() && x.NetCode == r.NetCode() && x.KlCode == r.KlCode();
      });
      if (row == DinamRows.end()) {
        DinamRows.push_back(TRepSPlan::Create01(r.MgCode(), r.GrCode(), r.NetCode(), r.KlCode()));
        row = DinamRows.end() - 1;
      }
      row->Plan[i] += r.ZPlan();
    }
  }
  Filters.BuildSets();
  RunRepDinam();
}

void TSalePlan::RunRepDinam() {
  clients_.Clear();
  analyticsStorage().PlanSales(BDat, EDat, false, progress, [&](const Naklad_1& z, const Prihod_2& t) {
    const int32_t kod = z.kod();
    const int32_t mg = managerOf(kod), net = clients_.Of(kod).Net;
    const int m = MonthsBetweenYM(BDat, EncodeDateSafe(1, z.m(), z.g()));
    if (m < 0 || m >= MCount) return;
    for (TRepSPlan& row : DinamRows)
      if ((row.MgCode == 1000 || row.MgCode == mg) && (row.NetCode == 1000 || row.NetCode == net) &&
          groupMatches(row.GrCode, t.s()) && clients_.InGroup(kod, row.KlCode))
        row.Fakt[m] += t.kol() * t.cz();
  });
}

}  // namespace lmw::reports
