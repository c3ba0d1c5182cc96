// The standard printed view of an invoice by recipe: product rows only or
// every row expanded, the price brought to two decimals before it is
// multiplied, the buyer without a client card by the header's text.
#include "ProductionFixture.h"
#include "production/FoodPrint.h"
#include "store/records/RecordsDocs.h"

namespace lmw::test {

namespace {

// Feeds one header and four lines to NklFoodText, first collapsed and then expanded, and compares
// the text row by row. The helper below builds a line from its code, name, quantity, price and
// group; the line whose code equals its group is the product, and the others are its materials.
// Positions after the goods rows are counted from the end of those rows, so one set of checks
// serves both layouts.
Prihod_2 tl(double nn, const char* name, double kol, double czg, int32_t group) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(QString::fromUtf8(name));
  t.setKol(kol);
  t.setCzg(czg);
  t.setTvUID(group);
  return t;
}

class FoodPrint : public ProductionFile {};

TEST_F(FoodPrint, OneProductOfThreeMaterialsPrintsOneRowOrFourExpandedWithTheSameTotal) {
  Naklad_1 z;
  z.setN(7);
  z.setD(14);
  z.setM(3);
  z.setG(24);
  z.setKod(1001);
  // A blank buyer text leaves the name empty in the "Получил" row, with only the code 1001 after
  // it.
  z.setPl(QStringLiteral(" "));
  z.setH(0);
  const std::vector<Prihod_2> lines{tl(1500, "Торт", 3, 10.005, 1500), tl(1011, "Мука", 2, 4, 1500),
                                    tl(1012, "Сахар", 4, 1, 1500), tl(1013, "Яйца", 1, 9, 1500)};
  const QString rule(71, QLatin1Char('-'));
  const QStringList head{QStringLiteral("ООО Пекарня"), QString(),
                         QStringLiteral(" Накладная N 7        Дата 14.03.24"), QStringLiteral(" Получил   /1001/"),
                         QStringLiteral("   Сдал Склад сырья /0/"), rule,
                         QStringLiteral("               Наименование              Количество        Цена       Сумма"),
                         QString()};
  // 10.005 becomes 10.01 first, and 3 x 10.01 gives 30.03; multiplying the raw price would give
  // about 30.015. The materials' own prices, worth 21 together, do not enter the total.
  const QString product = QStringLiteral("  1 Торт           3       10.01       30.03");
  for (bool expanded : {false, true}) {
    const QStringList t = NklFoodText(z, lines, expanded);
    // Stops here on a short text, because the next checks index into it.
    ASSERT_GE(t.size(), head.size() + 1);
    EXPECT_EQ(t.mid(0, head.size()), head);
    EXPECT_EQ(t[head.size()], product);
    QStringList rows{product};
    if (expanded)
      rows << QStringLiteral("  2 Мука           2") << QStringLiteral("  3 Сахар           4")
           << QStringLiteral("  4 Яйца           1");
    EXPECT_EQ(t.mid(head.size(), rows.size()), rows) << expanded;
    const int at = static_cast<int>(head.size() + rows.size());
    // In the collapsed view the rule comes straight after the product, which shows that no
    // material row was printed.
    EXPECT_EQ(t[at], rule);
    EXPECT_EQ(t[at + 1], QStringLiteral("    ") + QStringLiteral("Итого : ").rightJustified(47) +
                             QStringLiteral("30.03").rightJustified(24));
    EXPECT_EQ(t[at + 2], rule);
    // Only the start is compared, as more text follows the slash.
    EXPECT_TRUE(t[at + 3].startsWith(QStringLiteral("Итого 30.03 /"))) << t[at + 3].toStdString();
    EXPECT_EQ(t[at + 5], QStringLiteral(" Сдал ___________              Принял ___________"));
    EXPECT_EQ(t.size(), at + 12);
    EXPECT_EQ(t[at + 10], QString(71, QLatin1Char('=')));
  }
}

}  // namespace
}  // namespace lmw::test
