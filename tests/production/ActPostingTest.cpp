// The acceptance act on a data folder of the shared fixture: raw materials
// chosen by a norm over three batches, saved and posted, the posting undone
// and refused once the product was partly sold; every figure read back by
// production.py.
#include <QJsonArray>

#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "production/acts/Work.h"
#include "production/acts/WorkNorms.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::test {

namespace {

// Flour in three batches of 4, 4 and 10 on account 0, sugar 5; a norm of
// the cake: 3 of flour per unit.
QJsonObject bakery() {
  QJsonArray stock{card(0, "", 0, 0, {}),
                   card(1011, "Мука", 2, 3, {{"0", 4}}),
                   card(1011, "Мука", 2.5, 3, {{"0", 4}}),
                   card(1011, "Мука", 3, 3, {{"0", 10}}),
                   card(1012, "Сахар", 5, 6, {{"0", 5}})};
  QJsonObject flour{{"nn", 1011}, {"kol", 3}, {"name", "Мука"}};
  QJsonArray norms{QJsonObject{{"n", 1}, {"d", 1}, {"m", 3}, {"g", 24}, {"f2", 1}, {"f3", 1}, {"marker", true},
                               {"product", QJsonObject{{"nn", 1500}, {"name", "Торт"}}},
                               {"lines", QJsonArray{flour}}}};
  return QJsonObject{{"whole", true}, {"stock", stock}, {"opening", stock}, {"norms", norms}, {"works", QJsonArray{}}};
}

}  // namespace

class ActPosting : public ProductionFile {
 protected:
  void SetUp() override {
    ProductionFile::SetUp();
    writeStore(bakery());
  }
  // A new act of 2 cakes from account 0 to 1, its flour by the norm at 1.5.
  void typeAct(TWork& w) {
    w.RedNew();
    EXPECT_EQ(w.zw.hi(), 0);
    EXPECT_EQ(w.zw.hp(), 1);
    Prihod_2 p = w.Product();
    p.setNn(1500);
    p.setName(QStringLiteral("Торт"));
    p.setPst(1002);
    p.setCen(50);
    w.SetProduct(p);
    ASSERT_TRUE(w.EdKolProdExit(QStringLiteral("2")));
    w.ZagSheetExit();
    ASSERT_EQ(w.StGBaza().Count(), 4);
    w.pickNorm = [](double nn, const QString&) {
      const std::vector<TZagNorm> v = NormsForProduct(nn);
      return v.empty() ? TNormChoice{} : TNormChoice{v.front().Rec.n(), v.front().Pos};
    };
    w.askCoefficient = [](double& k) {
      k = 1.5;
      return true;
    };
    w.MenuSetNormClick();
    w.BazaSheetExit();
  }
};

// A product taken in at an accounting price of 0 is posted only when the
// operator confirms it; declined, the act stays unposted and nothing moves.
TEST_F(ActPosting, AProductAtAPriceOfZeroAsksBeforeTheActMovesStock) {
  TWork w(QStringLiteral("FormWork"));
  typeAct(w);
  ASSERT_TRUE(w.EdCenProdExit(QStringLiteral("0")));
  w.SaveClick();
  ASSERT_TRUE(w.zw.f2());
  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::No);
  w.WorkClick();
  EXPECT_FALSE(w.zw.f1());
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Учетная цена сданной продукции"))) << boxes.rec.journal[0].text.toStdString();
  EXPECT_TRUE(oracle()["acts"].toArray()[0].toObject()["f1"].toInt() == 0);
  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.WorkClick();
  EXPECT_TRUE(w.zw.f1());  // at a price the act posts without a question (the test below)
}

TEST_F(ActPosting, ANormOverThreeBatchesIsSavedPostedAndItsUndoRefusedOnceTheProductWasSold) {
  TWork w(QStringLiteral("FormWork"));
  typeAct(w);
  // The need of 3 x 2 x 1.5 = 9 takes 4, 4 and 1 in list order.
  std::vector<double> chosen;
  for (int i = 0; i < w.StGBaza().Count(); ++i)
    if (w.BazaItem(i)->b.model() == 1011) chosen.push_back(w.BazaItem(i)->KolSel);
  EXPECT_EQ(chosen, (std::vector<double>{4, 4, 1}));
  ASSERT_EQ(w.StGBody().Count(), 3);
  w.SaveClick();
  ASSERT_TRUE(w.zw.f2());
  w.WorkClick();
  EXPECT_TRUE(w.zw.f1());
  EXPECT_TRUE(said(QStringLiteral("Сделана приемо-сдача товара.")));

  QJsonObject o = oracle();
  const QJsonArray acts = o["acts"].toArray();
  ASSERT_EQ(acts.size(), 1);
  const QJsonObject a = acts[0].toObject();
  EXPECT_EQ(a["n"].toInt(), 1);
  EXPECT_EQ(a["f1"].toInt(), 1);
  EXPECT_EQ(a["f2"].toInt(), 1);
  EXPECT_EQ(a["bp"].toInt(), 0);
  EXPECT_EQ(a["marker"].toObject()["name"].toString(), QStringLiteral("W-NUL"));
  EXPECT_EQ(a["marker"].toObject()["nn"].toDouble(), -1);
  EXPECT_EQ(a["lines"].toArray().size(), 3);
  // The product's cost: (4 x 2 + 4 x 2.5 + 1 x 3) / 2.
  EXPECT_DOUBLE_EQ(a["product"].toObject()["cz"].toDouble(), 10.5);
  // Raw materials off account 0; the product, unknown before, got a card
  // with a block of KSMax + 1 stock records at the end, 2 on account 1.
  const QJsonArray st = o["stock"].toArray();
  ASSERT_EQ(st.size(), 6);
  EXPECT_EQ(stockOf(o, 1, 0), 0);
  EXPECT_EQ(stockOf(o, 2, 0), 0);
  EXPECT_EQ(stockOf(o, 3, 0), 9);
  EXPECT_EQ(stockOf(o, 4, 0), 5);
  EXPECT_EQ(st[5].toObject()["model"].toDouble(), 1500);
  EXPECT_EQ(st[5].toObject()["cells"].toInt(), globals().KSMax + 1);
  EXPECT_EQ(stockOf(o, 5, 1), 2);
  // The stock check finds the store as the documents leave it.
  EXPECT_EQ(differing(), 0);

  // One cake sold from account 1: the undo would leave -1, and is refused.
  {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    const int32_t uk = baza.read(5).uk();
    Kcc k = kcc.read(uk + 1);
    k.setKol(1);
    kcc.write(uk + 1, k);
    baza.close();
    kcc.close();
  }
  EXPECT_EQ(differing(), 1);  // the sale by hand: the check sees it
  boxes.rec.clear();
  w.WorkClick();
  EXPECT_TRUE(w.zw.f1());
  EXPECT_TRUE(w.ErrorList.contains(QStringLiteral("------------  Сданная продукция")));
  EXPECT_TRUE(w.ErrorList.contains(QStringLiteral("* Недостаточне количество товара на учетном счете !")));
  EXPECT_TRUE(said(QStringLiteral("В приемо-сдаточном акте ошибки.")));
  o = oracle();
  EXPECT_EQ(stockOf(o, 3, 0), 9);
  EXPECT_EQ(o["acts"].toArray()[0].toObject()["f1"].toInt(), 1);

  // With the cake back the undo goes through: the stock as before.
  {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    const int32_t uk = baza.read(5).uk();
    Kcc k = kcc.read(uk + 1);
    k.setKol(2);
    kcc.write(uk + 1, k);
    baza.close();
    kcc.close();
  }
  boxes.rec.clear();
  w.WorkClick();
  EXPECT_FALSE(w.zw.f1());
  EXPECT_TRUE(said(QStringLiteral("Приемо-сдача товара отменена.")));
  o = oracle();
  EXPECT_EQ(stockOf(o, 1, 0), 4);
  EXPECT_EQ(stockOf(o, 2, 0), 4);
  EXPECT_EQ(stockOf(o, 3, 0), 10);
  EXPECT_EQ(stockOf(o, 5, 1), 0);
  EXPECT_EQ(o["acts"].toArray()[0].toObject()["f1"].toInt(), 0);
  EXPECT_EQ(differing(), 0);
}

}  // namespace lmw::test
