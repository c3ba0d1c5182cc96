// The sales and stock by goods groups or name masks on a data folder the
// program made itself, with a receipt of today at purchase prices and a
// sale from it, in both modes, against the group structure's reference
// (fixture/sales.py over the folder read back) and figures worked by hand;
// the lists loaded as the program's start loads them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "common/CodeSets.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/structures/GrupSale.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartLists.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

namespace lmw::test {
namespace {

class ProgramFolderStructures : public ProgramFolderClients {
 protected:
  ScopedSharedLists keep;
  void SetUp() override {
    ProgramFolderClients::SetUp();
    ASSERT_NO_FATAL_FAILURE(receive(
        {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sellAt({{{1001, 60}, QStringLiteral("2")}, {{1002, 150}, QStringLiteral("1")}}));
    namedLists() = NamedLists{};
    shell::InstallDefaultNamedListLoaders();
    shell::LoadNamedLists();
  }
};

QJsonArray grupSaleRows(const reports::TRepGrupSale& r) {
  QJsonArray out;
  for (const TRecGrupSale& x : r.StGRep) {
    QJsonArray row{x.NameGr, x.CodeGr};
    for (double v : {x.KolB, x.ZSumB, x.RSumB, x.KolE, x.ZSumE, x.RSumE, x.KolS, x.ZSumS, x.RSumS})
      row.append(std::round(v * 100) / 100 + 0.0);
    out.append(row);
  }
  return out;
}

// From the 15th: the stock before it, after it and today's sales.
TEST_F(ProgramFolderStructures, TheGroupSalesCountTheFirstCard) {
  const QString desc = description();
  struct Case {
    const char* what;
    int32_t h;
    bool mask;
    QJsonObject cond;
  };
  const Case cases[] = {{"the main warehouse", 0, false, {{"h", 0}}},
                        {"the second account", 1, false, {{"h", 1}}},
                        {"masks", 0, true, {{"h", 0}, {"mask", "чай;кофе"}}}};
  for (bool sql : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
      }
      TParamRec& p = reports::ParamRec();
      p.db = 15, p.mb = 3, p.gb = 24;
      p.de = 16, p.me = 3, p.ge = 24;
      reports::SetRepAccount(p, c.h, Set100{});
      reports::TRepGrupSale r;
      if (c.mask) {
        r.FMask = true;
        r.Mask = QStringLiteral("чай;кофе");
      }
      r.Work();
      QJsonObject cond = c.cond;
      cond["report"] = "grup_sale";
      cond["begin"] = QJsonArray{15, 3, 24};
      cond["end"] = QJsonArray{16, 3, 24};
      cond["groups"] = QJsonObject{{"1", namedLists().GrupNames[0].Name()}};
      cond["sql"] = sql;
      const QJsonArray want = reference("sales.py", {desc}, cond).array();
      EXPECT_EQ(compactJson(grupSaleRows(r)), compactJson(want));
      // By hand: before the 15th 35 at the main warehouse (40 received, 5
      // teas sold) worth 15 x 100 + 20 x 200 at sale prices; today 15 more
      // (600 + 750 at purchase), 4 teas out to the second account and 8
      // sold, 270 at purchase and 1100 at sale prices.
      const char* hand[] = {"[[\"группа 1\",1,35,0,5500,38,1080,6000,8,270,1100]]",
                            "[[\"группа 1\",1,0,0,0,4,0,400,0,0,0]]",
                            "[[\"КОФЕ\",0,20,0,4000,22,600,4400,3,150,600],"
                            "[\"ЧАЙ\",0,15,0,1500,16,480,1600,5,120,500]]"};
      EXPECT_EQ(compactJson(want), hand[&c - cases]);
    }
}

}  // namespace
}  // namespace lmw::test
