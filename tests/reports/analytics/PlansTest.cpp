// The sales and bonus planning journals over the fixture's store, in both
// storage modes (the embedded engine): their facts against the fixture's
// own reading, the month file read back by a struct reader, the edits and
// splits, the bonuses, and the safe save.
#include <gtest/gtest.h>

#include <QFile>
#include <map>
#include <QProcess>

#include "base/Dates.h"
#include "base/Globals.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "reports/analytics/plans/PlanFiles.h"
#include "reports/analytics/plans/RevPlan.h"
#include "reports/analytics/plans/SalePlan.h"
#include "reports/analytics/PlansTestSupport.h"
#include "support/HeapCount.h"

namespace lmw {
namespace {

using reports::TRevPlan;
using reports::TSalePlan;

TDateTime march() { return EncodeDateSafe(1, 3, 24); }

TRecSPlan plan(int mg, int gr, int kl, int net, double z = 0, double r = 0) {
  TRecSPlan p;
  p.setDat(march());
  p.setMgCode(mg);
  p.setGrCode(gr);
  p.setKlCode(kl);
  p.setNetCode(net);
  p.setZPlan(z);
  p.setRPlan(r);
  return p;
}

TRecRevPlan bonus(int mg, int gr, int kl, int net) {
  TRecRevPlan p;
  p.setDat(march());
  p.setMgCode(mg);
  p.setGrCode(gr);
  p.setKlCode(kl);
  p.setNetCode(net);
  return p;
}

const std::vector<std::array<int, 4>> kPlans{
    {1000, 1000, -1, 1000},  // everything
    {1000, 1000, 101, 1000},  // the group of 1001, 1002, 1234
    {1000, 1000, 1001, 1000},  // one client of it
    {1, 3, -1, 1000},          // manager 1, goods group 3
    {1000, 10000, -1, 1000},   // the filter 3, 5 minus 5
    {1000, 1000, -1, 5},       // network 5
    {1000, 1000, 1300, 1000},  // a parent client: its branch too
};

QJsonArray plansJson(const std::vector<std::array<int, 4>>& ps) {
  QJsonArray a;
  for (const auto& p : ps) a.append(QJsonArray{p[0], p[1], p[2], p[3]});
  return a;
}

// The journal's facts against the fixture's for a manager choice.
void expectSalesFact(const QString& desc, int klm, bool notPlan) {
  SCOPED_TRACE(klm);
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  for (const auto& p : kPlans) j.ListPlan.add(TSalePlan::GetIndex(plan(p[0], p[1], p[2], p[3])),
                                              TSalePlan::Make(plan(p[0], p[1], p[2], p[3])));
  j.Filters.Items.push_back(TRecGrupFilter::CreateNew(10000, QStringLiteral("Чай без кофе"), QStringLiteral("3;5;"),
                                                      QStringLiteral("5;")));
  j.KlManager = klm;
  j.NotPlan = notPlan;
  j.RefreshFakt();
  QJsonObject filters;
  filters["10000"] = QJsonArray{QJsonArray{3, 5}, QJsonArray{5}};
  QJsonObject cond;
  cond["month"] = QJsonArray{2024, 3};
  cond["plans"] = plansJson(kPlans);
  cond["klm"] = klm;
  cond["notplan"] = notPlan;
  cond["filters"] = filters;
  const QJsonObject ref = test::planReference(QStringLiteral("splan"), desc, cond).object();
  ASSERT_FALSE(ref.isEmpty());
  EXPECT_EQ(int(j.ListPlan.size()), ref.size());
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const TElemSPlan* e = j.ListPlan.value(it.key());
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->ZFakt, it.value().toArray()[0].toDouble(), 1e-6);
    EXPECT_NEAR(e->RFakt, it.value().toArray()[1].toDouble(), 1e-6);
  }
  // The filter counts group 3 only: Альфа's 2 teas, Бета's 4, Гамма's 1 and
  // the branch's 1 (cost 100 + 200 + 50 + 150).
  EXPECT_NEAR(j.ListPlan.value(QStringLiteral("1000=10000=-1=1000"))->ZFakt, 500, 1e-9);
  // The parent client's plan counts its branch as well.
  EXPECT_NEAR(j.ListPlan.value(QStringLiteral("1000=1000=1300=1000"))->RFakt, 400.01, 1e-9);
}

void expectBonusFact(const QString& desc, bool money, bool dop, TDateTime month) {
  SCOPED_TRACE(std::string(money ? "money" : "sales") + (dop ? " dop" : ""));
  TRevPlan j;
  j.SelectMag(dop ? 3 : money ? 2 : 1);
  j.LoadPlan(month);
  const std::vector<std::array<int, 4>> ps{{1000, 1000, -1, 1000}, {1000, 3, 101, 1000}, {1, 1000, -1, 5},
                                           {1000, 10000, -1, 1000}};
  for (const auto& p : ps) j.ListPlan.add(TRevPlan::GetIndex(bonus(p[0], p[1], p[2], p[3])),
                                          TRevPlan::Make(bonus(p[0], p[1], p[2], p[3])));
  j.Filters.Items.push_back(
      TRecGrupFilter::CreateNew(10000, QStringLiteral("Сахар"), QStringLiteral("7;"), QString()));
  j.Money = money;
  j.NotPlan = true;
  j.RunRepSale();
  const QDate m = toQDate(month);
  QJsonObject filters;
  filters["10000"] = QJsonArray{QJsonArray{7}, QJsonArray{}};
  QJsonObject cond;
  cond["month"] = QJsonArray{m.year(), m.month()};
  cond["plans"] = plansJson(ps);
  cond["notplan"] = true;
  cond["money"] = money;
  cond["dop"] = dop;
  cond["filters"] = filters;
  const QJsonObject ref = test::planReference(QStringLiteral("revplan"), desc, cond).object();
  ASSERT_FALSE(ref.isEmpty());
  EXPECT_EQ(int(j.ListPlan.size()), ref.size());
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const TElemRevPlan* e = j.ListPlan.value(it.key());
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->ZFakt, it.value().toArray()[0].toDouble(), 1e-6);
    EXPECT_NEAR(e->RFakt, it.value().toArray()[1].toDouble(), 1e-6);
    EXPECT_NEAR(e->RFaktKv, it.value().toArray()[2].toDouble(), 1e-6);
  }
}

class PlansFile : public test::PlansFileTest {};
class PlansSql : public test::PlansSqlTest {};

TEST_F(PlansFile, SalesFactAgreesWithTheFixture) {
  for (int klm : {0, 1, 2}) expectSalesFact(desc, klm, true);
  expectSalesFact(desc, 0, false);
}

TEST_F(PlansSql, SalesFactAgreesWithTheFixture) {
  for (int klm : {0, 1}) expectSalesFact(desc, klm, true);
}

// A store of a test's own: its clients and invoices written by the
// fixture's writer, the journals' folders and the clients' directory.
class PlansOwnStore : public ::testing::Test {
 protected:
  test::ReportEnv env;
  QTemporaryDir dir{test::mappingFolderTemplate()};
  test::ScopedSharedLists keep;
  std::unique_ptr<test::PlanDirectory> kd;
  void write(const char* store) {
    globals().KSMax = 3;
    AssignFileNames();
    test::writeAnalyticsStore(dir, store);
    test::setPlanFolders();
    kd = std::make_unique<test::PlanDirectory>();
  }
  // The cards, of the client group 101, and the invoices.
  void write(const QJsonObject& cards, const QJsonArray& invoices) {
    const QJsonObject store{{"whole", true},
                            {"ks", 3},
                            {"client_groups", QJsonObject{{"101", QJsonObject{{"name", "Розница"}}}}},
                            {"client_cards", cards},
                            {"invoices", invoices}};
    write(QJsonDocument(store).toJson(QJsonDocument::Compact).constData());
  }
  void TearDown() override { kd.reset(); }
};

// A month of many clients' sales in many goods groups: the fact's sums by
// client and group take a few blocks of the heap, not one each.
class PlansManyGroups : public PlansOwnStore {
 protected:
  static constexpr int kClients = 4, kGroups = 150;
  void SetUp() override {
    QJsonObject cards;
    QJsonArray invoices;
    for (int c = 0; c < kClients; ++c) {
      cards[QString::number(1001 + c)] = QJsonObject{{"name", QStringLiteral("Клиент %1").arg(c)}, {"gr", 101},
                                                     {"mcode", 1}};
      QJsonArray lines;
      for (int s = 1; s <= kGroups; ++s)
        lines.append(QJsonObject{{"nn", 10 + s}, {"name", "Товар"}, {"s", s}, {"kol", 1}, {"cz", 10}, {"czg", 12}});
      invoices.append(QJsonObject{{"n", c + 1}, {"h", 1}, {"d", 1 + c}, {"m", 3}, {"g", 24}, {"kod", 1001 + c},
                                  {"lines", lines}});
    }
    write(cards, invoices);
  }
};

TEST_F(PlansManyGroups, TheSumsByClientAndGroupTakeAFewBlocks) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  for (const auto& p : std::vector<std::array<int, 4>>{{1000, 1000, -1, 1000}, {1000, 7, -1, 1000}})
    j.ListPlan.add(TSalePlan::GetIndex(plan(p[0], p[1], p[2], p[3])), TSalePlan::Make(plan(p[0], p[1], p[2], p[3])));
  j.RefreshFakt();  // the store's first reading and its kept lists
  const long blocks = test::heap::blocksOf([&] { j.RefreshFakt(); });
  constexpr int pairs = kClients * kGroups;
  EXPECT_NEAR(j.ListPlan.value(QStringLiteral("1000=1000=-1=1000"))->ZFakt, 10.0 * pairs, 1e-9);
  EXPECT_NEAR(j.ListPlan.value(QStringLiteral("1000=7=-1=1000"))->RFakt, 12.0 * kClients, 1e-9);
  EXPECT_LT(blocks, pairs / 4) << "a block for each client and group";
  // One invoice of 150 lines a client: its client's sums found once.
  EXPECT_EQ(j.SumLookups(), kClients) << "the client's sums were looked up at every line";
}

// Every sale unplanned: each makes an entry, and a client's plans are
// gathered once all the same (the old way walked the whole list of plans
// again after each new entry, lines times plans over a month).
TEST_F(PlansManyGroups, UnplannedSalesWalkThePlansOncePerClient) {
  constexpr int pairs = kClients * kGroups;
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  j.NotPlan = true;
  j.RefreshFakt();
  ASSERT_EQ(int(j.ListPlan.size()), pairs);
  for (const auto& [key, e] : j.ListPlan) {
    EXPECT_NEAR(e.ZFakt, 10, 1e-9) << key.toStdString();
    EXPECT_NEAR(e.RFakt, 12, 1e-9) << key.toStdString();
  }
  EXPECT_EQ(j.PlanWalks(), kClients) << "the plans were walked again after each unplanned entry";

  TRevPlan b;
  b.SelectMag(1);
  b.LoadPlan(march());
  b.NotPlan = true;
  b.RunRepSale();
  ASSERT_EQ(int(b.ListPlan.size()), pairs);
  for (const auto& [key, e] : b.ListPlan) EXPECT_NEAR(e.ZFakt, 10, 1e-9) << key.toStdString();
  EXPECT_EQ(b.PlanWalks(), kClients) << "the plans were walked again after each unplanned entry";
}

// A branch (1002 under the client 1001) buys before and after its parent's
// unplanned sale: its later line counts in the parent's new entry as well.
class PlansUnplannedParent : public PlansOwnStore {
 protected:
  void SetUp() override {
    QJsonObject cards;
    for (const auto& [kod, gr] : {std::pair{1001, 101}, {1002, 1001}, {1003, 101}})
      cards[QString::number(kod)] =
          QJsonObject{{"name", QStringLiteral("Клиент %1").arg(kod)}, {"gr", gr}, {"mcode", 1}};
    // (client, goods group, quantity) of each invoice's one line, day by day.
    const std::array<std::array<int, 3>, 5> sales{
        {{1002, 3, 1}, {1001, 3, 2}, {1002, 3, 4}, {1003, 5, 8}, {1002, 5, 16}}};
    QJsonArray invoices;
    for (const auto& [kod, s, kol] : sales) {
      const int n = int(invoices.size()) + 1;
      const QJsonArray lines{
          QJsonObject{{"nn", 10 + s}, {"name", "Товар"}, {"s", s}, {"kol", kol}, {"cz", 10}, {"czg", 12}}};
      invoices.append(QJsonObject{{"n", n}, {"h", 1}, {"d", n}, {"m", 3}, {"g", 24}, {"kod", kod}, {"lines", lines}});
    }
    write(cards, invoices);
  }
};

TEST_F(PlansUnplannedParent, ABranchsLaterSaleCountsInItsParentsNewEntry) {
  // (client, goods group): the cost fact by hand.
  const std::map<std::pair<int, int>, double> want{
      {{1002, 3}, 10 + 40},  // its own first and third invoices
      {{1001, 3}, 20 + 40},  // its own and its branch's third
      {{1003, 5}, 80},
      {{1002, 5}, 160},  // its parent's tea entry does not take coffee
  };
  const auto check = [&](const auto& list) {
    std::map<std::pair<int, int>, double> got;
    for (const auto& [key, e] : list) got[{e.Rec.KlCode(), e.Rec.GrCode()}] = e.ZFakt;
    EXPECT_EQ(got, want);
  };
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  j.NotPlan = true;
  j.RefreshFakt();
  check(j.ListPlan);
  EXPECT_EQ(j.PlanWalks(), 3);
  TRevPlan b;
  b.SelectMag(1);
  b.LoadPlan(march());
  b.NotPlan = true;
  b.RunRepSale();
  check(b.ListPlan);
  EXPECT_EQ(b.PlanWalks(), 3);
}

// Two clients' many invoices of the same two goods groups in March.
class PlansRepeatedSales : public PlansOwnStore {
 protected:
  static constexpr int kInvoices = 20;
  void SetUp() override {
    QJsonObject cards;
    QJsonArray invoices;
    for (int c = 0; c < 2; ++c) {
      cards[QString::number(1001 + c)] = QJsonObject{{"name", QStringLiteral("Клиент %1").arg(c)}, {"gr", 101},
                                                     {"mcode", 1}};
      for (int k = 0; k < kInvoices; ++k) {
        QJsonArray lines;
        for (int s : {3, 5})
          lines.append(QJsonObject{{"nn", 10 + s}, {"name", "Товар"}, {"s", s}, {"kol", 1}, {"cz", 10}, {"czg", 12}});
        invoices.append(QJsonObject{{"n", int(invoices.size()) + 1}, {"h", 1}, {"d", 1 + k}, {"m", 3}, {"g", 24},
                                    {"kod", 1001 + c}, {"lines", lines}});
      }
    }
    write(cards, invoices);
  }
};

TEST_F(PlansRepeatedSales, TheDynamicsLooksForAClientsRowsOncePerGoodsGroup) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  // (plan, its cost fact by hand)
  const std::vector<std::pair<std::array<int, 4>, double>> cases{
      {{1000, 1000, -1, 1000}, 2 * kInvoices * 2 * 10.0},  // everything
      {{1, 3, 1001, 1000}, kInvoices * 10.0},             // one client's tea
      {{1000, 5, 101, 1000}, 2 * kInvoices * 10.0},       // the group's coffee
      {{2, 1000, -1, 1000}, 0},                           // another manager
  };
  for (const auto& [p, fact] : cases) ASSERT_TRUE(j.InsPlan(plan(p[0], p[1], p[2], p[3], 1, 1)));
  ASSERT_TRUE(j.SavePlan());
  j.BuildRepDinam(march(), 1);
  ASSERT_EQ(j.DinamRows.size(), cases.size());
  for (const auto& [p, fact] : cases) {
    const auto row = std::find_if(j.DinamRows.begin(), j.DinamRows.end(), [&](const TRepSPlan& r) {
      return r.MgCode == p[0] && r.GrCode == p[1] && r.KlCode == p[2] && r.NetCode == p[3];
    });
    ASSERT_NE(row, j.DinamRows.end());
    EXPECT_DOUBLE_EQ(row->Plan[0], 1);
    EXPECT_DOUBLE_EQ(row->Fakt[0], fact) << p[0] << " " << p[1] << " " << p[2];
  }
  // Two clients by two goods groups, of 80 lines.
  EXPECT_EQ(j.DinamWalks(), 4) << "the rows were walked at every line";
}

// Clients whose parents run in a loop (1001 under 1002, 1002 under 1001),
// one of a plain group, and plans of clients that bought nothing.
class PlansClientLoop : public PlansOwnStore {
 protected:
  void SetUp() override {
    write(R"({
      "whole": true, "ks": 3,
      "client_groups": {"101": {"name": "Розница"}},
      "client_cards": {
        "1001": {"name": "Первый", "gr": 1002, "mcode": 1},
        "1002": {"name": "Второй", "gr": 1001, "mcode": 1},
        "1003": {"name": "Третий", "gr": 101, "mcode": 1}},
      "invoices": [
        {"n": 1, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001, "lines": [
          {"nn": 11, "name": "Чай", "s": 3, "kol": 1, "cz": 10, "czg": 12}]},
        {"n": 2, "h": 1, "d": 2, "m": 3, "g": 24, "kod": 1003, "lines": [
          {"nn": 11, "name": "Чай", "s": 3, "kol": 2, "cz": 10, "czg": 12}]}]})");
  }
};

TEST_F(PlansClientLoop, EachPlanCountsASaleOnceAndAClientTestsOnlyItsOwnPlans) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  // (plan, its cost fact by hand)
  const std::vector<std::pair<std::array<int, 4>, double>> cases{
      {{1000, 1000, -1, 1000}, 30},    // everything: 1 * 10 + 2 * 10
      {{1000, 1000, 1001, 1000}, 10},  // the client, which its own loop of parents holds too
      {{1000, 1000, 1002, 1000}, 10},  // its parent, met again and again up the loop
      {{1000, 3, 101, 1000}, 20},      // the plain group's client
  };
  for (const auto& [p, fact] : cases)
    j.ListPlan.add(TSalePlan::GetIndex(plan(p[0], p[1], p[2], p[3])), TSalePlan::Make(plan(p[0], p[1], p[2], p[3])));
  for (int k = 0; k < 40; ++k)
    j.ListPlan.add(TSalePlan::GetIndex(plan(1000, 1000, 2000 + k, 1000)),
                   TSalePlan::Make(plan(1000, 1000, 2000 + k, 1000)));
  j.RefreshFakt();
  for (const auto& [p, fact] : cases) {
    const TElemSPlan* e = j.ListPlan.value(TSalePlan::GetIndex(plan(p[0], p[1], p[2], p[3])));
    ASSERT_TRUE(e);
    SCOPED_TRACE(TSalePlan::GetIndex(e->Rec).toStdString());
    EXPECT_NEAR(e->ZFakt, fact, 1e-9);
    EXPECT_NEAR(e->RFakt, fact * 1.2, 1e-9);
  }
  // 1001 tests the plans of every client, its own and 1002's (3), 1003 those
  // of every client and of group 101 (2); none the 40 of clients that
  // bought nothing.
  EXPECT_EQ(j.PlanTests(), 5) << "a client tested every plan of the month";
}

TEST_F(PlansFile, BonusFactAgreesWithTheFixture) {
  expectBonusFact(desc, false, false, march());
  expectBonusFact(desc, true, false, march());
  expectBonusFact(desc, false, true, march());
  // January's quarter starts in November.
  expectBonusFact(desc, false, true, EncodeDateSafe(1, 1, 24));
}

TEST_F(PlansSql, BonusFactAgreesWithTheFixture) {
  expectBonusFact(desc, true, false, march());
  expectBonusFact(desc, false, true, EncodeDateSafe(1, 1, 24));
}

TEST_F(PlansFile, OnlyUnplannedSalesMakeAJournal) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  EXPECT_TRUE(QFile::exists(j.NameFilePlan));  // a month without a file leaves an empty one
  EXPECT_EQ(QFile(j.NameFilePlan).size(), 0);
  j.NotPlan = true;
  j.RefreshFakt();
  ASSERT_FALSE(j.Rows.empty());
  for (const TElemSPlan& e : j.Rows) {
    EXPECT_EQ(e.Rec.ZPlan(), 0);
    EXPECT_EQ(e.NacPlan(), 0);
    EXPECT_EQ(e.ZProcProgres(), 0);
  }
  // Альфа's tea and coffee are two records, her manager 1 and network 5.
  EXPECT_TRUE(j.ListPlan.contains(QStringLiteral("1=3=1001=5")));
  EXPECT_TRUE(j.ListPlan.contains(QStringLiteral("1=5=1001=5")));
}

TEST_F(PlansFile, ASaveReadsBackInKeyOrderWithThePreviousFileKept) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  ASSERT_TRUE(j.InsPlan(plan(3, 1000, -1, 1000, 100, 120)));
  ASSERT_TRUE(j.InsPlan(plan(10, 5, 1001, 1000, 50, 60)));
  ASSERT_TRUE(j.InsPlan(plan(2, 1000, -1, 5, 10, 11)));
  ASSERT_TRUE(j.SavePlan());
  const QByteArray first = test::readFile(j.NameFilePlan);
  ASSERT_TRUE(j.InsPlan(plan(1, 1000, -1, 1000, 1, 2)));
  ASSERT_TRUE(j.SavePlan());
  EXPECT_EQ(test::readFile(reports::PlanOldFile(j.NameFilePlan)), first);
  const QJsonArray recs = QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("plans.py")),
                                                                    QStringLiteral("planfile"), j.NameFilePlan,
                                                                    QStringLiteral("82")}))
                              .array();
  ASSERT_EQ(recs.size(), 4);
  // Keys as text: "10=..." before "2=...", "3=..." last.
  const QStringList keys{QStringLiteral("1=1000=-1=1000"), QStringLiteral("10=5=1001=1000"),
                         QStringLiteral("2=1000=-1=5"), QStringLiteral("3=1000=-1=1000")};
  for (int i = 0; i < 4; ++i) {
    const QJsonArray r = recs[i].toArray();
    EXPECT_EQ(QStringLiteral("%1=%2=%3=%4").arg(r[1].toInt()).arg(r[2].toInt()).arg(r[3].toInt()).arg(r[6].toInt()),
              keys[i]);
    EXPECT_DOUBLE_EQ(r[0].toDouble(), march());
  }
  EXPECT_DOUBLE_EQ(recs[1].toArray()[4].toDouble(), 50);
  EXPECT_DOUBLE_EQ(recs[1].toArray()[5].toDouble(), 60);
  // Two records of one key load as the first.
  QByteArray twice = test::readFile(j.NameFilePlan);
  twice += twice.mid(0, 82);
  test::writeFile(j.NameFilePlan, twice);
  j.LoadPlan(march());
  EXPECT_EQ(j.ListPlan.size(), 4u);
}

TEST_F(PlansFile, AFailedSaveLeavesTheMonthAsItWas) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  ASSERT_TRUE(j.InsPlan(plan(3, 1000, -1, 1000, 100, 120)));
  ASSERT_TRUE(j.SavePlan());
  const QByteArray before = test::readFile(j.NameFilePlan);
  // The copy cannot be made: a folder stands in its place.
  QFile::remove(j.NameFilePlanCopy);
  ASSERT_TRUE(QDir().mkpath(j.NameFilePlanCopy));
  ASSERT_TRUE(j.InsPlan(plan(4, 1000, -1, 1000, 1, 1)));
  EXPECT_THROW(j.SavePlan(), std::runtime_error);
  EXPECT_EQ(test::readFile(j.NameFilePlan), before);
  EXPECT_EQ(QDir(globals().SPlanDir).entryList(QDir::Files), QStringList{QStringLiteral("2024-03.dat")});
}

TEST_F(PlansFile, EditsSplitsAndDuplicates) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(march());
  // "План (ПЦ)" with ZPlan 0 sets ZPlan = RPlan.
  ASSERT_TRUE(j.InsPlan(plan(1, 1000, -1, 1000, 0, 0)));
  j.PlanFromZ = false;
  ASSERT_TRUE(j.EditCell(0, 7, QStringLiteral("250,5")));
  EXPECT_DOUBLE_EQ(j.ListPlan.value(QStringLiteral("1=1000=-1=1000"))->Rec.ZPlan(), 250.5);
  EXPECT_DOUBLE_EQ(j.ListPlan.value(QStringLiteral("1=1000=-1=1000"))->Rec.RPlan(), 250.5);
  // The markup from purchase prices; text that is no number changes nothing.
  j.PlanFromZ = true;
  EXPECT_FALSE(j.EditCell(0, 7, QStringLiteral("300")));  // not editable planning from purchase prices
  ASSERT_TRUE(j.EditCell(0, 9, QStringLiteral("20")));
  EXPECT_NEAR(j.ListPlan.value(QStringLiteral("1=1000=-1=1000"))->Rec.RPlan(), 300.6, 1e-6);
  EXPECT_FALSE(j.EditCell(0, 5, QStringLiteral("сто")));
  ASSERT_TRUE(j.EditCell(0, 5, QStringLiteral("100")));
  EXPECT_NEAR(j.ListPlan.value(QStringLiteral("1=1000=-1=1000"))->Rec.RPlan(), 120, 1e-6);
  // "делить сумму": 100.00 over the three named clients of group 101.
  ASSERT_TRUE(j.InsPlan(plan(1000, 1000, 101, 1000, 100, 100)));
  j.DividePlan(QStringLiteral("1000=1000=101=1000"), true);
  EXPECT_FALSE(j.ListPlan.contains(QStringLiteral("1000=1000=101=1000")));
  for (const char* k : {"1=1000=1001=1000", "2=1000=1002=1000", "1=1000=1234=1000"}) {
    SCOPED_TRACE(k);
    const TElemSPlan* e = j.ListPlan.value(QString::fromLatin1(k));
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->Rec.ZPlan(), 33);
    EXPECT_DOUBLE_EQ(e->Rec.RPlan(), 33);
  }
  // "копировать сумму" keeps a client's own plan that is there already.
  ASSERT_TRUE(j.InsPlan(plan(1000, 1000, 101, 1000, 70, 80)));
  j.DividePlan(QStringLiteral("1000=1000=101=1000"), false);
  EXPECT_DOUBLE_EQ(j.ListPlan.value(QStringLiteral("1=1000=1001=1000"))->Rec.ZPlan(), 33);
  // A duplicate is refused with the message, and the edit keeps the old record.
  env.boxes.rec.clear();
  EXPECT_FALSE(j.InsPlan(plan(1, 1000, -1, 1000)));
  ASSERT_EQ(env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(env.boxes.rec.journal[0].caption, QStringLiteral("Внимание !"));
  EXPECT_EQ(env.boxes.rec.journal[0].text,
            QStringLiteral("Запись с такими параметрами уже существует. Добавление запрещено !"));
  EXPECT_FALSE(j.EditPlan(QStringLiteral("1=1000=1001=1000"), plan(1, 1000, -1, 1000)));
  EXPECT_TRUE(j.ListPlan.contains(QStringLiteral("1=1000=1001=1000")));
  const size_t n = j.ListPlan.size();
  j.DelPlan({QStringLiteral("1=1000=1001=1000"), QStringLiteral("нет такого")});
  EXPECT_EQ(j.ListPlan.size(), n - 1);
}

TEST_F(PlansFile, ReportByManagerAndGroupAndTheDynamics) {
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(EncodeDateSafe(1, 2, 24));
  ASSERT_TRUE(j.InsPlan(plan(1, 3, 1001, 1000, 10, 12)));
  ASSERT_TRUE(j.SavePlan());
  j.LoadPlan(march());
  for (const TRecSPlan& p : {plan(1, 3, 1001, 1000, 100, 120), plan(1, 5, -1, 1000, 50, 60),
                             plan(2, 3, -1, 1000, 30, 36), plan(1, 3, 1234, 1000, 5, 6)})
    ASSERT_TRUE(j.InsPlan(p));
  ASSERT_TRUE(j.SavePlan());
  j.RefreshFakt();
  j.BuildRep();  // all managers and groups: manager and group rows, then the total
  ASSERT_EQ(j.RepRows.size(), 4u);
  EXPECT_EQ(j.RepRows[0].Rec.MgCode(), 1);
  EXPECT_EQ(j.RepRows[0].Rec.GrCode(), 3);
  EXPECT_DOUBLE_EQ(j.RepRows[0].Rec.ZPlan(), 105);
  EXPECT_EQ(j.RepRows.back().Rec.MgCode(), 1000);
  EXPECT_DOUBLE_EQ(j.RepRows.back().Rec.ZPlan(), 185);
  j.SelMg2 = 1;
  j.SelGr2 = 3;
  j.BuildRep();
  EXPECT_EQ(j.RepRows.size(), 2u);
  j.SelMg2 = 1;
  j.SelGr2 = 1000;
  j.NotMg2 = true;
  j.BuildRep();
  ASSERT_EQ(j.RepRows.size(), 2u);
  EXPECT_EQ(j.RepRows[0].Rec.MgCode(), 2);
  // Three months from January: February's plan, March's plans; the sales at
  // purchase prices by month, none for a client without a plan.
  j.BuildRepDinam(EncodeDateSafe(1, 1, 24), 3);
  EXPECT_TRUE(QFile::exists(reports::PlanMonthFile(j.PlanDir, EncodeDateSafe(1, 1, 24))));
  ASSERT_EQ(j.DinamRows.size(), 4u);
  const TRepSPlan& alfa = j.DinamRows[0];
  EXPECT_EQ(alfa.KlCode, 1001);
  EXPECT_DOUBLE_EQ(alfa.Plan[1], 10);
  EXPECT_DOUBLE_EQ(alfa.Plan[2], 100);
  EXPECT_DOUBLE_EQ(alfa.Fakt[0], 0);
  EXPECT_DOUBLE_EQ(alfa.Fakt[1], 150);  // February's 3 teas at 50
  EXPECT_DOUBLE_EQ(alfa.Fakt[2], 100);  // March's 2 teas
}

TEST(PlanBonus, EarnedBonuses) {
  TElemRevPlan e;
  e.Rec.setRPlan(100000);
  e.Rec.setProcPlan(1);
  e.Rec.setProcPlanKv(2);
  EXPECT_DOUBLE_EQ(e.ItPlan(), 7000);
  e.Rec.setProcPlan(2);
  e.RFakt = 150000;
  EXPECT_DOUBLE_EQ(e.GetProcFakt(), 3000);
  TRevPlan j;
  j.Rows = {e, TElemRevPlan::CreateIt()};
  EXPECT_EQ(j.CellText(0, 13).remove(QChar(0xA0)).remove(QLatin1Char(' ')), QStringLiteral("3000"));
  EXPECT_EQ(j.CellText(1, 3), QStringLiteral("Итого : "));
  EXPECT_EQ(j.CellText(1, 0), QString());
  EXPECT_DOUBLE_EQ(j.GetSum(12), 150000);
  // The total row is never edited; a field typed in reaches the month list.
  EXPECT_FALSE(j.EditCell(1, 5, QStringLiteral("1")));
  EXPECT_FALSE(j.EditCell(0, 12, QStringLiteral("1")));
}

TEST_F(PlansFile, BonusJournalLoadsSalesPlansAndBonusClients) {
  TSalePlan s;
  s.PlanDir = globals().SPlanDir;
  s.LoadPlan(march());
  ASSERT_TRUE(s.InsPlan(plan(1, 1000, 1001, 1000, 0, 900)));
  ASSERT_TRUE(s.InsPlan(plan(1, 1000, 1003, 1000, 10, 0)));
  ASSERT_TRUE(s.SavePlan());
  TRevPlan j;
  j.SelectMag(3);
  EXPECT_EQ(j.PlanDir, globals().RevPlan3Dir);
  j.LoadPlan(march());
  TRecRevPlan own = bonus(1, 1000, 1001, 1000);
  own.setProcPlan(2);
  ASSERT_TRUE(j.InsPlan(own));
  j.LoadSalesPlan(s.NameFilePlan);
  ASSERT_EQ(j.ListPlan.size(), 1u);  // RPlan 0 loads nothing
  EXPECT_DOUBLE_EQ(j.ListPlan.value(QStringLiteral("1=1000=1001=1000"))->Rec.RPlan(), 900);
  EXPECT_DOUBLE_EQ(j.ListPlan.value(QStringLiteral("1=1000=1001=1000"))->Rec.ProcPlan(), 2);
  // Альфа has her plan already; Вега is added once.
  EXPECT_EQ(j.AddBonusClients(), 1);
  EXPECT_TRUE(j.ListPlan.contains(QStringLiteral("1=1000=1003=1000")));
  EXPECT_EQ(j.AddBonusClients(), 0);
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// A pass over a broken copy of the store: the error reaches the caller, and
// the lock and the database copy are given back.
TEST_F(PlansFile, ABrokenPassGivesBackTheLockAndTheCopy) {
  Globals& g = globals();
  const QString work = g.DirBase;
  QTemporaryDir copyDir;
  const QString copy = copyDir.path() + QStringLiteral("/copy");
  QDir().mkpath(copy + QStringLiteral("/dat"));
  QDir().mkpath(copy + QStringLiteral("/COMMON"));
  test::runFixture({test::reportFixture(QStringLiteral("store.py")), copy, desc});
  QFile lines(copy + QStringLiteral("/dat/nt_a.dat"));
  ASSERT_TRUE(lines.exists());
  ASSERT_TRUE(lines.resize(100));
  g.DirRCopy = copy;
  g.CommonDirCopy = copy + QStringLiteral("/COMMON");
  g.FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  TSalePlan j;
  j.PlanDir = g.SPlanDir;
  j.LoadPlan(march());
  j.NotPlan = true;
  env.boxes.rec.queueAnswer(MsgResult::Yes);  // "Переключиться на копию базы данных ?"
  EXPECT_ANY_THROW(j.RefreshFakt());
  EXPECT_FALSE(flatStoreLockHeld());
  EXPECT_EQ(g.DirBase, work);
  // The dynamics too.
  EXPECT_NO_THROW(j.BuildRepDinam(march(), 3));
  EXPECT_FALSE(flatStoreLockHeld());
  // Without the copy the same journal counts the working store.
  env.boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_NO_THROW(j.RefreshFakt());
  EXPECT_FALSE(j.ListPlan.empty());
}

}  // namespace
}  // namespace lmw
