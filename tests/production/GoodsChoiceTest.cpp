// The act's raw materials in the goods list: quantities per unit of
// product, the stock control, the proposed containers, the select and
// markup commands, and the choice rebuilt from stored lines.
#include <QJsonArray>

#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "docs/DocDialogs.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "production/acts/Work.h"

namespace lmw::test {

class GoodsChoice : public ProductionFile {
 protected:
  TWork w{QStringLiteral("FormWork")};
  void SetUp() override {
    ProductionFile::SetUp();
    QJsonObject sugar = card(1012, "Сахар", 5, 1234.56, {{"0", 20}});
    sugar["mip"] = 5;
    sugar["box1"] = QJsonObject{{"0", 2}};
    writeStore(QJsonObject{{"stock", QJsonArray{card(0, "", 0, 0, {}), card(1011, "Мука", 2, 3, {{"0", 10}}), sugar,
                                                card(900, "Тара", 1, 1, {{"0", 3}}),
                                                card(1013, "Соль", 1, 1, {})}}});
    w.RedNew();
    Prihod_2 p = w.Product();
    p.setNn(1500);
    p.setKol(2);
    w.SetProduct(p);
    w.ZagSheetExit();
  }
  int row(double code) {
    for (int i = 0; i < w.StGBaza().Count(); ++i)
      if (w.BazaItem(i)->b.model() == code) return i;
    return -1;
  }
};

TEST_F(GoodsChoice, PerUnitInputStockControlAndProposedContainers) {
  const int flour = row(1011), sugar = row(1012);
  ASSERT_GE(flour, 0);
  ASSERT_GE(sugar, 0);
  // Per unit of two cakes: 1.5 typed chooses 3; both columns show per unit.
  w.InputByNorm = true;
  w.InBzGrid(7, flour, QStringLiteral("1.5"));
  EXPECT_EQ(w.BazaItem(flour)->KolSel, 3);
  EXPECT_EQ(w.StGBazaAsString(7, flour).toDouble(), 1.5);
  EXPECT_EQ(w.StGBazaAsString(2, flour).toDouble(), 5);
  EXPECT_EQ(w.BazaItem(flour)->CenSel, 2);
  // More than the stock is refused, the old choice kept.
  w.InBzGrid(7, flour, QStringLiteral("6"));
  EXPECT_EQ(w.BazaItem(flour)->KolSel, 3);
  w.InputByNorm = false;
  // Ten of a pack of five: two packs proposed from the two in stock.
  w.InBzGrid(7, sugar, QStringLiteral("10"));
  EXPECT_EQ(w.BazaItem(sugar)->Box1Sel, 2);
  // The chosen goods become the lines; the product's cost follows.
  w.BazaSheetExit();
  ASSERT_EQ(w.StGBody().Count(), 2);
  EXPECT_DOUBLE_EQ(w.Product().cz(), (3 * 2 + 10 * 5) / 2.0);
  // A stored line above the stock is chosen only up to it.
  TNkElem& l = *w.BodyItem(0);
  l.tl.setKol(l.tl.nn() == 1011 ? 50 : 10);
  w.BodySheetExit();
  EXPECT_EQ(w.BazaItem(flour)->KolSel, 10);
}

TEST_F(GoodsChoice, SelectAllSkipsGroupsAndEmptyStockAndTheMarkupRounds) {
  // A code up to 200 is a group row: never edited.
  Baz group;
  group.setModel(150);
  w.StGBaza().AtInsert(0, std::make_unique<TBzElem>(TBzElem::Create05(group, false, 0)));
  w.InBzGrid(7, 0, QStringLiteral("1"));
  EXPECT_EQ(w.BazaItem(0)->KolSel, 0);
  w.StGBaza().AtFree(0);
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(w.MenuSelectAllClick());
  EXPECT_TRUE(w.BazaItem(row(1011))->KeySel);
  EXPECT_EQ(w.BazaItem(row(1012))->KolSel, 20);
  EXPECT_EQ(w.BazaItem(row(1012))->Box1Sel, 2);
  for (double code : {900.0, 1013.0}) {
    if (row(code) >= 0) {
      EXPECT_FALSE(w.BazaItem(row(code))->KeySel) << code;
    }
  }
  // 10 % on the accounting price 1234.56, to tens: 1360.
  saleValues() = TSaleValues{10, 1, 1, false};
  w.saleDialog = [] { return true; };
  w.MenuSaleOnlyClick(row(1012));
  EXPECT_EQ(w.BazaItem(row(1012))->CenSel, 1360);
  EXPECT_EQ(w.BazaItem(row(1011))->CenSel, 2);  // another row: as it was
}

}  // namespace lmw::test
