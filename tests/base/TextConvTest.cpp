#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/CodePage.h"
#include "base/text/TextConv.h"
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
  // Every Cyrillic letter but Ё/ё goes to the DOS page the way the full codec does.
  const QString abc = QString::fromUtf16(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
  EXPECT_EQ(WinToDos(cp::toCp1251(abc)), cp::toCp866(abc));
  EXPECT_EQ(DosToWin(cp::toCp866(abc)), cp::toCp1251(abc));
  // Other bytes stay: ASCII, Ё (168), ё (184), the DOS pseudographics.
  EXPECT_EQ(WinToDos(bytes({'A', 168, 184, 0})), bytes({'A', 168, 184, 0}));
  EXPECT_EQ(DosToWin(bytes({'A', 176, 219, 240, 255})), bytes({'A', 176, 219, 240, 255}));
  // So the two do not carry Ё: 168 comes back as и.
  EXPECT_EQ(DosToWin(WinToDos(bytes({168}))), cp::toCp1251(QStringLiteral("и")));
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
