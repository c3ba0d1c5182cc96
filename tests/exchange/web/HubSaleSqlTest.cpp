// The central office on the embedded engine: the shops' sales log copied
// from a loopback hub, the new sales of a shop turned into one posted cash
// invoice (batches and prices chosen, the shortage told, only invoiced lines
// marked processed), the guards of the run, a failing save, the protocol of
// changed sales, the search limit and the prepayments loaded in one go.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/HubDocIn.h"
#include "exchange/web/post/HubOst.h"
#include "exchange/web/post/HubSale.h"
#include "exchange/web/post/ServicePost.h"
#include "model/ModelTestUtil.h"
#include "platform/HttpLoopback.h"
#include "support/DocSqlFixture.h"
#include "support/LoopbackPort.h"

namespace lmw::test {
namespace {

// Runs the central office's side of the sales exchange against a real database. Log lines are
// written through the data module or loaded from a loopback hub; RunSale pairs cancellations with
// sales, picks batches, saves and posts an invoice, and marks the lines it used in LOG_NKL_SALE.
// The tests read the tables back, because a run can return true although an invoice failed.
// Prepayments, the search, the protocol of changes and the stock file use the same accounts and
// goods. The base class must set up the database before the globals and goods here.
class HubSaleSql : public DocSqlFixture {
 protected:
  ScopedKlients klients;
  QStringList protocol;
  // Serves as the log line's ID and also sets its time, so both grow in the order in which a test
  // writes its lines.
  int nextId = 1;
  QTemporaryDir common;  // the event log of a refused posting goes here, not into the checkout
  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.DirCommon = common.path();
    g.ControlKol = true;
    g.CurOperCode = 3;
    // The work date, 15.03.2024, is a day after the sales. That tells an invoice dated by its sale
    // from one dated by the work day, and it is also the date expected for a log line that arrives
    // without one.
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
    g.DiscountRoot = true;
    g.DiscountShopCode.clear();
    g.UseServerR = false;
    // Nobody listens here; a test that needs a hub puts its own address in place of this one.
    g.DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());
    // These two options are given opposite values, so the checks after a run notice if it leaves
    // either of them changed.
    g.UseCode = false;
    g.UseSortGrup = true;
    shopAccount(11, "М01");
    shopAccount(12, "М02");
    shopAccount(13, "М02");  // one code on two accounts
    // The code 1500 is the number that the sales below write after "#" in the client's name.
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) "
                        "VALUES (900, 2, 1500, 'Покупатель')"));
    // Tea lies in two batches of one unit at 100 and 110, so a sale of two must draw on both.
    // There are four units of coffee and two of sugar, the latter too few for the sale of five
    // below.
    addGoods({2001, QStringLiteral("Чай"), 100}, 11, 1);
    addGoods({2001, QStringLiteral("Чай"), 110}, 11, 1);
    addGoods({2002, QStringLiteral("Кофе"), 60}, 11, 4);
    addGoods({2003, QStringLiteral("Сахар"), 40}, 11, 2);
    dm->DisConnectDB();
  }
  void shopAccount(int32_t h, const char* code) {
    Pk p = ScopedKlients::card(h, QStringLiteral("Магазин %1").arg(h));
    p.setOkkod01(QString::fromUtf8(code));
    klients.add(p);
  }
  // One log line of a shop's sale of 14.03.2024.
  int log(const char* shop, int docNom, int work, int code, double kol, double rcen, const QString& klName = {}) {
    TNklLog r;
    // A work code of 1 is a sale and 0 a cancellation, whose quantity the tests give as negative.
    r.setWorkCode(work);
    r.setDat(fromQDate(QDate(2024, 3, 14)));
    r.setDocNom(docNom);
    r.setCodeTT(QString::fromUtf8(shop));
    r.setCode1(QString::number(code));
    r.setCode2(QString::number(code));
    r.setNameT(QStringLiteral("Товар %1").arg(code));
    r.setCount(kol);
    r.setRCen(rcen);
    // The second price is 5 higher than the one the invoice should use. Taking it by mistake would
    // turn the 245 of the first test into 260.
    r.setUCen(rcen + 5);
    r.setKlName(klName);
    r.setDatWork(fromQDateTime(QDateTime(QDate(2024, 3, 14), QTime(9, 0).addSecs(nextId * 60))));
    const int id = nextId++;
    dm->UpdateLogNkl(id, r.DatWork(), r);
    return id;
  }
  // Lists the IDs of the processed log lines in ascending order, parted by blanks, or an empty
  // string if there are none. It opens a connection of its own, so it sees what the run has
  // committed and not what is still pending in the data module.
  QString processed() {
    QStringList ids;
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(QStringLiteral("SELECT ID FROM LOG_NKL_SALE ORDER BY ID"));
    for (q.open(); !q.eof(); q.next()) ids << QString::number(q.asIntAt(0));
    q.close();
    return ids.join(' ');
  }
  // Runs the processing for 14 and 15 March with a fresh sale object. The third date is the block
  // date; the year 2000 lies far enough back to let the run through.
  bool run(const QStringList& ticked) {
    web::ServicePost post;
    web::THubSale sale(post, [this](const QString& l) { protocol << l; });
    return sale.RunSale(fromQDate(QDate(2024, 3, 14)), fromQDate(QDate(2024, 3, 15)), fromQDate(QDate(2000, 1, 1)),
                        ticked);
  }
};

TEST_F(HubSaleSql, ThreeSalesOfAShopGiveOnePostedInvoice) {
  // Sale 1: tea taken from two batches and coffee, for a client of this office.
  const int t1 = log("М01", 501, 1, 2001, 2, 95, QStringLiteral("Иванов #1500"));
  const int t2 = log("М01", 501, 1, 2002, 1, 55, QStringLiteral("Иванов #1500"));
  // Sale 2: sold and cancelled.
  const int c1 = log("М01", 502, 1, 2002, 1, 55);
  // The same goods and document number as the line before, with work code 0, so the two cancel out
  // and coffee is not taken for them.
  const int c2 = log("М01", 502, 0, 2002, -1, 55);
  // Sale 3: more sugar than there is.
  const int s1 = log("М01", 503, 1, 2003, 5, 38);
  // The other day and the other shop stay out.
  log("М02", 601, 1, 2001, 1, 90);
  ASSERT_TRUE(run({QStringLiteral("М01"), QStringLiteral("М02")}));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Кол-во учетных счетов 1")));  // М02 is on two accounts
  // The four are two lines of sale 1 and one each of sales 2 and 3. The line of М02 is not among
  // them, because that shop was dropped for its two accounts.
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 4 записей продаж.")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 1 записей отмен.")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Недостаточное кол-во товара 2003 Товар 2003 / М01")));
  EXPECT_EQ(protocol.last(), QStringLiteral("Обработка завершена."));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1");
  EXPECT_EQ(scalar("SELECT NZ_F1 FROM NZ"), "1");
  EXPECT_EQ(scalar("SELECT NZ_H FROM NZ"), "11");
  EXPECT_EQ(scalar("SELECT NZ_KOD FROM NZ"), "1500");
  // The invoice bears the day of the sale, not the work date of the 15th.
  EXPECT_EQ(scalar("SELECT CAST(NZ_DAT AS DATE) FROM NZ"), "14.03.2024");
  // Two log lines become three invoice lines: one unit of tea from each of its two batches, and
  // the coffee.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "3");
  EXPECT_EQ(scalar("SELECT CAST(SUM(KOL * CZG) AS INTEGER) FROM NT"), "245");  // 2 × 95 + 55
  EXPECT_EQ(stock(2001, 100, 11), "0");
  EXPECT_EQ(stock(2001, 110, 11), "0");
  // Four less the one of sale 1; the cancelled sale has taken nothing.
  EXPECT_EQ(stock(2002, 60, 11), "3");
  // A line that cannot be met in full is left out whole: the two units stay in stock instead of
  // going against the five.
  EXPECT_EQ(stock(2003, 40, 11), "2");
  // The cancelled sale and the short one are not marked, which keeps them open for a later run.
  EXPECT_EQ(processed(), QStringLiteral("%1 %2").arg(t1).arg(t2));
  (void)c1, (void)c2, (void)s1;
  // The options come back as they were.
  EXPECT_FALSE(globals().UseCode);
  EXPECT_TRUE(globals().UseSortGrup);

  // A second run finds only what is still new: nothing is invoiced twice.
  protocol.clear();
  ASSERT_TRUE(run({QStringLiteral("М01")}));
  // These are the cancelled coffee and the short sugar, found again but still giving no invoice.
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 2 записей продаж.")));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1");
}

// Four sale lines meet three cancellations. The coffee of 701 takes line a, the sugar of 702 finds
// no partner, and the coffee of 702 takes that sale's single line. What is left is 2 of coffee
// from b and 1 of tea from c.
TEST_F(HubSaleSql, EachCancellationTakesTheFirstSaleLineNoEarlierOneTook) {
  const int a = log("М01", 701, 1, 2002, 1, 55);
  const int b = log("М01", 701, 1, 2002, 2, 55);  // the same goods again in the sale
  const int c = log("М01", 701, 1, 2001, 1, 95);
  log("М01", 702, 1, 2002, 1, 55);
  log("М01", 701, 0, 2002, -1, 55);  // takes the first line of 701's coffee
  log("М01", 702, 0, 2003, -1, 38);  // no such sale line
  log("М01", 702, 0, 2002, -1, 55);  // takes 702 whole
  web::ServicePost post;
  web::THubSale sale(post, [this](const QString& l) { protocol << l; });
  ASSERT_TRUE(sale.RunSale(fromQDate(QDate(2024, 3, 14)), fromQDate(QDate(2024, 3, 15)), fromQDate(QDate(2000, 1, 1)),
                           {QStringLiteral("М01")}));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 3 записей отмен.")));
  EXPECT_EQ(sale.CancelRowsLookedAt(), 4);  // each sale line once, not once a cancellation
  EXPECT_EQ(sale.BatchCodesMade(), 4);      // one invoice: the four batches once, not once a line
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1");
  // 2 from line b and 1 from line c. Had the cancellation taken b instead of a, the sum would be
  // 2.
  EXPECT_EQ(scalar("SELECT CAST(SUM(KOL) AS INTEGER) FROM NT"), "3");
  EXPECT_EQ(processed(), QStringLiteral("%1 %2").arg(b).arg(c));
  (void)a;
}

// The digits must follow "#" at once, so "# 1200" gives no client, and they end at the first other
// character, so "a#1300b" gives 1300. The second argument is the highest code accepted: 1500
// passes and 1501 does not. At the low end 1000 is refused as well. Without a usable number the
// result is -1.
TEST_F(HubSaleSql, TheClientComesFromTheNumberAfterTheMark) {
  struct {
    const char* name;
    int32_t client;
  } cases[] = {{"Петров #1500", 1500}, {"#1234", 1234}, {"Петров #1000", -1}, {"#1501", -1},
               {"Петров", -1},       {"# 1200", -1},  {"a#1300b", 1300}};
  for (const auto& c : cases)
    EXPECT_EQ(web::SaleClient(QString::fromUtf8(c.name), 1500), c.client) << c.name;
}

TEST_F(HubSaleSql, AShopOnTwoAccountsAndTheBlockDateProcessNothing) {
  log("М02", 601, 1, 2001, 1, 90);
  // The run counts as done even though its one shop was dropped, so the result alone does not tell
  // whether anything was invoiced.
  ASSERT_TRUE(run({QStringLiteral("М02")}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "0");
  EXPECT_EQ(processed(), QString());
  web::ServicePost post;
  web::THubSale sale(post, [this](const QString& l) { protocol << l; });
  // The first run has written to the protocol; without this the check for an empty one would say
  // nothing about the refusal.
  protocol.clear();
  // The first day equals the block date, which is already too early. The refusal comes as a
  // message box, before a line is written to the protocol.
  EXPECT_FALSE(sale.RunSale(fromQDate(QDate(2024, 3, 14)), fromQDate(QDate(2024, 3, 15)),
                            fromQDate(QDate(2024, 3, 14)), {QStringLiteral("М01")}));
  EXPECT_TRUE(protocol.isEmpty());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Начальная дата обработки меньше")));
}

TEST_F(HubSaleSql, AFailedSaveLeavesTheSalesNewAndTheOptionsRestored) {
  const int t1 = log("М01", 501, 1, 2001, 1, 95);
  exec(QStringLiteral("CREATE EXCEPTION E_NO_NZ 'the invoice is refused'"));
  // Fires on the insert, so the invoice fails at its first step and has no number that the sales
  // could be marked with.
  exec(QStringLiteral("CREATE TRIGGER NZ_REFUSE FOR NZ BEFORE INSERT AS BEGIN EXCEPTION E_NO_NZ; END"));
  // A refused invoice does not make the run fail; it goes on to its end and the failure shows in
  // the protocol.
  ASSERT_TRUE(run({QStringLiteral("М01")}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "0");
  EXPECT_EQ(processed(), QString());
  EXPECT_EQ(stock(2001, 100, 11), "1");
  // The line is matched by its beginning and its end, leaving out what stands between them.
  bool told = false;
  for (const QString& l : protocol) told = told || (l.startsWith(QStringLiteral("Накладная не записана")) &&
                                                    l.endsWith(QStringLiteral("оставлена необработанной.")));
  EXPECT_TRUE(told) << protocol.join('\n').toStdString();
  EXPECT_FALSE(globals().UseCode);
  EXPECT_TRUE(globals().UseSortGrup);
  (void)t1;
}

// The saved invoice cannot be posted on the first run: its sales are marked
// with it all the same, so the run after finds nothing new and makes no
// second invoice of them; the unposted invoice is told.
TEST_F(HubSaleSql, AnInvoiceSavedButNotPostedTakesItsSalesOnce) {
  QTemporaryDir common;  // the event log of the refused posting goes there
  globals().DirCommon = common.path();
  const int t1 = log("М01", 501, 1, 2001, 1, 95);
  const int t2 = log("М01", 501, 1, 2002, 2, 55);
  // The posting is refused while REFUSED holds a row (a trigger dropped at
  // once would stay compiled into the posting's statement).
  exec(QStringLiteral("CREATE EXCEPTION E_NO_POST 'the posting is refused'"));
  exec(QStringLiteral("CREATE TABLE REFUSED (S INTEGER)"));
  exec(QStringLiteral("INSERT INTO REFUSED VALUES (1)"));
  // The trigger acts on an update that sets NZ_F1 to 1. The insert of the unposted invoice
  // therefore passes and its posting fails, which works because saving and posting are separate
  // steps.
  exec(QStringLiteral("CREATE TRIGGER NZ_NO_POST FOR NZ BEFORE UPDATE AS BEGIN IF (NEW.NZ_F1 = 1 AND "
                      "EXISTS (SELECT 1 FROM REFUSED)) THEN EXCEPTION E_NO_POST; END"));
  ASSERT_TRUE(run({QStringLiteral("М01")}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1");
  // 0 is the unposted state; the first test reads 1 after a successful posting.
  EXPECT_EQ(scalar("SELECT NZ_F1 FROM NZ"), "0");
  EXPECT_EQ(stock(2001, 100, 11), "1");  // nothing posted
  const QString docN = scalar("SELECT NZ_N FROM NZ");
  EXPECT_EQ(processed(), QStringLiteral("%1 %2").arg(t1).arg(t2));
  // LIST with DISTINCT joins the different numbers into one text, so equality with the invoice's
  // number means that both lines point to this same invoice.
  EXPECT_EQ(scalar("SELECT LIST(DISTINCT DOC_N) FROM LOG_NKL_SALE"), docN);
  bool told = false;
  for (const QString& l : protocol)
    told = told || l.startsWith(QStringLiteral("Накладная ") + docN + QStringLiteral(" записана, но не проведена"));
  EXPECT_TRUE(told) << protocol.join('\n').toStdString();

  // With the row gone a posting would succeed again, so the next run is not held back by the
  // refusal: it finds nothing because both lines are already marked.
  exec(QStringLiteral("DELETE FROM REFUSED"));
  protocol.clear();
  ASSERT_TRUE(run({QStringLiteral("М01")}));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Найдено 0 записей продаж."))) << protocol.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1");
}

// The two stored lines have the IDs 1 and 2, so the hub is asked for what lies above 2. The first
// row of the reply is complete; the second lacks most fields and shows what is put in their place.
TEST_F(HubSaleSql, TheLogComesFromAboveTheLargestStoredLine) {
  log("М01", 501, 1, 2001, 1, 95);
  log("М01", 501, 1, 2002, 1, 55);
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral(
                               "<xml><row><ID>10</ID><ts>2024-03-15 08:00:00</ts><workcode>1</workcode>"
                               "<dat>2024-03-14 17:30:00</dat><docnom>777</docnom><klname>Иванов</klname>"
                               "<codett>М01</codett><code1>2001</code1><code2>2001</code2>"
                               "<namet>Чай &amp;amp; сахар</namet><count>1.5</count><rcen>1 234,5</rcen>"
                               "<ucen>1300</ucen><uid>u-1</uid></row>"
                               "<row><ID>11</ID><docnom>778</docnom><codett>М01</codett><count>3</count></row></xml>"))}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  web::THubSale sale(post, [this](const QString& l) { protocol << l; });
  ASSERT_TRUE(sale.LoadSaleOfServer());
  EXPECT_EQ(protocol, QStringList{QStringLiteral("Данные успешно получены (5).")});
  EXPECT_EQ(hub.seen().at(0).part("maxid")->data, "2");
  EXPECT_EQ(hub.seen().at(0).part("action")->data, "select_log");
  EXPECT_EQ(scalar("SELECT NAMET FROM LOG_NKL WHERE ID = 10"), QStringLiteral("Чай & сахар"));
  // "1.5" is not a whole number and is stored as 0, neither rounded nor cut to 1.
  EXPECT_EQ(scalar("SELECT CAST(KOL AS INTEGER) FROM LOG_NKL WHERE ID = 10"), "0");  // a fractional count
  EXPECT_DOUBLE_EQ(scalar("SELECT RCEN FROM LOG_NKL WHERE ID = 10").toDouble(), 1234.5);
  EXPECT_EQ(scalar("SELECT CAST(DAT AS DATE) FROM LOG_NKL WHERE ID = 10"), "14.03.2024");
  EXPECT_EQ(scalar("SELECT KLCODE FROM LOG_NKL WHERE ID = 11"), "1001");  // the defaults
  EXPECT_EQ(scalar("SELECT WORKCODE FROM LOG_NKL WHERE ID = 11"), "1");
  // This row has neither "dat" nor "ts", and the date stored is the work date from SetUp.
  EXPECT_EQ(scalar("SELECT CAST(DAT AS DATE) FROM LOG_NKL WHERE ID = 11"), "15.03.2024");
}

// Each document number stands for one case, and 504 is the control that must not appear. Lines are
// grouped by document before they are judged, since a price change shows only when two of them are
// compared.
TEST_F(HubSaleSql, TheProtocolTellsCancelledAndChangedSales) {
  log("М01", 501, 1, 2001, 1, 95);
  log("М01", 501, 0, 2001, -1, 95);  // cancelled
  log("М01", 502, 1, 2001, 1, 95);
  log("М01", 502, 1, 2001, 1, 90);   // one code at two prices
  log("М01", 502, 1, 2002, -1, 50);  // a line taken back
  log("М02", 503, 1, 2002, 2, 50);
  log("М02", 503, 1, 2002, -1, 50);
  log("М01", 504, 1, 2002, 2, 50);   // nothing wrong
  web::ServicePost post;
  web::THubSale sale(post, [this](const QString& l) { protocol << l; });
  const TDateTime b = fromQDate(QDate(2024, 3, 1)), e = fromQDate(QDate(2024, 3, 16));
  // The text "(все)" stands for no choice of shop.
  const auto all = sale.RefreshProt(b, e, QStringLiteral("(все)"));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Rec.DocNom(), 501);
  EXPECT_EQ(all[0].GetStatus(), QStringLiteral("отмена док-та"));
  EXPECT_EQ(all[1].Rec.DocNom(), 502);
  // 502 has both a second price for 2001 and a line of 2002 taken back. The change of prices is
  // the one reported, so it goes before the plain change of the document.
  EXPECT_EQ(all[1].GetStatus(), QStringLiteral("изменение цен в документе"));
  EXPECT_EQ(all[2].Rec.DocNom(), 503);
  EXPECT_EQ(all[2].GetStatus(), QStringLiteral("изменение док-та"));
  // The code is given in lower case and still finds М02, so letter case does not count here; its
  // one entry is document 503.
  const auto one = sale.RefreshProt(b, e, QStringLiteral("м02"));
  ASSERT_EQ(one.size(), 1u);
  // Returns the three lines of document 502, including the one taken back, for the entry picked
  // from the protocol.
  const auto items = sale.ShowProtItems(all[1], b, e);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_DOUBLE_EQ(items[2].Count(), -1);  // by time of operation
}

TEST_F(HubSaleSql, ASearchOfTooManyRowsStopsAtOneHundredAndOne) {
  QString xml = QStringLiteral("<xml>");
  // 150 rows, well past the limit, with the days running from 01 to 20 and padded to two digits as
  // the date format needs.
  for (int i = 0; i < 150; ++i)
    xml += QStringLiteral("<row><dat>2024-03-%1</dat><codett>М01</codett><docnom>%2</docnom><namet>Чай</namet>"
                          "<count>%3</count><ucen>10</ucen><rcen>9.5</rcen><cardnom>0</cardnom><cardproc>5</cardproc>"
                          "</row>")
               .arg(1 + i % 20, 2, 10, QLatin1Char('0'))
               .arg(i)
               .arg(i == 0 ? 0 : 1);
  LoopbackHttp hub({{200, cp::toCp1251(xml + QStringLiteral("</xml>"))}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  web::THubSale sale(post, [this](const QString& l) { protocol << l; });
  std::vector<web::TFindSaleRow> rows;
  ASSERT_TRUE(sale.FindSale(fromQDate(QDate(2024, 3, 1)), fromQDate(QDate(2024, 3, 16)), QStringLiteral(" чай "), rows));
  // One row more than a hundred is kept. The search still returns true, and the protocol has the
  // warning before the message of success.
  EXPECT_EQ(rows.size(), 101u);
  EXPECT_EQ(protocol, (QStringList{QStringLiteral("Запрос выдает слишком много данных. Уточните условия запроса."),
                                   QStringLiteral("Данные успешно получены (5).")}));
  const HttpSeen s = hub.seen().at(0);
  EXPECT_EQ(s.names(), (QList<QByteArray>{"action", "begin_dat", "end_dat", "find"}));  // the office names no shop
  // The blanks around the search text are trimmed before it is sent.
  EXPECT_EQ(s.part("find")->data, cp::toCp1251(QStringLiteral("чай")));
}

// The second row has just an ID and a sum and must be stored too. The hub's second reply is a
// failure for the repeated load, so the two loads cannot change places.
TEST_F(HubSaleSql, PrepaymentsLoadInOneTransaction) {
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral(
                               "<xml><row><Ind>1</Ind><ID>G-1</ID><SCode>М01</SCode><FlagDel>0</FlagDel>"
                               "<DocDat>2024-03-10</DocDat><NameT>Торт</NameT><Fio>Иванова</Fio><Tel>1</Tel>"
                               "<FlagPrint>1</FlagPrint><FlagCheck>2</FlagCheck><Status>3</Status>"
                               "<DatStatus>2024-03-11 10:00:00</DatStatus><OperCode>4</OperCode><Kol>1</Kol>"
                               "<Sum1>1000</Sum1><Sum2>0</Sum2><SumAvans>500,5</SumAvans><DatPost>2024-04-10</DatPost>"
                               "</row><row><ID>G-2</ID><SumAvans>100</SumAvans></row></xml>"))},
                    {500, ""}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  web::THubOst ost(post, [this](const QString& l) { protocol << l; });
  ASSERT_TRUE(ost.LoadAvansOfServer());
  // Thirty days before the work date: 15 days back from 15.03 is 29.02 in this leap year, and 15
  // more is 14.02.
  EXPECT_EQ(hub.seen().at(0).part("begin_dat")->data, "2024-02-14");
  EXPECT_EQ(protocol, QStringList{QStringLiteral("Данные успешно получены (1).")});
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM AVANS"), "2");
  EXPECT_DOUBLE_EQ(scalar("SELECT SUMAVANS FROM AVANS WHERE ID = 'G-1'").toDouble(), 500.5);
  EXPECT_EQ(scalar("SELECT FLAGPRINT FROM AVANS WHERE ID = 'G-1'"), "1");
  EXPECT_EQ(scalar("SELECT FLAGCHECK FROM AVANS WHERE ID = 'G-1'"), "0");  // true only for 1
  EXPECT_EQ(scalar("SELECT SCODE FROM AVANS WHERE ID = 'G-1'"), QStringLiteral("М01"));
  // A failed load leaves the table as it was.
  EXPECT_FALSE(ost.LoadAvansOfServer());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM AVANS"), "2");

  // A shop on the database sends its recent ones from the table.
  globals().DiscountRoot = false;
  globals().DiscountShopCode = QStringLiteral("М01");
  LoopbackHttp shop({{200, "1"}});
  globals().DiscountServer = shop.host();
  web::ServicePost post2;
  web::THubOst ost2(post2, [this](const QString& l) { protocol << l; });
  // A request carries one prepayment, so the two rows make two requests, both answered by the one
  // canned reply.
  EXPECT_TRUE(ost2.SendAvansToSrever());
  ASSERT_EQ(shop.seen().size(), 2u);  // G-1's status is of four days ago, G-2's of today: both recent
  QList<QByteArray> ids{shop.seen()[0].part("ID")->data, shop.seen()[1].part("ID")->data};
  // Sorted first, so the check does not depend on the order in which the table gives its rows.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (QList<QByteArray>{"G-1", "G-2"}));
  EXPECT_EQ(protocol.last(), QStringLiteral("*** Отправка завершена."));
}

// A line is written for a batch, not for an article: tea has two, with one unit each at 100 and
// 110. The fields are the name, the name in capitals, the account, the shop code, the quantity,
// the price and the goods code. Account 11 is the one with the code М01.
TEST_F(HubSaleSql, InSqlModeTheStockFileComesFromTheBatches) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath(QStringLiteral("ost.zz"));
  ASSERT_TRUE(web::webStorage().WriteOstFile(path, QStringLiteral("М01")));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList lines = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // The order of the batches is not part of what is checked, so the lines are sorted before they
  // are compared.
  lines.sort();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Кофе;КОФЕ;11;М01;4;60.00;2002;;"),
                                QStringLiteral("Сахар;САХАР;11;М01;2;40.00;2003;;"),
                                QStringLiteral("Чай;ЧАЙ;11;М01;1;100.00;2001;;"),
                                QStringLiteral("Чай;ЧАЙ;11;М01;1;110.00;2001;;")}));
}

// RefreshDocIn loads documents and lines, and then both again, which makes four requests. The full
// list of actions is compared because a report of the receipts' state would show up in it as one
// more request.
TEST_F(HubSaleSql, InSqlModeAShopReportsNoStateOfItsReceipts) {
  LoopbackHttp hub({{200, "<xml/>"}});
  globals().DiscountServer = hub.host();
  globals().DiscountRoot = false;
  globals().DiscountShopCode = QStringLiteral("М01");
  web::ServicePost post;
  web::THubDocIn in(post, [this](const QString& l) { protocol << l; });
  std::vector<TRecDocHub> docs;
  std::vector<TRecDocItemsHub> items;
  in.RefreshDocIn(fromQDate(QDate(2024, 3, 1)), fromQDate(QDate(2024, 3, 16)), docs, items);
  QList<QByteArray> actions;
  for (const HttpSeen& s : hub.seen()) actions << s.part("action")->data;
  EXPECT_EQ(actions, (QList<QByteArray>{"select_doc_in", "select_doc_in_items", "select_doc_in", "select_doc_in_items"}));
}

}  // namespace
}  // namespace lmw::test
