#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "BlankTestSupport.h"
#include "store/records/RecordsPrices.h"

namespace lmw {
namespace {

using test::BlankFixture;

QString cap(const char* msg, int code) { return QString::fromUtf8(msg) + QStringLiteral(" / %1 /").arg(code); }

struct RunBlankCase {
  const char* name;
  const char* blank;     // UTF-8, "\n" written as CR LF
  const char* output;    // without the two closing line breaks
  QStringList captions;  // the boxes, in order
};

QString crlf(const char* s) { return QString::fromUtf8(s).replace(QLatin1String("\n"), QLatin1String("\r\n")); }

class BlankCases : public ::testing::TestWithParam<RunBlankCase> {};

TEST_P(BlankCases, OutputAndBoxes) {
  BlankFixture fx;
  const RunBlankCase& c = GetParam();
  const auto r = fx.run(crlf(c.blank));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(BlankFixture::body(r), crlf(c.output)) << BlankFixture::body(r).toStdString();
  EXPECT_EQ(r.captions, c.captions) << r.captions.join(QLatin1Char('|')).toStdString();
}

const QString e4 = cap(" Неизвестная структура ", 4);
const QString e7 = cap(" Нет оператора НАЧАЛО ", 7);

INSTANTIATE_TEST_SUITE_P(
    Language, BlankCases,
    ::testing::Values(
        RunBlankCase{"FieldKeepsColumns", "#X          |\nНАЧАЛО X = \"Москва\"; КОНЕЦ", "Москва      |", {}},
        RunBlankCase{"WidthAndDecimals", "[#N:8:2][#M ][#M:8:-2][#P:8:-2]\nНАЧАЛО N = 3.5; M = 3; P = 3.456; КОНЕЦ",
             "[    3.50][3  ][       3][    3.46]", {}},
        // Figures as the exact value rounds to the field's decimals: whole
        // numbers of the last decimal, a half of it (up), signs and zeros.
        RunBlankCase{"FixedFigures",
             "[#A:6:2][#B:7:2][#C:6:3][#D:8:0][#E:6:2][#F:6:1][#G:6:-2][#H:9:4][#I:5:1]\n"
             "НАЧАЛО A = 0.05 * 1; B = -12.5; C = 0; D = 123456; E = 0.125; F = -0.25; G = 0; H = 1024.75;"
             " I = -0; КОНЕЦ",
             "[  0.05][ -12.50][ 0.000][  123456][  0.13][  -0.3][     0 ][1024.7500][  0.0 ]", {}},
        RunBlankCase{"NarrowFieldFillsItsSource", "[#Name:2]\nНАЧАЛО Name = \"ab\"; КОНЕЦ", "[ab     ]", {}},
        RunBlankCase{"UnknownFieldNameIsText", "[#Q]\nНАЧАЛО КОНЕЦ", "[ Q]", {}},
        // A field before it leaves nothing to the unknown name's.
        RunBlankCase{"UnknownFieldAfterAText", "#S |#Q |#N |#Q |\nНАЧАЛО S = \"ab\"; N = 5; КОНЕЦ", "ab | Q |5  | Q |", {}},
        RunBlankCase{"BlockWritesNoLineBreak", "Итого: {x = 1}\nдальше #x\nНАЧАЛО КОНЕЦ", "Итого: дальше 1 ", {}},
        RunBlankCase{"Arithmetic", "#A #B #C #D\nНАЧАЛО A = 2 + 3 * 4; B = -2 * 3; C = 10 / 4; D = 7 / 0; КОНЕЦ",
             "14 -6 2.507 ", {cap(" Деление на ноль ", 100)}},
        RunBlankCase{"Functions",
             "#A #B #C #D #E #F #G\nНАЧАЛО A = INT(-2.7); B = FRAC(-2.75); C = MAX(3, 3); D = ROUND(2.345, 2);"
             " E = STR(3.14159, 8, 2); F = STR(5, 8, -2); G = ABS(-4); КОНЕЦ",
             "-2 0.753  2.35    3.14       54 ", {}},
        RunBlankCase{"Strings",
             "#A #B #C #D #E #F\nНАЧАЛО T = \"абвгд\"; A = COPY(T, 2, 3); S = \"в\"; U = \"абв\";"
             " B = ПОЗИЦИЯ(S, U); C = СТРОКИ_РАВНЫ(\" ab \", \"ab\"); D = СТРОКИ_РАВНЫ(\"AB\", \"ab\");"
             " E = ВЫБОР_СТ(\"  \", \"b\"); F = \"x\" + ЗНАК(65); КОНЕЦ",
             "бвг3  1  0  b  xA", {}},
        RunBlankCase{"CountedLoop",
             "#S #i #T #k\nНАЧАЛО S = 0; ЦИКЛ (i = 1, 3) S = S + i; КОНЕЦ_ЦИКЛА; T = 0;"
             " ЦИКЛ (k = 1, 2.5) T = T + 1; КОНЕЦ_ЦИКЛА; КОНЕЦ",
             "6  3  3  3 ", {}},
        RunBlankCase{"LoopThatDoesNotRunIsSkipped", "#S\nНАЧАЛО S = 0; ЦИКЛ (i = 5, 3) S = 99; КОНЕЦ_ЦИКЛА; КОНЕЦ", "0 ", {}},
        RunBlankCase{"SkippedInnerLoopKeepsTheOuterOne",
             "#S\nНАЧАЛО S = 0; ЦИКЛ (i = 1, 3) ЦИКЛ (j = 5, 1) S = S + 100; КОНЕЦ_ЦИКЛА; S = S + 1;"
             " КОНЕЦ_ЦИКЛА; КОНЕЦ",
             "3 ", {}},
        RunBlankCase{"Conditions",
             "#A #B #C\nНАЧАЛО a = 1; b = 2; A = 0; B = 0; C = 0; ЕСЛИ (a <> b) ТО A = 1; КОНЕЦ_ЕСЛИ;"
             " ЕСЛИ (a >= b) B = 1; ИНАЧЕ B = 2; ЕСЛИ (a = a) C = 5; КОНЕЦ_ЕСЛИ; КОНЕЦ_ЕСЛИ; КОНЕЦ",
             "1  2  5 ", {}},
        RunBlankCase{"NestedConditionsInAFalseBranchAreSkippedWhole",
             "#A\nНАЧАЛО A = 0; ЕСЛИ (1 > 2) ЕСЛИ (1 < 2) A = 1; ИНАЧЕ A = 2; КОНЕЦ_ЕСЛИ; A = 3;"
             " ИНАЧЕ A = A + 10; КОНЕЦ_ЕСЛИ; КОНЕЦ",
             "10", {}},
        RunBlankCase{"ComparisonWithoutSign", "#A\nНАЧАЛО a = 1; b = 1; A = 0; ЕСЛИ (a b) A = 7; КОНЕЦ_ЕСЛИ; КОНЕЦ", "7 ",
             {cap(" Нет оператора ПОВТОРЯТЬ ", 18), e4}},
        RunBlankCase{"RepeatAcrossBlocks", "{ i = 0; ПОВТОРЯТЬ i = i + 1; }\nстрока #i\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ",
             "строка 1 \nстрока 2 \nстрока 3 \n", {}},
        RunBlankCase{"FalseConditionAcrossBlocksSkipsTemplate",
             "a{ЕСЛИ (1 > 2)}\nскрыто\n{КОНЕЦ_ЕСЛИ}\nb\nНАЧАЛО КОНЕЦ", "ab", {}},
        RunBlankCase{"MissingEqualsSign", "#A\nНАЧАЛО A = 1; A 5; КОНЕЦ", "5 ", {cap(" Ожидалось = ", 9)}},
        RunBlankCase{"UnknownVariableInExpression", "#X\nНАЧАЛО X = Y; Z = 1 + Y; КОНЕЦ", " X",
             {cap(" Неизвестная переменная ", 10)}},
        RunBlankCase{"StringVariableInNumericExpression", "#S\nНАЧАЛО T = \"t\"; S = 5 + T; КОНЕЦ", "5 ",
             {cap(" Неизвестная переменная ", 10)}},
        RunBlankCase{"IndexRule", "#A2 #A0\nНАЧАЛО I = 2; A!I = 5; A!J = 4; КОНЕЦ", "5   4  ",
             {cap(" Неопределенный индекс переменной ", 17)}},
        RunBlankCase{"LongNamesAreFoundByTheirFirst20Characters",
             "#ОченьДлиннаяПеременная1\nНАЧАЛО ОченьДлиннаяПеременная1 = 5;"
             " ОченьДлиннаяПеременная1 = ОченьДлиннаяПеременная1 + 1; КОНЕЦ",
             "6                       ", {}},
        RunBlankCase{"SeventhArgumentIsAnError", "#R\nНАЧАЛО R = MAX(1, 2, 3, 4, 5, 6, 7); КОНЕЦ", "0 ",
             {cap(" Нет закрывающей скобки ", 106)}},
        RunBlankCase{"WidthBeyond255IsAnError", "[#S ]\nНАЧАЛО S = \"x\" + STR(1, 300, 0); КОНЕЦ", "[x  ]", {e4}},
        RunBlankCase{"FunctionAsStatementDoesNothing", "#D\nНАЧАЛО D = 1; ДЛИНА_СТР(\"abc\"); КОНЕЦ", "1 ", {}},
        RunBlankCase{"CommentsAndCase", "#S #s\nНАЧАЛО S = abs(-1); // S = 2\n s = 3; КОНЕЦ", "1  3 ", {}},
        RunBlankCase{"StringIsCutAt255",
             "#L\nНАЧАЛО S = \"0123456789012345678901234567890123456789012345678901234567890123456789"
             "01234567890123456789012345678901234567890123456789\"; T = S + S + S; L = ДЛИНА_СТР(T); КОНЕЦ",
             "255", {}},
        RunBlankCase{"NumberWithTwoPointsInTemplate", "Дата 12.05.2024\nНАЧАЛО КОНЕЦ", "Дата 12.05.2024",
             {cap(" Ожидалось число ", 1), cap(" Ожидалось число ", 1)}},
        // A loop's text is read again on each pass: its errors come each
        // time, keywords in any case, names with Ё as written.
        RunBlankCase{"ALoopReportsItsErrorsOnEachPass",
             "{ i = 0; ПОВТОРЯТЬ i = i + 1; x = 1.2.3; }\nстрока #i\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ",
             "строка 1 \nстрока 2 \nстрока 3 \n",
             {cap(" Ожидалось число ", 1), cap(" Ожидалось число ", 1), cap(" Ожидалось число ", 1),
              cap(" Ожидалось число ", 1), cap(" Ожидалось число ", 1), cap(" Ожидалось число ", 1)}},
        RunBlankCase{"ALoopInSmallLettersWithYo",
             "{ i = 0; повторять i = i + 1; мёд = i * 2; МЁД = 100; если (i = 2) то мёд = 0; конец_если; }\n"
             "#i:2 #мёд:3 #МЁД\n{ пока ; (i < 3) }\nНАЧАЛО КОНЕЦ",
              " 1     2    100 \n 2     0    100 \n 3     6    100 \n", {}},
        // A name met again on each pass: one made on a later pass is found
        // from then on, an indexed one names another variable each pass.
        RunBlankCase{"ANameIsFoundAgainOnEachPass",
             "{ i = 0; ПОВТОРЯТЬ i = i + 1; A!i = i * 10; ЕСЛИ (i = 2) ТО v = 5; КОНЕЦ_ЕСЛИ; }\n"
             "#i #v #A!i\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ",
             "1   v 10  \n2  5  20  \n3  5  30  \n", {}},
        RunBlankCase{"NoBegin", "просто текст", "", {e7, e7}},
        RunBlankCase{"EndOfTextBeforeEnd", "x\nНАЧАЛО A = 1;", "x", {QStringLiteral(" / 8 /")}},
        RunBlankCase{"BeginInTemplateText", "до BEGIN x = 1; КОНЕЦ", "до", {}}),
    [](const ::testing::TestParamInfo<RunBlankCase>& i) { return std::string(i.param.name); });

// A hundred lines of figures: those that are whole numbers of their last
// decimal are written as their digits, a field of no width among them; only
// the thirds that must be rounded go to the general formatter.
TEST(RunBlank, WholeFiguresAreWrittenAsTheirDigits) {
  BlankFixture fx;
  const long long before = blankGeneralFigures();
  const auto r = fx.run(crlf("{ i = 0; ПОВТОРЯТЬ i = i + 1; h = i / 3; p = i * 2.5; }\n"
                             "#i:5:2 #i #p:6:1 #h:6:2\n{ ПОКА ; (i < 100) }\nНАЧАЛО КОНЕЦ"));
  ASSERT_TRUE(r.ok);
  // The 67 thirds of i that are not whole.
  EXPECT_EQ(blankGeneralFigures() - before, 67);
  const QStringList lines = BlankFixture::body(r).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 101);
  // A field keeps its source's columns; a wider figure takes the blanks after it.
  EXPECT_EQ(lines[0], QStringLiteral(" 1.00  1     2.5   0.33"));
  EXPECT_EQ(lines[1], QStringLiteral(" 2.00  2     5.0   0.67"));
  EXPECT_EQ(lines[99], QStringLiteral("100.00  100 250.0  33.33"));
}

// A quantity field (negative decimals) writes zero and whole figures as
// their digits and exact decimals after a point; what must be rounded, or
// takes another decimal separator, goes to the general formatter.
TEST(RunBlank, QuantitiesThatNeedNoRoundingAreWrittenAsTheirDigits) {
  BlankFixture fx;
  const double kol[] = {0, 3, -2, 1.25, -1.5, 1.0 / 3, 2 + 1e-9, 1234.5};
  Naklad_1 h;
  BlankBeginNkl(h, nullptr);
  for (double k : kol) {
    Prihod_2 l;
    l.setKol(k);
    BlankAddTl(l);
  }
  const QString form = crlf("{ i = -1; ПОВТОРЯТЬ i = i + 1; }\n#КОЛ(i):9:-3|\n{ ПОКА ; (i < 7) }\nНАЧАЛО КОНЕЦ");
  const struct {
    char sep;
    QStringList out;
    int general;
  } cases[] = {
      {'.', {"0", "3", "-2", "1.250", "-1.500", "0.333", "2", "1234.500"}, 2},
      {',', {"0", "3", "-2", "1,250", "-1,500", "0,333", "2", "1234,500"}, 5},
  };
  const QChar was = globals().DecimalSeparator;
  for (const auto& c : cases) {
    globals().DecimalSeparator = QLatin1Char(c.sep);
    const long long before = blankGeneralFigures();
    const auto r = fx.run(form);
    globals().DecimalSeparator = was;
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(blankGeneralFigures() - before, c.general) << c.sep;
    const QStringList lines = BlankFixture::body(r).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9) << c.sep;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i], c.out[i].rightJustified(9) + QStringLiteral("   |")) << c.sep << i;
  }
  BlankEndNkl();
}

TEST(RunBlank, NoBeginGivesAnEmptyFile) {
  BlankFixture fx;
  const auto r = fx.run(QStringLiteral("текст без программы"));
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.out.isEmpty());
}

TEST(RunBlank, AFormThatCannotBeReadIsReportedByNameAndKeepsTheStatus) {
  BlankFixture fx;
  int32_t status = 42;
  EXPECT_FALSE(RunBlank(fx.path(QStringLiteral("нет.bln")), fx.path(QStringLiteral("out.txt")), status));
  EXPECT_EQ(status, 42);
  ASSERT_EQ(fx.box.rec.journal.size(), 1);
  EXPECT_TRUE(fx.box.rec.journal[0].text.contains(QStringLiteral("нет.bln")));
  EXPECT_TRUE(QFile::exists(fx.path(QStringLiteral("out.txt"))));
}

TEST(RunBlank, HtmlStatusComesBack) {
  BlankFixture fx;
  auto r = fx.run(QStringLiteral("<p>\r\nНАЧАЛО x = ВИД_БЛАНКА(\"h\"); КОНЕЦ"));
  EXPECT_EQ(r.status, 1);
  r = fx.run(QStringLiteral("<p>\r\nНАЧАЛО x = ВИД_БЛАНКА(\"T\"); КОНЕЦ"));
  EXPECT_EQ(r.status, 0);
}

TEST(RunBlank, OnlyTheFirst65535BytesAreRead) {
  BlankFixture fx;
  // A long text without a zero byte: НАЧАЛО beyond the buffer is never seen.
  QByteArray text(65535, 'x');
  EXPECT_EQ(BlankFixture::body(fx.runBytes(text)), QString());
  text += cp::toCp1251(QStringLiteral(" НАЧАЛО КОНЕЦ"));
  const auto r = fx.runBytes(text);
  EXPECT_EQ(r.captions, (QStringList{e7, e7}));
  // An unclosed string that reaches the end of a full buffer ends there.
  QByteArray q = "НАЧАЛО x = \"" + QByteArray(65535 - 12, 'y');
  const auto r2 = fx.runBytes(cp::toCp1251(QString::fromUtf8(q)));
  EXPECT_TRUE(r2.ok);
}

TEST(RunBlank, ALineOutsideTheDocumentEndsTheRun) {
  BlankFixture fx;
  Naklad_1 h;
  BlankBeginNkl(h, nullptr);
  Prihod_2 l;
  l.setName(QStringLiteral("Сахар"));
  BlankAddTl(l);
  const auto r = fx.run(QStringLiteral("#НАИМЕН(0) #НАИМЕН(1)\r\nНАЧАЛО КОНЕЦ"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.captions, QStringList{cap(" Номер строки вне документа ", 19)});
}

// An invoice of n lines "Т<i>", i of each at 0.5.
void invoiceOf(int n) {
  Naklad_1 h;
  BlankBeginNkl(h, nullptr);
  for (int i = 0; i < n; ++i) {
    Prihod_2 l;
    l.setName(QStringLiteral("Т%1").arg(i));
    l.setKol(i);
    l.setCen(0.5);
    BlankAddTl(l);
  }
}

// A form's loop evaluates the same fields a line at a time: each is walked
// once a run, so ten times the lines walk no more expressions, and a
// field's written width is not evaluated again; the figures, texts and
// calls of every line are those of its own values.
TEST(RunBlank, ALoopWalksEachExpressionOnce) {
  BlankFixture fx;
  invoiceOf(100);
  auto form = [](int lines) {
    return crlf(("{ i = -1; s = \"\"; ПОВТОРЯТЬ i = i + 1; s = s + \"*\"; v = -(КОЛ(i) * ЦЕН(i)) + (i - 1) / 4; }\n"
                 "#НАИМЕН(i) + \"/\" + s:24|#v:8:2|\n"
                 "{ ПОКА ; (i < " + std::to_string(lines - 1) + ") }\nНАЧАЛО КОНЕЦ").c_str());
  };
  long long walks[2] = {}, evaluations[2] = {};
  for (int k = 0; k < 2; ++k) {
    const int lines = k == 0 ? 10 : 100;
    const long long before = blankExpressionWalks(), evaluatedBefore = blankExpressionEvaluations();
    const auto r = fx.run(form(lines));
    walks[k] = blankExpressionWalks() - before;
    evaluations[k] = blankExpressionEvaluations() - evaluatedBefore;
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join(QLatin1Char('|')).toStdString();
    const QStringList out = BlankFixture::body(r).split(QStringLiteral("\r\n"));
    ASSERT_EQ(out.size(), lines + 1);
    // A name, a slash and a star a line so far; -(i * 0.5) + (i - 1) / 4.
    EXPECT_EQ(out[0], QStringLiteral("                    Т0/*|   -0.25|"));
    EXPECT_EQ(out[3], QStringLiteral("                 Т3/****|   -1.00|"));
    const int n = lines - 1;
    const QString last = (QStringLiteral("Т%1/").arg(n) + QString(n + 1, QLatin1Char('*'))).rightJustified(24);
    EXPECT_EQ(out[n], last + QStringLiteral("|%1|").arg(QString::number(-n * 0.5 + (n - 1) / 4.0, 'f', 2), 8));
  }
  EXPECT_GT(walks[0], 0);
  EXPECT_EQ(walks[1], walks[0]);
  // A line: the three assignments, the two sides of the test and the two
  // fields' values; their widths and decimals are the first line's.
  EXPECT_EQ(evaluations[1] - evaluations[0], 90 * 7);
}

// A loop's statements (assignments of figures and texts, ЕСЛИ with either
// branch taken, ПОКА) are gone over token by token once a run: ten times the
// lines go over no more of them, and each line still takes its own branch.
TEST(RunBlank, ALoopGoesOverEachStatementOnce) {
  BlankFixture fx;
  auto form = [](int lines) {
    return crlf(("{ i = 0; t = \"\"; ПОВТОРЯТЬ i = i + 1; ЕСЛИ (i > 2) ТО t = \"б\"; ИНАЧЕ t = \"м\"; КОНЕЦ_ЕСЛИ; }\n"
                 "#i:3|#t:1|\n{ ПОКА ; (i < " + std::to_string(lines) + ") }\nНАЧАЛО КОНЕЦ").c_str());
  };
  long long walks[2] = {};
  for (int k = 0; k < 2; ++k) {
    const int lines = k == 0 ? 10 : 100;
    const long long before = blankStatementWalks();
    const auto r = fx.run(form(lines));
    walks[k] = blankStatementWalks() - before;
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join(QLatin1Char('|')).toStdString();
    const QStringList out = BlankFixture::body(r).split(QStringLiteral("\r\n"));
    ASSERT_EQ(out.size(), lines + 1);
    for (int i = 1; i <= lines; ++i)
      EXPECT_EQ(out[i - 1], QString::number(i).rightJustified(3) + QStringLiteral(" |") +
                                (i > 2 ? QStringLiteral("б") : QStringLiteral("м")) + QStringLiteral("   |"))
          << i;
  }
  EXPECT_GT(walks[0], 0);
  EXPECT_EQ(walks[1], walks[0]);
}

// A line's stored name and unit go out in the bytes they are stored in, and
// its stored figures are read from the line, on every pass of a loop: the
// names' evaluators answer none of them and no text is decoded to be
// encoded again. Every byte from 0x80 up passes through as itself.
TEST(RunBlank, ALoopTakesALinesStoredValuesFromTheLineItself) {
  BlankFixture fx;
  Naklad_1 h;
  BlankBeginNkl(h, nullptr);
  std::string high[2];
  for (int b = 0x80; b < 0x100; ++b) high[b >= 0xC0] += char(b);
  for (int i = 0; i < 100; ++i) {
    Prihod_2 l;
    l.setNameView(i < 2 ? std::string_view(high[i]) : std::string_view("T" + std::to_string(i)));
    l.setName7View("\xF8\xF2");  // "шт"
    l.setKol(i);
    l.setCen(0.5);
    l.setCz(i * 2);
    l.setPnds(20);
    BlankAddTl(l);
  }
  const long long calls = blankKeptCalls(), recoded = blankTextsRecoded();
  const auto r = fx.run(crlf("{ i = -1; ПОВТОРЯТЬ i = i + 1; }\n"
                             "#НАИМЕН(i):64      |#ЕД_ИЗМ(i):2|#КОЛ(i):5:1|#ЦЕН(i):4:2|#ЗЦЕН(i):3|#ПРОЦ_НДС(i):2|\n"
                             "{ ПОКА ; (i < 99) }\nНАЧАЛО КОНЕЦ"));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(blankKeptCalls() - calls, 0);
  EXPECT_EQ(blankTextsRecoded() - recoded, 0);
  const QList<QByteArray> lines = r.out.split('\n');
  ASSERT_GE(lines.size(), 100);
  // A value right-justified to its width, then the blanks its longer source
  // (13, 12, 11, 11, 10 and 14 characters) keeps the columns with; the wide
  // name takes the blanks that follow it on every pass.
  const auto col = [](const QByteArray& v, int width, int source) {
    return v.rightJustified(width) + QByteArray(std::max(0, source - width), ' ') + "|";
  };
  for (int i : {0, 1, 2, 57, 99}) {
    const QByteArray name = i < 2 ? QByteArray::fromStdString(high[i]) : "T" + QByteArray::number(i);
    const QByteArray want = col(name, 64, 13) + col("\xF8\xF2", 2, 12) +
                            col(QByteArray::number(double(i), 'f', 1), 5, 11) + col("0.50", 4, 11) +
                            col(QByteArray::number(i * 2), 3, 10) + col("20", 2, 14) + "\r";
    EXPECT_EQ(lines[i], want) << i << " " << lines[i].right(40).toStdString();
  }
  BlankEndNkl();
}

// A loop over an invoice of count lines (line i: name "T<i>", or seventh
// for line 7 where given; quantity i, price 0.5, code 1000 + i), the loop's
// head and row given, the form checked to run without an error; and what
// counter grew by in the run.
struct CountedRun {
  test::BlankRun r;
  long long grew = 0;
};
CountedRun runOverLines(BlankFixture& fx, int count, const std::string& head, const std::string& row,
                        long long (*counter)(), std::string_view seventh = {}) {
  Naklad_1 h;
  BlankBeginNkl(h, nullptr);
  for (int i = 0; i < count; ++i) {
    Prihod_2 l;
    l.setNameView(i == 7 && !seventh.empty() ? seventh : std::string_view("T" + std::to_string(i)));
    l.setKol(i);
    l.setCen(0.5);
    l.setNn(1000 + i);
    BlankAddTl(l);
  }
  CountedRun c;
  const long long before = counter();
  c.r = fx.run(crlf(("{ i = -1; ПОВТОРЯТЬ i = i + 1; " + head + "}\n" + row + "\n{ ПОКА ; (i < " +
                     std::to_string(count - 1) + ") }\nНАЧАЛО КОНЕЦ").c_str()));
  c.grew = counter() - before;
  BlankEndNkl();
  EXPECT_TRUE(c.r.ok);
  EXPECT_TRUE(c.r.captions.isEmpty()) << c.r.captions.join(QLatin1Char('|')).toStdString();
  return c;
}

// A kept call of a line's stored figure or text finds where it lies in the
// line once: ten times the lines find no more places, in fields and in a
// loop's statements alike, and each line still reads its own values.
TEST(RunBlank, ALinesStoredValuesAreFoundInTheRecordOnce) {
  BlankFixture fx;
  long long found[2] = {};
  for (int k = 0; k < 2; ++k) {
    const int count = k == 0 ? 10 : 100;
    const CountedRun c = runOverLines(fx, count, "ЕСЛИ (КОЛ(i) > 4) ТО t = \"б\"; ИНАЧЕ t = \"м\"; КОНЕЦ_ЕСЛИ; ",
                                      "#НАИМЕН(i):3|#КОД_Т(i):4|#КОЛ(i)*ЦЕН(i):5:1|#t:1|", &blankLinePlacesFound);
    found[k] = c.grew;
    const QStringList out = BlankFixture::body(c.r).split(QStringLiteral("\r\n"));
    ASSERT_EQ(out.size(), count + 1);
    for (int i : {0, 4, 5, count - 1}) {
      const QString want = QStringLiteral("T%1").arg(i).rightJustified(3) + QString(9, QLatin1Char(' ')) + "|" +
                           QString::number(1000 + i) + QString(7, QLatin1Char(' ')) + "|" +
                           QString::number(i * 0.5, 'f', 1).rightJustified(5) + QString(13, QLatin1Char(' ')) + "|" +
                           (i > 4 ? QStringLiteral("б") : QStringLiteral("м")) + QString(3, QLatin1Char(' ')) + "|";
      EXPECT_EQ(out[i].toStdString(), want.toStdString()) << i;
    }
  }
  EXPECT_GT(found[0], 0);
  EXPECT_LE(found[0], 10);
  EXPECT_EQ(found[1], found[0]);
}

// A field's value as a row shows it: right-justified to its width, then the
// blanks its longer source keeps the columns with.
QByteArray fieldColumn(const QByteArray& v, int width, int source) {
  return v.rightJustified(width) + QByteArray(std::max(0, source - width), ' ');
}

// A row's fields are laid out from the template's text on its first lines
// only (the first reads the tokens, the second keeps their steps): ten times
// the lines lay out no more of them, and every line keeps the columns, a
// value wider than its field pushing the rest of the row on.
TEST(RunBlank, ARowIsLaidOutOnItsFirstLineOnly) {
  BlankFixture fx;
  const auto col = fieldColumn;
  long long layouts[2] = {};
  for (int k = 0; k < 2; ++k) {
    const int count = k == 0 ? 10 : 100;
    const CountedRun c = runOverLines(fx, count, "", "#i:1 #НАИМЕН(i):4|#КОЛ(i):6:-3 #КОЛ(i)*ЦЕН(i):7:2|",
                                      &blankFieldLayouts, "\xC4\xEB\xE8\xED\xED\xEE\xE5");
    layouts[k] = c.grew;
    const auto& r = c.r;
    ASSERT_TRUE(r.ok);
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_GE(lines.size(), count);
    for (int i = 0; i < count; ++i) {
      const QByteArray name = i == 7 ? QByteArray("\xC4\xEB\xE8\xED\xED\xEE\xE5") : "T" + QByteArray::number(i);
      const QByteArray half = QByteArray::number(i / 2) + (i % 2 ? ".50" : ".00");
      const QByteArray want = col(QByteArray::number(i), 1, 4) + " " + col(name, 4, 12) + "|" +
                              col(QByteArray::number(i), 6, 12) + " " + col(half, 7, 18) + "|\r";
      ASSERT_EQ(lines[i], want) << count << " lines, line " << i;
    }
  }
  EXPECT_EQ(layouts[0], 2 * 4);
  EXPECT_EQ(layouts[1], layouts[0]);
}

// A kept figure of two operands (a variable, a number or a line's stored
// figure each) and a sign of + - * is worked out directly on every line
// after the first: the loop's counters, a row's sums and products (ten
// times the lines, ninety lines more of five each); a division still goes
// through the steps. Every value as by hand.
TEST(RunBlank, CountersSumsAndProductsAreWorkedOutDirectly) {
  BlankFixture fx;
  const auto col = fieldColumn;
  long long direct[2] = {};
  for (int k = 0; k < 2; ++k) {
    const int count = k == 0 ? 10 : 100;
    const CountedRun c = runOverLines(fx, count, "j = i * 2; ", "#i+1:3|#КОЛ(i)*ЦЕН(i):5:1|#КОЛ(i)-1:4|#j:3|#i/2:4:1|",
                                      &blankBinaryFigures);
    direct[k] = c.grew;
    ASSERT_TRUE(c.r.ok);
    const QList<QByteArray> lines = c.r.out.split('\n');
    ASSERT_GE(lines.size(), count);
    for (int i : {0, 1, 2, 3, count - 1}) {
      const QByteArray half = QByteArray::number(i / 2) + (i % 2 ? ".5" : ".0");
      const QByteArray want = col(QByteArray::number(i + 1), 3, 6) + "|" + col(half, 5, 18) + "|" +
                              col(QByteArray::number(i - 1), 4, 11) + "|" + col(QByteArray::number(2 * i), 3, 4) +
                              "|" + col(half, 4, 8) + "|\r";
      EXPECT_EQ(lines[i].toStdString(), want.toStdString()) << count << " lines, line " << i;
    }
  }
  EXPECT_EQ(direct[1] - direct[0], 90 * 5);
}

// A row's stored figures and texts of one line find the line's record once:
// ten times the lines, ninety records more, however many of the line's
// values the row and the loop read.
TEST(RunBlank, ARowReadsItsLinesRecordOnce) {
  BlankFixture fx;
  long long found[2] = {};
  for (int k = 0; k < 2; ++k) {
    const int count = k == 0 ? 10 : 100;
    const CountedRun c = runOverLines(fx, count, "ЕСЛИ (КОЛ(i) > 4) ТО t = \"б\"; ИНАЧЕ t = \"м\"; КОНЕЦ_ЕСЛИ; ",
                                      "#КОД_Т(i):5|#НАИМЕН(i):3|#КОЛ(i):3:0|#ЦЕН(i):4:2|#КОЛ(i)*ЦЕН(i):5:2|#t:1|",
                                      &blankLineRecordsFound);
    found[k] = c.grew;
    ASSERT_TRUE(c.r.ok);
    const QStringList out = BlankFixture::body(c.r).split(QStringLiteral("\r\n"));
    ASSERT_EQ(out.size(), count + 1);
    for (int i : {0, 4, 5, count - 1}) {
      const QString want = QString::number(1000 + i).rightJustified(5) + QString(6, QLatin1Char(' ')) + "|" +
                           QStringLiteral("T%1").arg(i).rightJustified(3) + QString(9, QLatin1Char(' ')) + "|" +
                           QString::number(i).rightJustified(3) + QString(8, QLatin1Char(' ')) + "|" +
                           QStringLiteral("0.50") + QString(7, QLatin1Char(' ')) + "|" +
                           QString::number(i * 0.5, 'f', 2).rightJustified(5) + QString(13, QLatin1Char(' ')) + "|" +
                           (i > 4 ? QStringLiteral("б") : QStringLiteral("м")) + QString(3, QLatin1Char(' ')) + "|";
      EXPECT_EQ(out[i].toStdString(), want.toStdString()) << i;
    }
  }
  EXPECT_EQ(found[1] - found[0], 90);
}

// A loop's ПОКА asks КОЛ_СТР once a line: it is the document's count of
// lines (invoice lines, a price list's, none), answered without the names'
// evaluators.
TEST(RunBlank, ALoopsLineCountIsTheDocumentsOwn) {
  BlankFixture fx;
  struct Case {
    const char* name;
    std::function<void()> begin;
    int lines;
  };
  const Case cases[] = {
      {"invoice", [] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < 7; ++i) BlankAddTl(Prihod_2()); }, 7},
      {"price list",
       [] {
         BlankBeginPrice(QStringLiteral("Прайс"), false, 0, 1, 1, 1);
         for (int i = 0; i < 3; ++i) BlankAddPriceElem(TListPrice());
       },
       3},
      {"empty invoice", [] { BlankBeginNkl(Naklad_1(), nullptr); }, 0},
  };
  for (const Case& c : cases) {
    c.begin();
    const long long calls = blankKeptCalls();
    const auto r = fx.run(crlf("{ i = 0; ПОВТОРЯТЬ }\n#i:3|#КОЛ_СТР(0):3|\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ"));
    const long long answered = blankKeptCalls() - calls;
    BlankEndNkl();
    ASSERT_TRUE(r.ok) << c.name;
    EXPECT_TRUE(r.captions.isEmpty()) << c.name << ": " << r.captions.join(QLatin1Char('|')).toStdString();
    QByteArray want;
    // The loop's body runs once before its first ПОКА; each value right
    // to its width, then the blanks its longer source (4 and 13
    // characters) keeps the columns with.
    for (int i = 0; i < std::max(c.lines, 1); ++i)
      want += QByteArray::number(i).rightJustified(3) + " |" + QByteArray::number(c.lines).rightJustified(3) +
              QByteArray(10, ' ') + "|\r\n";
    EXPECT_EQ(r.out.left(want.size()), want) << c.name;
    EXPECT_EQ(r.out.mid(want.size()).trimmed(), QByteArray()) << c.name;
    EXPECT_EQ(answered, 0) << c.name;
  }
}

// Where a line's figure or text is not a stored one of an invoice line as
// it is, a loop's pass gives what a single walk of the same name gives:
// price lists, a purchase price without the right to see it, other
// documents' kinds, an empty text, a line outside the document; and where
// it is, the same.
TEST(RunBlank, ALoopsFiguresAreThoseOfASingleWalk) {
  struct Case {
    const char* name;
    std::function<void()> begin;
    bool right;
  };
  const auto line = [](int i) {
    Prihod_2 l;
    l.setNn(1000 + i);
    l.setKol(i + 0.25);
    l.setCen(i * 3);
    l.setCz(i * 2);
    l.setKmp(6);
    l.setPnds(10);
    l.setPnsp(5);
    l.setVol(1.5);
    l.setKmp2(0.75);
    l.setVb(2.25);
    l.setName(QStringLiteral("Товар %1").arg(i));
    l.setName3(QStringLiteral("Страна %1").arg(i));
    l.setName4(QStringLiteral("ГТД %1").arg(i));
    l.setName5(QStringLiteral("П-%1").arg(i));
    l.setName6(QStringLiteral("46000%1").arg(i));
    l.setName7(i % 2 ? QStringLiteral("кг") : QString());  // an empty unit too
    return l;
  };
  const Case cases[] = {
      {"invoice", [&] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < 4; ++i) BlankAddTl(line(i)); }, true},
      {"invoice without the right", [&] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < 4; ++i) BlankAddTl(line(i)); }, false},
      {"transfer", [&] { BlankBeginVNkl(Vdok_1()); for (int i = 0; i < 4; ++i) BlankAddTl(line(i)); }, true},
      {"work act", [&] { BlankBeginWork(Work_1()); for (int i = 0; i < 4; ++i) BlankAddTl(line(i)); }, true},
      {"price list", [] { test::beginPriceList(4); }, true},
  };
  const char* names[] = {"КОД_Т", "КОЛ", "КМП", "ЦЕН", "ЗЦЕН", "ПРОЦ_НДС", "ПРОЦ_НСП", "ВЕС", "ОБЪЕМ", "ВЕС_БРУТТО"};
  QString fields;
  const char* texts[] = {"НАИМЕН", "СТРАНА_ПР", "НОМЕР_ГТД", "КОДПР", "ЕД_ИЗМ", "ШТРИХ_КОД"};
  QString textFields;
  for (const char* n : texts) textFields += QStringLiteral("#%1(i):10|").arg(QString::fromUtf8(n));
  for (const char* n : names) fields += QStringLiteral("#%1(i):8:2|").arg(QString::fromUtf8(n));
  fields += textFields;
  // The output lines of the four lines' loop over the fields.
  const auto loopLines = [](BlankFixture& fx, const QString& row, const char* name) {
    const auto r = fx.run(QStringLiteral("{ i = -1; ПОВТОРЯТЬ i = i + 1; }\r\n") + row +
                          QStringLiteral("\r\n{ ПОКА ; (i < 3) }\r\nНАЧАЛО КОНЕЦ"));
    EXPECT_TRUE(r.ok) << name;
    const QStringList lines = BlankFixture::body(r).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.size(), 5) << name;
    return lines.size() == 5 ? lines : QStringList(5, QString());
  };
  for (const Case& c : cases) {
    BlankFixture fx;
    blankLookups().Right32 = [right = c.right] { return right; };
    c.begin();
    const QStringList got = loopLines(fx, fields, c.name);
    for (int i = 0; i < 4; ++i) {
      const auto one = fx.run(QStringLiteral("#x\r\nНАЧАЛО i = %1; КОНЕЦ\r\n").arg(i).replace(
          QStringLiteral("#x"), QString(fields)));
      ASSERT_TRUE(one.ok) << c.name;
      EXPECT_EQ(got[i], BlankFixture::body(one)) << c.name << " line " << i;
    }
    // The texts of an invoice line's own fields, by hand (a single walk
    // reads them the same way): right-justified, then the blanks the longer
    // source keeps; an empty unit is none.
    if (std::string_view(c.name) != "price list") {
      const QStringList lines = loopLines(fx, textFields, c.name);
      for (int i = 0; i < 4; ++i) {
        const QString values[] = {QStringLiteral("Товар %1").arg(i), QStringLiteral("Страна %1").arg(i),
                                  QStringLiteral("ГТД %1").arg(i),   QStringLiteral("П-%1").arg(i),
                                  i % 2 ? QStringLiteral("кг") : QString(), QStringLiteral("46000%1").arg(i)};
        QString want;
        for (size_t k = 0; k < std::size(texts); ++k) {
          const int source = int(QStringLiteral("#%1(i):10").arg(QString::fromUtf8(texts[k])).size());
          want += values[k].rightJustified(10) + QString(std::max(0, source - 10), QLatin1Char(' ')) + "|";
        }
        EXPECT_EQ(lines[i], want) << c.name << " line " << i;
      }
    }
    // A line outside the document ends a later pass as it ends the first.
    const auto outside = fx.run(crlf("{ i = -1; ПОВТОРЯТЬ i = i + 1; }\n#КОЛ(i * 2):4|\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ"));
    EXPECT_FALSE(outside.ok) << c.name;
    EXPECT_EQ(outside.captions, QStringList{cap(" Номер строки вне документа ", 19)}) << c.name;
    BlankEndCurrent();
  }
}

// Errors that depend on the values show the form from where the walk would
// have been: a division by zero in a field on the second pass, a line
// outside the document on the third; a division by zero in a kept
// assignment and in a kept ЕСЛИ, each on a later pass, the run going on
// with the dividend.
TEST(RunBlank, ALaterPassReportsItsErrorsAtTheirPlace) {
  const struct {
    const char* form;
    bool ok;
    const char* body;  // nullptr: not looked at
    std::vector<std::pair<QString, const char*>> journal;  // caption, text from the error on
  } cases[] = {
      {"{ i = 0; ПОВТОРЯТЬ i = i + 1; }\n#6 / (2 - i):4 #НАИМЕН(i - 1):3|\n{ ПОКА ; (i < 5) }\nНАЧАЛО КОНЕЦ",
       false,
       nullptr,
       {{cap(" Деление на ноль ", 100), "4 #НАИМЕН(i - 1):3|\n{ ПОКА ; (i < 5) }\nНАЧАЛО КОНЕЦ"},
        {cap(" Номер строки вне документа ", 19), "3|\n{ ПОКА ; (i < 5) }\nНАЧАЛО КОНЕЦ"}}},
      {"{ i = 0; ПОВТОРЯТЬ i = i + 1; d = 6 / (2 - i); ЕСЛИ (6 / (3 - i) > 0) ТО КОНЕЦ_ЕСЛИ; }\n"
       "#d:4|\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ",
       true,
       "   6|\n   6|\n  -6|\n",
       {{cap(" Деление на ноль ", 100), " ЕСЛИ (6 / (3 - i) > 0) ТО КОНЕЦ_ЕСЛИ; }\n#d:4|\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ"},
        {cap(" Деление на ноль ", 100), " 0) ТО КОНЕЦ_ЕСЛИ; }\n#d:4|\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ"}}},
  };
  for (const auto& c : cases) {
    BlankFixture fx;
    invoiceOf(2);
    const auto r = fx.run(crlf(c.form));
    EXPECT_EQ(r.ok, c.ok) << c.form;
    if (c.body) { EXPECT_EQ(BlankFixture::body(r), crlf(c.body)); }
    const auto& j = fx.box.rec.journal;
    ASSERT_EQ(j.size(), c.journal.size()) << c.form;
    for (qsizetype k = 0; k < j.size(); ++k) {
      EXPECT_EQ(j[k].caption, c.journal[k].first) << c.form << " " << k;
      EXPECT_EQ(j[k].text, crlf(c.journal[k].second)) << c.form << " " << k;
    }
  }
}

TEST(RunBlank, LevelsNeverGoBelowZero) {
  BlankFixture fx;
  const auto r = fx.run(QStringLiteral("#A\r\nНАЧАЛО ИНАЧЕ КОНЕЦ_ЕСЛИ КОНЕЦ_ЦИКЛА A = 1; ПОКА ; (1 < 2) КОНЕЦ"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(BlankFixture::body(r), QStringLiteral("1 "));
  EXPECT_EQ(r.captions, QStringList{cap(" Нет оператора ПОВТОРЯТЬ ", 18)});
}

TEST(RunBlank, AFormCannotRunAnotherForm) {
  test::BlankFixture fx;
  const QString inner = fx.write(QStringLiteral("inner.bln"), "x\r\nBEGIN END");
  bool nested = true;
  blankLookups().Right32 = [&] {
    int32_t s = 0;
    nested = RunBlank(inner, fx.path(QStringLiteral("inner.txt")), s);
    return true;
  };
  Vdok_1 v;
  BlankBeginVNkl(v);
  Prihod_2 l;
  l.setCz(5);
  BlankAddTl(l);
  const auto r = fx.run(QStringLiteral("#Z\r\nНАЧАЛО Z = ЗЦЕН(0); КОНЕЦ"));
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(nested);
  EXPECT_EQ(test::BlankFixture::body(r), QStringLiteral("5 "));
  // Once the run is over the next one starts.
  int32_t s = 0;
  EXPECT_TRUE(RunBlank(inner, fx.path(QStringLiteral("inner.txt")), s));
}

}  // namespace
}  // namespace lmw
