// The sales and bonus planning journals on a data folder the program made
// itself, in file mode and moved into a new database by the program's own
// transfer: their facts per plan against the plans' reference over the
// folder read back (fixture/folder_singles.py over plans.py) and figures
// worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <functional>
#include <vector>

#include "base/Dates.h"
#include "reports/ProgramFolderAnalytics.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/PlansTestSupport.h"
#include "reports/analytics/planfact/PstPlanFakt.h"
#include "reports/analytics/planfact/RepPlanFakt.h"
#include "reports/analytics/plans/RevPlan.h"
#include "reports/analytics/plans/SalePlan.h"
#include "db/DataMod.h"
#include "store/records/RecordsMoney.h"
#include "support/CountedGroups.h"

namespace lmw::test {
namespace {

using ProgramFolderPlans = ProgramFolderAnalyticsBase;

TDateTime firstOfMarch() { return EncodeDateSafe(1, 3, 24); }

// Manager, goods group, client or group, network; 1000 and -1 are all.
using PlanKey = std::array<int, 4>;

QJsonArray keysJson(const std::vector<PlanKey>& ps) {
  QJsonArray a;
  for (const PlanKey& p : ps) a.append(QJsonArray{p[0], p[1], p[2], p[3]});
  return a;
}

template <class Rec>
Rec planOf(const PlanKey& k) {
  Rec p;
  p.setDat(firstOfMarch());
  p.setMgCode(k[0]);
  p.setGrCode(k[1]);
  p.setKlCode(k[2]);
  p.setNetCode(k[3]);
  return p;
}

// The sales plan's facts of March for everything, each client group, the
// directory's buyer and its manager's goods group; the sales no plan took
// as entries of their own.
TEST_F(ProgramFolderPlans, TheSalesPlanFactCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  setPlanFolders();
  const QString desc = description();
  // The last through the goods-group filter 10000: group 1 without group 2.
  const std::vector<PlanKey> keys{{1000, 1000, -1, 1000},
                                  {1000, 1000, buyerGroup, 1000},
                                  {1000, 1000, buyer, 1000},
                                  {1, 1, -1, 1000},
                                  {1000, 10000, -1, 1000}};
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    reports::TSalePlan j;
    j.PlanDir = globals().SPlanDir;
    j.LoadPlan(firstOfMarch());
    for (const PlanKey& k : keys) {
      const TRecSPlan p = planOf<TRecSPlan>(k);
      j.ListPlan.add(reports::TSalePlan::GetIndex(p), reports::TSalePlan::Make(p));
    }
    j.Filters.Items.push_back(
        TRecGrupFilter::CreateNew(10000, QStringLiteral("Бакалея"), QStringLiteral("1;"), QStringLiteral("2;")));
    j.KlManager = 0;
    j.NotPlan = true;
    j.RefreshFakt();
    const QJsonObject want = single("splan", desc,
                                    {{"month", QJsonArray{2024, 3}},
                                     {"plans", keysJson(keys)},
                                     {"klm", 0},
                                     {"notplan", true},
                                     {"filters", QJsonObject{{"10000", QJsonArray{QJsonArray{1}, QJsonArray{2}}}}}})
                                 .object();
    ASSERT_EQ(int(j.ListPlan.size()), want.size()) << QJsonDocument(want).toJson().toStdString();
    for (auto it = want.begin(); it != want.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const TElemSPlan* e = j.ListPlan.value(it.key());
      ASSERT_TRUE(e);
      EXPECT_NEAR(e->ZFakt, it.value().toArray()[0].toDouble(), 1e-6);
      EXPECT_NEAR(e->RFakt, it.value().toArray()[1].toDouble(), 1e-6);
    }
    // By hand: everything sold in March, 2000 at sale prices, 120 at cost;
    // the directory's buyer's 2 teas and 3 coffees, 800.
    EXPECT_EQ(compactJson(want[QStringLiteral("1000=1000=-1=1000")].toArray()), compactJson(QJsonArray{120, 2000}));
    EXPECT_EQ(compactJson(want[QStringLiteral("1000=1000=%1=1000").arg(buyer)].toArray()),
              compactJson(QJsonArray{120, 800}));
    EXPECT_EQ(compactJson(want[QStringLiteral("1000=10000=-1=1000")].toArray()), compactJson(QJsonArray{120, 2000}));
  }
}

// The bonus journal's facts of March by sales and by payments: the
// one-time buyer's payment in the money journal, and the sales.
TEST_F(ProgramFolderPlans, TheBonusPlanFactCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  setPlanFolders();
  const QString desc = description();
  const std::vector<PlanKey> keys{{1000, 1000, -1, 1000}, {1000, 1, 101, 1000}, {1, 1000, -1, 1000}};
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    for (bool money : {false, true}) {
      SCOPED_TRACE(testing::Message() << (money ? "by payments" : "by sales") << (sql ? ", SQL" : ""));
      reports::TRevPlan j;
      j.SelectMag(money ? 2 : 1);
      j.LoadPlan(firstOfMarch());
      for (const PlanKey& k : keys) {
        const TRecRevPlan p = planOf<TRecRevPlan>(k);
        j.ListPlan.add(reports::TRevPlan::GetIndex(p), reports::TRevPlan::Make(p));
      }
      j.Money = money;
      j.NotPlan = true;
      j.RunRepSale();
      const QJsonObject want = single("revplan", desc,
                                      {{"month", QJsonArray{2024, 3}},
                                       {"plans", keysJson(keys)},
                                       {"notplan", true},
                                       {"money", money},
                                       {"dop", false}})
                                   .object();
      ASSERT_EQ(int(j.ListPlan.size()), want.size()) << QJsonDocument(want).toJson().toStdString();
      for (auto it = want.begin(); it != want.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const TElemRevPlan* e = j.ListPlan.value(it.key());
        ASSERT_TRUE(e);
        EXPECT_NEAR(e->ZFakt, it.value().toArray()[0].toDouble(), 1e-6);
        EXPECT_NEAR(e->RFakt, it.value().toArray()[1].toDouble(), 1e-6);
        EXPECT_NEAR(e->RFaktKv, it.value().toArray()[2].toDouble(), 1e-6);
      }
      // By hand: the one-time buyer's group bought 10 for 1200 and paid 300.
      EXPECT_NEAR(want[QStringLiteral("1000=1=101=1000")].toArray()[1].toDouble(), money ? 300 : 1200, 1e-9);
    }
  }
}

// The plan-fact of March of sales and of gross profit, of everything and of
// the tea's cluster: the month's plan typed as the window saves it and a
// cluster plan, against the days and the clusters of the reference.
TEST_F(ProgramFolderPlans, ThePlanFactCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(clusterFirstGoodsGroup(QStringLiteral("Чайное")));
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  const QString desc = description();
  struct Case {
    bool nac;
    int cluster;
  };
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    for (const Case& c : {Case{false, 1000}, Case{false, 1}, Case{true, 1000}}) {
      SCOPED_TRACE(testing::Message() << (c.nac ? "gross profit" : "sales") << ", cluster " << c.cluster
                                      << (sql ? ", SQL" : ""));
      reports::TRepPlanFakt r(c.nac);
      r.SelDatInfo = firstOfMarch();
      r.SelCluster = c.cluster;
      ASSERT_TRUE(r.SavePlan(QStringLiteral("31000")));
      if (c.cluster == 1000) reports::analyticsStorage().SavePlanSum(r.Code(), r.ClusterKey(1, r.SelDatInfo), 900);
      r.Work();
      const QJsonObject want = single("planfakt", desc,
                                      {{"month", QJsonArray{2024, 3}},
                                       {"cluster", c.cluster},
                                       {"chan", 1000},
                                       {"team", "(все)"},
                                       {"plan", 31000},  // with cluster 1 chosen, saved under its key
                                       {"nac", c.nac},
                                       {"cluster_of", QJsonObject{{"1", 1}}},
                                       {"clusters", QJsonArray{1}},
                                       {"cluster_plans", QJsonObject{{"1", c.cluster == 1 ? 31000 : 900}}}})
                                   .object();
      const QJsonArray days = want["days"].toArray();
      ASSERT_EQ(int(r.Days.size()), days.size());
      for (int i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(r.Days[size_t(i)].PlanSum, days[i].toArray()[0].toDouble(), 1e-6);
        EXPECT_NEAR(r.Days[size_t(i)].FaktSum, days[i].toArray()[1].toDouble(), 1e-6);
        EXPECT_NEAR(r.Days[size_t(i)].FaktSumZ, days[i].toArray()[2].toDouble(), 1e-6);
      }
      const QJsonObject cl = want["clusters"].toObject();
      ASSERT_EQ(int(r.Clusters.size()), cl.size());
      for (const TRecPlanFakt& x : r.Clusters) {
        const QJsonArray e = cl[QString::number(x.CodeCluster)].toArray();
        ASSERT_EQ(e.size(), 3) << x.CodeCluster;
        EXPECT_NEAR(x.PlanSum, e[0].toDouble(), 1e-6);
        EXPECT_NEAR(x.FaktSum, e[1].toDouble(), 1e-6);
        EXPECT_EQ(r.GetACB(x.CodeCluster), e[2].toInt());
      }
      // By hand: by the 13th nothing sold; by the 15th and to the month's
      // end all of March, 2000 at sale prices, 1880 of it gross profit; 21
      // working days share the plan.
      ASSERT_EQ(days.size(), 31);
      EXPECT_EQ(days[12].toArray()[1].toDouble(), 0);
      EXPECT_EQ(days[14].toArray()[1].toDouble(), c.nac ? 1880 : 2000);
      EXPECT_EQ(days[30].toArray()[1].toDouble(), c.nac ? 1880 : 2000);
      EXPECT_NEAR(days[30].toArray()[0].toDouble(), 31000, 1e-6);
      EXPECT_NEAR(days[0].toArray()[0].toDouble(), 31000.0 / 21, 1e-6);
    }
  }
}

// The suppliers' payment plan-fact of March: today's receipt at 60 to be
// paid on the 25th, the payment of today to the supplier in the money
// journal.
TEST_F(ProgramFolderPlans, TheSupplierPaymentPlanFactCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(enterBuyer());
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("60"), 0, QDate(2024, 3, 25)));
  ASSERT_NO_FATAL_FAILURE(moneyToday(0, 1002, 200));
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepPstPlanFakt r;
  ASSERT_TRUE(r.LoadSuppliers());
  ASSERT_TRUE(r.RunWork(2024, 3, supplierGroup));
  QJsonObject got;
  for (const auto& [key, e] : r.ListRep) got[key] = QJsonArray{e.SumPlan, e.SumFakt};
  const QJsonObject want =
      single("pstplanfakt", desc, {{"year", 2024}, {"month", 3}, {"group", supplierGroup}}).object();
  EXPECT_EQ(QJsonDocument(got).toJson().toStdString(), QJsonDocument(want).toJson().toStdString());
  // By hand: 10 x 60 due on the 25th, 200 paid on the 15th.
  EXPECT_EQ(compactJson(want[QStringLiteral("1002=0")].toArray()), compactJson(QJsonArray{600, 200}));
  EXPECT_EQ(compactJson(want[QStringLiteral("1002=25")].toArray()), compactJson(QJsonArray{600, 0}));
  EXPECT_EQ(compactJson(want[QStringLiteral("1002=15")].toArray()), compactJson(QJsonArray{0, 200}));
  // The groups offered are the clients' groups, the default supplier's
  // first chosen; the supplier is a row of its group, before the total.
  EXPECT_EQ(r.DefGr, supplierGroup);
  bool offered = false;
  for (const auto& [code, name] : r.Groups) offered |= code == supplierGroup && name == QStringLiteral("Поставщики");
  EXPECT_TRUE(offered);
  ASSERT_EQ(r.Rows.size(), 2u);
  EXPECT_EQ(r.Rows[0]->kl.kod(), 1002);
}

// The plan-fact asks a client's group once a run: a hundred more payments
// to the buyer (of another group) take no look-up more and move no sum.
TEST_F(ProgramFolderPlans, TheSupplierPlanFactAsksAClientsGroupOnceARun) {
  ASSERT_NO_FATAL_FAILURE(enterBuyer());
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("60"), 0, QDate(2024, 3, 25)));
  ASSERT_NO_FATAL_FAILURE(moneyToday(0, 1002, 200));
  ASSERT_NO_FATAL_FAILURE(moneyToday(0, buyer, 30));
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  const int32_t g = supplierGroup;
  struct Case {
    const char* report;
    std::function<QString()> run;
  };
  const Case cases[] = {{"suppliers' plan-fact", [g] {
                           reports::TRepPstPlanFakt r;
                           EXPECT_TRUE(r.LoadSuppliers());
                           EXPECT_TRUE(r.RunWork(2024, 3, g));
                           QStringList out;
                           for (const auto& [key, e] : r.ListRep)
                             out << key + QStringLiteral(" %1 %2").arg(e.SumPlan).arg(e.SumFakt);
                           return out.join(',');
                         }}};
  const int32_t b = buyer;
  expectAskedOnceARun(cases, [b] {
    for (int i = 0; i < 100; ++i) {
      TAccountRec r;
      r.clearSplit();
      r.setD(15), r.setM(3), r.setG(24);
      r.setKodI(0);
      r.setKodP(b);
      r.setSum(1);
      r.setDocKod(255);
      r.setCodeB(1);
      ASSERT_GT(DataMod().InsertBalans(r, true), 0) << DataMod().lastError().toStdString();
    }
  });
}

}  // namespace
}  // namespace lmw::test
