// The debt computation of the debt management window in file mode over
// the store of DebtsBenchStore.h, against the least it must do in the same
// run: a raw read of the files each computation reads (the invoices, their
// lines and the money operations; the buyers are read once, when the window
// opens) and its protocol written anew; then against the same read with the
// buyers' file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchRatio.h"
#include "DebtsBenchStore.h"
#include "WrittenFiles.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "clients/MagGrupDolg.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

using bench::store;
using bench::Store;

// Mean milliseconds per iteration of each side, for the ratio line.
TimedRun g_recalcMs, g_rawMs, g_neededMs;


void BM_RecalcDebts(benchmark::State& state) {
  store();
  TMagGrupDolg m;
  m.Init();
  const TDateTime D = EncodeDateSafe(1, 1, 25);
  g_recalcMs = bench::meanMs(state, [&] {
    m.RecalcDebts(D);
    m.SumGroupDebts();
    benchmark::DoNotOptimize(m.DolgIt[101].Sum);
  });
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  FileTable& t = fileTable();
  g_rawMs = bench::meanMs(state, [&] {
    uint64_t sum = bench::readFilesRaw({t.klient.path, t.nz_a.path, t.nt_a.path, t.balans.path});
    benchmark::DoNotOptimize(sum);
  });
}

// Runs after the computation: it writes the computation's protocol again.
void BM_ReadWriteRaw(benchmark::State& state) {
  store();
  FileTable& t = fileTable();
  const QString prot = QDir(globals().DirTemp).filePath(QStringLiteral("dolg_prot.txt"));
  const QByteArray bytes = bench::fileBytes(prot), raw = QFile::encodeName(prot + ".raw");
  g_neededMs = bench::meanMs(state, [&] {
    uint64_t sum = bench::readFilesRaw({t.nz_a.path, t.nt_a.path, t.balans.path});
    sum += bench::writeFileRaw(raw, bytes);
    benchmark::DoNotOptimize(sum);
  });
  state.counters["written"] = double(bytes.size());
}

BENCHMARK(BM_RecalcDebts)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_ReadWriteRaw)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("debts", g_recalcMs, g_neededMs, {}, "program", "raw read + protocol written");
  printRatioLine("debts against the files with the buyers'", g_recalcMs, g_rawMs, {2.32, 2});
  return 0;
}
