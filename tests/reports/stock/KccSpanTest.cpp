// The stock blocks read in place give what the stock file's reader gives:
// each account's quantity and the block's sum to the bit, and its errors for
// an account outside the block, a negative block start and a block past the
// end of the file.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/KccSpan.h"
#include "store/StockRecords.h"

namespace lmw {
namespace {

uint64_t bitsOf(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

TEST(KccSpan, QuantitiesAsTheStockFileGivesThem) {
  test::ReportEnv env;
  globals().KSMax = 5;
  const int blocks = 3, per = globals().KSMax + 1;
  {
    fs::RecordFile f(fileTable().b_kcc.path, Kcc::kSize);
    f.rewrite();
    for (int i = 0; i < blocks * per; ++i) {
      Kcc k;
      // Sums whose order of addition shows in the last bits.
      k.setKol(i % 4 == 0 ? 0 : (i % 2 ? 0.1 * i : -1e6 / (i + 3)));
      f.write(i, k.data());
    }
  }
  FlatStoreLocker lock(FlatLockRead);
  KccFile file = KccFile::live();
  file.open();
  reports::KccSpan span;
  for (int b = 0; b < blocks; ++b)
    for (int ks = -1; ks < per; ++ks)
      EXPECT_EQ(bitsOf(span.kol(ks, b * per)), bitsOf(file.GetKccKol(ks, b * per))) << b << " " << ks;
  EXPECT_THROW(span.kol(per, 0), fs::IoError);
  EXPECT_THROW(span.kol(-2, 0), fs::IoError);
  EXPECT_THROW(span.kol(-1, -1), fs::IoError);
  EXPECT_THROW(span.kol(-1, blocks * per - 2), fs::IoError);
  EXPECT_THROW(span.kol(0, blocks * per), fs::IoError);
}

}  // namespace
}  // namespace lmw
