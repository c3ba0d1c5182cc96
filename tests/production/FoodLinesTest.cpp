// The lines of an invoice by recipe: a product expanded into its raw
// materials by the newest saved norm, batch by batch from the goods list,
// and given back when it cannot be made or is removed.
#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "base/NumberText.h"
#include "model/goods/BzElem.h"
#include "production/recipes/FoodLines.h"

namespace lmw::test {

namespace {

QJsonObject line(double nn, double kol, const char* name) {
  return QJsonObject{{"nn", nn}, {"kol", kol}, {"name", QString::fromUtf8(name)}};
}

QJsonObject recipe(int n, double product, bool saved, const QJsonArray& lines) {
  return QJsonObject{{"n", n},          {"d", 1},       {"m", 3},
                     {"g", 24},         {"f2", saved ? 1 : 0}, {"f3", 1},
                     {"marker", true},  {"product", QJsonObject{{"nn", product}, {"name", "Торт"}}},
                     {"lines", lines}};
}

class FoodLinesTest : public ProductionFile {
 protected:
  TStGCollect baza, body;
  TFoodLines lines{baza, body};

  void SetUp() override {
    ProductionFile::SetUp();
    body.BindCompare<TNkElem>(CompareFoodLines);
    // Per cake: 1.5 of flour and 0.5 of sugar by the newest saved norm; an
    // older norm and a newer unsaved one ask for other amounts.
    writeStore(QJsonObject{
        {"norms", QJsonArray{recipe(1, 1500, true, {line(1011, 9, "Мука")}),
                             recipe(2, 1500, true, {line(1011, 1.5, "Мука"), line(1012, 0.5, "Сахар___")}),
                             recipe(3, 1500, false, {line(1011, 7, "Мука")}), recipe(-4, 1500, true, {})}}});
    batch(1500, "Торт", 0, 30);
    batch(1011, "Мука", 4, 2);
    batch(1011, "Мука", 10, 2.5);
    batch(1012, "Сахар___", 1.5, 3);
    batch(1600, "Пирог", 0, 40);
  }
  void batch(double code, const char* name, double kl, double zc) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setName(QString::fromUtf8(name));
    e->b.setKl(kl);
    e->b.setZ_c(zc);
    e->b.setP_c(zc + 1);
    e->b.setUk(baza.Count() * 10);  // each batch its own block
    baza.AtInsert(baza.Count(), std::move(e));
  }
  std::vector<double> stock() const {
    std::vector<double> s;
    for (int i = 1; i <= 3; ++i) s.push_back(baza.As<TBzElem>(i)->b.kl());
    return s;
  }
  const Prihod_2& at(int i) const { return body.As<TNkElem>(i)->tl; }
};

TEST_F(FoodLinesTest, AProductTakesItsRawMaterialsBatchByBatchAndAShortOneUndoesEverything) {
  // Four cakes: flour 6 from batches of 4 and 10, but sugar 2 of 1.5.
  EXPECT_FALSE(lines.AddFood(1500, 100, 4));
  ASSERT_EQ(boxes.rec.journal.size(), 1u);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Ошибка ! Недостаточно сырья для изготовления продукции."));
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("1012  Сахар  ") + FmtKolType(4, 2, QStringLiteral("f"), 0.5));
  EXPECT_EQ(body.Count(), 0);
  EXPECT_EQ(stock(), (std::vector<double>{4, 10, 1.5}));

  // Three cakes: flour 4.5 empties the first batch and takes 0.5 of the second.
  ASSERT_TRUE(lines.AddFood(1500, 100, 3)) << boxes.rec.journal.back().text.toStdString();
  ASSERT_EQ(body.Count(), 4);
  EXPECT_TRUE(IsFoodStr(at(0)));
  EXPECT_EQ(at(0).kol(), 3);
  EXPECT_EQ(at(0).czg(), 100);
  const struct {
    double nn, kol, czg;
  } want[] = {{1011, 4, 2}, {1011, 0.5, 2.5}, {1012, 1.5, 3}};
  // The raw materials by name (two lines of one name in either order).
  EXPECT_EQ(at(3).nn(), 1012);
  for (const auto& w : want) {
    int found = 0;
    for (int i = 1; i < 4; ++i)
      if (at(i).nn() == w.nn && at(i).kol() == w.kol && at(i).czg() == w.czg && at(i).tvUID() == 1500 &&
          !IsFoodStr(at(i)))
        ++found;
    EXPECT_EQ(found, 1) << w.nn << " " << w.kol;
  }
  EXPECT_EQ(stock(), (std::vector<double>{0, 9.5, 0}));
}

TEST_F(FoodLinesTest, QuantityChangesRemovalAndProductsWithoutANormOrABatch) {
  ASSERT_TRUE(lines.AddFood(1500, 100, 2));  // flour 3, sugar 1
  EXPECT_EQ(stock(), (std::vector<double>{1, 10, 0.5}));
  EXPECT_FALSE(lines.AddFood(1500, 100, 1));  // already in the document
  ASSERT_TRUE(lines.AddFood(1600, 40, 2));    // no norm: the product line alone
  EXPECT_FALSE(lines.AddFood(1700, 5, 1));    // no batch of it
  EXPECT_EQ(body.Count(), 4);
  EXPECT_DOUBLE_EQ(lines.SumFood(), 280);
  const size_t told = boxes.rec.journal.size();

  // Five cakes need sugar 2.5: the operator is told and the two come back.
  lines.SetFoodKol(1500, 5);
  EXPECT_EQ(boxes.rec.journal.size(), told + 1);
  EXPECT_EQ(body.Count(), 4);
  EXPECT_EQ(at(0).kol(), 2);
  EXPECT_EQ(stock(), (std::vector<double>{1, 10, 0.5}));

  // Nought: the cake and its raw materials leave; the stock is whole again.
  lines.SetFoodKol(1500, 0);
  ASSERT_EQ(body.Count(), 1);
  EXPECT_EQ(at(0).nn(), 1600);
  EXPECT_EQ(stock(), (std::vector<double>{4, 10, 1.5}));

  // Expanded again against a goods list that lost its sugar: the cake drops out.
  ASSERT_TRUE(lines.AddFood(1500, 100, 1));
  baza.As<TBzElem>(3)->b.setKl(0);
  for (int i = 1; i <= 2; ++i) baza.As<TBzElem>(i)->b.setKl(i == 1 ? 4 : 10);
  lines.RefBaza();
  ASSERT_EQ(body.Count(), 1);
  EXPECT_EQ(at(0).nn(), 1600);
}

}  // namespace
}  // namespace lmw::test
