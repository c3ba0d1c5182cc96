// The exchange server's finished reports and the staff's working time on a
// data folder the program made itself (goods from 1001, the first card in
// stock, documents of yesterday and today): the day's invoices go to a
// loopback hub by the program's own cloud synchronisation, the server's
// report of them (made by the test's peer from what it received) is listed,
// read and printed into the print file, which Python reads; and on the
// folder moved into a new database the kiosk's marks of the staff entered
// through their card's save give the day sheet and the period report,
// against figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <map>

#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/cloud/HubSync.h"
#include "exchange/web/cloud/ServerRep.h"
#include "exchange/web/cloud/StaffTime.h"
#include "exchange/web/post/ServicePost.h"
#include "model/exchange/RecWorker.h"
#include "platform/HttpLoopback.h"

namespace lmw::test {
namespace {

class ProgramFolderCloudReports : public ProgramFolderExchange {
 protected:
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    Globals& g = globals();
    g.HubCode = QStringLiteral("6f1c2a34-0000-4000-8000-123456789abc");
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = false;
    g.UseServerR = false;
    g.BuildNumber = QStringLiteral("4321");
  }
};

// The hub's report of the day: a line per client of the invoices it
// received, the sum of their lines, with blanks the print file drops.
TEST_F(ProgramFolderCloudReports, TheServersReportOfTheSyncedDayIsListedReadAndPrinted) {
  LoopbackHttp hub({{200, "stored"}});
  globals().HubServer = hub.host() + QStringLiteral("/hub");
  web::ServicePost syncPost;
  web::THubSync sync(syncPost, {});
  ASSERT_EQ(sync.Run(fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(23, 0)))), 2);
  std::map<QString, double> byClient;
  for (const HttpSeen& s : hub.seen())
    for (int k = 0; s.part("_REC[" + QByteArray::number(k) + "][NN]"); ++k) {
      const QByteArray p = "_REC[" + QByteArray::number(k) + "][";
      byClient[QString::fromLatin1(s.part("_KOD")->data)] +=
          s.part(p + "KOL]")->data.trimmed().toDouble() * s.part(p + "CZG]")->data.trimmed().toDouble();
    }
  QString text = QStringLiteral("Продажи за 15.03.2024   \r\n");
  for (const auto& [kod, sum] : byClient) text += QStringLiteral("%1 %2   \r\n").arg(kod).arg(sum, 0, 'f', 2);

  LoopbackHttp server({{200, cp::toCp1251(QStringLiteral("7;Продажи за день;rep/day-15.txt\r\n3;Остатки;rep/ost.txt"))},
                       {200, cp::toCp1251(text)},
                       {200, "1"}});
  globals().DiscountServer = server.host();
  web::ServicePost post;
  web::TServerRep rep(post);
  const std::vector<TRecListRep> list = rep.LoadList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].ID, 3);  // by number
  EXPECT_EQ(list[1].Name, QStringLiteral("Продажи за день"));
  const std::optional<QString> got = rep.GetRep(list[1]);
  ASSERT_TRUE(got.has_value());
  const QString path = web::ServerRepPrintFile(list[1].FName);
  ASSERT_TRUE(web::WriteServerRepFile(path, got->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)));
  rep.DelRep(list[1]);
  const std::vector<HttpSeen> seen = server.seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].part("action")->data, QByteArray("load_list_rep"));
  EXPECT_EQ(seen[1].part("action")->data, QByteArray("get_rep"));
  EXPECT_EQ(seen[1].part("fname")->data, QByteArray("rep/day-15.txt"));
  EXPECT_EQ(seen[2].part("action")->data, QByteArray("del_rep"));
  EXPECT_EQ(seen[2].part("ID")->data, QByteArray("7"));

  // The print file in the temporary folder, read apart from the program.
  EXPECT_TRUE(path.startsWith(globals().DirTemp)) << path.toStdString();
  EXPECT_TRUE(path.endsWith(QStringLiteral("_day-15.txt"))) << path.toStdString();
  const QString script = tmp.path() + QStringLiteral("/rep.py");
  writeFile(script, QByteArray("import json, sys\n"
                               "b = open(sys.argv[1], 'rb').read()\n"
                               "print(json.dumps({'crlf': b.count(b'\\r\\n') == b.count(b'\\n'),"
                               " 'lines': b.decode('cp1251').split('\\r\\n')}, ensure_ascii=False))\n"));
  const QJsonObject o = QJsonDocument::fromJson(runFixture({script, path})).object();
  EXPECT_TRUE(o.value(QStringLiteral("crlf")).toBool());
  QStringList lines;
  for (const QJsonValue& v : o.value(QStringLiteral("lines")).toArray()) lines << v.toString();
  // By hand: the buyer 1002 bought 3 teas at 100 and 2 coffees at 200
  // today (700), the one-time buyer 1001 a tea (100); yesterday's stays out.
  EXPECT_EQ(lines.join('\n').toStdString(),
            QStringLiteral("Продажи за 15.03.2024\n1001 100.00\n1002 700.00\n").toStdString());
}

// Two employees entered through their card's save, marks at the kiosk on
// Thursday 14.03 and Friday 15.03, a day off set for Friday. By hand:
// Иванов Thursday 08:00–19:45 is 11:45, 10:45 worked after the hour's
// break, 2:45 over Thursday's 9 hours; Friday 09:00–16:00 is 7:00, 6:00
// worked, 1:00 short of Friday's 8. Петров marked once on Thursday (no time
// worked) and has Friday off. A dismissed pass and an unknown one mark
// nothing.
TEST_F(ProgramFolderCloudReports, TheKioskMarksGiveTheDaySheetAndThePeriodReport) {
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  web::CloudStorage& st = web::cloudStorage();
  const auto add = [&](const char* first, const char* last, const char* code, int dismissed) {
    TRecWorker w = TRecWorker::CreateNew();
    w.FirstName = QString::fromUtf8(first);
    w.LastName = QString::fromUtf8(last);
    w.Code = QString::fromUtf8(code);
    w.FlagDel = dismissed;
    EXPECT_TRUE(st.SaveWorker(w));
    return w;
  };
  const TRecWorker ivanov = add("Иван", "Иванов", "100", 0), petrov = add("Петр", "Петров", "200", 0);
  add("Семен", "Сидоров", "300", 1);
  const QDate thu(2024, 3, 14), fri(2024, 3, 15);
  const QString iv = QStringLiteral("Иванов Иван"), pe = QStringLiteral("Петров Петр");
  const auto mark = [&](QDate d, int h, int m, const char* code) {
    time.clock.set(QDateTime(d, QTime(h, m)));
    return web::KioskMark(QString::fromUtf8(code));
  };
  EXPECT_EQ(mark(thu, 8, 0, "100"), iv);
  EXPECT_EQ(mark(thu, 9, 0, " 200 "), pe);
  EXPECT_EQ(mark(thu, 12, 0, "100"), iv);  // a mark between keeps the day's ends
  EXPECT_EQ(mark(thu, 19, 45, "100"), iv);
  EXPECT_EQ(mark(fri, 9, 0, "100"), iv);
  EXPECT_EQ(mark(fri, 9, 5, "300"), QStringLiteral("Сотрудник не найден !"));
  EXPECT_EQ(mark(fri, 9, 6, "999"), QStringLiteral("Сотрудник не найден !"));
  EXPECT_EQ(mark(fri, 16, 0, "100"), iv);
  st.InsertWorkerStatus(petrov.ID, fromQDate(fri), 4);

  // The day sheet of Friday.
  std::map<QString, QStringList> sheet;
  for (const TRecWorker& w : st.WorkerDay(fromQDate(fri)))
    sheet[w.FullName()] = web::DayCells(w, web::WorkDayNorm(fri));
  ASSERT_EQ(sheet.size(), 2u);  // the dismissed one is not listed
  EXPECT_EQ(sheet[iv],
            (QStringList{QStringLiteral("09:00"), QStringLiteral("16:00"), QStringLiteral("06:00"), QString(),
                         QStringLiteral("01:00")}));
  EXPECT_EQ(sheet[pe].value(0), QStringLiteral("Выходной"));

  // The period report of both days (the end day left out).
  web::TWorkerReport r;
  r.Refresh(thu, fri.addDays(1), [&](TDateTime d) { return st.WorkerDay(d); });
  ASSERT_EQ(r.rows().size(), 2u);
  ASSERT_EQ(r.columnCount(), 6);
  EXPECT_EQ(r.header(4), QStringLiteral("14.03.2024"));
  EXPECT_EQ(r.header(5), QStringLiteral("15.03.2024"));
  QStringList rows;
  for (size_t i = 0; i < r.rows().size(); ++i) {
    QStringList c;
    for (int col = 0; col < r.columnCount(); ++col) c << r.cell(i, col);
    rows << c.join(QLatin1Char('|'));
  }
  EXPECT_EQ(rows.join('\n').toStdString(),
            (QStringList{QStringLiteral("1|%1|2|1|10:45|06:00").arg(iv),
                         QStringLiteral("2|%1||||Выходной").arg(pe)})
                .join('\n')
                .toStdString());
}

}  // namespace
}  // namespace lmw::test
