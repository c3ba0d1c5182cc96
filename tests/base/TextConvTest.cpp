#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "base/text/CodePage.h"
#include "base/text/TextConv.h"
#include "base/text/Utf8Plane.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {
QByteArray bytes(std::initializer_list<int> list) {
  QByteArray b;
  for (int v : list) b.append(static_cast<char>(v));
  return b;
}
}  // namespace

TEST(TextConv, LettersBetweenCodePages) {
  const struct {
    int win, dos;
  } letters[] = {{192, 128}, {223, 159}, {224, 160}, {239, 175}, {240, 224}, {255, 239}, {200, 136}, {245, 229}};
  for (const auto& l : letters) {
    EXPECT_EQ(WinToDos(bytes({l.win})), bytes({l.dos})) << l.win;
    EXPECT_EQ(DosToWin(bytes({l.dos})), bytes({l.win})) << l.dos;
  }
  // Every Cyrillic letter goes to the DOS page the way the full codec does.
  const QString abc = QString::fromUtf16(u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
  EXPECT_EQ(WinToDos(cp::toCp1251(abc)), cp::toCp866(abc));
  EXPECT_EQ(DosToWin(cp::toCp866(abc)), cp::toCp1251(abc));
}

// The signs of a goods or client name in the two pages, by hand: 866 has Ё ё
// № ° · at F0 F1 FC F8 FA; it lacks « » and the dashes.
TEST(TextConv, SignsGoToTheirOwnOrTheNearestCharacter) {
  const struct {
    char16_t ch;
    int dos;
  } signs[] = {{u'Ё', 0xF0}, {u'ё', 0xF1}, {u'№', 0xFC}, {u'°', 0xF8}, {u'·', 0xFA}, {u'Є', 0xF2}, {u'ї', 0xF5},
               {u'Ў', 0xF6}, {u'«', '"'},  {u'»', '"'},  {u'—', '-'},  {u'–', '-'},  {u'„', '"'},  {u'’', '\''},
               {u'Ґ', 0x83}, {u'і', 'i'},  {u'…', '.'},  {u'€', '?'},  {0x00A0, 0xFF}};
  for (const auto& c : signs) {
    const QByteArray win = cp::toCp1251(QString(QChar(c.ch)));
    EXPECT_EQ(WinToDos(win), bytes({c.dos})) << QString(QChar(c.ch)).toStdString();
  }
  // And back: what 866 has comes back itself, a frame as a line or '+'.
  EXPECT_EQ(DosToWin(bytes({0xF0, 0xF1, 0xFC, 0xF8, 0xFA, 0xC4, 0xB3, 0xC5, 0xC9, 0xB0, 0xFE})),
            cp::toCp1251(QStringLiteral("Ёё№°·-|++??")));
  EXPECT_EQ(DosToWin(WinToDos(cp::toCp1251(QStringLiteral("Артём «Ёлка» № 5 — 10°")))),
            cp::toCp1251(QStringLiteral("Артём \"Ёлка\" № 5 - 10°")));
}

// No character of either page becomes another letter: it stays itself, or
// turns into a sign, or into the same letter without its mark.
TEST(TextConv, NoCharacterBecomesAnotherLetter) {
  const QString unmarked = QString::fromUtf16(u"ГгКкIiJjSsУуЕе");
  const QString marked = QString::fromUtf16(u"ЃѓЌќІіЈјЅѕЎўЁё");
  auto check = [&](QChar from, QChar to) {
    if (to == from || !to.isLetter()) return;
    const qsizetype k = unmarked.indexOf(to);
    EXPECT_TRUE(k >= 0 && (marked.indexOf(from) >= 0 || from == QChar(u'Ґ') || from == QChar(u'ґ') ||
                           from == QChar(u'Ї') || from == QChar(u'ї') || from == QChar(u'Є') || from == QChar(u'є')))
        << QString(from).toStdString() << " -> " << QString(to).toStdString();
  };
  for (int b = 0x80; b < 0x100; ++b) {
    check(cp::fromCp1251(bytes({b})).at(0), cp::fromCp866(WinToDos(bytes({b}))).at(0));
    check(cp::fromCp866(bytes({b})).at(0), cp::fromCp1251(DosToWin(bytes({b}))).at(0));
  }
}

// Texts earlier versions stored left the 1251 signs at 0xB0..0xBF: ё there
// still reads as ё, the new ё (0xF1) too.
TEST(TextConv, StoredTextsOfEarlierVersionsKeepTheirSigns) {
  EXPECT_EQ(DosToWinStored(bytes({0x80, 0xAB, 0xB8, 0xB9, 0xF1})), cp::toCp1251(QStringLiteral("Алё№ё")));
  EXPECT_EQ(DosToWinStored(WinToDos(cp::toCp1251(QStringLiteral("Фёдор Ёлкин")))),
            cp::toCp1251(QStringLiteral("Фёдор Ёлкин")));
}

TEST(TextConv, RecodeName30) {
  const QByteArray win = cp::toCp1251(QString::fromUtf16(u"Иванов Иван Иванович, старший кассир"));
  QByteArray t = win;
  RecodeName30(t, 2);
  EXPECT_EQ(t, WinToDos(win).left(30));
  RecodeName30(t, 1);
  EXPECT_EQ(t, win.left(30));
  QByteArray u = win;
  RecodeName30(u, 0);
  EXPECT_EQ(u, win);
  RecodeName30(u, 3);
  EXPECT_EQ(u, win);
}

TEST(TextConv, GetSemicolonField) {
  const struct {
    const char* line;
    int n;
    const char* out;
  } cases[] = {
      {"a; b ;c", 2, "b"}, {"a; b ;c", 3, ""}, {"a;b;c;", 3, "c"}, {"a;b;c;", 1, "a"},   {"a;b;c;", 4, ""},
      {"a;b;c;", 0, ""},   {"a;b;c;", -2, ""}, {";;x;", 2, ""},    {"\t x \r;", 1, "x"}, {"", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetSemicolonField(QString::fromUtf8(c.line), c.n), QString::fromUtf8(c.out)) << c.line << " " << c.n;
}

TEST(TextConv, ReadLinesAndUtf8) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("list.txt"));
  test::writeFile(path, cp::toCp1251(QString::fromUtf16(u"Мука;1;\r\nСахар;2;\nСоль\r")) + QByteArray(300, 'x'));
  const QStringList lines = ReadLinesCp1251(path);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QString::fromUtf16(u"Мука;1;"));
  EXPECT_EQ(lines[2], QString::fromUtf16(u"Соль"));
  EXPECT_EQ(lines[3].size(), 300);

  ConvertFileToUtf8(path);
  EXPECT_FALSE(QFile::exists(path + QStringLiteral("utf")));
  const QByteArray utf = test::readFile(path);
  EXPECT_EQ(utf, QString::fromUtf16(u"Мука;1;\r\nСахар;2;\r\nСоль\r\n").toUtf8() + QByteArray(300, 'x') + "\r\n");

  EXPECT_THROW(ReadLinesCp1251(dir.filePath(QStringLiteral("none.txt"))), TextFileError);
  EXPECT_THROW(ConvertFileToUtf8(dir.filePath(QStringLiteral("none.txt"))), TextFileError);
}

TEST(TextConv, SaveLinesUtf8NoBom) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.txt"));
  SaveLinesUtf8NoBom({QStringLiteral("Код;Имя"), QString()}, path);
  EXPECT_EQ(test::readFile(path), QByteArray("\xD0\x9A\xD0\xBE\xD0\xB4;\xD0\x98\xD0\xBC\xD1\x8F\r\n\r\n"));
  EXPECT_TRUE(TUTF8EncodingNoBOM::GetPreamble().isEmpty());
  EXPECT_THROW(SaveLinesUtf8NoBom({}, dir.filePath(QStringLiteral("no/such/dir/x.txt"))), TextFileError);
}

// Every unit of the basic plane but the surrogates, alone and in one text,
// as Qt's encoder writes it; a NUL ends the text only where asked; a
// surrogate anywhere before that end is left to Qt's encoder.
TEST(TextConv, PlaneTextsAsQtWritesTheirUtf8) {
  QString all;
  for (char32_t c = 0; c < 0x10000; ++c)
    if (c < 0xD800 || c >= 0xE000) all += QChar(char16_t(c));
  std::vector<char> room(size_t(all.size()) * 3);
  const auto utf8 = [&](const QString& s, bool toNul) -> std::optional<QByteArray> {
    const char* end = Utf8OfPlane(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()), room.data(), toNul);
    if (!end) return std::nullopt;
    return QByteArray(room.data(), end - room.data());
  };
  EXPECT_EQ(utf8(all, false), all.toUtf8());
  for (const char16_t c : {u'\x7f', u'\x80', u'\x7ff', u'\x800', u'Ё', u'\xd7ff', u'\xe000', u'\xfffd', u'\xffff'})
    EXPECT_EQ(utf8(QString(QChar(c)), false), QString(QChar(c)).toUtf8()) << int(c);
  const QString withNul = QStringLiteral("Кофе") + QChar(0) + QStringLiteral("чай");
  EXPECT_EQ(utf8(withNul, true), QStringLiteral("Кофе").toUtf8());
  EXPECT_EQ(utf8(withNul, false), withNul.toUtf8());
  const QString pair = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
  EXPECT_EQ(utf8(pair, false), std::nullopt);
  EXPECT_EQ(utf8(QStringLiteral("a") + QChar(0) + pair, true), QByteArray("a"));
  EXPECT_EQ(utf8(QString(QChar(char16_t(0xDC00))), false), std::nullopt);
  EXPECT_EQ(utf8(QString(), false), QByteArray());
}
