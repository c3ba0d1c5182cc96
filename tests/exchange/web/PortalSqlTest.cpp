// The direct-orders portal on the embedded engine against a loopback portal
// that keeps every part: the three data sets as Python's json reads them, a
// failed upload that does not stop the next, the orders stored per section
// once, turned into invoices (saved, posted or held), their state sent back.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/dm/Clients.h"
#include "clients/KlientDir.h"
#include "docs/invoices/Nakl.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/portal/GetSI.h"
#include "exchange/web/portal/SendSI.h"
#include "model/ModelTestUtil.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

// The rows of a JSON data set as Python's json reads them: one line per
// row, keys sorted, the lines sorted.
QStringList PortalRowsByPython(const QByteArray& json, const QString& folder) {
  // The same set.json is overwritten on each call, so one folder serves several calls in turn, but
  // not two at once.
  const QString path = folder + QStringLiteral("/set.json");
  writeFile(path, json);
  QProcess p;
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/web/read_portal.py")),
                                      QStringLiteral("json"), path});
  // These are EXPECT checks because ASSERT needs a void function and this one returns rows. When
  // Python fails, the caller still gets whatever was printed, and its own comparison then fails
  // too.
  EXPECT_TRUE(p.waitForFinished());
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // QString sorts by code unit. A space comes before a quotation mark, which is why "Бакалея
  // сухая" stands ahead of "Бакалея" in the rows expected further down.
  rows.sort();
  return rows;
}

namespace {

QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Each test gets a database, a temporary folder and a small buyer directory. It points the
// portal's server setting at a loopback server, runs the sender or receiver with note() as its
// log, and checks the requests seen, the tables and the collected protocol.
class PortalSql : public DocSqlFixture {
 protected:
  // The journal shows the database's last 30 days: the test's day is today.
  sys::ScopedManualTime today{QDateTime(QDate::currentDate(), QTime(10, 0))};
  ScopedKlients klients;
  QTemporaryDir tmp;
  test::ScopedSharedLists keepLists;
  // A copy taken while the fixture is constructed, before a test can replace a lookup; TearDown
  // puts it back.
  TSaleLookups keepLookups = saleLookups();
  // Lines from the senders and receivers of one test pile up here in order, so a test that
  // compares the whole list for a later step clears it first.
  QStringList protocol;

  void SetUp() override {
    // The base comes first, because the inserts below need its database.
    DocSqlFixture::SetUp();
    Globals& g = globals();
    const QDate d = QDate::currentDate();
    g.WorkDay = d.day(), g.WorkMonth = d.month(), g.WorkYear = d.year();
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DirTemp = tmp.path();
    g.DirCommon = tmp.path();
    // The tests that run RunNewInv compare UseCode and UseSortGrup with these two values
    // afterwards, so a change here must be made there as well.
    g.UseCode = false;
    g.UseSortGrup = true;
    // This list counts from 0 while the group given to goods() counts from 1: group 2 is
    // GrupNames[1], "Кофе {2}". The number in braces is the section of an order line; a name
    // without braces belongs to section 0.
    namedLists().GrupNames[0].setName(QStringLiteral("Чай"));
    namedLists().GrupNames[1].setName(QStringLiteral("Кофе {2}"));
    namedLists().GrupNames[2].setName(QStringLiteral("Прочее {7}"));
    klients.add(0, QStringLiteral("Склад"));
    klients.add(1500, QStringLiteral("Покупатель"));
    klients.add(1600, QStringLiteral("Должник"));
    // Codes 1500 and 1600 must match the directory entries added above, since orders name a buyer
    // by this code and not by KLIENT_ID.
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (900, 2, 1500, 'Покупатель')"));
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (901, 2, 1600, 'Должник')"));
    dm->DisConnectDB();
  }
  void TearDown() override {
    // The orders test replaces IsKlInBlackList. Without this step buyer 1600 would stay
    // blacklisted for whatever runs next in the same process.
    saleLookups() = keepLookups;
    DocSqlFixture::TearDown();
  }
  void goods(double code, const char* name, int group, double price, double kol) {
    addGoods({code, QString::fromUtf8(name), price}, 0, kol);
    // The row has to exist before its group can be set, so addGoods runs first. The code is a
    // double, and arg() prints six significant digits: 20001 goes in as 20001, but a seven-digit
    // code would come out in exponent form and miss its row.
    exec(QStringLiteral("UPDATE BAZA SET BAZA_S = %1 WHERE BAZA_MODEL = %2").arg(group).arg(code));
  }
  void server(const LoopbackHttp& http) {
    // Call this before creating a sender or receiver, as the tests do, so that the requests go to
    // the loopback server.
    GlobalIni().writeString(QStringLiteral("SI"), QStringLiteral("Server"), http.host());
  }
  auto note() {
    // The callback holds a pointer to the fixture, so the object it is given to must not outlive
    // the test. Local objects in the test body meet this.
    return [this](const QString& l) { protocol << l; };
  }
};

TEST_F(PortalSql, TheThreeDataSetsGoAsUtf8AndAFailureStopsNoStep) {
  // Code 1 has the same name in LIST and SI_LIST_GR and gives one row. Code 2 has two names and
  // gives two. Code 3 exists in the portal's table alone, marked deleted, and is still sent with
  // FLAGDEL 1. That makes four rows.
  exec(QStringLiteral("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (71, 19, 1, 'Напитки')"));
  exec(QStringLiteral("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (72, 19, 2, 'Бакалея')"));
  exec(QStringLiteral("INSERT INTO SI_LIST_GR (CODE, NAME, FLAGDEL) VALUES (1, 'Напитки', 0)"));
  exec(QStringLiteral("INSERT INTO SI_LIST_GR (CODE, NAME, FLAGDEL) VALUES (2, 'Бакалея сухая', 0)"));
  exec(QStringLiteral("INSERT INTO SI_LIST_GR (CODE, NAME, FLAGDEL) VALUES (3, 'Старое', 1)"));
  // The token contains @ and #, which must reach the data set unchanged.
  exec(QStringLiteral("INSERT INTO SI_KLIENTS (CODE, PARENTCODE, TOKEN, PRICECODE, PRICENAME, SHCODE, FLAGBLOCK, FLAGDEL) "
                      "VALUES (1500, 0, '1500-12@#567', 0, NULL, 2, 0, 0)"));
  goods(20001, "Чай", 1, 100, 5);
  // FLAGUSE is 0, so the price list is expected to be empty although 5 pieces are in stock.
  exec(QStringLiteral("INSERT INTO SI_GOODS (CODE, NAME, FLAGUSE) VALUES (20001, 'Чай на сайте', 0)"));
  // Replies are handed out in request order: groups fail with 500, then buyers and prices succeed.
  // The spaces around "OK klients" are there to show that the protocol gets the reply trimmed.
  LoopbackHttp http({{500, "сбой"}, {200, " OK klients "}, {200, "OK price"}});
  server(http);
  web::TSendSI send(note());
  send.LoadList();
  const std::vector<HttpSeen> seen = http.seen();
  // A fatal check, because the lines below index three requests and would read past the end if one
  // were absent.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].path, "/update-gr.php");
  EXPECT_EQ(seen[1].path, "/update-klients.php");
  EXPECT_EQ(seen[2].path, "/update-price.php");
  for (const HttpSeen& s : seen) {
    ASSERT_NE(s.part("data_set"), nullptr);
    EXPECT_EQ(s.part("data_set")->contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(s.accept, "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  }
  EXPECT_EQ(seen[2].names(), (QList<QByteArray>{"data_set", "pricecode", "shcode"}));
  EXPECT_EQ(seen[2].part("pricecode")->data, "0");
  // Equal rows of the catalogue and the portal once, different names twice.
  EXPECT_EQ(PortalRowsByPython(seen[0].part("data_set")->data, tmp.path()),
            (QStringList{QStringLiteral(R"({"CODE": 1, "FLAGDEL": 0, "NAME": "Напитки"})"),
                         QStringLiteral(R"({"CODE": 2, "FLAGDEL": 0, "NAME": "Бакалея сухая"})"),
                         QStringLiteral(R"({"CODE": 2, "FLAGDEL": 0, "NAME": "Бакалея"})"),
                         QStringLiteral(R"({"CODE": 3, "FLAGDEL": 1, "NAME": "Старое"})")}));
  // A buyer with no documents owes 0; a NULL text is empty.
  EXPECT_EQ(PortalRowsByPython(seen[1].part("data_set")->data, tmp.path()),
            (QStringList{QStringLiteral(R"({"CODE": 1500, "DOLG": 0, "FLAGBLOCK": 0, "FLAGDEL": 0, "LOCAL_NAME": )"
                                        R"("Покупатель", "PARENTCODE": 0, "PRICECODE": 0, "PRICENAME": "", "SHCODE": 2, )"
                                        R"("TOKEN": "1500-12@#567"})")}));
  // No goods offered: an empty array, still posted.
  EXPECT_EQ(seen[2].part("data_set")->data, "{\"data\":[]}");
  // For the failed step the protocol holds the HTTP status line and not the body "сбой"; the
  // headings of the two later steps prove that they still ran.
  EXPECT_EQ(protocol, (QStringList{QStringLiteral("*** Список товарных групп ***"),
                                   QStringLiteral("HTTP/1.1 500 Internal Server Error"),
                                   QStringLiteral("*** Список покупателей ***"), QStringLiteral("OK klients"),
                                   QStringLiteral("*** Базовый прайс-лист ***"), QStringLiteral("OK price")}));
}

TEST_F(PortalSql, TheWebShopSynchronisationRunsBothStepsWhateverTheFirstGave) {
  // Two replies serve three requests. The order request further down also expects "done", so it
  // relies on the last reply being given again.
  LoopbackHttp http({{404, ""}, {200, "done"}});
  server(http);
  web::TSendSI send(note());
  send.SincShop();
  const std::vector<HttpSeen> seen = http.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/oc-int/gr-to-category.php");
  EXPECT_EQ(seen[1].path, "/oc-int/tov-to-product.php");
  EXPECT_EQ(seen[1].part("shcode")->data, "0");
  // The closing "Ok" is written even though the first step got a 404: it marks the end of the run,
  // not the success of each step.
  EXPECT_EQ(protocol, (QStringList{QStringLiteral("*** Товарные категории ***"),
                                   QStringLiteral("HTTP/1.1 404 Not Found"), QStringLiteral("*** Товары ***"),
                                   QStringLiteral("done"), QStringLiteral("Ok")}));
  // The web shop's orders.
  protocol.clear();
  // The same loopback server goes on counting, so this request is the third one, at index 2.
  web::TGetSI get(note());
  get.SincOrders();
  ASSERT_EQ(http.seen().size(), 3u);
  EXPECT_EQ(http.seen()[2].path, "/oc-int/select-new-orders.php");
  EXPECT_EQ(http.seen()[2].part("shcode")->data, "0");
  EXPECT_EQ(protocol, (QStringList{QStringLiteral("*** Синхронизация заказов ***"), QStringLiteral("done"),
                                   QStringLiteral("Ok")}));
}

// Two orders and a third of unknown goods: lines in sections 0 and 2, one
// of "{7}", a date of month 13, a blocked buyer.
QByteArray ordersReply() {
  // %1 becomes today and %2 tomorrow, so the documents fall within the period that the journal
  // shows.
  const QDate d = QDate::currentDate();
  return QStringLiteral(
             R"([{"id":501,"code_kl":1500,"doc_date":"%1","shcode":0,"pricecode":0,"deliv_date":"%2",)"
             R"("prim1":"к обеду","prim2":"","prim3":"","paycode":1,"pay_date":"%1","items":[)"
             R"({"id":9001,"code":20001,"kol":2,"cen":95,"pcen":100,"procsale":5},)"
             R"({"id":9002,"code":20002,"kol":1,"cen":45.5,"pcen":50,"procsale":9},)"
             R"({"id":9003,"code":20007,"kol":1,"cen":10,"pcen":10,"procsale":0}]},)"
             R"({"id":502,"code_kl":1600,"doc_date":"2024-13-01","shcode":0,"pricecode":0,"deliv_date":"%2",)"
             R"("prim1":"","prim2":"","prim3":"","paycode":3,"pay_date":"","items":[)"
             R"({"id":9004,"code":20001,"kol":1,"cen":99,"pcen":100,"procsale":1}]},)"
             R"({"id":503,"code_kl":1500,"doc_date":"%1","shcode":0,"pricecode":0,"deliv_date":"%2",)"
             R"("prim1":"","prim2":"","prim3":"","paycode":2,"pay_date":"%1","items":[)"
             R"({"id":9005,"code":29999,"kol":1,"cen":5,"pcen":5,"procsale":0}]}])")
      .arg(iso(d), iso(d.addDays(1)))
      .toUtf8();
}

TEST_F(PortalSql, OrdersAreStoredOncePerSectionAndBecomeInvoices) {
  goods(20001, "Чай", 1, 100, 10);
  goods(20002, "Кофе", 2, 50, 10);
  goods(20007, "Прочее", 3, 10, 10);
  saleLookups().IsKlInBlackList = [](int32_t k) { return k == 1600; };
  const QByteArray reply = ordersReply();
  // The calls below must keep this order: fetch, state, fetch, state. The same order reply is
  // served twice so that the second fetch is a true repeat.
  LoopbackHttp http({{200, reply}, {200, "info ok"}, {200, reply}, {200, "info ok"}, {200, "info ok"}});
  server(http);
  {
    web::TGetSI get(note());
    ASSERT_TRUE(get.GetNewInv());
    // The reply kept as it came, in the temporary folder.
    EXPECT_TRUE(QFileInfo(get.OrderFile).fileName().startsWith(QStringLiteral("SI-")));
    EXPECT_EQ(QFileInfo(get.OrderFile).fileName().size(), 3 + 36 + 5);
    EXPECT_EQ(readFile(get.OrderFile), reply);
    get.SendInvInfo();
  }
  EXPECT_TRUE(protocol.contains(QStringLiteral("* 501")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("*** 20002 1")));
  EXPECT_EQ(protocol.last(), QStringLiteral("info ok"));
  // Order 501 is split into sections 0 and 2, while 502 and 503 give one header each: 2 + 1 + 1 =
  // 4.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_INV_Z"), "4");
  EXPECT_EQ(scalar("SELECT LIST(SEK, ',') FROM (SELECT SEK FROM SI_INV_Z WHERE ID_SERVER = 501 ORDER BY SEK)"), "0,2");
  // Both parts of order 501 share ID_SERVER but have their own ID, so lines are tied to a header
  // through ID_Z and never through the server's number.
  EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ID) FROM SI_INV_Z WHERE ID_SERVER = 501"), "2");
  EXPECT_EQ(scalar("SELECT LIST(ID, ',') FROM (SELECT ID FROM SI_INV_TL ORDER BY ID)"), "9001,9002,9004,9005");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_INV_TL t JOIN SI_INV_Z z ON z.ID = t.ID_Z "
                   "WHERE (t.ID = 9002)AND(z.SEK = 2)AND(z.ID_SERVER = 501)"),
            "1");
  // 4 is the status of an order that has been received; 8, checked further down, is that of one
  // turned into an invoice.
  EXPECT_EQ(scalar("SELECT DISTINCT STATUS FROM SI_INV_Z"), "4");
  // Month 13: today at the clock's time.
  EXPECT_EQ(scalar("SELECT CAST(DOC_DATE AS DATE) FROM SI_INV_Z WHERE ID_SERVER = 502"),
            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  // The order information: "yyyy-mm-dd" dates.
  const std::vector<HttpSeen> first = http.seen();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].path, "/select-new-inv.php");
  EXPECT_TRUE(first[0].parts.empty());
  EXPECT_EQ(first[1].path, "/update-inv-info.php");
  const QStringList info = PortalRowsByPython(first[1].part("data_set")->data, tmp.path());
  ASSERT_EQ(info.size(), 4);
  // The orders share one delivery date, tomorrow, so it does not matter which row sorts first.
  EXPECT_TRUE(info[0].contains(QStringLiteral("\"DELIV_DATE\": \"%1\"").arg(iso(QDate::currentDate().addDays(1)))))
      << info[0].toStdString();

  // Fetching again stores nothing new.
  {
    web::TGetSI get(note());
    ASSERT_TRUE(get.GetNewInv());
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_INV_Z"), "4");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_INV_TL"), "4");

  protocol.clear();
  {
    web::TGetSI get(note());
    get.RunNewInv();
    // Sending after RunNewInv is what carries the new statuses to the portal; the last request is
    // examined below.
    get.SendInvInfo();
    // One entry for each stored header, including 503, which yields no invoice.
    ASSERT_EQ(get.Mag.size(), 4u);
  }
  EXPECT_EQ(protocol.first(), QStringLiteral("*** Обработка новых заказов ***"));
  EXPECT_TRUE(protocol.contains(QStringLiteral("*** Обработка новых заказов завершена ***")));
  // Three invoices: two posted at the order's prices, the blocked buyer's held.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "3");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ WHERE NZ_F1 = 1"), "2");
  EXPECT_EQ(scalar("SELECT NZ_F1 FROM NZ WHERE NZ_KOD = 1600"), "0");
  // The factor 10 keeps the half through the cast to an integer: 2 * 95 + 45.5 + 99 = 334.5, hence
  // 3345. The list prices 100 and 50 would give a different sum.
  EXPECT_EQ(scalar("SELECT CAST(SUM(t.KOL * t.CZG * 10) AS INTEGER) FROM NT t"), "3345");  // 190 + 45.5 + 99
  // 10 - 2 = 8. Had the invoice of buyer 1600 been posted as well, 7 would be left.
  EXPECT_EQ(stock(20001, 100, 0), "8");  // the held invoice writes nothing off
  EXPECT_EQ(stock(20002, 50, 0), "9");
  // The held invoice counts here too: its order has a document number and is done, although
  // nothing was posted.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_INV_Z WHERE (STATUS = 8)AND(DOC_N > 0)"), "3");
  // Order 503 keeps status 4 and number 0, so the next run picks it up again.
  EXPECT_EQ(scalar("SELECT STATUS FROM SI_INV_Z WHERE ID_SERVER = 503"), "4");
  EXPECT_EQ(scalar("SELECT DOC_N FROM SI_INV_Z WHERE ID_SERVER = 503"), "0");
  EXPECT_TRUE(scalar("SELECT PRIM2 FROM SI_INV_Z WHERE ID_SERVER = 502").contains(QStringLiteral("Чернный список")));
  // The log: one record per processed order, the blocked one of status 1.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FLOGPPC WHERE FLOGPPC_WINNAME = '70'"), "4");
  EXPECT_EQ(scalar("SELECT FLOGPPC_STATUS FROM FLOGPPC WHERE FLOGPPC_KLCODE = 1600"), "1");
  EXPECT_EQ(scalar("SELECT FLOGPPC_KLNAME FROM FLOGPPC WHERE FLOGPPC_KLCODE = 1600"), QStringLiteral("Должник (SI)"));
  // The options come back as they were.
  EXPECT_FALSE(globals().UseCode);
  EXPECT_TRUE(globals().UseSortGrup);
  // The state sent back.
  const std::vector<HttpSeen> all = http.seen();
  const QStringList sent = PortalRowsByPython(all.back().part("data_set")->data, tmp.path());
  EXPECT_EQ(sent.filter(QStringLiteral("\"STATUS\": 8")).size(), 3);

  // A second run finds only the order still received; nothing is made twice.
  {
    web::TGetSI get(note());
    get.RunNewInv();
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "3");
}

TEST_F(PortalSql, AReadingErrorEndsTheFileAndWhatWasStoredStays) {
  goods(20001, "Чай", 1, 100, 10);
  const QString path = tmp.path() + QStringLiteral("/SI-bad.json");
  // The second id is a string, "602", where a number is expected. Order 601 is already stored by
  // then and stays, and 603 is never reached although it is well formed. The orders also lack
  // dates and notes, which is no error.
  writeFile(path, R"([{"id":601,"code_kl":1500,"items":[{"id":9101,"code":20001,"kol":1,"cen":1}]},)"
                  R"({"id":"602","code_kl":1500,"items":[{"id":9102,"code":20001,"kol":1,"cen":1}]},)"
                  R"({"id":603,"code_kl":1500,"items":[{"id":9103,"code":20001,"kol":1,"cen":1}]}])");
  web::TGetSI get(note());
  get.ParseOrders(path);
  EXPECT_EQ(scalar("SELECT LIST(ID_SERVER) FROM SI_INV_Z"), "601");
  EXPECT_TRUE(protocol.last().endsWith(QStringLiteral(" Получение заказов завершено.")));
  // Not an array: nothing, the completion line still written.
  protocol.clear();
  writeFile(path, R"({"id":1})");
  get.ParseOrders(path);
  EXPECT_EQ(protocol.size(), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_INV_Z"), "1");
}

TEST_F(PortalSql, ASaveThatKeepsFailingLeavesTheOrderReceivedAndTheOptionsBack) {
  goods(20001, "Чай", 1, 100, 10);
  // The trigger makes each insert into NZ fail inside the database, so the save breaks at its
  // header. The exception has to be created before the trigger that names it.
  exec(QStringLiteral("CREATE EXCEPTION E_NO_NZ 'запись запрещена'"));
  exec(QStringLiteral("CREATE TRIGGER T_NO_NZ FOR NZ BEFORE INSERT AS BEGIN EXCEPTION E_NO_NZ; END"));
  const QString path = tmp.path() + QStringLiteral("/SI-one.json");
  writeFile(path, R"([{"id":701,"code_kl":1500,"items":[{"id":9201,"code":20001,"kol":1,"cen":90}]}])");
  {
    web::TGetSI get(note());
    get.ParseOrders(path);
    get.RunNewInv();
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "0");
  // With status 4 kept, the order can be tried again in a later run.
  EXPECT_EQ(scalar("SELECT STATUS FROM SI_INV_Z"), "4");
  EXPECT_EQ(protocol.filter(QStringLiteral("Накладная не записана")).size(), 1);
  // The options must be restored on the failing path as well as after a successful run.
  EXPECT_FALSE(globals().UseCode);
  EXPECT_TRUE(globals().UseSortGrup);
  EXPECT_EQ(stock(20001, 100, 0), "10");
}

// At Varnet the delivery moves to the buyer's next delivery weekday, and
// that weekday's forwarder takes the invoice; a buyer code of 1000 or less
// leaves the editor's payer.
TEST_F(PortalSql, TheDeliveryMovesToTheBuyersWeekdayWithItsForwarder) {
  goods(20001, "Чай", 1, 100, 10);
  Pk card = ScopedKlients::card(1700, QStringLiteral("Пятничный"));
  // Weekdays count from 0 for Monday, so index 4 is Friday.
  for (int i = 0; i < 7; ++i) card.setFlagDayR(i, i == 4);  // Friday only
  // Forwarder 7 is set for Friday and 3 for the card as a whole. The two differ so that the check
  // for 7 below proves that the weekday's own value was used.
  card.setCarCodeW(4, 7);
  card.setCarCode(3);
  klients.add(card);
  ASSERT_TRUE(DataMod().InsertKlient(2, card, true)) << DataMod().lastError().toStdString();
  DataMod().DisConnectDB();
  // The directory as a workstation starting now loads it.
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  globals().ConfigCode = QStringLiteral("Varnet");
  // The search starts tomorrow, so the Monday found lies 1 to 7 days ahead, even when today is a
  // Monday.
  QDate monday = QDate::currentDate().addDays(1);
  while (monday.dayOfWeek() != 1) monday = monday.addDays(1);
  const QString path = tmp.path() + QStringLiteral("/SI-week.json");
  writeFile(path, QStringLiteral(R"([{"id":801,"code_kl":1700,"deliv_date":"%1","items":[{"id":9301,"code":20001,"kol":1,"cen":90}]},)"
                                 R"({"id":802,"code_kl":999,"deliv_date":"%1","items":[{"id":9302,"code":20001,"kol":1,"cen":90}]}])")
                      .arg(iso(monday))
                      .toUtf8());
  web::TGetSI get(note());
  get.ParseOrders(path);
  get.RunNewInv();
  // A failing check below prints the protocol along with its message.
  SCOPED_TRACE(protocol.join(QLatin1Char('\n')).toStdString());
  // Monday was asked for and Friday is the buyer's day, so four days are added. The cast drops any
  // time of day before the texts are compared.
  EXPECT_EQ(scalar("SELECT CAST(NZ_DATR AS DATE) FROM NZ WHERE NZ_KOD = 1700"),
            monday.addDays(4).toString(QStringLiteral("dd.MM.yyyy")));
  EXPECT_EQ(scalar("SELECT NZ_CAR_CODE FROM NZ WHERE NZ_KOD = 1700"), "7");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ WHERE NZ_KOD = 999"), "0");
  // The directory is a local variable, so it has to be uninstalled before the test returns. The
  // checks after SetKlientDir are EXPECT for the same reason: a failed ASSERT would return early
  // and leave a dangling pointer.
  test::uninstallKlientDir();
}

}  // namespace
}  // namespace lmw::test
