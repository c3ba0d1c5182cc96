/*
 * Sets the payments due to suppliers in a month against those made, and answers the grids'
 * questions about sums, differences and states. Every amount is added at once to four cells of
 * ListRep, so totals are read and not computed. LoadSuppliers comes first and RunWork after it,
 * because Rows points into ListKl. Both go through analyticsStorage, whose SQL side calls back
 * LoadSuppliersSQL and WorkSQL.
 */
#include "reports/analytics/planfact/PstPlanFakt.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientLookups.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

namespace {

// Supplier 1205 on the 7th gives "1205=7", all suppliers on that day "-1=7", and the supplier's
// month "1205=0".
QString key(int32_t code, int day) { return QString::number(code) + QLatin1Char('=') + QString::number(day); }

// The zero test of the sums' difference.
bool zeroDiff(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

}  // namespace

TRepPstPlanFakt::TRepPstPlanFakt() : ItogKl(TKlElem::CreateIt()) {}

int TRepPstPlanFakt::DaysInMonth() const { return QDate(Year, Month, 1).daysInMonth(); }

// Refilling ListKl leaves the pointers in Rows stale, so RunWork must follow before Rows is read
// again.
bool TRepPstPlanFakt::LoadSuppliers() {
  ListKl.clear();
  Groups.clear();
  DefGr = 101;
  return analyticsStorage().Suppliers(*this);
}

bool TRepPstPlanFakt::RunWork(int32_t year, int32_t month, int32_t group) {
  Year = year;
  Month = month;
  SelGr = group;
  SelDatIt = fromQDate(QDate(year, month, 1));
  Rows.clear();
  // A card's group is its GrKod; its hh is its own record number.
  for (const TKlElem& e : ListKl)
    if (e.kl.GrKod() == SelGr && !e.kl.name().trimmed().isEmpty()) Rows.push_back(&e);
  // By name; suppliers of one name are all kept.
  std::stable_sort(Rows.begin(), Rows.end(),
                   [](const TKlElem* a, const TKlElem* b) { return a->kl.name() < b->kl.name(); });
  // The totals row joins after the sort, so it stays last whatever its name. Rows points to the
  // member itself, which ties it to this object's lifetime.
  ItogKl.kl.setGrKod(SelGr);
  Rows.push_back(&ItogKl);
  ListRep.clear();
  return analyticsStorage().SupplierPayments(*this);
}

// Creates the cell on first use and otherwise returns the one already holding sums. Month cells,
// with day 0, get a zero date because they stand for no single day.
TRecPrhPF& TRepPstPlanFakt::entry(int32_t code, int day, TDateTime d) {
  auto [it, fresh] = ListRep.try_emplace(key(code, day));
  if (fresh) it->second = TRecPrhPF::CreateNew(day ? d : 0, code, 0, 0);
  return it->second;
}

// A payment of 500 to supplier 1205 due on the 7th adds 500 to "1205=7", "-1=7", "1205=0" and
// "-1=0". Only the day is taken from the date, so the date must lie in the selected month.
void TRepPstPlanFakt::addPlan(int32_t code, TDateTime d, double sum) {
  const int day = toQDate(d).day();
  for (auto [c, dd] : {std::pair{code, day}, {-1, day}, {code, 0}, {-1, 0}}) entry(c, dd, d).SumPlan += sum;
}

void TRepPstPlanFakt::addFakt(int32_t code, TDateTime d, double sum) {
  const int day = toQDate(d).day();
  for (auto [c, dd] : {std::pair{code, day}, {-1, day}, {code, 0}, {-1, 0}}) entry(c, dd, d).SumFakt += sum;
}

// Looks up without creating, so reading an empty cell does not make ListRep grow; callers take
// null as zero sums.
const TRecPrhPF* TRepPstPlanFakt::find(int32_t code, int day) const {
  auto it = ListRep.find(key(code, day));
  return it == ListRep.end() ? nullptr : &it->second;
}

double TRepPstPlanFakt::GetSum(int32_t code, int day, bool plan) const {
  // A day beyond the end of the month reads the month's total: in a 30-day month, day 31 is
  // answered from day 0.
  if (day > DaysInMonth()) day = 0;
  const TRecPrhPF* e = find(code, day);
  return e ? (plan ? e->SumPlan : e->SumFakt) : 0.0;
}

double TRepPstPlanFakt::GetDelta(int32_t code, int day) const {
  const TRecPrhPF* e = find(code, day);
  return e ? e->SumPlan - e->SumFakt : 0.0;
}

int TRepPstPlanFakt::GetState(int32_t code, int day) const {
  const TRecPrhPF* e = find(code, day);
  const double p = e ? e->SumPlan : 0, f = e ? e->SumFakt : 0;
  // Equality within the tolerance is tested before the comparisons, so a rounding remnant does not
  // count as debt: 0.1 + 0.2 against 0.3 gives state 3. Both sums must be nonzero, so a cell with
  // nothing due or paid falls through to 0.
  if (p != 0 && f != 0 && zeroDiff(p, f)) return 3;
  if (p > f) return 1;
  if (p < f) return 2;
  return 0;
}

QString TRepPstPlanFakt::Thousands(double x) { return FmtKolNZero(6, 0, QString(), false, x / 1000.0); }

void TRepPstPlanFakt::LoadSuppliersSQL() {
  auto& dm = DataModClients();
  std::map<QString, TKlElem> all;
  dm.SelectListKlient(2, all);
  std::map<int32_t, QString> groups;
  for (auto& [k, e] : all) {
    const int32_t gr = e.kl.GrKod();
    // The map orders the groups by code and keeps the first name put in for a code; later ones for
    // the same code change nothing.
    if (gr > 0 && gr <= 1000) groups.emplace(gr, NameKl(gr, false));
    if (globals().UseTreeK && IsGrupKl(e.kl.kod())) groups.emplace(e.kl.kod(), e.kl.name());
    // If the default supplier is not among the cards, DefGr keeps the 101 set by LoadSuppliers.
    if (e.kl.kod() == globals().DefKodPst) DefGr = gr;
    ListKl.push_back(e);
  }
  for (auto& [code, name] : groups) Groups.emplace_back(code, name);
}

void TRepPstPlanFakt::WorkSQL() {
  // The first day of the next month; addMonths also carries December over into January of the next
  // year.
  const TDateTime datE = fromQDate(QDate(Year, Month, 1).addMonths(1));
  const KlCondOnce inGroup = KlCondOnce::group(SelGr);  // a supplier's receipts and payments come many times
  forEachRow(DataModJournals().SelectRepPrhPayDat(SelDatIt, datE), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    const TDateTime pay = datePart(z.ptime());
    if (EncodeDateSafe(z.d(), z.m(), z.g()) == pay) return;  // paid on receipt: nothing deferred
    const double sum = TDmDocs::FieldsToCz(q);
    // Receipts of other groups and those with a zero or negative sum are left out of the plan;
    // payments are filtered the same way below.
    if (inGroup(z.k_p()) && sum > 0) addPlan(z.k_p(), pay, sum);
  });
  forEachRow(DataModReports().SelectRepBalansNoBuf(SelDatIt, datE, 1000, -1, -1), nullptr,
             [&](const fb::Query& q) {
               TAccountRec b;
               TDmMoney::FieldsToBalans(q, b);
               if (inGroup(b.KodP()) && b.Sum() > 0)
                 addFakt(b.KodP(), EncodeDateSafe(b.d(), b.m(), b.g()), b.Sum());
             });
}

// The SQL side passes the work back to the report's own queries and answers true, which
// LoadSuppliers and RunWork return to their caller.
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::Suppliers(TRepPstPlanFakt& r) {
  r.LoadSuppliersSQL();
  return true;
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::SupplierPayments(TRepPstPlanFakt& r) {
  r.WorkSQL();
  return true;
}

}  // namespace lmw::reports
