#include "shell/SendLog.h"

#include <gtest/gtest.h>

#include "base/text/CodePage.h"
#include "platform/HttpLoopback.h"
#include "platform/net/HttpClient.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

TNklLog sale(int doc) {
  TNklLog r;
  r.setCode1("4600001");
  r.setCode2("A-1");
  r.setNameT(QStringLiteral("Сок яблочный 1 л"));
  r.setCount(3.7);
  r.setRCen(12.345);
  r.setUCen(10);
  r.setSCen(0.5);
  r.setZCen(8.004);
  r.setWorkCode(17);
  r.setUID("uid-" + QString::number(doc));
  r.setDat(fromQDateTime(QDateTime(QDate(2026, 5, 12), QTime(14, 5, 9))));
  r.setDocNom(doc);
  r.setKlCode(1001);
  r.setKlName(QStringLiteral("ИП Петров"));
  r.setCardNom(555);
  r.setCardType(2);
  r.setCardProc(5);
  r.setCodeTT(QStringLiteral("ТТ1"));
  r.setPrim(QStringLiteral("без пакета"));
  r.setDatWork(fromQDateTime(QDateTime(QDate(2026, 5, 12), QTime(8, 0, 1))));
  return r;
}

void writeLog(const std::vector<TNklLog>& recs) {
  TypedFile<TNklLog> f(fileTable().nkl_log);
  f.rewrite();
  for (const TNklLog& r : recs) f.append(r);
  f.close();
}

std::vector<bool> flags() {
  TypedFile<TNklLog> f(fileTable().nkl_log);
  f.open();
  std::vector<bool> out;
  for (qint64 i = 0; i < f.count(); ++i) out.push_back(f.read(i).FlagLoad());
  return out;
}

}  // namespace

TEST(SendLog, FieldsGoInTheServersOrderAndFormats) {
  test::StoreFolder folder;
  writeLog({sale(31)});
  test::LoopbackHttp srv({{200, "1"}});
  net::HttpClient http;
  EXPECT_EQ(SendLogToServer(http, srv.host()).sent, 1);
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/save-nkl.php");
  EXPECT_EQ(seen[0].names(),
            (QList<QByteArray>{"action", "workcode", "dat", "docnom", "klcode", "klname", "cardnom", "cardtype",
                               "cardproc", "codett", "prim", "datwork", "code1", "code2", "namet", "count", "rcen",
                               "ucen", "scen", "zcen", "uid", "send_type"}));
  auto value = [&](const char* n) { return seen[0].part(n)->data; };
  EXPECT_EQ(value("action"), "insert_log");
  EXPECT_EQ(value("dat"), "2026-05-12");
  EXPECT_EQ(value("datwork"), "2026-05-12 08:00:01");
  EXPECT_EQ(value("count"), "3");
  EXPECT_EQ(value("rcen"), "12.35");
  EXPECT_EQ(value("ucen"), "10.00");
  EXPECT_EQ(value("scen"), "0.50");
  EXPECT_EQ(value("zcen"), "8.00");
  EXPECT_EQ(value("docnom"), "31");
  EXPECT_EQ(value("send_type"), "2");
  EXPECT_EQ(value("klname"), cp::toCp1251(QStringLiteral("ИП Петров")));
  for (const char* text : {"klname", "codett", "prim", "code1", "code2", "namet"})
    EXPECT_EQ(seen[0].part(text)->contentType, "text/plain; charset=windows-1251") << text;
  for (const char* plain : {"action", "workcode", "dat", "count", "rcen", "uid", "send_type"})
    EXPECT_TRUE(seen[0].part(plain)->contentType.isEmpty()) << plain;
}

TEST(SendLog, OnlyRecordsTheServerAcceptedAreMarkedAndAFailureStopsTheWalk) {
  struct Case {
    const char* name;
    std::vector<test::HttpReply> replies;
    std::vector<bool> marked;
    size_t requests;
  } cases[] = {
      {"500 at the third", {{200, "1"}, {200, "1"}, {500, "error"}}, {true, true, false, false}, 3},
      {"1, 0, then 500", {{200, "1"}, {200, "0"}, {500, "error"}}, {true, false, false, false}, 3},
      {"0 goes on with the next", {{200, "1"}, {200, "0"}, {200, "1"}}, {true, false, true, true}, 4},
      {"1 with a line end is no 1", {{200, "1\n"}}, {false, false, false, false}, 4},
  };
  for (const Case& c : cases) {
    test::StoreFolder folder;
    writeLog({sale(1), sale(2), sale(3), sale(4)});
    test::LoopbackHttp srv(c.replies);
    net::HttpClient http;
    SendLogToServer(http, "http://" + srv.host());
    EXPECT_EQ(flags(), c.marked) << c.name;
    EXPECT_EQ(srv.seen().size(), c.requests) << c.name;
  }
}

TEST(SendLog, SentRecordsAreNotSentAgainAndNoLogMeansNoRequest) {
  test::StoreFolder folder;
  test::LoopbackHttp srv({{200, "1"}});
  net::HttpClient http;
  SendLogToServer(http, srv.host());
  EXPECT_TRUE(srv.seen().empty());
  TNklLog done = sale(1);
  done.setFlagLoad(true);
  writeLog({done, sale(2)});
  EXPECT_EQ(SendLogToServer(http, srv.host()).sent, 1);
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].part("docnom")->data, "2");
  SendLogToServer(http, srv.host());
  EXPECT_EQ(srv.seen().size(), 1u);
}

TEST(SendLog, AnUnreachableServerLeavesEveryRecordUnsent) {
  test::StoreFolder folder;
  writeLog({sale(1), sale(2)});
  net::HttpClient http;
  const SendLogResult r = SendLogToServer(http, "127.0.0.1:1");
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(flags(), (std::vector<bool>{false, false}));
}
