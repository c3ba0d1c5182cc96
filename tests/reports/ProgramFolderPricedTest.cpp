// A program-made folder whose goods cards were entered with their purchase
// prices and received at them, so the first goods card has a value as well
// as stock: the goods and money
// stock now and at a date (the stock recalculated into the temporary stock
// files, which have no head record) and the profit and loss value the first
// card's teas, against the folder read back (fixture/folder.py) and
// figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/text/CodePage.h"
#include "goods/RecPos.h"
#include "model/goods/BzElem.h"
#include "reports/ProgramFolder.h"
#include "reports/settlements/results/FirmResults.h"

namespace lmw::test {
namespace {


// A card as the goods list's "Добавить" enters it with the card's purchase
// price filled in; its code.
double AddCardWithPurchasePrice(const QString& name, double price, double purchase) {
  TRecPos& p = goods::RecPos();
  goods::InitNewPos();
  p.name = goods::PadGoodsName(name);
  p.p_c = price;
  p.z_c = purchase;
  TBzElem e = TBzElem::Create07(p);
  goods::AppendGoodsRecord(e.b);
  return e.b.model();
}

class ProgramFolderPriced : public ProgramFolder {
 protected:
  // The folder as ProgramFolder makes it, but the cards entered with their
  // purchase prices, 60 a tea and 150 a coffee, and received at them.
  void makeDocuments() override {
    day(14);
    ASSERT_EQ(AddCardWithPurchasePrice(QStringLiteral("Чай"), 100, 60), 1001);
    ASSERT_EQ(AddCardWithPurchasePrice(QStringLiteral("Кофе"), 200, 150), 1002);
    ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("20"), QStringLiteral("60")}},
                                     {1002, {QStringLiteral("20"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("5")}}));
    day(15);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("3")}, {1002, QStringLiteral("2")}}));
    ASSERT_NO_FATAL_FAILURE(transfer(1001, QStringLiteral("4")));
  }
};

// The goods and money stock now and at the end of yesterday and of today,
// of the main warehouse and of the second account: the goods at the
// purchase prices the documents' lines carry, summed from the folder's
// receipts, sales and transfers up to the day.
TEST_F(ProgramFolderPriced, TheStockReportValuesTheFirstCard) {
  const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
  struct Case {
    int day;  // 0: now
    int account;
    double goods, buyers;  // by hand
  };
  // By hand: 20 teas at 60 and 20 coffees at 150 came in on the 14th and 5
  // teas went; on the 15th 3 teas and 2 coffees were sold and 4 teas moved
  // to the second account. The one-time buyer owes 500, then 1200.
  const Case cases[] = {{0, 0, 8 * 60 + 18 * 150, 1200}, {15, 0, 8 * 60 + 18 * 150, 1200},
                        {14, 0, 15 * 60 + 20 * 150, 500}, {0, 1, 4 * 60, 1200},
                        {15, 1, 4 * 60, 1200},           {14, 1, 0, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << ", account " << c.account);
    const int upTo = c.day ? c.day : 31;
    TParamRec& p = march();
    if (c.day) p.de = uint16_t(c.day + 1);
    reports::TBalans3 b;
    b.CBoxDat = c.day != 0;
    b.DTxt = QStringLiteral("%1.03.24").arg(c.day);
    b.Ed01 = QString::number(c.account) + QLatin1Char(';');
    b.Ed04 = QStringLiteral("100;");
    b.Ed06 = QString();
    b.Ed07 = QStringLiteral("101;");
    ASSERT_TRUE(b.Work());
    double goods = 0, buyers = 0;
    const auto counts = [&](const QJsonValue& v) {
      return v["n"].toInt() >= 1 && v["f1"].toInt() && v["d"].toInt() <= upTo;
    };
    const auto value = [](const QJsonValue& v) {
      double s = 0;
      for (const QJsonValue& l : v["lines"].toArray()) s += l["kol"].toDouble() * l["cz"].toDouble();
      return s;
    };
    for (const QJsonValue& v : folder["receipts"].toArray())
      if (counts(v) && v["h"].toInt() == c.account) goods += value(v);
    for (const QJsonValue& v : folder["invoices"].toArray())
      if (counts(v)) {
        if (v["h"].toInt() == c.account) goods -= value(v);
        for (const QJsonValue& l : v["lines"].toArray()) buyers += l["kol"].toDouble() * l["czg"].toDouble();
      }
    for (const QJsonValue& v : folder["transfers"].toArray())
      if (counts(v)) goods += (v["hp"].toInt() == c.account ? value(v) : 0) - (v["hi"].toInt() == c.account ? value(v) : 0);
    EXPECT_EQ(cents(b.Goods), cents(goods));
    EXPECT_EQ(cents(b.Buyers), cents(buyers));
    EXPECT_EQ(cents(b.Money), 0);
    EXPECT_EQ(goods, c.goods);
    EXPECT_EQ(buyers, c.buyers);
    const QStringList lines = cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + b.PrintFN))
                                  .split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(4), QStringLiteral("     Товары на складе") +
                                  QString::number(c.goods, 'f', 2).rightJustified(12));
  }
}

// The profit and loss: the first card's teas sold cost their purchase
// price.
TEST_F(ProgramFolderPriced, TheProfitAndLossCostsTheFirstCard) {
  march();
  reports::TBalans2 b;
  b.Ed01 = QStringLiteral("101;");
  ASSERT_TRUE(b.Work());
  // By hand: 8 teas at 100 and 2 coffees at 200 sold, bought at 60 and 150.
  EXPECT_EQ(cents(b.Sales), 1200);
  EXPECT_EQ(cents(b.Cost), 8 * 60 + 2 * 150);
}

}  // namespace
}  // namespace lmw::test
