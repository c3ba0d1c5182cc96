// The warehouse stock and the stock analysis run again in the memory of
// their last run, as their windows keep one report object while open: a
// run after a larger or a smaller store gives what a fresh object gives (no
// row, entry or line of the longer run left over), and a release gives the
// kept memory back.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/SharedBuffers.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/OstBatch.h"
#include "reports/stock/ScanOst.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

using reports::TRepOstSpec;
using reports::TRepScanOst;

// A store of `goods` items (codes from 5001, batches of two suppliers, two
// sections, stock on accounts 1 to 3, some sold out), with sales within the
// report's five days, receipts and transfers, varied by seed.
std::string storeOf(int goods, unsigned seed) {
  auto rnd = [&](unsigned m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  std::string stock, sales, receipts, transfers;
  for (int i = 0; i < goods; ++i) {
    const int code = 5001 + int(rnd(unsigned(goods) * 2 / 3 + 1));
    if (!stock.empty()) stock += ",";
    stock += "{\"model\": " + std::to_string(code) + ", \"name\": \"Товар " + std::to_string(code % 97) +
             "\", \"sek\": " + std::to_string(1 + code % 2) + ", \"ps\": " + std::to_string(1002 + int(rnd(2))) +
             ", \"z_c\": 3, \"p_c\": " + std::to_string(4 + int(rnd(3))) + ", \"dt_pr\": " +
             std::to_string(440301 + int(rnd(5))) + ", \"kol\": {\"1\": " + std::to_string(int(rnd(4))) +
             ", \"2\": " + std::to_string(int(rnd(3))) + ", \"3\": " + std::to_string(int(rnd(2))) + "}}";
  }
  auto lines = [&](int n, bool sale) {
    std::string l;
    for (int k = 0; k < n; ++k) {
      const int code = 5001 + int(rnd(unsigned(goods) + 3));
      if (!l.empty()) l += ",";
      l += "{\"nn\": " + std::to_string(code) + ", \"name\": \"Товар " + std::to_string(code % 97) +
           "\", \"pst\": 1002, \"sek\": 1, \"dt_pr\": " + std::to_string(440301 + int(rnd(5))) +
           ", \"kol\": " + std::to_string(1 + int(rnd(3))) + (sale ? ", \"cz\": 5, \"cen\": 6, \"dat_real\": 0" : "") +
           "}";
    }
    return l;
  };
  for (int d = 0; d < goods / 4 + 1 && goods > 0; ++d) {
    const std::string n = std::to_string(d + 1), day = std::to_string(10 + d % 5);
    if (d) sales += ",", receipts += ",", transfers += ",";
    sales += "{\"n\": " + n + ", \"f1\": 1, \"f2\": 1, \"d\": " + day + ", \"m\": 3, \"g\": 24, \"lines\": [" +
             lines(3, true) + "]}";
    receipts += "{\"n\": " + n + ", \"f1\": 1, \"f2\": 1, \"d\": " + day + ", \"m\": 2, \"g\": 24, \"lines\": [" +
                lines(3, false) + "]}";
    transfers += "{\"n\": " + n + ", \"f1\": 1, \"f2\": 1, \"d\": " + day + ", \"m\": 3, \"g\": 24, \"hi\": 1, \"hp\": " +
                 std::to_string(2 + d % 2) + ", \"lines\": [" + lines(2, false) + "]}";
  }
  return "{\"whole\": true, \"ks\": 5, \"stock\": [" + stock + "], \"invoices\": [" + sales + "], \"receipts\": [" +
         receipts + "], \"transfers\": [" + transfers + "]}";
}

struct KeptNames : test::AccountNames {
  KeptNames()
      : AccountNames({{1, QStringLiteral("Склад")}, {2, QStringLiteral("Магазин")}, {3, QStringLiteral("Киоск")},
                      {1002, QStringLiteral("Хлебозавод")}, {1003, QStringLiteral("Химпром")}}) {}
};

// The report folder with its account names; store() writes a generated
// store of five accounts over it.
struct KeptEnv {
  test::ReportEnv env;
  KeptNames names;
  QTemporaryDir dir;
  void store(int goods, unsigned seed) {
    Globals& g = globals();
    g.KSMax = 5, g.DefShSkl = 1, g.FlagSQL = false;
    AssignFileNames();
    test::writeStockStore(dir, "kept.json", storeOf(goods, seed).c_str());
  }
};

// What a warehouse stock run shows: its text and its table.
struct OstShown {
  QStringList text, grid;
  int rows = 0;
  bool operator==(const OstShown&) const = default;
};
OstShown runOst(TRepOstSpec& v, int32_t sh, int32_t sek = -1) {
  ClearOstSpecBuf();  // the store is read each time, not the row buffer
  v.FormCreate();
  v.Sh = sh;
  v.SelSek = sek;
  v.Work();
  EXPECT_TRUE(v.readStore);
  return {v.MemoPrint, v.StGrid.texts, v.StGrid.rows};
}

// What a stock analysis run shows: every cell and the tab file.
struct ScanShown {
  QStringList cells;
  QByteArray csv;
  bool operator==(const ScanShown&) const = default;
};
ScanShown runScan(TRepScanOst& v, bool byName) {
  v.ShName = reports::LoadShNames(false);
  v.SelDat = 45366.43;
  v.CBoxName = byName;
  v.CBoxSumZ = true;
  v.Work(false);
  ScanShown s;
  const reports::RepGrid g = v.Grid();
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) s.cells << g.cell(c, r);
  s.csv = v.CsvText();
  return s;
}

// Store sizes in the order they are met: a larger store after a small one
// and smaller ones after the largest, an empty one among them.
const int kSizes[] = {12, 60, 5, 0, 90, 20};

TEST(StockNowKept, AWarehouseStockRunAgainShowsWhatAFreshReportShows) {
  KeptEnv e;
  TRepOstSpec kept;
  size_t keptAfterLargest = 0;
  unsigned seed = 3;
  for (int goods : kSizes) {
    e.store(goods, seed++);
    for (int32_t sh : {1, -1}) {
      SCOPED_TRACE(testing::Message() << goods << " goods, account " << sh);
      const OstShown again = runOst(kept, sh);
      TRepOstSpec fresh;
      const OstShown first = runOst(fresh, sh);
      EXPECT_EQ(again, first);
      if (goods > 0) {
        EXPECT_GT(again.rows, 1);
      }
      EXPECT_TRUE(kept.StGRep.empty());  // the rows wait for the next run
    }
    if (goods == 90) keptAfterLargest = kept.KeptBytes();
  }
  // The largest run's memory stays (bounded by it), and goes back whole.
  EXPECT_GT(keptAfterLargest, size_t(90) * sizeof(Baz));
  EXPECT_LE(kept.KeptBytes(), keptAfterLargest);
  kept.ReleaseKept();
  EXPECT_EQ(kept.KeptBytes(), 0u);
  // A run after the release builds all anew.
  TRepOstSpec fresh;
  EXPECT_EQ(runOst(kept, 1), runOst(fresh, 1));
}

// The print of a run again is written through the memory the last one
// wrote through: some hundreds of kilobytes of text take no fresh pages (a
// report file of its own at each run, or another thread's, took some
// eighty).
TEST(StockNowKept, APrintWrittenAgainTakesNoFreshPages) {
  KeptEnv e;
  e.store(3000, 5);
  TRepOstSpec v;
  auto faults = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return long(u.ru_minflt);
  };
  for (int run = 0; run < 2; ++run) (void)runOst(v, -1);
  const long before = faults();
  (void)runOst(v, -1);
  const long taken = faults() - before;
  EXPECT_GT(QFileInfo(globals().DirTemp + QLatin1Char('/') + v.PrintFN).size(), 300 * 1024);
  EXPECT_LT(taken, 30);
}

// The goods pass's batch index is read once a card while the stock file
// streams past it, so it must stay small enough to stay in the cache: a
// store of a few hundred batches takes a megabyte at most, and its rows are
// what a fresh report's are.
TEST(StockNowKept, TheBatchIndexStaysSmall) {
  KeptEnv e;
  TRepOstSpec v;
  e.store(400, 11);
  const OstShown small = runOst(v, -1);
  EXPECT_GT(v.BatchIndexBytes(), 0u);
  EXPECT_LE(v.BatchIndexBytes(), size_t(1) << 20);
  TRepOstSpec fresh;
  EXPECT_EQ(runOst(fresh, -1), small);
}

// The row buffer is emptied and filled again at each run that reads the
// store: the rows' memory is kept for the next fill (never more than the
// most rows held at once), the rows loaded back from the buffer are what
// was saved, and closing the window gives the memory back.
TEST(StockNowKept, TheBufferRowsMemoryIsReusedBoundedAndGivenBack) {
  using reports::OstSpecBufRow;
  KeptEnv e;
  // Rows another test left in the buffer would come back through the pool.
  ClearOstSpecBuf();
  OstSpecBufRow::ReleaseFree();
  {
    TRepOstSpec v;
    e.store(90, 5);
    const OstShown large = runOst(v, -1);
    const size_t rows = size_t(OstSpecBuf()->Count());
    ASSERT_GT(rows, 10u);
    EXPECT_EQ(OstSpecBufRow::FreeBytes(), 0u);
    ClearOstSpecBuf();
    EXPECT_EQ(OstSpecBufRow::FreeBytes(), rows * sizeof(OstSpecBufRow));
    e.store(20, 6);
    const OstShown small = runOst(v, -1);
    const size_t fewer = size_t(OstSpecBuf()->Count());
    EXPECT_LT(fewer, rows);
    EXPECT_EQ(OstSpecBufRow::FreeBytes() + fewer * sizeof(OstSpecBufRow), rows * sizeof(OstSpecBufRow));
    // A run served from the buffer shows what the run that filled it did.
    v.Work();
    EXPECT_FALSE(v.readStore);
    EXPECT_EQ(v.MemoPrint, small.text);
    EXPECT_EQ(v.StGrid.texts, small.grid);
    e.store(90, 5);
    EXPECT_EQ(runOst(v, -1), large);
    EXPECT_EQ(OstSpecBufRow::FreeBytes(), 0u);
    ClearOstSpecBuf();
    EXPECT_GT(OstSpecBufRow::FreeBytes(), 0u);
  }
  EXPECT_EQ(OstSpecBufRow::FreeBytes(), 0u);
}

// A store of more cards than one part of a walk takes: their stock on all
// accounts is summed in parts at once, and the cards copied into their rows
// in parts, where the files are mapped; every row is what the one pass that
// reads them makes, its stock the same to the bit (batches of four cards
// whose stock sums round at every step); a card whose block lies outside
// the stock file (a negative one) is refused either way.
TEST(StockNowKept, ALargeStoreIsSummedInPartsAsOnePassReads) {
  KeptEnv e;
  e.store(5, 9);  // the documents and the names
  constexpr int kCards = 40000, kBatches = 10000, kBlock = 6;
  {
    fs::RecordFile b(fileTable().baza.path, Baz::kSize), k(fileTable().b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Baz> cards(kCards);
    std::vector<Kcc> stock(size_t(kCards) * kBlock);
    for (int i = 0; i < kCards; ++i) {
      const int c = i % kBatches;  // four cards of each batch
      Baz& x = cards[size_t(i)];
      x.setModel(5001 + c);
      x.setName(QStringLiteral("Товар %1").arg(c % 97));
      x.setSek(uint8_t(1 + c % 2));
      x.setPs(1002 + c % 2);
      x.setZ_c(3);
      x.setP_c(4 + c % 3);
      x.setDt_pr(440301 + c % 5);
      x.setUk(i * kBlock);
      for (int a = 0; a < kBlock; ++a)
        if ((i + a) % 3 != 0) stock[size_t(i) * kBlock + size_t(a)].setKol(0.1 * ((i * 7 + a) % 9) - 0.3);
    }
    b.writeMany(0, kCards, cards.data());
    k.writeMany(0, qint64(stock.size()), stock.data());
  }
  // Each row's code, stock, receipts and sales as the report holds them.
  struct Rows : TRepOstSpec {
    std::vector<std::array<double, 4>> got;
    void Print() override {
      TRepOstSpec::Print();
      for (const auto& r : StGRep) got.push_back({r->b.model(), r->b.kl(), r->KolPr, r->KolSale});
    }
  };
  struct Refused {
    ~Refused() { fs::refuseMappings(false); }
  } refused;
  for (const auto& [sh, sek] : {std::pair{-1, -1}, {2, -1}, {-1, 2}}) {
    SCOPED_TRACE(testing::Message() << "account " << sh << ", section " << sek);
    fs::refuseMappings(false);
    Rows mapped;
    const OstShown inParts = runOst(mapped, sh, sek);
    fs::refuseMappings(true);
    Rows read;
    const OstShown onePass = runOst(read, sh, sek);
    EXPECT_GT(read.got.size(), size_t(kBatches / (sek < 0 ? 2 : 4)));
    EXPECT_EQ(mapped.got, read.got);
    EXPECT_EQ(inParts, onePass);
  }
  {
    TypedFile<Baz> b(fileTable().baza);
    b.open();
    Baz c = b.read(31234);
    c.setUk(-kBlock);
    b.write(31234, c);
  }
  for (const bool refuse : {false, true}) {
    fs::refuseMappings(refuse);
    TRepOstSpec v;
    EXPECT_THROW(runOst(v, -1), fs::IoError) << (refuse ? "read" : "mapped");
  }
}

// The warehouse stock looks at its card, stock and document files through
// their kept mappings: it shows what reading them shows, store after store
// (each written over the last, larger and smaller), and a line file cut
// short under a document's lines raises either way.
TEST(StockNowKept, TheWarehouseStockIsTheSameMappedOrRead) {
  KeptEnv e;
  TRepOstSpec kept;
  struct Refused {
    ~Refused() { fs::refuseMappings(false); }
  } refused;
  unsigned seed = 21;
  for (int goods : kSizes) {
    e.store(goods, seed++);
    for (int32_t sh : {2, -1}) {
      SCOPED_TRACE(testing::Message() << goods << " goods, account " << sh);
      fs::refuseMappings(false);
      const OstShown mapped = runOst(kept, sh);
      fs::refuseMappings(true);
      TRepOstSpec fresh;
      EXPECT_EQ(mapped, runOst(fresh, sh));
    }
  }
  fs::refuseMappings(false);
  e.store(60, 4);
  runOst(kept, -1);
  const QString lines = fileTable().pt_a.path;  // every receipt's lines are read
  QFile f(lines);
  ASSERT_GT(f.size(), 2 * Prihod_2::kSize);
  ASSERT_TRUE(f.resize(f.size() - 2 * Prihod_2::kSize));
  for (bool refuse : {false, true}) {
    fs::refuseMappings(refuse);
    TRepOstSpec v;
    EXPECT_THROW(runOst(v, -1), fs::IoError) << (refuse ? "read" : "mapped");
  }
}

TEST(StockNowKept, AStockAnalysisRunAgainShowsWhatAFreshReportShows) {
  KeptEnv e;
  TRepScanOst kept;
  unsigned seed = 11;
  for (int goods : kSizes) {
    e.store(goods, seed++);
    for (bool byName : {false, true}) {
      SCOPED_TRACE(testing::Message() << goods << " goods, by name " << byName);
      const ScanShown again = runScan(kept, byName);
      TRepScanOst fresh;
      const ScanShown first = runScan(fresh, byName);
      EXPECT_EQ(again, first);
      EXPECT_EQ(kept.ListItems.size(), fresh.ListItems.size());
      EXPECT_EQ(kept.RowCount(), fresh.RowCount());
      // The entries found by name and key are those of this run.
      for (const TRecScanOst& r : fresh.StGRep)
        for (const QString& sh : fresh.ListSh) {
          const TRecScanOstSh* a = kept.Entry(sh, r.NN);
          const TRecScanOstSh* b = fresh.Entry(sh, r.NN);
          ASSERT_EQ(a == nullptr, b == nullptr) << sh.toStdString() << " " << r.NN.toStdString();
          if (a) {
            EXPECT_EQ(a->Kol, b->Kol);
          }
        }
    }
  }
  EXPECT_GT(kept.KeptBytes(), size_t(90) * sizeof(TRecScanOst));
  kept.ReleaseKept();
  EXPECT_LT(kept.KeptBytes(), 1024u);  // the empty indexes' first slots
  TRepScanOst fresh;
  EXPECT_EQ(runScan(kept, false), runScan(fresh, false));
}

}  // namespace
}  // namespace lmw
