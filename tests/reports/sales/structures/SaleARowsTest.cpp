// The rows the sales analysis gives its goods cards and lines: one row per
// whole goods code (or per code and supplier, code and receipt date where
// the window divides by them), the last line's name and packing, the last
// code of the producer that is not blank.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reports/ReportsFixture.h"
#include "reports/sales/structures/SaleA.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {
namespace salea_rows_test {

using namespace reports;

Prihod_2 line(double nn, const QString& name, const QString& name5, int32_t pst = 0, int32_t datPr = 0,
              int kmp = 1) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setName5(name5);
  t.setPst(pst);
  t.setDt_pr(datPr);
  t.setKmp(kmp);
  return t;
}

// The goods rows of the text as the window prints them, with values that
// pass their columns' widths, ties of the sums' rounding, negative codes,
// long and blank names, without and with the producer's code before the
// name, the opening figures and the gross profit.
TEST(SaleAText, GoodsRowsInTheirColumns) {
  test::ReportEnv env;
  struct Row {
    double nn;
    const char16_t *name, *name5;
    double rkol, rsumr, rsumz, kolBegin, kol, sumBegin, sumU;
  };
  const Row rows[] = {
      {7, u"Кофе", u" K7 ", 2.5, 2.125, 1, 0, -3, 0, 1e15},
      {-42.7, u"Длинное наименование товара, которое не помещается в колонку", u"", 1.0 / 3, -0.005, 0, 4, 0.125, 1.005, -2.675},
      {123456789, u"", u"\u00A0", 12345678, 123456789.5, 0.5, -1, 1e-9, 0, 0},
  };
  auto print = [&](bool name5, bool opening) {
    TSaleA s;
    s.C.CBoxName5 = name5;
    s.C.CBoxNacSum = s.C.CBoxKOb = opening;
    for (const Row& r : rows) {
      auto x = std::make_unique<TRepSaleA>();
      x->NN = r.nn, x->Name = QString::fromUtf16(r.name), x->Name5 = QString::fromUtf16(r.name5);
      x->RKol = r.rkol, x->RSumR = r.rsumr, x->RSumZ = r.rsumz, x->OstKolBegin = r.kolBegin, x->OstKol = r.kol;
      x->OstSumUBegin = r.sumBegin, x->OSumU = r.sumU;
      s.StGRep.push_back(std::move(x));
    }
    s.Print();
    std::vector<std::string> goods;
    for (const QString& l : s.Text)
      if (l.size() > 57 && l.trimmed().section(QLatin1Char(' '), 0, 0).toLongLong() != 0) goods.push_back(l.toStdString());
    return goods;
  };
  auto lines = [](const QStringList& l) {
    std::vector<std::string> v;
    for (const QString& s : l) v.push_back(s.toStdString());
    return v;
  };
  // A name is cut to 50 characters, a code is never cut; quantities show
  // decimals only when they have a fraction; ties round to even as printf
  // rounds the stored value.
  const QString name = QStringLiteral("Длинное наименование товара, которое не помещается");
  const QString pad50 = QString(50, QLatin1Char(' '));
  EXPECT_EQ(print(false, false),
            lines({
                QStringLiteral("     7 ") + QStringLiteral("Кофе").leftJustified(50) +
                    QStringLiteral("        2.50        2.12          -31000000000000000.00"),
                QStringLiteral("   -42 ") + name + QStringLiteral("        0.33       -0.01        0.12       -2.67"),
                QStringLiteral("123456789 ") + pad50 + QStringLiteral("    12345678123456789.50        0.00        0.00"),
            }));
  EXPECT_EQ(print(true, true),
            lines({
                QStringLiteral("     7 ") + QStringLiteral("K7 Кофе").leftJustified(50) +
                    QStringLiteral("        2.50        2.12        1.12           0          -3        0.00") +
                    QStringLiteral("1000000000000000.00    -0.83"),
                QStringLiteral("   -42  ") + name.left(49) +
                    QStringLiteral("        0.33       -0.01       -0.01           4        0.12        1.00       -2.67") +
                    QStringLiteral("     0.16"),
                QStringLiteral("123456789 ") + pad50 +
                    QStringLiteral("    12345678123456789.50123456789.00          -1        0.00        0.00        0.00") +
                    QStringLiteral("-24691356.02"),
            }));
}

TEST(SaleARows, LinesOfOneCodeShareARowWithTheLastNames) {
  TSaleA s;
  TRepSaleA& a = s.RowOfLine(line(12.7, QStringLiteral("Мыло"), QStringLiteral("M1"), 0, 0, 6));
  TRepSaleA& b = s.RowOfLine(line(12.2, QStringLiteral("Мыло новое"), QStringLiteral("  "), 0, 0, 12));
  // A producer's code of a no-break space alone is blank too.
  TRepSaleA& c = s.RowOfLine(line(12, QStringLiteral("Мыло новое"), QStringLiteral("\u00A0"), 0, 0, 12));
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(&a, &c);
  EXPECT_EQ(a.Name.toStdString(), "Мыло новое");
  EXPECT_EQ(a.Name5.toStdString(), "M1");
  EXPECT_DOUBLE_EQ(a.Mip, 12);
  s.RowOfLine(line(12.9, QStringLiteral("Мыло"), QStringLiteral("M2")));
  EXPECT_EQ(a.Name.toStdString(), "Мыло");
  EXPECT_EQ(a.Name5.toStdString(), "M2");
  // Codes go by their whole part, towards nought.
  TRepSaleA& neg = s.RowOfLine(line(-3.5, QStringLiteral("Минус"), QString()));
  EXPECT_EQ(&neg, &s.RowOfLine(line(-3.2, QStringLiteral("Минус"), QString())));
  EXPECT_NE(&neg, &s.RowOfLine(line(3.5, QStringLiteral("Плюс"), QString())));
  EXPECT_EQ(s.StGRep.size(), 3u);
}

TEST(SaleARows, DividedBySupplierAndReceiptDate) {
  struct Case {
    const char* what;
    bool byPst, byDat;
    size_t rows;
  };
  // Four lines of code 5: suppliers 1, 1, 2, 2 with receipt dates 10, 11, 10, 10.
  const Case cases[] = {{"neither", false, false, 1}, {"by supplier", true, false, 2},
                        {"by date", false, true, 2}, {"by both", true, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSaleA s;
    s.C.CBoxDivPst = c.byPst, s.C.CBoxDivDat = c.byDat;
    s.RowOfLine(line(5, QStringLiteral("Товар"), QString(), 1, 10));
    s.RowOfLine(line(5, QStringLiteral("Товар"), QString(), 1, 11));
    s.RowOfLine(line(5, QStringLiteral("Товар"), QString(), 2, 10));
    s.RowOfLine(line(5, QStringLiteral("Товар"), QString(), 2, 10));
    EXPECT_EQ(s.StGRep.size(), c.rows);
  }
}

TEST(SaleARows, AGoodsCardAndItsLinesShareARow) {
  TSaleA s;
  Baz b;
  b.setModel(7);
  b.setName(QStringLiteral("Карточка"));
  TRepSaleA& card = s.RowOfGoods(b);
  EXPECT_EQ(&card, &s.RowOfGoods(b));
  EXPECT_EQ(&card, &s.RowOfLine(line(7.4, QStringLiteral("Строка"), QString())));
  EXPECT_EQ(card.Name.toStdString(), "Строка");
  EXPECT_EQ(s.StGRep.size(), 1u);
}

}  // namespace salea_rows_test
}  // namespace lmw
