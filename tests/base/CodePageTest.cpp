#include <gtest/gtest.h>

#include "base/text/CodePage.h"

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

// Every unit among Russian letters and ASCII (the blocks narrowed at once)
// comes out as it does alone: the letters' edges (Џ, А, я, ѐ), Ё and ё
// outside the run, and units the page lacks.
TEST(CodePage, EveryUnitAmongRussianLetters) {
  QString s;
  for (int u = 0; u < 0x10000; ++u) {
    QString block = QStringLiteral("ЖяАa0ЖЖЖяяАААzzЖ");  // sixteen
    block[u % 16] = QChar(char16_t(u));
    s += block;
  }
  s += QStringLiteral("ЯЯЯ");  // a tail past the last block
  QByteArray want;
  for (const QChar c : s) want.append(cp::toCp1251(c));
  ASSERT_EQ(cp::toCp1251(s), want);
  QByteArray letters;
  for (int b = 0xC0; b <= 0xFF; ++b) letters.append(char(b));
  EXPECT_EQ(cp::toCp1251(cp::fromCp1251(letters + letters)), letters + letters);
  EXPECT_EQ(cp::toCp866(QStringLiteral("АБВгдежзийклмнопрстуфхцчшщъыьэюя")),
            QByteArray("\x80\x81\x82\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
                       "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"));
}

// Every unit in a short text (eight narrowed at once, then a tail) comes
// out as it does alone, at each place of the text.
TEST(CodePage, EveryUnitInAShortText) {
  for (int u = 0; u < 0x10000; ++u) {
    QString s = QStringLiteral("ЖяАa0ЖЖzЯq1");  // eight and a tail of three
    s[u % s.size()] = QChar(char16_t(u));
    QByteArray want;
    for (const QChar c : s) want.append(cp::toCp1251(c));
    ASSERT_EQ(cp::toCp1251(s), want) << u;
  }
}

// A field read again is compared with the text it gave before, byte by
// byte through the page: a text another byte would give, or of another
// length, is not the same; an empty field decodes to an empty text, not a
// null one.
TEST(CodePage, TextIsTheSameAsTheBytesItCameFrom) {
  const QByteArray b("\xC0\xDF \xA8\xB8\xB9\x98 Abc", 11);
  const QString s = cp::fromCp1251(b);
  EXPECT_TRUE(cp::sameAsCp1251(s, b.constData(), b.size()));
  EXPECT_TRUE(cp::sameAsCp1251(QString(), "", 0));
  struct Case {
    QString text;
    const char* why;
  };
  for (const Case& c : {Case{s.left(10), "shorter"}, Case{s + QLatin1Char('c'), "longer"},
                        Case{QString(s).replace(3, 1, QChar(u'Е')), "Е for Ё"},
                        Case{QString(s).replace(6, 1, QChar(u'?')), "? for the byte without a letter"},
                        Case{QString(s).replace(8, 1, QChar(u'B')), "B for A"}})
    EXPECT_FALSE(cp::sameAsCp1251(c.text, b.constData(), b.size())) << c.why;
  const QString empty = cp::fromCp1251("", 0);
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_FALSE(empty.isNull());
}

// Runs of ASCII are widened in blocks: every byte at every place of a text
// of any length decodes as it does alone, in both pages.
// Among digits, and among Russian letters and digits (the Windows page
// widens eight of those at once), decoded anew and into a text's own room,
// and compared with the text it gives.
TEST(CodePage, EveryByteAtEveryPlaceDecodesAsAlone) {
  QString room;
  for (const bool dos : {false, true}) {
    const auto decode = [&](const QByteArray& b) { return dos ? cp::fromCp866(b) : cp::fromCp1251(b); };
    for (const bool letters : {false, true}) {
      for (int len = 1; len <= 25; ++len) {
        for (int at = 0; at < len; ++at) {
          for (int byte = 0; byte < 256; ++byte) {
            QByteArray b(len, 'a');
            for (int k = 0; k < len; ++k) b[k] = letters && k % 3 ? char(0xC0 + (k * 7) % 64) : char('0' + k % 10);
            b[at] = char(byte);
            QString want;
            for (const char c : b) want += decode(QByteArray(1, c));
            ASSERT_EQ(decode(b), want) << dos << ' ' << letters << ' ' << len << ' ' << at << ' ' << byte;
            if (dos) continue;
            cp::fromCp1251Into(room, b.constData(), b.size());
            ASSERT_EQ(room, want) << letters << ' ' << len << ' ' << at << ' ' << byte;
            // Into a caller's room of len units, nothing past it written.
            char16_t units[32];
            std::fill(std::begin(units), std::end(units), u'#');
            cp::fromCp1251Into(units, b.constData(), b.size());
            ASSERT_EQ(QStringView(units, len), want) << letters << ' ' << len << ' ' << at << ' ' << byte;
            ASSERT_EQ(units[len], u'#') << len;
            // The text is the same as its bytes, and not where that one
            // character is another.
            ASSERT_TRUE(cp::sameAsCp1251(want, b.constData(), b.size())) << letters << ' ' << len << ' ' << at << ' ' << byte;
            QString other = want;
            other[at] = QChar(char16_t(want[at].unicode() ^ 1));
            ASSERT_FALSE(cp::sameAsCp1251(other, b.constData(), b.size())) << letters << ' ' << len << ' ' << at << ' ' << byte;
          }
        }
      }
    }
  }
}

