// The grouping key of the turnover rows with prices: the code, then the
// section and the prices in hundred-thousandths, each as its flag asks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/reports/stock/RepObVed.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {
namespace {

TEST(RepObVedDC, GetIndStringByItsFlags) {
  Prihod_2 t;
  t.setNn(1234.7);
  t.setSek(3);
  const TRepObVedDC r = TRepObVedDC::Create03(t, 12.5, 0.000019, 3);
  struct Row {
    bool sek, zc, rc;
    const char* key;
  };
  const Row rows[] = {
      {false, false, false, "1234"},
      {true, false, false, "1234=3"},
      {false, true, false, "1234=1250000"},
      {false, false, true, "1234=1"},  // 1.9 hundred-thousandths, truncated
      {true, true, true, "1234=3=1250000=1"},
  };
  for (const Row& w : rows)
    EXPECT_EQ(r.GetIndString(w.sek, w.zc, w.rc).toStdString(), w.key) << w.sek << w.zc << w.rc;
  TRepObVedDC neg = TRepObVedDC::Create01(t, -0.5, 1e20);
  EXPECT_EQ(neg.GetIndString(false, true, false), QStringLiteral("1234=-50000"));
  EXPECT_THROW(neg.GetIndString(false, false, true), std::range_error);  // beyond 64 bits
}

TEST(RepObVedDC, RowsFromACardAndFromALine) {
  Baz b;
  b.setModel(55);
  b.setZ_c(80);
  b.setP_c(100);
  b.setMip(0);
  b.setName(QStringLiteral("Масло"));
  const TRepObVedDC c = TRepObVedDC::Create02(b);
  EXPECT_EQ(c.zcen, 80);
  EXPECT_EQ(c.rcen, 100);
  EXPECT_EQ(c.mip, 1);  // no package: one piece
  EXPECT_EQ(c.ps, 0);
  Prihod_2 t;
  t.setNn(55);
  t.setPst(1002);
  t.setKmp(12);
  const TRepObVedDC l = TRepObVedDC::Create03(t, 85, 110, 4);
  EXPECT_EQ(l.ps, 1002);
  EXPECT_EQ(l.sek, 4);
  EXPECT_EQ(l.mip, 12);
  EXPECT_EQ(l.r_kol + l.rr_kol + l.ro_kol + l.ok + l.dk, 0);
}

}  // namespace
}  // namespace lmw
