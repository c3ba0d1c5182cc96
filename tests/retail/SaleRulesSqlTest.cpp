// The discount rules on the embedded engine: the cumulative discount sums
// the buyer's invoices of the database, and with bonuses in cloud mode the
// scale by sum lives in SYS_SALE, edited and read there.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "RetailFixture.h"
#include "support/SqlFixture.h"
#include "docs/retail/SaleLists.h"
#include "docs/retail/ui/SaleEditors.h"

namespace lmw::test {
namespace {

class SaleRulesSql : public SqlFixture {
 protected:
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  RetailCards cards;
  int nextId = 1;

  void SetUp() override {
    SqlFixture::SetUp();
    globals().FlagSQL = true;
    setKlientSource(&cards);
    DataMod().DisConnectDB();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    setKlientSource(nullptr);
  }
  void invoice(int32_t n, int32_t kod, int h, const char* date, double kol, double czg, int f1 = 1) {
    const int id = nextId++;
    exec(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_H, NZ_DAT, NZ_F1, NZ_F2) VALUES (%1, %2, %3, %4, '%5', %6, 1)")
             .arg(id)
             .arg(n)
             .arg(kod)
             .arg(h)
             .arg(QLatin1String(date))
             .arg(f1));
    exec(QString("INSERT INTO NT (ID, NN, KOL, CZG) VALUES (%1, 5, %2, %3)").arg(id).arg(kol).arg(czg));
  }
};

TEST_F(SaleRulesSql, TheCumulativeDiscountSumsTheInvoicesOfTheDatabase) {
  TSysSaleBank a, b;
  a.setSum(500);
  a.setSale2(4);
  b.setSum(900);
  b.setSale2(6);
  writeRecs(fileTable().fsyssb, std::vector<TSysSaleBank>{a, b});
  invoice(1, 1002, 0, "2024-01-10", 7, 100);   // 700 in the previous months
  invoice(2, 1002, 0, "2024-03-05", 2, 100);   // 200 this month
  invoice(3, 1002, 0, "2024-03-05", 50, 100, 0);  // not posted
  invoice(4, 1002, 1, "2024-03-05", 50, 100);  // another account
  invoice(5, 1003, 0, "2024-03-05", 50, 100);  // another buyer
  invoice(6, 1002, 0, "2023-11-20", 50, 100);  // before the period
  // The data folder's file holds an invoice the database does not: not counted.
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.rewrite();
  hz.close();
  cards.add(0, QStringLiteral("Магазин"), QStringLiteral("2/3"));
  EXPECT_DOUBLE_EQ(GetAccumSaleKl(1002, 0, 100), 4);  // max(700, 300)
  EXPECT_DOUBLE_EQ(GetAccumSaleKl(1002, 0, 800), 6);  // max(700, 1000)
  cards.add(0, QStringLiteral("Магазин"), QStringLiteral("2/01.01.24"));
  EXPECT_DOUBLE_EQ(GetAccumSaleKl(1002, 0, 100), 6);  // 700 + 200 + 100 all current
  EXPECT_TRUE(DataMod().lastError().isEmpty()) << DataMod().lastError().toStdString();
}

TEST_F(SaleRulesSql, WithBonusesInCloudModeTheScaleLivesInTheDatabase) {
  globals().UseBonus = true;
  globals().FlagCloud = true;
  ASSERT_TRUE(SysSaleInSql());
  writeRecs(fileTable().fsyssale, std::vector<TSysSale>{sysRec(1, 50)});  // not read in this form
  exec("INSERT INTO SYS_SALE (DOCSUM, PROC) VALUES (5000, 5)");
  exec("INSERT INTO SYS_SALE (DOCSUM, PROC) VALUES (1000, 3)");
  EXPECT_DOUBLE_EQ(GetSysSaleProc(1000), 0);
  EXPECT_DOUBLE_EQ(GetSysSaleProc(1000.01), 3);
  EXPECT_DOUBLE_EQ(GetSysSaleProc(7000), 5);

  auto* w = new TFormEditSale2;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  ASSERT_EQ(w->StGEdit->Count(), 2);
  EXPECT_EQ(w->Item(0)->Rec.Sum(), 1000);
  w->MenuInsClick();
  EXPECT_EQ(w->Item(2)->Rec.Sum(), 5001);
  w->StGEdit->setCurrentIndex(w->StGEdit->model()->index(0, 1));
  w->MenuDelClick();
  ASSERT_TRUE(w->BSaveClick());
  delete w;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SYS_SALE"), "2");
  EXPECT_EQ(scalar("SELECT MIN(DOCSUM) FROM SYS_SALE").toDouble(), 5000);
  EXPECT_DOUBLE_EQ(GetSysSaleProc(1000.01), 0);
  // The file stays as it was.
  ASSERT_EQ(readRecs<TSysSale>(fileTable().fsyssale).size(), 1u);
}

}  // namespace
}  // namespace lmw::test
