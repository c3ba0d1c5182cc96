/*
 * Checks splitting a quantity into whole packs and a rest, the texts made from such a split,
 * comparisons with a tolerance, a markup check, and the life of the shared row buffers. The pack
 * tests run tables of inputs and expected results, printing the inputs on failure where the text
 * alone would not show them. The buffer tests work on state reached through global accessors, so
 * each one empties or frees what it filled.
 */
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "base/Packs.h"
#include "base/SharedBuffers.h"

using namespace lmw;

TEST(Packs, SplitIntoPacksAndRest) {
  const struct {
    double kol, pack, packs, rest;
  } cases[] = {
      {25, 12, 2, 1},    {24, 12, 2, 0},   {-25, 12, -2, -1}, {25, 0, 25, 0},   {25, 1e-13, 25, 0},
      {2.5, 12, 0, 2.5}, {0.3, 0.1, 3, 0}, {0.7, 0.1, 7, 0},  {25, -12, -2, 1}, {0, 12, 0, 0},
  };
  for (const auto& c : cases) {
    // No row expects -1 packs, so a call that left packs unwritten would fail.
    double packs = -1, rest = -1;
    // The split truncates toward zero and the rest keeps the sign of the quantity: 25 by -12 gives
    // -2 and 1, as -2 * -12 + 1 = 25. In doubles 0.3 / 0.1 falls just under 3, so plain truncation
    // would give 2 packs.
    SplitPacks(c.kol, c.pack, packs, rest);
    EXPECT_EQ(packs, c.packs) << c.kol << " / " << c.pack;
    EXPECT_NEAR(rest, c.rest, 1e-12) << c.kol << " / " << c.pack;
  }
}

TEST(Packs, TextForms) {
  ScopedGlobals g;
  const struct {
    QString got;
    const char* want;
  } cases[] = {
      {KolToStrBox(25, 12), " 2/ 1"},
      {KolToStrBox(24, 12), " 2/ 0"},
      {KolToStrBox(2.5, 12), "2.500"},
      {KolToStrBox(25, 0), "25/ 0"},
      {KolToStrBox(-25, 12), "-2/-1"},
      {KolToStrBoxX(25, 12), "2x12+1"},
      {KolToStrBoxX(24, 12), "2x12"},
      {KolToStrBoxX(25, 0), "25x0"},
      {KolToStrBoxX(-25, 12), "-2x12+-1"},
      {KolToStrBoxX(2.5, 12), "0x12+2.500"},
      {KolToStrBoxX(30, 2.5), "12x2.500"},
      {KolToStrBoxEx(25, 12), "2/12 1"},
      {KolToStrBoxEx(24, 12), "2/12"},
      {KolToStrBoxEx(25, 0), "25/0"},
      {KolToStrBoxEx(-25, 12), "-2/12 -1"},
      {KolToStrBoxEx(2.5, 12), "2.500"},
      {KolToStrBoxSl(25, 12), " 2 /  1"},
      {KolToStrBoxSl(-25, 12), "-2 / -1"},
      {KolToStrBoxSl(2.5, 12), " 0 / 2.5"},
      {KolToStrBoxExW(6, 25, 12), "2/12 1"},
      {KolToStrBoxExW(4, 25, 12), "2/12"},  // cut to the column
      {KolToStrBoxExW(8, 24, 12), "2/12    "},
      {KolToStrBoxExW(-8, 24, 12), "    2/12"},
      {KolToStrBoxExW(-2, 25, 12), "2/12 1"},  // never cut
      {KolToStrBoxExW(0, 25, 12), ""},
      {KolToStrBoxSlW(9, 25, 12), " 2 /  1  "},
      {KolToStrBoxSlW(-9, 25, 12), "   2 /  1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.want));
  // The table's strings were built before this change, so only the call below sees the comma.
  globals().DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(KolToStrBox(2.5, 12), QStringLiteral("2,500"));
}

TEST(Packs, TolerantComparisons) {
  // The difference, 0.004, is what counts: rounding each sum to two places first would give 10.00
  // and 10.01.
  EXPECT_TRUE(SameSum(10.004, 10.008));
  EXPECT_FALSE(SameSum(10.00, 10.01));
  EXPECT_TRUE(SameSum(-5, -5.004));
  EXPECT_TRUE(IsZeroKol(0.000009));
  EXPECT_TRUE(IsZeroKol(-0.000009));
  EXPECT_FALSE(IsZeroKol(0.00002));
  EXPECT_TRUE(SameReal(1, 1.05, 0.1));
  EXPECT_FALSE(SameReal(1, 1.2, 0.1));
  // A zero tolerance still allows a tiny gap. At 1e9 a gap of 5e-4 is 5e-13 of the value and
  // passes, while 5e-3 is 5e-12 and does not.
  EXPECT_TRUE(SameReal(0, 5e-13, 0));
  EXPECT_FALSE(SameReal(0, 5e-12, 0));
  EXPECT_TRUE(SameReal(1e9, 1e9 + 5e-4, 0));  // relative for large values
  EXPECT_FALSE(SameReal(1e9, 1e9 + 5e-3, 0));
}

TEST(Packs, MarkupCheck) {
  const struct {
    double p1, p2, proc;
    int want;
  } cases[] = {
      {100, 120, 20, 0}, {100, 121, 20, 1}, {80, 100, -20, 0},
      {80, 101, -20, 1}, {5, 7, 0, 0},      {33.33, 40, 20, 0},  // within half a kopeck
  };
  // 33.33 plus 20% is 39.996, which 40 matches; with a zero percent, 5 and 7 pass too.
  for (const auto& c : cases)
    EXPECT_EQ(TestProcNac(c.p1, c.p2, c.proc), c.want) << c.p1 << " " << c.p2 << " " << c.proc;
}

namespace {
// Counts live rows through a pointer, so the counter must outlive every row.
struct CountedRow : TListObject {
  explicit CountedRow(int* alive) : alive_(alive) { ++*alive_; }
  ~CountedRow() override { --*alive_; }
  int* alive_;
};
}  // namespace

TEST(SharedBuffers, ClearFreesTheObjectsAndFreeTheList) {
  int alive = 0;
  CreateMainFObjList();
  ASSERT_NE(MainFObjList(), nullptr);
  MainFObjList()->Add(std::make_unique<CountedRow>(&alive));
  MainFObjList()->Add(nullptr);  // empty entries are skipped
  MainFObjList()->Add(std::make_unique<CountedRow>(&alive));
  EXPECT_EQ(alive, 2);
  ClearMainFObjList();
  EXPECT_EQ(alive, 0);
  ASSERT_NE(MainFObjList(), nullptr);  // kept for reuse
  EXPECT_EQ(MainFObjList()->Count(), 0);
  FreeMainFObjList();
  EXPECT_EQ(MainFObjList(), nullptr);
  ClearMainFObjList();  // harmless once freed
  FreeMainFObjList();

  CreateOstSpecBuf();
  OstSpecBuf()->Add(std::make_unique<CountedRow>(&alive));
  OstSpecBufTime() = 45000.5;
  ClearOstSpecBuf();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(OstSpecBufTime(), 0);
  // Filled again so that freeing is tried without a clear before it.
  OstSpecBuf()->Add(std::make_unique<CountedRow>(&alive));
  OstSpecBufTime() = 45000.5;
  FreeOstSpecBuf();  // rows left in it go with it, none is lost
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(OstSpecBuf(), nullptr);
  EXPECT_EQ(OstSpecBufTime(), 0);
}

TEST(SharedBuffers, SupplierStockRowsAreBuiltAnewAfterClear) {
  int alive = 0;
  OstSpecPstBuf().Add(std::make_unique<CountedRow>(&alive));
  OstSpecPstBufTime() = 45000.5;
  // Must run before the test returns, since the row points at the local counter.
  ClearOstSpecPstBuf();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(OstSpecPstBuf().Count(), 0);
  EXPECT_EQ(OstSpecPstBufTime(), 0);
}
