// Marking codes as the registers take them. Each code is written as GS1 lays
// out its element strings ("|" stands for the group separator a scanner
// sends after an element of variable length); the same code typed by a
// scanner in keyboard mode comes without the separators. Both must reach the
// register as the separated form.
#include <gtest/gtest.h>

#include "kkm/AtolJson.h"
#include "kkm/Kkm2017.h"
#include "kkm/MarkLayout.h"

namespace lmw::kkm::test {
namespace {

const QChar GS(29);

QString separated(QString laid) { return laid.replace(QLatin1Char('|'), GS); }
QString keyboard(QString laid) { return laid.remove(QLatin1Char('|')); }

struct Case {
  const char* what;
  int art3;
  QString laid;
};

// GTIN 04600000000015 (its check digit by GS1's rule); 92 carries 44 characters.
const QString kGtin = QStringLiteral("0104600000000015");
const QString kSig = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8g");

const Case kCases[] = {
    // The tobacco pack code: GTIN, serial, price and check without identifiers.
    {"tobacco pack, 29 characters", 1, "04600000000015o&zWeIiAAAAaYdK"},
    {"tobacco block: 01, 21 (7), 8005, 93", 1, kGtin + "21o&zWeIi|8005123456|93aYdK"},
    {"milk: 01, 21 (6), 93", 2, kGtin + "21aB1cD2|93Xy9z"},
    {"weighed milk whose check code begins 93", 2, kGtin + "21aB1cD2|9393Zq|3103000750"},
    {"weighed milk, 8-character serial", 2, kGtin + "21aB1cD2eF|93Xy9z|3103001250"},
    {"water: 01, 21 (13), 93", 3, kGtin + "21aB1cD2eF3gH4i|93Xy9z"},
    {"goods with key and signature: 91, 92", 0, kGtin + "21aB1cD2eF3gH4i|91EE06|92" + kSig},
    {"a barcode, no marking code", 2, "4600000000015"},
};

TEST(MarkLayout, CodesFromAScannerWithSeparatorsAndInKeyboardMode) {
  for (const Case& c : kCases) {
    const QString want = separated(c.laid);
    EXPECT_EQ(MarkWithSeparators(want, c.art3), want) << c.what << ", with separators";
    EXPECT_EQ(MarkWithSeparators(keyboard(c.laid), c.art3), want) << c.what << ", keyboard mode";
    EXPECT_EQ(MarkWithSeparators("  " + keyboard(c.laid) + " ", c.art3), want) << c.what << ", blanks around";
    // Both drivers take the same text: the Shtrih-M BarCode, the ATOL imc in Base64.
    EXPECT_EQ(MarkForSending(keyboard(c.laid), c.art3), want) << c.what;
    EXPECT_EQ(ImcLayout(keyboard(c.laid), c.art3), want) << c.what;
    EXPECT_EQ(AtolImc(keyboard(c.laid), c.art3), QString::fromLatin1(want.toLatin1().toBase64())) << c.what;
  }
}

TEST(MarkLayout, ACodeWithItsSeparatorsGoesAsItCame) {
  // Separators where a scanner put them, a leading one included: untouched.
  for (const QString& code : {GS + kGtin + "21o&zWeIi" + GS + "8005123456" + GS + "93aYdK",
                              kGtin + "21aB1cD2" + GS + "93Xy9z" + GS + "3103000750", QString("01046") + GS + "abc"})
    for (int art3 : {0, 1, 2, 3}) EXPECT_EQ(MarkWithSeparators(code, art3), code);
}

TEST(MarkLayout, WhatDoesNotReadAsElementsStaysAsItStands) {
  for (const QString& code : {QString("ABCDEFGHIJKLMNOPQRST"), kGtin + "21aB1cD2" + "94Xy9z", kGtin + "21ab",
                              QString("0104600000000015" "21o&zWeIi" "8005" "12A456" "93aYdK")})
    for (int art3 : {0, 1, 2, 3}) EXPECT_EQ(MarkWithSeparators(code, art3), code) << code.toStdString();
}

}  // namespace
}  // namespace lmw::kkm::test
