// A long transfer posted from its editor where the stock file is not mapped
// (a network share): its check and its posting read the stock file once.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <memory>
#include <vector>

#include "PostingStore.h"
#include "support/ProcIo.h"
#include "support/StoreFixture.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::test {

TEST(VNklStockReads, ALongTransferReadsTheStockFileOnceWhereItIsNotMapped) {
  // 30 accounts: the stock file is the larger one, and a line's two
  // records still one in sixteen of it (a long posting's share).
  StoreFolder folder(29);
  posting::pointAt(folder.tmp.path());
  globals().KSMax = 29;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  // Card i of goods 1001 + i with 100 on account 0; card 0 the head record.
  constexpr int kCards = 1500;
  std::vector<Baz> cards;
  {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    Baz head;
    AppendGoodsCard(baza, kcc, head);
    for (int i = 0; i < kCards; ++i) {
      Baz b;
      b.setModel(1001 + i);
      b.setName(QStringLiteral("Товар %1").arg(i));
      b.setP_c(10 + i % 7);
      b.setSek(1);
      b.setS(1);
      AppendGoodsCard(baza, kcc, b);
      Kcc k;
      k.setKol(100);
      kcc.write(int64_t(b.uk()), k);
      cards.push_back(b);
    }
  }
  TVNkl v(QStringLiteral("FormVNkl"));
  v.CreateCore();
  v.RedNew();
  v.zv.setHi(0);
  v.zv.setHp(1);
  for (const Baz& c : cards)
    v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04Plus(c, 3, c.p_c(), 0, 0, 0, c.sek(), c.opt2())));
  v.SaveClick();
  ASSERT_TRUE(v.zv.f2());
  ASSERT_GE(bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  const auto size = [](const StoreFile& f) { return QFileInfo(f.path).size(); };
  const qint64 stock = size(fileTable().b_kcc);
  // What else the check and the posting read whole: the goods cards (a
  // walk each), the lines and the headers.
  const qint64 rest = 2 * size(fileTable().baza) + size(fileTable().vt_a) + size(fileTable().vz_a);
  fs::refuseMappings(true);
  const long long before = bytesReadSoFar();
  v.WorkClick();
  const long long read = bytesReadSoFar() - before;
  fs::refuseMappings(false);
  ASSERT_TRUE(v.zv.f1()) << "the transfer was not posted";
  EXPECT_GE(read, stock) << "the check reads the stock file";
  EXPECT_LT(read, rest + stock * 3 / 2) << "read " << read << " bytes; the stock file is " << stock << ", the rest "
                                        << rest;
  KccFile kcc = KccFile::live();
  kcc.open();
  for (const Baz& c : cards) {
    ASSERT_EQ(kcc.ReadKcc(0, c.uk()).kol(), 97) << "card " << c.model();
    ASSERT_EQ(kcc.ReadKcc(1, c.uk()).kol(), 3) << "card " << c.model();
  }
}

}  // namespace lmw::test
