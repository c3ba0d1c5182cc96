// The last prices of a large package keep one table for all their rows: a
// map of a heap block per buyer and goods pair made the export several
// times slower than the read of its lines; the package's file is written
// again over the last one's in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/Globals.h"

#include "exchange/handhelds/channels/AutoOst.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/PackageWriter.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "support/HeapBlocks.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

constexpr int kInvoices = 60, kLines = 50;

// 60 posted invoices of 50 lines for three buyers, every line another
// goods code: 3,000 pairs, each its own row.
void writeInvoices() {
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
}

std::array<int32_t, 25> everyBuyer() {
  std::array<int32_t, 25> every{};
  every[0] = -1;
  return every;
}

}  // namespace

TEST(LastCenHeap, ThousandsOfBuyerGoodsPairsTakeAFewBlocksOfTheHeap) {
  RepsEnv e;
  writeInvoices();
  const std::array<int32_t, 25> every = everyBuyer();
  QByteArray b;
  const long blocks = heap::blocksOf([&] { b = LastCenBytes(every); });
  EXPECT_EQ(b.count("<rowLastCen>"), kInvoices * kLines);
  // The table's and the order's growth only: a few dozen, where a block per
  // row took over 3,000.
  EXPECT_LT(blocks, 100);
}

// A package made again is written over the last one's file in place and
// cut to its length: the file keeps the pages it had (a mapping of it,
// touched whole before, takes no fault after), where emptying it first gave
// every page back and took each anew. A shorter package leaves exactly its
// own bytes.
TEST(LastCenFile, APackageMadeAgainIsWrittenOverTheLastOnesFileInPlace) {
  RepsEnv e;
  writeInvoices();
  const QString dir = globals().DirTemp + QStringLiteral("/pkg");
  const QString path = dir + QStringLiteral("/FDAT/lastcen.zz");
  ExportLastCenInPPC(everyBuyer(), dir);
  const qint64 size = QFileInfo(path).size();
  const long pages = long(size / 4096);
  ASSERT_GE(pages, 32) << "a file of " << size << " bytes";
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  void* m = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  ASSERT_NE(m, MAP_FAILED);
  const auto* bytes = static_cast<const volatile unsigned char*>(m);
  const auto touch = [&] {
    unsigned sum = 0;
    for (long p = 0; p < pages; ++p) sum += bytes[p * 4096];
    return sum;
  };
  const auto faults = [] {
    rusage ru{};
    ::getrusage(RUSAGE_THREAD, &ru);
    return long(ru.ru_minflt);
  };
  const unsigned before = touch();
  ExportLastCenInPPC(everyBuyer(), dir);
  const long f0 = faults();
  const unsigned after = touch();
  const long taken = faults() - f0;
  ::munmap(m, size_t(size));
  EXPECT_EQ(after, before);  // the same package, the same bytes
  EXPECT_EQ(QFileInfo(path).size(), size);
  EXPECT_EQ(taken, 0) << "the rewritten file's " << pages << " pages took " << taken << " faults";
  // No buyer: the header and the end alone, nothing of the longer file left.
  const std::array<int32_t, 25> none{};
  ExportLastCenInPPC(none, dir);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), LastCenBytes(none));
}

// The lines of a large package are walked in parts beside each other: each
// part on its own thread, every line of a buyer in one part and in the
// file's order, the buyers asked on the calling thread; the package's bytes
// the same in one part or several.
TEST(LastCenParts, EachBuyersLinesAreWalkedInOnePartOnItsOwnThread) {
  RepsEnv e;
  writeInvoices();
  const sys::PartsKeepToTheirThreads onTheirThreads;
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex guard;
  std::map<int, std::set<std::thread::id>> threadsOf;  // by part
  std::map<int32_t, std::set<int>> partsOf;             // by buyer
  std::map<int, std::vector<int32_t>> codesOf;          // each part's goods codes in order
  bool askedElsewhere = false;
  handheldStorage().ForEachSaleLineInParts(
      3,
      [&](int32_t) {
        askedElsewhere = askedElsewhere || std::this_thread::get_id() != caller;
        return true;
      },
      [&](int part, const SaleLine& l) {
        const std::lock_guard<std::mutex> g(guard);
        threadsOf[part].insert(std::this_thread::get_id());
        partsOf[l.kod].insert(part);
        codesOf[part].push_back(l.nn);
      });
  EXPECT_FALSE(askedElsewhere);
  ASSERT_EQ(threadsOf.size(), 3u);
  std::set<std::thread::id> all;
  for (const auto& [part, ids] : threadsOf) {
    EXPECT_EQ(ids.size(), 1u) << "part " << part;
    all.insert(ids.begin(), ids.end());
  }
  EXPECT_EQ(all.size(), 3u);
  ASSERT_EQ(partsOf.size(), 3u);
  size_t lines = 0;
  for (const auto& [kod, parts] : partsOf) EXPECT_EQ(parts.size(), 1u) << "buyer " << kod;
  for (const auto& [part, codes] : codesOf) {
    // The fixture's goods codes grow down the file.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end())) << "part " << part;
    lines += codes.size();
  }
  EXPECT_EQ(lines, size_t(kInvoices * kLines));
  const QByteArray one = LastCenBytes(everyBuyer(), 1);
  EXPECT_EQ(one.count("<rowLastCen>"), kInvoices * kLines);
  for (const int parts : {2, 3, 5}) EXPECT_EQ(LastCenBytes(everyBuyer(), parts), one) << parts << " parts";
}

// The stock list of the price file is made in one block whatever the
// number of cards in stock: grown card by card, each card's item (a card's
// size) was copied again at every step of its growth.
TEST(StockListHeap, AHundredOrAThousandCardsInStockTakeTheSameBlocks) {
  std::vector<long> blocks;
  for (const int cards : {100, 1000}) {
    RepsEnv e;
    const int perCard = globals().KSMax + 1;
    fs::RecordFile baza(fileTable().baza.path, Baz::kSize), kcc(fileTable().b_kcc.path, Kcc::kSize);
    baza.rewrite();
    kcc.rewrite();
    std::vector<Baz> b(size_t(cards) + 1);  // the file's head first
    std::vector<Kcc> k(size_t(cards + 1) * size_t(perCard));
    for (int i = 1; i <= cards; ++i) {
      b[size_t(i)].setModel(1000 + i);
      b[size_t(i)].setP_c(5);
      b[size_t(i)].setUk(i * perCard);
      k[size_t(i * perCard + 1)].setKol(2);
    }
    baza.writeMany(0, cards + 1, b.data());
    kcc.writeMany(0, qint64(k.size()), k.data());
    baza.close();
    kcc.close();
    TAutoOst().BuildOstList(1, {});  // what the first list of the program makes once
    TAutoOst core;
    size_t listed = 0;
    blocks.push_back(heap::blocksOf([&] { listed = core.BuildOstList(1, {}).size(); }));
    EXPECT_EQ(listed, size_t(cards));
  }
  EXPECT_EQ(blocks[0], blocks[1]);
}

}  // namespace lmw::test
