// The receipt editor in SQL mode on the embedded engine: saving header and
// lines with their totals, the number clash choices, a rewrite, and finding.
#include <gtest/gtest.h>

#include "base/MessageBox.h"
#include "common/StGCollect.h"
#include "db/SqlFixture.h"
#include "docs/receipts/Prh.h"
#include "model/NkElem.h"
#include "platform/sys/Clock.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"

namespace lmw::test {

class PrhSql : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  int saveAnswer = 2;

  void SetUp() override {
    SqlFixture::SetUp();
    globals().FlagVideoS = false;
    DataMod().DisConnectDB();
  }
  void TearDown() override { DataMod().DisConnectDB(); }

  std::unique_ptr<TPrh> receipt(std::vector<std::pair<double, double>> kolCz) {
    auto p = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    p->CreateCore();
    p->chooseSave = [this](bool) { return saveAnswer; };
    p->FRedNew = true;
    p->RedNew();
    for (auto [kol, cz] : kolCz) {
      Prihod_2 t;
      t.setNn(1000 + kol);
      t.setName(QStringLiteral("Товар"));
      t.setKol(kol);
      t.setCz(cz);
      t.setCen(cz * 1.25);
      p->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    }
    return p;
  }
  QString q(const QString& sql) {
    DataMod().DisConnectDB();
    return scalar(sql);
  }
};

TEST_F(PrhSql, SaveWritesHeaderLinesAndTotals) {
  auto p = receipt({{36, 100}, {2, 10}});
  EXPECT_EQ(p->zp.n(), 1);
  p->SaveClick();
  EXPECT_TRUE(p->zp.f2());
  EXPECT_FALSE(p->FEdit);
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PZ WHERE PZ_N = 1")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PT JOIN PZ ON PT.ID = PZ.PZ_ID WHERE PZ_N = 1")),
            QStringLiteral("2"));
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(DOCS_CZ AS INTEGER) FROM PZ WHERE PZ_N = 1")), QStringLiteral("3620"));
  // Found again, with its lines.
  TPrh other(QStringLiteral("FormPrh_1"));
  other.Find(3, 1);
  ASSERT_EQ(other.zp.n(), 1);
  EXPECT_EQ(other.StGBody().Count(), 2);
  EXPECT_EQ(other.Summa_cz(), 3620);
}

TEST_F(PrhSql, ClashGivesTheLargestNumberPlusOneAndARewriteReplacesTheLines) {
  receipt({{1, 10}})->SaveClick();
  receipt({{2, 10}})->SaveClick();  // number 2
  for (int answer : {21, 22}) {
    auto p = receipt({{3, 10}});
    p->zp.setN(1);
    saveAnswer = answer;
    p->Save();
    EXPECT_EQ(p->zp.n(), answer == 21 ? 3 : 4);
  }
  TPrh r(QStringLiteral("FormPrh"));
  r.Find(3, 2);
  r.FRedNew = false;
  r.Red();
  Prihod_2 t = r.BodyItem(0)->tl;
  t.setKol(7);
  r.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  saveAnswer = 1;
  r.chooseSave = [this](bool) { return saveAnswer; };
  r.Save();
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PZ WHERE PZ_N = 2")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PT JOIN PZ ON PT.ID = PZ.PZ_ID WHERE PZ_N = 2")),
            QStringLiteral("2"));
}

TEST_F(PrhSql, PostingCancellingAndAFailedStockTestLeaveNoTrace) {
  auto p = receipt({{36, 100}});
  p->SaveClick();
  p->WorkClick();
  ASSERT_TRUE(p->zp.f1());
  EXPECT_EQ(q(QStringLiteral("SELECT PZ_F1 FROM PZ WHERE PZ_N = 1")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM BAZA")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(KCC_KOL) AS INTEGER) FROM KCC WHERE KCC_H = 0")), QStringLiteral("36"));
  // Thirty are sold meanwhile: the cancellation is refused and nothing moves.
  DataMod().DisConnectDB();
  {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query u(c, &t);
    u.setSql(QStringLiteral("UPDATE KCC SET KCC_KOL = 6"));
    u.execute();
    t.commit();
  }
  p->WorkClick();
  EXPECT_TRUE(p->zp.f1());
  EXPECT_TRUE(p->LastReport.contains(QStringLiteral("* Недостаточне количество товара на учетном счете !")));
  EXPECT_EQ(q(QStringLiteral("SELECT PZ_F1 FROM PZ WHERE PZ_N = 1")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(KCC_KOL) AS INTEGER) FROM KCC WHERE KCC_H = 0")), QStringLiteral("6"));
  // A receipt whose second line fails the stock test leaves no new batch.
  auto r = receipt({{5, 7}});
  Prihod_2 back = p->BodyItem(0)->tl;
  back.setKol(-10);
  r->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(back)));
  r->SaveClick();
  ASSERT_TRUE(r->zp.f2());
  r->WorkClick();
  EXPECT_FALSE(r->zp.f1());
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM BAZA")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(KCC_KOL) AS INTEGER) FROM KCC WHERE KCC_H = 0")), QStringLiteral("6"));
}

TEST_F(PrhSql, PaymentWritesTheMoneyTable) {
  auto p = receipt({{10, 100}});
  p->SaveClick();
  p->WorkClick();
  ASSERT_TRUE(p->zp.f1());
  double offeredS = -1, offeredP = -1;
  p->payDialog = [&](TPrhPayRequest& r) {
    offeredS = r.S;
    offeredP = r.P;
    r.Sum = 400;
    return true;
  };
  p->PlataPrh();
  EXPECT_EQ(offeredS, 1000);
  EXPECT_EQ(offeredP, 0);
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(BALANS_SUM) AS INTEGER) FROM BALANS WHERE BALANS_DNOM = 1")),
            QStringLiteral("400"));
  p->PlataPrh();
  EXPECT_EQ(offeredP, 400);
}

}  // namespace lmw::test
