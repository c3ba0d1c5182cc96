// The shortage records keep their stored layout, and every report row
// starts from quantity 0 whatever the record carries.
#include <gtest/gtest.h>

#include "model/reports/stock/OrderRows.h"

namespace lmw {
namespace {

struct Wide {  // the database row's fields, as the data module has them
  double D = 45000.5;
  int32_t NN = 1234, Gr = 7;
  QString Name = QStringLiteral("Бумага");
  double Kol = 9, ZCen = 3, RCen = 4;
  int32_t CodeKl = 1001, CodeSh = 2;
};

TEST(OrderRows, RowsStartAtZeroAndKeepTheRest) {
  TProtDifPst p;
  p.setD(45000);
  p.setNN(7001);
  p.setName(QStringLiteral("Клей"));
  p.setKol(5);
  p.setCodePst(1003);
  const TReportDifPst r = TReportDifPst::CreateNul(p);
  EXPECT_EQ(r.Rec.Kol(), 0);
  EXPECT_EQ(r.Rec.NN(), 7001);
  EXPECT_EQ(r.Rec.Name(), QStringLiteral("Клей"));
  EXPECT_EQ(r.Rec.CodePst(), 1003);
  EXPECT_EQ(p.Kol(), 5);  // the record itself is left alone

  TProtDifCenPlus c;
  c.setKol(5);
  c.setRCen(4.5);
  c.setCodeKl(1001);
  c.setCodeSh(3);
  const TReportDifCenPlus rc = TReportDifCenPlus::CreateNul(c);
  EXPECT_EQ(rc.Rec.Kol(), 0);
  EXPECT_EQ(rc.Rec.RCen(), 4.5);
  EXPECT_EQ(rc.Rec.CodeSh(), 3);
  EXPECT_EQ(rc.CodeGr, 0);
  EXPECT_TRUE(rc.name5.isEmpty());

  const TReportDifCenPlus w = TReportDifCenPlus::CreateNul(Wide{});
  EXPECT_EQ(w.Rec.NN(), 1234.0);
  EXPECT_EQ(w.Rec.Kol(), 0);
  EXPECT_EQ(w.Rec.D(), 45000.5);
  EXPECT_EQ(w.Rec.CodeKl(), 1001);
  EXPECT_EQ(w.Rec.ZCen(), 3);
  EXPECT_EQ(w.Rec.Name(), QStringLiteral("Бумага"));
  EXPECT_EQ(w.CodeGr, 0);  // the group of the row is not taken
}

TEST(OrderRows, StoredLayoutOffsets) {
  // The name is a short string of 156 after the date and the code; the
  // quantity follows at 171, the prices and codes after it.
  TProtDifCenPlus c;
  c.setName(QStringLiteral("ab"));
  c.setKol(1);
  c.setCodeKl(0x01020304);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&c);
  EXPECT_EQ(b[14], 2);
  EXPECT_NE(b[171], 0);  // the real's exponent byte of 1
  EXPECT_EQ(b[189], 0x04);
  EXPECT_EQ(b[192], 0x01);
}

}  // namespace
}  // namespace lmw
