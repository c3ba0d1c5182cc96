// A return to the supplier in SQL mode: chosen from the batch a posted
// receipt left, saved and posted, it lowers the stock by what was typed.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "support/DocSqlFixture.h"
#include "docs/receipts/PrhReturn.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

// Posts a receipt of twelve through one editor, then lets the return editor pick that batch from
// its goods list and send five back. The receipt editor lives in an inner block, so it is gone
// before the return editor loads its goods.
class PrhReturnSql : public DocSqlFixture {
 protected:
};

TEST_F(PrhReturnSql, AReturnOfFiveLowersABatchOfTwelve) {
  {
    TPrh p(QStringLiteral("FormPrh"));
    p.CreateCore();
    p.chooseSave = [](bool) { return 2; };
    p.FRedNew = true;
    p.RedNew();
    Prihod_2 t;
    t.setNn(1012);
    t.setName(QStringLiteral("Пиво"));
    t.setKol(12);
    t.setCz(10);
    t.setCen(15);
    p.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    p.SaveClick();
    p.WorkClick();
    ASSERT_TRUE(p.zp.f1());
  }
  TPrh08 r(QStringLiteral("FormPrh_1"));
  r.CreateCore();
  r.chooseSave = [](bool) { return 2; };
  r.FRedNew = true;
  r.RedNew();
  r.ZagSheetExit();
  ASSERT_EQ(r.StGBaza().Count(), 1);
  // The quantity is typed as a positive number. BazaSheetExit then builds a body line of -5 from
  // it, so posting leaves 12 - 5 = 7 on account 0.
  r.InBzGrid(6, 0, QStringLiteral("5"));
  EXPECT_EQ(r.StGBazaAsString(6, 0), QStringLiteral("5"));
  r.BazaSheetExit();
  ASSERT_EQ(r.StGBody().Count(), 1);
  EXPECT_EQ(r.BodyItem(0)->tl.kol(), -5);
  r.SaveClick();
  ASSERT_TRUE(r.zp.f2());
  r.WorkClick();
  ASSERT_TRUE(r.zp.f1());
  DataModCore().DisConnectDB();
  EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(SUM(KCC_KOL) AS INTEGER) FROM KCC WHERE KCC_H = 0")), QStringLiteral("7"));
}

}  // namespace lmw::test
