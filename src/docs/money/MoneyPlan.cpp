/*
 * Compares planned with actual money operations: a calendar by day, item grids for one calendar
 * cell, an expense table by client group and month, and a printed journal. The calendar is built
 * first, and its items, marked with a kind from 2 to 5, then feed the grids; old debts are taken
 * from the full list, since they lie before the chosen day. Plan and fact are told apart by the
 * account an operation touches. The day's proposed income is worked out separately from the file
 * store.
 */
#include "docs/money/MoneyPlan.h"

#include <QDate>
#include <cmath>
#include <set>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::money {

// A day not found gives 0, the same as the first row, so the caller has to check the period before
// using the index.
int PlanCalendar::GetRepIndex(TDateTime d) const {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].D == datePart(d)) return static_cast<int>(i);
  return 0;
}

// The running total includes day d itself.
double PlanCalendar::RPlanIt(TDateTime d) const {
  double s = 0;
  for (const TRepFut& r : rows)
    if (r.D <= d) s += r.RPlan;
  return s;
}

double PlanCalendar::RFaktIt(TDateTime d) const {
  double s = 0;
  for (const TRepFut& r : rows)
    if (r.D <= d) s += r.RFakt;
  return s;
}

namespace {

// The kind lands in C, which the grids later select by, and ind keeps the operation's position in
// the source list. The organisation code is passed one higher than the operation holds it.
TRepFutItems itemOf(const TAccElem& e, int kind, int32_t code, const QString& name, int ind) {
  return TRepFutItems::Create01(e.Dat, kind, code, name, e.bl.Sum(), e.bl.Coment(), e.bl.org_code() + 1, e.NOrg,
                                e.FlagAvans(), e.FlagOk(), ind, e.bl.DocNom());
}

// Equal keys: a later item goes after the run unless an item of the same
// client name is in it, before which it goes.
template <class Key>
void insertItem(std::vector<TRepFutItems>& v, TRepFutItems it, Key key) {
  // Both searches need the vector already sorted by this key, so one vector has to be filled with
  // the same key throughout. Inserting anywhere between lo and hi keeps that order.
  auto lo = std::lower_bound(v.begin(), v.end(), it,
                             [&](const TRepFutItems& a, const TRepFutItems& b) { return key(a) < key(b); });
  auto hi = std::upper_bound(lo, v.end(), it,
                             [&](const TRepFutItems& a, const TRepFutItems& b) { return key(a) < key(b); });
  auto at = hi;
  for (auto p = lo; p != hi; ++p)
    if (p->KlName == it.KlName) {
      at = p;
      break;
    }
  v.insert(at, std::move(it));
}

auto bySort = [](const TRepFutItems& a) { return a.StSort; };
auto byOrg = [](const TRepFutItems& a) { return a.OrgName; };

// Adds a subtotal after each run of equal OrgCode and a grand total at the end, so rows of one
// organisation have to be adjacent. Sums 10 and 20 of one organisation and 5 of the next become
// 10, 20, 30, 5, 5, 35. An empty grid stays empty, without a zero total.
void addTotals(std::vector<TRepFutItems>& v) {
  if (v.empty()) return;
  std::vector<TRepFutItems> out;
  double all = 0, org = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    out.push_back(v[i]);
    org += v[i].Sum;
    all += v[i].Sum;
    if (i + 1 == v.size() || v[i + 1].OrgCode != v[i].OrgCode) {
      TRepFutItems t = TRepFutItems::Create01(v[i].D, v[i].C, 0, QStringLiteral("Итого ") + v[i].OrgName, org,
                                              QString(), v[i].OrgCode, QString(), false, false, -1, 0);
      // The key has the form of a three-digit code and a rank: code 7 gives "007=2*Itog*". Nothing
      // is sorted again here; the rows already stand in their places.
      t.StSort = QString::number(std::abs(v[i].OrgCode)).rightJustified(3, QLatin1Char('0')) +
                 QStringLiteral("=2*Itog*");
      out.push_back(t);
      org = 0;
    }
  }
  TRepFutItems g = TRepFutItems::Create01(v.back().D, v.back().C, 0, QStringLiteral("Итого"), all, QString(), 0,
                                          QString(), false, false, -1, 0);
  g.StSort = QStringLiteral("999=3*Itog*");
  out.push_back(g);
  v.swap(out);
}

}  // namespace

PlanCalendar RunRep(const TAccList& list, TDateTime B, TDateTime E, int32_t ShPlan, int32_t ShFakt) {
  PlanCalendar c;
  B = datePart(B), E = datePart(E);
  for (TDateTime d = B; d < E; d += 1) c.rows.push_back(TRepFut::Create01(d));
  for (size_t i = 0; i < list.size(); ++i) {
    const TAccElem& e = list[i];
    // This filter has to precede GetRepIndex, whose 0 for an unknown day would book the sum on the
    // first row. It also keeps rows[0] untouched when the period is empty and there are no rows.
    if (e.Dat < B || e.Dat >= E) continue;
    TRepFut& r = c.rows[size_t(c.GetRepIndex(e.Dat))];
    const TAccountRec& b = e.bl;
    const int ind = static_cast<int>(i);
    // Kinds: 2 planned income, 3 actual income, 4 planned expense, 5 actual expense. The four
    // tests are independent, so a transfer between the two accounts is entered once for each side.
    if (b.KodP() == ShPlan) r.PPlan += b.Sum(), c.items.push_back(itemOf(e, 2, b.KodI(), b.NameI(), ind));
    if (b.KodI() == ShPlan) r.RPlan += b.Sum(), c.items.push_back(itemOf(e, 4, b.KodP(), b.NameP(), ind));
    if (b.KodP() == ShFakt) r.PFakt += b.Sum(), c.items.push_back(itemOf(e, 3, b.KodI(), b.NameI(), ind));
    if (b.KodI() == ShFakt) r.RFakt += b.Sum(), c.items.push_back(itemOf(e, 5, b.KodP(), b.NameP(), ind));
  }
  return c;
}

PlanItemGrids RunRepItems(const PlanCalendar& cal, const TAccList& list, TDateTime D, int col,
                          int32_t ShPlan, int32_t ShFakt) {
  PlanItemGrids g;
  int F, P;
  // Either column of a pair opens the same grids: F is the kind of the facts, P that of the plans.
  if (col == 2 || col == 3)
    F = 3, P = 2;
  else if (col == 4 || col == 5)
    F = 5, P = 4;
  else
    return g;
  D = datePart(D);
  for (const TRepFutItems& it : cal.items) {
    if (it.D != D) continue;
    if (it.C == F) {
      insertItem(g.fakt, it, byOrg);
      g.delta.push_back(it);
    } else if (it.C == P) {
      insertItem(g.plan, it, bySort);
      // Plans enter the delta with the sign turned, so plain addition per client yields fact minus
      // plan.
      TRepFutItems neg = it;
      neg.Sum = -neg.Sum;
      g.delta.push_back(neg);
    }
  }
  // Fact minus plan per client.
  for (size_t i = 0; i < g.delta.size(); ++i)
    for (size_t k = i + 1; k < g.delta.size(); ++k)
      if (g.delta[k].KlCode == g.delta[i].KlCode) {
        // The client's first item collects the sum and the later ones are zeroed, so they add
        // nothing when their own turn comes. Fact 100, plan -70 and fact 20 become 50, 0, 0, and
        // the zeros are dropped below.
        g.delta[i].Sum += g.delta[k].Sum;
        g.delta[k].Sum = 0;
      }
  std::vector<TRepFutItems> merged;
  for (TRepFutItems& it : g.delta) {
    // This also removes clients whose facts match their plans exactly.
    if (std::fabs(it.Sum) < 1e-7) continue;
    // The row now stands for the client's total, so the note of a single operation is cleared.
    it.Prim.clear();
    insertItem(merged, it, byOrg);
  }
  g.delta.swap(merged);
  // Old debts: planned expenses before D not paid by facts linked to them.
  // The facts' sums by the planned operation they pay, gathered in one pass
  // in list order (so each sum adds up as it would per plan); only the
  // planned items are built.
  std::unordered_map<int32_t, double> paidBy;
  for (size_t k = 0; k < list.size(); ++k)
    if (list.Dat(k) < D && list.KodI(k) == ShFakt) paidBy[list.Rec(k).DocNom()] += list.Sum(k);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list.Dat(i) >= D || list.KodI(i) != ShPlan) continue;
    const TAccElem p = list[i];
    const auto paidIt = paidBy.find(p.bl.n());
    const double paid = paidIt == paidBy.end() ? 0 : paidIt->second;
    // Differences up to 0.99 count as paid: a plan of 1000 with 999.50 paid is skipped, one with
    // 400 paid is listed at 600. An overpaid plan is listed too, with a negative sum.
    if (std::fabs(p.bl.Sum() - paid) > 0.99) {
      TRepFutItems it = itemOf(p, 4, p.bl.KodP(), p.bl.NameP(), static_cast<int>(i));
      it.Sum = p.bl.Sum() - paid;
      insertItem(g.oldDebt, it, bySort);
    }
  }
  // Only the plan and old debt grids get total rows; fact and delta stay bare.
  addTotals(g.plan);
  addTotals(g.oldDebt);
  return g;
}

double GetSumPlus(TDateTime X) {
  X = datePart(X);
  double result = 0;
  std::set<int32_t> docs;
  // One read lock covers headers, lines and money, so the three files are seen in a matching
  // state.
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> lines(fileTable().nt_a);
  if (!hz.tryOpen()) return 0;
  const bool haveLines = lines.tryOpen();
  const qint64 n = hz.count();
  for (qint64 i = 0; i < n; ++i) {
    const Naklad_1 h = hz.read(i);
    if (h.n() <= 0 || !h.f1() || !h.f2()) continue;
    // The due day is the invoice date plus the client's credit days: an invoice of the 1st with 14
    // days falls due on the 15th.
    if (EncodeDateSafe(h.d(), h.m(), h.g()) + KlientDir().DayOnCredKl(h.kod()) != X) continue;
    // A document's lines are the records bp + 1 to ep: bp 10 and ep 13 mean records 11, 12 and 13.
    // The bound by the file's count stops a range that runs past its end.
    double sum = 0;
    if (haveLines)
      for (qint64 k = h.bp() + 1; k <= h.ep() && k < lines.count(); ++k) {
        const Prihod_2 l = lines.read(k);
        sum += l.kol() * l.czg();
      }
    // Only invoices with a positive sum are remembered, so payments on the others are not deducted
    // below.
    if (sum > 0) {
      result += sum;
      docs.insert(h.n());
    }
  }
  hz.close();
  if (haveLines) lines.close();
  TypedFile<TAccountRec> money(fileTable().balans);
  if (money.tryOpen()) {
    const qint64 m = money.count();
    for (qint64 i = 0; i < m; ++i) {
      const TAccountRec r = money.read(i);
      // Every positive payment on a remembered invoice is deducted, whatever its date or payer, so
      // overpaid invoices can bring the result below zero.
      if (r.n() > 0 && r.Sum() > 0 && docs.count(r.DNom())) result -= r.Sum();
    }
    money.close();
  }
  return result;
}

int ExpenseTable::Days() const { return QDate(Year, Month, 1).daysInMonth(); }

TDateTime ExpenseTable::DayDate(int day) const {
  const QDate q(Year, Month, day);
  return q.isValid() ? fromQDate(q) : EmptyDate;
}

namespace {
// The table's cells run over the whole list: the items' own fields are
// read, no element built.
bool matches(const ExpenseTable& t, size_t i, int32_t code, TDateTime day) {
  const TAccList& l = *t.list;
  // An empty date stands for the whole month. DayDate gives it for a day the month lacks, so RSum
  // and RCode called with day 32 return the figures of the month.
  if (day == EmptyDate) {
    const QDate q = toQDate(l.Dat(i));
    if (q.year() != t.Year || q.month() != t.Month) return false;
  } else if (l.Dat(i) != day) {
    return false;
  }
  // Code -1 selects all receivers belonging to the table's group.
  if (code == -1) return KlientDir().GrupKl(l.KodP(i)) == t.Group;
  return l.KodP(i) == code;
}
}  // namespace

double ExpenseTable::RSum(int32_t code, int day, bool plan) const {
  const TDateTime dd = DayDate(day);
  double s = 0;
  const TAccList& l = *list;
  for (size_t i = 0; i < l.size(); ++i)
    if (matches(*this, i, code, dd) && l.KodI(i) == (plan ? ShP : ShF)) s += l.Sum(i);
  return s;
}

// Plan minus fact accumulated from the first of the month through the given day. A plan of 100 on
// the 1st and a fact of 30 on the 2nd give 100 for day 1 and 70 for day 2. There is no whole-month
// case here, so the day has to exist in the month.
double ExpenseTable::ItDeltaSum(int32_t code, int day) const {
  const TDateTime first = fromQDate(QDate(Year, Month, 1)), last = DayDate(day);
  double s = 0;
  const TAccList& l = *list;
  for (size_t i = 0; i < l.size(); ++i) {
    if (l.Dat(i) < first || l.Dat(i) > last) continue;
    if (code == -1 ? KlientDir().GrupKl(l.KodP(i)) != Group : l.KodP(i) != code) continue;
    if (l.KodI(i) == ShP) s += l.Sum(i);
    if (l.KodI(i) == ShF) s -= l.Sum(i);
  }
  return s;
}

int ExpenseTable::RCode(int32_t code, int day) const {
  const TDateTime dd = DayDate(day);
  double plan = 0, fact = 0;
  const TAccList& l = *list;
  for (size_t i = 0; i < l.size(); ++i) {
    if (!matches(*this, i, code, dd)) continue;
    if (l.KodI(i) == ShP)
      plan += l.Sum(i);
    else if (l.KodI(i) == ShF)
      fact += l.Sum(i);
  }
  int r = plan > fact ? 1 : (plan < fact ? 2 : 0);
  // Sums that differ only by floating-point noise would come out as 1 or 2; this turns them into
  // 3, "plan met". Code 0 is left for equal sums that are both zero, as in an empty cell.
  if (plan != 0 && fact != 0 && std::fabs(plan - fact) < 1e-7) r = 3;
  return r;
}

// Unlike in the calendar, the end date is included. The shared report file is closed before the
// path is returned, so the caller can open it at once.
QString WorkPrnPlan(const TAccList& list, const QString& name, TDateTime datB, TDateTime datE,
                    bool acType, int acTypeCode) {
  const QString path = fs::joinPath(globals().DirTemp, QStringLiteral("\\accountf-") + name + QStringLiteral(".txt"));
  auto rj = [](const QString& s, int w) { return s.rightJustified(w, QLatin1Char(' ')); };
  auto num = [](double x) { return FmtNumPoint(10, 2, x); };
  TextReportFile& f = RepTextFile();
  f.assign(path);
  f.rewrite();
  f.writeLine(LogStampOperator(0));
  f.writeLine(QStringLiteral(" Журнал плановых операций с деньгами  с ") + DateToShortStr(datB) +
              QStringLiteral(" по ") + DateToShortStr(datE) + QLatin1Char('.'));
  f.writeLine();
  f.writeLine(rj(QStringLiteral("NN"), 5) + rj(QStringLiteral("Дата"), 9) + rj(QStringLiteral("Получил"), 21) +
              rj(QStringLiteral("Сдал"), 21) + rj(QStringLiteral("Сумма"), 10) + rj(QStringLiteral("Доп.сумма"), 10) +
              rj(QStringLiteral("Доп.единица"), 12));
  f.writeLine();
  int nn = 0;
  double s = 0, sb = 0;
  for (const TAccElem& e : list) {
    // The period includes its first day.
    if (e.Dat < datePart(datB) || e.Dat > datePart(datE)) continue;
    if (acType && e.bl.CodeB() != acTypeCode) continue;
    ++nn;
    s += e.bl.Sum();
    sb += e.bl.SumB();
    // Names are cut to 20 characters in columns of 21, which leaves a blank between neighbours.
    f.writeLine(rj(QString::number(nn), 5) + rj(DateToShortStr(e.Dat), 9) + rj(e.bl.NameP().left(20), 21) +
                rj(e.bl.NameI().left(20), 21) + num(e.bl.Sum()) + num(e.bl.SumB()) +
                rj(PayTypeName(e.bl.CodeB()).left(11).leftJustified(11, QLatin1Char(' ')), 12));
  }
  f.writeLine();
  // The width 56 is 5 + 9 + 21 + 21, so the total stands under the sum column. The additional sums
  // are totalled only when a single payment type is chosen, since otherwise they are in different
  // units.
  f.writeLine(rj(QStringLiteral("Итого : "), 56) + num(s) + (acType ? num(sb) : QString()));
  f.writeLine();
  f.writeLine();
  f.close();
  return path;
}

}  // namespace lmw::money
