// The handheld package's last prices over 500,000 invoice lines of the data
// folder (25,000 invoices of 20 lines, 300 buyers, every buyer passing)
// against the least it must do in the same run: the header fields and line
// fields it reads, from the same mapping, and its file written raw; then
// against reading the same two files' bytes whole.
#include <benchmark/benchmark.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base/Globals.h"
#include "exchange/handhelds/packages/PackageWriter.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

constexpr int kInvoices = 25000;
constexpr int kLines = 20;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_workMs, g_rawMs, g_neededMs;
bench::Digest g_sum;

QString scratch() { return bench::benchRoot() + QStringLiteral("/lmw-lastcen-bench-XXXXXX"); }

struct Store {
  QTemporaryDir tmp{scratch()};
  Store() {
    QDir().mkpath(tmp.path() + "/base/dat");
    QDir().mkpath(tmp.path() + "/base/COMMON");
    QDir().mkpath(tmp.path() + "/temp");
    for (const char* f : {"/base/dat/blockf.dat", "/base/dat/binfo.dat"}) {
      QFile x(tmp.path() + f);
      x.open(QIODevice::WriteOnly);
    }
    Globals& g = globals();
    g.FlagSQL = false;
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    AssignFileNames();
    fs::RecordFile nz(fileTable().nz_a.path, Naklad_1::kSize), nt(fileTable().nt_a.path, Prihod_2::kSize);
    nz.rewrite();
    nt.rewrite();
    std::vector<Prihod_2> lines(kLines + 1);
    std::vector<Naklad_1> heads(1000);
    for (int i = 0; i < kInvoices; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        const int n = i + k;
        for (int j = 1; j <= kLines; ++j) {
          Prihod_2& t = lines[size_t(j)];
          t.setNn(1 + (n * 7 + j * 13) % 2000);
          t.setKol(1 + j % 4);
          t.setCzg(10 + n % 50);
        }
        Naklad_1& h = heads[size_t(k)];
        h.setN(n + 1);
        h.setD(uint8_t(1 + n % 28));
        h.setM(uint8_t(1 + n % 12));
        h.setG(24);
        h.setF1(true);
        h.setF2(true);
        h.setKod(1001 + n % 300);
        h.setBp(n * (kLines + 1));
        h.setEp(n * (kLines + 1) + kLines);
        nt.writeMany(qint64(n) * (kLines + 1), kLines + 1, lines.data());
      }
      nz.writeMany(i, 1000, heads.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_ExportLastCen(benchmark::State& state) {
  Store& s = store();
  std::array<int32_t, 25> all{};
  all[0] = -1;
  // One run before the timed ones, as the journals' benches load once
  // first: the process's first runs take the heap's pages afresh, and a
  // median of three would otherwise be the second run.
  reps::ExportLastCenInPPC(all, s.tmp.path() + "/pkg");
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    reps::ExportLastCenInPPC(all, s.tmp.path() + "/pkg");
    g_workMs.push_back(t.run());
  }
  if (bench::digestOn()) g_sum.file(s.tmp.path() + "/pkg/FDAT/lastcen.zz");
}
BENCHMARK(BM_ExportLastCen)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

// Runs after the export: it writes the export's file again. Of every
// header: its date, lines, flags, number and buyer; of each posted one's
// lines: the goods code, quantity and price.
void BM_ReadNeededWriteRaw(benchmark::State& state) {
  Store& s = store();
  const bench::RecordRuns lines =
      bench::lineRuns<Naklad_1>(fileTable().nz_a.path, [](const Naklad_1& h) { return h.n() >= 1 && h.f1() && h.f2(); });
  const QByteArray out = bench::fileBytes(s.tmp.path() + "/pkg/FDAT/lastcen.zz");
  const bench::MappedRecords nz(fileTable().nz_a.path, Naklad_1::kSize), nt(fileTable().nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = nz.fields(nullptr, {{6, 3}, {62, 10}, {149, 4}, {362, 4}});
    sum += nt.fields(&lines, {{242, 49}});
    sum += bench::writeOutput(s.tmp.path() + "/pkg/FDAT/lastcen.raw", out, false);
    benchmark::DoNotOptimize(sum);
    g_neededMs.push_back(t.run());
  }
  state.counters["written"] = double(out.size());
}
BENCHMARK(BM_ReadNeededWriteRaw)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_RawRead(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    const uint64_t total = bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path});
    g_rawMs.push_back(t.run());
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // 3.6-4.0 while the rows were a node-based map sorted by their texts and
  // each written through texts of its own.
  printRatioLine(nullptr, bench::medianRun(g_workMs), bench::medianRun(g_neededMs), {3.7, 2}, "program",
                 "fields read + file written");
  printRatioLine("against whole files", bench::medianRun(g_workMs), bench::medianRun(g_rawMs), {9.01, 3}, "program",
                 "raw read of both files");
  g_sum.print("handheld last prices");
  return 0;
}
