// The goods list of a sales invoice: 50,000 goods cards with 10 account
// nSlots loaded through the editor's loader, against what it must read and
// write in the same run (each card it keeps copied into an item, and that
// card's stock record at the account), then against reading the goods base
// and the stock file whole, raw, and the same with the cards copied. Then line entry
// as a scanner does it: 1,000 goods typed in by code into one invoice, the
// time per line of the last hundred against the first hundred.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "BenchCardFiles.h"
#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kCards = 50000;
constexpr int kSlotsMax = 10;  // accounts 0..10 per card

struct Store {
  QTemporaryDir tmp;
  Store() {
    bench::pointDataFolder(tmp.path());
    Globals& g = globals();
    g.KSMax = kSlotsMax;
    g.FlagVideoS = false;
    g.UseCode = true;
    AssignFileNames();
    const int nSlots = kSlotsMax + 1;
    bench::writeCardsAndStock(
        kCards, nSlots,
        [&](Baz& c, int n, int j) {
          c.setModel(1001 + n);
          c.setUk(n * nSlots);
          c.setP_c(10 + j % 50);
          c.setName(QStringLiteral("Товар %1").arg(n, 6, 10, QLatin1Char('0')));
        },
        [](Kcc& kc, int j, int s) { kc.setKol(1 + (j + s) % 7); });
  }
};

Store& store() {
  static Store s;
  return s;
}

// Each side's runs: the line compares their medians.
std::vector<TimedRun> g_loadRuns, g_rawRuns;
// The page-fault exceptions of the last load: the loader maps both files
// populated (once, then keeps the maps), so its minor faults are those maps'
// pieces of the page cache; the exceptions are what it touched unmapped
// (fresh memory).
long long g_loadExceptions = -1;

// The loaded list: each item's card bytes and the working fields the load
// sets, in the list's order.
void digestList(const TNakl& nk) {
  bench::Digest d;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    const TBzElem& e = *nk.BazaItem(i);
    d.bytes(e.b.data(), Baz::kSize);
    for (double v : {e.KolSel, e.KolRez, e.KolShP, e.KolSale, e.More().InfoKol[1], e.More().InfoKol[2]}) d.add(v);
    for (int32_t v : {e.Box1All, e.Box2All, e.Box3All, e.Box1Rez, e.Box2Rez, e.Box3Rez, e.Nom}) d.add(int64_t(v));
  }
  d.add(int64_t(nk.StGBaza().Count()));
  d.print("goods list");
}

void BM_StGBazaSetData(benchmark::State& state) {
  store();
  TNakl nk(QStringLiteral("FormNakl"));
  for (auto _ : state) {
    state.PauseTiming();
    nk.zn.setH(0);
    nk.StGBaza().FreeAll();  // freeing the last list is not loading
    state.ResumeTiming();
    const long long e0 = bench::faultExceptions();
    const bench::RunTimer t0;
    nk.StGBazaSetData();
    g_loadRuns.push_back(t0.run());
    const long long e1 = bench::faultExceptions();
    g_loadExceptions = e0 < 0 || e1 < 0 ? -1 : e1 - e0;
    benchmark::DoNotOptimize(nk.StGBaza().Count());
  }
  if (bench::digestOn()) digestList(nk);
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : state) {
    const bench::RunTimer t0;
    uint64_t sum = bench::readFilesRaw({fileTable().baza.path, fileTable().b_kcc.path});
    g_rawRuns.push_back(t0.run());
    benchmark::DoNotOptimize(sum);
  }
}

// What the list must hold besides: every card whole in an item. The same
// bytes read, and each card copied into an item-sized slot of one block kept
// between runs, as the list keeps its items' block.
std::vector<TimedRun> g_rawCopyRuns;
void BM_RawReadAndCardCopies(benchmark::State& state) {
  store();
  bench::PageBuffer buf(size_t(Baz::kSize) * 1024);
  std::vector<char> itemBlock(size_t(kCards) * sizeof(TBzElem));
  for (auto _ : state) {
    const bench::RunTimer t0;
    uint64_t sum = 0;
    size_t card = 0;
    const int fd = ::open(QFile::encodeName(fileTable().baza.path).constData(), O_RDONLY);
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0)
      for (ssize_t at = 0; at + Baz::kSize <= r && card < size_t(kCards); at += Baz::kSize, ++card)
        std::memcpy(itemBlock.data() + card * sizeof(TBzElem), buf.data() + at, Baz::kSize);
    ::close(fd);
    const int fk = ::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_RDONLY);
    while ((r = ::read(fk, buf.data(), buf.size())) > 0) sum += static_cast<unsigned char>(buf.data()[size_t(r - 1)]);
    ::close(fk);
    g_rawCopyRuns.push_back(t0.run());
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(itemBlock.data());
  }
}

// What the list must read and write, from the kept mappings the loader
// reads through: each card it keeps (the records of its last load, found
// outside the timing) copied whole into an item-sized slot of a block kept
// between runs, and that card's stock record at the invoice's account.
std::vector<TimedRun> g_neededRuns;
void BM_NeededBytes(benchmark::State& state) {
  store();
  bench::RecordRuns cards, stock;
  {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.zn.setH(0);
    nk.StGBazaSetData();
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    for (int i = 0; i < nk.StGBaza().Count(); ++i) {
      const int32_t rec = nk.BazaItem(i)->Nom;
      cards.emplace_back(rec, 1);
      stock.emplace_back(qint64(baza.read(rec).uk()) + 0, 1);
    }
    std::sort(cards.begin(), cards.end());
    std::sort(stock.begin(), stock.end());
  }
  const bench::MappedRecords kcc(fileTable().b_kcc.path, Kcc::kSize);
  bench::PageBuffer items(size_t(kCards) * sizeof(TBzElem));
  for (auto _ : state) {
    const bench::RunTimer t0;
    const std::shared_ptr<const fs::MappedFile> m = fs::mapKept(fileTable().baza.path);
    const qint64 n = m ? qint64(m->size()) / Baz::kSize : 0;
    size_t slot = 0;
    for (const auto& [rec, count] : cards)
      if (rec < n && slot < size_t(kCards))
        std::memcpy(items.data() + slot++ * sizeof(TBzElem), m->data() + rec * Baz::kSize, Baz::kSize);
    const uint64_t sum = kcc.fields(&stock, {{0, Kcc::kSize}});
    g_neededRuns.push_back(t0.run());
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(items.data());
  }
}

TimedRun g_firstMs, g_lastMs;

// Each line: the code typed into the search column, then one more of the
// found goods (what a scanner's read does).
void BM_ScannerLineEntry(benchmark::State& state) {
  store();
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setH(0);
  nk.ReloadBaza();
  nk.FEdit = true;
  for (auto _ : state) {
    std::vector<TimedRun> perLine;
    for (int i = 0; i < 1000; ++i) {
      const bench::RunTimer t0;
      nk.SearchKey(QLatin1Char('\r'));
      const QString code = QStringLiteral("%1").arg(1001 + (i * 37) % kCards, 5, 10, QLatin1Char('0'));
      for (QChar ch : code) nk.SearchKey(ch);
      nk.IncKolSel();
      perLine.push_back(t0.run());
    }
    g_firstMs = g_lastMs = TimedRun(0, 0);
    for (int i = 0; i < 100; ++i) {
      g_firstMs += perLine[static_cast<size_t>(i)];
      g_lastMs += perLine[static_cast<size_t>(900 + i)];
    }
  }
}

// The invoice opened (its goods list loaded) and closed, twice in one
// process: the second opening takes the memory the first freed.
TimedRun g_openMs[2];
long long g_openExceptions[2] = {-1, -1};
void BM_InvoiceReopened(benchmark::State& state) {
  store();
  for (auto _ : state)
    for (int i = 0; i < 2; ++i) {
      const long long e0 = bench::faultExceptions();
      g_openMs[i] = bench::timedRun([] {
        TNakl nk(QStringLiteral("FormNakl"));
        nk.zn.setH(0);
        nk.StGBazaSetData();
        benchmark::DoNotOptimize(nk.StGBaza().Count());
      });
      const long long e1 = bench::faultExceptions();
      g_openExceptions[i] = e0 < 0 || e1 < 0 ? -1 : e1 - e0;
    }
}

}  // namespace

BENCHMARK(BM_InvoiceReopened)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));
BENCHMARK(BM_StGBazaSetData)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(5));
BENCHMARK(BM_NeededBytes)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(5));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(5));
BENCHMARK(BM_RawReadAndCardCopies)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(5));
BENCHMARK(BM_ScannerLineEntry)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  const TimedRun load = bench::medianRun(g_loadRuns);
  printRatioLine("goods list", load, bench::medianRun(g_neededRuns), {}, "loader",
                 "kept cards copied and their stock records read");
  printRatioLine("goods list", load, bench::medianRun(g_rawRuns), {9.94, 3}, "loader", "raw read");
  printRatioLine("goods list", load, bench::medianRun(g_rawCopyRuns), {}, "loader", "raw read with card copies");
  std::printf("goods list: the last load's faults: %lld exceptions (fresh memory); any others map pieces of the two "
              "files' page cache\n",
              g_loadExceptions);
  printRatioLine("scanner lines", g_lastMs, g_firstMs, {0.60, 3}, "last hundred", "first hundred");
  std::printf(
      "invoice's goods list: first opening %.1f ms / %s (%lld exceptions), second %.1f ms / %s (%lld exceptions) "
      "(aim: a tenth of the first's)\n",
      g_openMs[0].ms, faultsText(g_openMs[0].faults).c_str(), g_openExceptions[0], g_openMs[1].ms,
      faultsText(g_openMs[1].faults).c_str(), g_openExceptions[1]);
  return 0;
}
