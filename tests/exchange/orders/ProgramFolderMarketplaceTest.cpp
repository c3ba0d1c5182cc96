// Marketplace orders on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a second
// account), moved into a new database by the program's own store transfer
// (the marketplace list lives in the database): an Ozon export written by
// Python's csv module, its shipments made into posted invoices of the
// store's own goods through the article map, the figures worked by hand.
#include <gtest/gtest.h>

#include <map>

#include "OrderTestSupport.h"
#include "db/DataModServices.h"
#include "db/SqlServices.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/orders/marketplace/Marketplace.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

namespace lmw::test {
namespace {

using namespace lmw::orders;

class ProgramFolderMarketplace : public ProgramFolderExchange {
 protected:
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    KlientDir().Init();
    InstallDataModServices();  // the window locks of the database
  }
  void TearDown() override {
    setSqlServices(nullptr);
    ProgramFolderExchange::TearDown();
  }
  // What the database holds of a code on an account.
  double stockOf(int code, int sh) const {
    fb::Connection c;
    c.open(fdb->params);
    fb::Transaction tr(c, fb::TransOptions::read());
    fb::Query q(c, &tr);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(k.KCC_KOL), 0) FROM KCC k, BAZA b "
                            "WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = %1 AND k.KCC_H = %2")
                 .arg(code)
                 .arg(sh));
    q.open();
    const double v = q.asDoubleAt(0);
    q.close();
    return v;
  }
};

// Two shipments of yesterday's orders: two packs of 2 teas for 400, and a
// set of a tea and a coffee for 300.
TEST_F(ProgramFolderMarketplace, ShipmentsOfTheStoresGoodsBecomePostedInvoices) {
  ASSERT_EQ(stockOf(1001, 0), 7);
  ASSERT_EQ(stockOf(1002, 0), 18);
  SaveArticleMap({{QStringLiteral("TEA2"), QStringLiteral("1001/2")}, {QStringLiteral("SET"), QStringLiteral("1001+1002")}});
  const QString csv = tmp.path() + QStringLiteral("/ozon.csv");
  python(QStringLiteral("import csv,sys\n"
                        "w=csv.writer(open(sys.argv[1],'w',encoding='utf-8',newline=''),delimiter=';')\n"
                        "w.writerow(['Номер заказа','Номер отправления','Принят в обработку','OZON id',"
                        "'Наименование товара','Артикул','Количество','Итоговая стоимость товара','Сумма отправления'])\n"
                        "w.writerow(['Z1','P1','2024-03-14 12:00:00','11','Чай, 2 пачки','TEA2','2','400','400'])\n"
                        "w.writerow(['Z2','P2','2024-03-14 12:05:00','12','Набор','SET','1','300','300'])\n"
                        "w.writerow(['Z2','P2','2024-03-14 12:05:00','13','Сахар','SUGAR','1','50','300'])\n"),
         {csv});
  LoadOzonFile(csv);
  std::vector<TRecOzon> l = LoadOrderList(QDate(2024, 3, 1), QDate(2024, 4, 1));
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(ProcessNewOrders(l, LoadArticleMap(), ReadMarketSettings()), 2);
  l = LoadOrderList(QDate(2024, 3, 1), QDate(2024, 4, 1));
  std::map<QString, int32_t> doc;
  for (const TRecOzon& r : l) doc[r.Art] = r.DocN;
  ASSERT_GT(doc["TEA2"], 0);
  ASSERT_GT(doc["SET"], 0);
  EXPECT_EQ(doc["SUGAR"], 0);  // no article of ours
  // By hand: 2 packs of 2 for 400 in all: 4 teas at 100.
  const auto tea = invoiceLines(doc["TEA2"]);
  ASSERT_EQ(tea.size(), 1u);
  EXPECT_DOUBLE_EQ(tea[0].nn(), 1001);
  EXPECT_DOUBLE_EQ(tea[0].kol(), 4);
  EXPECT_DOUBLE_EQ(tea[0].czg(), 100);
  // One set for 300: a tea and a coffee at 150 each.
  std::map<double, std::pair<double, double>> set;
  for (const Prihod_2& t : invoiceLines(doc["SET"])) set[t.nn()] = {t.kol(), t.czg()};
  EXPECT_EQ(set, (std::map<double, std::pair<double, double>>{{1001, {1, 150}}, {1002, {1, 150}}}));
  // Taken from the main warehouse: 7 - 4 - 1 teas, 18 - 1 coffees; the
  // second account's 4 teas untouched.
  EXPECT_EQ(stockOf(1001, 0), 2);
  EXPECT_EQ(stockOf(1002, 0), 17);
  EXPECT_EQ(stockOf(1001, 1), 4);
  // The same export again makes nothing twice.
  LoadOzonFile(csv);
  l = LoadOrderList(QDate(2024, 3, 1), QDate(2024, 4, 1));
  EXPECT_EQ(ProcessNewOrders(l, LoadArticleMap(), ReadMarketSettings()), 0);
  EXPECT_EQ(stockOf(1001, 0), 2);
}

}  // namespace
}  // namespace lmw::test
