// The sales dynamics by buyers by week over a generated year of sales:
// 200,000 invoices of 5,000 buyers, two lines each, in file mode. First
// against the fields the report looks at in place read from the same kept
// mappings (of every invoice header its date, lines, flags, section, rate,
// kind, number and buyer; of each posted line of the year its group,
// quantity, price, weight and supplier) and its print's bytes written raw
// and synced; then against reading the invoice files' bytes raw and the
// same write, in the same run. The store lives in /dev/shm when there is
// one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "SalesBenchStore.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/dynamics/TempSaleKl.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

constexpr int kDocs = 200000, kPerDoc = 2, kBuyers = 5000;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_run, g_raw, g_needed;
QString g_print;  // the print the report wrote
bench::Digest g_sum;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = bench::newSalesStore(QStringLiteral("tempsalekl"));
    bench::writeYearOfSales(1000, kDocs, kPerDoc, 11);
    // The generator's fifty buyers become five thousand.
    fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize);
    z.open(fs::RecordFile::ReadWrite);
    std::vector<Naklad_1> heads(kDocs);
    z.readMany(0, kDocs, heads.data());
    for (int d = 0; d < kDocs; ++d) heads[size_t(d)].setKod(1001 + (d * 7919) % kBuyers);
    z.writeMany(0, kDocs, heads.data());
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_WeeklyBuyersDynamics(benchmark::State& state) {
  store();
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  reports::SetRepAccount(p, -1, {});
  globals().FlagSQL = false;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TTempSaleKl s;
    s.C.CBoxInt = reports::TTempSaleKl::Week;
    s.Work();
    g_run.push_back(t.run());
    state.SetIterationTime(g_run.back().ms / 1000);
    state.counters["rows"] = double(s.StGRep.size());
    state.counters["weeks"] = double(s.KolInt);
    g_print = globals().DirTemp + "/" + s.PrintFN;
    g_sum.reset();
    if (!bench::digestOn()) continue;
    g_sum.add(s.Text);
    g_sum.add(s.StGrid.texts);
    g_sum.file(globals().DirTemp + "/" + s.PrintFN);
  }
}

// The invoices read and the report's print written into a new file, synced
// and put in the old one's place, as the report saves it (its bytes as the
// report wrote them: the report runs first).
void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const QByteArray printBytes = g_print.isEmpty() ? QByteArray() : bench::fileBytes(g_print);
  const QString printCopy = globals().DirTemp + "/raw-print.txt";
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path});
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bench::writeOutput(printCopy, printBytes, true));
    g_raw.push_back(t.run());
    state.SetIterationTime(g_raw.back().ms / 1000);
  }
}

// The invoices the report sums are the posted ones of its year, 2024.
void BM_ReadFieldsWritePrint(benchmark::State& state) {
  store();
  const QByteArray printBytes = g_print.isEmpty() ? QByteArray() : bench::fileBytes(g_print);
  const QString printCopy = globals().DirTemp + "/raw-print.txt";
  const FileTable& ft = fileTable();
  const bench::RecordRuns year = bench::lineRuns<Naklad_1>(
      ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h) && h.g() == 24; });
  const bench::MappedRecords nz(ft.nz_a.path, Naklad_1::kSize), nt(ft.nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = nz.fields(nullptr, {{6, 3}, {62, 10}, {76, 2}, {84, 7}, {149, 4}, {362, 4}});
    sum += nt.fields(&year, {{248, 9}, {285, 6}, {437, 6}, {1214, 4}});
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bench::writeOutput(printCopy, printBytes, true));
    g_needed.push_back(t.run());
    state.SetIterationTime(g_needed.back().ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_WeeklyBuyersDynamics)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFieldsWritePrint)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*store().tmp);
  printRatioLine("file mode", bench::medianRun(g_run), bench::medianRun(g_needed), {}, "weekly buyers dynamics",
                 "fields read in place + print written");
  printRatioLine("file mode against the whole files read raw", bench::medianRun(g_run), bench::medianRun(g_raw), {0, 3},
                 "weekly buyers dynamics", "raw read and print write");
  g_sum.print("weekly buyers dynamics");
  return 0;
}
