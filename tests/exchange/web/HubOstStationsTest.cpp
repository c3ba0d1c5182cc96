// Two workstations on one data folder: the stock file the timer builds at a
// shop waits while another workstation is midway through posting (a card's
// stock moved out of one account and not yet into the other), and holds the
// posted state whole once the posting ends. The other workstation is this
// test program again, run with a disabled case.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "exchange/web/WebStorage.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"

namespace lmw::test {
namespace {

constexpr int kAccounts = 3;

void setStock(int account, double kol) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  Kcc k;
  k.setKol(kol);
  kcc.write(int64_t(baza.read(1).uk()) + account, k);
  baza.close();
  kcc.close();
}

TEST(HubOstStations, TheStockFileWaitsForAPostingAndHoldsItWhole) {
  StoreFolder folder{kAccounts};
  globals().FlagNetWork = true;
  {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    for (int card = 0; card < 2; ++card) {
      Baz b;
      b.setModel(card == 0 ? 0 : 1001);
      b.setName(QStringLiteral("Чай"));
      b.setP_c(100);
      b.setUk(int32_t(kcc.count()));
      baza.append(b);
      for (int a = 0; a <= kAccounts; ++a) {
        Kcc k;
        if (card == 1 && a == 0) k.setKol(5);
        kcc.append(k);
      }
    }
    baza.close();
    kcc.close();
  }
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  OtherStation other("LMW_HUB_FOLDER", globals().DirBase);
  {
    FlatStoreLocker posting(FlatLockWrite);
    setStock(0, 3);  // out of the shop's hall, not yet into its store room
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_HubOstBuilder"));
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("built"));
    setStock(1, 2);
  }
  ASSERT_NO_FATAL_FAILURE(other.finishes("built"));
  setFlatStoreLockBackend(nullptr);
  QFile f(globals().DirBase + QStringLiteral("/ost/ost.zz"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(cp::fromCp1251(f.readAll()), QStringLiteral("Чай;ЧАЙ;0;М01;3;100.00;1001;;\r\n"
                                                        "Чай;ЧАЙ;1;М01;2;100.00;1001;;\r\n"));
}

TEST(DISABLED_HubOstBuilder, BuildsTheStockFile) {
  OtherStationSide side("LMW_HUB_FOLDER", kAccounts);
  ASSERT_TRUE(side.ok());
  const QString dir = globals().DirBase + QStringLiteral("/ost");
  QDir().mkpath(dir);
  globals().FlagSQL = false;
  EXPECT_TRUE(web::webStorage().WriteOstFile(dir + QStringLiteral("/ost.zz"), QStringLiteral("М01")));
  side.done("built");
}

}  // namespace
}  // namespace lmw::test
