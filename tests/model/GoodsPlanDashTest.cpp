// Goods item rows (glass-cutting pieces as text, serial numbers, bank rows),
// plan and plan-fact rows, and the dashboard rows with their ratios.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "model/reports/sales/RecDashB.h"
#include "model/goods/RecGlass.h"
#include "model/reports/sales/RecPlanFakt.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

using namespace lmw;

namespace {
TRecGlass piece(double kol, double cen, const QString& name = QStringLiteral("Стекло 4мм")) {
  TRecGlass g;
  g.NumS = 1;
  g.CodeItem = 2;
  g.NN = 1502;
  g.Name = name;
  g.X = 600;
  g.Y = 400;
  g.Kol = kol;
  g.Cen = cen;
  return g;
}
}  // namespace

TEST(GlassPieces, TextLinesAndBack) {
  ScopedGlobals keep;
  struct Case {
    double kol, cen;
    QChar sep;
    const char* tail;
  };
  const Case cases[] = {
      {2, 10.5, QLatin1Char('.'), ";2;10.5;"},
      {1.23456, 0.0004, QLatin1Char('.'), ";1.235;0;"},
      {0.5, 1000, QLatin1Char(','), ";0,5;1000;"},
      {-3.25, 7.1, QLatin1Char('.'), ";-3.25;7.1;"},
  };
  for (const Case& c : cases) {
    globals().DecimalSeparator = c.sep;
    const TRecGlass g = piece(c.kol, c.cen);
    const QString line = g.RecToString();
    EXPECT_EQ(line, QStringLiteral("1;2;1502;Стекло 4мм;600;400") + QString::fromLatin1(c.tail));
    const TRecGlass back = TRecGlass::CreateSt(line);
    EXPECT_EQ(back.RecToString(), line);
    EXPECT_EQ(back.NN, 1502);
    EXPECT_EQ(back.Y, 400);
  }
}

TEST(GlassPieces, ShortAndBrokenLines) {
  const TRecGlass four = TRecGlass::CreateSt(QStringLiteral("3;4;77;Зеркало"));
  EXPECT_EQ(four.NumS, 3);
  EXPECT_EQ(four.NN, 77);
  EXPECT_EQ(four.Name, QStringLiteral("Зеркало"));
  EXPECT_EQ(four.X, 0);
  EXPECT_EQ(four.Y, 0);
  EXPECT_DOUBLE_EQ(four.Kol, 0);
  EXPECT_DOUBLE_EQ(four.Cen, 0);
  const TRecGlass bad = TRecGlass::CreateSt(QStringLiteral("a;2;1x;N;;5;1.2.3;7;"));
  EXPECT_EQ(bad.NumS, 0);
  EXPECT_EQ(bad.CodeItem, 2);
  EXPECT_EQ(bad.NN, 0);
  EXPECT_EQ(bad.X, 0);
  EXPECT_EQ(bad.Y, 5);
  EXPECT_DOUBLE_EQ(bad.Kol, 0);
  EXPECT_DOUBLE_EQ(bad.Cen, 7);
  // A separator inside the name would shift every later part.
  const TRecGlass named = TRecGlass::CreateSt(piece(2, 3, QStringLiteral("Стекло; матовое")).RecToString());
  EXPECT_EQ(named.Name, QStringLiteral("Стекло, матовое"));
  EXPECT_EQ(named.X, 600);
  EXPECT_DOUBLE_EQ(named.Cen, 3);

  Baz b;
  b.setModel(1502.7);
  b.setName(QStringLiteral("Стекло"));
  b.setP_c(250);
  const TRecGlass n = TRecGlass::CreateNul(b);
  EXPECT_EQ(n.NN, 1502);
  EXPECT_EQ(n.Name, QStringLiteral("Стекло"));
  EXPECT_DOUBLE_EQ(n.Cen, 250);
  EXPECT_DOUBLE_EQ(n.Kol, 0);
}

TEST(GoodsRows, MarksDefaultsAndStockChange) {
  const struct {
    uint8_t art3;
    bool dk, dm;
  } marks[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {6, false, true}};
  for (const auto& m : marks) {
    const TRecSNInfo r = TRecSNInfo::CreateNew(QStringLiteral("SN1"), {}, 5, 0, {}, {}, {}, {}, m.art3);
    EXPECT_EQ(r.FlagDK, m.dk) << int(m.art3);
    EXPECT_EQ(r.FlagDM, m.dm) << int(m.art3);
    EXPECT_EQ(r.Ind, 0);
  }
  EXPECT_EQ(TRecBank::CreateNew().LocalCodeKl, -1);
  EXPECT_EQ(TRecOst::CreateNew().Gr, 1);
  EXPECT_DOUBLE_EQ(TRecWMS::CreateNew(5, 7, 10).DeltaMinus(), 3);
}

TEST(PlanRows, PercentagesForecastAndDays) {
  TRecPlanFakt p = TRecPlanFakt::CreateNull(15, 1000);
  EXPECT_EQ(p.Day, 15);
  p.FaktSum = 400;
  EXPECT_DOUBLE_EQ(p.Prognoz(0.5), 80);
  EXPECT_DOUBLE_EQ(p.Proc(), 40);
  EXPECT_DOUBLE_EQ(p.Prognoz(0), 0);
  EXPECT_DOUBLE_EQ(p.Prognoz(1e-20), 0);
  EXPECT_DOUBLE_EQ(p.ProcDelta(), 0);
  p.PlanDelta = 200;
  p.FaktDelta = 50;
  EXPECT_DOUBLE_EQ(p.ProcDelta(), 25);
  p.PlanSum = 0;
  EXPECT_DOUBLE_EQ(p.Proc(), 0);

  {
    const test::ScopedSharedLists lists;
    namedLists().ClusterNames[2].setName(QStringLiteral("Напитки"));
    EXPECT_EQ(TRecPlanFakt::CreateCluster(3, 10).Name, QStringLiteral("Напитки"));
    EXPECT_EQ(TRecPlanFakt::CreateCluster(3, 10, QStringLiteral("TP7")).DirTP, QStringLiteral("TP7"));
    EXPECT_EQ(TRecPlanFakt::CreateCluster(0, 10).Name, QString());
    EXPECT_EQ(TRecPlanFakt::CreateCluster(201, 10).Name, QString());
  }

  const struct { double ost, dolg, bay; } bay[] = {{100, 150, 0}, {150, 100, 50}, {100, 100, 0}};
  for (const auto& c : bay) {
    TRecOstPrh r = TRecOstPrh::CreateNewAll(c.dolg, c.ost);
    EXPECT_EQ(r.Kod, 0);
    EXPECT_DOUBLE_EQ(r.BayOst(), c.bay) << c.ost;
  }
  EXPECT_DOUBLE_EQ(TRecOstPrh::CreateNewDolg(5, 9).SumOst, 0);
  EXPECT_DOUBLE_EQ(TRecOstPrh::CreateNewOst(5, 9).SumDolg, 0);

  TRecDaysM d = TRecDaysM::Create01();
  EXPECT_EQ(d.CodeGr, 1);
  d.Kol = 10;
  EXPECT_DOUBLE_EQ(d.SaleDay(), 0);
  d.SaleKol = 60;
  EXPECT_DOUBLE_EQ(d.SaleDay(), 5);

  const TRecMeraInf m2 = TRecMeraInf::Create02(3, 30);
  EXPECT_DOUBLE_EQ(m2.Count2, 3);
  EXPECT_DOUBLE_EQ(m2.Sum2, 30);
  EXPECT_DOUBLE_EQ(m2.Count1, 0);
  EXPECT_EQ(TRecGrupFilter::CreateNew(1, QString(60, QLatin1Char('n')), {}, {}).Name.size(), 50);
}

// One goods row over five periods against a table made by hand.
TEST(Dashboard, SixteenComparisonsOfFivePeriods) {
  TRecDashB r = TRecDashB::Create01(1, 1502, QStringLiteral("Сок"));
  r.SumSale1 = 200, r.SumSale2 = 250, r.SumSale3 = 0, r.SumSale4 = 400, r.SumSale5 = 500;
  r.SumNac1 = 40, r.SumNac2 = 50, r.SumNac3 = 10, r.SumNac4 = 0, r.SumNac5 = 100;
  const TRecDashB zero = TRecDashB::Create01(2, 0, {});
  const struct {
    const char* name;
    double (TRecDashB::*f)() const;
    double want;
  } table[] = {
      {"Proc1", &TRecDashB::Proc1, 20},
      {"Proc2", &TRecDashB::Proc2, 20},
      {"Proc3", &TRecDashB::Proc3, 0},  // no sales in period 3
      {"Proc4", &TRecDashB::Proc4, 0},
      {"Proc5", &TRecDashB::Proc5, 20},
      {"DeltaProcSale", &TRecDashB::DeltaProcSale, 25},
      {"DeltaProcNac", &TRecDashB::DeltaProcNac, 25},
      {"DeltaSale", &TRecDashB::DeltaSale, 50},
      {"DeltaNac", &TRecDashB::DeltaNac, 10},
      {"ProcMDS", &TRecDashB::ProcMDS, 0},  // period 3 sold nothing
      {"ProcMDN", &TRecDashB::ProcMDN, 400},
      {"ProcMDP", &TRecDashB::ProcMDP, 20},
      {"ProcYDS", &TRecDashB::ProcYDS, -20},
      {"ProcYDN", &TRecDashB::ProcYDN, -100},
      {"ProcYDP", &TRecDashB::ProcYDP, -20},
  };
  for (const auto& t : table) {
    EXPECT_DOUBLE_EQ((r.*t.f)(), t.want) << t.name;
    EXPECT_DOUBLE_EQ((zero.*t.f)(), 0) << t.name << " of an empty row";
  }
  TRecDashB firstEmpty = zero;
  firstEmpty.SumSale2 = 300;
  EXPECT_DOUBLE_EQ(firstEmpty.DeltaProcSale(), 0);
  EXPECT_DOUBLE_EQ(firstEmpty.DeltaSale(), 300);
}

TEST(Dashboard, PriceSuggestionAndShowcaseRows) {
  TRecScript s = TRecScript::Create01(1, 2, QStringLiteral("Сок"), 190);
  EXPECT_DOUBLE_EQ(s.MinCen, 190);
  EXPECT_DOUBLE_EQ(s.MaxCen, 190);
  EXPECT_DOUBLE_EQ(s.Cen, 0);
  s.Kol1 = 100, s.Kol2 = 50, s.Sum2 = 10000, s.OstCen = 150;
  EXPECT_DOUBLE_EQ(s.DeltaProc(), -50);
  EXPECT_DOUBLE_EQ(s.AvgCen(), 200);
  EXPECT_DOUBLE_EQ(s.ScriptCen(), 180);
  EXPECT_DOUBLE_EQ(s.DeltaKol(), -50);
  EXPECT_DOUBLE_EQ(s.DeltaSum(), -7500);
  s.Kol2 = 0;
  EXPECT_DOUBLE_EQ(s.AvgCen(), 150);
  s.Kol1 = 0;
  EXPECT_DOUBLE_EQ(s.DeltaProc(), 0);

  TRecVitrRep1 v = TRecVitrRep1::Create01();
  EXPECT_EQ(v.PosCount, 1);
  v.NacSum = 30;
  v.OstSumZ = 500;
  EXPECT_DOUBLE_EQ(v.NacProc(), 0);
  EXPECT_DOUBLE_EQ(v.OstOfDay(), 0);
  v.ZSum = 120;
  v.RAvg = 50;
  EXPECT_DOUBLE_EQ(v.NacProc(), 25);
  EXPECT_DOUBLE_EQ(v.OstOfDay(), 10);
  EXPECT_FALSE(TRecVitrPst::Create01(1, QStringLiteral("Поставщик"), 10, 7).FlagZ);
}
