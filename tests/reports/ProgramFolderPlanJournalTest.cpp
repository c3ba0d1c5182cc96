// The sales planning journal's month list as its window edits it (insert,
// the refused duplicate, the split of a client group's plan among its
// clients, edit, delete, save and load again) on a data folder the program
// made itself with a group of two buyers entered through the client
// directory; the month file read back apart from the program
// (fixture/plans.py planfile), the facts of the split plans against the
// plans' reference over the folder (plans.py splan) and by hand, and the
// clients as the facts resolve them, in file mode and moved into a new
// database by the program's own transfer.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "reports/ProgramFolderAnalytics.h"
#include "reports/analytics/PlansTestSupport.h"
#include "reports/analytics/plans/PlanClients.h"
#include "reports/analytics/plans/SalePlan.h"

namespace lmw::test {
namespace {

class ProgramFolderPlanJournal : public ProgramFolderAnalyticsBase {
 protected:
  int32_t second = 0;
  // A second buyer of the buyer's group, with manager 2, who takes one
  // coffee today.
  void secondBuyer() {
    Pk c;
    ASSERT_EQ(AddKlRecord(2, buyerGroup, 0, c), KlAddResult::Added);
    c.setName(QStringLiteral("ООО Лютик"));
    c.setMCode(2);
    ASSERT_TRUE(SaveKlRecord(2, c));
    second = c.kod();
    ASSERT_EQ(second, 1004);
    InstallKlientDir();
    ASSERT_NO_FATAL_FAILURE(sellBatches(second, {{1002, 0, QStringLiteral("1")}}));
  }
  static TDateTime marchOfPlans() { return EncodeDateSafe(1, 3, 24); }
  // The month file's records as the reference reads them, in key order of
  // manager, group, client: [manager, group, client, purchase, sale, network].
  static std::vector<std::vector<double>> planFileRecords(const QString& path) {
    const QJsonArray a = QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("plans.py")),
                                                             QStringLiteral("planfile"), path, QStringLiteral("82")}))
                             .array();
    std::vector<std::vector<double>> out;
    for (const QJsonValue& v : a) {
      const QJsonArray r = v.toArray();
      EXPECT_EQ(r[0].toDouble(), marchOfPlans());
      out.push_back({r[1].toDouble(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble(), r[5].toDouble(), r[6].toDouble()});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static QStringList rowKeys(const reports::TSalePlan& j) {
    QStringList out;
    for (const TElemSPlan& e : j.Rows) out << reports::TSalePlan::GetIndex(e.Rec);
    return out;
  }
};

TEST_F(ProgramFolderPlanJournal, TheMonthListSplitsAGroupsPlanAmongItsBuyers) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(secondBuyer());
  setPlanFolders();
  const QString whole = QStringLiteral("1000=1000=-1=1000");
  const QString group = QStringLiteral("1000=1000=%1=1000").arg(buyerGroup);
  const QString first = QStringLiteral("1=1000=1003=1000"), other = QStringLiteral("2=1000=1004=1000");
  {
    reports::TSalePlan j;
    j.PlanDir = globals().SPlanDir;
    j.LoadPlan(marchOfPlans());
    EXPECT_TRUE(j.Rows.empty());
    TRecSPlan all = j.NewRec();
    all.setZPlan(900), all.setRPlan(2500);
    ASSERT_TRUE(j.InsPlan(all));
    TRecSPlan g = j.NewRec();
    g.setKlCode(buyerGroup);
    g.setZPlan(1000), g.setRPlan(3000);
    ASSERT_TRUE(j.InsPlan(g));
    EXPECT_FALSE(j.InsPlan(g));  // the same key again
    ASSERT_EQ(j.ListPlan.size(), 2u);
    // Split with the sums divided: each of the group's two buyers, under
    // his own manager, plans 500 and 1500; the group's plan is gone.
    j.DividePlan(group, true);
    EXPECT_EQ(rowKeys(j), (QStringList{first, other, whole}));
    ASSERT_EQ(j.Rows.size(), 3u);
    EXPECT_EQ(j.Rows[0].KlName.trimmed(), QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(j.Rows[1].KlName.trimmed(), QStringLiteral("ООО Лютик"));
    // The second buyer's plan onto the first's key is refused and kept;
    // its sale sum alone changes.
    TRecSPlan moved = j.ListPlan.value(other)->Rec;
    moved.setMgCode(1), moved.setKlCode(1003);
    EXPECT_FALSE(j.EditPlan(other, moved));
    TRecSPlan more = j.ListPlan.value(other)->Rec;
    more.setRPlan(1600);
    EXPECT_TRUE(j.EditPlan(other, more));
    // The journal's conditions: the group, its second buyer's manager, a
    // client outside the group.
    struct Cond {
      int32_t kl, mg;
      QStringList keys;
    };
    for (const Cond& c : {Cond{buyerGroup, 1000, {first, other}}, Cond{buyerGroup, 2, {other}}, Cond{1001, 1000, {}},
                          Cond{-1, 1, {first}}}) {
      SCOPED_TRACE(testing::Message() << "client " << c.kl << ", manager " << c.mg);
      j.SelKl = c.kl, j.SelMg = c.mg;
      j.VideoListPlan();
      EXPECT_EQ(rowKeys(j), c.keys);
    }
    ASSERT_TRUE(j.SavePlan());
    // Read back apart from the program: three plans of March.
    const std::vector<std::vector<double>> want{
        {1, 1000, 1003, 500, 1500, 1000}, {2, 1000, 1004, 500, 1600, 1000}, {1000, 1000, -1, 900, 2500, 1000}};
    EXPECT_EQ(planFileRecords(j.NameFilePlan), want);
  }
  // The month loaded again and its facts: the first buyer's 2 teas at 60
  // (sold at 100) and 3 coffees at 200 fall to his plan, the second's
  // coffee to his; the whole plan takes March's every sale: the folder's
  // 8 teas and 2 coffees to the one-time buyer, 1200, and these.
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    reports::TSalePlan j;
    j.PlanDir = globals().SPlanDir;
    j.LoadPlan(marchOfPlans());
    ASSERT_EQ(j.ListPlan.size(), 3u);
    j.KlManager = 0;
    j.RefreshFakt();
    const QJsonObject want =
        single("splan", desc,
               {{"month", QJsonArray{2024, 3}},
                {"plans", QJsonArray{QJsonArray{1, 1000, 1003, 1000}, QJsonArray{2, 1000, 1004, 1000},
                                     QJsonArray{1000, 1000, -1, 1000}}},
                {"klm", 0}})
            .object();
    const std::pair<QString, std::pair<double, double>> byHand[] = {
        {first, {120, 800}}, {other, {0, 200}}, {whole, {120, 2200}}};
    for (const auto& [key, fact] : byHand) {
      SCOPED_TRACE(key.toStdString());
      const TElemSPlan* e = j.ListPlan.value(key);
      ASSERT_TRUE(e);
      EXPECT_NEAR(e->ZFakt, fact.first, 1e-6);
      EXPECT_NEAR(e->RFakt, fact.second, 1e-6);
      EXPECT_EQ(compactJson(want[key].toArray()), compactJson(QJsonArray{fact.first, fact.second}));
    }
    // The clients as the facts resolve them: managers and groups.
    reports::TPlanClients clients;
    EXPECT_EQ(clients.Of(1003).Mg[0], 1);
    EXPECT_EQ(clients.Of(1004).Mg[0], 2);
    EXPECT_EQ(clients.Of(1004).Chain, std::vector<int32_t>{buyerGroup});
    EXPECT_TRUE(clients.InGroup(1003, buyerGroup));
    EXPECT_FALSE(clients.InGroup(1001, buyerGroup));
    EXPECT_FALSE(clients.InGroup(1003, supplierGroup));
    EXPECT_TRUE(clients.InGroup(1002, supplierGroup));
  }
  // Deleted and saved again: the earlier month kept beside it.
  reports::TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(marchOfPlans());
  j.DelPlan({other});
  ASSERT_TRUE(j.SavePlan());
  EXPECT_EQ(planFileRecords(j.NameFilePlan),
            (std::vector<std::vector<double>>{{1, 1000, 1003, 500, 1500, 1000}, {1000, 1000, -1, 900, 2500, 1000}}));
  EXPECT_EQ(planFileRecords(j.NameFilePlanCopy).size(), 3u);
}

}  // namespace
}  // namespace lmw::test
