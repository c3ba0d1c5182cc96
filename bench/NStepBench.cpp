// The processing journal in file mode: its load of a month of invoices and
// "Маршрутный лист +"/"-" over 1,000 listed invoices (one lock, one scan
// of the headers), each against reading the same files raw in the same
// run. The full store of 200,000 invoices of 10 lines (2 million lines,
// 2.4 GB) is built with LMW_BENCH_FULL=1; the default builds 20,000.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "logistics/NStep.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kLines = 10;
constexpr int kRoute = 1000;
int invoices() { return qEnvironmentVariableIntValue("LMW_BENCH_FULL") ? 200000 : 20000; }

struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/nstep-XXXXXX")};
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.FlagSQL = false;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(tmp.path() + "/COMMON");
    AssignFileNames();
    const FileTable& ft = fileTable();
    TypedFile<Naklad_1> hz(ft.nz_a);
    TypedFile<Prihod_2> tl(ft.nt_a);
    hz.rewrite();
    tl.rewrite();
    std::vector<Naklad_1> heads;
    std::vector<Prihod_2> lines;
    int32_t at = 0;
    const TDateTime written = fromQDate(QDate(2024, 3, 1));
    for (int i = 0; i < invoices(); ++i) {
      Naklad_1 z;
      z.setN(i + 1);
      z.setKod(1001 + i % 500);
      z.setD(static_cast<uint8_t>(1 + i % 28));
      z.setM(3);
      z.setG(24);
      z.setF1(true);
      z.setF2(true);
      z.setKurs(1);
      z.setS_time(written);
      z.setBp(at);
      lines.emplace_back();  // the placeholder
      for (int k = 0; k < kLines; ++k) {
        Prihod_2 t;
        t.setNn(201 + k);
        t.setS(uint8_t(1 + k % 5));
        t.setKol(1 + k);
        t.setCzg(10);
        t.setCz(7);
        lines.push_back(t);
      }
      at += kLines + 1;
      z.setEp(at - 1);
      heads.push_back(z);
      if (lines.size() >= 11000) {
        for (const Prihod_2& t : lines) tl.append(t);
        lines.clear();
      }
    }
    for (const Prihod_2& t : lines) tl.append(t);
    for (const Naklad_1& z : heads) hz.append(z);
    hz.close();
    tl.close();
  }
};

Store& store() {
  static Store s;
  return s;
}

TNStep month() {
  TNStep j;
  j.datb = fromQDate(QDate(2024, 3, 1));
  j.date = fromQDate(QDate(2024, 4, 1));
  return j;
}
const TDateTime kNow = fromQDate(QDate(2024, 4, 2));

TimedRun g_loadMs, g_loadRawMs, g_routeMs, g_routeRawMs;

void BM_RawReadHeadersAndLines(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  g_loadRawMs = bench::meanMs(state, [&] { benchmark::DoNotOptimize(bench::readFilesRaw({ft.nz_a.path, ft.nt_a.path})); });
}

void BM_JournalLoad(benchmark::State& state) {
  store();
  TNStep j = month();
  g_loadMs = bench::meanMs(state, [&] {
    j.Load(kNow);
    benchmark::DoNotOptimize(j.Rows.data());
  });
  state.counters["rows"] = static_cast<double>(j.Rows.size());
}

void BM_RawReadHeaders(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  g_routeRawMs = bench::meanMs(state, [&] { benchmark::DoNotOptimize(bench::readFilesRaw({ft.nz_a.path})); });
}

void BM_RouteAll(benchmark::State& state) {
  store();
  TNStep j = month();
  j.Load(kNow);
  // Every twentieth invoice of the month: 1,000 spread over the file.
  std::vector<TRecNCar> picked;
  for (size_t i = 0; i < j.Rows.size() && picked.size() < kRoute; i += j.Rows.size() / kRoute) picked.push_back(j.Rows[i]);
  j.Rows = std::move(picked);
  bool on = true;
  g_routeMs = bench::meanMs(state, [&] {
    benchmark::DoNotOptimize(j.SetRouteAll(on));
    on = !on;
  });
  state.counters["invoices"] = static_cast<double>(j.Rows.size());
}

BENCHMARK(BM_RawReadHeadersAndLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("journal load", g_loadMs, g_loadRawMs, {0, 3});
  printRatioLine("route +/-", g_routeMs, g_routeRawMs, {0, 3});
  return 0;
}
