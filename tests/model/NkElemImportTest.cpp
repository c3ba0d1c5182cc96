// Lines made from import rows, with the failure marks of rows that cannot be
// read.
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "base/Globals.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsPrices.h"

using namespace lmw;

namespace {

struct Want {
  double nn, kol, czg;
  const char16_t* name;
  const char16_t* name5;
};

void expectLine(const TNkElem& e, const Want& w, const QString& row) {
  EXPECT_EQ(e.tl.nn(), w.nn) << row.toStdString();
  EXPECT_NEAR(e.tl.kol(), w.kol, 1e-9) << row.toStdString();
  EXPECT_NEAR(e.tl.czg(), w.czg, 1e-9) << row.toStdString();
  EXPECT_EQ(e.tl.name(), QString::fromUtf16(w.name)) << row.toStdString();
  EXPECT_EQ(e.tl.name5(), QString::fromUtf16(w.name5)) << row.toStdString();
}

}  // namespace

TEST(NkElemImport, TextLineWithDiscount) {
  struct Case {
    const char16_t* row;
    Want want;
  };
  const Case cases[] = {
      {u"Milk;x;50.00;3;1234;10;", {1234, 3, 45, u"Milk", u"1234"}},
      {u"Milk;x;50.00;3;A12;10;", {-20, 3, 45, u"Milk", u"A12"}},    // the article is still there
      {u"Milk;x;50,00;3;1234;10;", {-10, 0, 0, u"Milk", u""}},       // a comma is no decimal mark here
      {u"Milk;x;50.00;3;1234;", {-10, 3, 50, u"Milk", u""}},         // no discount: unrounded price kept
      {u"Milk;x;33.335;1; 77 ;0;", {77, 1, 33.34, u"Milk", u"77"}},  // rounded to 2 decimals even without discount
      {u" Молоко ;x;10;2;5;0;;;", {5, 2, 10, u" Молоко ", u"5"}},    // the name is taken untrimmed
      {u"", {-10, 0, 0, u"", u""}},
  };
  for (const Case& c : cases)
    expectLine(TNkElem::Create07(QString::fromUtf16(c.row)), c.want, QString::fromUtf16(c.row));
}

TEST(NkElemImport, CashSaleModelLine) {
  struct Case {
    const char16_t* row;
    Want want;
  };
  const Case cases[] = {
      {u"1234;2;99.90;Tea", {1234, 2, 99.9, u"Tea", u""}},
      {u"1234;two;99.90;Tea", {-10, 0, 0, u"", u""}},
      {u"X1;2;99.90;Tea", {-20, 2, 99.9, u"Tea", u""}},
      {u"1234;2", {-10, 2, 0, u"", u""}},  // a missing price fails
  };
  for (const Case& c : cases)
    expectLine(TNkElem::Create17(QString::fromUtf16(c.row)), c.want, QString::fromUtf16(c.row));
}

TEST(NkElemImport, OtherTextFormats) {
  ScopedGlobals g;
  // By barcode: a failure empties the barcode.
  TNkElem b = TNkElem::Create09(QStringLiteral("4600017;Чай;2;x;15.5;"));
  EXPECT_EQ(b.tl.name6(), QStringLiteral("4600017"));
  EXPECT_EQ(b.tl.kol(), 2);
  EXPECT_EQ(b.tl.czg(), 15.5);
  b = TNkElem::Create09(QStringLiteral("4600017;Чай;много;x;15.5;"));
  EXPECT_EQ(b.tl.name6(), QString());
  EXPECT_EQ(b.tl.name(), QStringLiteral("Чай"));

  // With a second name and the discount rounded to the price decimals.
  globals().DigCen = 1;
  TNkElem t = TNkElem::Create10(QStringLiteral("Чай;x;10.00;4;321;15;y;Второе имя;"));
  EXPECT_EQ(t.tl.nn(), 321);
  EXPECT_NEAR(t.tl.czg(), 8.5, 1e-9);
  EXPECT_EQ(t.tl.name2(), QStringLiteral("Второе имя"));
  t = TNkElem::Create10(QStringLiteral("Чай;x;10.00;4;321;пятнадцать;y;Второе имя;"));
  EXPECT_EQ(t.tl.nn(), -10);  // the code was read, the discount was not
  EXPECT_EQ(t.tl.name2(), QString());

  // Handheld lines: fields trimmed, a sum instead of a price, a date.
  TNkElem h = TNkElem::Create14(QStringLiteral(" 55 ; Хлеб ;3;120.5;a;b;05.03.26;"));
  EXPECT_EQ(h.tl.nn(), 55);
  EXPECT_EQ(h.tl.name(), QStringLiteral("Хлеб"));
  EXPECT_EQ(h.tl.sum(), 120.5);
  EXPECT_EQ(h.tl.dt_r(), DMYToPackDate(5, 3, 26));
  EXPECT_EQ(TNkElem::Create14(QStringLiteral("55;Хлеб;три;1;")).tl.nn(), -10);

  // By article, quantity after the ninth semicolon with either decimal mark.
  for (const char16_t* row : {u"1;AR-1;3;Гвозди;5;6;7;8;9;2,5", u"1;AR-1;3;Гвозди;5;6;7;8;9;2.5 шт. в пачке"}) {
    const TNkElem a = TNkElem::Create16(QString::fromUtf16(row));
    EXPECT_EQ(a.tl.name5(), QStringLiteral("AR-1"));
    EXPECT_EQ(a.tl.name(), QStringLiteral("Гвозди"));
    EXPECT_EQ(a.tl.kol(), 2.5);
  }
  EXPECT_EQ(TNkElem::Create16(QStringLiteral("1;AR-1;3;Гвозди;5;6;2.5")).tl.name5(), QString());
}

TEST(NkElemImport, SpreadsheetCellsAndChainOrders) {
  // By goods code.
  TNkElem c =
      TNkElem::Create12(QStringLiteral("Сок"), QStringLiteral("1500"), QStringLiteral("6"), QStringLiteral("45.10"));
  EXPECT_EQ(c.tl.nn(), 1500);
  EXPECT_EQ(c.tl.kol(), 6);
  EXPECT_NEAR(c.tl.czg(), 45.1, 1e-9);
  EXPECT_EQ(TNkElem::Create11(QStringLiteral("Сок"), QStringLiteral("код"), QStringLiteral("6")).tl.nn(), -10);
  EXPECT_EQ(TNkElem::Create12(QStringLiteral("Сок"), QStringLiteral("1500"), QStringLiteral("6"), QString()).tl.nn(),
            -10);
  const TNkElem m =
      TNkElem::Create12bm(QStringLiteral("Сок"), QStringLiteral("1500"), QStringLiteral("6"), QStringLiteral("1"), 42);
  EXPECT_EQ(m.CodeSek, 42);

  // By barcode, with blanks around it.
  TNkElem b = TNkElem::Create11b(QStringLiteral("Сок"), QStringLiteral("  4601234567890 "), QStringLiteral("2"));
  EXPECT_EQ(b.tl.name6(), QStringLiteral("4601234567890"));
  b = TNkElem::Create12b(QStringLiteral("Сок"), QStringLiteral("4601234567890"), QStringLiteral("2"),
                         QStringLiteral("дорого"));
  EXPECT_EQ(b.tl.name6(), QString());

  // By the buyer's sale code.
  TNkElem s =
      TNkElem::Create12s(QStringLiteral("Сок"), QStringLiteral(" S-77 "), QStringLiteral("2"), QStringLiteral("3"));
  EXPECT_EQ(s.tl.name62(), QStringLiteral("S-77"));
  EXPECT_EQ(s.tl.czg(), 3);
  EXPECT_EQ(TNkElem::Create11s(QStringLiteral("Сок"), QStringLiteral("S-77"), QStringLiteral("x")).tl.name62(),
            QString());

  // A chain order with barcode, buyer's code and goods code: a code that is
  // no integer fails only the code.
  TNkElem o = TNkElem::Create12b_2(QStringLiteral("Сок"), QStringLiteral(" 460 "), QStringLiteral(" B1 "),
                                   QStringLiteral("12.5"), QStringLiteral("4"), QStringLiteral("9.99"));
  EXPECT_EQ(o.tl.nn(), -10);
  EXPECT_EQ(o.tl.kol(), 4);
  EXPECT_EQ(o.tl.name6(), QStringLiteral("460"));
  EXPECT_EQ(o.tl.name8(), QStringLiteral("B1"));
  EXPECT_NEAR(o.tl.czg(), 9.99, 1e-9);
  o = TNkElem::Create12b_2(QStringLiteral("Сок"), QStringLiteral("460"), QStringLiteral("B1"), QStringLiteral("12"),
                           QStringLiteral("4"), QStringLiteral("?"));
  EXPECT_EQ(o.tl.nn(), -10);
  EXPECT_EQ(o.tl.name6(), QString());
  EXPECT_EQ(o.tl.name8(), QString());

  // One code for barcode and buyer's code.
  TNkElem d =
      TNkElem::Create12d(QStringLiteral("Сок"), QStringLiteral(" 777 "), QStringLiteral("1"), QStringLiteral("2"), 5);
  EXPECT_EQ(d.tl.name6(), QStringLiteral("777"));
  EXPECT_EQ(d.tl.name8(), QStringLiteral("777"));
  EXPECT_EQ(d.CodeSek, 5);
  d = TNkElem::Create12d(QStringLiteral("Сок"), QStringLiteral("777"), QStringLiteral("1"), QStringLiteral("x"), 5);
  EXPECT_EQ(d.tl.name6(), QStringLiteral("777"));
  EXPECT_EQ(d.tl.name8(), QString());
  d = TNkElem::Create12d(QStringLiteral("Сок"), QStringLiteral("777"), QStringLiteral("x"), QStringLiteral("2"), 5);
  EXPECT_EQ(d.tl.name6(), QString());
  EXPECT_EQ(d.tl.name8(), QString());
}

TEST(NkElemImport, PriceListRow) {
  TPrice p;
  p.setNN(901);
  p.setName(QStringLiteral("Мыло__  "));
  p.setCen1(33.5);
  p.setKol(8);
  const TNkElem e = TNkElem::Create15(p);
  EXPECT_EQ(e.tl.nn(), 901);
  EXPECT_EQ(e.tl.name(), QStringLiteral("Мыло"));
  EXPECT_EQ(e.tl.czg(), 33.5);
  EXPECT_EQ(e.tl.kol(), 0);
  EXPECT_EQ(e.tl.name2(), QStringLiteral("?"));
}
