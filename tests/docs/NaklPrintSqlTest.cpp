// The printed mark of a sales invoice in SQL mode: the two columns change in
// the database, the window keeps its values.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

class NaklPrintSql : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0, 7))};
  void SetUp() override {
    SqlFixture::SetUp();
    globals().FlagVideoS = false;
    globals().PrintFlag = true;
  }
  void TearDown() override {
    globals().PrintFlag = false;
    DataMod().DisConnectDB();
  }
};

TEST_F(NaklPrintSql, PrintedMarkGoesToItsTwoColumns) {
  Naklad_1 z;
  z.setN(7);
  z.setKod(1001);
  z.setD(1);
  z.setM(3);
  z.setG(24);
  z.setF1(true);
  z.setF2(true);
  z.setKurs(1);
  z.setPrim2(QStringLiteral("как записано"));
  Prihod_2 t;
  t.setNn(1001);
  t.setName(QStringLiteral("Вода"));
  t.setKol(1);
  t.setCzg(10);
  ASSERT_GT(dm->SaveNewNkl(z, {t}), 0) << dm->lastError().toStdString();
  dm->DisConnectDB();
  TNakl nk(QStringLiteral("FormNakl"));
  nk.Find(3, 7);
  ASSERT_EQ(nk.zn.n(), 7);
  nk.zn.setPrim2(QStringLiteral("в окне"));
  NaklPrint(nk).SetPrintFlag();
  EXPECT_FALSE(nk.zn.fprint());  // the window keeps its values
  Naklad_1 r;
  DataMod().SelectNkl(7, r);
  EXPECT_TRUE(r.fprint());
  EXPECT_EQ(toQDateTime(r.LastPrintTime()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
            QStringLiteral("15.03.2024 10:00:07"));
  EXPECT_EQ(r.prim2().trimmed(), QStringLiteral("как записано"));
}

}  // namespace lmw::test
