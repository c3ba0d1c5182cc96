// The sales invoice's goods-list price operations and its promotion list.
#include "DocsFixture.h"
#include "common/StGCollect.h"
#include "model/goods/BzElem.h"
#include "platform/HttpLoopback.h"

namespace lmw::test {

// Runs the price operations of the goods list on items put straight into StGBaza and checks the
// selected price each one leaves. add gives an item its stock, sale price and purchase price,
// select marks it with a quantity and a price, and the operation under test then rewrites CenSel.
// The promotion test instead loads its list from a loopback HTTP server and asks TestSA for the
// percent of single goods. Several tests switch global settings that the operations read and set
// them back at the end.
class NaklGoodsOps : public DocsFile {
 protected:
  TNakl nk{QStringLiteral("FormNakl")};
  // The list owns the item, and the returned reference holds until the item is freed. The pointer
  // is taken before the move, which leaves e empty.
  TBzElem& add(double code, double kl, double pc, double zc = 0, const QString& name = QStringLiteral("Товар")) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setKl(kl);
    e->b.setP_c(pc);
    e->b.setZ_c(zc);
    e->b.setName(name);
    TBzElem* p = e.get();
    nk.StGBaza().Insert(std::move(e));
    return *p;
  }
  static void select(TBzElem& e, double kol, double cen) {
    e.KeySel = true;
    e.KolSel = kol;
    e.CenSel = cen;
  }
};

// The group row with code 150 has stock 5, so its code and not its stock keeps it out. The
// selected goods get their whole stock, 4, and their own price, 7.
TEST_F(NaklGoodsOps, SelectAllSkipsGroupRowsAndGoodsWithoutStock) {
  TBzElem& group = add(150, 5, 1);
  TBzElem& none = add(1002, 0, 1);
  TBzElem& goods = add(1003, 4, 7);
  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.MenuSelectAllClick();
  EXPECT_FALSE(group.KeySel);
  EXPECT_FALSE(none.KeySel);
  ASSERT_TRUE(goods.KeySel);
  EXPECT_EQ(goods.KolSel, 4);
  EXPECT_EQ(goods.CenSel, 7);
}

TEST_F(NaklGoodsOps, MarkupAndDiscountOfSelectedGoods) {
  // Base 1 starts from the sale price 110 and base 2 from the selected price 50. Round 0 goes to
  // hundreds, 2 to whole roubles, and 4 leaves 52.5 as it is. With fixed set, proc is a sum to add
  // and not a percent.
  struct Case {
    double proc;
    int base, round;
    bool fixed, smart;
    double expected;
  };
  const Case cases[] = {
      {-10, 1, 4, false, true, 100},     // economical: 110 / 1.1
      {-10, 1, 4, false, false, 99},     // plain: 110 * 0.9
      {10, 1, 2, false, false, 121},     // to whole roubles
      {15, 1, 0, true, false, 100},      // fixed sum, to hundreds: 125 -> 100
      {5, 2, 4, false, false, 52.5},     // on the selected price 50
  };
  for (const Case& c : cases) {
    // Frees the item of the previous case, so the reference has to be taken anew in each pass.
    nk.StGBaza().FreeAll();
    TBzElem& e = add(1001, 3, 110, 60);
    select(e, 1, 50);
    TNakl::TSaleDFValues v;
    v.Proc = c.proc;
    v.Base = c.base;
    v.Round = c.round;
    v.Fixed = c.fixed;
    v.Smart = c.smart;
    nk.ApplySaleSelected(v);
    EXPECT_NEAR(e.CenSel, c.expected, 1e-9) << c.proc << " " << c.base;
  }
}

TEST_F(NaklGoodsOps, PurchaseBaseWithoutTheRightChangesNothing) {
  globals().FlagVideoS = true;  // per-operator rights in force, right 32 not given
  TBzElem& e = add(1001, 3, 110, 60);
  select(e, 1, 50);
  TNakl::TSaleDFValues v;
  v.Proc = 5;
  // Base 0 is the purchase price, 60. With the right given, the fixed 5 would make 65; here the
  // selected 50 has to stay.
  v.Base = 0;
  v.Fixed = true;
  nk.ApplySaleSelected(v);
  EXPECT_EQ(e.CenSel, 50);
  globals().FlagVideoS = false;
}

TEST_F(NaklGoodsOps, PricesFromATotalSum) {
  TBzElem& a = add(1001, 3, 10, 0);
  select(a, 2, 10);
  // The purchase total is the divisor of the ratio, and it is zero here.
  nk.MenuSaleSumClick(100);  // no purchase prices: nothing
  EXPECT_EQ(a.CenSel, 10);
  a.b.setZ_c(20);
  // The ratio applies to the purchase price: 20 * 1.5 = 30, whatever the selected price was.
  nk.MenuSaleSumClick(60);  // 40 at purchase prices -> x1.5
  EXPECT_EQ(a.CenSel, 30);
}

TEST_F(NaklGoodsOps, WholeRoublesSpreadTheDifferenceOverSingleUnits) {
  add(1001, 3, 10, 0, QStringLiteral("А"));
  add(1002, 3, 20, 0, QStringLiteral("Б"));
  // Taken by position, because the order in the list decides who gets the larger share.
  TBzElem& a = *nk.BazaItem(0);  // in list order
  TBzElem& b = *nk.BazaItem(1);
  select(a, 1, 10.4);
  select(b, 1, 20.3);
  // The prices first lose their kopecks, 10.4 to 10 and 20.3 to 20. The missing 3 roubles are then
  // handed out one at a time: first, second, first again.
  nk.MenuSaleSumNotKopClick(33.2);  // 33 against 30: the first +2, the second +1
  EXPECT_EQ(a.CenSel, 12);
  EXPECT_EQ(b.CenSel, 21);
  // With a quantity of two, one rouble on the price would move the total by two.
  a.KolSel = b.KolSel = 2;
  nk.MenuSaleSumNotKopClick(100);  // no quantity of one: nothing
  EXPECT_EQ(a.CenSel, 12);
}

TEST_F(NaklGoodsOps, PromotionsFromTheServerAndTheirVeto) {
  // The first row has a decimal comma and a start date; the fourth has an XML entity and no
  // flag_not_sale.
  LoopbackHttp srv({{200,
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?><rows>"
                     "<row><id>1</id><name>Чай</name><proc>5,5</proc><flag_not_sale>0</flag_not_sale>"
                     "<dat_start>2024-03-01 00:00:00</dat_start></row>"
                     "<row><id>2</id><name>Кофе</name><proc>7</proc><flag_not_sale>0</flag_not_sale></row>"
                     "<row><id>3</id><name>растворимый</name><proc>0</proc><flag_not_sale>1</flag_not_sale></row>"
                     "<row><id>4</id><name>Мыло &amp; Ко</name><proc>3</proc></row>"
                     "</rows>"}});
  globals().DiscountServer = srv.host();
  globals().UseServerR = false;
  globals().DiscountShopCode = QStringLiteral("7");
  nk.LoadFromServerListSA();
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/save-sa.php");
  ASSERT_NE(seen[0].part("action"), nullptr);
  EXPECT_EQ(seen[0].part("action")->data, "select_activ");
  ASSERT_EQ(nk.ListSA.size(), 4u);
  EXPECT_EQ(nk.ListSA[0].Proc, 5.5);
  EXPECT_EQ(nk.ListSA[0].DatBegin, QDate(2024, 3, 1));
  EXPECT_EQ(nk.ListSA[3].Name, QStringLiteral("Мыло & Ко"));

  EXPECT_EQ(nk.TestSA(add(1001, 1, 1, 0, QStringLiteral("Чай чёрный"))), 5.5);
  EXPECT_EQ(nk.TestSA(add(1002, 1, 1, 0, QStringLiteral("Кофе молотый"))), 7);
  // The name matches row 2 with 7 percent and also row 3, whose flag_not_sale wins. Row 3's word
  // stands at the end of the name, so a match need not be at its start.
  EXPECT_EQ(nk.TestSA(add(1003, 1, 1, 0, QStringLiteral("Кофе растворимый"))), 0);  // the veto
  TBzElem& wholesale = add(1004, 1, 1, 0, QStringLiteral("Чай зелёный"));
  // A second wholesale price takes the goods out of the promotion although the name matches.
  wholesale.b.setOpt2(3);
  EXPECT_EQ(nk.TestSA(wholesale), 0);
  // The loaded list is still there, but without a shop code it gives no percent.
  globals().DiscountShopCode.clear();
  EXPECT_EQ(nk.TestSA(add(1005, 1, 1, 0, QStringLiteral("Чай"))), 0);
  globals().DiscountServer.clear();
}

TEST_F(NaklGoodsOps, BonusPriceByGoodsCode) {
  nk.ListBonusProc[QStringLiteral("1001")] = 10;
  // The key is the whole part of the code, so 1001.4 finds 1001, and 50 less 10 percent is 45.
  EXPECT_EQ(nk.GetCenWithBonus(50, 1001.4), 45);
  EXPECT_EQ(nk.GetCenWithBonus(50, 1002), 50);
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklGoodsOps, HeaderPercentAndRateDiscount) {
  globals().SaleVK = true;
  globals().CurKurs = 80;
  EXPECT_FALSE(nk.EditProcExit(QStringLiteral("abc")));
  ASSERT_TRUE(nk.EditProcExit(QStringLiteral("2,5")));
  EXPECT_DOUBLE_EQ(nk.zn.proc(), 2.5);
  // With SaleVK on, the percent lowers the rate: 80 less 2.5 percent is 78.
  EXPECT_DOUBLE_EQ(nk.zn.kurs(), 78);
  globals().SaleVK = false;
  globals().CurKurs = 1;
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklGoodsOps, PriceColumnAndItsStatusText) {
  // The number in the text need not equal the code: 104 shows as 11 and 12 as 2. Code 0 clears the
  // text.
  struct Case {
    int32_t code;
    QString text;
  } cases[] = {{3, QStringLiteral("ДЦ 3")}, {104, QStringLiteral("ДЦ 11")}, {12, QStringLiteral("УЦ 2")}, {0, QString()}};
  for (const Case& c : cases) {
    nk.SetCodeCen(c.code);
    EXPECT_EQ(nk.CodeCen, c.code);
    EXPECT_EQ(nk.CodeCenText, c.text);
  }
  // The variants' first two extra prices are not taken with both currency
  // switches on; the third is, and the price menu's own items are.
  globals().FlagUseVal = globals().UseRub = true;
  nk.MenuDCClick(2);
  // Still the 0 set by the last case above.
  EXPECT_EQ(nk.CodeCen, 0);
  nk.MenuDCClick(3);
  EXPECT_EQ(nk.CodeCen, 3);
  nk.SetCodeCen(2);
  EXPECT_EQ(nk.CodeCen, 2);
  globals().FlagUseVal = globals().UseRub = false;
}

}  // namespace lmw::test
