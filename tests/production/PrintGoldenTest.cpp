// The production texts against golden copies in tests/production/golden
// (Windows-1251, CR LF, the clock of the tests; LMW_UPDATE_GOLDEN rewrites
// them): the act in its variants, the norm, the two reports.
#include <QJsonArray>

#include "ProductionFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "production/acts/NormWork.h"
#include "production/acts/Work.h"
#include "production/acts/WorkReports.h"
#include "production/WorkText.h"

namespace lmw::test {

namespace {

Prihod_2 rawLine(double nn, const QString& name, double kol, double cz) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCz(cz);
  return t;
}

// An act dated d.m.24 that hands the product from account hi to account hp; f1 marks it posted and
// f2 saved. It carries no raw-material lines, as the produced-goods rows are worked out from the
// product alone.
QJsonObject act(int n, int d, int m, int hi, int hp, bool posted, bool saved, double product, double kol, double cz,
                double cen, const QString& name) {
  return QJsonObject{{"n", n},   {"d", d},   {"m", m},           {"g", 24},          {"hi", hi},
                     {"hp", hp}, {"f1", posted ? 1 : 0},         {"f2", saved ? 1 : 0}, {"marker", true},
                     {"product", QJsonObject{{"nn", product}, {"kol", kol}, {"cz", cz}, {"cen", cen}, {"name", name}}}};
}

}  // namespace

class PrintGolden : public ProductionFile {};

// One act is printed three times with its state carried over from print to print; each text is
// checked before the next Print, as all three are read from PrintFilePath.
TEST_F(PrintGolden, TheActAtRateTwoWithAndWithoutPricesAndBothNorms) {
  TWork w(QStringLiteral("FormWork"));
  w.InitVideoParam();
  w.zw.setN(7);
  w.zw.setKurs(2);
  w.zw.setHi(0);
  w.zw.setHp(1);
  Prihod_2 p = w.Product();
  // The stored name is 120 characters long, but the act prints only the first 50.
  p.setName(QStringLiteral("Торт праздничный").leftJustified(120, QLatin1Char('_')));
  p.setKol(2);
  // Rate 2 doubles the prices of the lines only: the product's own cost and accounting price are
  // printed as they are, 15.0125 with three decimals and 50 as 50.00.
  p.setCz(15.0125);
  p.setCen(50);
  w.SetProduct(p);
  // Inserted as Мука, Ванилин but expected as Ванилин, Мука: the lines are printed in name order.
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1011, "Мука высшего сорта", 3, 10.005))));
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1012, "Ванилин", 0, 1))));
  w.Print();
  expectGolden(w.PrintFilePath(), "work-prices.txt");
  // By hand: the consumption norm 3 / 2 with the setting's 5 decimals, the
  // price Round2(2 x 10.005) = 20.01 and its sum 60.03; "Итого : " in 57,
  // 12 blanks and the total in 24.
  const QString head = QStringLiteral("                Наименование                 ");
  const QString dashes(71, QLatin1Char('-'));
  // rj() pads but does not cut, so 15.012 with its 6 characters stands whole in a field of 5. The
  // figures follow the names directly, as these names are not padded. For the line with quantity 0
  // the norm is 0 / 2 = 0, the price 2 x 1 = 2.00 and the sum 0.00.
  expectLinesFrom(w.PrintFilePath(),
                  {QStringLiteral(" Готовая продукция ") + QStringLiteral("Торт праздничный").leftJustified(50, QLatin1Char('_')),
                   QStringLiteral("        Количество ") + rj("2", 5) + QStringLiteral("  Себестоимость ") + rj("15.012", 5) +
                       QStringLiteral("  Учет.цена ") + rj("50.00", 5),
                   dashes, QStringLiteral(" Использованное сырье"),
                   head + QStringLiteral(" Норма расх.") + QStringLiteral("  Количество") + QStringLiteral("   ") +
                       QStringLiteral("     Цена       Сумма   "),
                   QString(), QStringLiteral("Ванилин") + rj("0", 12) + rj("0", 12) + rj("2.00", 12) + rj("0.00", 12),
                   QStringLiteral("Мука высшего сорта") + rj("1.50000", 12) + rj("3", 12) + rj("20.01", 12) + rj("60.03", 12),
                   dashes, rj(QStringLiteral("Итого : "), 57) + QString(12, QLatin1Char(' ')) + rj("60.03", 24)});
  // Without PrintRC the price and sum columns, the product's cost and price and the figure of the
  // total all go; PrintNorm2 turns the norm round, from 3 / 2 raw per product to 2 / 3 product per
  // raw.
  w.PrintRC = false;
  w.PrintNorm2 = true;
  w.Print();
  expectGolden(w.PrintFilePath(), "work-norm2.txt");
  // The output norm 2 / 3; a line without quantity has none; no prices.
  expectLinesFrom(w.PrintFilePath(),
                  {QStringLiteral("        Количество ") + rj("2", 5), dashes, QStringLiteral(" Использованное сырье"),
                   head + QStringLiteral("  Норма вых.") + QStringLiteral("  Количество") + QStringLiteral("   "),
                   QString(), QStringLiteral("Ванилин") + rj("- ", 12) + rj("0", 12),
                   QStringLiteral("Мука высшего сорта") + rj("0.66667", 12) + rj("3", 12), dashes,
                   rj(QStringLiteral("Итого : "), 57) + QString(12, QLatin1Char(' '))});
  // No product quantity: no consumption norm.
  p.setKol(0);
  w.SetProduct(p);
  w.PrintNorm2 = false;
  w.Print();
  expectGolden(w.PrintFilePath(), "work-noproduct.txt");
  expectLinesFrom(w.PrintFilePath(),
                  {QStringLiteral("        Количество ") + rj("0", 5), dashes, QStringLiteral(" Использованное сырье"),
                   head + QStringLiteral(" Норма расх.") + QStringLiteral("  Количество") + QStringLiteral("   "),
                   QString(), QStringLiteral("Ванилин") + rj("-", 12) + rj("0", 12),
                   QStringLiteral("Мука высшего сорта") + rj("-", 12) + rj("3", 12)});
}

TEST_F(PrintGolden, TheNorm) {
  TNormWork w(QStringLiteral("FormNormWork"));
  w.InitVideoParam();
  w.zw.setN(3);
  w.zw.setF2(true);
  Prihod_2 p = w.Product();
  p.setNn(1500);
  p.setName(QStringLiteral("Торт"));
  w.SetProduct(p);
  // 0.35 is filled up to 0.3500000; the price 2 has no place in the expected lines.
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1011, "Мука высшего сорта", 0.35, 2))));
  w.Print();
  expectGolden(w.PrintFilePath(), "n_work.txt");
  // By hand: the product's code in 5, the heading, each line's name (its
  // first 40 characters) and its quantity in 12 with 7 decimals.
  const QString dashes(71, QLatin1Char('-'));
  expectLinesFrom(w.PrintFilePath(),
                  {QStringLiteral(" Продукция ") + rj("1500", 5) + QStringLiteral(" Торт"), dashes, QString(),
                   QStringLiteral("                Наименование            ") + QStringLiteral("  Количество"), QString(),
                   QStringLiteral("Мука высшего сорта") + rj("0.3500000", 12), dashes});
}

TEST_F(PrintGolden, TheProducedProductsWithAndWithoutDetails) {
  // The three acts to be left out each carry 9 of Булка, so one taken by mistake would raise its
  // total from 4 to 13.
  writeStore(QJsonObject{
      {"works", QJsonArray{act(1, 3, 3, 2, 3, true, true, 1500, 2, 10.5, 20, "Торт"),
                           act(2, 5, 3, 2, 4, true, true, 1500, 1.5, 11, 20, "Торт"),
                           act(3, 4, 3, 2, 3, true, true, 1400, 4, 3, 5, "Булка"),
                           act(4, 6, 3, 2, 3, false, true, 1400, 9, 3, 5, "Булка"),
                           act(-5, 6, 3, 2, 3, true, true, 1400, 9, 3, 5, "Булка"),
                           act(6, 10, 3, 2, 3, true, true, 1400, 9, 3, 5, "Булка"),
                           act(7, 9, 3, 2, 3, true, true, 1300, 0, 0, 0, "Пустой")}}});
  TRepIsWorkParams q;
  q.p = TWorkPeriod{1, 3, 24, 10, 3, 24};  // the end day left out
  for (bool items : {true, false}) {
    q.items = items;
    q.nameSh = items;
    // Four rows in both passes: the acts are collected singly and summed per product in the text,
    // so `items` changes only what is printed.
    const std::vector<TRepIsWork> rows = CollectIsWork(q);
    ASSERT_EQ(rows.size(), 4u);
    const QString path = globals().DirTemp + "/RIsWork-FormRepIsWork.txt";
    WriteWorkText(path, RepIsWorkText(q, rows));
    expectGolden(path, items ? "RIsWork-details.txt" : "RIsWork-totals.txt");
    // By hand over the acts taken (1, 2, 3 and 7; 4 unposted, -5 free, 6 on
    // the end day): code 5, name 50 with "_", number 7, date 10, quantity
    // 10, four amounts 12 each, the two account names 20 each; the product
    // totals after "Итого " in 56 and 17 blanks; the grand sums in 24.
    const auto name = [](const char* n) { return QString::fromUtf8(n).leftJustified(50, QLatin1Char('_')); };
    // The recipient hp comes first and the giver hi second: AccountsSource names 3 Магазин and 2
    // Цех.
    const QString accounts = QStringLiteral(" ") + QStringLiteral("Магазин").leftJustified(20) + QStringLiteral(" ") +
                             QStringLiteral("Цех").leftJustified(20);
    // Act 2 went to account 4, which has no name.
    const QString accounts4 = QString(21, QLatin1Char(' ')) + QStringLiteral(" ") + QStringLiteral("Цех").leftJustified(20);
    // The sums are 2 x 10.50 + 1.5 x 11.00 = 37.50 and 3.5 x 20 = 70.00; the price shown is the
    // average, 37.50 / 3.5 = 10.71. The 17 blanks cover the number (7) and the date (10).
    const QString tortTotal = QString(17, QLatin1Char(' ')) + rj("3.50", 10) + rj("10.71", 12) + rj("37.50", 12) +
                              rj("20.00", 12) + rj("70.00", 12);
    const QString bulkaTotal = QString(17, QLatin1Char(' ')) + rj("4", 10) + rj("3.00", 12) + rj("12.00", 12) +
                               rj("5.00", 12) + rj("20.00", 12);
    // 37.50 + 12.00 = 49.50 and 70.00 + 20.00 = 90.00. The 27 blanks run over number, date and
    // quantity, as no total quantity is printed; each sum takes the width of a price and a sum
    // column.
    const QString grand = rj(QStringLiteral(" Всего "), 56) + QString(27, QLatin1Char(' ')) + rj("49.50", 24) + rj("90.00", 24);
    // Products go by code. 1300 has quantity 0, so there is no average price to work out and its
    // total line ends after the quantity, while its detail row still prints four 0.00.
    if (items)
      expectLinesFrom(path, {rj("1300", 5) + " " + name("Пустой") + rj("7", 7) + rj("09.03.24", 10) + rj("0", 10) +
                                 rj("0.00", 12).repeated(4) + accounts,
                             rj(QStringLiteral("Итого "), 56) + QString(17, QLatin1Char(' ')) + rj("0", 10), QString(),
                             rj("1400", 5) + " " + name("Булка") + rj("3", 7) + rj("04.03.24", 10) + rj("4", 10) +
                                 rj("3.00", 12) + rj("12.00", 12) + rj("5.00", 12) + rj("20.00", 12) + accounts,
                             rj(QStringLiteral("Итого "), 56) + bulkaTotal, QString(),
                             rj("1500", 5) + " " + name("Торт") + rj("1", 7) + rj("03.03.24", 10) + rj("2", 10) +
                                 rj("10.50", 12) + rj("21.00", 12) + rj("20.00", 12) + rj("40.00", 12) + accounts,
                             rj("1500", 5) + " " + name("Торт") + rj("2", 7) + rj("05.03.24", 10) + rj("1.50", 10) +
                                 rj("11.00", 12) + rj("16.50", 12) + rj("20.00", 12) + rj("30.00", 12) + accounts4,
                             rj(QStringLiteral("Итого "), 56) + tortTotal, QString(), QString(), grand});
    else
      expectLinesFrom(path, {rj("1300", 5) + " " + name("Пустой") + QString(17, QLatin1Char(' ')) + rj("0", 10),
                             rj("1400", 5) + " " + name("Булка") + bulkaTotal,
                             rj("1500", 5) + " " + name("Торт") + tortTotal, QString(), grand});
  }
  // Only act 2 went to account 4; the period stays as before.
  q.recipient = 4;
  EXPECT_EQ(CollectIsWork(q).size(), 1u);
}

TEST_F(PrintGolden, TheFinishedGoodsWithTheNewerNormAndASharedMaterial) {
  // Each transfer goes from account 2 to account 3, the pair the report is asked for below.
  const auto transfer = [](int n, int d, bool posted, QJsonArray lines) {
    return QJsonObject{{"n", n}, {"d", d}, {"m", 3}, {"g", 24}, {"hi", 2}, {"hp", 3}, {"f1", posted ? 1 : 0},
                       {"f2", 1}, {"lines", lines}};
  };
  const auto ln = [](double nn, double kol, const QString& name) {
    return QJsonObject{{"nn", nn}, {"kol", kol}, {"name", name}};
  };
  // The product is named "x" here, while the report prints Торт and Пирог: the names come from the
  // transfers.
  const auto norm = [](int n, double product, bool active, QJsonArray lines) {
    return QJsonObject{{"n", n}, {"d", 1}, {"m", 3}, {"g", 24}, {"f2", 1}, {"f3", active ? 1 : 0},
                       {"marker", true}, {"product", QJsonObject{{"nn", product}, {"name", "x"}}}, {"lines", lines}};
  };
  // Norm 3 is the newest for 1500 but inactive, so norm 2 counts; norm 1 with its 9 flour would
  // give 45 instead of 2.50.
  writeStore(QJsonObject{
      {"transfers", QJsonArray{transfer(1, 3, true, {ln(1500, 4, "Торт"), ln(1600, 2, "Пирог")}),
                               transfer(2, 4, true, {ln(1500, 1, "Торт"), ln(1700, 3, "Хлеб")}),
                               transfer(3, 5, false, {ln(1500, 100, "Торт")})}},
      {"norms", QJsonArray{norm(1, 1500, true, {ln(1011, 9, "Мука")}),
                           norm(2, 1500, true, {ln(1011, 0.5, "Мука"), ln(1012, 0.25, "Сахар")}),
                           norm(3, 1500, false, {ln(1013, 7, "Соль")}),
                           norm(4, 1600, true, {ln(1011, 1.5, "Мука")})}}});
  TRepPPParams q;
  q.p = TWorkPeriod{1, 3, 24, 1, 4, 24};
  q.sdal = 2;
  q.poluchil = 3;
  const std::vector<TRecPP> rows = CollectPP(q);
  const QString path = globals().DirTemp + "/rep31-FormRepPP.txt";
  WriteWorkText(path, RepPPText(q, rows));
  expectGolden(path, "rep31.txt");
  // By hand: Торт 4 + 1 (the unposted 100 left out) at the newer norm
  // (0.5 flour, 0.25 sugar), Пирог 2 at 1.5 flour, Хлеб 3 without a norm;
  // names in 55 (materials 3 blanks and 52), quantities in 15.
  const QString frame = QStringLiteral("+") + QString(87, QLatin1Char('-')) + QStringLiteral("+");
  const QString none(15, QLatin1Char(' '));
  // A product fills the first figure column and leaves the second blank; `raw` below does the
  // reverse.
  const auto head = [&](const char* n, const char* k) {
    return QStringLiteral("|") + QString::fromUtf8(n).leftJustified(55) + "|" + rj(QString::fromLatin1(k), 15) + "|" + none + "|";
  };
  const auto raw = [&](const char* n, const char* k) {
    return QStringLiteral("|   ") + QString::fromUtf8(n).leftJustified(52) + "|" + none + "|" + rj(QString::fromLatin1(k), 15) + "|";
  };
  // Flour is summed over both products, 5 x 0.5 + 2 x 1.5 = 5.50; sugar is 5 x 0.25 = 1.25. Хлеб
  // has no norm and so stands without materials in its frame. The closing block shows "- " in
  // place of a total quantity of products.
  expectLinesFrom(path, {frame, QStringLiteral("|          Наименование готовой продукции или сырья     |   Кол-во ГП   | Кол-во сырья  |"),
                         frame, head("Торт", "5"), raw("Мука", "2.50"), raw("Сахар", "1.25"), frame, head("Пирог", "2"),
                         raw("Мука", "3"), frame, head("Хлеб", "3"), frame,
                         head("Итого по всей готовой продукции ", "- "), raw("Мука", "5.50"), raw("Сахар", "1.25"), frame});
}

}  // namespace lmw::test
