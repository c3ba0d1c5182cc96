#include <gtest/gtest.h>

#include <cmath>

#include "base/Ean13.h"

using namespace lmw;

TEST(Ean13, GenBarCode13) {
  const struct {
    int32_t prefix;
    double number;
    const char* code;
  } cases[] = {
      {12, 345, "2012000003453"},
      {5, 1234567, "2005012345673"},
      {5, 1234567.9, "2005012345673"},  // the number is truncated
      {0, 0, "2000000000008"},
      {999, 99999999, "2999999999991"},
      {1234, 12345678, ""},  // 13 characters before the check digit
      {1234, 1234567, "2123412345670"},
      {5, -12, ""},  // a minus sign is not a digit
      {-5, 12, ""},
      {5, 1e20, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GenBarCode13(c.prefix, c.number), QString::fromLatin1(c.code)) << c.prefix << " " << c.number;
    if (std::fabs(c.number) < 1e9 && c.number == static_cast<int32_t>(c.number)) {
      EXPECT_EQ(GenBarCode13Int(static_cast<int32_t>(c.number), c.prefix), QString::fromLatin1(c.code));
    }
    if (*c.code) {
      EXPECT_TRUE(TestBarCode13(QString::fromLatin1(c.code))) << c.code;
    }
  }
}

TEST(Ean13, TestBarCode13) {
  const struct {
    const char* code;
    bool ok;
  } cases[] = {
      {"2012000003453", true},
      {"2012000003454", false},
      {"201200000345", false},
      {"20120000034530", false},
      {"4600000000008", true},
      {"4607001234561", false},
      {"5901234123457", true},
      {"4006381333931", true},
      {"40063813339X1", false},
      {"400638133393X", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TestBarCode13(QString::fromLatin1(c.code)), c.ok) << c.code;
}

TEST(Ean13, BarFontText) {
  const struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"2012000003453", "%!01CA0A-aadefd!"},
      {"12345670", " !1234-fgha!"},
      {"0000000000000", "#!000000-aaaaaa!"},
      {"9999999999999", ",!9JJ9J9-jjjjjj!"},  // parity ABBABA
      {"4006381333931", "'!0A63IB-dddjdb!"},  // parity ABAABB
      {"201200000345", ""},
      {"123456789", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EanToBarFontText(QString::fromLatin1(c.code)), QString::fromLatin1(c.text)) << c.code;
  EXPECT_EQ(EanToBarFontText(QStringLiteral("2012000003453")).size(), 16);
  // A blank, the guards and eight digits: 12 characters.
  EXPECT_EQ(EanToBarFontText(QStringLiteral("12345670")).size(), 12);
}
