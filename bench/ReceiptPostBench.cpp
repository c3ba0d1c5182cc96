// Posting a 200-line receipt in file mode (the batch and stock check, then
// the stock change) into 100,000 goods batches with 100 accounts, against a
// raw read of the goods base and the stock file in the same run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "BenchCardFiles.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "model/docs/NkElem.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kAccounts = 100;
constexpr int kLines = 200;

struct Store {
  QTemporaryDir tmp;
  std::vector<Baz> picked;
  Store() {
    bench::pointDataFolder(tmp.path());
    Globals& g = globals();
    g.KSMax = kAccounts;
    g.FlagVideoS = false;
    AssignFileNames();
    const int nSlots = kAccounts + 1;
    bench::writeCardsAndStock(
        kCards, nSlots,
        [&](Baz& c, int n, int j) {
          c.setModel(1001 + n);
          c.setUk(n * nSlots);
          c.setP_c(10 + j % 50);
          c.setZ_c(8 + j % 50);
          c.setPs(1002);
          c.setName(QStringLiteral("Товар %1").arg(n, 6, 10, QLatin1Char('0')));
          if (n % (kCards / kLines) == 7) picked.push_back(c);
        },
        [](Kcc&, int, int) {});
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_postMs, g_rawMs;

void BM_PostReceipt(benchmark::State& state) {
  Store& s = store();
  TPrh prh(QStringLiteral("FormPrh"));
  for (const Baz& c : s.picked)
    prh.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::CreateBz(c, 3, 0, 0, 0)));
  prh.zp.setH(5);
  for (auto _ : state) {
    const bench::RunTimer t0;
    const bool ok = prh.ControlDoc(1);
    prh.BzAccept(1);
    g_postMs = t0.run();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["lines"] = prh.StGBody().Count();
}
BENCHMARK(BM_PostReceipt)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_RawRead(benchmark::State& state) {
  store();
  for (auto _ : state) {
    const bench::RunTimer t0;
    qint64 bytes = 0;
    for (const QString& p : {fileTable().baza.path, fileTable().b_kcc.path}) {
      QFile f(p);
      f.open(QIODevice::ReadOnly);
      bytes += f.readAll().size();
    }
    g_rawMs = t0.run();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) { return runRatioBenchmarks(argc, argv, g_postMs, g_rawMs, "program", "raw read"); }
