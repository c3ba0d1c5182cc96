// A form's rows and blocks run from steps compiled once a run: every form,
// the tests' own and the program's, writes the same bytes and tells the same
// errors with the compiling off, on every kind of document.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BlankTestSupport.h"
#include "print/forms/ShippedBlanks.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using test::BlankFixture;

QByteArray crlf1251(const char* utf8) {
  return cp::toCp1251(QString::fromUtf8(utf8).replace(QLatin1String("\n"), QLatin1String("\r\n")));
}

// Puts compiling back on however the test ends.
struct CompilingBackOn {
  ~CompilingBackOn() { setBlankRowsCompiled(true); }
};

struct Outcome {
  bool ok = false;
  int32_t status = 0;
  QByteArray out;
  QStringList boxes;  // caption, then the form's text from the error on
};

Outcome runOnce(BlankFixture& fx, const QByteArray& form, bool compiled) {
  setBlankRowsCompiled(compiled);
  const test::BlankRun r = fx.runBytes(form);
  Outcome o{r.ok, r.status, r.out, {}};
  for (const MsgRequest& m : fx.box.rec.journal) o.boxes << m.caption << m.text;
  return o;
}

// An invoice line i of n: names with bytes from 0x80 up, a unit on odd lines,
// figures that need rounding on some.
Prihod_2 lineOf(int i) {
  Prihod_2 l;
  l.setName(i == 3 ? QStringLiteral("Ёлка «Ель»") : QStringLiteral("Товар %1").arg(i));
  l.setName7(i % 2 ? QStringLiteral("кг") : QString());
  l.setNn(100000 + i);
  l.setKol(1 + (i % 7) * 0.25 + (i % 5 == 4 ? 1.0 / 3 : 0));
  l.setCen(10 + i % 100 + (i % 3) * 0.005);
  l.setCz(8 + i % 90);
  l.setPnds(20);
  l.setKmp(12);
  return l;
}

// A line whose figures reach past their fields' limits: negative ones,
// codes and prices at a field's width and one past it, thousandths, a zero
// and values beyond 2^50 of their last decimal.
Prihod_2 wideLineOf(int i) {
  static const double kCodes[] = {99999999, 100000000, -9999999, -10000000, 0, 123, 999, 1000};
  static const double kPrices[] = {-12.5, 9999.99, 10000, 1e15, -0.25, 0, 10.005, 123456.78};
  Prihod_2 l = lineOf(i);
  l.setNn(kCodes[i % 8]);
  l.setCen(kPrices[i % 8]);
  l.setCz(-kPrices[(i + 3) % 8]);
  l.setKol(i % 3 ? -1.5 * i : 0);
  l.setPnds(i % 4 ? 20 : -10);
  l.setKmp(i % 5 ? 12 : 1234567);
  return l;
}

// A line whose quantity is at the edges of the ways a quantity is told:
// whole ones about 1e15 and 2^32, decimals of one to four places and past
// them, halves of a power of two that take more places than a field's, and
// signs.
Prihod_2 quantityLineOf(int i) {
  static const double kKol[] = {1e15,          999999999999.0, -1e15,        4294967296.5, -4294967296.25,
                                0.001,         0.0005,         1234.5678,    1.0 / 1024,   3.0625,
                                -0.001,        123456789.125,  1e-12,        -7,           0};
  Prihod_2 l = lineOf(i);
  l.setKol(kKol[size_t(i) % std::size(kKol)]);
  return l;
}

struct Document {
  const char* name;
  std::function<void()> begin;
  bool right = true;
  bool complect = false;
};

constexpr int kLines = 12;

std::vector<Document> documents() {
  return {
      {"invoice", [] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < kLines; ++i) BlankAddTl(lineOf(i)); }},
      {"invoice without the right to purchase prices",
       [] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < kLines; ++i) BlankAddTl(lineOf(i)); }, false},
      {"invoice with complects",
       [] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < kLines; ++i) BlankAddTl(lineOf(i)); }, true, true},
      {"invoice of figures past their fields",
       [] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < kLines; ++i) BlankAddTl(wideLineOf(i)); }},
      {"invoice of figures past their fields without the right to purchase prices",
       [] { BlankBeginNkl(Naklad_1(), nullptr); for (int i = 0; i < kLines; ++i) BlankAddTl(wideLineOf(i)); }, false},
      {"invoice of quantities at their edges",
       [] {
         BlankBeginNkl(Naklad_1(), nullptr);
         for (int i = 0; i < 15; ++i) BlankAddTl(quantityLineOf(i));
       }},
      {"transfer", [] { BlankBeginVNkl(Vdok_1()); for (int i = 0; i < kLines; ++i) BlankAddTl(lineOf(i)); }},
      {"price list", [] { test::beginPriceList(kLines); }},
      {"empty invoice", [] { BlankBeginNkl(Naklad_1(), nullptr); }},
  };
}

// Forms with loops: stored figures and texts, sums and products, texts made
// in the row, values that need rounding, errors told on a later pass, a
// variable made on a pass, rows and fields a condition skips, lines other
// than the loop's own, fields of no width, ЕСЛИ and string statements in a
// block.
const char* const kForms[] = {
    "{ i = 0; ПОВТОРЯТЬ }\n"
    "#i+1:5 #НАИМЕН(i):30 #КОД_Т(i):8:0 #КОЛ(i):9:-3 #ЦЕН(i):10:2 #ЗЦЕН(i):10:2 #ПРОЦ_НДС(i):12:0 #ЕД_ИЗМ(i):10 "
    "#КМП(i):7:0 #КОЛ(i)*ЦЕН(i):14:2\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    "{ i = -1; s = \"\"; ПОВТОРЯТЬ i = i + 1; s = s + \"*\"; v = -(КОЛ(i) * ЦЕН(i)) + (i - 1) / 4; }\n"
    "#НАИМЕН(i) + \"/\" + s:24|#v:8:2|#v:6:-2|#ЦЕН(i) / 3:9:4|\n{ ПОКА ; (i < КОЛ_СТР(0) - 1) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ i = i + 1; }\n#6 / (2 - i):4 #НАИМЕН(i - 1):3|\n{ ПОКА ; (i < 5) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ i = i + 1; d = 6 / (2 - i); ЕСЛИ (6 / (3 - i) > 0) ТО КОНЕЦ_ЕСЛИ; }\n"
    "#d:4|\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ }\n#i:3|#КОЛ(i):6:2|#j:4|#j*2:5|\n{ i = i + 1; j = i * 3; ПОКА ; (i < КОЛ_СТР(0)) }\n"
    "НАЧАЛО КОНЕЦ",
    "{ i = -1; ПОВТОРЯТЬ i = i + 1; }\n#КОЛ(i):4:1|#КОЛ(i * 2):4|\n{ ПОКА ; (i < КОЛ_СТР(0) - 1) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; k = КОЛ_СТР(0) - 1; ПОВТОРЯТЬ }\n"
    "#КОЛ(i):6:1|#КОЛ(0):6:1|#НАИМЕН(k):12|#ЦЕН(k):7:2|#НАИМЕН(i):12|#ЕД_ИЗМ(1):3|#КОЛ_СТР(0):3|\n"
    "{ i = i + 1; k = КОЛ_СТР(0) - 1 - i; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ }\n#КОЛ_СТР(0):3|#ЦЕН(i)|#i:2|#КОЛ(i)*ЦЕН(i)|#НАИМЕН(i)|\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ }\n{ЕСЛИ (КОЛ(i) > 2)}#НАИМЕН(i):9|{КОНЕЦ_ЕСЛИ}#i:2|#КОЛ(i):5:2\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; t = \"\"; ПОВТОРЯТЬ i = i + 1; ЕСЛИ (i > 2) ТО t = \"б\"; ИНАЧЕ t = \"м\"; КОНЕЦ_ЕСЛИ; }\n"
    "#i:3|#t:1|#КОЛ(i - 1):5:1|\n{ ; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ i = i + 1; x = 1.2.3; }\nстрока #i\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; повторять i = i + 1; мёд = i * 2; МЁД = 100; если (i = 2) то мёд = 0; конец_если; }\n"
    "#i:2 #мёд:3 #МЁД\n{ пока ; (i < 3) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ i = i + 1; A!i = i * 10; ЕСЛИ (i = 2) ТО v = 5; КОНЕЦ_ЕСЛИ; }\n"
    "#i #v #A!i\n{ ПОКА ; (i < 3) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; s = 0; ПОВТОРЯТЬ }\n#i:2|#s:8:2|#НАИМЕН(i):3|\n{ s = s + КОЛ(i) * ЦЕН(i); i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\n"
    "Итого: #s:10:2\nНАЧАЛО КОНЕЦ",
    // Values wider than their fields on some lines only, at the row's start
    // and in its middle: the fields after them move along.
    "{ i = 0; ПОВТОРЯТЬ }\n#i*10:2|#НАИМЕН(i):7|#ЦЕН(i):6:2|#КОЛ(i):5:-3 #i:2\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    // A line's figures of every fixed decimals against tight widths, those
    // some kinds of document or the right read as 0 among them.
    "{ i = 0; ПОВТОРЯТЬ }\n#КОД_Т(i):8:0|#КОД_Т(i):3:0|#ЦЕН(i):6:4|#ЦЕН(i):12:8|#ЦЕН(i):14:9|#ЦЕН(i):9:2|#ЗЦЕН(i):5:1|"
    "#ЗЦЕН(i):7:2|#ПРОЦ_НДС(i):2:0|#КОЛ(i):4:-2|#КОЛ(i):6:-3|#КМП(i):7:0|#КОЛ(i)*ЦЕН(i):12:2|#НАИМЕН(i):4|\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    // The same for rows whose every field goes in the one pass where it
    // fits: quantities, three decimals, a product, a difference and
    // counters; texts at their fields' widths and past them.
    "{ i = 0; ПОВТОРЯТЬ }\n#КОЛ(i):4:-2|#КОЛ(i):6:-3|#ЦЕН(i):7:3|#ЗЦЕН(i):6:3|#КОЛ(i)*ЦЕН(i):7:3|#ЦЕН(i)-ЗЦЕН(i):6:1|"
    "#КОЛ(i):3:-1|#i+1:1:0|#i-1:2:0|#i*2:4:1|\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ }\n#НАИМЕН(i):12|#ЕД_ИЗМ(i):2|#НАИМЕН(i):8|#ЕД_ИЗМ(i):1|\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    // Quantities of one to four decimals, wide and narrow.
    "{ i = 0; ПОВТОРЯТЬ }\n#КОЛ(i):20:-1|#КОЛ(i):20:-2|#КОЛ(i):20:-3|#КОЛ(i):20:-4|#КОЛ(i):5:-3|#КОЛ(i):12:-2|\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    // Fields too narrow for any figure of their decimals, a zero among them.
    "{ i = 0; ПОВТОРЯТЬ }\n#ЦЕН(i):3:2|#КОД_Т(i):0:0|#ЗЦЕН(i):1:3|\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    // Loops whose block does not go straight back to the row before it: two
    // rows a pass, a plain line before the row, a string statement in the
    // block, text after the block on its line, a loop within a loop.
    "{ i = 0; ПОВТОРЯТЬ }\n#i:3|#КОЛ(i):6:2|\n#НАИМЕН(i):8|#ЦЕН(i):7:2|\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\n"
    "НАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ }\n--\n#i:3|#ЦЕН(i):7:2|\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
    "{ i = 0; s = \"\"; ПОВТОРЯТЬ }\n#i:3|#s:4|#КОЛ(i):6:2|\n{ i = i + 1; s = s + \"-\"; ПОКА ; (i < КОЛ_СТР(0)) }\n"
    "НАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ }\n#i:3|#ЦЕН(i):7:2|\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) } хвост #i\nконец #i\nНАЧАЛО КОНЕЦ",
    "{ i = 0; ПОВТОРЯТЬ }\n{ j = 0; ПОВТОРЯТЬ }\n#i:2|#j:2|#КОЛ(i):6:2|\n{ j = j + 1; ПОКА ; (j < 3) }\n"
    "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
};

std::vector<std::pair<std::string, QByteArray>> formTable() {
  std::vector<std::pair<std::string, QByteArray>> forms;
  int n = 0;
  for (const char* f : kForms) forms.emplace_back("loop " + std::to_string(++n), crlf1251(f));
  forms.emplace_back("invoice.bln.txt", crlf1251(test::readFile(test::fixturePath(
                                                                    QStringLiteral("print/fixtures/invoice.bln.txt")))
                                                     .constData()));
  for (const print::ShippedBlank& b : print::ShippedBlanks()) forms.emplace_back(b.file, print::ShippedBlankBytes(b));
  return forms;
}

TEST(CompiledRows, EveryFormWritesTheSameEitherWay) {
  CompilingBackOn back;
  const auto forms = formTable();
  ASSERT_EQ(forms.size(), std::size(kForms) + 1 + print::ShippedBlanks().size());
  const long long compiledBefore = blankRowsCompiled();
  for (const Document& d : documents()) {
    for (const auto& [name, form] : forms) {
      BlankFixture fx;
      fx.klients.add(0, QStringLiteral("ООО \"Покупатель\""));
      blankLookups().Right32 = [right = d.right] { return right; };
      globals().OptUseComplect = d.complect;
      d.begin();
      ASSERT_FALSE(form.isEmpty()) << name;
      const Outcome interpreted = runOnce(fx, form, false);
      const Outcome compiled = runOnce(fx, form, true);
      BlankEndCurrent();
      EXPECT_EQ(compiled.ok, interpreted.ok) << name << ", " << d.name;
      EXPECT_EQ(compiled.status, interpreted.status) << name << ", " << d.name;
      EXPECT_EQ(compiled.out, interpreted.out) << name << ", " << d.name;
      EXPECT_EQ(compiled.boxes, interpreted.boxes) << name << ", " << d.name;
      // Each form writes something of its own here, or tells why not.
      EXPECT_TRUE(!compiled.out.isEmpty() || !compiled.boxes.isEmpty()) << name << ", " << d.name;
    }
  }
  // The table's loops were compiled (it does not compare the interpreter
  // with itself).
  EXPECT_GT(blankRowsCompiled() - compiledBefore, 50);
}

// A loop over an invoice of count lines: its row and the block that closes
// it are compiled once a run and run on every later line, so that ten times
// the lines run no more fields or statements one at a time; with the
// compiling off each line runs its ten fields and two statements so.
TEST(CompiledRows, ARowAndItsBlockAreCompiledOnceARun) {
  CompilingBackOn back;
  BlankFixture fx;
  const QByteArray form = crlf1251(kForms[0]);
  long long alone[2][2] = {}, compiled[2][2] = {};
  QByteArray outs[2][2];
  for (int on = 0; on < 2; ++on)
    for (int k = 0; k < 2; ++k) {
      const int count = k == 0 ? 10 : 100;
      BlankBeginNkl(Naklad_1(), nullptr);
      for (int i = 0; i < count; ++i) {
        // A unit on every line (an empty one goes through the name's evaluator).
        Prihod_2 l = lineOf(i);
        l.setName7(QStringLiteral("шт"));
        BlankAddTl(l);
      }
      const long long a = blankStepsRunAlone(), c = blankRowsCompiled();
      const Outcome o = runOnce(fx, form, on == 1);
      alone[on][k] = blankStepsRunAlone() - a;
      compiled[on][k] = blankRowsCompiled() - c;
      outs[on][k] = o.out;
      BlankEndNkl();
      ASSERT_TRUE(o.ok);
      EXPECT_TRUE(o.boxes.isEmpty()) << o.boxes.join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(o.out.count('\n'), count + 2);
    }
  EXPECT_EQ(compiled[1][0], 2);
  EXPECT_EQ(compiled[1][1], 2);
  EXPECT_EQ(alone[1][1], alone[1][0]);
  EXPECT_EQ(compiled[0][1], 0);
  EXPECT_EQ(alone[0][1] - alone[0][0], 90 * (10 + 2));
  EXPECT_EQ(outs[1][0], outs[0][0]);
  EXPECT_EQ(outs[1][1], outs[0][1]);
  // Line 3 by hand: its number, name, code, quantity 1.75, prices 13 and
  // 11, rate, unit, 12 a box and 1.75 * 13; each field right to its width,
  // then the blanks its longer source keeps and the blank between fields (a
  // wider field takes that one).
  const auto col = [](const QByteArray& v, int width, int source) {
    return v.rightJustified(width) + QByteArray(std::max(0, source - width) + (width > source ? 0 : 1), ' ');
  };
  const QList<QByteArray> lines = outs[1][1].split('\n');
  ASSERT_GT(lines.size(), 4);
  QByteArray want = col("4", 5, 6) + col(cp::toCp1251(QStringLiteral("Ёлка «Ель»")), 30, 13) + col("100003", 8, 13) +
                    col("1.750", 9, 12) + col("13.00", 10, 12) + col("11.00", 10, 13) + col("20", 12, 17) +
                    col(cp::toCp1251(QStringLiteral("шт")), 10, 13) + col("12", 7, 11) + col("22.75", 14, 19);
  want.back() = '\r';
  EXPECT_EQ(lines[3], want);
}

// A loop's compiled row runs again straight after the block that closes it
// and goes back to it, with no walk over the template between: once on each
// of the 90 lines past the first ten, and never with the compiling off or
// where the block goes back elsewhere (to a plain line); the output is the
// interpreter's either way. Two lines of fields with nothing between them
// are one row.
TEST(CompiledRows, ALoopsRowRunsAgainStraightAfterItsBlock) {
  CompilingBackOn back;
  struct Case {
    const char* name;
    const char* form;
    int perLine;
  } cases[] = {{"one row a pass", kForms[0], 1},
               {"two lines of fields a pass", kForms[std::size(kForms) - 5], 1},
               {"a plain line before the row", kForms[std::size(kForms) - 4], 0}};
  for (const Case& c : cases) {
    const QByteArray form = crlf1251(c.form);
    long long runBack[2][2] = {};
    QByteArray outs[2][2];
    for (int on = 0; on < 2; ++on)
      for (int k = 0; k < 2; ++k) {
        const int count = k == 0 ? 10 : 100;
        BlankFixture fx;
        BlankBeginNkl(Naklad_1(), nullptr);
        for (int i = 0; i < count; ++i) BlankAddTl(lineOf(i));
        const long long b = blankRowsRunBack();
        const Outcome o = runOnce(fx, form, on == 1);
        runBack[on][k] = blankRowsRunBack() - b;
        outs[on][k] = o.out;
        BlankEndNkl();
        ASSERT_TRUE(o.ok) << c.name;
        EXPECT_TRUE(o.boxes.isEmpty()) << c.name;
      }
    EXPECT_EQ(runBack[1][1] - runBack[1][0], 90 * c.perLine) << c.name;
    EXPECT_EQ(runBack[0][0], 0) << c.name;
    EXPECT_EQ(runBack[0][1], 0) << c.name;
    EXPECT_EQ(outs[1][0], outs[0][0]) << c.name;
    EXPECT_EQ(outs[1][1], outs[0][1]) << c.name;
  }
}

// A compiled row's figures that are whole numbers of their last decimal and
// fit their fields are written straight to their places in the row's image:
// on each line of a hundred past the first ten, all eight of the first
// form's figures where quantities and prices are quarters and whole, five
// where every quantity has a third and every price a thousandth (they and
// the line's sum, never a whole number of kopecks, go the general way).
// The output is the interpreter's.
TEST(CompiledRows, PlainFiguresGoStraightToTheirFields) {
  CompilingBackOn back;
  const QByteArray form = crlf1251(kForms[0]);
  struct Case {
    const char* name;
    double third, thousandth;  // added to every quantity, to every price
    int perLine;
  } cases[] = {{"quarters and whole prices", 0, 0, 8}, {"thirds and thousandths", 1.0 / 3, 0.001, 5}};
  for (const Case& c : cases) {
    long long inPlace[2] = {};
    for (int k = 0; k < 2; ++k) {
      const int count = k == 0 ? 10 : 100;
      QByteArray outs[2];
      for (int on = 0; on < 2; ++on) {
        BlankFixture fx;
        BlankBeginNkl(Naklad_1(), nullptr);
        for (int i = 0; i < count; ++i) {
          Prihod_2 l = lineOf(i);
          l.setName7(QStringLiteral("шт"));
          l.setKol(1 + (i % 7) * 0.25 + c.third);
          l.setCen(10 + i % 100 + c.thousandth);
          BlankAddTl(l);
        }
        const long long p = blankFiguresInPlace();
        const Outcome o = runOnce(fx, form, on == 1);
        if (on == 1) inPlace[k] = blankFiguresInPlace() - p;
        outs[on] = o.out;
        BlankEndNkl();
        ASSERT_TRUE(o.ok) << c.name;
        EXPECT_EQ(o.out.count('\n'), count + 2) << c.name;
      }
      EXPECT_EQ(outs[1], outs[0]) << c.name;
    }
    EXPECT_EQ(inPlace[1] - inPlace[0], 90 * c.perLine) << c.name;
  }
}

// A run of form on an invoice of count lines made by line(i), compiled or
// not; begin() is called once the lines are in and returns what the run's
// end then calls, to measure what the run did.
template <class Begin>
Outcome runOnLines(const QByteArray& form, int count, bool compiled, const std::function<Prihod_2(int)>& line,
                   Begin&& begin) {
  BlankFixture fx;
  BlankBeginNkl(Naklad_1(), nullptr);
  for (int i = 0; i < count; ++i) BlankAddTl(line(i));
  auto end = begin();
  const Outcome o = runOnce(fx, form, compiled);
  end();
  BlankEndNkl();
  return o;
}

// A compiled row's fields that fit go in one pass over its flat steps, up to
// the first that cannot (a figure with no decimals given, an empty text, a
// value wider than its field), from which the row goes on the general way;
// a row with a general expression goes the general way whole. The output
// is the interpreter's either way. Fields a line counted by hand.
TEST(CompiledRows, ARowsFieldsThatFitGoInOnePass) {
  CompilingBackOn back;
  const char* const row =
      "#i+1:5:0 #НАИМЕН(i):30 #КОД_Т(i):8:0 #КОЛ(i):9:-3 #ЦЕН(i):10:2 #ЗЦЕН(i):10:2 #ПРОЦ_НДС(i):12:0 "
      "#ЕД_ИЗМ(i):10 #КМП(i):7:0 #КОЛ(i)*ЦЕН(i):14:2\n";
  const std::string all = std::string("{ i = 0; ПОВТОРЯТЬ }\n") + row + "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ";
  std::string noDecimals = all, general = all;
  noDecimals.replace(noDecimals.find("#КОД_Т(i):8:0"), 13, "#КОД_Т(i):8  ");
  general.replace(general.find("#КОД_Т(i):8:0"), 13, "#КОЛ(i)/2:8:2");
  struct Case {
    const char* name;
    std::string form;
    QString unit;
    double price;
    int perLine;
  } cases[] = {
      {"every field fits", all, QStringLiteral("шт"), 0, 10},
      {"an empty unit", all, QString(), 0, 7},
      {"a figure with no decimals given third", noDecimals, QStringLiteral("шт"), 0, 2},
      {"a general expression third", general, QStringLiteral("шт"), 0, 0},
      {"prices wider than their fields", all, QStringLiteral("шт"), 1e7, 4},
  };
  for (const Case& c : cases) {
    const QByteArray form = crlf1251(c.form.c_str());
    const auto line = [&c](int i) {
      Prihod_2 l = lineOf(i);
      l.setName7(c.unit);
      l.setKol(1 + (i % 4) * 0.25);
      l.setCen(c.price + 10 + i % 50);
      return l;
    };
    long long flat[2] = {};
    for (int k = 0; k < 2; ++k) {
      const int count = k == 0 ? 10 : 100;
      QByteArray outs[2];
      for (int on = 0; on < 2; ++on) {
        const Outcome o = runOnLines(form, count, on == 1, line, [&] {
          return [&, before = blankFieldsInOnePass()] {
            if (on == 1) flat[k] = blankFieldsInOnePass() - before;
          };
        });
        outs[on] = o.out;
        ASSERT_TRUE(o.ok) << c.name;
        EXPECT_TRUE(o.boxes.isEmpty()) << c.name;
        EXPECT_EQ(o.out.count('\n'), count + 2) << c.name;
      }
      EXPECT_EQ(outs[1], outs[0]) << c.name;
    }
    EXPECT_EQ(flat[1] - flat[0], 90 * c.perLine) << c.name;
  }
}

// A loop whose block only counts the lines writes its rows one after
// another with no walk through the block, from the fourth line (the first
// two are interpreted, the third compiles the row and the block); a row
// that does not fit is written the general way and those after it in turn
// again; a block that does more, or a row not flat whole, goes the usual
// way. The output is the interpreter's either way. Rows counted by hand.
TEST(CompiledRows, ALoopsRowsGoInTurnWhereItsBlockOnlyCounts) {
  CompilingBackOn back;
  const std::string row =
      "#i+1:5:0 #НАИМЕН(i):30 #КОД_Т(i):8:0 #КОЛ(i):9:-3 #ЦЕН(i):10:2 #ЗЦЕН(i):10:2 #ПРОЦ_НДС(i):12:0 "
      "#ЕД_ИЗМ(i):10 #КМП(i):7:0 #КОЛ(i)*ЦЕН(i):14:2\n";
  const std::string head = "{ i = 0; ПОВТОРЯТЬ }\n";
  const std::string counts = "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ";
  struct Case {
    const char* name;
    std::string form;
    bool wideFifths;  // a price past its field on lines 5, 15, 25 ...
    long long at10, at100;
  } cases[] = {
      {"a block that counts the lines", head + row + counts, false, 7, 97},
      // Lines 3 and 4 in turn, 5 the general way, then 6 to 9 in turn.
      {"a price past its field on some lines", head + row + counts, true, 6, 87},
      // A counter's sum of one decimal and a product of three: sums still.
      {"sums of other decimals",
       head + "#i+1:6:1 #НАИМЕН(i):30 #КОД_Т(i):8:0 #КОЛ(i):9:-3 #ЦЕН(i):10:2 #ЗЦЕН(i):10:2 #ПРОЦ_НДС(i):12:0 "
              "#ЕД_ИЗМ(i):10 #КМП(i):7:0 #КОЛ(i)*ЦЕН(i):14:3\n" + counts,
       false, 7, 97},
      {"a block that counts up to a number", head + row + "{ i = i + 1; ПОКА ; (i < 8) }\nНАЧАЛО КОНЕЦ", false, 5, 5},
      {"a block that counts up to a number and to it", head + row + "{ i = i + 1; ПОКА ; (i <= 8) }\nНАЧАЛО КОНЕЦ",
       false, 0, 0},
      {"a block that sets more", head + row + "{ i = i + 1; j = i * 3; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ",
       false, 0, 0},
      {"a row not flat whole", head + "#i:3|#КОЛ(i):6|\n" + counts, false, 0, 0},
  };
  // What a line costs past the first ten, as the row and the block run it:
  // the row run back, its line's record found once, three sums (the
  // number, the line's sum, the counter's step), its ten fields and the
  // block's three figures, the right asked once.
  const long long kPerLine[] = {1, 1, 3, 13, 1};
  const auto counters = [] {
    return std::vector<long long>{blankRowsInTurn(), blankRowsRunBack(), blankLineRecordsFound(),
                                  blankBinaryFigures(), blankExpressionEvaluations()};
  };
  for (const Case& c : cases) {
    const QByteArray form = crlf1251(c.form.c_str());
    const auto line = [&c](int i) {
      Prihod_2 l = lineOf(i);
      l.setName7(QStringLiteral("шт"));
      l.setKol(1 + (i % 4) * 0.25);
      l.setCen((c.wideFifths && i % 10 == 5 ? 1e7 : 0) + 10 + i % 50);
      return l;
    };
    long long seen[2][5] = {};
    for (const int count : {10, 100}) {
      QByteArray outs[2];
      long long inTurn = 0;
      for (int on = 0; on < 2; ++on) {
        long long asked = 0;
        const Outcome o = runOnLines(form, count, on == 1, line, [&] {
          blankLookups().Right32 = [&asked] { return ++asked, true; };
          return [&, before = counters()] {
            if (on != 1) return;
            const std::vector<long long> after = counters();
            inTurn = after[0] - before[0];
            for (int k = 0; k < 4; ++k) seen[count == 100][k] = after[size_t(k) + 1] - before[size_t(k) + 1];
            seen[count == 100][4] = asked;
          };
        });
        outs[on] = o.out;
        ASSERT_TRUE(o.ok) << c.name;
        EXPECT_TRUE(o.boxes.isEmpty()) << c.name;
      }
      EXPECT_EQ(outs[1], outs[0]) << c.name << ", " << count;
      EXPECT_EQ(inTurn, count == 10 ? c.at10 : c.at100) << c.name << ", " << count;
    }
    if (c.at100 == 97 || c.at100 == 87) {
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(seen[1][k] - seen[0][k], 90 * kPerLine[k]) << c.name << ", count " << k;
      }
    }
  }
}

// A row asks ahead for one place of each run of its line's places that lie
// within 64 bytes (a cache line) of each other, plus the last of the run,
// and for each place apart: the quantity, packing count and price lie at
// 251, 257 and 267 of the line's record, the purchase price at 279, the
// code at 242, the rate of the tax at 355.
TEST(CompiledRows, ARowAsksAheadForItsCacheLinesOnce) {
  CompilingBackOn back;
  struct Case {
    const char* row;
    long long places;
  } cases[] = {
      {"#КОЛ(i):9:-3", 1},
      {"#КОЛ(i):9:-3 #КМП(i):7:0 #ЦЕН(i):10:2", 2},
      {"#КОЛ(i):9:-3 #ЦЕН(i):10:2 #ЗЦЕН(i):10:2 #ПРОЦ_НДС(i):12:0", 3},
      {"#КОД_Т(i):8:0 #КОЛ(i):9:-3 #КМП(i):7:0 #ЦЕН(i):10:2 #ЗЦЕН(i):10:2 #ПРОЦ_НДС(i):12:0", 3},
      {"#КОД_Т(i):8:0 #ПРОЦ_НДС(i):12:0", 2},
      {"#КОЛ(i)*ЦЕН(i):14:2 #ЦЕН(i):10:2", 2},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("{ i = 0; ПОВТОРЯТЬ }\n") + c.row +
                             "\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ";
    const QByteArray form = crlf1251(text.c_str());
    QByteArray outs[2];
    long long places = 0;
    for (int on = 0; on < 2; ++on) {
      const Outcome o = runOnLines(form, 20, on == 1, lineOf, [&] {
        return [&, before = blankPlacesAskedAhead()] {
          if (on == 1) places = blankPlacesAskedAhead() - before;
        };
      });
      ASSERT_TRUE(o.ok) << c.row;
      outs[on] = o.out;
    }
    EXPECT_EQ(outs[1], outs[0]) << c.row;
    EXPECT_EQ(places, c.places) << c.row;
  }
}

// A compiled row asks the right to see purchase prices once a line, however
// many of its figures need it: here four purchase prices a line (three
// fields and a product), asked once on each of the 90 lines past the first
// ten (four times with the asking undone), with the interpreter's output;
// the interpreter asks three times a line.
TEST(CompiledRows, ARowAsksTheRightOnceALine) {
  CompilingBackOn back;
  const QByteArray form = crlf1251(
      "{ i = 0; ПОВТОРЯТЬ }\n#ЗЦЕН(i):8:2|#ЦЕН(i):8:2|#ЗЦЕН(i):9:1|#КОЛ(i):6:-3|#ЗЦЕН(i)*КОЛ(i):10:2|\n"
      "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ");
  for (const bool right : {true, false}) {
    long long asked[2][2] = {};
    QByteArray outs[2][2];
    for (int on = 0; on < 2; ++on)
      for (int k = 0; k < 2; ++k) {
        const int count = k == 0 ? 10 : 100;
        BlankFixture fx;
        long long calls = 0;
        blankLookups().Right32 = [&calls, right] { return ++calls, right; };
        BlankBeginNkl(Naklad_1(), nullptr);
        for (int i = 0; i < count; ++i) BlankAddTl(lineOf(i));
        const Outcome o = runOnce(fx, form, on == 1);
        asked[on][k] = calls;
        outs[on][k] = o.out;
        BlankEndNkl();
        ASSERT_TRUE(o.ok);
        EXPECT_EQ(o.out.count('\n'), count + 2);
      }
    EXPECT_EQ(asked[1][1] - asked[1][0], 90) << right;
    EXPECT_EQ(asked[0][1] - asked[0][0], 90 * 3) << right;
    EXPECT_EQ(outs[1][0], outs[0][0]) << right;
    EXPECT_EQ(outs[1][1], outs[0][1]) << right;
  }
}

// A loop's line figures of up to three decimals and its quantities of one
// to three are told straight from their 6-byte reals, the purchase price
// read as 0 without the right among them; a quantity of four decimals and
// a product go through their doubles. The figures by hand.
TEST(CompiledRows, ALinesFiguresAndQuantitiesAreToldInWholeNumbers) {
  const QByteArray form = crlf1251(
      "{ i = 0; ПОВТОРЯТЬ }\n#КОД_Т(i):8:0|#ЦЕН(i):7:2|#ЗЦЕН(i):8:3|#КОЛ(i):7:-3|#КОЛ(i):5:-1|#КОЛ(i):8:-4|"
      "#КОЛ(i)*ЦЕН(i):7:2|\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО КОНЕЦ");
  constexpr int kCount = 20;
  for (const bool right : {true, false}) {
    BlankFixture fx;
    blankLookups().Right32 = [right] { return right; };
    BlankBeginNkl(Naklad_1(), nullptr);
    for (int i = 0; i < kCount; ++i) {
      Prihod_2 l;
      l.setNn(100000 + i);
      l.setCen(10 + i);
      l.setCz(8 + i);
      l.setKol(1 + (i % 4) * 0.5);
      BlankAddTl(l);
    }
    const long long before = blankFiguresToldWhole();
    const test::BlankRun r = fx.runBytes(form);
    const long long told = blankFiguresToldWhole() - before;
    BlankEndNkl();
    blankLookups().Right32 = [] { return true; };
    ASSERT_TRUE(r.ok);
    // The first line lays the row out and the second compiles it.
    EXPECT_EQ(told, 5 * (kCount - 2)) << right;
    // Each value right to its field's width, then the blanks its longer
    // source keeps.
    const auto col = [](const char* v, int width, int source) {
      return QByteArray(v).rightJustified(width) + QByteArray(std::max(0, source - width), ' ') + '|';
    };
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), kCount + 3);
    EXPECT_EQ(lines[3], col("100003", 8, 13) + col("13.00", 7, 11) + col(right ? "11.000" : "0.000", 8, 12) +
                            col("2.500", 7, 12) + col("2.5", 5, 12) + col("2.5000", 8, 12) + col("32.50", 7, 18) + '\r')
        << right;
    EXPECT_EQ(lines[4], col("100004", 8, 13) + col("14.00", 7, 11) + col(right ? "12.000" : "0.000", 8, 12) +
                            col("1", 7, 12) + col("1", 5, 12) + col("1", 8, 12) + col("14.00", 7, 18) + '\r')
        << right;
  }
}

}  // namespace
}  // namespace lmw
