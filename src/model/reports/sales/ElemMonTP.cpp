/*
 * Turns an agent's counters and sums into percentages and balances on request. Nothing derived is
 * stored, so the getters follow the fields as they change, and each division answers 0 when its
 * divisor is zero. Visit rows are built in layers: a fuller factory calls a plainer one and adds
 * its own fields, and the client card is read only from CreateWithName up.
 */
#include "model/reports/sales/ElemMonTP.h"

#include <QStringList>
#include <cmath>

#include "base/text/StrUtils.h"
#include "model/clients/KlientCard.h"

namespace lmw {

namespace {

constexpr int kElemMonTPText = 255;

// A divisor within kRowZero of zero on either side counts as zero. Beyond that the sign is kept,
// so a negative plan gives a negative percentage for positive sales.
double ratio(double x, double y) { return std::fabs(y) <= kRowZero ? 0.0 : x / y; }
double pct(double x, double y) { return ratio(x * 100, y); }
// Counts times 100 in 64 bits: a large count never wraps into a negative
// percentage.
double countPct(int32_t n, int32_t of) { return of == 0 ? 0.0 : static_cast<double>(int64_t(n) * 100) / of; }
// Sales per unit of weight to the nearest whole (halves to even), less 130.
double balans(double sum, double weight) {
  // Sales of 525 over a weight of 2 give 262.5, rounded to 262, and the result is 132. A zero
  // weight gives 0, not -130.
  return std::fabs(weight) <= kRowZero ? 0.0 : std::nearbyint(sum / weight) - 130;
}
// Empty parts are kept, so a doubled blank makes an empty word and shifts the later ones, which
// GetTeam and GetName pick by position.
QStringList words(const QString& s) { return s.split(QLatin1Char(' ')); }

}  // namespace

TElemMonTP TElemMonTP::CreateNew(const QString& NewNameTP, const QString& NewDirTP) {
  TElemMonTP r;
  r.NameTP = NewNameTP.left(kElemMonTPText);
  r.DirTP = NewDirTP.left(kElemMonTPText);
  // With these starting values the forecast percentage equals the plan percentage and the day plan
  // is the whole PlanSum, until the caller sets real ones.
  r.KWork = 1.0;
  r.DayWorkCount = 1;
  return r;
}

double TElemMonTP::WorkProc() const { return countPct(ZCount, PathCount); }
double TElemMonTP::WorkProcKl() const { return countPct(ZCount, KlCount); }
double TElemMonTP::PlanProc() const { return pct(FactSum, PlanSum); }
double TElemMonTP::PlanProcDelta() const { return pct(FactDelta, PlanDelta); }
// A forecast factor of 0 gives 0 like a zero plan.
double TElemMonTP::PredProc() const { return pct(FactSum, KWork * PlanSum); }
double TElemMonTP::PredProcDelta() const { return pct(FactDelta, KWork * PlanDelta); }
double TElemMonTP::DolgProc() const { return pct(OldDolg, PlanSum); }
double TElemMonTP::DolgProc1() const { return pct(OldDolg1, PlanSum); }
double TElemMonTP::DayPlan() const { return DayWorkCount == 0 ? 0.0 : PlanSum / DayWorkCount; }
double TElemMonTP::DayPlanProc() const { return pct(DayFactSum, DayPlan()); }
// The change relative to OldDolg1: 150 against 100 gives 50, and a smaller OldDolg gives a
// negative figure.
double TElemMonTP::OldDolgProc() const { return pct(OldDolg - OldDolg1, OldDolg1); }
double TElemMonTP::GetBalans() const { return balans(FactSum, ItGrav); }
double TElemMonTP::GetDayBalans() const { return balans(DayFactSum, DayItGrav); }

QString TElemMonTP::GetTeam() const {
  const QStringList w = words(NameTP);
  return w.size() >= 2 ? w[0] + QLatin1Char(' ') + w[1] : w.value(0);
}

// Three words give the third, four or more give the third and fourth with the rest dropped, and
// fewer give an empty string.
QString TElemMonTP::GetName() const {
  const QStringList w = words(NameTP);
  if (w.size() == 3) return w[2];
  return w.size() >= 4 ? w[2] + QLatin1Char(' ') + w[3] : QString();
}

// Day is an index into arrays of 1..31, so it must be a day of the month.
QString NoGPSDaySt(const TElemMonTP& Item, int32_t Day) {
  return Item.GpsByDay[Day] == 0 && Item.VisitsByDay[Day] > 0 ? QStringLiteral("Нет") : QString();
}

// Asks the same function that writes the day's mark, so the count cannot disagree with the marks.
int32_t NoGPSDayCount(const TElemMonTP& Item) {
  int32_t n = 0;
  for (int d = 1; d <= 31; ++d)
    if (!NoGPSDaySt(Item, d).isEmpty()) ++n;
  return n;
}

TElemWorkTP TElemWorkTP::Create(const TRecWorkTP& NewRec) {
  TElemWorkTP r;
  r.Rec = NewRec;
  return r;
}

TElemWorkTP TElemWorkTP::Create(int32_t NewCodeKl, TDateTime NewDat, int32_t NewStatus) {
  return Create(TRecWorkTP{NewCodeKl, NewDat, NewStatus, QString()});
}

TElemWorkTP TElemWorkTP::CreateWithName(int32_t NewCodeKl, TDateTime NewDat, int32_t NewStatus,
                                        const QString& NewDirName, TDateTime NewDatGPS, const QString& NewInfo) {
  // The folder name is cut here because Create stores the record as it is given.
  TElemWorkTP r = Create(TRecWorkTP{NewCodeKl, NewDat, NewStatus, NewDirName.left(kElemMonTPText)});
  r.Info = NewInfo.left(kElemMonTPText);
  r.DatGPS = NewDatGPS;
  // One directory lookup serves the name, the address and the group.
  const Pk card = AttrKS(NewCodeKl);
  r.NameKl = TrimCtl(card.name());
  r.AdresKl = TrimCtl(card.adress());
  r.GrKl = card.GrKod();
  return r;
}

// The total is stored as passed and is not checked against the four sums.
TElemWorkTP TElemWorkTP::CreateWithNameAndSum(int32_t NewCodeKl, TDateTime NewDat, int32_t NewStatus,
                                              const QString& NewDirName, TDateTime NewDatGPS, const QString& NewInfo,
                                              double NewSumSale1, double NewSumSale2, double NewSumSale3,
                                              double NewSumSale4, double NewSumSaleItog) {
  TElemWorkTP r = CreateWithName(NewCodeKl, NewDat, NewStatus, NewDirName, NewDatGPS, NewInfo);
  r.SumSale1 = NewSumSale1;
  r.SumSale2 = NewSumSale2;
  r.SumSale3 = NewSumSale3;
  r.SumSale4 = NewSumSale4;
  r.SumSaleItog = NewSumSaleItog;
  return r;
}

}  // namespace lmw
