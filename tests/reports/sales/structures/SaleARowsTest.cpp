// The rows the sales analysis gives its goods cards and lines: one row per
// whole goods code (or per code and supplier, code and receipt date where
// the window divides by them), the last line's name and packing, the last
// code of the producer that is not blank.
#include <gtest/gtest.h>

#include "reports/sales/structures/SaleA.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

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
