// The client debt buffer of print forms rebuilt over a generated store
// (25,000 sales invoices and 25,000 receipts of 10 lines each, 100,000 money
// records). Its first line is against the fields the rebuild looks at in
// place read from the same kept mappings: of every line the quantity and
// both prices, of every header its lines, flags, number and client, of
// every money operation its sum, number and both clients. The second is
// against reading the same files' bytes raw, in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "NeededBytes.h"

#include "base/Globals.h"
#include "print/forms/BlankShared.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kDocs = 25000;
constexpr int kLines = 10;
constexpr int kMoney = 100000;
constexpr int kClients = 5000;

struct Store {
  QTemporaryDir tmp;
  QStringList files;
  Store() {
    QDir().mkpath(tmp.filePath("dat"));
    globals().DirBase = tmp.path();
    AssignFileNames();
    const FileTable& ft = fileTable();
    std::vector<Prihod_2> lines(static_cast<size_t>(kDocs) * kLines);
    for (size_t i = 0; i < lines.size(); ++i) {
      lines[i].setKol(double(i % 7 + 1));
      lines[i].setCz(10.5);
      lines[i].setCzg(12.25);
    }
    std::vector<Naklad_1> nz(kDocs);
    std::vector<Prihod_1> pz(kDocs);
    for (int d = 0; d < kDocs; ++d) {
      nz[size_t(d)].setN(d + 1);
      nz[size_t(d)].setF1(true);
      nz[size_t(d)].setF2(true);
      nz[size_t(d)].setKod(1001 + d % kClients);
      nz[size_t(d)].setBp(d * kLines - 1);
      nz[size_t(d)].setEp(d * kLines + kLines - 1);
      pz[size_t(d)].setN(d + 1);
      pz[size_t(d)].setF1(true);
      pz[size_t(d)].setF2(true);
      pz[size_t(d)].setK_p(1001 + (d * 7) % kClients);
      pz[size_t(d)].setBp(d * kLines - 1);
      pz[size_t(d)].setEp(d * kLines + kLines - 1);
    }
    std::vector<TAccountRec> money(kMoney);
    for (int m = 0; m < kMoney; ++m) {
      money[size_t(m)].setN(m);
      money[size_t(m)].setKodI(m % 3 ? 1001 + m % kClients : 5);
      money[size_t(m)].setKodP(1001 + (m * 13) % kClients);
      money[size_t(m)].setSum(100);
    }
    write(ft.nt_a, lines);
    write(ft.pt_a, lines);
    write(ft.nz_a, nz);
    write(ft.pz_a, pz);
    write(ft.balans, money);
  }
  template <class R>
  void write(const StoreFile& f, const std::vector<R>& recs) {
    TypedFile<R> file(f);
    file.rewrite();
    file.file().writeMany(0, qint64(recs.size()), recs.data());
    files << f.path;
  }
};

Store& store() {
  static Store s;
  return s;
}

// Mean milliseconds per iteration of each side, for the ratio line.
TimedRun g_bufMs, g_rawMs, g_neededMs;

void BM_RebuildDebtBuffer(benchmark::State& state) {
  store();
  g_bufMs = bench::meanMs(state, [] {
    ResetDolgBuf();
    benchmark::DoNotOptimize(BufDolgKl(1001, 10));
  });
}

void BM_RawReadSameFiles(benchmark::State& state) {
  Store& s = store();
  g_rawMs = bench::meanMs(state, [&] {
    uint64_t sum = bench::readFilesRaw(s.files);
    benchmark::DoNotOptimize(sum);
  });
}

void BM_ReadFieldsInPlace(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::MappedRecords pt(ft.pt_a.path, Prihod_2::kSize), nt(ft.nt_a.path, Prihod_2::kSize),
      pz(ft.pz_a.path, Prihod_1::kSize), nz(ft.nz_a.path, Naklad_1::kSize), money(ft.balans.path, TAccountRec::kSize);
  g_neededMs = bench::meanMs(state, [&] {
    uint64_t sum = pt.fields(nullptr, {{251, 6}, {279, 12}}) + pz.fields(nullptr, {{64, 10}, {102, 4}, {156, 4}});
    sum += nt.fields(nullptr, {{251, 6}, {279, 12}}) + nz.fields(nullptr, {{62, 10}, {149, 4}, {362, 4}});
    sum += money.fields(nullptr, {{172, 6}, {192, 4}, {731, 8}});
    benchmark::DoNotOptimize(sum);
  });
}

BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFieldsInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildDebtBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("debt buffer", g_bufMs, g_neededMs, {}, "program", "fields read in place");
  printRatioLine("debt buffer against the whole files read raw", g_bufMs, g_rawMs, {1.7, 2});
  return 0;
}
