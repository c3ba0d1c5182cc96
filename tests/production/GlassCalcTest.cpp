// The glass calculation: the string read into pieces and written back, the
// area, the totals by kind and the millimetres rounded halves to even.
#include <gtest/gtest.h>

#include "production/glass/GlassCalc.h"

namespace lmw {
namespace {

TEST(GlassCalc, TheStringGivesItsPiecesTheAreaAndItselfBack) {
  const struct {
    const char* in;
    size_t pieces;
    double area;
    const char* back;
  } cases[] = {
      {"", 0, 0, ""},
      {"(2)1200*800;(1)600*450;", 2, 2.19, "(2)1200*800;(1)600*450;"},
      {"(x)100*100;(1)1000*500;tail", 1, 0.5, "(1)1000*500;"},  // a bad segment skipped, the tail ignored
      {"(3)1000*1000", 0, 0, ""},
  };
  for (const auto& c : cases) {
    const std::vector<TGlassElem> l = GlassLines(QString::fromLatin1(c.in));
    ASSERT_EQ(l.size(), c.pieces) << c.in;
    for (size_t i = 0; i < l.size(); ++i) {
      EXPECT_EQ(l[i].Nom, static_cast<int32_t>(i));
      EXPECT_EQ(l[i].T, 0);
    }
    const GlassTotals t = GlassCalc(l);
    EXPECT_NEAR(t.ResultIt, c.area, 1e-9) << c.in;
    EXPECT_EQ(t.ResultSt, QString::fromLatin1(c.back)) << c.in;
  }
}

TEST(GlassCalc, HalfMillimetresGoToEvenAndKindsAreTotalledApart) {
  std::vector<TGlassElem> l(3);
  const struct {
    int32_t t, n;
    double x, y;
  } rows[] = {{1, 2, 0.5625, 1}, {2, 1, 0.5635, 1}, {1, 1, 1, 0.5}};
  for (size_t i = 0; i < 3; ++i) {
    l[i].Nom = static_cast<int32_t>(i);
    l[i].T = rows[i].t;
    l[i].N = rows[i].n;
    l[i].X = rows[i].x;
    l[i].Y = rows[i].y;
  }
  const GlassTotals t = GlassCalc(l);
  EXPECT_EQ(t.ResultSt, QStringLiteral("(2)562*1000;(1)564*1000;(1)1000*500;"));
  ASSERT_EQ(t.ByKind.size(), 2u);
  EXPECT_EQ(t.ByKind[0].T, 1);
  EXPECT_NEAR(t.ByKind[0].Itog, 1.125 + 0.5, 1e-12);
  EXPECT_EQ(t.ByKind[1].T, 2);
  EXPECT_NEAR(t.ResultIt, 1.125 + 0.5635 + 0.5, 1e-9);
  EXPECT_EQ(GlassLines(t.ResultSt)[0].X, 0.562);
  EXPECT_FALSE(t.TooLong());

  // Beyond 250 characters the caller is to warn; the string stops at 255.
  const GlassTotals big = GlassCalc(std::vector<TGlassElem>(30, l[2]));
  EXPECT_TRUE(big.TooLong());
  EXPECT_EQ(big.ResultSt.size(), 255);
}

}  // namespace
}  // namespace lmw
