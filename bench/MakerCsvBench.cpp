// The Ruzediv2020 report's eleven tab-separated files in file mode over the
// family store: the goods of three groups, the sales lines of the 45 days
// before 31.12.2024, the outlets, and the day stock of those days built from
// every document of the year before the date. Against reading raw in the
// same run what the run reads (the goods and client files, the sales and
// receipt files and the opening balances, whole), and against that read
// with a raw write of the files the run wrote. The mail goes by its own
// button and is not part of the run.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "NeededBytes.h"
#include "WrittenFiles.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "shell/ParamRec.h"

using namespace lmw;

namespace {

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_csv, g_raw, g_rawWrite, g_needed;
bench::Digest g_csvDigest;
QStringList g_written;  // the files the last run wrote

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    TParamRec& p = CurParamRec();
    p.db = 1, p.mb = 1, p.gb = 24;
    p.de = 31, p.me = 12, p.ge = 24;
    return true;
  }();
  (void)once;
}

QString expDir() { return bench::familyStore().root() + QStringLiteral("/exp-Ruzediv2020"); }

maker::MakerRun csvRun() {
  maker::MakerRun r;
  r.row = maker::FindMakerWindow(QStringLiteral("TFormRepSaleRuzediv2020"));
  r.component = QStringLiteral("FormRepSaleRuzediv2020");
  QDir().mkpath(expDir());
  r.settings.values[QStringLiteral("Dir")] = expDir();
  r.settings.values[QStringLiteral("LocalBaseName")] = QStringLiteral("1");
  r.settings.groups = {{1, true}, {2, true}, {3, true}};
  return r;
}

// What the run reads: the goods and client files, the sales and receipt
// files whole (the day stock takes every document before the date) and the
// opening balances.
const std::vector<QString>& inputs() {
  static const std::vector<QString> files = [] {
    const FileTable& ft = fileTable();
    return std::vector<QString>{ft.baza.path, ft.klient.path, ft.nz_a.path,     ft.nt_a.path,
                                ft.pz_a.path, ft.pt_a.path,   ft.initbaza.path, ft.initb_kc.path};
  }();
  return files;
}

void BM_RawReadSameFiles(benchmark::State& state) {
  setUp();
  bench::rawReadLoop(state, inputs(), g_raw);
}

void BM_Ruzediv2020FileMode(benchmark::State& state) {
  setUp();
  // One run before the timed ones, as the journals' benches load once
  // first: the process's first runs take the heap's pages afresh, and a
  // median of three would otherwise be the second run.
  {
    maker::MakerRun r = csvRun();
    maker::RunMakerReport(r);
    g_written = r.written;
  }
  for (auto _ : state) {
    // Each run writes its files under its own stamp: the last run's go first.
    for (const QString& path : g_written) QFile::remove(path);
    maker::MakerRun r = csvRun();
    bench::RunTimer t;
    maker::RunMakerReport(r);
    g_csv.push_back(t.run());
    state.SetIterationTime(g_csv.back().ms / 1000);
    g_written = r.written;
    if (bench::digestOn()) {
      // The files' bytes in the order the run made them (their names carry
      // the moment of the run).
      g_csvDigest.reset();
      for (const QString& path : r.written) g_csvDigest.file(path);
    }
  }
  state.counters["files"] = double(g_written.size());
}

// The raw read above and a raw write of the files the last run wrote.
void BM_RawReadAndWrite(benchmark::State& state) {
  setUp();
  bench::WrittenFiles written;
  written.take({expDir()});
  if (written.empty()) return state.SkipWithError("the report has not run");
  const QString out = bench::familyStore().root() + QStringLiteral("/raw-csv");
  QDir().mkpath(out);
  bench::rawReadWriteLoop(state, inputs(), written, out, g_rawWrite);
}

void BM_ReadNeededWriteRaw(benchmark::State& state) {
  setUp();
  const FileTable& ft = fileTable();
  auto posted = [](const Naklad_1& h) { return bench::postedHead(h); };
  const QDate end(2024, 12, 31), from = end.addDays(-45);
  const bench::RecordRuns before = bench::lineRuns<Naklad_1>(ft.nz_a.path, [&](const Naklad_1& h) {
    return posted(h) && QDate(2000 + h.g(), h.m(), h.d()) < end;
  });
  const bench::RecordRuns sales = bench::lineRuns<Naklad_1>(ft.nz_a.path, [&](const Naklad_1& h) {
    const QDate d(2000 + h.g(), h.m(), h.d());
    return posted(h) && from <= d && d < end;
  });
  bench::WrittenFiles written;
  written.take({expDir()});
  if (written.empty()) return state.SkipWithError("the report has not run");
  const QString out = bench::familyStore().root() + QStringLiteral("/raw-csv");
  QDir().mkpath(out);
  const bench::MappedRecords nz(ft.nz_a.path, Naklad_1::kSize), nt(ft.nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw({ft.baza.path, ft.klient.path});
    sum += nz.fields(nullptr, {{6, 3}, {62, 16}, {149, 4}, {362, 4}});
    sum += nt.fields(&before, {{242, 43}, {437, 6}}) + nt.fields(&sales, {{0, Prihod_2::kSize}});
    benchmark::DoNotOptimize(sum);
    written.writeRaw(out);
    g_needed.push_back(t.run());
    state.SetIterationTime(g_needed.back().ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ruzediv2020FileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAndWrite)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNeededWriteRaw)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*bench::familyStore().tmp);
  printRatioLine("Ruzediv2020's eleven files", bench::medianRun(g_csv), bench::medianRun(g_needed), {}, "program",
                 "fields read + its files written");
  printRatioLine("Ruzediv2020's eleven files against whole files", bench::medianRun(g_csv),
                 bench::medianRun(g_rawWrite), {}, "program", "raw read + raw write of its files");
  printRatioLine("Ruzediv2020's eleven files against the read alone", bench::medianRun(g_csv), bench::medianRun(g_raw));
  g_csvDigest.print("Ruzediv2020's eleven files");
  return 0;
}
