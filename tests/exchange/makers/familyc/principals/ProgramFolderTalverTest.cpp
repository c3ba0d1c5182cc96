// The exchange with the principal Тальвер on a data folder the program made
// itself (goods from 1001, the first card in stock, documents of yesterday
// and today, a second account), moved into a new database as the SQL
// service window moves it (the exchange reads the database only): the sales
// report and the principal's orders made into order files, each against
// talver.py over the folder read back by folder.py, and the first card's
// figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>

#include "TalverEnv.h"
#include "db/dm/Trade.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/makers/familyc/principals/TalverExchange.h"
#include "platform/proc/Launcher.h"

namespace lmw::test {
namespace {

using maker::talver::TalverExchange;

class ProgramFolderTalver : public ProgramFolderExchange {
 protected:
  QString desc, dir;
  QJsonObject numbers;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    globals().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    globals().LongTimeFormat = QStringLiteral("HH:mm:ss");
    EditCards(1001, [](Baz& b) { b.setName6(QStringLiteral("4600000010017")); });
    EditCards(1002, [](Baz& b) { b.setName6(QStringLiteral("4600000010024")); });
    desc = description();
    numbers = toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(numbers.size(), 3);
    KlientDir().Init();
    dir = globals().DirBase + QStringLiteral("/talver");
    QDir().mkpath(dir);
  }
  TalverExchange exchange() const {
    TalverExchange x;
    x.C.MobDir = dir;
    x.C.Code01 = QStringLiteral("T1");
    x.C.OrgCode01 = 101;
    x.C.DocType01 = 1;
    return x;
  }
  QMap<QString, QByteArray> reference(QJsonObject a) {
    a[QStringLiteral("now")] = QJsonArray{15, 3, 2024, 10, 0, 0};
    return files(runFixture({reportFixture(QStringLiteral("talver.py")), desc,
                             QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  }
  int n(const char* dayAndClient) const { return numbers[QString::fromLatin1(dayAndClient)].toInt(); }
};

// The sales of yesterday and today (the end day after today left out): the
// buyer's 5 teas of yesterday, his 3 teas and 2 coffees of today and the
// one-time buyer's tea, each with its card's barcode.
TEST_F(ProgramFolderTalver, TheSalesReportEqualsTheReference) {
  proc::ScopedJournalLauncher scripts;
  TalverExchange x = exchange();
  x.C.DTPBegin = QDate(2024, 3, 14);
  x.C.DTPEnd = QDate(2024, 3, 16);
  ASSERT_TRUE(x.SendSalesReport()) << x.MemoInfo.join('\n').toStdString();
  EXPECT_EQ(x.MemoInfo.value(1), QStringLiteral("15.03.2024 10:00:00 sales.json 4"));
  const QString sales = dir + QStringLiteral("/sales.json");
  const QMap<QString, QByteArray> ref = reference({{"begin", QJsonArray{14, 3, 2024}}, {"end", QJsonArray{16, 3, 2024}}});
  EXPECT_EQ(xmlsets::firstDiff(readFile(sales), ref.value(QStringLiteral("sales.json"))), "");
  EXPECT_EQ(talver::pythonJsonError(sales), QString());
  // By hand, the lines as Python's json reads them.
  QStringList got;
  for (const QJsonValue& v : QJsonDocument::fromJson(readFile(sales)).object()[QStringLiteral("sales")].toArray()) {
    const QJsonObject o = v.toObject();
    got << QStringList{o["sale_date"].toString(), o["doc_num"].toString(), o["article"].toString(),
                       o["barcode"].toString(), QString::number(o["count"].toInt()),
                       QString::number(o["price"].toDouble()), QString::number(o["buy_price"].toDouble()),
                       QString::number(o["sale_price"].toDouble())}
               .join(' ');
  }
  got.sort();
  const QString y = QString::number(n("2024-03-14/1002")), t = QString::number(n("2024-03-15/1002")),
                o = QString::number(n("2024-03-15/1001"));
  QStringList want = {"2024-03-14T00:00:01Z " + y + " 1001 4600000010017 5 100 40 100",
                      "2024-03-15T00:00:01Z " + t + " 1001 4600000010017 3 100 40 100",
                      "2024-03-15T00:00:01Z " + t + " 1002 4600000010024 2 200 80 200",
                      "2024-03-15T00:00:01Z " + o + " 1001 4600000010017 1 100 40 100"};
  want.sort();
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  ASSERT_EQ(scripts.journal.journal.size(), 2);
  EXPECT_EQ(scripts.journal.journal[1].path, dir + QStringLiteral("/send_sales.cmd"));

  // Today alone: yesterday's invoice is not in it.
  x.C.DTPBegin = QDate(2024, 3, 15);
  ASSERT_TRUE(x.SendSalesReport());
  EXPECT_FALSE(readFile(sales).contains("\"doc_num\": \"" + y.toUtf8() + "\""));
  EXPECT_EQ(xmlsets::firstDiff(readFile(sales),
                      reference({{"begin", QJsonArray{15, 3, 2024}}, {"end", QJsonArray{16, 3, 2024}}})
                          .value(QStringLiteral("sales.json"))),
            "");
}

// The principal's orders by barcode: the first card's and the coffee's
// barcodes find the goods 1001 and 1002, an unknown one is left out, and an
// order of goods the store does not keep makes no file.
TEST_F(ProgramFolderTalver, OrdersByBarcodeBecomeOrderFilesOfTheStoresGoods) {
  const QJsonArray orders{
      QJsonObject{{"DocGUID", "aaaaaaaa-0000-0000-0000-000000000001"},
                  {"ClientName", "Покупатель"},
                  {"ClientCode", "1002"},
                  {"DeliveryDate", "2024-03-18T00:00:00"},
                  {"WareHouse", "0"},
                  {"Organisation", "T1"},
                  {"Goods", QJsonArray{QJsonObject{{"GoodName", "Чай"}, {"Barcode", "4600000010017"}, {"Count", 6},
                                                   {"Price", 99.5}},
                                       QJsonObject{{"GoodName", "Кофе"}, {"Barcode", "4600000010024"}, {"Count", 2},
                                                   {"Price", 200}},
                                       QJsonObject{{"GoodName", "Сахар"}, {"Barcode", "4600000099999"}, {"Count", 1},
                                                   {"Price", 50}}}}},
      QJsonObject{{"DocGUID", "aaaaaaaa-0000-0000-0000-000000000002"},
                  {"ClientName", "Покупатель"},
                  {"ClientCode", "1002"},
                  {"DeliveryDate", ""},
                  {"WareHouse", "1"},
                  {"Organisation", "T1"},
                  {"Goods", QJsonArray{QJsonObject{{"GoodName", "Сахар"}, {"Barcode", "4600000099999"}, {"Count", 1},
                                                   {"Price", 50}}}}}};
  writeFile(dir + QStringLiteral("/get_orders_out.json"), QJsonDocument(orders).toJson());
  TalverExchange x = exchange();
  ASSERT_TRUE(x.ProcessOrders()) << x.MemoInf.join('\n').toStdString();
  QMap<QString, QByteArray> ref = reference(
      {{"orders", orders}, {"code01", "T1"}, {"org01", 101}, {"doc01", 1}, {"code02", ""}, {"org02", 0}, {"doc02", 0}});
  for (const QString& k : ref.keys())
    if (!k.endsWith(QStringLiteral(".zz"))) ref.remove(k);
  QStringList written;
  QDirIterator it(dir, {QStringLiteral("*.zz*")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) written << it.next().mid(dir.size() + 1);
  ASSERT_EQ(written, QStringList(ref.keys()));
  const QString file = dir + QStringLiteral("/0/aaaaaaaa-0000-0000-0000-000000000001.zz");
  EXPECT_EQ(xmlsets::firstDiff(readFile(file), ref.value(QStringLiteral("0/aaaaaaaa-0000-0000-0000-000000000001.zz"))), "");
  // By hand: two lines, the codes the store gave the cards.
  const QString text = QString::fromUtf8(readFile(file));
  EXPECT_TRUE(text.contains(QStringLiteral("<Cen>99.50</Cen>\r\n    <Kol>6</Kol>\r\n    <Code>1001</Code>")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("<Cen>200</Cen>\r\n    <Kol>2</Kol>\r\n    <Code>1002</Code>")))
      << text.toStdString();
  const QJsonObject info = talver::intakeInfo(file);
  EXPECT_EQ(info[QStringLiteral("baza")].toInt(), 2);
  EXPECT_EQ(info[QStringLiteral("DateD")].toString(), QStringLiteral("18.03.2024"));
  EXPECT_EQ(info[QStringLiteral("DopInfo02")].toString(), QStringLiteral("1002"));
  EXPECT_EQ(info[QStringLiteral("DopInfo04")].toString(), QStringLiteral("1"));
  EXPECT_TRUE(DataModTrade().TestTalverGUID(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001")));
  EXPECT_FALSE(DataModTrade().TestTalverGUID(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000002")));
}

}  // namespace
}  // namespace lmw::test
