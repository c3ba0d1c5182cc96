// The sales by goods and prices and the sales by document types on a data
// folder the program made itself, with a receipt of today at purchase
// prices and a sale from it, against the parties' reference
// (fixture/movet.py over the folder read back) and figures worked by hand;
// both read the store's files only.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/movements/RepMoveT1.h"
#include "reports/sales/movements/RepMoveTP.h"

namespace lmw::test {
namespace {

class ProgramFolderSalesMoves : public ProgramFolderClients {
 protected:
  void SetUp() override {
    ProgramFolderClients::SetUp();
    ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("60")}},
                                       {{1002, 0}, {QStringLiteral("5"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}, {{1002, 150}, QStringLiteral("1")}}));
  }
};

// One line per goods item and price pair: the parties' sales by price.
TEST_F(ProgramFolderSalesMoves, TheSalesByPricesCountTheFirstCard) {
  const QString desc = description();
  for (int sh : {-1, 0, 1}) {
    SCOPED_TRACE(sh);
    TParamRec& p = march();
    reports::SetRepAccount(p, sh, Set100{});
    p.k = -1, p.k_set.clear();
    reports::TRepMoveT1 r;
    r.Work();
    QStringList got;
    for (const TRepMTSale& s : r.StGRep2)
      got << QStringLiteral("%1 %2 %3 %4").arg(TrimStrMode(s.Name, 5)).arg(s.Kol).arg(s.ZCen).arg(s.RCen);
    const QJsonArray parties =
        reference("movet.py", {desc}, {{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sh", sh}, {"prov", 0}})
            .array();
    QStringList want;
    for (const QJsonValue& v : parties) {
      const QJsonArray x = v.toArray();
      for (const QJsonValue& sv : x[6].toArray())
        want << QStringLiteral("%1 %2 %3 %4")
                    .arg(x[0].toString().remove(QRegularExpression(QStringLiteral("[ _]+$"))))
                    .arg(sv.toArray()[1].toDouble())
                    .arg(x[3].toDouble())
                    .arg(sv.toArray()[0].toDouble());
    }
    std::sort(want.begin(), want.end());
    QStringList sorted = got;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.join(','), want.join(','));
    // By hand, by name: the coffees of no purchase price and the one at 150,
    // the teas likewise, 8 and the 2 at 60; the second account sold none.
    EXPECT_EQ(got.join(','), sh == 1 ? QString() : QStringLiteral("Кофе 2 0 200,Кофе 1 150 200,Чай 8 0 100,Чай 2 60 100"));
  }
}

// The sales of the invoices of the type a new invoice gets, once and as
// both types, and of an unused type: the first line's prices of each goods
// item; refused in SQL mode, as the sales by prices are.
TEST_F(ProgramFolderSalesMoves, TheSalesByTypesCountTheFirstCard) {
  TParamRec& p = march();
  reports::SetRepAccount(p, -1, Set100{});
  for (const auto& [k1, k2] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
    reports::TRepMoveTPRun r;
    r.Kod1 = k1, r.Kod2 = k2;
    r.Work();
    QStringList got;
    for (const TRepMTSale& s : r.StGRep2)
      got << QStringLiteral("%1 %2 %3 %4").arg(TrimStrMode(s.Name, 5)).arg(s.Kol).arg(s.ZCen).arg(s.RCen);
    // By hand: every invoice is of type 1; the coffee's 2 + 1 and the tea's
    // 5 + 3 + 2 at the prices of their first lines, of yesterday's cards.
    EXPECT_EQ(got.join(','), k2 == 1 ? QStringLiteral("Кофе 3 0 200,Чай 10 0 100") : QString()) << k1 << k2;
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepMoveTPRun tp;
  tp.Kod1 = tp.Kod2 = 1;
  tp.Work();
  EXPECT_TRUE(tp.StGRep2.empty());
  reports::TRepMoveT1 t1;
  t1.Work();
  EXPECT_TRUE(t1.StGRep2.empty());
}

}  // namespace
}  // namespace lmw::test
