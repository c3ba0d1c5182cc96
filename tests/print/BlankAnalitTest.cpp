/*
 * Checks the values that analysis and price list functions return to a blank. A Begin call hands
 * over pointers to lists that live in the test, the reads go through a whole script or straight to
 * a function by number, and the matching End call closes the context before those lists go out of
 * scope.
 */
#include <gtest/gtest.h>

#include "BlankTestSupport.h"
#include "print/forms/BlankAnalit.h"
#include "print/forms/BlankInternal.h"

namespace lmw {
namespace {

using test::BlankFixture;

// Calls a numeric function by number, without a script; arguments left out are 0.
double num(int code, double x = 0, double y = 0) {
  blank::TBlankArgs a;
  a[0].num = x;
  a[1].num = y;
  return blank::BlankNumFunc(code, a);
}

// Every field is base plus its own offset, so a result tells both entry and field: 104 can only be
// ObDR of the entry with base 100.
TObAnalit ob(int32_t code, double base) {
  TObAnalit o = TObAnalit::CreateNul(code);
  o.ObKZ = base + 1;
  o.ObDZ = base + 2;
  o.ObKR = base + 3;
  o.ObDR = base + 4;
  o.ObKU = base + 5;
  o.ObDU = base + 6;
  o.ObKDeltaU = base + 7;
  o.ObDDeltaU = base + 8;
  o.TovObR = base + 9;
  o.TovObZ = base + 10;
  return o;
}

TEST(BlankAnalit, TurnoverNamesReadTheirKeyedEntries) {
  BlankFixture fx;
  // ОБК_ПРОВ(5, 3) has to find the key 300005, which is 3 * 100000 + 5.
  TObAnalitList lst{{"1005", ob(1005, 0)}, {"300005", ob(5, 100)}};
  TObAnalitList full{{"1005", ob(1005, 200)}};
  TOstAnalit o0 = TOstAnalit::CreateNul(7), o1 = TOstAnalit::CreateNul(7);
  o0.OstR = 11, o0.OstZ = 12, o1.OstR = 13, o1.OstZ = 14;
  TOstAnalitList ost0{{"7", o0}}, ost1{{"7", o1}};
  BlankBeginAnalitOborot(TParamRec{}, &lst, &ost0, &ost1, &full, 1, 42);
  const struct {
    const char* expr;
    double v;
  } cases[] = {
      {"ОБК(1005)", 1},        {"ОБД(1005)", 2},       {"ОБКР(1005)", 3},      {"ОБДР(1005)", 4},
      {"ОБКУ(1005)", 5},       {"ОБДУ(1005)", 6},      {"ОБК_ДЕЛЬТА(1005)", 7}, {"ОБД_ДЕЛЬТА(1005)", 8},
      {"ТОВ_ОБР(1005)", 9},    {"ТОВ_ОБЗ(1005)", 10},  {"ОБК(999)", 0},         {"ОБК_ПРОВ(5, 3)", 101},
      {"ОБДР_ПРОВ(5, 3)", 104}, {"ПОЛНЫЙ_ОБК(1005)", 201}, {"ПОЛНЫЙ_ОБДР(1005)", 204}, {"ОСТ_Н(7)", 11},
      {"ОСТЗ_Н(7)", 12},       {"ОСТ_К(7)", 13},       {"ОСТЗ_К(7)", 14},       {"КОЛИЧЕСТВО_НАКЛАДНЫХ(0)", 42},
      {"ОСТ(7)", 0},
  };
  for (const auto& c : cases) {
    const auto r = fx.run(QStringLiteral("#X:0:2\r\nНАЧАЛО X = %1; КОНЕЦ").arg(QString::fromUtf8(c.expr)));
    EXPECT_EQ(BlankFixture::body(r).trimmed().toDouble(), c.v) << c.expr;
  }
  BlankEndAnalitOborot();
}

TEST(BlankAnalit, StockNamesScanTheItemsAndOtherKindsGiveZero) {
  BlankFixture fx;
  TOstAnalit a = TOstAnalit::CreateNul(3), b = TOstAnalit::CreateNul(3);
  // Both items carry code 3, so taking the last one would give 99 and adding them up 104.
  a.OstR = 5, a.OstZ = 4, b.OstR = 99;
  TOstAnalitItems items{a, b};
  BlankBeginAnalitOst(TParamRec{}, &items);
  EXPECT_EQ(num(76, 3), 5);  // the first item of the code
  EXPECT_EQ(num(77, 3), 4);
  EXPECT_EQ(num(76, 8), 0);
  EXPECT_EQ(num(137, 3), 0);  // a turnover name in a stock analysis
  EXPECT_EQ(num(72, 3), 0);
  BlankEndAnalitOst();
}

TEST(BlankAnalit, PriceListMarkupsAndTare) {
  BlankFixture fx;
  globals().BoxKinds[1] = {QStringLiteral("Ящик"), 25.5};
  // The result spells out its arguments: group 4 at level 3 gives 43, and 41 shows that level 1
  // was asked for.
  setGroupMarkupLookup([](int g, int k) { return g * 10.0 + k; });
  BlankBeginPrice(QStringLiteral("Прайс"), false, 3, 1, 1, 1);
  EXPECT_EQ(num(176), 3);
  EXPECT_EQ(num(152), 0);
  EXPECT_EQ(num(151, 4, 2), 0);  // printed without group markups
  BlankEndPrice();
  BlankBeginPrice(QStringLiteral("Прайс"), true, 0, 1, 1, 1);
  EXPECT_EQ(num(152), 1);
  EXPECT_EQ(num(151, 4, 3), 43);
  EXPECT_EQ(num(151, 4, 9), 41);  // another level: the first
  BlankEndPrice();
  setGroupMarkupLookup(nullptr);
  EXPECT_EQ(num(87, 2), 25.5);
  EXPECT_EQ(num(87, 4), 0);
  blank::TBlankArgs t;
  t[0].num = 0;
  QByteArray s;
  blank::BlankStrFunc(86, t, s);
  // Code 0 yields 40 spaces, not an empty string.
  EXPECT_EQ(s, QByteArray(40, ' '));
  t[0].num = 2;
  blank::BlankStrFunc(86, t, s);
  EXPECT_EQ(s, cp::toCp1251(QStringLiteral("Ящик")));
}

}  // namespace
}  // namespace lmw
