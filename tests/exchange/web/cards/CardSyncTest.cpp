// The shop's side of the discount-card server on a temporary data folder and
// loopback card servers (main and reserve): the journal sent and marked only
// on the exact reply "1" (the records read back by the fixture's own struct
// reader), the central workplace's fetch, the check of what the server
// holds, card data with the local statistics, the server tests and the
// reserve switch, and two workstations on one journal.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/cash/DisCard.h"
#include "docs/invoices/Nakl.h"
#include "exchange/web/cards/CardSync.h"
#include "model/docs/NkElem.h"
#include "model/journals/RecordsJournal.h"
#include "platform/HttpLoopback.h"
#include "platform/fs/SharedAppend.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "reports/ReportsFixture.h"
#include "shell/Config.h"
#include "store/FileTable.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"
#include "WindowsTestUtil.h"

namespace lmw::test {
namespace {

// Every field a test does not pass gets one fixed value here. The date, the first code and the
// card type are repeated as literals in the expected request parts, memo lines and DisSaleKey
// text, so changing one means changing those too. With loaded set, the record counts as sent
// already.
TDisSale sale(int number, int docum, const QString& name, double count, double sum, int proc, bool loaded = false,
              int id = 0) {
  TDisSale r;
  r.setID(id);
  r.setNumber(number);
  r.setTypecard(2);
  r.setCode_shop(QStringLiteral("М01"));
  r.setDat(fromQDateTime(QDateTime(QDate(2026, 12, 3), QTime(11, 20, 5))));
  r.setDocum(docum);
  r.setName(name);
  r.setCode1(QStringLiteral("1234"));
  r.setCode2(QStringLiteral("4600000000017"));
  r.setCount(count);
  r.setSum(sum);
  r.setProc(proc);
  r.setFlagLoad(loaded);
  return r;
}

// The records go into one buffer of whole kSize images and out in a single append, so the file
// keeps the order of the list. Tests rely on that when they index the journal read back.
void appendSales(const std::vector<TDisSale>& rs) {
  QByteArray all;
  for (const TDisSale& r : rs) all.append(reinterpret_cast<const char*>(r.data()), TDisSale::kSize);
  fs::appendShared(fileTable().dissale.path, all, TDisSale::kSize);
}

// The journal as the fixture's struct reader reads it.
QJsonArray readJournal(const char* kind, const QString& path, int* torn = nullptr) {
  // The script prints JSON, which is parsed here. Output that is not JSON gives an empty object,
  // hence no records and a torn count of 0, so the number of records has to be checked before a
  // torn count of 0 means anything.
  const QJsonObject o =
      QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("cards.py")), QStringLiteral("read"),
                                          QString::fromLatin1(kind), path}))
          .object();
  if (torn) *torn = o.value(QStringLiteral("torn")).toInt();
  return o.value(QStringLiteral("records")).toArray();
}

class CardSync : public CardsFile {
 protected:
  // Lines from each call that was given into(), in the order they came. Nothing empties it within
  // a test, so last() speaks for the latest call.
  QStringList memo;
  // The globals outlive a test, so the switches and addresses are put back before each one. The
  // servers start blank, and a test sets the address of its own loopback server before making a
  // call.
  void SetUp() override {
    Globals& g = globals();
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = false;
    g.UseServerR = false;
    g.DiscountServer = g.DiscountServerR = QString();
  }
  // The callback holds this fixture's pointer, so it may be used only while the test runs.
  std::function<void(const QString&)> into() {
    return [this](const QString& l) { memo << l; };
  }
};

TEST_F(CardSync, OnlyTheExactReplyOneMarksARecordSent) {
  appendSales({sale(501, 10, QStringLiteral("Чай"), 2.7, 300, 5), sale(502, 11, QStringLiteral("Кофе"), 1, 200, 0),
               sale(503, 12, QStringLiteral("Сахар"), 1, 50, 0), sale(504, 13, QStringLiteral("Соль"), 1, 10, 0, true)});
  // One reply for each unsent record, in file order: 501 gets the exact "1", 502 a "1" with a
  // trailing space, 503 a "1" under status 500. A refusal must not stop the loop, or the third
  // request would never arrive.
  LoopbackHttp srv({{200, "1"}, {200, "1 "}, {500, "1"}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  web::TCardSync(http).SendJournal(into());
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 3u);  // the record sent before is not sent again
  EXPECT_EQ(seen[0].path, "/index.php");
  // The list is compared in order, so moving a part within the request fails here as much as
  // leaving one out.
  EXPECT_EQ(seen[0].names(), (QList<QByteArray>{"action", "number", "typecard", "docum", "dat", "code_shop", "name",
                                                "code1", "code2", "count", "sum", "proc"}));
  EXPECT_EQ(seen[0].part("action")->data, "insert_sale");
  EXPECT_EQ(seen[0].part("dat")->data, "2026-12-03 11:20:05");
  // The count loses its fraction without rounding, 2.7 becoming 2, while the sum keeps two
  // decimals.
  EXPECT_EQ(seen[0].part("count")->data, "2");
  EXPECT_EQ(seen[0].part("sum")->data, "300.00");
  // Text travels as windows-1251 bytes with the charset named in its own part; a numeric part
  // carries no content type.
  EXPECT_EQ(seen[0].part("name")->data, cp::toCp1251("Чай"));
  EXPECT_EQ(seen[0].part("name")->contentType, "text/plain; charset=windows-1251");
  EXPECT_TRUE(seen[0].part("number")->contentType.isEmpty());
  const QJsonArray recs = readJournal("dissale", fileTable().dissale.path);
  ASSERT_EQ(recs.size(), 4);
  EXPECT_EQ(recs[0].toObject()["FlagLoad"].toInt(), 1);
  EXPECT_EQ(recs[1].toObject()["FlagLoad"].toInt(), 0);
  EXPECT_EQ(recs[2].toObject()["FlagLoad"].toInt(), 0);
  EXPECT_EQ(recs[3].toObject()["FlagLoad"].toInt(), 1);
  EXPECT_EQ(recs[1].toObject()["name"].toString(), QStringLiteral("Кофе"));  // nothing else rewritten
  EXPECT_EQ(memo.first(), QStringLiteral("*** Начало синхронизации."));
  EXPECT_TRUE(memo.contains(QStringLiteral("501 10 03.12.2026 11:20:05")));
  // The memo shows the reply just as it came, trailing space included, while the reply with status
  // 500 shows up as the card server error text.
  EXPECT_TRUE(memo.contains(QStringLiteral("1 ")));
  EXPECT_TRUE(memo.contains(CardServerError()));
  EXPECT_EQ(memo.last(), QStringLiteral("*** Синхронизация завершена."));
}

TEST_F(CardSync, TheFetchStoresTheLinesWithAPositiveIdOnly) {
  appendSales({sale(1, 1, QStringLiteral("Чай"), 1, 10, 0, true, 40)});
  // Four lines, two to be stored: 41 is complete, 0 and x give no positive id, and 42 stops after
  // its third part and has no line end. The two bad lines lie between the good ones, so skipping a
  // line must not end the parsing.
  const QByteArray reply = cp::toCp1251(
      "41;М02;777;3;2026-12-05 09:30:00;55;Кофе молотый;99;4600;2.5;250.5;10\r\n"
      "0;М02;778;3;2026-12-05 09:31:00;56;Нет;1;1;1;1;1\r\n"
      "x;М02;779;3;2026-12-05 09:32:00;57;Нет;1;1;1;1;1\r\n"
      "42;М03;15");
  LoopbackHttp srv({{200, reply}});
  globals().DiscountServer = srv.host();
  globals().DiscountRoot = true;
  net::HttpClient http;
  web::TCardSync(http).FetchJournal(40, into());
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].part("action")->data, "load_sale");
  EXPECT_EQ(srv.seen()[0].part("maxid")->data, "40");
  const QJsonArray recs = readJournal("dissale", fileTable().dissale.path);
  // The record already there plus ids 41 and 42: the fetch appends and leaves the earlier record
  // in place.
  ASSERT_EQ(recs.size(), 3);
  const QJsonObject a = recs[1].toObject(), b = recs[2].toObject();
  EXPECT_EQ(a["ID"].toInt(), 41);
  EXPECT_EQ(a["code_shop"].toString(), QStringLiteral("М02"));
  EXPECT_EQ(a["name"].toString(), QStringLiteral("Кофе молотый"));
  EXPECT_EQ(a["dat"].toString(), QStringLiteral("2026-12-05 09:30:00"));
  EXPECT_DOUBLE_EQ(a["count"].toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(a["sum"].toDouble(), 250.5);
  EXPECT_EQ(a["proc"].toInt(), 10);
  // A fetched sale is stored as already sent, so a later SendJournal passes over it and does not
  // return it to the server.
  EXPECT_EQ(a["FlagLoad"].toInt(), 1);
  // A short line: the missing parts empty or zero, the date the current moment.
  EXPECT_EQ(b["ID"].toInt(), 42);
  EXPECT_EQ(b["number"].toInt(), 15);
  EXPECT_EQ(b["name"].toString(), QString());
  // An exact moment is expected, so this holds only while the clock stands still at that time.
  EXPECT_EQ(b["dat"].toString(), QStringLiteral("2026-12-10 12:00:00"));
  EXPECT_EQ(memo.last(), QStringLiteral("*** Основной сервер."));
}

TEST_F(CardSync, TheCheckResetsWhatTheServerLostAndADashChangesNothing) {
  const TDisSale kept = sale(501, 10, QStringLiteral("Чай"), 2.7, 300, 5, true);
  const TDisSale lost = sale(502, 11, QStringLiteral("Кофе"), 1, 200, 0, true);
  appendSales({kept, lost, sale(503, 12, QStringLiteral("Сахар"), 1, 50, 0)});
  // The key joins document, date, card number, first code and card type with equal signs, one at
  // each end as well: 10, the date, 501, 1234, 2.
  EXPECT_EQ(web::DisSaleKey(kept), QStringLiteral("=10=2026-12-03 11:20:05=501=1234=2="));
  // Both passes work on the same journal, so the order matters. The dash runs first and must leave
  // every flag alone; the list naming just 501 then clears the flag of 502, and nothing sets it
  // again.
  for (const QByteArray& reply : {QByteArray("-"), "\"" + web::DisSaleKey(kept).toLatin1() + "\""}) {
    LoopbackHttp srv({{200, reply}});
    globals().DiscountServer = srv.host();
    net::HttpClient http;
    EXPECT_TRUE(web::TCardSync(http).CheckSync());
    ASSERT_EQ(srv.seen().size(), 1u);
    EXPECT_EQ(srv.seen()[0].part("action")->data, "load_list_sale");
    EXPECT_EQ(srv.seen()[0].part("sel_code_shop")->data, cp::toCp1251("М01"));
    const QJsonArray recs = readJournal("dissale", fileTable().dissale.path);
    EXPECT_EQ(recs[0].toObject()["FlagLoad"].toInt(), 1);
    EXPECT_EQ(recs[1].toObject()["FlagLoad"].toInt(), reply == "-" ? 1 : 0) << reply.constData();
    // This sale was never marked, and neither answer may mark it: the check takes flags away and
    // does not give them.
    EXPECT_EQ(recs[2].toObject()["FlagLoad"].toInt(), 0);
  }
  // A failed request makes CheckSync return false, whereas both answers above, the dash included,
  // return true.
  LoopbackHttp down({{500, ""}});
  globals().DiscountServer = down.host();
  net::HttpClient http;
  EXPECT_FALSE(web::TCardSync(http).CheckSync());
}

TEST_F(CardSync, CardDataWritesTheOwnerTheDiscountAndTheLocalStatistics) {
  // Four sales of card 777 and one of 778. The statistics below come to three purchases and 100 +
  // 300 + 1234.5 = 1634.5, so both the other card's sale and the Пакет line of 1 are left out.
  appendSales({sale(777, 1, QStringLiteral("Чай"), 1, 100, 50), sale(777, 2, QStringLiteral("Кофе"), 1, 300, 100),
               sale(777, 3, QStringLiteral("Пакет"), 1, 1, 0), sale(778, 4, QStringLiteral("Чай"), 1, 999, 5),
               sale(777, 5, QStringLiteral("Сок"), 1, 1234.5, 10)});
  // The replies are used in request order: first the owner's parts split by semicolons, then the
  // discount, where what follows the first semicolon is dropped and "7;x" reads as 7 percent.
  LoopbackHttp srv({{200, cp::toCp1251("0;2025-02-03;М01;1;Иванов;Иван;Иванович;муж;1980-01-02;+7911;Садовая 1;"
                                       "i@x.ru;3")},
                    {200, "7;x"}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  TDisCard card;
  // The spaces around the number are there on purpose: the request below must carry a bare 777.
  const QStringList lines = web::TCardSync(http).CardData(QStringLiteral(" 777 "), true, card);
  EXPECT_EQ(card.number, 777);
  EXPECT_EQ(card.typecard, 3);
  EXPECT_EQ(card.name1, QStringLiteral("Иванов"));
  const QString rule(43, QLatin1Char('='));
  // The whole list is compared, so the wording, the order and the places of the dividing rules are
  // all fixed by it.
  const QStringList want{rule,
                         QStringLiteral("* Владелец карты - Иванов Иван Иванович"),
                         QStringLiteral("* Телефон - +7911"),
                         QStringLiteral("* Адрес - Садовая 1"),
                         QStringLiteral("* День рождения - 02.01.1980"),
                         QStringLiteral("* Электронаая почта - i@x.ru"),
                         QStringLiteral("* Дата активации - 03.02.2025"),
                         QStringLiteral("* Точка выдачи - М01"),
                         QStringLiteral("* Тип карты - 3"),
                         rule,
                         QStringLiteral("* Покупателю положена скидка - 7 процентов."),
                         rule,
                         QStringLiteral("* Количество покупок - 3"),
                         QStringLiteral("* Сумма покупок - 1 634.5"),
                         // 100 at 50 % gives 100, 300 at 100 % its whole sum, 1234.5 at 10 % 137.17 → 137.
                         QStringLiteral("* Сумма скидки - 537"),
                         rule};
  EXPECT_EQ(lines, want);
  EXPECT_EQ(srv.seen()[0].part("action")->data, "select");
  EXPECT_EQ(srv.seen()[0].part("number")->data, "777");
  EXPECT_EQ(srv.seen()[1].part("action")->data, "info_sale_2020");
}

TEST_F(CardSync, AnUnknownCardAndAFailedDiscountAreReported) {
  // The dash says there is no such card, yet the discount is still asked for: both replies are
  // used up, as the request count at the end shows.
  LoopbackHttp srv({{200, "-"}, {500, ""}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  TDisCard card;
  const QStringList lines = web::TCardSync(http).CardData(QStringLiteral("9"), false, card);
  EXPECT_EQ(card.number, 0);
  EXPECT_EQ(lines, QStringList{QStringLiteral("Информация о дисконтной карте отсутствует.")});
  // Counted before the blank number is tried, so the one box belongs to this lookup.
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Сообщение !"));
  EXPECT_TRUE(web::TCardSync(http).CardData(QStringLiteral("  "), false, card).isEmpty());
  EXPECT_EQ(srv.seen().size(), 2u);  // an empty number asks nothing
}

TEST_F(CardSync, TheInformationRequestWarnsAtThirtyLines) {
  QByteArray many;
  for (int i = 0; i < 30; ++i) many += cp::toCp1251(QStringLiteral("Чай %1;М01;5;100;0\r\n").arg(i));
  // One reply for each of the three InfoRequest calls below: a full list, none found, and a single
  // row.
  LoopbackHttp srv({{200, many}, {200, "-"}, {200, cp::toCp1251("Кофе;М02;1;300; 250 ")}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  web::TCardSync s(http);
  auto r = s.InfoRequest(QStringLiteral(" чай "));
  // The search text is trimmed and put in upper case before it is encoded.
  EXPECT_EQ(srv.seen()[0].part("sub_str")->data, cp::toCp1251("ЧАЙ"));
  EXPECT_EQ(r.rows.size(), 30u);
  EXPECT_EQ(r.memo, (QStringList{QStringLiteral("*** Отправка запроса."), QStringLiteral("Найдено 30 строк."),
                                 QStringLiteral("Показаны не все строки, уточните условия поиска."),
                                 QStringLiteral("*** Информация получена.")}));
  // Five parts become six cells, a row number being put in front. A last part of 0 is shown as an
  // empty cell; any other text is kept as it came, as the " 250 " with its spaces shows further
  // down.
  EXPECT_EQ(r.rows[0], (QStringList{"1", QStringLiteral("Чай 0"), QStringLiteral("М01"), "5", "100", ""}));
  r = s.InfoRequest(QStringLiteral("x"));
  EXPECT_TRUE(r.rows.empty());
  EXPECT_TRUE(r.memo.contains(QStringLiteral("Найдено ноль строк, уточните условия поиска.")));
  r = s.InfoRequest(QStringLiteral("кофе"));
  EXPECT_EQ(r.rows[0][5], QStringLiteral(" 250 "));
}

TEST_F(CardSync, TheSearchNeedsThreeCharacters) {
  LoopbackHttp srv({{200, cp::toCp1251("\"777 Иванов И.И.\",778")}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  web::TCardSync s(http);
  // Spaces do not count towards the three: this text is two characters once trimmed, so no request
  // leaves. The next one has exactly three and passes.
  EXPECT_TRUE(s.Find(QStringLiteral(" ив ")).isEmpty());
  EXPECT_TRUE(srv.seen().empty());
  // Entries are split at the comma and lose their quotes if they have them, so a quoted and a bare
  // one may stand in the same reply.
  EXPECT_EQ(s.Find(QStringLiteral("ива")), (QStringList{QStringLiteral("777 Иванов И.И."), QStringLiteral("778")}));
  EXPECT_EQ(srv.seen()[0].part("action")->data, "find");
}

TEST_F(CardSync, TheTestsAskBothServersAndACronTenCountsAsStopped) {
  LoopbackHttp main({{200, "ok-main"}});
  // The reserve answers three questions in this order: its own test, the record counts, whose
  // words Card and Doc are put into Russian, and the state of the backup, where "10" means
  // stopped.
  LoopbackHttp reserve({{200, "ok-res"}, {200, "Card 5 Doc 7"}, {200, "10"}});
  Globals& g = globals();
  g.DiscountServer = main.host();
  g.DiscountServerR = reserve.host();
  g.UseServerR = true;  // the tests ask both servers whatever the switch says
  net::HttpClient http;
  web::TCardSync s(http);
  const web::TServerTest t = s.TestServers();
  EXPECT_EQ(t.lines, (QStringList{QStringLiteral("Основной сервер: ok-main"), QStringLiteral("Резервный сервер: ok-res"),
                                  QStringLiteral("Карты 5 Продажи 7"),
                                  QStringLiteral("Резервное копирование: ОСТАНОВЛЕНО")}));
  EXPECT_FALSE(t.FlagWorkBC);
  ASSERT_EQ(main.seen().size(), 1u);
  EXPECT_EQ(main.seen()[0].method, "GET");
  EXPECT_EQ(main.seen()[0].path, "/test.php");
  ASSERT_EQ(reserve.seen().size(), 3u);
  EXPECT_EQ(reserve.seen()[1].path, "/control/bc-test.php");
  EXPECT_EQ(reserve.seen()[2].path, "/control/cron-info.php");
  // A fourth request to the reserve, beyond the three scripted replies, so just the returned value
  // and the path are checked.
  EXPECT_TRUE(s.StopBackup());
  EXPECT_EQ(reserve.seen()[3].path, "/control/cron-stop.php");
}

TEST_F(CardSync, ACronAnswerWithoutOneKeepsTheBackupRunningAndAMissingServerIsAnError) {
  LoopbackHttp reserve({{200, "x"}, {200, "y"}, {200, "0"}});
  Globals& g = globals();
  // Nothing is expected to listen on port 1, so the connection fails. The error takes the main
  // server's usual line, which keeps the backup state at index 3, and the reserve is still asked.
  g.DiscountServer = QStringLiteral("127.0.0.1:1");
  g.DiscountServerR = reserve.host();
  net::HttpClient http;
  const web::TServerTest t = web::TCardSync(http).TestServers();
  EXPECT_EQ(t.lines[0], QStringLiteral("Основной сервер: ошибка доступа."));
  EXPECT_EQ(t.lines[3], QStringLiteral("Резервное копирование: работает [0]"));
  EXPECT_TRUE(t.FlagWorkBC);
}

TEST_F(CardSync, WithTheReserveSwitchEverythingButTheTestsGoesToTheReservePort) {
  LoopbackHttp main({{200, "1"}});
  LoopbackHttp reserve({{200, "1"}});
  Globals& g = globals();
  g.DiscountServer = main.host();
  g.DiscountServerR = reserve.host();
  writeFile(g.DirCommon + QStringLiteral("/Global.ini"), "[Discount]\r\nShopCode=M01\r\n");
  AssignFileNames();
  // The switch has to reach both the running globals and the settings file, so each is read back
  // on its own.
  web::TCardSync::SetUseServerR(true);
  EXPECT_TRUE(g.UseServerR);
  EXPECT_TRUE(GlobalIni().readBool(QStringLiteral("Discount"), QStringLiteral("UseServerR"), false));
  appendSales({sale(501, 10, QStringLiteral("Чай"), 1, 300, 5)});
  net::HttpClient http;
  web::TCardSync s(http);
  s.SendJournal(into());
  TDisCard card;
  s.CardData(QStringLiteral("5"), false, card);
  // The fetch comes last because its closing line names the server used, which memo.last() then
  // checks.
  s.FetchJournal(0, into());
  EXPECT_TRUE(main.seen().empty());
  // One request for the single sale, two for the card (its data and its discount) and one for the
  // fetch.
  EXPECT_EQ(reserve.seen().size(), 4u);
  EXPECT_EQ(memo.last(), QStringLiteral("*** Резервный сервер."));
  web::TCardSync::SetUseServerR(false);
}

TEST_F(CardSync, TheLogIsSentAsTheThirdKindAndMarkedOnOne) {
  TNklLog a, b;
  a.setUID(QStringLiteral("A-1"));
  a.setCode1(QStringLiteral("1234"));
  a.setNameT(QStringLiteral("Чай"));
  a.setCount(2);
  // The copy is taken after the other fields are set, so the two records differ in UID alone and
  // the different flags below can come only from the replies.
  b = a;
  b.setUID(QStringLiteral("B-2"));
  QByteArray all;
  all.append(reinterpret_cast<const char*>(a.data()), TNklLog::kSize);
  all.append(reinterpret_cast<const char*>(b.data()), TNklLog::kSize);
  fs::appendShared(fileTable().nkl_log.path, all, TNklLog::kSize);
  LoopbackHttp srv({{200, "1"}, {200, "0"}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  web::TCardSync(http).SendLog(into());
  ASSERT_EQ(srv.seen().size(), 2u);
  EXPECT_EQ(srv.seen()[0].path, "/save-nkl.php");
  EXPECT_EQ(srv.seen()[0].part("send_type")->data, "3");
  EXPECT_EQ(srv.seen()[0].part("action")->data, "insert_log");
  const QJsonArray recs = readJournal("nkllog", fileTable().nkl_log.path);
  EXPECT_EQ(recs[0].toObject()["FlagLoad"].toInt(), 1);
  EXPECT_EQ(recs[1].toObject()["FlagLoad"].toInt(), 0);
  EXPECT_TRUE(memo.contains(QStringLiteral("A-1 1234 Чай")));
  EXPECT_TRUE(memo.contains(QStringLiteral("Ответ сервера: 0")));
  EXPECT_EQ(memo.last(), QStringLiteral("*** Основной сервер."));
}

TEST_F(CardSync, AMissingJournalIsAnErrorOfTheSend) {
  // Nothing was appended in this test, so there is no file to open. That has to throw and not pass
  // for an empty journal with nothing to send.
  net::HttpClient http;
  EXPECT_ANY_THROW(web::TCardSync(http).SendJournal(into()));
}

// The sum given is what was paid, after the discount: 90 at 10 % was 90 / 0.9 = 100, so the
// discount is 10. At 100 % that division would be by zero, so the whole sum is returned. In the
// formatting, thousands are parted by spaces, two decimals are kept at most, and zero gives an
// empty string.
TEST(CardSyncFormats, TheDiscountRuleAndTheGroupedSums) {
  EXPECT_DOUBLE_EQ(web::DisSaleDiscount(100, 50), 100);
  EXPECT_DOUBLE_EQ(web::DisSaleDiscount(250, 100), 250);
  EXPECT_DOUBLE_EQ(web::DisSaleDiscount(90, 10), 10);
  EXPECT_DOUBLE_EQ(web::DisSaleDiscount(100, 0), 0);
  EXPECT_EQ(web::FmtGroup2(1234567.5), QStringLiteral("1 234 567.5"));
  EXPECT_EQ(web::FmtGroup2(12.345), QStringLiteral("12.35"));
  EXPECT_EQ(web::FmtGroup2(0), QString());
}

// ---- Two workstations on one journal ----

// The other workstation: writes card sales through the cash invoice's
// journal writer, one invoice at a time, while this one sends.
TEST(DISABLED_CardSaleAppender, AppendsInvoices) {
  // The DISABLED_ prefix keeps this out of a normal run; the sending test starts it by name in
  // another process. The base folder from the environment must be set before AssignFileNames, so
  // that the journal path leads to the sender's folder.
  StoreFolder folder{10};
  globals().DirBase = qEnvironmentVariable("LMW_CARDS_BASE");
  AssignFileNames();
  // A shop code unlike the sender's М01, by which the sending test picks out these records.
  globals().DiscountShopCode = QStringLiteral("М02");
  TStGCollect baza, body;
  TNakl nk(QStringLiteral("FormNaklNal"), &baza, &body);
  for (int k = 0; k < 3; ++k) {
    auto e = std::make_unique<TNkElem>();
    e->tl.setNn(1000 + k);
    e->tl.setName(QStringLiteral("Товар %1").arg(k));
    e->tl.setKol(1);
    e->tl.setCzg(100 + k);
    body.AtInsert(body.Count(), std::move(e));
  }
  // 80 invoices of three lines make the 240 records the sender counts. Invoice n gets card 9000 +
  // n, a tie between two fields that the sender checks in each record.
  for (int n = 1; n <= 80; ++n) {
    nk.zn.setN(n);
    nk.zn.setDop_sf_n(9000 + n);
    SaveDiscount(nk, true);
  }
  // The sender waits for this word. Without the flush it could stay in the output buffer until the
  // process ends.
  std::printf("appended\n");
  std::fflush(stdout);
}

TEST_F(CardSync, AnotherWorkstationAppendsWhileThisOneSendsAndNothingIsLostOrTorn) {
  appendSales({sale(1, 1, QStringLiteral("Чай"), 1, 10, 0)});
  // The server accepts every other record.
  std::vector<HttpReply> script;
  // Four sends of at most 241 records need no more than 964 replies, so 4000 cannot run out. Even
  // positions answer "1", odd ones "0".
  for (int i = 0; i < 4000; ++i) script.push_back({200, i % 2 ? "0" : "1"});
  LoopbackHttp srv(script);
  globals().DiscountServer = srv.host();
  OtherStation other("LMW_CARDS_BASE", globals().DirBase);
  other.start("DISABLED_CardSaleAppender");
  net::HttpClient http;
  web::TCardSync s(http);
  // Sends run while the other appends; the last runs after it has ended.
  for (int run = 0; run < 3; ++run) s.SendJournal(into());
  // The last send may start only when the other process has written everything; the 1 + 240
  // records are then all in place, and none may be torn.
  ASSERT_TRUE(other.waitFor("appended")) << other.output();
  int torn = -1;
  QJsonArray before = readJournal("dissale", fileTable().dissale.path, &torn);
  ASSERT_EQ(torn, 0);
  ASSERT_EQ(before.size(), 1 + 240);
  s.SendJournal(into());
  const auto seen = srv.seen();
  // Each record the server accepted is marked, and only those.
  QSet<QByteArray> accepted;
  // Request i got reply i of the script, across all four sends. Document and name together tell
  // the records apart: invoice 1 shares its document number with the sender's own sale, but not
  // the name. A record refused in one send may be accepted in a later one.
  for (size_t i = 0; i < seen.size(); ++i)
    if (i < script.size() && script[i].body == "1")
      accepted.insert(seen[i].part("docum")->data + '/' + seen[i].part("name")->data);
  const QJsonArray recs = readJournal("dissale", fileTable().dissale.path, &torn);
  ASSERT_EQ(recs.size(), 241);
  EXPECT_EQ(torn, 0);
  int marked = 0;
  for (const QJsonValue& v : recs) {
    const QJsonObject o = v.toObject();
    const QByteArray key = QByteArray::number(o["docum"].toInt()) + '/' + cp::toCp1251(o["name"].toString());
    // The equality works both ways: it fails on an accepted record left unmarked and on a marked
    // one the server refused.
    EXPECT_EQ(o["FlagLoad"].toInt() == 1, accepted.contains(key)) << key.constData();
    marked += o["FlagLoad"].toInt();
    if (o["code_shop"].toString() == QStringLiteral("М02")) {
      // Card and document were written from the same invoice, so a record mixed from two of them
      // would break the difference of 9000.
      EXPECT_EQ(o["number"].toInt(), 9000 + o["docum"].toInt());
      EXPECT_TRUE(o["name"].toString().startsWith(QStringLiteral("Товар ")));
    }
  }
  // The flags are 0 or 1, so their sum is the number of marked records. Comparing it with the set
  // also catches an accepted record that is no longer in the journal.
  EXPECT_EQ(marked, accepted.size());
}

}  // namespace
}  // namespace lmw::test
