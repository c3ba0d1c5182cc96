#include <gtest/gtest.h>

#include "base/text/Evaluator.h"
#include "base/Rounding.h"

using namespace lmw;

namespace {

struct Result {
  double value;
  int32_t err;
};

Result eval(const QString& s, int digits = 2) {
  Result r{-777, -1};
  EvalExpression(s, digits, r.value, r.err);
  return r;
}

}  // namespace

TEST(Evaluator, ComputesWithPrecedenceBracketsAndRounding) {
  const struct {
    const char* text;
    int digits;
    double want;
  } cases[] = {
      {"2+3*4", 2, 14},
      {"(2+3)*4", 2, 20},
      {"-2*3", 2, -6},
      {"2*-3", 2, -6},
      {"10/4", 2, 2.5},
      {"10/3", 2, 3.33},
      {"10/3", 0, 3},
      {"10/3*3", 2, 9.99},  // each quotient and product is rounded
      {"12*1.5+3", 2, 21},
      {"1-2-3", 2, -4},  // left to right
      {"8/2/2", 2, 2},
      {"round(2.345,2)", 2, 2.35},
      {"ROUND(100/3,2)", 4, 33.33},
      {"ОКР(2.345,1)", 2, 2.3},
      {"окр(2.35,1)", 2, 2.4},
      {"МАКС(2,5)", 2, 5},
      {"max(7,5)", 2, 7},
      {"КОП(12.34)", 2, 0.34},
      {"КОП(-12.34)", 2, 0.34},
      {"FRAC(12.34)", 2, 0.34},
      {"РУБ(12.34)", 2, 12},
      {"INT(-12.74)", 2, -12},
      {"ABS(-3)+SQR(4)", 2, 19},
      {"SQRT(16)", 2, 4},
      {"SIN(0)+COS(0)", 2, 1},
      {"EXP(0)", 2, 1},
      {"", 2, 0},
      {"   ", 2, 0},
      {"2*#", 2, 0},  // a character of no class counts as 0
      {" 7 ", 2, 7},
      {"5.", 2, 5},
      {".5*2", 2, 1},
      {"2 // the rest is a comment", 2, 2},
      {"ROUND(2.5)", 2, 3},  // a missing argument counts as 0
      {"MAX(-3)", 2, 0},
      {"  2\t+\r\n3", 2, 5},
  };
  for (const auto& c : cases) {
    const Result r = eval(QString::fromUtf8(c.text), c.digits);
    EXPECT_EQ(r.err, 0) << c.text;
    // The fraction of a 6-byte value keeps fewer digits than the value had.
    EXPECT_NEAR(r.value, StoreReal48(c.want), 1e-11) << c.text;
  }
}

TEST(Evaluator, ErrorsSetTheFlagAndKeepTheValue) {
  const char* bad[] = {
      "2*x",
      "1.2.3",
      "(2+3",
      ".",
      "ROUND(2.345,2",
      "ABC(1)",
      "7/0",
      "1/(2-2)",
      "SQRT(-1)",
      "EXP(1000)",
      "1e5",  // "e5" is no name of the dictionary
      "2,5",
      "2 3",
      "--5",
      "2)",
      "MAX(1,2,3,4,5,6,7)",
      "ROUND(1,99)",
      "ROUND(1,1e20)",
      "99999999999999999999*99999999999999999999",
      "SQR(1e30)",
  };
  for (const char* text : bad) {
    double v = 42;
    int32_t err = 0;
    EXPECT_NO_THROW(EvalExpression(QString::fromUtf8(text), 2, v, err)) << text;
    EXPECT_EQ(err, 1) << text;
    EXPECT_EQ(v, 42) << text;
  }
  // Six arguments are allowed.
  EXPECT_EQ(eval(QStringLiteral("MAX(1,2,3,4,5,6)")).err, 0);
}

TEST(Evaluator, ReadsOnlyTheFirst250Characters) {
  const QString ones = QStringLiteral("1+").repeated(124) + QStringLiteral("1");  // 249 characters
  EXPECT_EQ(eval(ones).value, 125);
  // Beyond the 250th character nothing is read: "+9" is cut to "+".
  const Result cut = eval(ones + QStringLiteral("+9"));
  EXPECT_EQ(cut.err, 0);
  EXPECT_EQ(cut.value, 125);
}

TEST(Evaluator, DigitsOutOfRangeIsAnError) {
  EXPECT_EQ(eval(QStringLiteral("2*3"), 40).err, 1);
  EXPECT_EQ(eval(QStringLiteral("2+3"), 40).value, 5);  // sums are not rounded
}
