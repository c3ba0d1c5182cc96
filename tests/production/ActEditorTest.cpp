// The act in the editor: the product from the goods picker and from its
// goods card, the cost, the moves to the next and previous act and the
// edit of a posted act.
#include <QJsonArray>

#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "goods/GoodsCardChoice.h"
#include "goods/ListBz.h"
#include "goods/RecPos.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "production/acts/Work.h"

namespace lmw::test {

namespace {

QJsonObject editorAct(int n, bool posted) {
  return QJsonObject{{"n", n}, {"d", 1}, {"m", 3}, {"g", 24}, {"hi", 0}, {"hp", 1}, {"f1", posted ? 1 : 0},
                     {"f2", 1}, {"marker", true}, {"product", QJsonObject{{"nn", 1500}, {"kol", 1}, {"name", "Торт"}}},
                     {"lines", QJsonArray{QJsonObject{{"nn", 1011}, {"kol", 1}, {"cz", 2}, {"name", "Мука"}}}}};
}

}  // namespace

class ActEditor : public ProductionFile {
 protected:
  TWork w{QStringLiteral("FormWork")};
  void SetUp() override {
    ProductionFile::SetUp();
    writeStore(QJsonObject{{"whole", true},
                           {"stock", QJsonArray{card(0, "", 0, 0, {}), card(1011, "Мука", 2, 3, {{"0", 10}})}},
                           {"works", QJsonArray{editorAct(1, true), editorAct(2, false)}}});
  }
  void TearDown() override {
    goods::SetGoodsCardShower(nullptr);
    ProductionFile::TearDown();
  }
};

TEST_F(ActEditor, TheProductKeepsItsQuantityLosesItsPricesAndTakesTheCardsPaddedName) {
  w.RedNew();
  EXPECT_EQ(w.Product().name(), QStringLiteral("Нет наименования"));
  EXPECT_EQ(w.Product().nn(), -1);
  ASSERT_TRUE(w.EdKolProdExit(QStringLiteral("3,5")));
  ASSERT_TRUE(w.EdCenProdExit(QStringLiteral("40")));
  EXPECT_FALSE(w.EdKolProdExit(QStringLiteral("abc")));
  Baz b;
  b.setModel(1500);
  b.setName(QStringLiteral("Торт"));
  b.setP_c(60);
  b.setZ_c(30);
  b.setPs(1002);
  w.chooseProduct = [&b] {
    goods::goodsChoice().ChosenBaz = b;
    return true;
  };
  w.BitBtnProdClick();
  EXPECT_EQ(w.Product().nn(), 1500);
  EXPECT_EQ(w.Product().kol(), 3.5);
  EXPECT_EQ(w.Product().cen(), 0);
  EXPECT_EQ(w.Product().cz(), 0);
  EXPECT_EQ(w.Texts.LabProd, QStringLiteral("Торт"));
  // No lines and no quantity: no cost.
  w.EdKolProdExit(QStringLiteral("0"));
  w.ProductCost();
  EXPECT_EQ(w.Product().cz(), 0);

  // The goods card confirms a name of four letters: padded to 120 with "_".
  goods::SetGoodsCardShower([](goods::GoodsCardKind, bool) {
    TRecPos& r = goods::RecPos();
    r.name = QStringLiteral("Хлеб");
    r.KolSel = 2;
    r.p_c = 25;
    return 1;
  });
  ASSERT_TRUE(w.SBEditClick());
  EXPECT_EQ(w.Product().name(), QStringLiteral("Хлеб") + QString(116, QLatin1Char('_')));
  EXPECT_EQ(w.Product().kol(), 2);
  EXPECT_EQ(w.Product().cen(), 25);
}

TEST_F(ActEditor, NextAndPreviousWaitForAnUnsavedActWithLinesAndAPostedActIsEditedAsACopy) {
  w.Find(3, 2);
  ASSERT_EQ(w.zw.n(), 2);
  w.Find(2, 0);
  EXPECT_EQ(w.zw.n(), 1);
  EXPECT_TRUE(w.zw.f1());
  // StopEdit refuses the edit of a posted act.
  globals().StopEdit = true;
  w.Red();
  EXPECT_TRUE(said(QStringLiteral("Редактирование неотмененных документов запрещено.")));
  EXPECT_TRUE(w.zw.f1());
  // Without it, after Yes, an unposted and unsaved copy under the number.
  globals().StopEdit = false;
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.Red();
  EXPECT_FALSE(w.zw.f1());
  EXPECT_FALSE(w.zw.f2());
  EXPECT_EQ(w.zw.n(), 1);
  EXPECT_TRUE(boxes.rec.journal.back().text.startsWith(QStringLiteral("По данному приемо-сдаточному акту")));
  // Unsaved with lines: next does nothing; without lines it moves.
  w.Find(1, 0);
  EXPECT_EQ(w.zw.n(), 1);
  w.StGBody().FreeAll();
  w.Find(1, 0);
  EXPECT_EQ(w.zw.n(), 2);
}

}  // namespace lmw::test
