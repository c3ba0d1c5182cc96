// The shop-chain exchange's sales log, received documents and messages on a
// data folder the program made itself (goods from 1001, the first card in
// stock, documents of yesterday and today, 4 teas moved to the second
// account), against a loopback exchange server the test starts and figures
// worked by hand: the central office (the folder moved into a new database,
// the second account named as shop "М01" through the directory's editor)
// turns the shop's sales of today into one posted invoice of that account;
// a shop (the data folder) makes a receipt of a document the office sent it
// and reports its state; the messages and promotions carry the folder's
// shop code and operator.
#include <gtest/gtest.h>

#include <QDate>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientEdit.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/post/HubDocIn.h"
#include "exchange/web/post/HubMes.h"
#include "exchange/web/post/HubSale.h"
#include "exchange/web/post/ServicePost.h"
#include "model/journals/OperList.h"
#include "platform/HttpLoopback.h"
#include "store/CardFiles.h"

namespace lmw::test {
namespace {

class ProgramFolderHubShops : public ProgramFolderExchange {
 protected:
  // The second account's card, as its editor saves it, named as a shop.
  static void nameShop(const QString& code) {
    Pk shop = ReadCard(fileTable().bz_pk, 1);
    shop.setKod(1);
    shop.setName(QStringLiteral("Магазин"));
    shop.setOkkod01(code);
    ASSERT_TRUE(SaveKlRecord(1, shop));
  }
  // One value of the database the folder was moved into.
  QString hubScalar(const QString& sql) { return databaseValue(sql, QStringLiteral("<none>")); }
};

// The office copies the shops' log from the server and makes today's sales
// of shop "М01" into an invoice of its account. By hand: sale 501 of the
// buyer 1002 takes 3 of the 4 teas the account holds at 95 (285) and wants
// a coffee the account has none of (told, left new); sale 502 was a tea
// sold and cancelled; shop "М02" has no account. A second run finds only
// the coffee and the cancelled sale, and makes no second invoice.
TEST_F(ProgramFolderHubShops, TodaysShopSalesBecomeOneInvoiceOfTheShopsAccount) {
  ASSERT_NO_FATAL_FAILURE(nameShop(QStringLiteral("М01")));
  const QJsonObject numbers = toDatabase();
  ASSERT_EQ(numbers.size(), 3);
  KlientDir().Init();
  Globals& g = globals();
  g.DiscountRoot = true;  // the central office
  g.DiscountShopCode.clear();
  g.UseServerR = false;
  g.DirCommon = tmp.path();
  auto row = [](int id, int work, int docNom, const char* shop, const char* code, const char* name, int count,
                const char* rcen, const char* klname) {
    return QStringLiteral(
               "<row><ID>%1</ID><ts>2024-03-15 09:%2:00</ts><workcode>%3</workcode><dat>2024-03-15 09:%2:00</dat>"
               "<docnom>%4</docnom><klname>%5</klname><codett>%6</codett><code1>%7</code1><code2>%7</code2>"
               "<namet>%8</namet><count>%9</count><rcen>%10</rcen><ucen>100</ucen><uid>u-%1</uid></row>")
        .arg(id)
        .arg(10 + id, 2, 10, QLatin1Char('0'))
        .arg(work)
        .arg(docNom)
        .arg(QString::fromUtf8(klname), QString::fromUtf8(shop), QString::fromUtf8(code), QString::fromUtf8(name))
        .arg(count)
        .arg(QString::fromUtf8(rcen));
  };
  const QString log = QStringLiteral("<xml>") + row(1, 1, 501, "М01", "1001", "Чай", 3, "95", "Покупатель #1002") +
                      row(2, 1, 501, "М01", "1002", "Кофе", 1, "190", "Покупатель #1002") +
                      row(3, 1, 502, "М01", "1001", "Чай", 1, "100", "") +
                      row(4, 0, 502, "М01", "1001", "Чай", -1, "100", "") +
                      row(5, 1, 601, "М02", "1001", "Чай", 2, "100", "") + QStringLiteral("</xml>");
  LoopbackHttp hub({{200, cp::toCp1251(log)}});
  g.DiscountServer = hub.host();
  QStringList protocol;
  web::ServicePost post;
  web::THubSale sale(post, [&](const QString& l) { protocol << l; });
  ASSERT_TRUE(sale.LoadSaleOfServer()) << protocol.join('\n').toStdString();
  ASSERT_EQ(hub.seen().size(), 1u);
  EXPECT_EQ(hub.seen()[0].part("maxid")->data, QByteArray("0"));
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT COUNT(*) FROM LOG_NKL")), QStringLiteral("5"));

  const TDateTime today = fromQDate(QDate(2024, 3, 15)), tomorrow = fromQDate(QDate(2024, 3, 16));
  const auto run = [&] {
    return sale.RunSale(today, tomorrow, fromQDate(QDate(2024, 1, 1)), {QStringLiteral("М01"), QStringLiteral("М02")});
  };
  protocol.clear();
  ASSERT_TRUE(run());
  EXPECT_TRUE(protocol.contains(QStringLiteral("Кол-во учетных счетов 1"))) << protocol.join('\n').toStdString();
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 3 записей продаж.")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 1 записей отмен.")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Недостаточное кол-во товара 1002 Кофе / М01")));
  // The folder's three invoices and the new one, on the shop's account.
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("4"));
  const QString nz = QStringLiteral("(SELECT NZ_ID FROM NZ WHERE NZ_H = 1)");
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT NZ_F1 FROM NZ WHERE NZ_H = 1")), QStringLiteral("1"));
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT NZ_KOD FROM NZ WHERE NZ_H = 1")), QStringLiteral("1002"));
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT CAST(NZ_DAT AS DATE) FROM NZ WHERE NZ_H = 1")),
            QStringLiteral("15.03.2024"));
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT LIST(NN || ' ' || CAST(KOL AS INTEGER) || ' ' || CAST(CZG AS INTEGER)) "
                                     "FROM NT WHERE ID = ") +
                          nz),
            QStringLiteral("1001 3 95"));
  // The tea left on the shop's account: 4 moved there, 3 sold; the main
  // warehouse keeps its 7.
  const QString tea = QStringLiteral(
      "SELECT CAST(SUM(k.KCC_KOL) AS INTEGER) FROM KCC k, BAZA b WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = 1001 "
      "AND k.KCC_H = %1");
  EXPECT_EQ(hubScalar(tea.arg(1)), QStringLiteral("1"));
  EXPECT_EQ(hubScalar(tea.arg(0)), QStringLiteral("7"));
  // Only the tea line is processed, with the invoice's number.
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT LIST(ID) FROM LOG_NKL_SALE")), QStringLiteral("1"));
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT DOC_N FROM LOG_NKL_SALE WHERE ID = 1")),
            hubScalar(QStringLiteral("SELECT NZ_N FROM NZ WHERE NZ_H = 1")));

  protocol.clear();
  ASSERT_TRUE(run());
  // Left: the coffee, and the cancelled sale's tea with its cancellation.
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 2 записей продаж."))) << protocol.join('\n').toStdString();
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 1 записей отмен.")));
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("4"));
  EXPECT_EQ(hubScalar(QStringLiteral("SELECT LIST(ID) FROM LOG_NKL_SALE")), QStringLiteral("1"));
}

// A shop on the data folder reads the document the office sent it, makes a
// receipt of it as the exchange window opens one, saves and posts it, and
// reports its state. By hand: the office's transfer 12 of 5 teas at 100 and
// 2 coffees at 200 becomes the folder's receipt 2 (yesterday's is 1) of
// 900, posted.
TEST_F(ProgramFolderHubShops, AShopReportsTheReceiptItMadeOfADocument) {
  Globals& g = globals();
  g.DiscountRoot = false;
  g.DiscountShopCode = QStringLiteral("М01");
  g.UseServerR = false;
  const QByteArray docs = cp::toCp1251(QStringLiteral(
      "<xml><row><ID>40</ID><doc_n>12</doc_n><doc_dat>2024-03-15</doc_dat><doc_type>1</doc_type>"
      "<iname>Офис</iname><icode></icode><hi>0</hi><pname>Магазин</pname><pcode>М01</pcode><hp>1</hp><prim/>"
      "<doc_n_tt>0</doc_n_tt><doc_status_tt>0</doc_status_tt><doc_sum_tt>0</doc_sum_tt></row></xml>"));
  const QByteArray items = cp::toCp1251(QStringLiteral(
      "<xml><row><ID>1</ID><ID_DOC>40</ID_DOC><nn>1001</nn><name>Чай</name><kol>5</kol><czg>100</czg>"
      "<name3></name3><proc>0</proc><sale_cen>120</sale_cen></row>"
      "<row><ID>2</ID><ID_DOC>40</ID_DOC><nn>1002</nn><name>Кофе</name><kol>2</kol><czg>200</czg>"
      "<name3></name3><proc>0</proc><sale_cen>240</sale_cen></row></xml>"));
  LoopbackHttp hub({{200, docs}, {200, items}, {200, "stored"}});
  g.DiscountServer = hub.host();
  QStringList protocol;
  web::ServicePost post;
  web::THubDocIn in(post, [&](const QString& l) { protocol << l; });
  std::vector<TRecDocHub> got;
  std::vector<TRecDocItemsHub> lines;
  const TDateTime first = fromQDate(QDate(2024, 3, 1)), last = fromQDate(QDate(2024, 3, 15));
  ASSERT_TRUE(in.LoadDocIn(first, last, got));
  ASSERT_TRUE(in.LoadDocInItems(first, last, lines));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(web::THubDocIn::DocInProcessed(got[0]));
  const std::vector<TRecDocItemsHub> mine = web::THubDocIn::DocInItems(got[0], lines);
  ASSERT_EQ(mine.size(), 2u);

  // The receipt as the window opens it: a new one of the document's lines.
  {
    TStGCollect c;
    for (const TRecDocItemsHub& t : mine) c.Insert(std::make_unique<TRecDocItemsHub>(t));
    TPrh prh(QStringLiteral("FormPrh"));
    prh.CreateCore();
    prh.chooseSave = [](bool) { return 2; };
    prh.NewFromHub(got[0].DocN, got[0].DocDat, c);
    ASSERT_EQ(prh.StGBody().Count(), 2);
    prh.SaveClick();
    ASSERT_TRUE(prh.zp.f2());
    prh.WorkClick();
    ASSERT_TRUE(prh.zp.f1());
    EXPECT_EQ(prh.zp.n(), 2);
  }
  ASSERT_TRUE(in.SendDocInStatus(got)) << protocol.join('\n').toStdString();
  const std::vector<HttpSeen> seen = hub.seen();
  ASSERT_EQ(seen.size(), 3u);
  const HttpSeen& s = seen[2];
  auto val = [&](const QByteArray& n) { return s.part(n) ? s.part(n)->data.trimmed() : QByteArray("<absent>"); };
  EXPECT_EQ(val("action"), QByteArray("insert_status"));
  EXPECT_EQ(val("sel_code"), cp::toCp1251(QStringLiteral("М01")));
  EXPECT_EQ(val("_rec[0][doc_n]"), QByteArray("12"));
  EXPECT_EQ(val("_rec[0][doc_n_tt]"), QByteArray("2"));
  EXPECT_EQ(val("_rec[0][doc_status_tt]"), QByteArray("1"));
  EXPECT_DOUBLE_EQ(val("_rec[0][doc_sum_tt]").toDouble(), 900);
  EXPECT_EQ(val("_rec[1][doc_n]"), QByteArray("<absent>"));  // yesterday's receipt came from no document
  EXPECT_EQ(got[0].DocN_tt, 2);
  EXPECT_DOUBLE_EQ(got[0].DocSum_tt, 900);
  EXPECT_TRUE(web::THubDocIn::DocInProcessed(got[0]));
  EXPECT_TRUE(protocol.contains(QStringLiteral("stored Ok."))) << protocol.join('\n').toStdString();
}

// A shop's message goes out with its shop code and the operator the start
// of a folder without separate operators leaves (none: code 0, a blank
// name); the office's promotion list names each author from the folder's
// operator list, which knows no operator 0 ("?").
TEST_F(ProgramFolderHubShops, MessagesAndPromotionsCarryTheShopAndTheOperator) {
  Globals& g = globals();
  g.UseServerR = false;
  g.CurOperName = QStringLiteral(" ");  // as the start leaves them without a login
  g.CurOperCode = 0;
  {
    g.DiscountRoot = false;
    g.DiscountShopCode = QStringLiteral("М01");
    LoopbackHttp hub({{200, "1"}});
    g.DiscountServer = hub.host();
    QStringList protocol;
    web::ServicePost post;
    web::THubMes mes(post, [&](const QString& l) { protocol << l; });
    ASSERT_TRUE(mes.SendMes({QStringLiteral("Чай 1001 кончается,"), QStringLiteral("пришлите 10")}));
    const std::vector<HttpSeen> seen = hub.seen();
    ASSERT_EQ(seen.size(), 1u);
    const HttpSeen& s = seen[0];
    EXPECT_EQ(s.path, QByteArray("/save-mes.php"));
    EXPECT_EQ(s.part("action")->data, QByteArray("insert_mes"));
    EXPECT_EQ(s.part("SCode")->data, cp::toCp1251(QStringLiteral("М01")));
    EXPECT_EQ(s.part("OperName")->data, QByteArray(" [0]"));
    EXPECT_EQ(cp::fromCp1251(s.part("Info")->data), QStringLiteral("Чай 1001 кончается, пришлите 10"));
    EXPECT_EQ(protocol, QStringList{QStringLiteral("Сообщение успешно отправлено.")});
  }
  {
    g.DiscountRoot = true;
    g.DiscountShopCode.clear();
    LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral(
                                "<xml><row><id>3</id><dat_start>2024-03-10</dat_start><dat_stop>2024-03-20</dat_stop>"
                                "<flag_start>1</flag_start><flag_stop>0</flag_stop><flag_not_sale>0</flag_not_sale>"
                                "<name>Чай недели</name><proc>7.5</proc><oper_code>%1</oper_code></row>"
                                "<row><id>4</id><dat_start>2024-03-16</dat_start><dat_stop>2024-03-31</dat_stop>"
                                "<flag_start>0</flag_start><flag_stop>0</flag_stop><flag_not_sale>1</flag_not_sale>"
                                "<name>Кофе</name><proc>0</proc><oper_code>%1</oper_code></row></xml>")
                                .arg(g.CurOperCode))}});
    g.DiscountServer = hub.host();
    web::ServicePost post;
    web::THubMes mes(post, {});
    std::vector<TRecSA> list;
    ASSERT_TRUE(mes.RefreshSA(list));
    EXPECT_EQ(hub.seen().at(0).part("action")->data, QByteArray("select"));
    ASSERT_EQ(list.size(), 2u);
    // The latest first; today (15.03) only the started one is on.
    const QString by = QStringLiteral("?  [0]");
    EXPECT_EQ(web::SAColumns(list[0], true),
              (QStringList{QStringLiteral("4"), QStringLiteral("16.03.2024"), QStringLiteral("31.03.2024"),
                           QStringLiteral("Кофе"), QStringLiteral("Запрет скидки"), QString(), QString(), by}));
    EXPECT_EQ(web::SAColumns(list[1], true),
              (QStringList{QStringLiteral("3"), QStringLiteral("10.03.2024"), QStringLiteral("20.03.2024"),
                           QStringLiteral("Чай недели"), QStringLiteral("7.5"), QStringLiteral("Запущена"), QString(),
                           by}));
    const TDateTime today = fromQDate(QDate(2024, 3, 15));
    EXPECT_FALSE(web::SAActive(list[0], today));
    EXPECT_TRUE(web::SAActive(list[1], today));
  }
}

}  // namespace
}  // namespace lmw::test
