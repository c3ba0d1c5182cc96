/*
 * Checks how print forms turn a document into text: open a print context, fill it with lines, then
 * run template text through BlankFixture::run(). The context is shared state reached through
 * BlankContext(). A Begin call sets the document kind, Add calls supply lines, template
 * expressions read them back, and an End call or a BlankScope closes it, so a run that needs
 * document values must come before the close. One test compares a complete invoice with a stored
 * result, while others use strValue() and numValue() to evaluate a single expression in a tiny
 * template. Firm data, the work date and replaceable callbacks come from globals() and
 * blankLookups().
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BlankTestSupport.h"
#include "support/TestUtil.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "store/records/RecordsPrices.h"

namespace lmw {
namespace {

using test::BlankFixture;

// Reads a template as UTF-8 and turns each LF into CRLF, the line ending the inline templates here
// also use. The stored file must have bare LF endings: an existing CRLF would become CR CR LF.
QString fixtureText(const char* name) {
  QString s = QString::fromUtf8(test::readFile(test::fixturePath(QStringLiteral("print/fixtures/") + QLatin1String(name))));
  return s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// Builds a document line from name, quantity and price; the other fields keep their defaults, so a
// test that needs a group, section or note sets it afterwards.
Prihod_2 documentFormsLine(const QString& name, double kol, double cen) {
  Prihod_2 l;
  l.setName(name);
  l.setKol(kol);
  l.setCen(cen);
  return l;
}

// Supplies the firm, the buyer and the header for the invoice test. gtest creates a new object for
// each test, and fx is constructed before SetUp() runs, so the values assigned there are applied
// after the fixture's own construction.
class DocumentForms : public ::testing::Test {
 protected:
  void SetUp() override {
    globals().FirmName = QStringLiteral("ООО \"Ромашка\"");
    globals().FirmINN = QStringLiteral("7701000001");
    fx.klients.add(1005, QStringLiteral("ИП Петров"));
    // card is a separate Pk object, so the INN reaches the client store through the assignment
    // back into cards[1005].
    Pk card = fx.klients.cards[1005];
    card.setInn(QStringLiteral("500100732259"));
    fx.klients.cards[1005] = card;
    header.setN(123);
    header.setD(5);
    header.setM(3);
    // The year is given with two digits and the form prints it that way, as " 26" in a field three
    // wide.
    header.setG(26);
    header.setKod(1005);
    header.setH(3);
  }
  BlankFixture fx;
  Naklad_1 header;
};

TEST_F(DocumentForms, AnInvoiceFormWritesTheGoldenFile) {
  BlankBeginNkl(header, nullptr);
  BlankAddTl(documentFormsLine(QStringLiteral("Сахар-песок"), 2.5, 64.9));
  BlankAddTl(documentFormsLine(QStringLiteral("Мука пшеничная в/с"), 10, 41.2));
  BlankAddTl(documentFormsLine(QStringLiteral("Соль"), 1, 15));
  // The template must run while the invoice is still open. The result is kept in r, so the checks
  // can follow BlankEndNkl().
  const auto r = fx.run(fixtureText("invoice.bln.txt"));
  BlankEndNkl();
  ASSERT_TRUE(r.ok);
  // Captions collected during the run are expected to be absent; if there are some, the failure
  // message lists them separated by bars.
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join(QLatin1Char('|')).toStdString();
  // The variable holds the path to write the actual output to. The comparison below still runs,
  // against the golden fixture, so pointing the path at that fixture makes the test compare the
  // output with itself.
  if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN")) test::writeFile(qEnvironmentVariable("LMW_WRITE_GOLDEN"), r.out);
  EXPECT_EQ(r.out, test::readFile(test::fixturePath(QStringLiteral("print/fixtures/invoice.golden"))));
  EXPECT_TRUE(r.out.endsWith("\r\n\r\n"));
  // The figures by hand: each line's number, name, quantity, price and
  // quantity x price; the total and the total in words.
  QStringList rows;
  QString total, words;
  // Splitting on blanks and joining with one drops the column padding, so this part checks figures
  // and not layout. A row counts as a document line when it has at least five words and starts
  // with a positive integer, which leaves out the headings.
  for (const QString& l : cp::fromCp1251(r.out).split(QStringLiteral("\r\n"))) {
    const QStringList w = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (l.startsWith(QStringLiteral("Итого:"))) total = w.value(1);
    else if (l.startsWith(QStringLiteral("Сумма прописью: "))) words = l.mid(16);
    else if (w.size() >= 5 && w[0].toInt() > 0) rows << w.join(QLatin1Char(' '));
  }
  EXPECT_EQ(rows, (QStringList{QStringLiteral("1 Сахар-песок 2.500 64.90 162.25"),
                               QStringLiteral("2 Мука пшеничная в/с 10 41.20 412.00"),
                               QStringLiteral("3 Соль 1 15.00 15.00")}));
  // 162.25 + 412.00 + 15.00 = 589.25.
  EXPECT_EQ(total, QStringLiteral("589.25"));
  EXPECT_EQ(words, QStringLiteral("Пятьсот восемьдесят девять руб. 25 коп."));
  // The columns by the blank's own text: a field writes its value
  // right-aligned in its width; a width below the field's own length in the
  // blank adds the difference in blanks, a larger one eats as many of the
  // blanks after it. "#ДОК_НОМ(0):6" is 13 long: "   123" and 7 blanks;
  // "#i+1:3" 6: 3 more; "#НАИМЕН(i):25" 13 eats 12 of its 16; "#КОЛ(i):8:-3"
  // and "#ЦЕН(i):10:2" 12: 4 and 2 more; "#КОЛ(i)*ЦЕН(i):12:2" 19: 7 more.
  const QStringList out = cp::fromCp1251(r.out).split(QStringLiteral("\r\n"));
  // Stops the test here if the output is too short, because the checks below index lines up to
  // out[10] directly.
  ASSERT_GE(out.size(), 12);
  // Builds the expected text of one table row. Quantity comes in as text because its format
  // varies: 2.5 prints as "2.500" but 10 as "10". In sums such as 3 + 1 the first number is the
  // padding left by a short width and the second the blanks typed in the template. After the name
  // only 4 blanks stay, 16 less the 12 eaten.
  const auto row = [](int i, const QString& name, const QString& kol, double cen) {
    return QString::number(i).rightJustified(3) + QString(3 + 1, ' ') + name.rightJustified(25) + QString(4, ' ') +
           kol.rightJustified(8) + QString(4 + 1, ' ') + QString::number(cen, 'f', 2).rightJustified(10) +
           QString(2 + 3, ' ') + QString::number(kol.toDouble() * cen, 'f', 2).rightJustified(12) + QString(7, ' ');
  };
  EXPECT_EQ(out[0], QStringLiteral("           Расходная накладная N ") + QStringLiteral("123").rightJustified(6) +
                        QString(7, ' ') + QStringLiteral(" от ") + QStringLiteral(" 5") + QString(12, ' ') +
                        QStringLiteral("  3") + QString(11, ' ') + QStringLiteral(" 26") + QString(11, ' '));
  EXPECT_EQ(out[1], QStringLiteral("Поставщик: ООО \"Ромашка\"") + QString(16, ' ') + QStringLiteral("ИНН 7701000001"));
  EXPECT_EQ(out[2], QStringLiteral("Покупатель: ИП Петров") + QString(3 + 16, ' ') +
                        QStringLiteral("ИНН 500100732259") + QString(8, ' '));
  EXPECT_EQ(out.mid(6, 3), (QStringList{row(1, QStringLiteral("Сахар-песок"), QStringLiteral("2.500"), 64.9),
                                        row(2, QStringLiteral("Мука пшеничная в/с"), QStringLiteral("10"), 41.2),
                                        row(3, QStringLiteral("Соль"), QStringLiteral("1"), 15)}));
  EXPECT_EQ(out[10], QStringLiteral("Итого: ") + QStringLiteral("589.25").rightJustified(12));
}


// The value of a string expression, and of a numeric one with 4 decimals.
QString strValue(BlankFixture& fx, const QString& expr, QStringList* boxes = nullptr) {
  const auto r = fx.run(QStringLiteral("#X\r\nНАЧАЛО X = \"[\" + %1 + \"]\"; КОНЕЦ").arg(expr));
  // Lets a caller see the captions of the run; the default null pointer discards them.
  if (boxes) *boxes = r.captions;
  const QString b = BlankFixture::body(r);
  const qsizetype a = b.indexOf(QLatin1Char('[')), z = b.lastIndexOf(QLatin1Char(']'));
  return a < 0 || z < a ? QStringLiteral("<none>") : b.mid(a + 1, z - a - 1);
}
double numValue(BlankFixture& fx, const QString& expr) {
  return strValue(fx, QStringLiteral("STR(%1, 0, 4)").arg(expr)).toDouble();
}

TEST(BlankContext, KindsAndLists) {
  BlankFixture fx;
  TAccountRec acc;
  acc.setNameP(QStringLiteral("Иванов"));
  acc.setKodP(1010);
  acc.setComent(QStringLiteral("аванс"));
  BlankBeginAc(acc);
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankAcc);
  BlankAddTl(documentFormsLine(QStringLiteral("x"), 1, 1));  // no line list for money
  EXPECT_EQ(numValue(fx, QStringLiteral("КОЛ_СТР(0)")), 0);
  EXPECT_EQ(strValue(fx, QStringLiteral("ДОК_ПОЛС(0)")), QStringLiteral("Иванов"));
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ПОЛК(0)")), 1010);
  EXPECT_EQ(strValue(fx, QStringLiteral("ПРИМЕЧ(0)")), QStringLiteral("аванс"));
  BlankEndAc();
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);

  Naklad_1 a, b;
  a.setN(1);
  b.setN(2);
  BlankBeginNkl(a, nullptr);
  BlankAddTl(documentFormsLine(QStringLiteral("a1"), 1, 1));
  BlankAddTl(documentFormsLine(QStringLiteral("a2"), 1, 1));
  // A second Begin without an End in between starts a fresh line list: the two lines of a are gone
  // and index 0 is now b1.
  BlankBeginNkl(b, nullptr);
  BlankAddTl(documentFormsLine(QStringLiteral("b1"), 1, 1));
  EXPECT_EQ(BlankContext().LineCount(), 1);
  EXPECT_EQ(strValue(fx, QStringLiteral("НАИМЕН(0)")), QStringLiteral("b1"));
  // Attaches a as an extra document while b stays the main one, so the count becomes 1 and the
  // number read through ДОК_ДОП_НОМ(5, 0) is that of a.
  BlankAddZagNkl(a);
  EXPECT_EQ(numValue(fx, QStringLiteral("КОЛ_ДОКУМЕНТОВ(0)")), 1);
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ДОП_НОМ(5, 0)")), 1);
  BlankEndNkl();
  BlankBeginNklFood(b);  // keeps the extra document of the invoice printed before
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNklFood);
  EXPECT_EQ(BlankContext().BlankNklDop.n(), 1);
  EXPECT_EQ(BlankContext().LineCount(), 0);
  BlankEndNkl();
  BlankEndNkl();
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);
  EXPECT_FALSE(BlankContext().BlankTl);
  {
    // No End call is made for this price set; leaving the block destroys scope, and the kind is
    // then expected to be back at kBlankNone.
    BlankScope scope;
    BlankBeginPriceSet();
    TPrice p;
    p.setName(QStringLiteral("Хлеб"));
    // The second argument, 0.4, is what ВЕС returns for this row.
    BlankAddPriceRecEx(p, 0.4);
    EXPECT_EQ(numValue(fx, QStringLiteral("ВЕС(0)")), 0.4);
  }
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);
}

TEST(LineValues, Cases) {
  BlankFixture fx;
  Vdok_1 v;
  BlankBeginVNkl(v);
  Prihod_2 l = documentFormsLine(QStringLiteral("Молоко"), 3, 50);
  l.setName7(QStringLiteral("кг/шт"));
  // Each piece reads as name(count)length*width and ends with a semicolon. Pieces are numbered
  // from 1 while lines are numbered from 0, so ПРИМ_КОЛ(0, 2) is the 1 of "лента(1)30*20", and
  // asking for a third piece gives 0.
  l.setPrim(QStringLiteral("полоса(2)100*50;лента(1)30*20;"));
  l.setCz(40);
  l.setOpt(1);
  l.setOpt2(2);
  l.setOpt2_n(22);
  l.setS(7);
  l.setName2(QStringLiteral(" "));
  BlankAddTl(l);
  Prihod_2 l2 = l;
  l2.setName7(QStringLiteral("шт"));
  l2.setName2(QStringLiteral("примечание"));
  BlankAddTl(l2);
  // The unit text is split at the slash and each part is padded to three characters. Without a
  // slash, as in the second line, the text counts as part 2 and part 1 is three blanks.
  EXPECT_EQ(strValue(fx, QStringLiteral("МЕРА(0, 1)")), QStringLiteral("кг "));
  EXPECT_EQ(strValue(fx, QStringLiteral("МЕРА(0, 2)")), QStringLiteral("шт "));
  EXPECT_EQ(strValue(fx, QStringLiteral("МЕРА(1, 1)")), QStringLiteral("   "));
  EXPECT_EQ(strValue(fx, QStringLiteral("МЕРА(1, 2)")), QStringLiteral("шт "));
  EXPECT_EQ(numValue(fx, QStringLiteral("ПРИМ_КОЛ_СТР(0)")), 2);
  EXPECT_EQ(numValue(fx, QStringLiteral("ПРИМ_КОЛ(0, 2)")), 1);
  EXPECT_EQ(numValue(fx, QStringLiteral("ПРИМ_Д(0, 1)")), 100);
  EXPECT_EQ(numValue(fx, QStringLiteral("ПРИМ_Ш(0, 2)")), 20);
  EXPECT_EQ(numValue(fx, QStringLiteral("ПРИМ_КОЛ(0, 3)")), 0);
  EXPECT_EQ(numValue(fx, QStringLiteral("ОПТ_Н(0, 2)")), 22);  // a transfer's new second price
  EXPECT_EQ(numValue(fx, QStringLiteral("ОПТ_Н(0, 1)")), 1);
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОП_ЦЕН(0, 0)")), 0);
  EXPECT_EQ(numValue(fx, QStringLiteral("ПРИМЕЧ_ГР(7)")), 1);  // the single-blank note is passed over
  EXPECT_EQ(numValue(fx, QStringLiteral("ЗЦЕН(0)")), 40);
  // Withdraws the right that ЗЦЕН depends on, so the price of 40 now reads as 0. The callback
  // stays replaced for the rest of the test.
  blankLookups().Right32 = [] { return false; };
  EXPECT_EQ(numValue(fx, QStringLiteral("ЗЦЕН(0)")), 0);
  BlankEndVNkl();

  Naklad_1 h;
  BlankBeginNkl(h, nullptr);
  BlankAddTl(l);
  EXPECT_EQ(numValue(fx, QStringLiteral("ТЕСТ_НОВ_СТР(0, \"СЕК\")")), 1);
  Prihod_2 l3 = l;
  l3.setSek(2);
  BlankAddTl(l3);
  EXPECT_EQ(numValue(fx, QStringLiteral("ТЕСТ_НОВ_СТР(1, \"сек\")")), 1);
  EXPECT_EQ(numValue(fx, QStringLiteral("ТЕСТ_НОВ_СТР(1, \"ТОВ_ГР\")")), 0);
  // Right32 still answers false here, yet this name gives the 40 that ЗЦЕН now hides.
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_СТРОКА_ЧИСЛО(1, \"бух_цен_выбор\")")), 40);
  EXPECT_EQ(strValue(fx, QStringLiteral("ИНФО_Т(0, \"прим\")")), QStringLiteral(" "));
}

// A price-list row answers the line names from its own record.
TEST(LineValues, PriceListRows) {
  BlankFixture fx;
  TListPrice r;
  r.setModel(1001);
  r.setName(QStringLiteral("Чай черный"));
  r.setName2(QStringLiteral("примечание"));
  r.setName3(QStringLiteral("Индия"));
  r.setName5(QStringLiteral("П-17"));
  r.setName6(QStringLiteral("4601234567893"));
  r.setName7(QStringLiteral("уп/шт"));
  r.setName51(QStringLiteral("12 мес."));
  r.setKol(12.5);
  r.setR_kol(2);
  r.setMip(6);
  r.setMip2(0.25);
  r.setS(7);
  r.setSub_gr(3);
  r.setPs(1002);
  r.setSek(4);
  r.setZ_c(80);
  r.setP_c(100);
  r.setProc(25);
  r.setPnds(20);
  r.setOpt2(95);
  r.setBox1(3);
  BlankBeginPrice(QStringLiteral("Прайс"), false, 0, 1, 1, 1);
  BlankAddPriceElem(r);
  // Pairs an expression with its expected value; the expression is streamed into the assertion so
  // a failure inside the loop names the entry at fault. One field may answer several names, as
  // section 4 does for both СЕКЦ and СЕКЦ_Н.
  const std::pair<const char*, double> nums[] = {
      {"КОД_Т(0)", 1001}, {"КОЛ(0)", 12.5},     {"КОЛ_РЕЗ(0)", 2},   {"КМП(0)", 6},       {"ВЕС(0)", 0.25},
      {"КОД_Г(0)", 7},    {"КОД_ДОП_Г(0)", 3},  {"ПОСТ(0)", 1002},   {"СЕКЦ(0)", 4},      {"СЕКЦ_Н(0)", 4},
      {"ЦЕН(0)", 100},    {"ЗЦЕН(0)", 80},      {"ПРОЦ(0)", 25},     {"ПРОЦ_НДС(0)", 20}, {"ОПТ(0, 2)", 95},
      {"ТАРА1(0)", 3},    {"ДОК_СТРОКА_ЧИСЛО(0, \"ндс\")", 20}};
  for (const auto& [expr, want] : nums) EXPECT_DOUBLE_EQ(numValue(fx, QString::fromUtf8(expr)), want) << expr;
  const std::pair<const char*, const char*> strs[] = {
      {"НАИМЕН(0)", "Чай черный"},          {"ПРИМЕЧ(0)", "примечание"},
      {"СТРАНА_ПР(0)", "Индия"},             {"КОДПР(0)", "П-17"},
      {"ШТРИХ_КОД(0)", "4601234567893"},     {"ЕД_ИЗМ(0)", "уп/шт"},
      {"МЕРА(0, 2)", "шт "},                 {"НАИМЕН_И_КОДПР(0)", "Чай черный П-17"},
      {"КОДПР_И_НАИМЕН(0)", "П-17 Чай черный"}, {"ИНФО_Т(0, \"срок_годности\")", "12 мес."},
      {"ИНФО_Т(0, \"пост_код_1\")", "П-17"}};
  for (const auto& [expr, want] : strs) EXPECT_EQ(strValue(fx, QString::fromUtf8(expr)), QString::fromUtf8(want)) << expr;
  blankLookups().Right32 = [] { return false; };
  EXPECT_EQ(numValue(fx, QStringLiteral("ЗЦЕН(0)")), 0);
  BlankEndPrice();
}

TEST(HeaderValues, Cases) {
  BlankFixture fx;
  globals().FirmName = QStringLiteral("Фирма");
  // The stub puts the organisation number it receives into the name, so "карта 0" below proves
  // that organisation 0 was asked for.
  blankLookups().AttrOrg = [](int32_t org) {
    Pk p;
    p.setDopName(QStringLiteral("карта %1").arg(org));
    return p;
  };
  Naklad_1 h;
  h.setKod(1001);
  // No client is added under code 1001 in this test, and the expected buyer name is this text from
  // the header.
  h.setPl(QStringLiteral("Покупатель с улицы"));
  h.setG(26);
  h.setPrim(QStringLiteral("01.02.26"));
  h.setPrim2(QStringLiteral("  15/7 "));
  BlankBeginNkl(h, nullptr);
  EXPECT_EQ(strValue(fx, QStringLiteral("ДОК_ПОЛС(0)")), QStringLiteral("Покупатель с улицы"));
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ПОЛК(0)")), 1001);
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ГОД(0)")), 26);
  EXPECT_EQ(strValue(fx, QStringLiteral("НАИМЕН_Ф(0)")), QStringLiteral("Фирма"));
  EXPECT_EQ(strValue(fx, QStringLiteral("ДОП_НАИМЕН_Ф(0)")), QStringLiteral("карта 0"));
  // The contract line is put together from the two notes: the number loses its surrounding blanks,
  // and the year 26 of the date is written out as 2026.
  EXPECT_EQ(strValue(fx, QStringLiteral("ДОГОВОР_ИНФО(\"нет\")")), QStringLiteral("Договор № 15/7 от 01.02.2026"));
  // Character 12 is the form feed, which ends a printed page.
  EXPECT_EQ(strValue(fx, QStringLiteral("КОН_СТРАН(0)")), QString(QChar(12)));
  BlankEndNkl();

  globals().WorkDay = 17;
  globals().WorkMonth = 12;
  globals().WorkYear = 2026;
  BlankBeginPrice(QStringLiteral("Прайс"), false, 0, 1, 2, 3);
  // The form of the year depends on the document kind: a price list gives the work year as 2026,
  // while the price set below gives 26.
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ГОД(0)")), 2026);
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_КУРС(2)")), 2);
  EXPECT_EQ(strValue(fx, QStringLiteral("СЧЕТ_ИМЯ(0)")), QStringLiteral("Прайс"));
  BlankEndPrice();
  BlankBeginPriceSet();
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ГОД(0)")), 26);
  BlankEndPriceSet();
}

TEST(HeaderValues, ClientCodesAboveTheHighestAreUnknownInSqlMode) {
  BlankFixture fx;
  fx.klients.add(1005, QStringLiteral("ИП Петров"), 120);
  fx.klients.add(1009, QStringLiteral("Новый"), 121);
  // Reports 1005 as the highest code although the store also holds 1009, so a refusal of 1009 must
  // come from this limit and not from a missing client.
  setMaxKlientCodeSource([] { return int32_t(1005); });
  globals().FlagSQL = true;
  EXPECT_EQ(strValue(fx, QStringLiteral("НАИМЕН_КЛ(1005)")), QStringLiteral("ИП Петров"));
  EXPECT_EQ(strValue(fx, QStringLiteral("НАИМЕН_КЛ(1009)")), QStringLiteral("?"));
  EXPECT_EQ(numValue(fx, QStringLiteral("ГРУП_КЛ(1009)")), -1);
  globals().FlagSQL = false;
  EXPECT_EQ(strValue(fx, QStringLiteral("НАИМЕН_КЛ(1009)")), QStringLiteral("Новый"));
  EXPECT_EQ(numValue(fx, QStringLiteral("ГРУП_КЛ(1009)")), 121);
  // Removes the source so that it does not stay installed for later tests. The checks above are
  // EXPECT, which do not leave the test on failure, so this line is still reached.
  setMaxKlientCodeSource(nullptr);
}

TEST(DocumentForms150, ALongInvoiceWithConditionsAndSkippedLoopsPrintsEveryLine) {
  BlankFixture fx;
  Naklad_1 h;
  BlankBeginNkl(h, nullptr);
  for (int i = 0; i < 150; ++i) BlankAddTl(documentFormsLine(QStringLiteral("Товар %1").arg(i + 1), 200, 1));
  // The template advances i before testing it, so the loop ends when i reaches 150. The condition
  // holds on each line, since 200 > 100, and the inner loop from 1 to 0 has an empty range.
  const auto r = fx.run(QStringLiteral(
      "{ i = 0; ПОВТОРЯТЬ }\r\n"
      "#i+1:4 #НАИМЕН(i)\r\n"
      "{ ЕСЛИ (КОЛ(i) > 100) x = 1; КОНЕЦ_ЕСЛИ; ЦИКЛ (j = 1, 0) x = 2; КОНЕЦ_ЦИКЛА; i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\n"
      "конец\r\n"
      "НАЧАЛО КОНЕЦ"));
  BlankEndNkl();
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join(QLatin1Char('|')).toStdString();
  const QStringList lines = BlankFixture::body(r).split(QStringLiteral("\r\n"));
  // 150 goods lines and the closing "конец"; the template lines holding only control text add no
  // output lines.
  ASSERT_EQ(lines.size(), 151);
  // "#i+1:4" is 6 characters long and prints 4, which adds 2 blanks; with the one typed before the
  // name that makes the 3 seen here.
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("   1   Товар 1")));
  EXPECT_TRUE(lines[149].startsWith(QStringLiteral(" 150   Товар 150")));
  EXPECT_EQ(lines[150], QStringLiteral("конец"));
}

TEST(HeaderValues, StateOrganisationsAndShopInfo) {
  BlankFixture fx;
  blankLookups().AttrOrg = [](int32_t) {
    Pk p;
    p.setInn(QStringLiteral("123456789012345678"));
    p.setKpp(QStringLiteral("770101001"));
    return p;
  };
  Naklad_1 h;
  h.setFnal(true);
  h.setOrg_code(2);
  h.setProv(4);
  h.setDop_n(9);
  h.setH(5);
  fx.klients.add(5, QStringLiteral("Розница"));
  TShopInfo shop;
  TRecScanOstSh scan;
  scan.R = 7;
  scan.Dat = 46000;
  // The key joins the client name, a hyphen and the goods name. The document line is named "Хлеб"
  // with three trailing blanks, so finding the rating 7 requires those blanks to be dropped.
  shop[QStringLiteral("Розница-Хлеб")] = scan;
  // shop is passed by address and stays in scope until after BlankEndNkl().
  BlankBeginNkl(h, &shop);
  Prihod_2 l;
  l.setName(QStringLiteral("Хлеб   "));
  l.setDt_pr(DMYToPackDate(5, 3, 26));
  BlankAddTl(l);
  EXPECT_EQ(strValue(fx, QStringLiteral("ДОК_ФЛАГ_НАЛ(0)")), QStringLiteral("ДА"));
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ДОП_НОМ(1, 0)")), 9);
  EXPECT_EQ(numValue(fx, QStringLiteral("ТЕСТ_ДОК_ОРГ_ТИП(\"1;3\", \"4\")")), 1);
  EXPECT_EQ(numValue(fx, QStringLiteral("ТЕСТ_ДОК_ОРГ_ТИП(\"1;2\", \"\")")), 0);
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ОПЕРК(0)")), 0);
  EXPECT_EQ(strValue(fx, QStringLiteral("ИНН_КПП_Ф(1)")), QStringLiteral("123456789012345678 / 770101001"));
  EXPECT_EQ(BlankContext().BlankKlName, QStringLiteral("Розница"));
  EXPECT_EQ(strValue(fx, QStringLiteral("ИНФО_Т(0, \"рейтинг\")")), QStringLiteral("7"));
  EXPECT_EQ(strValue(fx, QStringLiteral("ИНФО_Т(0, \"ПРИМ\")")), QString());
  EXPECT_EQ(strValue(fx, QStringLiteral("ДАТ_ПРИХ(0)")), QStringLiteral("05.03.26"));
  // Only the length is checked, that of a dd.mm.yy date.
  EXPECT_EQ(strValue(fx, QStringLiteral("ДАТ_РЕАЛ(0)")).size(), 8);
  BlankEndNkl();
  // Without a document the header names give their defaults.
  EXPECT_EQ(strValue(fx, QStringLiteral("ДОК_ВРЕМЯ(0)")), QStringLiteral("?"));
  EXPECT_EQ(numValue(fx, QStringLiteral("ДОК_ОПЕРК(0)")), 255);
  EXPECT_EQ(strValue(fx, QStringLiteral("НАИМЕН(0)")), QString());
}

}  // namespace
}  // namespace lmw
