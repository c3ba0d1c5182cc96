#include <gtest/gtest.h>

#include <functional>

#include "base/Globals.h"
#include "base/Identity.h"

using namespace lmw;

namespace {

GoodsIdentity sample() {
  GoodsIdentity g;
  g.nn = 1205;
  g.pst = 1001;
  g.cz = 10.5;
  g.cen = 14.2;
  g.dtR = 260115;
  g.cbut = 10.1;
  g.dtPr = 260110;
  g.sek = 2;
  g.sekN = 3;
  g.opt = 12;
  g.opt2 = 12.5;
  g.opt3 = 13;
  g.opt4 = 13.5;
  g.optN = 22;
  g.opt2N = 22.5;
  g.opt3N = 23;
  g.opt4N = 23.5;
  g.orgCode = 1;
  g.sizeCode = 4;
  g.colorCode = 7;
  g.lx = 0.1;
  g.ly = 0.2;
  g.lz = 0.3;
  return g;
}

using Same = bool (*)(const GoodsIdentity&, const GoodsIdentity&);

}  // namespace

// For every field: which comparisons it takes part in (B = SameBzTl, R =
// SameBzTlRePr, V = SameBzTlVNkl, Z = SameBz, G = SameTlGoods, F = SameTlFull).
TEST(Identity, FieldsThatTakePart) {
  const struct {
    const char* field;
    std::function<void(GoodsIdentity&)> change;
    const char* takesPart;
  } fields[] = {
      {"nn", [](GoodsIdentity& g) { g.nn += 1; }, "BRVZGF"},
      {"pst", [](GoodsIdentity& g) { g.pst += 1; }, "BRVZGF"},
      {"cz", [](GoodsIdentity& g) { g.cz += 0.01; }, "BVZGF"},
      {"cen", [](GoodsIdentity& g) { g.cen += 0.01; }, "BZGF"},
      {"dtR", [](GoodsIdentity& g) { g.dtR += 1; }, "BRVZGF"},
      {"cbut", [](GoodsIdentity& g) { g.cbut += 0.01; }, "BRVZGF"},
      {"dtPr", [](GoodsIdentity& g) { g.dtPr += 1; }, "BRVZGF"},
      {"sek", [](GoodsIdentity& g) { g.sek += 1; }, "BRZGF"},
      {"sekN", [](GoodsIdentity& g) { g.sekN += 1; }, "F"},
      {"opt", [](GoodsIdentity& g) { g.opt += 1; }, "BVZGF"},
      {"opt2", [](GoodsIdentity& g) { g.opt2 += 1; }, "BVZGF"},
      {"opt3", [](GoodsIdentity& g) { g.opt3 += 1; }, "BVZGF"},
      {"opt4", [](GoodsIdentity& g) { g.opt4 += 1; }, "BVZGF"},
      {"optN", [](GoodsIdentity& g) { g.optN += 1; }, "F"},
      {"opt2N", [](GoodsIdentity& g) { g.opt2N += 1; }, "F"},
      {"opt3N", [](GoodsIdentity& g) { g.opt3N += 1; }, "F"},
      {"opt4N", [](GoodsIdentity& g) { g.opt4N += 1; }, "F"},
      {"orgCode", [](GoodsIdentity& g) { g.orgCode += 1; }, "BRVZGF"},
      {"sizeCode", [](GoodsIdentity& g) { g.sizeCode += 1; }, "BRVZGF"},
      {"colorCode", [](GoodsIdentity& g) { g.colorCode += 1; }, "BRVZGF"},
      {"lx", [](GoodsIdentity& g) { g.lx += 0.001; }, "BRVZGF"},
      {"ly", [](GoodsIdentity& g) { g.ly += 0.001; }, "BRVZGF"},
      {"lz", [](GoodsIdentity& g) { g.lz += 0.001; }, "BRVZGF"},
  };
  const struct {
    char key;
    Same same;
  } fns[] = {{'B', SameBzTl}, {'R', SameBzTlRePr}, {'V', SameBzTlVNkl},
             {'Z', SameBz},   {'G', SameTlGoods},  {'F', SameTlFull}};
  const GoodsIdentity a = sample();
  for (const auto& fn : fns) EXPECT_TRUE(fn.same(a, a)) << fn.key;
  for (const auto& f : fields) {
    GoodsIdentity b = sample();
    f.change(b);
    for (const auto& fn : fns) {
      const bool takesPart = std::string(f.takesPart).find(fn.key) != std::string::npos;
      EXPECT_EQ(fn.same(a, b), !takesPart) << f.field << " in " << fn.key;
      EXPECT_EQ(fn.same(b, a), !takesPart) << f.field << " in " << fn.key << " (swapped)";
    }
  }
}

TEST(Identity, EmptyPackedDateInSqlMode) {
  ScopedGlobals g;
  GoodsIdentity card = sample(), line = sample();
  card.dtPr = 200101;
  line.dtPr = 0;
  card.dtR = 0;
  line.dtR = 200101;
  EXPECT_FALSE(SameBzTl(card, line));  // file mode compares dates as stored
  globals().FlagSQL = true;
  EXPECT_TRUE(SameBzTl(card, line));
  EXPECT_TRUE(SameBzTlRePr(card, line));
  EXPECT_TRUE(SameBzTlVNkl(card, line));
  EXPECT_TRUE(SameBz(card, line));
  EXPECT_TRUE(SameTlGoods(card, line));
  EXPECT_TRUE(SameTlFull(card, line));
  line.dtPr = 200102;  // only the empty date stands for "none"
  EXPECT_FALSE(SameBzTl(card, line));
}

TEST(Identity, QuantitiesDoNotMatterAndPricesOfRevaluation) {
  // A revaluation line differs in every price from its card and still belongs to it.
  GoodsIdentity card = sample(), line = sample();
  line.cz = 1;
  line.cen = 2;
  line.opt = line.opt2 = line.opt3 = line.opt4 = 3;
  EXPECT_TRUE(SameBzTlRePr(card, line));
  EXPECT_FALSE(SameBzTl(card, line));
  // A transfer line differing only in its accounting price and section belongs to the card.
  GoodsIdentity transfer = sample();
  transfer.cen = 99;
  transfer.sek = 9;
  EXPECT_TRUE(SameBzTlVNkl(card, transfer));
  EXPECT_FALSE(SameBzTl(card, transfer));
}
