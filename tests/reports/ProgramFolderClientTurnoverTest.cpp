// The turnovers with clients and the structure of a client's settlements
// by accounts on a data folder the program made itself, with clients of
// the directory, a receipt of today at purchase prices, a sale from it and
// money in and out of the main warehouse, against the turnovers' reference
// (fixture/debts.py over the folder read back) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "reports/ProgramFolderClients.h"
#include "reports/settlements/cards/Klients.h"
#include "reports/settlements/cards/RepSM.h"

namespace lmw::test {
namespace {

class ProgramFolderClientTurnover : public ProgramFolderClients {
 protected:
  void SetUp() override {
    ProgramFolderClients::SetUp();
    ASSERT_NO_FATAL_FAILURE(makeClients());
    ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("60")}},
                                       {{1002, 0}, {QStringLiteral("5"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}, {{1002, 150}, QStringLiteral("1")}}, 1003));
    // The one-time buyer pays both its invoices, the supplier gets 900 of
    // today's receipt (number 2).
    ASSERT_NO_FATAL_FAILURE(moneyToday(1001, 0, 500, 1));
    ASSERT_NO_FATAL_FAILURE(moneyToday(1001, 0, 700, 2));
    ASSERT_NO_FATAL_FAILURE(moneyToday(0, 1002, 900, 2));
  }
  static void period(int32_t h) {
    TParamRec& p = march();
    p.k = -1;
    p.h = h;
    p.k_set.clear();
    MarkedKlList().clear();
  }
};


QJsonObject klientsRows(const reports::TKlients& c) {
  QJsonArray rows, groups;
  for (int32_t g = 101; g <= 200; ++g) {
    std::array<double, 8> sub{};
    for (int32_t kod = reports::TKlients::kFirst; kod <= reports::TKlients::kLast; ++kod) {
      const std::array<double, 8>& v = *c.Of(kod);
      bool any = false;
      for (int i = 0; i < 8; ++i) any = any || (c.Chosen[size_t(i)] && v[size_t(i)] != 0);
      if (!any || KlientDir().GrupKl(kod) != g) continue;
      QJsonArray r{kod};
      for (int i = 0; i < 8; ++i) {
        r.append(cents(v[size_t(i)]));
        sub[size_t(i)] += v[size_t(i)];
      }
      rows.append(r);
    }
    bool positive = false;
    for (int i = 0; i < 8; ++i) positive = positive || (c.Chosen[size_t(i)] && sub[size_t(i)] > 0);
    if (!positive) continue;
    QJsonArray r{g};
    for (double x : sub) r.append(cents(x));
    groups.append(r);
  }
  return QJsonObject{{"groups", groups}, {"rows", rows}};
}

// Every account, the main warehouse and the second account, which saw no
// client; refused in SQL mode.
TEST_F(ProgramFolderClientTurnover, TheTurnoversWithClientsCountTheFirstCard) {
  const QString desc = description();
  for (int32_t h : {-1, 0, 1}) {
    SCOPED_TRACE(h);
    period(h);
    reports::TKlients c;
    ASSERT_TRUE(c.Work());
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"today", 45366},
                           {"sh", h},           {"view", 0},                    {"rate", 1}};
    const QJsonObject want = QJsonDocument::fromJson(
                                 runFixture({reportFixture(QStringLiteral("debts.py")), QStringLiteral("klients"), desc,
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
                                 .object();
    EXPECT_EQ(QJsonDocument(klientsRows(c)).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
    // By hand: the one-time buyer paid 1200 for its 10 goods of 1200; the
    // supplier delivered 55 (600 + 750 at purchase, 8000 at accounting
    // prices) and was paid 900; the new buyer took 3 for 400 (270 at
    // purchase); their groups "Разные" and "Оптовики".
    EXPECT_EQ(QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString(),
              h == 1 ? std::string(R"({"groups":[],"rows":[]})")
                     : std::string(R"({"groups":[[101,0,0,0,1200,10,0,1200,0],[102,55,1350,8000,0,3,270,400,900]],)"
                                   R"("rows":[[1001,0,0,0,1200,10,0,1200,0],[1002,55,1350,8000,0,0,0,0,900],)"
                                   R"([1003,0,0,0,0,3,270,400,0]]})"));
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TKlients sql;
  EXPECT_FALSE(sql.Work());
}

// The one-time buyer's, the supplier's and its group's money through the
// main warehouse, in both modes.
TEST_F(ProgramFolderClientTurnover, TheSettlementsByAccountsCountTheFirstCardsMoney) {
  for (bool sql : {false, true})
    for (int32_t k : {1001, 1002, -1}) {
      SCOPED_TRACE(testing::Message() << k << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
      }
      period(-1);
      reports::ParamRec().k = k == -1 ? group : k;
      reports::TRepSM r;
      r.Work();
      QStringList rows;
      for (int row = 1; row < r.StGrid.rows; ++row) {
        QStringList l;
        for (int c = 0; c < r.StGrid.cols; ++c) l << r.StGrid.cell(c, row);
        rows << l.join('|');
      }
      // By hand: the buyer paid 500 + 700 in, the supplier got 900 out.
      const QString in = k == 1001 ? QStringLiteral("0.00|0.00|1200.00|0.00") : QStringLiteral("900.00|0.00|0.00|0.00");
      EXPECT_EQ(rows.join(','), QStringLiteral("0|Основной склад|") + in + QStringLiteral(",|Итого|") + in);
      for (size_t a = 1; a < r.msum.size(); ++a) EXPECT_EQ(r.msum[a].In + r.msum[a].Out, 0) << a;
    }
}

}  // namespace
}  // namespace lmw::test
