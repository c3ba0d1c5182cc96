#include "reports/analytics/plans/SalePlan.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <map>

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


// The sums of a pass by client and goods group, in the order first met. A
// client's sums are found once a document, through the reports' open index,
// and a line's from its goods group by the client's row of places, one for
// each group code: a line costs a load, not a lookup.
class PlanGroupSums {
 public:
  struct Sum {
    uint32_t row;  // the client's, in the order first met
    uint8_t s;
    double z = 0, r = 0;
  };
  // The row of a client's places, one for each goods group; valid until
  // the next client's.
  struct Row {
    uint32_t at;
    uint32_t* places;
  };
  Row rowOf(int32_t kod) {
    ++lookups_;
    const auto [row, fresh] = rows_.emplace(uint64_t(uint32_t(kod)), uint32_t(kods_.size()));
    if (fresh) {
      kods_.push_back(kod);
      places_.resize(places_.size() + kGroups, kNone);
    }
    return {*row, places_.data() + size_t(*row) * kGroups};
  }
  Sum& at(const Row& row, uint8_t s) {
    uint32_t& place = row.places[s];
    if (place == kNone) {
      place = uint32_t(sums_.size());
      sums_.push_back({row.at, s});
    }
    return sums_[place];
  }
  const std::vector<Sum>& inOrder() const { return sums_; }
  // The clients met, by their rows.
  const std::vector<int32_t>& clients() const { return kods_; }
  int64_t lookups() const { return lookups_; }

 private:
  static constexpr size_t kGroups = 256;  // a line's group is a byte
  static constexpr uint32_t kNone = ~uint32_t(0);
  struct Hash : SpreadHash {
    static constexpr uint64_t kFree = ~uint64_t(0);  // a key holds 32 bits
  };
  FlatIndex<uint64_t, uint32_t, Hash> rows_{64};
  int64_t lookups_ = 0;
  std::vector<int32_t> kods_;
  std::vector<uint32_t> places_;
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

bool TSalePlan::serves(int32_t kod, int32_t mg, int32_t net, const TRecSPlan& r) {
  // The entries of the client's manager, network and client condition: only
  // the goods group is left to test per line.
  return (r.MgCode() == 1000 || r.MgCode() == mg) && (r.NetCode() == 1000 || r.NetCode() == net) &&
         clients_.InGroup(kod, r.KlCode());
}

const std::vector<TElemSPlan*>& TSalePlan::candidates(int32_t kod) {
  const int32_t mg = managerOf(kod), net = clients_.Of(kod).Net;
  return byClient_.of(kod, clients_.Of(kod), ListPlan,
                      [&](int32_t k, const TElemSPlan& e) { return serves(k, mg, net, e.Rec); });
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
    groupsMet_[kod].push_back(s);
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
  const auto [at, fresh] = ListPlan.add(GetIndex(r), std::move(e));
  if (!fresh) return;
  // The new entry may serve other clients of this one too: it joins their
  // lists, and those of their goods groups it takes.
  TElemSPlan& added = at->second;
  byClient_.added(
      added, kod, [this](int32_t k, const TElemSPlan& x) { return serves(k, managerOf(k), clients_.Of(k).Net, x.Rec); },
      [&](int32_t k) {
        for (const int32_t g : groupsMet_[k])
          if (groupMatches(s, g)) byClientGroup_[(int64_t(k) << 16) | int64_t(g & 0xFFFF)].push_back(&added);
      });
}

void TSalePlan::RunRepSale() {
  clients_.Clear();
  byClient_.clear();
  byClient_.resetWalks();
  byClientGroup_.clear();
  groupsMet_.clear();
  struct Forget {
    TSalePlan& j;
    ~Forget() {
      j.byClient_.clear();
      j.byClientGroup_.clear();
      j.groupsMet_.clear();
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
  // and handed to their entries once: a document at a time, its client
  // found once and each line's sum by its group, in a loop of its own.
  PlanGroupSums sums;
  analyticsStorage().PlanSaleLines(LocalSelDat, PlanAddMonths(LocalSelDat, 1), true, progress,
                                   [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
                                     const PlanGroupSums::Row row = sums.rowOf(z.kod());
                                     for (const Prihod_2& t : lines) {
                                       const double kol = t.kol();
                                       PlanGroupSums::Sum& x = sums.at(row, t.s());
                                       x.z += kol * t.cz();
                                       x.r += kol * t.czg();
                                     }
                                   });
  sumLookups_ = sums.lookups();
  // The plans' conditions in one flat list, sorted by the line groups their
  // goods group takes (answered once for every group code, not at every
  // sum): every group, one group, or any other set, tested by its bits.
  constexpr uint32_t kNoOnes = ~uint32_t(0);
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
  // By the client condition and the manager, so that a client tests only
  // the plans of every client, of itself and of its groups, each of every
  // manager or of its own, not the whole list.
  std::stable_sort(plans.begin(), plans.end(),
                   [](const Plan& a, const Plan& b) { return a.kl != b.kl ? a.kl < b.kl : a.mg < b.mg; });
  // The entries of each client met, in lists shared by every client: its
  // every-group entries, its entries of other sets with their sets, and its
  // one-group entries by the group, with where each group's begin.
  struct OfClient {
    bool made = false;
    uint32_t every = 0, everyEnd = 0, other = 0, otherEnd = 0;
    uint32_t oneAt = kNoOnes;  // its 257 places in oneFrom
  };
  std::vector<OfClient> ofClient(sums.clients().size());  // by the client's row
  std::vector<TElemSPlan*> every, other, ones;
  std::vector<const std::bitset<256>*> otherTakes;
  std::vector<uint32_t> oneFrom;
  std::vector<int32_t> conds;
  std::vector<std::pair<uint8_t, TElemSPlan*>> oneOf;
  planTests_ = 0;
  const auto make = [&](OfClient& o, int32_t kod) {
    const PlanClient& c = clients_.Of(kod);
    const int32_t mg = c.Mg[std::clamp(KlManager, 0, 2)];
    // Each condition once: a chain may repeat a code, or hold the client.
    conds.assign({-1, kod});
    for (const int32_t g : c.Chain)
      if (std::find(conds.begin(), conds.end(), g) == conds.end()) conds.push_back(g);
    if (kod == -1) conds.erase(conds.begin() + 1);
    o.every = uint32_t(every.size()), o.other = uint32_t(other.size());
    const int32_t mgs[2] = {1000, mg};
    for (const int32_t kl : conds)
      for (int m = 0; m < (mg == 1000 ? 1 : 2); ++m) {
        auto p = std::lower_bound(plans.begin(), plans.end(), std::pair{kl, mgs[m]}, [](const Plan& a, const auto& k) {
          return a.kl != k.first ? a.kl < k.first : a.mg < k.second;
        });
        for (; p != plans.end() && p->kl == kl && p->mg == mgs[m]; ++p) {
          ++planTests_;
          if (p->net != 1000 && p->net != c.Net) continue;
          if (p->one == -1) {
            every.push_back(p->e);
          } else if (p->one >= 0) {
            oneOf.emplace_back(uint8_t(p->one), p->e);
          } else if (p->groups->any()) {
            other.push_back(p->e), otherTakes.push_back(p->groups);
          }
        }
      }
    o.everyEnd = uint32_t(every.size()), o.otherEnd = uint32_t(other.size());
    o.made = true;
    if (oneOf.empty()) return;
    // A sum's group then finds its entries in one step, not a search.
    o.oneAt = uint32_t(oneFrom.size());
    oneFrom.resize(oneFrom.size() + 257, 0);
    uint32_t* from = oneFrom.data() + o.oneAt;
    for (const auto& [g, e] : oneOf) ++from[g + 1u];
    from[0] = uint32_t(ones.size());
    for (size_t g = 1; g < 257; ++g) from[g] += from[g - 1];
    ones.resize(ones.size() + oneOf.size());
    std::array<uint32_t, 256> next;
    std::copy_n(from, next.size(), next.begin());
    for (const auto& [g, e] : oneOf) ones[next[g]++] = e;
    oneOf.clear();
  };
  auto add = [](TElemSPlan* e, const PlanGroupSums::Sum& x) {
    e->ZFakt += x.z;
    e->RFakt += x.r;
  };
  for (const PlanGroupSums::Sum& x : sums.inOrder()) {
    OfClient& o = ofClient[x.row];
    if (!o.made) make(o, sums.clients()[x.row]);
    for (uint32_t i = o.every; i < o.everyEnd; ++i) add(every[i], x);
    if (o.oneAt != kNoOnes)
      for (uint32_t i = oneFrom[o.oneAt + x.s], end = oneFrom[o.oneAt + x.s + 1u]; i < end; ++i) add(ones[i], x);
    for (uint32_t i = o.other; i < o.otherEnd; ++i)
      if ((*otherTakes[i])[x.s]) add(other[i], x);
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
  // Each manager, goods group, network and client once, in the order first
  // met: the row of a month's record found by its codes, not by a search.
  std::map<std::array<int32_t, 4>, size_t> rowOf;
  for (int i = 0; i < MCount; ++i) {
    for (const TRecSPlan& r : PlanRecords<TRecSPlan>(ReadPlanBytes(PlanMonthFile(PlanDir, PlanAddMonths(BDat, i))))) {
      if (!TakeForRep(r, SelMg3, SelGr3, NotMg3)) continue;
      const auto [at, fresh] = rowOf.try_emplace({r.MgCode(), r.GrCode(), r.NetCode(), r.KlCode()}, DinamRows.size());
      if (fresh) DinamRows.push_back(TRepSPlan::Create01(r.MgCode(), r.GrCode(), r.NetCode(), r.KlCode()));
      DinamRows[at->second].Plan[i] += r.ZPlan();
    }
  }
  Filters.BuildSets();
  RunRepDinam();
}

void TSalePlan::RunRepDinam() {
  clients_.Clear();
  // The rows a client's line of a goods group counts in, found once for
  // each client and group met, not at every line.
  std::unordered_map<int64_t, std::vector<uint32_t>> rowsOf;
  dinamWalks_ = 0;
  analyticsStorage().PlanSales(BDat, EDat, false, progress, [&](const Naklad_1& z, const Prihod_2& t) {
    const int32_t kod = z.kod();
    const int32_t mg = managerOf(kod), net = clients_.Of(kod).Net;
    const int m = MonthsBetweenYM(BDat, EncodeDateSafe(1, z.m(), z.g()));
    if (m < 0 || m >= MCount) return;
    const auto [at, fresh] = rowsOf.try_emplace((int64_t(kod) << 8) | int64_t(t.s()));
    if (fresh) {
      ++dinamWalks_;
      for (size_t i = 0; i < DinamRows.size(); ++i) {
        const TRepSPlan& row = DinamRows[i];
        if ((row.MgCode == 1000 || row.MgCode == mg) && (row.NetCode == 1000 || row.NetCode == net) &&
            groupMatches(row.GrCode, t.s()) && clients_.InGroup(kod, row.KlCode))
          at->second.push_back(uint32_t(i));
      }
    }
    for (const uint32_t i : at->second) DinamRows[i].Fakt[m] += t.kol() * t.cz();
  });
}

}  // namespace lmw::reports
