// Reading the whole goods base: every goods card with its stock block of 101
// accounts, through the store's record classes, against reading the same two
// files' bytes raw in the same run. The store holds 100,000 cards.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

// Generates one store on first use and times two passes over it: one reads each card and sums the
// stock block its uk points at, the other reads both files' bytes. Each pass leaves its last run
// in a global, and main sets the two against each other once the benchmarks are done.
constexpr int kCards = 100000;
constexpr int kSlots = 101;
TimedRun g_read, g_raw;  // the last iteration of each, in ms
bench::Digest g_digest;  // of the last iteration's cards and stock sums

struct Store {
  QTemporaryDir tmp;
  QString baza, kcc;
  Store() {
    // Slots are numbered from 0, so blocks of 101 accounts give a highest account of 100.
    globals().KSMax = kSlots - 1;
    baza = tmp.path() + "/baza.dat";
    kcc = tmp.path() + "/b_kcc.dat";
    fs::RecordFile b(baza, Baz::kSize), k(kcc, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
    for (int i = 0; i < kCards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[j];
        c.setModel(i + j + 1);
        // uk is the index of the block's first stock record: the card at position 2 gets 202, and
        // its block runs to 302. Record i * kSlots below must match it.
        c.setUk((i + j) * kSlots);
        c.setName(QStringLiteral("Товар %1").arg(i + j));
        // Uneven quantities with known sums: for j = 0, 14 full cycles of 0 to 6 give 294 and the
        // last three slots 0 + 1 + 2, so 297.
        for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + s].setKol((j + s) % 7);
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_ReadCardsAndStock(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    TypedFile<Baz> baza(s.baza);
    KccFile kcc{StoreFile{s.kcc, Kcc::kSize, nullptr}};
    baza.open();
    kcc.open();
    double total = 0;
    const qint64 n = baza.count();
    const bool digest = bench::digestOn();
    // Reset on every iteration, so the digest covers one pass however many are run. With digests
    // on, their work falls inside the timed run.
    g_digest.reset();
    for (qint64 i = 0; i < n; ++i) {
      const Baz card = baza.read(i);
      const double kol = kcc.SumKccKol(card.uk());
      total += card.model() * 0 + kol;
      if (digest) g_digest.bytes(card.data(), Baz::kSize), g_digest.add(kol);
    }
    // Keeps the compiler from dropping the reads, as nothing else uses the total.
    benchmark::DoNotOptimize(total);
    g_read = t.run();
  }
  // The casts come before the products, so the byte count is worked out in 64 bits.
  state.SetBytesProcessed(state.iterations() * (qint64(kCards) * Baz::kSize + qint64(kCards) * kSlots * Kcc::kSize));
}

void BM_RawReadSameFiles(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = bench::readFilesRaw({s.baza, s.kcc});
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
  }
  state.SetBytesProcessed(state.iterations() * (qint64(kCards) * Baz::kSize + qint64(kCards) * kSlots * Kcc::kSize));
}

BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCardsAndStock)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("every card with its stock block", g_read, g_raw, {2.07, 1.5});
  g_digest.print("every card with its stock block");
  return 0;
}
