// The last prices of a large package keep one table for all their rows: a
// map of a heap block per buyer and goods pair made the export several
// times slower than the read of its lines.
#include <gtest/gtest.h>

#include <vector>

#include "exchange/handhelds/packages/PackageWriter.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "support/HeapBlocks.h"

namespace lmw::test {

using namespace lmw::reps;

TEST(LastCenHeap, ThousandsOfBuyerGoodsPairsTakeAFewBlocksOfTheHeap) {
  RepsEnv e;
  // 60 posted invoices of 50 lines for three buyers, every line another
  // goods code: 3,000 pairs, each its own row.
  constexpr int kInvoices = 60, kLines = 50;
  fs::RecordFile nz(fileTable().nz_a.path, Naklad_1::kSize), nt(fileTable().nt_a.path, Prihod_2::kSize);
  nz.rewrite();
  nt.rewrite();
  std::vector<Prihod_2> lines(kLines + 1);
  for (int n = 0; n < kInvoices; ++n) {
    for (int j = 1; j <= kLines; ++j) {
      Prihod_2& t = lines[size_t(j)];
      t.setNn(1 + n * kLines + j);
      t.setKol(1 + j % 4);
      t.setCzg(10 + n % 50);
    }
    Naklad_1 h;
    h.setN(n + 1);
    h.setD(uint8_t(1 + n % 28)), h.setM(3), h.setG(24);
    h.setF1(true);
    h.setF2(true);
    h.setKod(1001 + n % 3);
    h.setBp(n * (kLines + 1));
    h.setEp(n * (kLines + 1) + kLines);
    nt.writeMany(qint64(n) * (kLines + 1), kLines + 1, lines.data());
    nz.writeMany(n, 1, &h);
  }
  nz.close();
  nt.close();
  std::array<int32_t, 25> every{};
  every[0] = -1;
  QByteArray b;
  const long blocks = heap::blocksOf([&] { b = LastCenBytes(every); });
  EXPECT_EQ(b.count("<rowLastCen>"), kInvoices * kLines);
  // The table's and the order's growth only: a few dozen, where a block per
  // row took over 3,000.
  EXPECT_LT(blocks, 100);
}

}  // namespace lmw::test
