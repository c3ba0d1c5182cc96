// The stock change of an invoice by recipe: the raw materials leave the
// account and come back on cancelling; the finished product's own stock
// never moves.
#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "production/recipes/FoodPost.h"
#include "store/StockMover.h"
#include "store/TypedFile.h"

namespace lmw::test {

namespace {

// Builds a three-line invoice body in memory, posts it through MoveFoodStock and a StockMover, and
// reads the balances back with oracle(). Both steps work on one store, so the second starts from
// what the first left and their order matters.
class FoodPost : public ProductionFile {};

TEST_F(FoodPost, OnlyTheRawMaterialsLeaveTheAccountAndComeBack) {
  writeStore(QJsonObject{{"stock", QJsonArray{card(0, "", 0, 0, {}), card(1500, "Торт", 20, 30, {{"0", 2}}),
                                              card(1011, "Мука", 2, 3, {{"0", 10}, {"1", 4}}),
                                              card(1012, "Сахар", 3, 4, {{"0", 1}})}}});
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  // Records follow the order of the stock array: 1 to 3 are cake, flour and sugar, after the blank
  // card 0.
  const Baz cake = baza.read(1), flour = baza.read(2), sugar = baza.read(3);
  baza.close();
  TStGCollect body;
  const struct {
    const Baz& card;
    double kol;
  } rows[] = {{cake, 3}, {flour, 4.5}, {sugar, 1}};
  for (const auto& r : rows) {
    auto e = std::make_unique<TNkElem>(TNkElem::Create01(r.card, r.kol, r.card.z_c(), QString()));
    // All three lines carry the cake's code 1500, the cake's own line included.
    e->tl.setTvUID(1500);
    body.AtInsert(body.Count(), std::move(e));
  }
  // Code 1 takes 4.5 of the 10 flour in account 0, leaving 5.5, and code 0 returns it. Account 1
  // keeps its 4.
  const struct {
    int kod;
    double cake, flour0, flour1, sugar;
  } steps[] = {{1, 2, 5.5, 4, 0}, {0, 2, 10, 4, 1}};
  for (const auto& s : steps) {
    {
      StockMover m;
      MoveFoodStock(m, 0, body, s.kod);
      m.commit(8, 1);
    }
    const QJsonObject o = oracle();
    EXPECT_EQ(stockOf(o, 1, 0), s.cake) << s.kod;
    EXPECT_EQ(stockOf(o, 2, 0), s.flour0) << s.kod;
    EXPECT_EQ(stockOf(o, 2, 1), s.flour1) << s.kod;
    EXPECT_EQ(stockOf(o, 3, 0), s.sugar) << s.kod;
  }
}

}  // namespace
}  // namespace lmw::test
