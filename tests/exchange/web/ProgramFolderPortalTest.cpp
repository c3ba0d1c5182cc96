// The direct-orders portal's upload on a data folder the program made
// itself (goods from 1001, the first card in stock, documents of yesterday
// and today, a second account, a payment), moved into a new database by
// the program's own store transfer (the portal lives in the database): a
// portal group entered and named, both goods offered in it, the buyer 1002
// given an access code, as the portal's lists store them; the three data
// sets a loopback portal received, read by Python's json reader, against
// figures worked by hand.
#include <gtest/gtest.h>

#include <QDate>

#include "exchange/ProgramFolderEnv.h"
#include "exchange/ProgramFolderMoney.h"
#include "exchange/web/portal/ListsSI.h"
#include "goods/ScopedLists.h"
#include "exchange/web/portal/GetSI.h"
#include "exchange/web/portal/SendSI.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"

namespace lmw::test {

QStringList PortalRowsByPython(const QByteArray& json, const QString& folder);

namespace {

class ProgramFolderPortal : public ProgramFolderExchange {
 protected:
  ScopedLists lists;
  void TearDown() override {
    GlobalIni().writeString(QStringLiteral("SI"), QStringLiteral("Server"), QString());
    ProgramFolderExchange::TearDown();
  }
  QString scalar(const QString& sql) { return databaseValue(sql); }
};

TEST_F(ProgramFolderPortal, TheThreeDataSetsCarryTheFoldersGoodsBuyerAndDebt) {
  lists.restart();  // the list files the program's start makes
  toDatabase();
  ASSERT_FALSE(HasFailure());
  MoveMoneyAsTheWindowDoes();
  {
    // And the named lists, the goods groups among them ("Перенос списков").
    QStringList memo;
    TStoreTransfer(DataMod(), memo).MoveLists();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
  }
  // "Группы товаров": a new group, named in its cell.
  web::TListSI groups(1);
  groups.LoadList();
  ASSERT_TRUE(groups.InsertRec());
  ASSERT_EQ(groups.L.size(), 1u);
  groups.SaveRec(0, QStringLiteral(" Чай и кофе "));
  const int32_t portalGroup = groups.L[0].Code;
  // "Товары": both cards offered in it under the portal's own names.
  web::TListGoodsSI goods;
  goods.LoadList(QString());
  ASSERT_EQ(goods.L.size(), 2u);
  for (TRecGood g : goods.L) {
    g.Name = g.Code == 1001 ? QStringLiteral("Чай чёрный") : QStringLiteral("Кофе в зёрнах");
    g.GrCode = portalGroup;
    g.FlagUse = true;
    web::TListGoodsSI::SaveRec(g);
  }
  // "Покупатели": the buyer chosen from the directory, an access code made.
  web::TListKlientSI buyers;
  ASSERT_TRUE(buyers.InsertRec(1002));
  buyers.LoadList();
  ASSERT_EQ(buyers.L.size(), 1u);
  TRecKlient k = buyers.L[0];
  k.Token = web::NewToken(1002);
  web::TListKlientSI::SaveRec(k);

  LoopbackHttp portal({{200, "OK gr"}, {200, "OK klients"}, {200, "OK price"}});
  GlobalIni().writeString(QStringLiteral("SI"), QStringLiteral("Server"), portal.host());
  QStringList protocol;
  web::TSendSI send([&](const QString& l) { protocol << l; });
  send.LoadList();
  const std::vector<HttpSeen> seen = portal.seen();
  ASSERT_EQ(seen.size(), 3u) << protocol.join('\n').toStdString();
  EXPECT_EQ(seen[0].path, "/update-gr.php");
  EXPECT_EQ(seen[1].path, "/update-klients.php");
  EXPECT_EQ(seen[2].path, "/update-price.php");
  for (const HttpSeen& s : seen) ASSERT_NE(s.part("data_set"), nullptr);
  // By hand. The groups: the portal's new one and the catalogue's 200,
  // which the program's start names "группа 1" to "группа 200", the new
  // cards' among them.
  const QStringList gr = PortalRowsByPython(seen[0].part("data_set")->data, tmp.path());
  EXPECT_EQ(gr.size(), 201);
  EXPECT_TRUE(gr.contains(QStringLiteral(R"({"CODE": %1, "FLAGDEL": 0, "NAME": "Чай и кофе"})").arg(portalGroup)));
  EXPECT_TRUE(gr.contains(QStringLiteral(R"({"CODE": %1, "FLAGDEL": 0, "NAME": "группа %1"})").arg(group)));
  // The buyer owes both invoices, 500 and 700, less the 200 paid: 1000.
  EXPECT_EQ(PortalRowsByPython(seen[1].part("data_set")->data, tmp.path()),
            (QStringList{QStringLiteral(R"({"CODE": 1002, "DOLG": 1000, "FLAGBLOCK": 0, "FLAGDEL": 0, "LOCAL_NAME": )"
                                        R"("Покупатель", "PARENTCODE": 0, "PRICECODE": 0, "PRICENAME": "", "SHCODE": 0, )"
                                        R"("TOKEN": "%1"})")
                             .arg(k.Token)}));
  // The price list: what the main warehouse holds, tea 20 - 5 - 3 - 1 - 4
  // = 7 at 100 and coffee 20 - 2 = 18 at 200, under the portal's names.
  const QStringList price = PortalRowsByPython(seen[2].part("data_set")->data, tmp.path());
  ASSERT_EQ(price.size(), 2) << price.join('\n').toStdString();
  const auto has = [&](const QString& row, const QString& part) { return row.contains(part); };
  const QString& coffee = price[0].contains(QStringLiteral("\"CODE\": 1002")) ? price[0] : price[1];
  const QString& tea = price[0].contains(QStringLiteral("\"CODE\": 1001")) ? price[0] : price[1];
  EXPECT_TRUE(has(tea, QStringLiteral("\"CODE\": 1001"))) << tea.toStdString();
  EXPECT_TRUE(has(tea, QStringLiteral("\"KOL\": 7,"))) << tea.toStdString();
  EXPECT_TRUE(has(tea, QStringLiteral("\"NAME\": \"Чай чёрный\""))) << tea.toStdString();
  EXPECT_TRUE(has(tea, QStringLiteral("\"PCEN\": 100"))) << tea.toStdString();
  EXPECT_TRUE(has(tea, QStringLiteral("\"GRCODE\": %1,").arg(portalGroup))) << tea.toStdString();
  EXPECT_TRUE(has(coffee, QStringLiteral("\"CODE\": 1002"))) << coffee.toStdString();
  EXPECT_TRUE(has(coffee, QStringLiteral("\"KOL\": 18,"))) << coffee.toStdString();
  EXPECT_TRUE(has(coffee, QStringLiteral("\"NAME\": \"Кофе в зёрнах\""))) << coffee.toStdString();
  EXPECT_TRUE(has(coffee, QStringLiteral("\"PCEN\": 200"))) << coffee.toStdString();
  EXPECT_EQ(seen[2].part("shcode")->data, "0");
  EXPECT_EQ(protocol, (QStringList{QStringLiteral("*** Список товарных групп ***"), QStringLiteral("OK gr"),
                                   QStringLiteral("*** Список покупателей ***"), QStringLiteral("OK klients"),
                                   QStringLiteral("*** Базовый прайс-лист ***"), QStringLiteral("OK price")}));
}

// The buyer 1002 orders on the portal what its price list offered: 3 teas
// at 95 and a coffee at 200, today. The order fetched is stored once and
// made into a saved and posted invoice of the main warehouse (of the
// program's working day), its state sent back. By hand: 3 x 95 + 200 = 485; the main warehouse's teas go from
// 7 to 4 and its coffees from 18 to 17.
TEST_F(ProgramFolderPortal, TheBuyersOrderOfTheFoldersGoodsBecomesAPostedInvoice) {
  lists.restart();
  toDatabase();
  ASSERT_FALSE(HasFailure());
  web::TListKlientSI buyers;
  ASSERT_TRUE(buyers.InsertRec(1002));
  // The journal lists the database's last 30 days: the order is of the
  // database's today.
  const QByteArray order =
      QStringLiteral(R"([{"id":701,"code_kl":1002,"doc_date":"%1","shcode":0,"pricecode":0,"deliv_date":"%1",)"
                     R"("prim1":"","prim2":"","prim3":"","paycode":3,"pay_date":"","items":[)"
                     R"({"id":7001,"code":1001,"kol":3,"cen":95,"pcen":100,"procsale":5},)"
                     R"({"id":7002,"code":1002,"kol":1,"cen":200,"pcen":200,"procsale":0}]}])")
          .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
          .toUtf8();
  LoopbackHttp portal({{200, order}, {200, "info ok"}});
  GlobalIni().writeString(QStringLiteral("SI"), QStringLiteral("Server"), portal.host());
  QStringList protocol;
  {
    web::TGetSI get([&](const QString& l) { protocol << l; });
    ASSERT_TRUE(get.GetNewInv());
    get.RunNewInv();
    get.SendInvInfo();
    ASSERT_EQ(get.Mag.size(), 1u);
    EXPECT_EQ(get.Mag[0].Status, 8) << protocol.join('\n').toStdString();
    EXPECT_GT(get.Mag[0].DocN, 0);
    EXPECT_DOUBLE_EQ(get.Mag[0].DocSum, 485);
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("4"));
  const QString n = scalar(QStringLiteral("SELECT MAX(NZ_N) FROM NZ WHERE NZ_KOD = 1002"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_F1 FROM NZ WHERE NZ_KOD = 1002 AND NZ_N = ") + n), QStringLiteral("1"))
      << protocol.join('\n').toStdString();
  EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(NN || ':' || CAST(KOL AS INTEGER) || ':' || CAST(CZG AS INTEGER), ' ') "
                                  "FROM (SELECT t.NN, t.KOL, t.CZG FROM NT t JOIN NZ z ON z.NZ_ID = t.ID "
                                  "WHERE z.NZ_KOD = 1002 AND z.NZ_N = %1 ORDER BY t.NN)")
                       .arg(n)),
            QStringLiteral("1001:3:95 1002:1:200"));
  const auto stock = [&](int code) {
    return scalar(QStringLiteral("SELECT CAST(SUM(k.KCC_KOL) AS INTEGER) FROM KCC k JOIN BAZA b ON b.BAZA_ID = k.KCC_ID "
                                 "WHERE b.BAZA_MODEL = %1 AND k.KCC_H = 0")
                      .arg(code));
  };
  EXPECT_EQ(stock(1001), QStringLiteral("4"));
  EXPECT_EQ(stock(1002), QStringLiteral("17"));
  // The state sent back: the order processed.
  const std::vector<HttpSeen> seen = portal.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].path, "/update-inv-info.php");
  const QStringList info = PortalRowsByPython(seen[1].part("data_set")->data, tmp.path());
  ASSERT_EQ(info.size(), 1);
  EXPECT_TRUE(info[0].contains(QStringLiteral("\"STATUS\": 8"))) << info[0].toStdString();
  // Both lines filled: the two of the goods list's two chosen.
  EXPECT_TRUE(info[0].contains(QStringLiteral("\"PRIM2\": \" [2/2] [2]\""))) << info[0].toStdString();
}

}  // namespace
}  // namespace lmw::test
