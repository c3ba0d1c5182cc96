// The processing journal in file mode: its load of a month of invoices and
// "Маршрутный лист +"/"-" over 1,000 listed invoices (one lock, one scan
// of the headers), against reading the same files raw in the same run (the
// route also against writing back the headers it writes). The full store of
// 200,000 invoices of 10 lines (2 million lines, 2.4 GB) is built with
// LMW_BENCH_FULL=1; the default builds 20,000.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "logistics/NStep.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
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

// Every twentieth invoice of the month: 1,000 spread over the file.
std::vector<TRecNCar> routeRows() {
  TNStep j = month();
  j.Load(kNow);
  std::vector<TRecNCar> picked;
  for (size_t i = 0; i < j.Rows.size() && picked.size() < kRoute; i += j.Rows.size() / kRoute) picked.push_back(j.Rows[i]);
  return picked;
}

// The bytes the route reads and writes, raw: the header file read whole a
// megabyte at a time, and the runs the route writes (in each block of 2,048
// headers it reads, its listed headers with the ones between them: 7.25 of
// the file's 7.4 MB here) written back in place as they were read.
struct Run {
  qint64 from, to;  // bytes
};
uint64_t readAndWriteBack(const QString& path, const std::vector<Run>& runs) {
  static bench::PageBuffer buf(1 << 20);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
  if (fd < 0) return 0;
  uint64_t sum = 0;
  off_t off = 0;
  ssize_t r;
  while ((r = ::pread(fd, buf.data(), buf.size(), off)) > 0) {
    sum += static_cast<unsigned char>(buf.data()[size_t(r) - 1]);
    for (const Run& w : runs) {
      const qint64 lo = std::max<qint64>(off, w.from), hi = std::min<qint64>(off + r, w.to);
      if (lo < hi) benchmark::DoNotOptimize(::pwrite(fd, buf.data() + (lo - off), size_t(hi - lo), off_t(lo)));
    }
    off += r;
  }
  ::close(fd);
  return sum;
}

void BM_RawReadWriteHeaders(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  std::map<qint64, std::pair<qint64, qint64>> blocks;  // block -> first, last header
  for (const TRecNCar& r : routeRows()) {
    auto [it, isNew] = blocks.emplace(r.Pos / 2048, std::pair<qint64, qint64>{r.Pos, r.Pos});
    it->second.first = std::min<qint64>(it->second.first, r.Pos);
    it->second.second = std::max<qint64>(it->second.second, r.Pos);
  }
  std::vector<Run> runs;
  double bytes = 0;
  for (const auto& [b, fl] : blocks) {
    runs.push_back({fl.first * Naklad_1::kSize, (fl.second + 1) * Naklad_1::kSize});
    bytes += double(runs.back().to - runs.back().from);
  }
  g_routeRawMs = bench::meanMs(state, [&] { benchmark::DoNotOptimize(readAndWriteBack(ft.nz_a.path, runs)); });
  state.counters["written_bytes"] = bytes;
}

void BM_RouteAll(benchmark::State& state) {
  store();
  TNStep j = month();
  j.Rows = routeRows();
  bool on = true;
  g_routeMs = bench::meanMs(state, [&] {
    benchmark::DoNotOptimize(j.SetRouteAll(on));
    on = !on;
  });
  state.counters["invoices"] = static_cast<double>(j.Rows.size());
}

BENCHMARK(BM_RawReadHeadersAndLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("journal load", g_loadMs, g_loadRawMs, {0, 3});
  printRatioLine("route +/-", g_routeMs, g_routeRawMs, {0, 3}, "program", "raw read + write back");
  return 0;
}
