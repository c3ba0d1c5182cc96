// The plan by goods cluster on the embedded engine: the month's facts and
// the buyers above 200 against a Python sum over the fixture, the row limit,
// the copy of the previous month and the typed plans.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "exchange/handhelds/routes/ClusterPlan.h"
#include "platform/PyCheck.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// The month's sales of the buyers in the groups, their margin and the
// buyers above 200, summed from the fixture's description.
QJsonObject pythonFacts(const QString& json, int month, const QList<int>& buyers, const QList<int>& groups) {
  QJsonArray b, g;
  for (int x : buyers) b.append(x);
  for (int x : groups) g.append(x);
  return runPythonJson(QStringLiteral(R"(
import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
m, buyers, groups = int(sys.argv[2]), json.loads(sys.argv[3]), json.loads(sys.argv[4])
s = delta = 0.0
per = {}
for inv in d['invoices']:
    if inv.get('g') != 24 or inv['m'] != m or inv['kod'] not in buyers or inv.get('f1') is False:
        continue
    for ln in inv['lines']:
        if ln['s'] not in groups:
            continue
        s += ln['kol'] * ln['czg']
        delta += ln['kol'] * ln['czg'] - ln['kol'] * ln.get('cz', 0)
        per[inv['kod']] = per.get(inv['kod'], 0) + ln['kol'] * ln['czg']
print(json.dumps({'sum': s, 'delta': delta, 'akb': sum(1 for v in per.values() if v > 200)}))
)"),
                       {json, QString::number(month), QString::fromUtf8(QJsonDocument(b).toJson(QJsonDocument::Compact)),
                        QString::fromUtf8(QJsonDocument(g).toJson(QJsonDocument::Compact))})
      .object();
}

}  // namespace

class ClusterPlanSql : public RepsSql {
 protected:
  QString fixtureJson() const override { return fixturePath(QStringLiteral("exchange/handhelds/packages/routes.json")); }
  void SetUp() override {
    RepsSql::SetUp();
    // Goods groups 1 and 2 under the clusters 1 and 2.
    makeListRows(19);
    exec("UPDATE LIST SET LIST_NOM = LIST_KOD, LIST_PARENT_KOD = LIST_KOD WHERE LIST_TYPE_ID = 19 AND LIST_KOD <= 2");
    // North sells to client 1001 and to the group 102 (client 1002).
    LinkBook l;
    l.Dir = QStringLiteral("north");
    l.Add(1001, 1);
    l.Add(102, 1);
    l.Add(1003, 0);  // a debt link counts for nothing here
  }
};

TEST_F(ClusterPlanSql, FactsAndBuyersAbove200EqualASumOverTheFixture) {
  ClusterPlan p;
  p.Select(QStringLiteral("north"), fromQDate(QDate(2024, 3, 15)));
  EXPECT_EQ(p.Month, fromQDate(QDate(2024, 3, 1)));
  EXPECT_TRUE(p.Rows.empty());
  ASSERT_TRUE(p.Add(1));
  ASSERT_TRUE(p.Add(2));
  ASSERT_EQ(p.Rows.size(), 2u);
  for (const TRecPlanFakt& r : p.Rows) {
    const QJsonObject want = pythonFacts(fixturePath(QStringLiteral("exchange/handhelds/packages/routes.json")), 3, {1001, 1002},
                                         {r.CodeCluster});
    EXPECT_NEAR(r.FaktSum, want["sum"].toDouble(), 1e-6) << r.CodeCluster;
    EXPECT_NEAR(r.FaktDelta, want["delta"].toDouble(), 1e-6) << r.CodeCluster;
    EXPECT_EQ(r.CountACB, want["akb"].toInt()) << r.CodeCluster;
  }
  // Cluster 1: 1001 at exactly 200 is not counted, 1002 at 200.01 is.
  const auto c1 = std::find_if(p.Rows.begin(), p.Rows.end(), [](const TRecPlanFakt& r) { return r.CodeCluster == 1; });
  ASSERT_NE(c1, p.Rows.end());
  EXPECT_EQ(c1->CountACB, 1);
  EXPECT_NEAR(c1->FaktSum, 400.01, 1e-6);
  // A cluster with a sales plan only: empty markup percent.
  const int row = int(c1 - p.Rows.begin());
  EXPECT_TRUE(p.Type(row, 1, QStringLiteral("800,5")));
  EXPECT_FALSE(p.Type(row, 4, QStringLiteral("слово")));
  EXPECT_EQ(scalar("SELECT PLANSUM FROM PLFAK WHERE STCODE = '#2024#03#north' AND CODE = 1001").toDouble(), 800.5);
  EXPECT_EQ(scalar("SELECT PLANSUM FROM PLFAK WHERE STCODE = '#2024#03#north' AND CODE = 2001").toDouble(), 0.0);
  EXPECT_EQ(ClusterPlan::Cell(p.Rows[size_t(row)], 6), QStringLiteral("0.0"));
  EXPECT_GT(p.Rows[size_t(row)].Proc(), 0);
}

TEST_F(ClusterPlanSql, The71stClusterIsRefusedAndCopyingNeedsAnEmptyMonth) {
  for (int c = 3; c <= 70; ++c)
    exec(QStringLiteral("INSERT INTO PLFAK (STCODE, PLANSUM, CODE) VALUES ('#2024#03#north', %1, %2)").arg(c).arg(1000 + c));
  exec("INSERT INTO PLFAK (STCODE, PLANSUM, CODE) VALUES ('#2024#03#north', 5, 2003)");
  exec("INSERT INTO PLFAK (STCODE, PLANSUM, CODE) VALUES ('#2024#03#north', 7, 3)");  // the month total
  ClusterPlan p;
  p.Select(QStringLiteral("north"), fromQDate(QDate(2024, 3, 1)));
  ASSERT_EQ(p.Rows.size(), 68u);
  EXPECT_TRUE(p.Add(1));
  EXPECT_TRUE(p.Add(2));
  EXPECT_FALSE(p.Add(71));
  EXPECT_EQ(p.Rows.size(), 70u);
  EXPECT_EQ(p.CopyPrevious(), QStringLiteral("Таблица плана должна быть пустой."));
  // April is empty: both plans of every cluster come, the totals do not.
  p.Select(QStringLiteral("north"), fromQDate(QDate(2024, 4, 20)));
  EXPECT_EQ(p.CopyPrevious(), QString());
  EXPECT_EQ(p.Rows.size(), 70u);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLFAK WHERE STCODE = '#2024#04#north'"), QStringLiteral("73"));
  EXPECT_EQ(scalar("SELECT PLANSUM FROM PLFAK WHERE STCODE = '#2024#04#north' AND CODE = 2003").toDouble(), 5.0);
  const int gone = p.Rows[0].CodeCluster;
  p.Delete(0);
  EXPECT_EQ(p.Rows.size(), 69u);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PLFAK WHERE STCODE = '#2024#04#north' AND MOD(CODE, 1000) = %1")
                       .arg(gone)),
            QStringLiteral("0"));
}

}  // namespace lmw::test
