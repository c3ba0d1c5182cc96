// The buffer, the choice rule and the arithmetic of the goods cards.
#include <gtest/gtest.h>

#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "goods/GoodsCardCalc.h"
#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// Gives a test an empty card buffer and leaves neither buffer nor shower behind. The member keep
// is destroyed after the destructor body, so both resets run while it still exists.
struct CardState {
  ScopedGlobals keep;
  CardState() { ResetGoodsCardState(); }
  ~CardState() {
    ResetGoodsCardState();
    SetGoodsCardShower({});
  }
};

}  // namespace

TEST(GoodsCardBuffer, ANewItemStartsFromTheDefaultsAndNothingOfThePreviousCard) {
  CardState s;
  globals().DefName3 = "Россия";
  globals().DefNDS = 20;
  globals().DefNSP = 5;
  // RecPos() returns the one shared buffer, so this reference also sees what InitNewPos writes.
  // The values set below play the previous card, and none of them may survive.
  TRecPos& r = RecPos();
  r.cbut = 12.5;
  r.dsert = 45000;
  r.vol = 3;
  r.name2 = "старое";
  InitNewPos();
  EXPECT_EQ(r.nn, 0);
  // An empty name is a single blank here, whereas name2 is really empty.
  EXPECT_EQ(r.name, " ");
  EXPECT_EQ(r.name2, "");
  EXPECT_EQ(r.name3, "Россия");
  EXPECT_EQ(r.mip, 1);
  EXPECT_EQ(r.s, 1);
  EXPECT_EQ(r.sek, 1);
  EXPECT_EQ(r.pnds, 20);
  EXPECT_EQ(r.pnsp, 5);
  // Two markers for "no date" are in use: dat_r and dt_pr take the packed one, dat_real and dsert
  // the other. They are not interchangeable.
  EXPECT_EQ(r.dat_r, EmptyPackDate);
  EXPECT_EQ(r.dt_pr, EmptyPackDate);
  EXPECT_EQ(r.dat_real, EmptyDate);
  EXPECT_EQ(r.mip61, 1);
  EXPECT_EQ(r.size_code, 1);
  EXPECT_EQ(r.cbut, 0);
  EXPECT_EQ(r.dsert, EmptyDate);
  EXPECT_EQ(r.vol, 0);
  // With this setting on, the default of sek changes from 1 to 10.
  globals().UseOptCen = true;
  InitNewPos();
  EXPECT_EQ(r.sek, 10);
}

TEST(GoodsCardBuffer, AGoodsElementFillsTheBufferWithItsSelection) {
  CardState s;
  TBzElem e;
  e.b.setModel(1234);
  e.b.setName("Молоко");
  // Texts of exactly 20 and 30 characters, to show that neither loses its last character on the
  // way.
  e.b.setName51(QString(20, 'x'));
  e.b.setName61(QString(30, 'y'));
  e.b.setSnac(3, 7.5);
  e.b.setSnac2(7, 2);
  e.b.setDt_pr(240315);
  e.b.setCbut(4.25);
  // The selected quantities sit in the element itself and not in its record b, so they have to be
  // copied separately.
  e.KolSel = 3;
  e.Box2Sel = 4;
  BzElemToNewPos(e);
  const TRecPos& r = RecPos();
  EXPECT_EQ(r.nn, 1234);
  EXPECT_TRUE(r.name.startsWith("Молоко"));
  EXPECT_EQ(r.name51, QString(20, 'x'));
  EXPECT_EQ(r.name61, QString(30, 'y'));
  EXPECT_EQ(r.StNac[3], 7.5);
  EXPECT_EQ(r.StNac2[7], 2);
  EXPECT_EQ(r.dt_pr, 240315);
  EXPECT_EQ(r.cbut, 4.25);
  EXPECT_EQ(r.KolSel, 3);
  EXPECT_EQ(r.Box2Sel, 4);
}

// Settings combinations: the cards shown in order, and the result of the
// last one is what the caller gets.
TEST(GoodsCardChoice, TheTenConditionsInOrderAndTheLastResultCounts) {
  using K = GoodsCardKind;
  // One combination of settings: set switches them on, shown is the expected order of cards,
  // answers holds one reply per card (1 accepted, 2 cancelled) and result is what the caller must
  // get. Replies of 2 then 1 give 1, so a cancelled card neither stops the sequence nor decides
  // it.
  struct Case {
    const char* what;
    std::function<void(Globals&)> set;
    GoodsCardCaller caller;
    std::vector<K> shown;
    std::vector<int> answers;
    int result;
  };
  const std::vector<Case> cases = {
      {"none", [](Globals&) {}, GoodsCardCaller::Document, {K::NewPos}, {1}, 1},
      {"none, cancelled", [](Globals&) {}, GoodsCardCaller::Document, {K::NewPos}, {2}, 2},
      {"DopNal+OptCen", [](Globals& g) { g.UseDopNal = g.UseOptCen = true; }, GoodsCardCaller::Document,
       {K::DopNal, K::DopCen}, {2, 1}, 1},
      {"DopNal+OptCen, second cancelled", [](Globals& g) { g.UseDopNal = g.UseOptCen = true; },
       GoodsCardCaller::Document, {K::DopNal, K::DopCen}, {1, 2}, 2},
      {"all ten",
       [](Globals& g) {
         // Nine switches and the customer code below make ten conditions, each adding its card.
         // NewPos is missing from that list because it appears only when no condition holds.
         g.UseDopNal = g.UseOptCen = g.FlagUseFastOpt = g.OptDivSC = g.FlagUseMaxSale = g.FlagUseVarCen = true;
         g.VideoAddCen = g.FlagUseUkrPr = g.OptUseComplect = true;
         // This code adds ST07 for a document only; for production it is ignored and the plain
         // NewPos card is shown.
         g.ConfigCode = "Kolvet";
       },
       GoodsCardCaller::Document,
       {K::DopNal, K::DopCen, K::FO, K::SC, K::ST01, K::ST02, K::ST03, K::ST05, K::ST06, K::ST07},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, 2},
      {"production leaves out Kolvet", [](Globals& g) { g.ConfigCode = "Kolvet"; }, GoodsCardCaller::Production,
       {K::NewPos}, {1}, 1},
      {"Kolvet", [](Globals& g) { g.ConfigCode = "Kolvet"; }, GoodsCardCaller::Document, {K::ST07}, {1}, 1},
      {"VarCen+UkrPr", [](Globals& g) { g.FlagUseVarCen = g.FlagUseUkrPr = true; }, GoodsCardCaller::Document,
       {K::ST02, K::ST05}, {1, 1}, 1},
  };
  for (const Case& c : cases) {
    // A new state for each case, so switches set by one do not add cards to the next.
    CardState s;
    c.set(globals());
    std::vector<K> shown;
    std::vector<bool> kol;
    size_t next = 0;
    // Takes the place of the real windows: notes each card and returns the next prepared answer.
    // Once the answers run out it returns 2, so an unexpected extra card also changes the result.
    SetGoodsCardShower([&](K k, bool withKol) {
      shown.push_back(k);
      kol.push_back(withKol);
      return next < c.answers.size() ? c.answers[next++] : 2;
    });
    EXPECT_EQ(ShowGoodsCard(false, c.caller), c.result) << c.what;
    EXPECT_EQ(shown, c.shown) << c.what;
    for (bool k : kol) EXPECT_FALSE(k) << c.what;
  }
  CardState s;
  std::vector<K> shown;
  SetGoodsCardShower([&](K k, bool withKol) {
    shown.push_back(k);
    EXPECT_FALSE(withKol);
    return 1;
  });
  // In place, the ST02 card is shown although no setting asks for it.
  EXPECT_EQ(ShowGoodsCardInPlace(), 1);
  EXPECT_EQ(shown, std::vector<K>{K::ST02});
  SetGoodsCardShower({});
  // With no shower installed the result is 2, the same as for a cancelled card.
  EXPECT_EQ(ShowGoodsCard(true), 2);
}

TEST(GoodsCardCalc, TheArithmeticOfTheCards) {
  CardState s;
  struct Case {
    const char* what;
    double got, want;
  };
  const HryvniaResult whole = HryvniaRecalc(10, 1.2, 2.5, true, 2);
  // 10.33 x 2.5 = 25.825 is rounded to 25.83 first, and the accounting price follows from the
  // rounded value: 25.83 x 1.2 = 30.996, so 31.00.
  const HryvniaResult kop = HryvniaRecalc(10.33, 1.2, 2.5, false, 2);
  const HryvniaResult norate = HryvniaRecalc(10.33, 1, 1, false, 2);
  double p = 0;
  int32_t rnd = 2;
  // p and rnd are both input and output: the percent is rounded to two decimals, and list item 1
  // turns the rounding from 2 into -1.
  ReadSetAutoProc("12.345", 1, p, rnd);
  // The rounding shows in the numbers: 10.33 plus 12% is 11.5696 and gives 11.60, but plus 3% is
  // 10.6399 and gives 10.64. Rounding -1 means tens, so 99 plus 25% is 123.75 and gives 120. A
  // positive policy derives the accounting price from the purchase price (50 to 60), a negative
  // one the purchase price from the accounting price (60 to 48).
  const Case cases[] = {
      {"% 10.00 x 12.1", StdMarkupPrice(10, 12.1), 11.20},
      {"% 10.33 x 12", StdMarkupPrice(10.33, 12), 11.60},
      {"% 10.33 x 3", StdMarkupPrice(10.33, 3), 10.64},
      {"F11 100 at 25", *MarkupPrice(100, 25, 2), 125.00},
      {"F11 99 at 25 to tens", *MarkupPrice(99, 25, -1), 120},
      {"recalc once", RecalcPrice(100, 10), 110.00},
      {"recalc twice", RecalcPrice(RecalcPrice(100, 10), 10), 121.00},
      {"0% after 10% with 0 decimals", *OptPrice(123.45, 10, 0), 136.00},
      {"policy 20", *ApplyPolicy(20, 50, 0).accounting, 60.00},
      {"policy -20", *ApplyPolicy(-20, 0, 60).purchase, 48.00},
      {"hryvnia whole purchase", whole.purchase, 25},
      {"hryvnia whole accounting", whole.accounting, 30},
      {"hryvnia purchase", kop.purchase, 25.83},
      {"hryvnia accounting", kop.accounting, 31.00},
      {"no rate stored", norate.purchase, 10.33},
      {"percent 12.345", p, 12.35},
      {"rounding item 1", static_cast<double>(rnd), -1},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-6) << c.what;  // stored as 6-byte reals
  // A zero percent, or one as small as 0.000001, gives no price at all instead of the unchanged
  // one. Callers must test the result before reading it.
  EXPECT_FALSE(MarkupPrice(100, 0, 2));
  EXPECT_FALSE(OptPrice(100, 0.000001, 2));
  EXPECT_FALSE(ApplyPolicy(0, 50, 60).accounting || ApplyPolicy(0, 50, 60).purchase);
  // Letters keep the percent and the rounding, whatever item was chosen.
  ReadSetAutoProc("abc", 4, p, rnd);
  EXPECT_NEAR(p, 12.35, 1e-6);
  EXPECT_EQ(rnd, -1);
  double p3 = 1;
  ReadSetAutoProc3("x", p3);
  EXPECT_EQ(p3, 1);
  EXPECT_EQ(ProcCaption(25), "25%");
  EXPECT_EQ(ProcCaption(12.5), "12.5%");
  EXPECT_EQ(LeadingNumber("12 Напитки"), 12);
  EXPECT_EQ(LeadingNumber("300 Разное"), 300);
  // Without leading digits there is no number, which differs from a group numbered 0.
  EXPECT_FALSE(LeadingNumber("Напитки"));
  EXPECT_FALSE(CardStrToDate("31.02.24"));
  EXPECT_EQ(CardDateText(*CardStrToDate("01.01.00")), "01.01.00");
}
