// Messages and promotions against a loopback hub: a shop's message of
// several memo lines as one text, the message list kept in "load_mes.txt",
// the promotions read, ordered and marked, and a promotion's save.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "exchange/web/post/HubMes.h"
#include "exchange/web/post/ServicePost.h"
#include "model/ModelTestUtil.h"
#include "platform/HttpLoopback.h"
#include "platform/sys/Clock.h"

namespace lmw::test {
namespace {

// Drives THubMes through its two jobs, the exchange of messages and the list of promotions, with
// canned replies from a loopback hub. The shop code and the root flag decide what is permitted and
// asked for: a shop may send messages and gets the active promotions. A message list goes to the
// caller as text and to a file in the temporary folder as Windows-1251 bytes. Promotions pass from
// XML into records, which SAActive and SAColumns then judge and show. Replies are used up in
// order, so the calls in a test must follow them.
class HubMes : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  QTemporaryDir tmp;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  QStringList protocol;
  void SetUp() override {
    Globals& g = globals();
    g.DirTemp = tmp.path();
    g.DiscountShopCode = QStringLiteral("М01 ");
    g.DiscountRoot = false;
    g.UseServerR = false;
    g.CurOperCode = 7;
    g.CurOperName = QStringLiteral(" Кассир ");
  }
};

TEST_F(HubMes, AShopsMessageGoesAsOneTextAndTheListIsKept) {
  // One reply for the message, one for the list and a blank one for the second refresh, in the
  // order of the calls below.
  LoopbackHttp hub({{200, "1"}, {200, cp::toCp1251(QStringLiteral("10.12 М01: нет сахара\r\n"))}, {200, "  "}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  web::THubMes mes(post, [this](const QString& l) { protocol << l; });
  ASSERT_TRUE(mes.SendMes({QStringLiteral("Нет сахара"), QStringLiteral("и соли"), QStringLiteral(" срочно ")}));
  const HttpSeen s = hub.seen().at(0);
  EXPECT_EQ(s.path, "/save-mes.php");
  EXPECT_EQ(s.names(), (QList<QByteArray>{"action", "SCode", "OperName", "Info"}));
  EXPECT_EQ(s.part("action")->data, "insert_mes");
  EXPECT_EQ(s.part("SCode")->data, cp::toCp1251(QStringLiteral("М01")));
  // The sender is built from two globals: the name, trimmed, and the operator's code in brackets.
  EXPECT_EQ(s.part("OperName")->data, cp::toCp1251(QStringLiteral("Кассир [7]")));
  // The lines are joined by one blank and the whole is trimmed at its ends. The third line brings
  // a blank of its own, which is why two stand before "срочно" while the one after it is gone.
  EXPECT_EQ(s.part("Info")->data, cp::toCp1251(QStringLiteral("Нет сахара и соли  срочно")));
  EXPECT_EQ(s.part("Info")->contentType, "text/plain; charset=windows-1251");
  EXPECT_EQ(protocol, QStringList{QStringLiteral("Сообщение успешно отправлено.")});

  const QString text = mes.RefreshMes(QStringLiteral("М01"));
  EXPECT_EQ(text, QStringLiteral("10.12 М01: нет сахара\r\n"));
  QFile f(web::THubMes::MesFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), cp::toCp1251(text));
  // Closed here because the same object is opened again below, and a QFile that is still open
  // refuses that.
  f.close();
  EXPECT_EQ(protocol.last(), QStringLiteral("Список сообщений обновлен."));
  EXPECT_EQ(hub.seen().at(1).part("action")->data, "select_mes");
  // A blank list changes nothing.
  EXPECT_TRUE(mes.RefreshMes(QString()).isNull());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), cp::toCp1251(text));

  // The central office sends no messages.
  globals().DiscountRoot = true;
  EXPECT_FALSE(mes.SendMes({QStringLiteral("x")}));
  // Three requests are the message and the two refreshes, so the refused message made no request
  // of its own.
  EXPECT_EQ(hub.seen().size(), 3u);
}

// The rows arrive in the order 3, 2, 1 and must leave as 1, 2, 3, so the sorting cannot pass by
// luck. Promotions 1 and 2 share the first day 05.12, which brings the ID into play; 3 starts on
// 01.12 and goes last.
TEST_F(HubMes, PromotionsAreReadOrderedAndMarked) {
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral(
                               "<xml><row><id>3</id><dat_start>2026-12-01</dat_start><dat_stop>2026-12-31</dat_stop>"
                               "<flag_start>1</flag_start><flag_stop>0</flag_stop><flag_not_sale>0</flag_not_sale>"
                               "<name>Зима &amp;amp; лето</name><proc>7,5</proc><oper_code>7</oper_code></row>"
                               "<row><id>2</id><dat_start>2026-12-05</dat_start><dat_stop>2026-12-06</dat_stop>"
                               "<flag_start>1</flag_start><flag_stop>0</flag_stop><flag_not_sale>1</flag_not_sale>"
                               "<name>Без скидок</name><proc>0</proc><oper_code>7</oper_code></row>"
                               "<row><id>1</id><dat_start>2026-12-05</dat_start><dat_stop>2026-12-20</dat_stop>"
                               "<flag_start>1</flag_start><flag_stop>1</flag_stop><flag_not_sale>0</flag_not_sale>"
                               "<name>Осень</name><proc>10</proc><oper_code>7</oper_code></row></xml>"))},
                    {200, "id=4"}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  web::THubMes mes(post, [this](const QString& l) { protocol << l; });
  std::vector<TRecSA> list;
  ASSERT_TRUE(mes.RefreshSA(list));
  EXPECT_EQ(hub.seen().at(0).part("action")->data, "select_activ");  // a shop sees the active ones
  ASSERT_EQ(list.size(), 3u);
  // Latest first day first, then by ID.
  EXPECT_EQ(list[0].ID, 1);
  EXPECT_EQ(list[1].ID, 2);
  EXPECT_EQ(list[2].ID, 3);
  EXPECT_EQ(list[2].Name, QStringLiteral("Зима & лето"));
  // On 10.12 promotion 1 is within its dates and fails by its stop flag alone, while 2 is not
  // stopped but ended on 06.12.
  const TDateTime today = fromQDate(QDate(2026, 12, 10));
  EXPECT_FALSE(web::SAActive(list[0], today));  // stopped
  EXPECT_FALSE(web::SAActive(list[1], today));  // over
  EXPECT_TRUE(web::SAActive(list[2], today));
  EXPECT_TRUE(web::SAActive(list[2], fromQDate(QDate(2026, 12, 31))));  // both ends included
  // The percentage arrives as "7,5" and is shown with a point.
  const QStringList cols = web::SAColumns(list[2], false);
  EXPECT_EQ(cols, (QStringList{"3", "01.12.2026", "31.12.2026", QStringLiteral("Зима & лето"), "7.5",
                               QStringLiteral("Запущена"), QString(), QString()}));
  // With "flag_not_sale" set, the fifth column tells of the ban on discounts in place of the
  // percentage, which is 0 here.
  EXPECT_EQ(web::SAColumns(list[1], false)[4], QStringLiteral("Запрет скидки"));
  EXPECT_EQ(web::SAColumns(list[0], false)[6], QStringLiteral("Остановлена"));

  // The ID is left at its default, and such a record is sent with the action "insert".
  TRecSA fresh;
  fresh.DatBegin = fromQDate(QDate(2026, 12, 11));
  fresh.DatEnd = fromQDate(QDate(2026, 12, 12));
  fresh.Name = QStringLiteral("Новая");
  fresh.Proc = 5;
  fresh.OperCode = 7;
  ASSERT_TRUE(mes.SaveSA(fresh));
  const HttpSeen s = hub.seen().at(1);
  EXPECT_EQ(s.names(), (QList<QByteArray>{"action", "id", "dat_start", "dat_stop", "flag_start", "flag_stop",
                                          "flag_not_sale", "name", "proc", "oper_code"}));
  EXPECT_EQ(s.part("action")->data, "insert");
  // The percentage goes out with one decimal even for a whole number, and with a point, unlike the
  // comma the hub's own reply uses.
  EXPECT_EQ(s.part("proc")->data, "5.0");
  EXPECT_EQ(s.part("dat_stop")->data, "2026-12-12");
  EXPECT_EQ(s.part("name")->contentType, "text/plain; charset=windows-1251");
  // The hub's answer is passed on into the protocol, with "Ok." added to it.
  EXPECT_EQ(protocol.last(), QStringLiteral("id=4 Ok."));
}

}  // namespace
}  // namespace lmw::test
