// The sales invoice core in SQL mode on the embedded engine.
#include <gtest/gtest.h>

#include <QFile>
#include "common/StGCollect.h"
#include "support/SqlFixture.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"

namespace lmw::test {

// Seeds an embedded database through dm, then drives a TNakl against it and checks the form's
// fields or the table rows. Tests that need invoices or goods write them first and disconnect
// before the form is created. The clock stands at 15.03.2024 10:00, and the DataMod() connection
// is closed on both sides of a test so that none is carried into the next.
class NaklSql : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};

  void SetUp() override {
    SqlFixture::SetUp();
    globals().FlagVideoS = false;
    DataMod().DisConnectDB();
  }
  void TearDown() override { DataMod().DisConnectDB(); }

  void invoice(int32_t n, const QString& name, double kol) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1001);
    z.setD(1);
    z.setM(3);
    z.setG(24);
    z.setF2(true);
    z.setKurs(1);
    Prihod_2 t;
    t.setNn(1001);
    t.setName(name);
    t.setKol(kol);
    t.setCzg(10);
    // ASSERT returns from this helper only; the test body carries on, so a failed save also shows
    // up in its later checks.
    ASSERT_GT(dm->SaveNewNkl(z, {t}), 0) << dm->lastError().toStdString();
  }
  void goods(double code, const QString& name, double kolOn0, double kolOn1) {
    Baz b;
    b.setModel(code);
    b.setName(name);
    b.setP_c(10);
    const int id = dm->InsertBaza(b, true);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    Kcc k;
    k.setKol(kolOn0);
    dm->UpdateOrInsertKcc(id, 0, k, true);
    k.setKol(kolOn1);
    dm->UpdateOrInsertKcc(id, 1, k, true);
  }
};

TEST_F(NaklSql, FindNextSkipsAMissingNumber) {
  invoice(1, QStringLiteral("Первая"), 1);
  invoice(2, QStringLiteral("Вторая"), 2);
  invoice(5, QStringLiteral("Пятая"), 5);
  dm->DisConnectDB();
  TNakl nk(QStringLiteral("FormNakl"));
  // Mode 3 looks for the number given; modes 1 and 2 step forward and back from the invoice in the
  // window, here from 2 to 5 and back to 2.
  nk.Find(3, 2);
  ASSERT_EQ(nk.zn.n(), 2);
  ASSERT_EQ(nk.StGBody().Count(), 1);
  EXPECT_EQ(nk.BodyItem(0)->tl.name(), QStringLiteral("Вторая"));
  nk.Find(1, -1);  // 3 and 4 are missing: the next existing number
  EXPECT_EQ(nk.zn.n(), 5);
  EXPECT_EQ(nk.BodyItem(0)->tl.kol(), 5);
  nk.Find(2, -1);
  EXPECT_EQ(nk.zn.n(), 2);
  nk.Find(3, 4);  // a number that does not exist leaves the window as it was
  EXPECT_EQ(nk.zn.n(), 2);
  // Both give the highest number plus one, 5 + 1; the gap at 3 and 4 is not filled.
  EXPECT_EQ(nk.LastNom(), 6);
  EXPECT_EQ(nk.FreeNom(), 6);
}

TEST_F(NaklSql, GoodsListFromTheOneAccountQuery) {
  goods(1001, QStringLiteral("Есть на 0"), 4, 0);
  goods(1002, QStringLiteral("Только на 1"), 0, 3);
  // Has 5 on account 0 and is still expected in neither list: stock alone does not bring a card
  // in.
  goods(900, QStringLiteral("Не товар"), 5, 0);
  dm->DisConnectDB();
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setH(0);
  nk.ReloadBaza();
  ASSERT_EQ(nk.StGBaza().Count(), 1);
  EXPECT_EQ(nk.BazaItem(0)->b.name(), QStringLiteral("Есть на 0"));
  EXPECT_EQ(nk.BazaItem(0)->b.kl(), 4);
  nk.zn.setH(1);
  nk.ReloadBaza();
  ASSERT_EQ(nk.StGBaza().Count(), 1);
  EXPECT_EQ(nk.BazaItem(0)->b.model(), 1002);
}

TEST_F(NaklSql, PaymentGoesThroughTheDataModuleOnce) {
  invoice(3, QStringLiteral("Третья"), 2);
  dm->DisConnectDB();
  TNakl nk(QStringLiteral("FormNakl"));
  nk.Find(3, 3);
  ASSERT_EQ(nk.zn.n(), 3);
  // Set in memory only, without WorkClick, so the BALANS row can come only from FiscalDoc.
  nk.zn.setF1(true);
  nk.FiscalDoc();
  DataMod().DisConnectDB();
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BALANS WHERE BALANS_DNOM = 3")), QStringLiteral("1"));
  nk.FiscalDoc();  // the second payment is refused
  DataMod().DisConnectDB();
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BALANS WHERE BALANS_DNOM = 3")), QStringLiteral("1"));
  EXPECT_FALSE(QFile::exists(fileTable().balans.path));  // the data folder's journal is not touched
}

TEST_F(NaklSql, CountersComeFromTheGenerators) {
  TNakl nk(QStringLiteral("FormNakl"));
  // Each call draws a new number even with nothing saved in between; the check is relative, so the
  // generator may start anywhere.
  const int32_t a = nk.LastDopN1();
  EXPECT_EQ(nk.LastDopN1(), a + 1);
}

}  // namespace lmw::test
