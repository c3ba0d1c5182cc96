// The turnovers with clients against the oracle of
// tests/reports/fixture/debts.py, and the money turnover sheet.
#include <gtest/gtest.h>

#include "base/text/TextConv.h"
#include "model/journals/OperList.h"
#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/cards/Klients.h"
#include "reports/stock/StockTestSupport.h"
#include "shell/Kurs.h"

namespace lmw {
namespace {

using reports::TKlients;

class Klients : public ::testing::Test {
 protected:
  test::BuyerFiles f;
  void SetUp() override {
    shell::vkursList().Clear();
    shell::vkursList().Insert(shell::MakeVKurs(1, 1, 24, 90, 0));
    shell::vkursList().Insert(shell::MakeVKurs(15, 3, 24, 100, 0));
  }
  void TearDown() override { shell::vkursList().Clear(); }
};

QJsonObject klientsRows(const TKlients& c) {
  QJsonArray rows, groups;
  for (int32_t g = 101; g <= 200; ++g) {
    std::array<double, 8> sub{};
    for (int32_t kod = TKlients::kFirst; kod <= TKlients::kLast; ++kod) {
      const std::array<double, 8>& v = *c.Of(kod);
      bool any = false;
      for (int i = 0; i < 8; ++i) any = any || (c.Chosen[size_t(i)] && v[size_t(i)] != 0);
      if (!any || KlientDir().GrupKl(kod) != g) continue;
      QJsonArray r{kod};
      for (int i = 0; i < 8; ++i) {
        r.append(test::cents(v[size_t(i)]));
        sub[size_t(i)] += v[size_t(i)];
      }
      rows.append(r);
    }
    bool positive = false;
    for (int i = 0; i < 8; ++i) positive = positive || (c.Chosen[size_t(i)] && sub[size_t(i)] > 0);
    if (!positive) continue;
    QJsonArray r{g};
    for (double x : sub) r.append(test::cents(x));
    groups.append(r);
  }
  return QJsonObject{{"groups", groups}, {"rows", rows}};
}

TEST_F(Klients, TheRowsAreTheOraclesOnes) {
  struct Case {
    int m1, m2, view;
    int32_t sh;
    bool r31;
    std::array<bool, 8> chosen;
  };
  const std::array<bool, 8> all{true, true, true, true, true, true, true, true};
  const std::array<bool, 8> moneyIn{false, false, false, true, false, false, false, false};
  for (const Case& k : {Case{3, 4, 0, -1, true, all}, Case{3, 4, 1, -1, true, all}, Case{2, 4, 0, 0, true, all},
                        Case{2, 4, 0, -1, false, all}, Case{2, 4, 0, -1, true, moneyIn}}) {
    SCOPED_TRACE(testing::Message() << k.m1 << k.m2 << " view " << k.view << " sh " << k.sh << " r31 " << k.r31);
    test::debtsPeriod(1, k.m1, 1, k.m2);
    reports::ParamRec().h = k.sh;
    if (!k.r31) test::denyPurchasePrices();
    TKlients c;
    c.RGValRub = k.view;
    c.Chosen = k.chosen;
    ASSERT_TRUE(c.Work());
    test::allowPurchasePrices();
    QJsonArray chosen;
    for (bool b : k.chosen) chosen.append(b);
    QJsonObject cond = test::debtsCond(1, k.m1, 1, k.m2);
    cond["view"] = k.view;
    cond["sh"] = k.sh;
    cond["rate"] = 100;
    cond["r31"] = k.r31;
    cond["chosen"] = chosen;
    const QJsonObject want = QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("debts.py")),
                                                                       QStringLiteral("klients"), test::debtsJson(),
                                                                       QString::fromUtf8(QJsonDocument(cond).toJson())}))
                                 .object();
    EXPECT_EQ(QJsonDocument(klientsRows(c)).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
  }
}

// Codes 999 and 3001 are never counted; in currency a payment is divided by
// today's rate; with only "приход денег" a buyer of goods alone is left out.
TEST_F(Klients, Cases) {
  test::debtsPeriod(1, 3, 1, 4);
  TKlients c;
  c.RGValRub = 1;
  ASSERT_TRUE(c.Work());
  EXPECT_EQ(c.Of(999), nullptr);
  EXPECT_EQ(c.Of(3001), nullptr);
  EXPECT_TRUE(c.MemoPrint.filter(QStringLiteral("    Все")).isEmpty());
  // 1005 paid 60 and 70 on the 12th and 14th: 1.30 at today's 100, not at
  // the 90 of those days.
  EXPECT_NEAR((*c.Of(1005))[TKlients::PD], 1.3, 1e-9);
  // February: Бета only bought goods; with "приход денег" alone it is left out.
  test::debtsPeriod(1, 2, 1, 3);
  TKlients m;
  m.Chosen = {false, false, false, true, false, false, false, false};
  ASSERT_TRUE(m.Work());
  const QString text = m.MemoPrint.join(QLatin1Char('\n'));
  EXPECT_FALSE(text.contains(QStringLiteral("Бета")));
  EXPECT_TRUE(text.contains(QStringLiteral("Вега")));
}

// The money journal's sheet of the period in "oth-"; without extra right 76
// message 201 and no run.
TEST_F(Klients, TheMoneySheet) {
  test::debtsPeriod(1, 3, 1, 4);
  reports::TObVdAc v;
  ASSERT_TRUE(v.Work());
  const QStringList lines = ReadLinesCp1251(globals().DirTemp + QStringLiteral("/oth-FormRepObVdAc.txt"));
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[1], QStringLiteral("Оборотно-сальдовая ведомость (деньги) с 01.03.24 по 01.04.24."));
  EXPECT_FALSE(lines.filter(QStringLiteral("Касса")).isEmpty());
  test::denyPurchasePrices();  // rights in force, no extra rights
  ScopedRecordingPresenter boxes;
  reports::TObVdAc none;
  EXPECT_FALSE(none.Work());
  test::allowPurchasePrices();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("права")));
  EXPECT_TRUE(none.PrintFN.isEmpty());
}

}  // namespace
}  // namespace lmw
