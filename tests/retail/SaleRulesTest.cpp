// The discount and client list look-ups over their files.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "RetailFixture.h"
#include "docs/invoices/Nakl.h"
#include "docs/money/MoneySettle.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;
using namespace lmw::test;

namespace {

class SaleRulesTest : public RetailFile {};

TEST_F(SaleRulesTest, TheScaleBySumNeedsASumStrictlyAboveItsThreshold) {
  writeRecs(fileTable().fsyssale, std::vector<TSysSale>{sysRec(1000, 3), sysRec(5000, 5)});
  const struct {
    double sum, want;
  } cases[] = {{999.99, 0}, {1000.00, 0}, {1000.01, 3}, {5000, 3}, {7000, 5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetSysSaleProc(c.sum), c.want) << c.sum;
}

TEST_F(SaleRulesTest, AMissingListFileIsCreatedEmptyAndGivesNoDiscount) {
  const StoreFile* files[] = {&fileTable().fsyssale, &fileTable().fsalekl, &fileTable().ftovsale,
                              &fileTable().fbl,      &fileTable().fwl,     &fileTable().fnackl,
                              &fileTable().fkredkl,  &fileTable().fsyssb};
  for (const StoreFile* f : files) ASSERT_FALSE(QFileInfo::exists(f->path));
  EXPECT_EQ(GetSysSaleProc(100), 0);
  EXPECT_EQ(GetSaleKl(1002, true), 0);
  EXPECT_EQ(GetTovSale(100, 5), 0);
  EXPECT_FALSE(TestTovSale(5));
  EXPECT_FALSE(IsKlInBlackList(1002, false));
  EXPECT_FALSE(IsKlInWhiteList(1002, true));
  EXPECT_EQ(GetNacKl(1002, false), 0);
  EXPECT_EQ(GetKredDays(1002, true), 0);
  cards.add(0, QStringLiteral("Магазин"), QStringLiteral("1/3"));
  EXPECT_EQ(GetAccumSaleKl(1002, 0, 100), 0);
  for (const StoreFile* f : files) {
    EXPECT_TRUE(QFileInfo::exists(f->path)) << f->path.toStdString();
    EXPECT_EQ(QFileInfo(f->path).size(), 0);
  }
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST_F(SaleRulesTest, GoodsDiscountsTakeTheLastThresholdBelowTheLineSum) {
  writeRecs(fileTable().ftovsale, std::vector<TTovSale>{tovRec(3, 0, 1), tovRec(5, 0, 2), tovRec(5, 100, 4),
                                                         tovRec(9, 0, 7)});
  const struct {
    double code, sum, want;
  } cases[] = {{5, 5 * 20.00, 2}, {5, 100.01, 4}, {5, 0, 0}, {5, 0.01, 2}, {6, 500, 0}, {9, 1, 7}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetTovSale(c.sum, c.code), c.want) << c.code << " " << c.sum;
  EXPECT_TRUE(TestTovSale(5));
  EXPECT_TRUE(TestTovSale(9));
  EXPECT_FALSE(TestTovSale(4));
  EXPECT_FALSE(TestTovSale(10));
}

TEST_F(SaleRulesTest, TheGoodsTestReliesOnTheSortedFile) {
  // Out of order, the scan stops at the first greater code.
  writeRecs(fileTable().ftovsale, std::vector<TTovSale>{tovRec(9, 0, 7), tovRec(5, 0, 2)});
  EXPECT_FALSE(TestTovSale(5));
  EXPECT_TRUE(TestTovSale(9));
}

TEST_F(SaleRulesTest, PerClientListsCountTheFirstRecordOfTheClient) {
  const std::vector<TSale> recs{saleRec(1002, "Б", 5), saleRec(1003, "А", 10.7), saleRec(1002, "В", 8)};
  for (const StoreFile* f : {&fileTable().fsalekl, &fileTable().fnackl, &fileTable().fkredkl, &fileTable().fbl})
    writeRecs(*f, recs);
  for (bool lock : {false, true}) {
    EXPECT_DOUBLE_EQ(GetSaleKl(1002, lock), 5);
    EXPECT_DOUBLE_EQ(GetNacKl(1002, lock), 5);
    EXPECT_NEAR(GetNacKl(1003, lock), 10.7, 1e-9);
    EXPECT_EQ(GetKredDays(1003, lock), 10);  // whole days, truncated
    EXPECT_EQ(GetKredDays(1002, lock), 5);
    EXPECT_EQ(GetSaleKl(1004, lock), 0);
    EXPECT_TRUE(IsKlInBlackList(1003, lock));
    EXPECT_FALSE(IsKlInBlackList(1004, lock));
    EXPECT_FALSE(IsKlInWhiteList(1003, lock));  // another file
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
}

TEST_F(SaleRulesTest, TheGeneralDiscountIsKeptInRecordZero) {
  saleState().SetSale = 9;
  LoadSetSale();  // no file yet: 0, and the file holds one 0
  EXPECT_EQ(saleState().SetSale, 0);
  EXPECT_EQ(QFileInfo(fileTable().fsale.path).size(), 6);
  saleState().SetSale = 7.46;
  SaveSetSale();
  saleState().SetSale = 0;
  LoadSetSale();
  EXPECT_NEAR(saleState().SetSale, 7.46, 1e-9);
  EXPECT_EQ(QFileInfo(fileTable().fsale.path).size(), 6);
}

// Buyer 1002 on account 0; today is 15.03.2024. Scale column 2: above
// 500 gives 4 %, above 900 gives 6 %, above 5000 gives 9 %.
class AccumSaleTest : public RetailFile {
 protected:
  void SetUp() override {
    RetailFile::SetUp();
    TSysSaleBank a, b, c;
    a.setSum(500);
    a.setSale2(4);
    a.setSale1(1);
    b.setSum(900);
    b.setSale2(6);
    b.setSale1(2);
    c.setSum(5000);
    c.setSale2(9);
    c.setSale1(3);
    writeRecs(fileTable().fsyssb, std::vector<TSysSaleBank>{a, b, c});
    storeInvoice(1, 1002, 0, QDate(2023, 11, 20), 50, 100);  // before the three months
    storeInvoice(2, 1002, 0, QDate(2024, 1, 10), 7, 100);    // previous months: 700
    storeInvoice(3, 1002, 0, QDate(2024, 3, 5), 2, 100);     // this month: 200
    // None of these counts: another buyer, another account, not posted, deleted.
    storeInvoice(4, 1003, 0, QDate(2024, 3, 5), 100, 100);
    storeInvoice(5, 1002, 1, QDate(2024, 3, 5), 100, 100);
    storeInvoice(6, 1002, 0, QDate(2024, 3, 6), 100, 100, false);
    storeInvoice(-7, 1002, 0, QDate(2024, 3, 6), 100, 100);
    // Nor one dated after today.
    storeInvoice(8, 1002, 0, QDate(2024, 3, 16), 100, 100);
  }
  double accum(const QString& okkod01, int32_t kod = 1002, double cur = 100) {
    cards.add(0, QStringLiteral("Магазин"), okkod01);
    return GetAccumSaleKl(kod, 0, cur);
  }
};

TEST_F(AccumSaleTest, TheCardOfTheAccountSetsColumnAndPeriod) {
  const struct {
    const char* okkod01;
    double cur, want;
  } cases[] = {
      // Three months: previous 700, current 200 + 100; the larger counts.
      {"2/3", 100, 4},
      {"  2/3  ", 100, 4},
      // The document itself lifts the current total over the previous.
      {"2/3", 800, 6},
      // A date: everything since it is current (700 + 200 + 100).
      {"2/01.01.24", 100, 6},
      {"2/01.11.2023", 100, 9},
      {"1/01.01.24", 100, 2},
      // No months and no date: this month only (200 + 100).
      {"2/", 100, 0},
      {"2/abc", 301, 4},
      {"2/abc", 300, 0},
      // Column outside 1..5 or missing.
      {"6/3", 100, 0},
      {"0/3", 100, 0},
      {"/3", 100, 0},
      {"x/3", 100, 0},
      {"", 100, 0},
      {"2", 100, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(accum(QString::fromUtf8(c.okkod01), 1002, c.cur), c.want) << c.okkod01;
}

TEST_F(AccumSaleTest, PurchasesAreSummedOverEveryHeaderOfALargeFile) {
  // 1500 more invoices of 1.00 this month, past the blocks the headers are read in.
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  hz.open();
  tl.open();
  for (int i = 0; i < 1500; ++i) {
    Naklad_1 z;
    z.setN(100 + i);
    z.setKod(i % 2 ? 1002 : 1004);  // every other one is another buyer's
    z.setD(1), z.setM(3), z.setG(24);
    z.setF1(true), z.setF2(true);
    Prihod_2 t;
    t.setKol(1);
    t.setCzg(1);
    std::vector<Prihod_2> rows{t};
    AppendDocument(hz, tl, z, rows);
  }
  hz.close();
  tl.close();
  // Current: 200 + 750 + the document; previous 700.
  EXPECT_DOUBLE_EQ(accum(QStringLiteral("2/3"), 1002, 0), 6);  // 950 > 900
  EXPECT_DOUBLE_EQ(accum(QStringLiteral("2/3"), 1004, 0), 4);  // 750 > 500
}

TEST_F(AccumSaleTest, TheRetailBuyerNeverGetsIt) {
  storeInvoice(9, 1001, 0, QDate(2024, 3, 5), 100, 100);
  EXPECT_EQ(accum(QStringLiteral("2/3"), 1001, 10000), 0);
}

TEST_F(AccumSaleTest, InvoiceEditorsReachTheLookUpsOnceInstalled) {
  const TSaleLookups keep = saleLookups();
  const auto keepBlack = money::blackListHook();
  InstallSaleLookups();
  cards.add(0, QStringLiteral("Магазин"), QStringLiteral("2/3"));
  writeRecs(fileTable().fbl, std::vector<TSale>{saleRec(1005, "Ч", 0)});
  writeRecs(fileTable().ftovsale, std::vector<TTovSale>{tovRec(5, 10, 3)});
  EXPECT_DOUBLE_EQ(saleLookups().GetAccumSaleKl(1002, 0, 100), 4);
  EXPECT_TRUE(saleLookups().IsKlInBlackList(1005));
  EXPECT_TRUE(money::blackListHook()(1005));
  EXPECT_FALSE(money::blackListHook()(1002));
  EXPECT_DOUBLE_EQ(saleLookups().GetTovSale(5, 20), 3);  // goods code first, then the line sum
  // A new invoice reads the general discount as stored now; a payer's
  // deferral comes in whole days.
  saleState().SetSale = 6.5;
  SaveSetSale();
  saleState().SetSale = 0;
  EXPECT_DOUBLE_EQ(saleLookups().LoadSetSale(), 6.5);
  writeRecs(fileTable().fkredkl, std::vector<TSale>{saleRec(1005, "Ч", 14.9)});
  EXPECT_EQ(saleLookups().GetKredDaysKl(1005), 14);
  EXPECT_EQ(saleLookups().GetKredDaysKl(1002), 0);
  {
    FlatStoreLocker held(FlatLockRead);  // inside a caller's bracket no second lock is taken
    EXPECT_TRUE(saleLookups().IsKlInBlackList(1005));
    EXPECT_EQ(flatStoreLockDepth(), 1);
  }
  saleLookups() = keep;
  money::blackListHook() = keepBlack;
}

}  // namespace
