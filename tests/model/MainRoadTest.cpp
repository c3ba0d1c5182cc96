// The main road of picking goods into a sales invoice: a goods card read
// from a store file becomes a goods item, is chosen with a quantity, price
// and boxes, turns into a document line and sits under an invoice header
// whose totals and texts the journal shows.
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "base/Identity.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/docs/ZagNkl.h"

using namespace lmw;

namespace {

std::vector<Baz> readCards(const QString& path) {
  const QByteArray bytes = test::readFile(path);
  EXPECT_EQ(bytes.size() % Baz::kSize, 0);
  std::vector<Baz> cards(static_cast<size_t>(bytes.size() / Baz::kSize));
  for (size_t i = 0; i < cards.size(); ++i)
    std::memcpy(cards[i].data(), bytes.constData() + i * Baz::kSize, Baz::kSize);
  return cards;
}

}  // namespace

TEST(MainRoad, CardPickedIntoInvoiceUnderHeader) {
  ScopedGlobals g;
  test::ScopedKlients kl;
  kl.add(1001, QStringLiteral("ООО \"Ромашка\", г. Тверь, ул. Советская, дом 1, корпус 2"));
  kl.add(3, QStringLiteral("Склад №3"));

  const std::vector<Baz> cards = readCards(test::fixturePath(QStringLiteral("model/fixtures/baza.dat")));
  ASSERT_EQ(cards.size(), 2u);

  // The goods grid: one item per card.
  std::vector<TBzElem> grid;
  for (size_t i = 0; i < cards.size(); ++i)
    grid.push_back(TBzElem::Create01(cards[i], 0, 0, 0, QString(), 0, 0, 0, 0, 0, 0, static_cast<int32_t>(i)));
  EXPECT_EQ(grid[0].DadezName(), QStringLiteral("Молоко 3,2% 1 л"));
  EXPECT_EQ(grid[0].b.kl(), 500);

  // The operator marks both and types quantities, prices and boxes.
  grid[0].KeySel = true;
  grid[0].KolSel = 3;
  grid[0].CenSel = 150.5;
  grid[0].Box1Sel = 1;
  grid[1].KeySel = true;
  grid[1].KolSel = 2;
  grid[1].CenSel = 90;

  std::vector<TNkElem> lines;
  for (const TBzElem& e : grid)
    if (e.KeySel)
      lines.push_back(TNkElem::Create01(e.b, e.KolSel, e.CenSel, e.Box1Sel, e.Box2Sel, e.Box3Sel, QString()));
  ASSERT_EQ(lines.size(), 2u);

  const Prihod_2& t = lines[0].tl;
  EXPECT_EQ(t.nn(), 1234);
  EXPECT_EQ(t.kol(), 3);  // the chosen quantity, not the stock of the card
  EXPECT_EQ(t.czg(), 150.5);
  EXPECT_EQ(t.sum(), 0);
  EXPECT_EQ(t.cz(), 100);
  EXPECT_EQ(t.cen(), 120);
  EXPECT_EQ(t.kmp(), 12);
  EXPECT_EQ(t.box1(), 1);
  EXPECT_EQ(t.pst(), 1002);
  EXPECT_EQ(t.s(), 5);
  EXPECT_EQ(t.sek(), 2);
  EXPECT_EQ(t.sek_n(), 2);
  EXPECT_EQ(t.dt_r(), 260315);
  EXPECT_EQ(t.name(), QStringLiteral("Молоко 3,2% 1 л"));
  EXPECT_EQ(t.name6(), QStringLiteral("4600000000017"));
  EXPECT_EQ(t.pnds(), 20);
  EXPECT_EQ(t.dat_real(), 46000.0);
  EXPECT_EQ(lines[0].SpecName5(), QStringLiteral("12-7"));
  // The line is recognised as the card's line again.
  EXPECT_TRUE(SameBzTl(grid[0].Identity(), lines[0].Identity()));
  EXPECT_FALSE(SameBzTl(grid[1].Identity(), lines[0].Identity()));

  // The invoice header, with the totals the journal computes from its lines.
  Naklad_1 h;
  h.setN(77);
  h.setD(15);
  h.setM(3);
  h.setG(26);
  h.setKod(1001);
  h.setH(3);
  h.setProv(1);
  h.setPrim(QStringLiteral("срочно"));
  h.setPrim2(QStringLiteral("до обеда"));
  h.setDop_sf_n(501);
  h.setSf_time(46096.0);
  h.setDatR(46097.5);
  double sum = 0, sumZ = 0;
  for (const TNkElem& l : lines) {
    sum += l.tl.kol() * l.tl.czg();
    sumZ += l.tl.kol() * l.tl.cz();
  }
  const TZagNkl z = TZagNkl::CreateNew(h, 4, sum, sumZ, sum - sumZ, NameKl(h.kod(), true), NameKl(h.h(), true));
  EXPECT_DOUBLE_EQ(z.Sum, 631.5);
  EXPECT_DOUBLE_EQ(z.SumZ, 420);
  EXPECT_DOUBLE_EQ(z.SumNac, 211.5);
  EXPECT_EQ(z.Pos, 4);
  EXPECT_EQ(z.StPl, QStringLiteral("ООО \"Ромашка\", г. Тверь, ул. Советская, дом 1, кор"));  // 50 characters
  EXPECT_EQ(z.StSd, QStringLiteral("Склад №3"));
  EXPECT_EQ(z.NewPrim, QStringLiteral("срочно"));
  EXPECT_EQ(z.NewPrim2, QStringLiteral("до обеда"));
  EXPECT_EQ(z.NewProv, 1);
  EXPECT_EQ(z.NewNSF, 501);
  EXPECT_EQ(z.NewDSF, 46096.0);
  EXPECT_EQ(z.NewDatR, 46097.5);
  EXPECT_FALSE(z.FlagEdit);
  EXPECT_EQ(z.GetDocDat(), EncodeDateSafe(15, 3, 26));
  EXPECT_EQ(toQDate(z.GetDocDat()), QDate(2026, 3, 15));

  // Saved and loaded again, the line is the same record.
  const TNkElem back = TNkElem::Create02(lines[0].tl);
  EXPECT_EQ(test::recHex(back.tl), test::recHex(lines[0].tl));
}
