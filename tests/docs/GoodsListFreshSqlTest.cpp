// SQL mode: goods made and received after the goods lists were first read
// show in the next stock list and in a new invoice's fill list at once, on
// the same connection (no restart): each list read begins a new snapshot.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "StoredGoods.h"
#include "goods/price/PriceBuild.h"
#include "shell/start/StartJobs.h"
#include "store/FileTable.h"
#include "store/SqlHooks.h"
#include "store/upgrade/NewStore.h"
#include "support/DocSqlFixture.h"

namespace lmw::test {

using namespace lmw::goods;

class GoodsListFreshSql : public DocSqlFixture {
 protected:
  // New cards take their numbers from the database's counter, as at start-up.
  std::function<int32_t(int32_t)> keptCounter = sqlHooks().Get_l_nn;
  // The data folder the program makes beside the database.
  QTemporaryDir tmp;
  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = g.DirBase + "/TEMP";
    g.RepSQLMode = true;  // the lists read the database, as the start sets
    QDir().mkpath(g.DirBase + "/dat");
    AssignFileNames();
    MakeStoreFolders();
    CompleteStoreFiles();
    shell::ReadCurrentOperRights();  // as the start does for the operator
    sqlHooks().Get_l_nn = [](int32_t step) { return DataMod().Get_l_nn(step); };
    DataMod().Get_l_nn(1000);  // the first goods number is 1001
  }
  void TearDown() override {
    sqlHooks().Get_l_nn = keptCounter;
    AssignFileNames();
    DocSqlFixture::TearDown();
  }
  // The codes and quantities of the stock list of the main warehouse.
  static std::vector<std::pair<double, double>> stockList() {
    TPriceBuild p;
    p.zm.sh = 0;
    EXPECT_TRUE(p.BuildList());
    std::vector<std::pair<double, double>> out;
    for (const TListPrice& r : p.ReadList()) out.emplace_back(r.model(), r.kol());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(GoodsListFreshSql, GoodsMadeAndReceivedShowInTheNextListsWithoutARestart) {
  const double tea = AddCardAsListDoes(QStringLiteral("Чай"), 100);
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("50"), 1002), 1);
  // Both lists read once: this is what the first look of the day leaves.
  ASSERT_EQ(NewInvoiceFillList(), std::vector<double>{tea});
  ASSERT_EQ(stockList(), (std::vector<std::pair<double, double>>{{tea, 50}}));
  ASSERT_EQ(NewInvoiceFillList(), std::vector<double>{tea});

  const double coffee = AddCardAsListDoes(QStringLiteral("Кофе"), 200);
  ASSERT_NE(coffee, tea);
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("4"), 1002), 2);  // four more of each
  EXPECT_EQ(NewInvoiceFillList(), (std::vector<double>{tea, coffee}));
  EXPECT_EQ(stockList(), (std::vector<std::pair<double, double>>{{tea, 54}, {coffee, 4}}));
  EXPECT_EQ(NewInvoiceFillList(), (std::vector<double>{tea, coffee}));
}

}  // namespace lmw::test
