#include <gtest/gtest.h>

#include "base/CodePage.h"

using namespace lmw;

TEST(CodePage, Cp1251Letters) {
  const QString s = QStringLiteral("АЯаяЁё№ Abc");
  const QByteArray b = cp::toCp1251(s);
  EXPECT_EQ(b, QByteArray("\xC0\xDF\xE0\xFF\xA8\xB8\xB9 Abc"));
  EXPECT_EQ(cp::fromCp1251(b), s);
}

TEST(CodePage, Cp866Letters) {
  const QString s = QStringLiteral("АЯапряЁё");
  const QByteArray b = cp::toCp866(s);
  EXPECT_EQ(b, QByteArray("\x80\x9F\xA0\xAF\xE0\xEF\xF0\xF1"));
  EXPECT_EQ(cp::fromCp866(b), s);
}

TEST(CodePage, UnmappedBecomesQuestionMark) {
  EXPECT_EQ(cp::toCp1251(QStringLiteral("a€€中b")), QByteArray("a\x88\x88?b"));
  EXPECT_EQ(cp::toCp866(QStringLiteral("€")), QByteArray("?"));
}

TEST(CodePage, EveryByteRoundTrips) {
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(static_cast<char>(i));
  EXPECT_EQ(cp::toCp1251(cp::fromCp1251(all)), all);
  EXPECT_EQ(cp::toCp866(cp::fromCp866(all)), all);
}

// Long texts are narrowed in blocks: a letter outside ASCII, or one the page
// lacks, at any place of a text of any length comes out as it does alone.
TEST(CodePage, LettersAtEveryPlaceOfLongTexts) {
  for (const QChar odd : {QChar(u'Ж'), QChar(u'中'), QChar(u'\x7f'), QChar(u'\x80')}) {
    for (int len = 1; len <= 41; ++len) {
      for (int at = 0; at < len; ++at) {
        QString s(len, QLatin1Char('a'));
        for (int k = 0; k < len; ++k) s[k] = QChar(u'0' + k % 10);
        s[at] = odd;
        QByteArray want;
        for (const QChar c : s) want.append(cp::toCp1251(c));
        ASSERT_EQ(cp::toCp1251(s), want) << len << ' ' << at;
      }
    }
  }
}
