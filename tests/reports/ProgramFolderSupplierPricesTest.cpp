// The supplier's settlements by purchase and sale price on a data folder
// the program made itself, with a receipt of today at purchase prices: the
// supplier's goods in one row per price pair (and per receipt date when
// asked), its debt and document sums, against the reference
// (fixture/accounts.py pstdc over the folder read back) and figures worked
// by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "reports/Cents.h"
#include "reports/ProgramFolder.h"
#include "reports/settlements/debts/RepPst.h"
#include "reports/stock/TurnoverTestUtil.h"

namespace lmw::test {
namespace {

using ProgramFolderSupplierPrices = ProgramFolder;

TEST_F(ProgramFolderSupplierPrices, EveryPricePairOfTheFirstCardIsARow) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool datpr : {false, true}) {
    SCOPED_TRACE(datpr ? "by receipt date" : "by prices");
    march();
    reports::TRepPstDC r;
    r.Pst = 1002;
    r.CBoxDatPr = datpr;
    ASSERT_TRUE(r.Work());
    QJsonArray goods;
    for (const TRepObVedDCD& g : r.StGRep)
      goods.append(QJsonArray{g.nn, cents(g.zcen), cents(g.rcen), g.dt, g.ok, g.pk, g.rk, g.dk});
    const QJsonObject want =
        reference("accounts.py", {QStringLiteral("pstdc"), desc}, {{"begin", QJsonArray{1, 3, 24}},
                                                                     {"end", QJsonArray{16, 3, 24}},
                                                                     {"pst", 1002},
                                                                     {"r31", true},
                                                                     {"datpr", datpr}})
            .object();
    QJsonArray wantGoods;
    for (const QJsonValue& v : want["goods"].toArray()) {
      QJsonArray a = v.toArray();
      a[1] = cents(a[1].toDouble()), a[2] = cents(a[2].toDouble());
      wantGoods.append(a);
    }
    EXPECT_EQ(compactJson(goods), compactJson(wantGoods));
    EXPECT_EQ(cents(r.DolgB), cents(want["dolgb"].toDouble()));
    QJsonArray sums{cents(r.SumPr), cents(r.SumNk), cents(r.SumAc), cents(r.SumRePr), cents(r.SumTv), cents(r.SumSale)};
    QJsonArray wantSums;
    for (const QJsonValue& x : want["sums"].toArray()) wantSums.append(cents(x.toDouble()));
    EXPECT_EQ(compactJson(sums), compactJson(wantSums));
    // By hand: the tea of yesterday's receipt (no purchase price, sold at
    // 100) came 20, went 5 + 3 sold and 4 moved; today's at 60 came 10.
    bool yesterday = false, today = false;
    for (const TRepObVedDCD& g : r.StGRep) {
      if (g.nn != 1001 || g.rcen != 100) continue;
      if (g.zcen == 0 && g.pk == 20) yesterday = true;
      if (g.zcen == 60 && g.pk == 10) today = true;
    }
    EXPECT_TRUE(yesterday && today) << compactJson(goods);
    EXPECT_EQ(cents(r.SumPr), 1350);
  }
}

}  // namespace
}  // namespace lmw::test
