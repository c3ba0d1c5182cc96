// Loading 100,000 goods cards with 101 stock slots each into the goods
// information window's list (sorted collection included) and into the price
// list's goods grid (merged by code). The information list against what it
// must read and write in the same run (each card copied into an item, the
// stock fields it tests), then against a raw read of the two files whole
// and against the typed reader reading each card and its stock; the price
// list against the raw read. And the information window opened, closed and
// opened again in one process, with the page faults of each opening.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "goods/info/InfoTCard.h"
#include "goods/info/InfoTStore.h"
#include "model/goods/BzElem.h"
#include "goods/price/PriceSetFiles.h"
#include "goods/ui/stock/InfoTForm.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kSlots = 101;

struct Store {
  QTemporaryDir tmp;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.KSMax = kSlots - 1;
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(tmp.path() + "/dat");
    AssignFileNames();
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    std::vector<Kcc> block(kSlots);
    for (int i = 0; i < kCards; ++i) {
      Baz b;
      // Three batches of most codes, names in no order.
      b.setModel(1001 + i / 3);
      b.setName(QStringLiteral("Товар %1").arg((i * 7919) % kCards, 6, 10, QLatin1Char('0')));
      b.setP_c(10 + i % 50);
      b.setUk(i * kSlots);
      baza.append(b);
      for (int k = 0; k < kSlots; ++k) block[size_t(k)] = Kcc{};
      block[size_t(i % kSlots)].setKol(i % 4);
      kcc.file().writeMany(qint64(i) * kSlots, kSlots, block[0].data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_infoMs, g_priceMs, g_rawMs, g_typedMs, g_neededMs;

// The window's own load, sorted, one of each goods, into the one list the
// window keeps while it is open: each reload empties it first, as the
// window's refresh does, and the list keeps its block for the next load.
void BM_InfoList(benchmark::State& st) {
  store();
  TStGCollect grid;
  for (auto _ : st) {
    g_infoMs = bench::timedRun([&] {
      grid.FreeAll();
      goods::InfoTLoadList(grid, false, false);
      benchmark::DoNotOptimize(grid.Count());
    });
  }
  if (!bench::digestOn()) return;
  // The list as the window shows it: each item's card, number and mark, in order.
  bench::Digest d;
  for (int i = 0; i < grid.Count(); ++i) {
    const TBzElem& e = *grid.As<TBzElem>(i);
    d.bytes(e.b.data(), Baz::kSize);
    d.add(int64_t(e.Nom));
    d.add(int64_t(e.KeySel));
  }
  d.add(int64_t(grid.Count()));
  d.print("information list");
}

// The price list window loads its goods once, when it opens: each run is a
// window's load into a list of its own.
void BM_PriceGoods(benchmark::State& st) {
  store();
  for (auto _ : st) {
    g_priceMs = bench::timedRun([] {
      std::vector<TBzElem> v;
      goods::LoadPriceSetGoods(1, 0, v);
      benchmark::DoNotOptimize(v.size());
    });
  }
}

void BM_RawRead(benchmark::State& st) {
  store();
  for (auto _ : st) {
    g_rawMs = bench::timedRun([] {
      const uint64_t sum = bench::readFilesRaw({fileTable().baza.path, fileTable().b_kcc.path});
      benchmark::DoNotOptimize(sum);
    });
  }
}

// What the information list must read and write, from the kept mappings the
// list reads through: every card copied whole into an item-sized slot of a
// block kept between runs (the list holds each card), and of each card's
// stock block the fields the list tests (both quantities' exponents and the
// container counts) of its slots up to the first in use (found outside the
// timing).
void BM_NeededBytes(benchmark::State& st) {
  store();
  bench::RecordRuns runs;
  {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    for (qint64 i = 0; i < baza.count(); ++i) {
      const Baz b = baza.read(i);
      if (!(b.model() > 1000)) continue;
      const std::vector<Kcc> block = kcc.readMany(b.uk(), kSlots);
      qint64 tested = kSlots;
      for (int s = 0; s < kSlots; ++s)
        if (goods::KccUsed(block[size_t(s)])) {
          tested = s + 1;
          break;
        }
      runs.emplace_back(qint64(b.uk()), tested);
    }
  }
  const bench::MappedRecords stock(fileTable().b_kcc.path, Kcc::kSize);
  bench::PageBuffer items(size_t(kCards) * sizeof(TBzElem));
  for (auto _ : st) {
    g_neededMs = bench::timedRun([&] {
      const std::shared_ptr<const fs::MappedFile> cards = fs::mapKept(fileTable().baza.path);
      const size_t n = cards ? std::min<size_t>(cards->size() / Baz::kSize, kCards) : 0;
      for (size_t i = 0; i < n; ++i)
        std::memcpy(items.data() + i * sizeof(TBzElem), cards->data() + i * Baz::kSize, Baz::kSize);
      const uint64_t sum = stock.fields(&runs, {{0, 1}, {12, 13}, {30, 12}});
      benchmark::DoNotOptimize(sum);
      benchmark::DoNotOptimize(items.data());
    });
  }
}

void BM_TypedRead(benchmark::State& st) {
  store();
  for (auto _ : st) {
    g_typedMs = bench::timedRun([] {
      TypedFile<Baz> baza(fileTable().baza);
      TypedFile<Kcc> kcc(fileTable().b_kcc);
      baza.open();
      kcc.open();
      double sum = 0;
      const qint64 n = baza.count();
      for (qint64 i = 0; i < n; ++i) {
        const Baz b = baza.read(i);
        for (const Kcc& k : kcc.readMany(b.uk(), kSlots)) sum += k.kol();
      }
      benchmark::DoNotOptimize(sum);
    });
  }
}

// The window opened (its list loaded) and closed, twice: the second
// opening takes what the first freed.
TimedRun g_openMs[2];
void BM_InfoWindowReopened(benchmark::State& st) {
  store();
  for (auto _ : st) {
    for (TimedRun& r : g_openMs)
      r = bench::timedRun([] {
        auto* w = new goods::TFormInfoT(nullptr, true);
        benchmark::DoNotOptimize(w);
        delete w;
      });
  }
}

}  // namespace

BENCHMARK(BM_InfoWindowReopened)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(1));
BENCHMARK(BM_InfoList)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_PriceGoods)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_NeededBytes)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_TypedRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  runBenchmarks<QApplication>(argc, argv);
  std::printf("information window: first opening %.1f ms / %s, second %.1f ms / %s (aim: a tenth of the first's)\n",
              g_openMs[0].ms, faultsText(g_openMs[0].faults).c_str(), g_openMs[1].ms,
              faultsText(g_openMs[1].faults).c_str());
  printRatioLine("information list", g_infoMs, g_neededMs, {}, "program", "cards copied and the stock fields tested");
  printRatioLine("information list against the raw read", g_infoMs, g_rawMs);
  printRatioLine("price-list goods", g_priceMs, g_rawMs);
  printRatioLine("information list against the typed reader", g_infoMs, g_typedMs, {3.48, 2}, "program",
                 "each card and its stock read");
  return 0;
}
