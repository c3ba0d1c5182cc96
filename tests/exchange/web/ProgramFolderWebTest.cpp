// The mini edition's stock file, the web shop's price list and the
// information server's price file on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account), sent to loopback servers and read back (the
// stock and price files by Python's csv reader), against figures worked by
// hand. The web shop's list runs in file mode only (the database side says
// the run is not supported).
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QProcess>

#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/cloud/PricePublish.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "platform/fs/Path.h"
#include "platform/sys/SecretBox.h"
#include "support/FtpServer.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

class ProgramFolderWeb : public ProgramFolderExchange {
 protected:
  void priceZz(bool sql);
};

TEST_F(ProgramFolderWeb, TheMiniEditionsStockHoldsTheFirstCard) {
  LoopbackHttp mini({{200, "saved 2"}});
  web::ServicePost post;
  QStringList protocol;
  ASSERT_TRUE(web::RunPriceToMini(post, mini.host() + QStringLiteral("/m"),
                                  [&](const QString& l) { protocol << l; }))
      << protocol.join('\n').toStdString();
  const QString path = fs::resolveNoCase(fs::joinPath(globals().DirTemp, "\\ost-vk.zz"));
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QStringLiteral("import csv, json, sys\n"
                                                 "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='cp1251', "
                                                 "newline=''), delimiter=';'))))"),
            path});
  ASSERT_TRUE(py.waitForFinished(30000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
  const QVariantList rows = QJsonDocument::fromJson(py.readAllStandardOutput()).toVariant().toList();
  // By hand: the main warehouse's stock, the tea 20 - 5 - 3 - 1 - 4 = 7 at
  // 100, the coffee 20 - 2 = 18 at 200, each in packs of 1 as the goods
  // list enters a card.
  ASSERT_EQ(rows.size(), 2) << cp::fromCp1251(readFile(path)).toStdString();
  EXPECT_EQ(rows[0].toStringList(), (QStringList{"1001", "Чай", "7.000", "100.00", "1.000", ""}));
  EXPECT_EQ(rows[1].toStringList(), (QStringList{"1002", "Кофе", "18.000", "200.00", "1.000", ""}));
  ASSERT_EQ(mini.seen().size(), 1u);
  EXPECT_EQ(mini.seen()[0].part("userfile")->data, readFile(path));
}

// "Прайс-лист для интернет-магазина" over the folder's accounts, through
// the shop's template (code, name, stock and price a line), uploaded to a
// loopback FTP server with the password sealed as the configuration
// window's save leaves it. By hand: the main warehouse holds 7 teas at 100
// and 18 coffees at 200; the second account the 4 teas moved there; both
// together 11 teas and 18 coffees; from 10 up only the coffees.
TEST_F(ProgramFolderWeb, TheWebShopsPriceListCarriesEachAccountsStock) {
  FtpServer srv;
  Globals& g = globals();
  g.FTPServer = QStringLiteral("127.0.0.1:%1").arg(srv.port());
  g.FTPUser = srv.user();
  g.FTPPas = sys::SecretBox::forInstallation(g.DirCommon).seal(srv.password());
  g.FTPDir.clear();
  g.FTPPassive = true;
  writeFile(fs::joinPath(g.DirCommon, QStringLiteral("model.txt")),
            cp::toCp1251(QStringLiteral("{ i = 0; ПОВТОРЯТЬ }\r\n#КОД_Т(i):5;#НАИМЕН(i);#КОЛ(i):4:0;#ЦЕН(i):8:2\r\n"
                                        "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\nНАЧАЛО КОНЕЦ")));
  struct Case {
    int account, minCount;
    QStringList rows;  // code;name;stock;price
  } cases[] = {
      {0, 1, {QStringLiteral("1001;Чай;7;100.00"), QStringLiteral("1002;Кофе;18;200.00")}},
      {1, 1, {QStringLiteral("1001;Чай;4;100.00")}},
      {2, 1, {QStringLiteral("1001;Чай;11;100.00"), QStringLiteral("1002;Кофе;18;200.00")}},
      {0, 10, {QStringLiteral("1002;Кофе;18;200.00")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.account << " from " << c.minCount);
    QStringList protocol;
    web::TPriceToInternet r([&](const QString& l) { protocol << l; });
    const web::PriceRunResult res = r.RunWork(QString(), QString(), c.minCount, c.account, false);
    ASSERT_TRUE(res.uploaded) << protocol.join('\n').toStdString();
    QStringList rows;
    for (const QString& l : cp::fromCp1251(readFile(srv.path(QStringLiteral("price.txt")))).split(QStringLiteral("\r\n"))) {
      if (l.trimmed().isEmpty()) continue;
      QStringList f = l.split(QLatin1Char(';'));
      for (QString& v : f) {
        v = v.trimmed();
        while (v.endsWith(QLatin1Char('_'))) v.chop(1);  // the name as the card pads it
      }
      rows << f.join(QLatin1Char(';'));
    }
    EXPECT_EQ(rows, c.rows);
  }
  EXPECT_EQ(srv.passwordsReceived().size(), 4);
}

// The information server's price file ("\\EXPORT\\price.zz") of the folder, or
// of the database the folder was moved into, posted to a loopback exchange
// server and read back by Python's csv reader. By hand: a row per card and
// account with stock, the tea's 7 on the main warehouse and 4 on the second
// account, the coffee's 18, each at its price (bought at 40 and 80).
void ProgramFolderWeb::priceZz(bool sql) {
  if (sql) {
    toDatabase();
    ASSERT_FALSE(HasFailure());
  }
  LoopbackHttp srv({{200, "1"}});
  globals().DiscountServer = srv.host();
  globals().UseServerR = false;
  web::ServicePost post;
  QStringList protocol;
  ASSERT_TRUE(web::RunPriceToDiscount(post, [&](const QString& l) { protocol << l; })) << protocol.join('\n').toStdString();
  const QString path = fs::resolveNoCase(fs::joinPath(globals().DirBase, "\\EXPORT\\price.zz"));
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QStringLiteral("import csv, json, sys\n"
                                                 "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='cp1251', "
                                                 "newline=''), delimiter=';'))))"),
            path});
  ASSERT_TRUE(py.waitForFinished(30000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
  QStringList rows;
  for (const QVariant& r : QJsonDocument::fromJson(py.readAllStandardOutput()).toVariant().toList()) {
    QStringList f = r.toStringList();
    if (f.size() > 3) f[3] = f[3].trimmed();  // the account's name
    rows << f.join(QLatin1Char('|'));
  }
  rows.sort();
  // The database's lines add the purchase price and the second wholesale
  // price; the second account has no name: the folder writes its code, the
  // database its empty name.
  const auto more = [sql](const char* zc) {
    return sql ? QStringLiteral("|") + QString::fromLatin1(zc) + QStringLiteral("|0.00|") : QStringLiteral("|");
  };
  EXPECT_EQ(rows, (QStringList{QStringLiteral("Кофе|КОФЕ|0|Основной склад|18|200.00") + more("80.00"),
                               QStringLiteral("Чай|ЧАЙ|0|Основной склад|7|100.00") + more("40.00"),
                               QStringLiteral("Чай|ЧАЙ|1|%1|4|100.00").arg(sql ? QString() : QStringLiteral("1")) +
                                   more("40.00")}));
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].part("userfile")->data, readFile(path));
}

TEST_F(ProgramFolderWeb, TheInformationServersPriceFileHoldsEachAccountsStock) { priceZz(false); }
TEST_F(ProgramFolderWeb, TheInformationServersPriceFileFromTheDatabase) { priceZz(true); }

}  // namespace
}  // namespace lmw::test
