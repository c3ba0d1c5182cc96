// The cloud hub's exchanges on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today, a
// second account): the day's invoices sent to a loopback hub the test
// starts, one request each (file mode), and a shop's stock file sent to the
// shop-chain server in file mode and on the folder moved into a new
// database, against figures worked by hand (the stock file also read by
// Python's csv reader).
#include <gtest/gtest.h>

#include <QJsonArray>

#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/cloud/HubSync.h"
#include "exchange/web/post/HubOst.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"

namespace lmw::test {
namespace {

class ProgramFolderCloud : public ProgramFolderExchange {
 protected:
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    Globals& g = globals();
    g.HubCode = QStringLiteral("6f1c2a34-0000-4000-8000-123456789abc");
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = false;
    g.BuildNumber = QStringLiteral("4321");
  }
  // The invoice numbers of today: the folder's own, or the database's.
  std::pair<int, int> today(bool sql) {
    if (!sql) return {2, 3};
    const QJsonObject numbers = toDatabase();
    EXPECT_EQ(numbers.size(), 3);
    return {numbers[QStringLiteral("2024-03-15/1002")].toInt(), numbers[QStringLiteral("2024-03-15/1001")].toInt()};
  }
};

// Today's two invoices, the buyer's of 3 teas and 2 coffees and the
// one-time buyer's tea; yesterday's stays home. (The synchronisation is
// offered in file mode only: the database side keeps no such files.)
TEST_F(ProgramFolderCloud, TodaysInvoicesGoToTheHubOneRequestEach) {
  {
    const auto [buyer, oneTime] = today(false);
    LoopbackHttp hub({{200, "stored"}, {200, "stored"}});
    globals().HubServer = hub.host() + QStringLiteral("/hub");
    QStringList protocol;
    web::ServicePost post;
    web::THubSync sync(post, [&](const QString& s) { protocol << s; });
    EXPECT_EQ(sync.Run(fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(23, 0)))), 2);
    const std::vector<HttpSeen> seen = hub.seen();
    ASSERT_EQ(seen.size(), 2u);
    QStringList docs;
    for (const HttpSeen& s : seen) {
      EXPECT_EQ(s.path, QByteArray("/hub/hub-upload-nkl.php"));
      EXPECT_EQ(s.part("db_uid")->data, QByteArray("6f1c2a34-0000-4000-8000-123456789abc"));
      QString d = QString::fromLatin1(s.part("doc_uid")->data) + QLatin1Char(' ') +
                  QString::fromLatin1(s.part("_KOD")->data) + QLatin1Char(' ') +
                  QString::fromLatin1(s.part("_DAT")->data);
      QStringList lines;
      for (int k = 0; s.part("_REC[" + QByteArray::number(k) + "][NN]"); ++k) {
        const QByteArray p = "_REC[" + QByteArray::number(k) + "][";
        lines << QString::fromLatin1(s.part(p + "NN]")->data) + QLatin1Char(' ') +
                     cp::fromCp1251(s.part(p + "NAME]")->data) + QLatin1Char(' ') +
                     QString::fromLatin1(s.part(p + "KOL]")->data).trimmed() + QLatin1Char(' ') +
                     QString::fromLatin1(s.part(p + "CZG]")->data).trimmed();
      }
      lines.sort();
      docs << d + QStringLiteral(" | ") + lines.join(QStringLiteral(" | "));
    }
    docs.sort();
    QStringList want{QStringLiteral("2024-03-15-%1 1002 2024-03-15 | 1001 Чай 3.00000 100.00000 | 1002 Кофе 2.00000 200.00000")
                         .arg(buyer),
                     QStringLiteral("2024-03-15-%1 1001 2024-03-15 | 1001 Чай 1.00000 100.00000").arg(oneTime)};
    want.sort();
    EXPECT_EQ(docs.join('\n').toStdString(), want.join('\n').toStdString());
    EXPECT_EQ(protocol.count(QStringLiteral("stored Ok.")), 2) << protocol.join('\n').toStdString();
  }
}

// The shop's stock file: a row per goods and account with stock.
TEST_F(ProgramFolderCloud, TheShopsStockFileHoldsTheFirstCard) {
  for (const bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "sql" : "file");
    if (sql) today(true);
    LoopbackHttp server({{200, "1"}});
    globals().DiscountServer = server.host();
    QStringList protocol;
    web::ServicePost post;
    web::THubOst ost(post, [&](const QString& s) { protocol << s; });
    ASSERT_TRUE(ost.SendOstToSrever(true)) << protocol.join('\n').toStdString();
    const QString path = web::THubOst::TempFile();
    static const char* kReader =
        "import csv, json, sys\n"
        "print(json.dumps([';'.join(r) for r in csv.reader(open(sys.argv[1], encoding='cp1251', newline=''),"
        " delimiter=';')], ensure_ascii=False))\n";
    const QString script = tmp.path() + QStringLiteral("/ost.py");
    writeFile(script, QByteArray(kReader));
    QStringList rows;
    for (const QJsonValue& v : QJsonDocument::fromJson(runFixture({script, path})).array()) rows << v.toString();
    rows.sort();
    // By hand: the tea 7 on the main warehouse and 4 on the second account
    // at 100, the coffee 18 at 200.
    EXPECT_EQ(rows.join('\n').toStdString(),
              QStringLiteral("Кофе;КОФЕ;0;М01;18;200.00;1002;;\n"
                             "Чай;ЧАЙ;0;М01;7;100.00;1001;;\n"
                             "Чай;ЧАЙ;1;М01;4;100.00;1001;;")
                  .toStdString());
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].part("userfile")->data, readFile(path));
    EXPECT_EQ(server.seen()[0].part("shop_code")->data, cp::toCp1251(QStringLiteral("М01")));
  }
}

}  // namespace
}  // namespace lmw::test
