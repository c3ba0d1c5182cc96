// The manufacturer reports of family C and of the principals, in file mode
// over the family store: the Filvan sales report (a row per invoice line of
// the first quarter) and the Зелмарк-М principal's 27 exchange files, each
// against reading raw in the same run what the walk reads (the goods and
// client files, nz_a.dat whole and the quarter's lines of nt_a.dat).
#include <benchmark/benchmark.h>

#include <QDir>

#include "FamilyStore.h"
#include "clients/KlientDir.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "shell/ParamRec.h"

using namespace lmw;

namespace {

TimedRun g_filvan, g_zqx, g_raw;
size_t g_files = 0;

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    KlientDir().Init();
    maker::InstallFamilyCSets();
    TParamRec& p = CurParamRec();
    p.db = 1, p.mb = 1, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
    return true;
  }();
  (void)once;
}

maker::MakerRun runOf(const char* cls) {
  maker::MakerRun r;
  r.row = maker::FindMakerWindowC(QString::fromLatin1(cls));
  r.component = QString::fromLatin1(cls).mid(1);
  const QString exp = bench::familyStore().root() + QStringLiteral("/exp-") + r.component;
  QDir().mkpath(exp);
  r.settings.values[QStringLiteral("Dir")] = exp;
  r.settings.groups = {{1, true}, {2, true}, {3, true}};
  return r;
}

void BM_RawReadSameBytes(benchmark::State& state) {
  setUp();
  const auto quarter = bench::salesLineRanges([](const Naklad_1& h) { return h.m() <= 3; });
  std::vector<QString> whole = bench::goodsFiles();
  whole.push_back(fileTable().klient.path);
  whole.push_back(fileTable().nz_a.path);
  bench::timedLoop(state, g_raw, [&] {
    uint64_t sum = bench::readFilesRaw(whole);
    sum += bench::readRangesRaw(fileTable().nt_a.path, quarter);
    benchmark::DoNotOptimize(sum);
  });
}

void BM_FilvanQuarter(benchmark::State& state) {
  setUp();
  bench::timedLoop(state, g_filvan, [&] {
    maker::MakerRun r = runOf("TFormRepSaleFilvan");
    maker::RunMakerReport(r);
  });
}

void BM_ZqxQuarter(benchmark::State& state) {
  setUp();
  bench::timedLoop(state, g_zqx, [&] {
    maker::MakerRun r = runOf("TFormRepSaleZQX");
    maker::RunMakerReport(r);
    g_files = size_t(r.written.size());
  });
  state.counters["files"] = double(g_files);
}

}  // namespace

BENCHMARK(BM_RawReadSameBytes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilvanQuarter)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZqxQuarter)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("family C: Filvan's quarter of sales lines", g_filvan, g_raw);
  printRatioLine("principals: Зелмарк-М's 27 files of the quarter", g_zqx, g_raw);
  return 0;
}
