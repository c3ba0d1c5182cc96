// The goods movement rows: what each constructor takes from its record.
#include <gtest/gtest.h>

#include "model/reports/stock/MoveRows.h"

namespace lmw {
namespace {

// The three prices differ (2, 5 and 4), so a constructor that takes the wrong one is noticed.
Prihod_2 moveRowsLine() {
  Prihod_2 t;
  t.setNn(7001);
  t.setName(QStringLiteral("Бумага"));
  t.setKol(3);
  t.setCz(2), t.setCzg(5), t.setCen(4);
  t.setPakc(17), t.setPnds(20), t.setPnsp(5);
  t.setKmp(0);
  t.setDt_pr(12345);
  t.setPst(1002);
  t.setS(4);
  return t;
}

// The sale rows start with quantity 0 even though the line has 3, while the disposal row takes the
// 3 over. The last argument of CreateNul01 decides whether the date 12345 is kept or left at 0.
TEST(MoveRows, SaleRowsFromALine) {
  const TRepMTSale a = TRepMTSale::CreateNul(moveRowsLine());
  EXPECT_EQ(a.DatPr, 12345);
  EXPECT_EQ(a.Proc2, 17);
  EXPECT_EQ(a.Kol, 0);
  EXPECT_EQ(a.Mip, 0);  // as stored
  const TRepMTSale b = TRepMTSale::CreateNul01(moveRowsLine(), 9, false);
  EXPECT_EQ(b.DatPr, 0);
  EXPECT_EQ(b.DNom, 9);
  EXPECT_EQ(TRepMTSale::CreateNul01(moveRowsLine(), 9, true).DatPr, 12345);
  // The disposal file's code column is the goods code, not the excise percent.
  const TRepSale05 c = TRepSale05::CreateNul(moveRowsLine());
  EXPECT_EQ(c.NN, 7001);
  EXPECT_EQ(c.Kol, 3);
  EXPECT_EQ(c.RCen, 5);
  EXPECT_TRUE(c.Inn.isEmpty());
}

// A new row has a name padded to 80 characters and no date in any slot; Create03 carries the
// filled slots over from another row.
TEST(MoveRows, DynamicsRowDatesAndPadding) {
  const TRepDMT d = TRepDMT::Create01(moveRowsLine());
  EXPECT_EQ(d.Name.size(), 80);
  EXPECT_TRUE(d.Name.startsWith(QStringLiteral("Бумага ")));
  for (int i = 0; i < TRepDMT::kSlots; ++i) EXPECT_EQ(d.LastDate[size_t(i)], EmptyDate);
  TRepDMT e = d;
  e.LastDate[3] = 45000;
  e.PKol[10] = 2;
  const TRepDMT f = TRepDMT::Create03(e);
  EXPECT_EQ(f.LastDate[3], 45000);
  EXPECT_EQ(f.PKol[10], 2);
  EXPECT_EQ(f.Pst, 1002);
  EXPECT_EQ(f.Gr, 4);
}

TEST(MoveRows, RowsFromCardAndWorkAct) {
  Baz b;
  b.setModel(7002);
  b.setName(QString(70, QLatin1Char('x')));
  b.setS(3);
  b.setZ_c(8);
  // The 70-character name is cut to the 60 of the row.
  EXPECT_EQ(TRepSaleVed::CreateNulBz(b).Name.size(), 60);
  EXPECT_EQ(TRepMTOst::CreateNulBz(b).ZCen, 8);
  // From a card the price is its purchase price, 8; from a line it is czg, 5, not cz, 2.
  EXPECT_EQ(TRepMTOst::CreateNulRP(moveRowsLine()).ZCen, 5);
  Work_1 w;
  w.setD(5), w.setM(3), w.setG(24);
  w.setN(7);
  w.setHi(2), w.setHp(3);
  const TRepIsWork r = TRepIsWork::CreateWork(w);
  EXPECT_EQ(r.DocNom, 7);
  EXPECT_EQ(r.hp, 3);
  EXPECT_EQ(r.Dat, EncodeDateSafe(5, 3, 24));
}

}  // namespace
}  // namespace lmw
