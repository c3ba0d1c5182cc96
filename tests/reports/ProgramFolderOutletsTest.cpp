// The outlets' reports on a data folder the program made itself, its two
// accounts made outlets through the client directory (the main warehouse
// of group 1, the second account, named "Магазин", of group 2), with a
// receipt of today at purchase prices, a sale from it to a buyer of the
// directory and money out of the main warehouse: the outlets' month day by
// day and the outlets' summary, against the outlets' references
// (fixture/sales.py, fixture/rtt2005.py over the folder read back with its
// account groups by fixture/clientmap.py) and figures worked by hand; both
// read the store's files only.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"

#include "reports/ProgramFolderClients.h"
#include "reports/sales/movements/RepTT.h"
#include "reports/sales/movements/RepTT2005.h"

namespace lmw::test {
namespace {

class ProgramFolderOutlets : public ProgramFolderClients {
 protected:
  void SetUp() override {
    ProgramFolderClients::SetUp();
    ASSERT_NO_FATAL_FAILURE(makeClients());
    for (const auto& [code, gr] : {std::pair{0, 1}, std::pair{1, 2}}) {
      Pk a = KlientDir().AttrKS(code);
      a.setGrKod(gr);
      if (code == 1) a.setName(QStringLiteral("Магазин"));
      ASSERT_TRUE(SaveKlRecord(1, a)) << code;
    }
    InstallKlientDir();
    ASSERT_NO_FATAL_FAILURE(receiveAt({{{1001, 0}, {QStringLiteral("10"), QStringLiteral("60")}},
                                       {{1002, 0}, {QStringLiteral("5"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}, {{1002, 150}, QStringLiteral("1")}}, 1003));
    // The supplier (of the directory's group "Оптовики") is paid 900 out
    // of the main warehouse.
    ASSERT_NO_FATAL_FAILURE(moneyToday(0, 1002, 900, 2));
  }
};

TEST_F(ProgramFolderOutlets, TheOutletsSummaryCountsTheFirstCard) {
  const QString desc = buyers();
  TParamRec& p = march();
  p.k = -1, p.k_set.clear();
  reports::TRepTT2005 r;
  r.Gr01 = group;
  r.Gr02 = 0;
  r.Work();
  QJsonArray got;
  const auto r2 = [](double v) { return std::round(v * 100) / 100 + 0.0; };
  for (const TRecGrupSale& x : r.StGRep)
    got.append(QJsonArray{x.CodeGr, x.NameGr, r2(x.SumMoney), r2(x.ZSumS), r2(x.RSumS), r2(x.ZSumE), r2(x.RSumE),
                          r2(x.SumMoney01), r2(x.SumMoney02), r2(x.ZSumB), r2(x.RSumB)});
  const QJsonArray want = reference(
      "rtt2005.py", {desc},
      {{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"gr01", group}, {"gr02", 0}}).array();
  EXPECT_EQ(compactJson(got), compactJson(want));
  // By hand, by name: the second account holds the 4 teas moved in at 100;
  // the main warehouse paid the supplier 900 (of the overheads' group),
  // sold 270 at purchase and 1600 at sale prices, and keeps 8 teas at 60
  // and 4 coffees at 150 (1080) of 16 teas and 22 coffees (6000 at
  // accounting prices); nothing before the month.
  EXPECT_EQ(compactJson(want),
            "[[2,\"Магазин\",0,0,0,0,400,0,0,0,0],[1,\"Основной склад\",900,270,1600,1080,6000,900,0,0,0]]");
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepTT2005 sql;
  sql.Work();
  EXPECT_TRUE(sql.StGRep.empty());
}

TEST_F(ProgramFolderOutlets, TheOutletsMonthCountsTheFirstCard) {
  const QString desc = buyers();
  TParamRec& p = march();
  p.db = 14, p.de = 15;
  p.k = -1, p.k_set.clear();
  reports::TRepTT r;
  r.Work();
  const QJsonArray want = reference("sales.py", {desc},
                                    {{"report", "rep_tt"},
                                     {"begin", QJsonArray{14, 3, 24}},
                                     {"end", QJsonArray{15, 3, 24}},
                                     {"del", globals().RepTTDel},
                                     {"box", QJsonArray{0, 0, 0}}})
                              .array();
  // The reference's day blocks as the report's rows: date, outlet, the
  // eleven elements.
  QStringList wantRows, gotRows;
  for (const QJsonValue& d : want)
    for (const QJsonValue& o : d.toArray()[1].toArray()) {
      QStringList l;
      for (const QJsonValue& v : o.toArray()) l << QString::number(v.toDouble());
      wantRows << d.toArray()[0].toString() + QLatin1Char(' ') + l.join(',');
    }
  for (const reports::TReportTT& x : r.StGRep) {
    QStringList l{QString::number(x.Sh)};
    for (int i = 1; i <= 11; ++i) l << QString::number(std::round(x.Sum[size_t(i)] * 100) / 100 + 0.0);
    gotRows << DateToShortStr(PackDateToDate(x.Date)) + QLatin1Char(' ') + l.join(',');
  }
  std::sort(wantRows.begin(), wantRows.end());
  std::sort(gotRows.begin(), gotRows.end());
  EXPECT_EQ(gotRows.join('\n').toStdString(), wantRows.join('\n').toStdString());
  // By hand: the 14th, the main warehouse receives 6000 at accounting
  // prices and sells 500 to the one-time buyer, which is the write-off
  // client of the default settings; the 15th, it opens with 5500, receives
  // 2000, writes off 700, moves 400 out to the second account, closes with
  // 5100 and hands 900 over: its money less sales and payments is -1300,
  // the 400 sold to the new buyer and the 900.
  EXPECT_EQ(wantRows.join(';'), QStringLiteral("14.03.24 0,0,6000,500,0,0,0,0,0,5500,0,0;14.03.24 1,0,0,0,0,0,0,0,0,0,0,0;"
                                               "15.03.24 0,5500,2000,700,0,400,0,0,0,5100,900,-1300;"
                                               "15.03.24 1,0,400,0,0,0,0,0,0,400,0,0"));
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepTT sql;
  sql.Work();
  EXPECT_TRUE(sql.StGRep.empty());
}

}  // namespace
}  // namespace lmw::test
