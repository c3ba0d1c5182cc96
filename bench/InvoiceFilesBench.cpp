// The invoice file exchanges: one sales invoice of 2,000 lines written as
// the Torizel text, the EDI document and the Kanta packet, against writing
// the same bytes raw to files in the same run, each replaced as the program
// replaces it (a writer's baseline: what it must at least do with what it
// makes).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "NeededBytes.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "exchange/files/invoice/InvoiceTexts.h"
#include "model/docs/NkElem.h"

using namespace lmw;

namespace {

constexpr int kInvoiceLines = 2000;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_path, g_raw, g_made_alone;
std::vector<QByteArray> g_made;

TNakl& invoice() {
  static std::unique_ptr<TNakl> nk = [] {
    bench::familyStore();
    auto n = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
    Naklad_1& z = n->zn;
    z.setN(1234);
    z.setD(31);
    z.setM(1);
    z.setG(24);
    z.setKod(1010);
    z.setH(1);
    z.setKurs(1);
    for (int i = 0; i < kInvoiceLines; ++i) {
      auto e = std::make_unique<TNkElem>();
      Prihod_2& t = e->tl;
      t.setNn(1 + i * 3);
      t.setName(QStringLiteral("Товар %1 «Сорт» & Ко").arg(i * 3));
      t.setName6(QString::number(4600000000000LL + i * 3));
      t.setName7(QStringLiteral("шт"));
      t.setKol(1 + i % 5);
      t.setCzg(10.5 + i % 9);
      t.setPnds(20);
      t.setS(1);
      t.setSek(1);
      n->StGBody().AtInsert(n->StGBody().Count(), std::move(e));
    }
    return n;
  }();
  return *nk;
}

QString outPath(int i) { return bench::familyStore().root() + QStringLiteral("/invoice-%1.out").arg(i); }

// The exports' own saves: each file written while it is made.
void BM_InvoiceExports(benchmark::State& state) {
  TNakl& nk = invoice();
  // The same bytes for the raw side, made outside the timed runs.
  g_made = {InvoiceTorizelText(nk), InvoiceEdiBytes(nk), InvoiceKantaPacket(nk).bytes};
  bench::timedLoop(state, g_path, [&] {
    SaveInvoiceTorizel(nk, outPath(0));
    SaveInvoiceEdi(nk, outPath(1));
    SaveInvoiceKanta(nk, outPath(2));
  });
  state.counters["bytes"] = double(g_made[0].size() + g_made[1].size() + g_made[2].size());
  bench::Digest d;
  for (size_t i = 0; i < g_made.size(); ++i) d.file(outPath(int(i)));
  d.print("invoice files: the three files");
}

// The three files' bytes made in memory alone, none written: the part of
// the exports' work that no write can hide. Where the writes find no core
// of their own (other work on every core) the exports take about this and
// the raw write's time one after the other.
void BM_MadeAlone(benchmark::State& state) {
  TNakl& nk = invoice();
  bench::timedLoop(state, g_made_alone, [&] {
    benchmark::DoNotOptimize(InvoiceTorizelText(nk));
    benchmark::DoNotOptimize(InvoiceEdiBytes(nk));
    benchmark::DoNotOptimize(InvoiceKantaPacket(nk).bytes);
  });
}

// Each file replaced as the program replaces it: written under a temporary
// name, its data synced, renamed over the file.
void BM_RawWriteSameBytes(benchmark::State& state) {
  bench::timedLoop(state, g_raw, [&] {
    for (size_t i = 0; i < g_made.size(); ++i)
      benchmark::DoNotOptimize(bench::writeOutput(outPath(int(i) + 10), g_made[i], true));
  });
}

}  // namespace

BENCHMARK(BM_InvoiceExports)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MadeAlone)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteSameBytes)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("invoice files: a 2,000-line invoice as text, EDI and Kanta", bench::medianRun(g_path),
                 bench::medianRun(g_raw), {}, "program", "raw write");
  printRatioLine("invoice files: the three made in memory alone, against the raw write", bench::medianRun(g_made_alone),
                 bench::medianRun(g_raw), {}, "made", "raw write");
  return 0;
}
