// The receipt editor in SQL mode on the embedded engine: saving header and
// lines with their totals, the number clash choices, a rewrite, and finding.
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "support/DocSqlFixture.h"
#include "docs/receipts/Prh.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsMoney.h"
#include "platform/sys/Clock.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"

namespace lmw::test {

// Takes receipts through their whole life in the database: saving, number clashes, rewriting,
// posting, cancelling, paying and planning a payment. The fixture builds a new, unsaved receipt
// from pairs of quantity and purchase price, and the tests then press the editor's buttons in
// order, since posting needs a saved receipt and payment a posted one. Dialogs are replaced by
// hooks on the editor or by queued message box answers. Results are read with SQL after the data
// module has been disconnected.
class PrhSql : public DocSqlFixture {
 protected:
  // Answer to the number clash question: 1 rewrites the stored receipt, 2 cancels, 21 takes the
  // largest number plus one, 22 the first free number.
  int saveAnswer = 2;

  // The goods number is 1000 plus the quantity, so {36, 100} becomes goods 1036 at 100 with a sale
  // price of 125. Two pairs with the same quantity would describe the same goods.
  std::unique_ptr<TPrh> receipt(std::vector<std::pair<double, double>> kolCz) {
    auto p = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    p->CreateCore();
    // The hook reads saveAnswer when the question comes up, so a test may change the answer after
    // building the receipt. It holds the fixture's address, so the editor must not outlive the
    // fixture.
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
  // 36 * 100 + 2 * 10 = 3620.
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
    // A new receipt would get a free number by itself; forcing 1 creates the clash. With 1 and 2
    // stored, answer 21 gives 2 + 1 = 3, and then answer 22 finds 1 to 3 taken and gives 4.
    p->zp.setN(1);
    saveAnswer = answer;
    p->Save();
    EXPECT_EQ(p->zp.n(), answer == 21 ? 3 : 4);
  }
  TPrh r(QStringLiteral("FormPrh"));
  r.Find(3, 2);
  r.FRedNew = false;
  r.Red();
  // A copy of the stored line with another quantity joins the original in the body. After the
  // rewrite exactly these two lines may exist under number 2; a third would be a leftover of the
  // old version.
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

TEST_F(PrhSql, ARewriteThatFailsKeepsTheStoredReceipt) {
  receipt({{1, 10}})->SaveClick();
  // The database refuses any line of goods 666.
  DataMod().DisConnectDB();
  {
    fb::Connection c;
    c.open(db.params);
    for (const char* ddl : {"CREATE EXCEPTION E_NO_666 'no 666'",
                            "CREATE TRIGGER PT_NO_666 FOR PT BEFORE INSERT AS BEGIN "
                            "IF (NEW.NN = 666) THEN EXCEPTION E_NO_666; END"}) {
      // One transaction per statement: the exception is committed before the trigger that refers
      // to it is created.
      fb::Transaction t(c, fb::TransOptions::write());
      fb::Query u(c, &t);
      u.setSql(QString::fromLatin1(ddl));
      u.execute();
      t.commit();
    }
  }
  TPrh r(QStringLiteral("FormPrh"));
  r.chooseSave = [](bool) { return 1; };
  r.Find(3, 1);
  r.FRedNew = false;
  r.Red();
  Prihod_2 bad = r.BodyItem(0)->tl;
  bad.setNn(666);
  bad.setKol(9);
  // The good line of quantity 1 stays in the body beside the refused one. A rewrite stored halfway
  // would therefore show as a changed line count or a sum other than 1.
  r.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(bad)));
  r.Save();
  EXPECT_FALSE(r.zp.f2());
  EXPECT_TRUE(r.FEdit);  // editing goes on
  EXPECT_TRUE(toldNotStored(14));  // as the other kinds say it, with the reason
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PZ WHERE PZ_N = 1")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PT")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(KOL) AS INTEGER) FROM PT JOIN PZ ON PT.ID = PZ.PZ_ID WHERE PZ_N = 1")),
            QStringLiteral("1"));
  // Without the bad line the rewrite goes through and leaves no old lines.
  r.StGBody().FreeAll();
  // The last rewrite holds just this line of 4, so a sum of 4 over the whole table proves that the
  // old line of 1 was removed.
  Prihod_2 good = bad;
  good.setNn(1001);
  good.setKol(4);
  r.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(good)));
  r.Save();
  EXPECT_TRUE(r.zp.f2());
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM PZ WHERE PZ_N = 1")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(KOL) AS INTEGER) FROM PT")), QStringLiteral("4"));
}

TEST_F(PrhSql, SerialOfALineForReportForms) {
  auto p = receipt({{2, 10}, {3, 10}});
  const Prihod_2& t = p->BodyItem(0)->tl;
  DataMod().UpdateSerial(42, static_cast<int32_t>(t.nn()), PackDateToDate(t.dt_r()), PackDateToDate(t.dt_pr()));
  QVariant v(QStringLiteral("kept"));
  ASSERT_TRUE(FRDataSetTGetValue(*p, 0, QStringLiteral("serial"), v));
  EXPECT_EQ(v, QVariant(QStringLiteral("000042")));
  // Goods without a serial give no value.
  v = QStringLiteral("kept");
  // A false result must also leave the caller's value as it was, hence the preset text.
  EXPECT_FALSE(FRDataSetTGetValue(*p, 1, QStringLiteral("serial"), v));
  EXPECT_EQ(v, QVariant(QStringLiteral("kept")));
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
    // There is one stock row, so no condition is needed. 36 - 30 leaves 6, too little to take back
    // the 36 that were received.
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
  // Taking 10 from a stock of 6 fails, but the receipt's first line is goods 1005, which has no
  // batch yet. BAZA still at one row shows that the failure undid that line too.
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
    // P is what has been paid so far: 0 at the first call and 400 at the second. S stays the full
    // sum, 10 * 100.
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

TEST_F(PrhSql, NormativePricesBesideTheGoodsOfTheVarnetConfiguration) {
  // A posted receipt leaves two batches on account 0.
  auto p = receipt({{2, 10}, {3, 10}});
  p->SaveClick();
  p->WorkClick();
  ASSERT_TRUE(p->zp.f1());
  DataMod().UpdateNormalCen(1002, 17.5);
  // The code is set before the new editor is built, because ListNormCen is expected to be filled
  // before ZagSheetExit loads the goods. It is cleared at the end since the globals are shared
  // with other tests.
  globals().ConfigCode = QStringLiteral("Varnet");
  auto r = receipt({});
  ASSERT_EQ(r->ListNormCen.size(), 1u);
  r->ZagSheetExit();
  ASSERT_EQ(r->StGBaza().Count(), 2);
  for (int i = 0; i < r->StGBaza().Count(); ++i) {
    const TBzElem* e = r->BazaItem(i);
    SCOPED_TRACE(e->b.model());
    EXPECT_EQ(e->More().NormCen, e->b.model() == 1002 ? 17.5 : 0);
    EXPECT_EQ(e->More().NormDat > 0, e->b.model() == 1002);
  }
  globals().ConfigCode.clear();
}

TEST_F(PrhSql, DoubleClickWhileViewingEditsTheStoredBatch) {
  auto p = receipt({{2, 10}});
  p->SaveClick();
  p->WorkClick();
  ASSERT_TRUE(p->zp.f1());
  ASSERT_FALSE(p->FEdit);
  globals().ConfigCode = QStringLiteral("Varnet");
  p->showCard = [](const TBzElem& item, TRecPos& card) {
    EXPECT_EQ(item.b.model(), 1002);
    card.name = QStringLiteral("Сыр");
    card.name3 = QStringLiteral("Россия");
    return true;
  };
  // Outside editing the double click changes the card in BAZA and leaves the receipt line alone,
  // as the two checks below show.
  p->StGBodyDblClick(0);
  globals().ConfigCode.clear();
  EXPECT_EQ(q(QStringLiteral("SELECT TRIM(BAZA_NAME3) FROM BAZA")), QStringLiteral("Россия"));
  EXPECT_EQ(p->BodyItem(0)->tl.name(), QStringLiteral("Товар"));  // the line stays
}

TEST_F(PrhSql, AFullyPlannedReceiptOffersToChangeThePlan) {
  auto p = receipt({{10, 100}});
  p->SaveClick();
  p->WorkClick();
  ASSERT_TRUE(p->zp.f1());
  p->payDialog = [](TPrhPayRequest& r) {
    r.Sum = r.S - r.P;
    return true;
  };
  // The hook plans all that is open, 1000 - 0. With nothing left to plan, later calls ask about
  // changing the plan instead.
  p->PlanPlataPrh();
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(BALANS_FT_SUM) AS INTEGER) FROM BALANS_FT WHERE BALANS_FT_DNOM = 1")),
            QStringLiteral("1000"));
  int edits = 0;
  p->editPlan = [&](TAccountRec& r) {
    ++edits;
    EXPECT_EQ(r.Sum(), 1000);
    r.setSum(700);
    return true;
  };
  // No (the default) leaves the plan alone.
  boxes.rec.clear();
  p->PlanPlataPrh();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Оплата данной накладной была запланирована раннее! Изменить план ?"));
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_EQ(edits, 0);
  // Yes opens the planned operation; the changed sum is written over it.
  boxes.rec.queueAnswer(MsgResult::Yes);
  p->PlanPlataPrh();
  EXPECT_EQ(edits, 1);
  // One row with 700 means the planned operation was overwritten; an added row would give a count
  // of 2 and a sum of 1700.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM BALANS_FT WHERE BALANS_FT_DNOM = 1")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(SUM(BALANS_FT_SUM) AS INTEGER) FROM BALANS_FT WHERE BALANS_FT_DNOM = 1")),
            QStringLiteral("700"));
}

}  // namespace lmw::test
