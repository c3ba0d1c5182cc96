// The tables of a КУБ package in SQL mode on the embedded engine, the
// fixture moved into the database by the program's own transfer: the same
// tables as the reference's SQL reading (the branches' operative rests
// besides), documents and rests compared with their rows sorted, since the
// database's order may differ; the motion identical to the file mode's.
#include <gtest/gtest.h>

#include "KubEnv.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/kub/KubSend.h"
#include "support/SqlFixture.h"

namespace lmw {
namespace {

using namespace sfa;

class KubSql : public test::SqlFixture {
 protected:
  std::unique_ptr<test::KubEnv> env;
  std::map<QString, QStringList> fileTables;
  void SetUp() override {
    env = std::make_unique<test::KubEnv>();
    // The file mode's package first, on the same store.
    {
      KubState s;
      env->start(s, env->profile());
      FlatStoreLocker lock(FlatLockWrite);
      KubTables(s).WriteAll();
      for (const QString& name : KubTables::TableNames()) fileTables[name] = env->table(name);
    }
    SqlFixture::SetUp();
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
    t.MoveBalans();
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    KlientDir().ClearReadFlags();
    KlientDir().Init();
    ASSERT_EQ(salesForceStorage().side(), StoreSide::Sql);
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

TEST_F(KubSql, WholePackageEqualsTheReference) {
  KubState s;
  env->start(s, env->profile());
  KubTables(s).WriteAll();
  const auto want = env->expected(s, "sql");
  for (const QString& name : KubTables::TableNames()) {
    ASSERT_TRUE(want.count(name)) << name.toStdString();
    if (name.startsWith(QStringLiteral("CustomerShopsGoods")) || name == QStringLiteral("DistributorGoodsRestsRows"))
      EXPECT_EQ(test::diff(env->sortedTable(name), test::sortedRows(want.at(name))), "") << name.toStdString();
    else
      EXPECT_EQ(test::diff(env->table(name), want.at(name)), "") << name.toStdString();
  }
  EXPECT_EQ(env->table(QStringLiteral("DistributorGoodsMotion")), fileTables[QStringLiteral("DistributorGoodsMotion")]);
  // The branch's operative rests come in SQL mode only.
  EXPECT_EQ(env->table(QStringLiteral("DistributorGoodsRestsRows"))
                .filter(QStringLiteral("RU00602_ОстаткиОперативные^Номенклатура:2001^3.000^"))
                .size(),
            1);
  const QByteArray bad =
      test::runFixture({test::reportFixture(QStringLiteral("kub.py")), QStringLiteral("check"), env->out});
  EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
}

// The package of SQL mode: no store lock, the archive of the tables, only
// the marker left.
TEST_F(KubSql, PackageZippedWithItsMarker) {
  KubState s;
  env->start(s, env->profile());
  const QString zip = SendPackage(s);
  EXPECT_TRUE(QFile::exists(zip));
  EXPECT_EQ(QFileInfo(zip).fileName(), QStringLiteral("RU00601_20240315_102030_2407537230.zip"));
  EXPECT_EQ(QDir(env->out).entryList({QStringLiteral("*.tbl")}, QDir::Files), QStringList({"flag.tbl"}));
  EXPECT_TRUE(KubPackageWaiting(env->out));
}

TEST_F(KubSql, OrderNumbersFromTheDatabase) {
  KubState s;
  env->start(s, env->profile());
  KubTables(s).LoadOrderList();
  QStringList got;
  for (const auto& [k, v] : s.ListOrder) got << k;
  EXPECT_EQ(got, QStringList({"EQ15", "RU-00012", "RU-70", "RU-71", "RU-72", "RU-73", "RU-75", "RU-76"}));
}

}  // namespace
}  // namespace lmw
