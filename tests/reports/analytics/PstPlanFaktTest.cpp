// The supplier payments plan-fact on the embedded engine: its sums against
// the fixture's reading of the same store, the states and cell texts, the
// leap February, and the window from its menu row (SQL mode only).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "db/dm/Clients.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/planfact/PstPlanFakt.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/planfact/ui/FormRepPstPlanFakt.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

// February 2024. Suppliers 1020 and 1021 of group 103, 1030 of group 104.
// Receipts due in February: 1020 on the 20th (10 000), 1021 on the 10th
// (10 000) and the 15th (400); paid on receipt, incomplete, unnumbered, of
// the other group or due in March are not planned. Payments: 1020 exactly
// on the 20th, 1021 less on the 10th and more on the 15th; a negative, a
// zero, the other group's and a March payment count nowhere.
const char* const kPaymentsStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1020": [103, "Поставщик А"], "1021": [103, "Поставщик Б"], "1030": [104, "Чужой"]},
  "names": {"1": "Склад", "3": "Касса", "103": "Поставщики", "104": "Другие"},
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 2, "g": 24, "k_p": 1020, "ptime": 45342,
     "lines": [{"nn": 5001, "name": "Товар", "kol": 100, "cz": 100, "cen": 120}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 3, "m": 2, "g": 24, "k_p": 1020, "ptime": 45325,
     "lines": [{"nn": 5001, "name": "Товар", "kol": 50, "cz": 100, "cen": 120}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 2, "g": 24, "k_p": 1021, "ptime": 45332,
     "lines": [{"nn": 5001, "name": "Товар", "kol": 100, "cz": 100, "cen": 120}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 2, "g": 24, "k_p": 1030, "ptime": 45332,
     "lines": [{"nn": 5001, "name": "Товар", "kol": 70, "cz": 100, "cen": 120}]},
    {"n": 5, "f1": 1, "f2": 0, "h": 1, "d": 2, "m": 2, "g": 24, "k_p": 1021, "ptime": 45334,
     "lines": [{"nn": 5001, "name": "Товар", "kol": 10, "cz": 100, "cen": 120}]},
    {"n": 6, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 2, "g": 24, "k_p": 1021, "ptime": 45337,
     "lines": [{"nn": 5001, "name": "Товар", "kol": 4, "cz": 100, "cen": 120}]},
    {"n": 7, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "k_p": 1020, "ptime": 45352,
     "lines": [{"nn": 5001, "name": "Товар", "kol": 9, "cz": 100, "cen": 120}]}
  ],
  "payments": [
    {"n": 1, "kodi": 3, "kodp": 1020, "sum": 10000, "d": 20, "m": 2, "g": 24, "codeb": 1},
    {"n": 2, "kodi": 3, "kodp": 1021, "sum": 9000, "d": 10, "m": 2, "g": 24, "codeb": 1},
    {"n": 3, "kodi": 3, "kodp": 1021, "sum": 11000, "d": 15, "m": 2, "g": 24, "codeb": 1},
    {"n": 4, "kodi": 3, "kodp": 1020, "sum": -50, "d": 21, "m": 2, "g": 24, "codeb": 1},
    {"n": 5, "kodi": 3, "kodp": 1020, "sum": 0, "d": 22, "m": 2, "g": 24, "codeb": 1},
    {"n": 6, "kodi": 3, "kodp": 1030, "sum": 7000, "d": 10, "m": 2, "g": 24, "codeb": 1},
    {"n": 7, "kodi": 3, "kodp": 1020, "sum": 500, "d": 1, "m": 3, "g": 24, "codeb": 1}
  ]
})";

class PstPlanFaktSql : public test::AnalyticsSql {
 protected:
  std::unique_ptr<test::AnalyticsNames> names;
  void SetUp() override {
    load(kPaymentsStore);
    names = std::make_unique<test::AnalyticsNames>(kPaymentsStore);
    globals().FlagSQL = true;
    for (const auto& [kod, gr, name] : {std::tuple{1020, 103, "Поставщик А"}, {1021, 103, "Поставщик Б"},
                                        {1030, 104, "Чужой"}, {1002, 104, "По умолчанию"}}) {
      Pk c;
      c.setKod(kod);
      c.setHh(kod);  // as the directory makes a card: its own record number
      c.setGrKod(gr);
      c.setName(QString::fromUtf8(name));
      ASSERT_TRUE(DataModClients().InsertKlient(2, c, true));
    }
  }
  void TearDown() override {
    globals().FlagSQL = false;
    names.reset();
    AnalyticsSql::TearDown();
  }
  QJsonObject reference(int group) {
    return test::analyticsReference(QStringLiteral("pstplanfakt"), desc,
                                    QJsonObject{{"year", 2024}, {"month", 2}, {"group", group}})
        .object();
  }
};

TEST_F(PstPlanFaktSql, SumsAgreeWithTheFixture) {
  reports::TRepPstPlanFakt r;
  ASSERT_TRUE(r.LoadSuppliers());
  EXPECT_EQ(r.DefGr, 104);  // the group of supplier 1002
  for (int group : {103, 104, -1}) {
    SCOPED_TRACE(group);
    ASSERT_TRUE(r.RunWork(2024, 2, group));
    const QJsonObject ref = reference(group);
    ASSERT_FALSE(ref.isEmpty());
    EXPECT_EQ(int(r.ListRep.size()), ref.size());
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      auto e = r.ListRep.find(it.key());
      ASSERT_NE(e, r.ListRep.end());
      EXPECT_DOUBLE_EQ(e->second.SumPlan, it.value().toArray()[0].toDouble());
      EXPECT_DOUBLE_EQ(e->second.SumFakt, it.value().toArray()[1].toDouble());
    }
  }
  // The rows of group 103 by name, then the totals row.
  ASSERT_TRUE(r.RunWork(2024, 2, 103));
  ASSERT_EQ(r.Rows.size(), 3u);
  EXPECT_EQ(r.Rows[0]->kl.kod(), 1020);
  EXPECT_EQ(r.Rows[1]->kl.kod(), 1021);
  EXPECT_EQ(r.Rows[2]->kl.kod(), -1);
  // What was due against what was paid.
  EXPECT_EQ(r.GetState(1020, 20), 3);
  EXPECT_EQ(r.GetState(1021, 10), 1);
  EXPECT_EQ(r.GetState(1021, 15), 2);
  EXPECT_EQ(r.GetState(1020, 5), 0);
  EXPECT_EQ(r.GetState(-1, 0), 2);  // 20 400 due in the month, 30 000 paid
  // 400 due shows as "0"; nothing shows empty; the day after the last one
  // reads the month.
  EXPECT_EQ(reports::TRepPstPlanFakt::Thousands(400).trimmed(), QStringLiteral("0"));
  EXPECT_EQ(reports::TRepPstPlanFakt::Thousands(0).trimmed(), QString());
  EXPECT_EQ(r.DaysInMonth(), 29);
  EXPECT_DOUBLE_EQ(r.GetSum(1021, 30, true), 10400);
  EXPECT_DOUBLE_EQ(r.GetDelta(1021, 10), 1000);
}

TEST_F(PstPlanFaktSql, TheWindowFromItsMenuRow) {
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuPostPlanFakt"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->guard, shell::MenuGuard::SqlOnly);
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  auto* w = qobject_cast<reports::TFormRepPstPlanFakt*>(reg.create(req));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  const int gi = w->ComBoxKl->findData(103);
  ASSERT_GE(gi, 0);
  w->ComBoxKl->setCurrentIndex(gi);
  w->ComBoxM->setCurrentIndex(1);
  w->ComBoxY->setEditText(QStringLiteral("2024"));
  w->ButRef2->click();
  ASSERT_EQ(w->StGMag->columnCount(), 2 * 29 + 3);
  ASSERT_EQ(w->StGMag->rowCount(), 3);
  EXPECT_EQ(w->StGMag->horizontalHeaderItem(57)->text(), QStringLiteral("29 план"));
  EXPECT_EQ(w->StGMag->horizontalHeaderItem(60)->text(), QStringLiteral("Итого факт"));
  // Row 0 is 1020: day 20 plan "10" and fact "10", green; row 1 (1021) is
  // red on the 10th and yellow on the 15th, whose plan reads "0".
  EXPECT_EQ(w->StGMag->item(0, 39)->text().trimmed(), QStringLiteral("10"));
  EXPECT_EQ(w->StGMag->item(0, 40)->background().color(), QColor(0, 0x80, 0));
  EXPECT_EQ(w->StGMag->item(1, 20)->background().color(), QColor(0xFF, 0, 0));
  EXPECT_EQ(w->StGMag->item(1, 30)->background().color(), QColor(0xFF, 0xFF, 0));
  EXPECT_EQ(w->StGMag->item(1, 29)->text().trimmed(), QStringLiteral("0"));
  EXPECT_EQ(w->StGMag->item(2, 0)->text(), QStringLiteral("Итого :"));
  // A Saturday's plan column is silver (3 February 2024).
  EXPECT_EQ(w->StGMag->item(0, 5)->background().color(), QColor(0xC0, 0xC0, 0xC0));
  // The supplier's card: 29 days, the 10th's remainder 1 thousand.
  w->StGMag->setCurrentCell(1, 0);
  w->ButRepKl->click();
  EXPECT_EQ(w->Pages->currentIndex(), 1);
  ASSERT_EQ(w->StGKlient->rowCount(), 29);
  EXPECT_EQ(w->StGKlient->item(9, 3)->text().trimmed(), QStringLiteral("1"));
  EXPECT_EQ(w->SelKl, 1021);
  delete w;
}

TEST(PstPlanFaktFile, RefusedInFileMode) {
  test::ReportEnv env;
  globals().FlagSQL = false;
  reports::TRepPstPlanFakt r;
  EXPECT_FALSE(r.LoadSuppliers());
  EXPECT_FALSE(r.RunWork(2024, 2, 103));
  ASSERT_EQ(env.boxes.rec.journal.size(), 2);
  EXPECT_TRUE(env.boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
}

}  // namespace
}  // namespace lmw
