/*
 * Counts goods quantities of a period from the document store into a grid, and can copy a grid
 * into a printable report. Under one store lock the readers load the opening records and then add
 * documents to one row per goods code, while the amounts by client group gather in two side lists.
 * After that the rows are filtered and sorted, the groups found become columns, and the grid is
 * filled from both. The readers share the run's dates, account and row index, so they depend on
 * the order Work gives them.
 */
#include "reports/turnover/ObVedomGr.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/report/Report.h"
#include "reports/framework/RepConditions.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, hence a function at file scope. With
// templates linked from a static library, the resource path resolves only after this call.
static void initTurnoverTemplates() { Q_INIT_RESOURCE(turnover_templates); }

namespace lmw::reports {

namespace {

// Replaces an unticked client group in PGrup and RGrup. Group codes have to stay below it, since
// DopWork sorts the marker to the end and cuts it off there.
constexpr int32_t kDropped = 100000;

template <class Head>
bool obVedomGrCounts(const Head& z) {
  return z.n() > 0 && z.f1() && z.f2();
}

// A client without a group in the directory has its detail under group 0.
int32_t groupOf(int32_t kod) {
  const int32_t g = GrupOfKl(kod);
  return g < 0 ? 0 : g;
}

void addR48(double& f, double v) { f = R48(static_cast<long double>(f) + v); }

struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

}  // namespace

// One bit per goods group, eight to a byte: group 13 is bit 5 of byte 1. The range check keeps the
// index within the 26 bytes.
bool TObVedomGr::inSelGr(int gr) const {
  if (gr < 0 || gr > 207) return false;
  return (SetSelGr[size_t(gr / 8)] >> (gr % 8)) & 1;
}

// Names compare by their Windows-1251 codes, not alphabetically: "Ящик" (DF) comes before "арбуз"
// (E0), as capitals precede small Cyrillic letters.
bool TObVedomGr::StGRepCompXE(const TRepObVedGr& a, const TRepObVedGr& b) const {
  if (CBoxSortGr && a.Gr != b.Gr) return a.Gr < b.Gr;
  return cp::toCp1251(a.name) < cp::toCp1251(b.name);
}

// Returns an index because a pointer into the vector would not survive its growth. The goods code
// is keyed in whole hundredths, 12.34 as 1234, so tiny differences between doubles do not split a
// record.
int TObVedomGr::findIn(std::vector<TRecTK>& list, std::map<std::pair<int32_t, int64_t>, size_t>& index,
                       int32_t KlCode, double nn) {
  // Matched on both the goods code and the group: a goods code equal to a
  // group code never takes that group's detail.
  const auto key = std::make_pair(KlCode, static_cast<int64_t>(std::llround(nn * 100)));
  auto [it, fresh] = index.emplace(key, list.size());
  if (fresh) list.push_back(TRecTK::Create01(KlCode, nn));
  return int(it->second);
}

int TObVedomGr::FindP(int32_t KlCode, double nn) { return findIn(ListP, indexP_, KlCode, nn); }
int TObVedomGr::FindR(int32_t KlCode, double nn) { return findIn(ListR, indexR_, KlCode, nn); }

// Looks up without adding a record, unlike FindP; a pair with no movement gives 0. The key must be
// built exactly as in findIn.
double TObVedomGr::GetPCount(int32_t KlCode, double nn) const {
  auto it = indexP_.find({KlCode, static_cast<int64_t>(std::llround(nn * 100))});
  return it == indexP_.end() ? 0 : ListP[it->second].Count;
}

double TObVedomGr::GetRCount(int32_t KlCode, double nn) const {
  auto it = indexR_.find({KlCode, static_cast<int64_t>(std::llround(nn * 100))});
  return it == indexR_.end() ? 0 : ListR[it->second].Count;
}

// Creates the row when a goods code is first met. Rows are held by unique_ptr, so the returned
// reference and the pointers in byCode_ survive the growth of StGRep.
TRepObVedGr& TObVedomGr::rowOf(const Prihod_2& t) {
  auto it = byCode_.find(TruncInt32(t.nn()));
  if (it != byCode_.end()) return *it->second;
  StGRep.push_back(std::make_unique<TRepObVedGr>(TRepObVedGr::Create01(t)));
  byCode_[TruncInt32(t.nn())] = StGRep.back().get();
  return *StGRep.back();
}

void TObVedomGr::Work() {
  StGRep.clear();
  byCode_.clear();
  ListP.clear();
  ListR.clear();
  indexP_.clear();
  indexR_.clear();
  PGrup.clear();
  RGrup.clear();
  const TParamRec& p = ParamRec();
  SelSh = p.h;
  datb = EncodeDateSafe(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb));
  date = EncodeDateSafe(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge));
  SetSelGr.fill(0);
  for (int g : CheckedGoodsGroups)
    if (g >= 0 && g <= 207) SetSelGr[size_t(g / 8)] |= uint8_t(1u << (g % 8));
  try {
    // The guard gives the lock back also when a reader fails.
    FlatStoreLocker lock(FlatLockRead);
    // Has to run first: SetOst skips codes that already have a row, so after SetPr it would lose
    // the opening stock of goods with receipts.
    SetOst();
    SetPr();
    SetNk();
    // Over all accounts (-1) a transfer takes from one and gives to another, so it matters only
    // for a single account.
    if (SelSh != -1) SetDk();
  } catch (...) {
    StGRep.clear();
    byCode_.clear();
    throw;
  }
  DopWork();
  PrintGrid();
}

void TObVedomGr::SetOst() {
  OpenInitBaz(BaseDate);
  InitBazCloser closer;
  TInitBazCollect& c = *CurInitBaz();
  const int n = c.Count();
  for (int i = 0; i < n; ++i) {
    if (progress && i % 256 == 0) progress(1, n > 0 ? i * 100 / n : 0);
    Baz b;
    c.InitBzRec(i, b);
    const int32_t code = TruncInt32(b.model());
    // ReadKolSum is asked by goods and account, not by record, so a further record of the same
    // code must not add the balance again.
    if (byCode_.count(code)) continue;
    double kol = 0, zs = 0, us = 0;
    c.ReadKolSum(-1, SelSh, b.model(), kol, zs, us);
    StGRep.push_back(std::make_unique<TRepObVedGr>(TRepObVedGr::Create02(b)));
    TRepObVedGr& r = *StGRep.back();
    byCode_[code] = &r;
    addR48(r.OstB, kol);
  }
}

void TObVedomGr::SetPr() {
  if (progress) progress(2, 0);
  const FileTable& ft = fileTable();
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (!obVedomGrCounts(z) || (SelSh != -1 && z.h() != SelSh)) return;
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    if (BaseDate != 0 && datt < BaseDate) return;
    // The start day belongs to the period, the end day does not. For 01.03 to 01.04 a document of
    // 31.03 is a receipt, one of 28.02 goes into the opening balance and one of 01.04 is skipped.
    const bool inside = datt >= datb && datt < date;
    if (!inside && datt >= datb) return;
    const int32_t g = inside ? groupOf(z.k_p()) : 0;
    for (const Prihod_2& t : lines()) {
      TRepObVedGr& r = rowOf(t);
      addR48(inside ? r.PCount : r.OstB, t.kol());
      // Each line overwrites the description, so the last one read stays, and SetNk runs later
      // than this. The group set here serves the goods filter and the sort.
      r.name = t.name().left(120), r.name5 = t.name5().left(30), r.name7 = t.name7().left(10), r.Gr = t.s();
      if (inside && CBoxDivGr) addR48(ListP[size_t(FindP(g, t.nn()))].Count, t.kol());
    }
  });
}

void TObVedomGr::SetNk() {
  if (progress) progress(3, 0);
  const FileTable& ft = fileTable();
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (!obVedomGrCounts(z) || (SelSh != -1 && z.h() != SelSh)) return;
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    if (BaseDate != 0 && datt < BaseDate) return;
    const bool inside = datt >= datb && datt < date;
    if (!inside && datt >= datb) return;
    const int32_t g = inside ? groupOf(z.kod()) : 0;
    for (const Prihod_2& t : lines()) {
      TRepObVedGr& r = rowOf(t);
      if (inside)
        addR48(r.RCount, t.kol());
      else
        addR48(r.OstB, -t.kol());
      r.name = t.name().left(120), r.name5 = t.name5().left(30), r.name7 = t.name7().left(10), r.Gr = t.s();
      if (inside && CBoxDivGr) addR48(ListR[size_t(FindR(g, t.nn()))].Count, t.kol());
    }
  });
}

void TObVedomGr::SetDk() {
  if (progress) progress(4, 0);
  const FileTable& ft = fileTable();
  forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& z, auto lines) {
    if (!obVedomGrCounts(z) || z.hi() == z.hp() || (z.hi() != SelSh && z.hp() != SelSh)) return;
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    if (BaseDate != 0 && datt < BaseDate) return;
    const bool inside = datt >= datb && datt < date;
    if (!inside && datt >= datb) return;
    const bool in = z.hp() == SelSh;
    // Transfers enter the totals but no client group, so the split columns need not add up to the
    // total beside them.
    for (const Prihod_2& t : lines()) {
      TRepObVedGr& r = rowOf(t);
      if (inside)
        addR48(in ? r.PCount : r.RCount, t.kol());
      else
        addR48(r.OstB, in ? t.kol() : -t.kol());
    }
  });
}

void TObVedomGr::DopWork() {
  bool anyGroup = false;
  for (uint8_t b : SetSelGr) anyGroup = anyGroup || b;
  std::vector<std::unique_ptr<TRepObVedGr>> kept;
  kept.reserve(StGRep.size());
  for (auto& r : StGRep) {
    // No ticked group means no restriction. A row goes only when all three figures are 0: goods
    // with 5 received and 5 sold stay, although they may end at 0.
    if (anyGroup && !inSelGr(r->Gr)) continue;
    if (r->OstB == 0 && r->PCount == 0 && r->RCount == 0) continue;
    kept.push_back(std::move(r));
  }
  std::stable_sort(kept.begin(), kept.end(), [this](const auto& a, const auto& b) { return StGRepCompXE(*a, *b); });
  StGRep = std::move(kept);
  byCode_.clear();
  auto distinct = [](const std::vector<TRecTK>& list) {
    std::vector<int32_t> out;
    std::set<int32_t> seen;
    for (const TRecTK& t : list)
      if (seen.insert(t.KlCode).second) out.push_back(t.KlCode);
    return out;
  };
  PGrup = distinct(ListP);
  RGrup = distinct(ListR);
  const bool anyChecked = std::any_of(ClientGroups.begin(), ClientGroups.end(), [](const auto& g) { return g.second; });
  if (anyChecked) {
    std::set<int32_t> unchecked;
    // Only listed groups can be dropped, and only once some group is ticked. With 3 ticked and 5
    // unticked, found groups 5, 0, 3 become 100000, 0, 3, then sort and shrink to 0, 3.
    for (const auto& [code, on] : ClientGroups)
      if (!on) unchecked.insert(code);
    for (std::vector<int32_t>* a : {&PGrup, &RGrup})
      for (int32_t& g : *a)
        if (unchecked.count(g)) g = kDropped;
  }
  for (std::vector<int32_t>* a : {&PGrup, &RGrup}) {
    std::sort(a->begin(), a->end());
    while (!a->empty() && a->back() == kDropped) a->pop_back();
  }
}

void TObVedomGr::PrintGrid() {
  const int np = CBoxDivGr ? int(PGrup.size()) : 0, nr = CBoxDivGr ? int(RGrup.size()) : 0;
  const int n = int(StGRep.size());
  StGrid.clear();
  StGrid.resize(n + 1, 8 + np + nr);
  StGrid.fixedRows = n + 1 >= 2 ? 1 : 0;
  StGrid.widthsPx.assign(size_t(StGrid.cols), 80);
  StGrid.setWidth(0, 50);
  StGrid.setWidth(1, 200);
  // Each split follows its total: with np = 2 and nr = 3 there are 13 columns, receipts at 5,
  // expense at 8 and the closing balance at 12.
  const int P = 5, R = CBoxDivGr ? P + np + 1 : 6, E = CBoxDivGr ? R + nr + 1 : 7;
  auto shortDate = [](TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); };
  StGrid.cell(0, 0) = QStringLiteral("N");
  StGrid.cell(1, 0) = QStringLiteral("Наименование товара");
  StGrid.cell(2, 0) = QStringLiteral("Код товара");
  StGrid.cell(3, 0) = QStringLiteral("Ед.изм.");
  StGrid.cell(4, 0) = QStringLiteral("Остаток на ") + shortDate(datb);
  StGrid.cell(P, 0) = QStringLiteral("Приход");
  StGrid.cell(R, 0) = QStringLiteral("Расход");
  StGrid.cell(E, 0) = QStringLiteral("Остаток на ") + shortDate(date);
  for (int i = 0; i < np; ++i) StGrid.cell(P + 1 + i, 0) = QStringLiteral("в т.ч. ") + NameKl(PGrup[size_t(i)], false);
  for (int i = 0; i < nr; ++i) StGrid.cell(R + 1 + i, 0) = QStringLiteral("в т.ч. ") + NameKl(RGrup[size_t(i)], false);
  const uint8_t dig = uint8_t(globals().DigitsKol);
  auto q = [dig](double v) { return FmtKolZero(10, dig, QString(), v); };
  for (int i = 0; i < n; ++i) {
    if (progress && i % 256 == 0) progress(5, i * 100 / n);
    const TRepObVedGr& r = *StGRep[size_t(i)];
    const int row = i + 1;
    StGrid.cell(0, row) = QString::number(row);
    StGrid.cell(1, row) = TrimStrMode(r.name, 5);
    StGrid.cell(2, row) = QLatin1Char('\'') + r.name5;
    StGrid.cell(3, row) = r.name7;
    StGrid.cell(4, row) = q(r.OstB);
    StGrid.cell(P, row) = q(r.PCount);
    StGrid.cell(R, row) = q(r.RCount);
    StGrid.cell(E, row) = q(R48(static_cast<long double>(r.OstB) + r.PCount - r.RCount));
    for (int k = 0; k < np; ++k) StGrid.cell(P + 1 + k, row) = q(GetPCount(PGrup[size_t(k)], r.nn));
    for (int k = 0; k < nr; ++k) StGrid.cell(R + 1 + k, row) = q(GetRCount(RGrup[size_t(k)], r.nn));
  }
}

std::unique_ptr<report::Report> BuildGridReport(const RepGrid& grid, const QString& heading, bool landscape,
                                                QString* error) {
  initTurnoverTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(QStringLiteral(":/reports/turnover/templates/FRGrid.lrx"));
  } catch (const report::TemplateError& e) {
    if (error) *error = e.text();
    return nullptr;
  }
  r->addDataSet({QStringLiteral("DataSetZag"), 1, [heading](int, const QString& f, QVariant& v) {
                   if (f == QLatin1String("rep_zag")) v = heading;
                 }});
  // The cross view is the grid as it stands, its header row included.
  const RepGrid g = grid;
  // The handler holds its own copy of the grid, so the report can outlive the caller's. It has to
  // be set before prepare; the cross view counts from 1, the grid from 0.
  r->onBeforePrint = [g](report::Object& o) {
    if (o.kind != report::ObjectKind::Cross || !o.cross) return;
    for (int c = 0; c < g.cols; ++c)
      for (int row = 0; row < g.rows; ++row) o.cross->addValue(row + 1, c + 1, g.cell(c, row));
  };
  r->page(0).orientation = landscape ? printer::Orientation::Landscape : printer::Orientation::Portrait;
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

}  // namespace lmw::reports
