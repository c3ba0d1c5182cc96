/*
 * Compares a month's sales or gross profit with its plan, running up day by day and cluster by
 * cluster, for tables and charts. Work loads the plans, spreads the month's plan over working
 * days, adds up the sales lines that pass the filters, drops empty clusters and refills the
 * charts. The cell, colour and title methods then only read Days and Clusters, so they show the
 * last run. Plans are stored under a text key made of the selections, which must be set before
 * loading or saving.
 */
#include "reports/analytics/planfact/RepPlanFakt.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/PairSums.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepOptions.h"
#include "reports/framework/RepStorage.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

namespace {

const QString kPfAll = QStringLiteral("(все)");

// "12;45" becomes ";12;45;", so each code has a separator on both sides. A blank list stays empty,
// which Work takes as no exclusions.
QString pfFramed(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QString() : QLatin1Char(';') + t + QLatin1Char(';');
}

// The separators make whole codes match: 12 is found in ";12;45;", while 2 is not.
bool pfInFramed(const QString& list, int32_t code) {
  return list.contains(QLatin1Char(';') + QString::number(code) + QLatin1Char(';'));
}

// Gives 0 for a group outside 1 to 200 or with a cluster out of that range. The result thus lies
// within 0 to 200, which Work needs to index its 201 cluster lists.
int32_t pfClusterOfGroup(int32_t s) {
  if (s < 1 || s > 200) return 0;
  const int32_t c = namedLists().ClusterOfGrup[size_t(s - 1)];
  return c >= 1 && c <= 200 ? c : 0;
}

}  // namespace

TRepPlanFakt::TRepPlanFakt(bool nac) : Nac(nac) {
  const QDate t = sys::clock().now().date();
  Today = fromQDate(t);
  SelDatInfo = fromQDate(QDate(t.year(), t.month(), 1));
  HolidaysFile = globals().DirCommon + QStringLiteral("/Holidays.txt");
  // The plan is series 0 and the fact series 1 in both charts; the hints and the filling in Work
  // rely on this order.
  Chart1.addSeries(chart::SeriesKind::Lines, QStringLiteral("План"), chart::kRed);
  Chart1.addSeries(chart::SeriesKind::Lines, QStringLiteral("Факт"), chart::kBlue);
  for (int s = 0; s < 2; ++s) {
    Chart1.series(s).lineWidth = 3;
    Chart1.series(s).pointMarkers = true;
  }
  Chart2.addSeries(chart::SeriesKind::Bars, QStringLiteral("План"), chart::kRed);
  Chart2.addSeries(chart::SeriesKind::Bars, QStringLiteral("Факт"), chart::kBlue);
  Chart2.setLabelAngle(90);
  // Captures nothing and is copied into both hint functions, which outlive this constructor.
  const auto value = [](const chart::ChartModel& m, int s, int i) {
    return (s == 0 ? QStringLiteral("План - ") : QStringLiteral("Факт - ")) +
           FmtKolNZero(1, 0, QStringLiteral("0"), false, m.point(s, i).y).trimmed();
  };
  Chart1.setHintText([value](const chart::ChartModel& m, int s, int i) {
    return QStringLiteral("День ") + QString::number(i + 1) + QStringLiteral("\n\r") + value(m, s, i);
  });
  // The label is read from the plan series whichever bar is pointed at, because Work names only
  // the plan's points.
  Chart2.setHintText([value](const chart::ChartModel& m, int s, int i) {
    return m.point(0, i).label + QStringLiteral("\n\r") + value(m, s, i);
  });
}

// The two kinds of report get different section names, so their exception lists are kept apart.
QString TRepPlanFakt::ExceptionsSection() const {
  return (Nac ? QStringLiteral("TFormRepPlanFaktNac") : QStringLiteral("TFormRepPlanFakt")) + QStringLiteral("_999");
}

void TRepPlanFakt::LoadChoices() {
  Teams.clear();
  Branches.clear();
  analyticsStorage().PlanFaktChoices(Teams, Branches);
}

// Cluster 7, channel 1000, team and branch "(все)" in March 2031 give "7#1000#(все)#2031#3#(все)".
// A saved plan is found only under exactly the same text, so changing the order or form of the
// parts loses sight of stored plans.
QString TRepPlanFakt::ClusterKey(int32_t cluster, TDateTime month) const {
  const QDate d = toQDate(month);
  return QString::number(cluster) + QLatin1Char('#') + QString::number(SelChan) + QLatin1Char('#') + SelTeam +
         QLatin1Char('#') + QString::number(d.year()) + QLatin1Char('#') + QString::number(d.month()) +
         QLatin1Char('#') + SelBO;
}

QString TRepPlanFakt::GetCode() const { return ClusterKey(SelCluster, SelDatInfo); }

// Adds only the clusters that have no row yet; rows from an earlier run stay with their figures.
// Clusters not in use or with code 0 are passed over.
void TRepPlanFakt::LoadCluster() {
  const auto& names = namedLists().ClusterNames;
  for (int32_t c = 1; c <= 200; ++c) {
    if (!names[size_t(c - 1)].inUse() || names[size_t(c - 1)].Kod() == 0) continue;
    if (std::none_of(Clusters.begin(), Clusters.end(), [c](const TRecPlanFakt& r) { return r.CodeCluster == c; }))
      Clusters.push_back(TRecPlanFakt::CreateCluster(c, 0));
  }
}

void TRepPlanFakt::ClearCluster() {
  // Goes from the end, so that erasing a row does not shift those still to be checked. Dropped
  // clusters return with the next LoadCluster.
  for (size_t i = Clusters.size(); i-- > 0;)
    if (Clusters[i].PlanSum == 0 && Clusters[i].FaktSum == 0) Clusters.erase(Clusters.begin() + long(i));
}

// Counts the clients whose sales in the cluster exceed 200; a sum of exactly 200 does not count.
int TRepPlanFakt::GetACB(int32_t cluster) const {
  int n = 0;
  for (const auto& [key, s] : ListACB)
    if (key.first == cluster && s > 200) ++n;
  return n;
}

void TRepPlanFakt::LoadPlan() {
  // Slot 0 is the plan of the current selection and slot i + 1 that of cluster row i. The rows
  // must therefore be complete before the keys are added, and the order must hold until the sums
  // are read back.
  PlanSums sums{{GetCode(), 0}};
  LoadCluster();
  // Each cluster row under the key saved while that cluster was selected.
  for (const TRecPlanFakt& r : Clusters) sums.emplace_back(ClusterKey(r.CodeCluster, SelDatInfo), 0);
  analyticsStorage().LoadPlanSums(Code(), sums);
  PSum = sums[0].second;
  for (size_t i = 0; i < Clusters.size(); ++i) Clusters[i].PlanSum = sums[i + 1].second;
}

QString TRepPlanFakt::PlanText() const { return FmtNumPoint(3, 0, PSum).trimmed(); }

// False means that the text is not a number. NaN marks that case because 0 is a valid plan. With
// FlagCD set nothing changes and the answer is still true.
bool TRepPlanFakt::SavePlan(const QString& text) {
  if (globals().FlagCD) return true;
  const double v = StrToFloatDefDot(text, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(v)) return false;
  PSum = v;
  analyticsStorage().SavePlanSum(Code(), GetCode(), PSum);
  return true;
}

// Expects one date a line in code page 1251. The trailing carriage return is cut off, since the
// dates are compared as whole text. A file that cannot be opened gives an empty list, and then
// only weekends are days off.
QStringList TRepPlanFakt::ReadHolidays(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (QString l : cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'))) {
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (!out.contains(l)) out << l;
  }
  return out;
}

bool TRepPlanFakt::IsCurrentMonth() const {
  const QDate t = toQDate(Today), s = toQDate(SelDatInfo);
  return t.year() == s.year() && t.month() == s.month();
}

void TRepPlanFakt::Work() {
  Today = fromQDate(sys::clock().now().date());
  LoadPlan();
  // These sums are only added to below, so without clearing they would grow with every run.
  if (!Nac) ListACB.clear();
  const std::set<QString> holidays = [&] {
    const QStringList l = ReadHolidays(HolidaysFile);
    return std::set<QString>(l.begin(), l.end());
  }();
  const QDate first = toQDate(SelDatInfo);
  DayCount = first.daysInMonth();
  // Indexed by the day of the month itself; element 0 is unused.
  std::vector<bool> working(size_t(DayCount) + 1, false);
  int N = 0;
  for (int d = 1; d <= DayCount; ++d) {
    const QDate day(first.year(), first.month(), d);
    working[size_t(d)] = day.dayOfWeek() <= 5 && !holidays.count(day.toString(QStringLiteral("dd.MM.yyyy")));
    if (working[size_t(d)]) ++N;
  }
  Days.clear();
  double run = 0;
  for (int d = 1; d <= DayCount; ++d) {
    // The plan grows on working days only: 210000 over 21 such days adds 10000 a day, and Saturday
    // and Sunday repeat Friday's figure. A month without working days keeps a zero plan and avoids
    // the division.
    if (N > 0 && working[size_t(d)]) run += PSum / N;
    Days.push_back(TRecPlanFakt::CreateNull(d, N > 0 ? run : 0));
  }
  // Rows kept from the previous run still hold its facts, so these are zeroed before the lines are
  // added.
  for (TRecPlanFakt& r : Clusters) r.FaktSum = r.FaktSumZ = 0;
  StCodeF = pfFramed(EdCodeF);
  StCodeCL = pfFramed(EdCodeCL);
  if (!Nac) {
    // The forecast's elapsed share: today's day in the current month, the
    // whole month past, nothing of a month to come.
    const QDate t = toQDate(Today);
    // On the 15th of a 30-day month the share is 0.5. ClusterCell passes it to the forecast.
    DaysProc = IsCurrentMonth() ? double(t.day()) / DayCount : (first < t ? 1.0 : 0.0);
  }

  std::map<int32_t, QString> branches;
  analyticsStorage().GroupBranches(branches);
  TKlientDir& dir = KlientDir();
  struct ClientSel {
    bool skip = false;
  };
  std::map<int32_t, ClientSel> seen;
  // Decides once for each client whether the filters exclude it and remembers the answer for the
  // run, as clients come back in many documents.
  auto clientSkipped = [&](int32_t K) {
    auto it = seen.find(K);
    if (it != seen.end()) return it->second.skip;
    ClientSel c;
    const int32_t own = dir.GrupKl(K);
    // A client is excluded by its own code or by the one GrupKl returns for it.
    if (!StCodeF.isEmpty() && (pfInFramed(StCodeF, K) || (own >= 0 && pfInFramed(StCodeF, own)))) c.skip = true;
    // A client without a group item falls in no channel, team or branch.
    const int32_t G = K >= 1001 ? GrupOfKl(K) : 0;
    const TKlElemOpt* gi = G > 0 ? dir.FastAttrKS(G) : nullptr;
    const TKlElemOpt* ki = dir.FastAttrKS(K);
    int32_t ch1 = 0, ch2 = 0;
    QString team, branch;
    if (gi) {
      // A nonzero channel on the client overrides its group's, separately for each of the two
      // channels.
      ch1 = ki && ki->CodeChan ? ki->CodeChan : gi->CodeChan;
      ch2 = ki && ki->CodeChan2 ? ki->CodeChan2 : gi->CodeChan2;
      team = gi->Prim02.trimmed();
      auto b = branches.find(G);
      if (b != branches.end()) branch = b->second;
    }
    if (!(SelChan == 1000 || ch1 == SelChan || ch2 == SelChan)) c.skip = true;
    if (!(SelTeam == kPfAll || team == SelTeam)) c.skip = true;
    // SelBO may name several branches in one text, hence the search inside it. The test for an
    // empty branch is needed because every string contains the empty one.
    if (!(SelBO == kPfAll || branch == SelBO || (!branch.isEmpty() && SelBO.contains(branch)))) c.skip = true;
    seen.emplace(K, c);
    return c.skip;
  };
  const TDateTime next = fromQDate(first.addMonths(1));
  // Each day's two sums side by side, added to in one instruction (the day
  // rows lie far apart), the same additions in the same order. The figures
  // of lines in a row of one day (an invoice's, mostly) wait to be added
  // together, each later day held while it takes them all.
  std::vector<double> daySums(2 * size_t(DayCount), 0.0);
  constexpr size_t kWaitingAtMost = 256;
  std::array<double, 2 * kWaitingAtMost> waiting;
  size_t waitingPairs = 0;
  int waitingFrom = 0;
  dayWalks_ = 0;
  // Adds all waiting pairs to each day from waitingFrom to the month's end. For lines of the 10th
  // in a 30-day month that means index 9 and 21 days. An empty buffer is left alone.
  const auto addWaiting = [&] {
    if (waitingPairs == 0) return;
    addPairsToPairs(daySums.data() + 2 * size_t(waitingFrom), size_t(DayCount - waitingFrom), waiting.data(),
                    waitingPairs);
    ++dayWalks_;
    waitingPairs = 0;
  };
  // The rows of each cluster code a line's group can give.
  std::vector<std::vector<size_t>> clusterRows(201);
  for (size_t i = 0; i < Clusters.size(); ++i)
    if (Clusters[i].CodeCluster >= 0 && Clusters[i].CodeCluster <= 200)
      clusterRows[size_t(Clusters[i].CodeCluster)].push_back(i);
  // Each goods group's cluster, found once a run for the lines.
  std::array<int32_t, 256> clusterOf{};
  // Group 0 and groups 201 to 255 get cluster 0.
  for (int32_t s = 0; s < 256; ++s) clusterOf[size_t(s)] = pfClusterOfGroup(s);
  // A document's lines share its client: its choice is looked up once.
  int32_t lastK = 0;
  bool lastSkip = false, hasLast = false;
  analyticsStorage().PlanSales(SelDatInfo, next, false, progress, [&](const Naklad_1& z, const Prihod_2& t) {
    const int32_t K = z.kod();
    // hasLast is needed because the first client's code might equal the initial lastK, and its
    // choice would then pass unchecked.
    if (!hasLast || K != lastK) {
      lastSkip = clientSkipped(K);
      lastK = K;
      hasLast = true;
    }
    if (lastSkip) return;
    const int32_t C = clusterOf[t.s()];
    // An excluded cluster's line counts nowhere, neither in the days nor in the cluster rows.
    if (!StCodeCL.isEmpty() && pfInFramed(StCodeCL, C)) return;
    const double kol = t.kol(), czg = t.czg(), cz = t.cz();
    // Ten units with czg 150 and cz 100 give 500 when Nac is set and 1500 otherwise; fz is 1000 in
    // both cases.
    const double f = Nac ? kol * (czg - cz) : kol * czg;
    const double fz = kol * cz;
    if (C == SelCluster || SelCluster == 1000) {
      // The document's day and every later one.
      const int from = std::max(1, int(z.d())) - 1;
      if (from < DayCount) {
        // The waiting pairs belong to the old waitingFrom, so they are added before it changes,
        // and also when the buffer is full.
        if (from != waitingFrom || waitingPairs == kWaitingAtMost) addWaiting();
        waitingFrom = from;
        waiting[2 * waitingPairs] = f;
        waiting[2 * waitingPairs + 1] = fz;
        ++waitingPairs;
      }
    }
    // Cluster rows take their lines whatever cluster is selected; the selection narrows only the
    // daily figures.
    for (const size_t i : clusterRows[size_t(C)]) {
      TRecPlanFakt& r = Clusters[i];
      r.FaktSum += f;
      r.FaktSumZ += fz;
      if (!Nac) ListACB[{C, K}] += kol * czg;
    }
  });
  // The last batch is still waiting when the walk ends; without this call its lines would be
  // missing from the days.
  addWaiting();
  for (size_t d = 0; d < Days.size(); ++d) {
    Days[d].FaktSum = daySums[2 * d];
    Days[d].FaktSumZ = daySums[2 * d + 1];
  }
  // Only now are the facts known, and clusterRows, which holds row positions, is no longer used.
  // The chart below then numbers just the rows that remain.
  ClearCluster();

  Chart1.clearPoints();
  Chart2.clearPoints();
  for (size_t i = 0; i < Days.size(); ++i) {
    Chart1.addXY(0, double(i + 1), Days[i].PlanSum);
    Chart1.addXY(1, double(i + 1), Days[i].FaktSum);
  }
  for (size_t i = 0; i < Clusters.size(); ++i) {
    Chart2.addXY(0, double(i + 1), Clusters[i].PlanSum, Clusters[i].Name);
    Chart2.addXY(1, double(i + 1), Clusters[i].FaktSum);
  }
  Chart1.setTitle(Title());
}

QString TRepPlanFakt::Title() const {
  // The days run up, so the last one holds the month's total. With 75000 sold against a plan of
  // 100000, the title shows 75 percent and 25000 left; with 120000, it shows 20000 over the plan.
  const double F = Days.empty() ? 0 : Days.back().FaktSum;
  double P = 0, R = 0;
  // Without a plan both figures stay 0, which avoids dividing by zero, and the text takes the
  // branch for an exceeded plan.
  if (PSum != 0) {
    P = F * 100 / PSum;
    R = PSum - F;
  }
  const QString z = QStringLiteral("- ");
  QString t = (Nac ? QStringLiteral("Валовая прибыль (на данный момент) ") : QStringLiteral("Продажи (на данный момент) ")) +
              FmtKolNZero(5, 0, z, false, F) + QStringLiteral(" руб. план выполнен на ") +
              FmtKolNZero(5, 1, z, false, P) + QStringLiteral("% ");
  if (R > 0)
    t += QStringLiteral(" осталось ") + FmtKolNZero(5, 0, z, false, R) + QStringLiteral("  руб.");
  else
    t += QStringLiteral(" перевыполнено на ") + FmtKolNZero(5, 0, z, false, -R) + QStringLiteral("  руб.");
  return t;
}

QString TRepPlanFakt::sum(double x) { return FmtKolNZero(15, 0, QString(), false, x).trimmed(); }
QString TRepPlanFakt::pct(double x) { return FmtKolNZero(5, 1, QString(), false, x).trimmed(); }

QString TRepPlanFakt::markup(const TRecPlanFakt& r) const {
  // With no cost there is no ratio, so the cell stays blank. Otherwise both kinds agree: a profit
  // of 500 on a cost of 1000 gives 50, and so do sales of 1500 on that cost.
  if (r.FaktSumZ == 0) return QString();
  return pct(Nac ? r.FaktSum / r.FaktSumZ * 100 : (r.FaktSum - r.FaktSumZ) / r.FaktSumZ * 100);
}

QString TRepPlanFakt::DayCell(int row, int col) const {
  if (row < 0 || row >= int(Days.size())) return QString();
  const TRecPlanFakt& r = Days[size_t(row)];
  switch (col) {
    case 0: return QString::number(r.Day);
    case 1: return sum(r.PlanSum);
    case 2: return sum(r.FaktSum);
    case 3: return sum(r.FaktSum - r.PlanSum);
    case 4: return pct(r.Proc());
    case 5: return markup(r);
    default: return QString();
  }
}

QString TRepPlanFakt::ClusterCell(int row, int col) const {
  if (row < 0 || row >= int(Clusters.size())) return QString();
  const TRecPlanFakt& r = Clusters[size_t(row)];
  switch (col) {
    case 0: return QString::number(r.CodeCluster);
    case 1: return r.Name;
    case 2: return sum(r.PlanSum);
    case 3: return sum(r.FaktSum);
    case 4: return sum(r.FaktSum - r.PlanSum);
    case 5: return pct(r.Proc());
    case 6: return markup(r);
    // Blank when Nac is set, because Work then sets no DaysProc and gathers no sums by client for
    // the next column.
    case 7: return Nac ? QString() : pct(r.Prognoz(DaysProc));
    case 8: return Nac ? QString() : QString::number(GetACB(r.CodeCluster));
    default: return QString();
  }
}

bool TRepPlanFakt::DayColour(int row, int col, uint32_t& rgb) const {
  if (col != 4 || row < 0 || row >= int(Days.size()) || !IsCurrentMonth()) return false;
  // Marks the percent cell of yesterday, the last full day: on the 10th it is the row of day 9,
  // and on the 1st there is none. Green means the running plan is met, yellow that it is not. When
  // the answer is false, rgb is left as it was.
  if (Days[size_t(row)].Day != toQDate(Today).day() - 1) return false;
  rgb = Days[size_t(row)].Proc() >= 100 ? 0x00FF00 : 0xFFFF00;
  return true;
}

bool TRepPlanFakt::SetNewPlan(bool useFakt, const QString& procText) {
  // The call with an empty list asks whether the storage accepts new plans before the user is
  // questioned. Only its refusal gives false; declining the question gives true.
  if (!analyticsStorage().SaveNextPlans(Code(), {})) return false;
  if (!MesQuestion(QStringLiteral("Установить планы на следующий месяц ?"))) return true;
  // Text that is not a number counts as 0 percent, so the figures are carried over without a rise.
  // With 10 the factor is 1.1.
  const double p = StrToFloatDefDot(procText.trimmed(), 0);
  const TDateTime next = fromQDate(toQDate(SelDatInfo).addMonths(1));
  PlanSums sums;
  // After a run only clusters with a plan or a fact have rows, so only these get a plan for the
  // next month. The full list is loaded just when there are no rows.
  if (Clusters.empty()) LoadCluster();
  for (const TRecPlanFakt& r : Clusters)
    sums.emplace_back(ClusterKey(r.CodeCluster, next), RoundDig(-3, (useFakt ? r.FaktSum : r.PlanSum) * (p / 100 + 1)));
  analyticsStorage().SaveNextPlans(Code(), sums);
  ShowMessCode(90);
  return true;
}

void TRepPlanFakt::LoadExceptions() {
  // The texts are read back by position, so this order must match the two assignments below. An
  // option the storage does not fill stays empty.
  std::vector<RepOptionValue> v{{QStringLiteral("EdCodeF"), false, QString(), false},
                                {QStringLiteral("EdCodeCL"), false, QString(), false}};
  repStorage().LoadOptions(ExceptionsSection(), v);
  EdCodeF = v[0].text;
  EdCodeCL = v[1].text;
}

void TRepPlanFakt::SaveExceptions() {
  // With FlagCD set the lists are not stored but stay in the fields, so Work still applies them.
  if (globals().FlagCD) return;
  repStorage().SaveOptions(ExceptionsSection(),
                           {{QStringLiteral("EdCodeF"), false, EdCodeF, false},
                            {QStringLiteral("EdCodeCL"), false, EdCodeCL, false}});
}

}  // namespace lmw::reports
