// The sales invoice journal's file-mode load over 100,000 invoices of 10
// lines and 200,000 money operations, first against the least it must do
// (every header whole, of each invoice's lines the quantity and prices
// (bytes 251-291) and the marking kind (493), and of each money operation
// its sum, number, invoice and buyer (172-199, 731-734), from the mappings
// it reads through, asked ahead, and a row's bytes written an invoice),
// then against reading the three files' bytes raw in the same run. The
// store lives in /dev/shm when it exists.
// The journal is loaded once before the timed loop, so that the line's run
// is a later one, as a refresh of the open window is (a single timed run
// would be the process's first, which takes the rows' memory fresh); that
// first load's time and faults are printed on a line of their own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "docs/cash/journal/MagNkl.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kInvoices = 100000;
constexpr int kLines = 10;
constexpr int kMoney = 200000;

struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/magnkl-XXXXXX")};
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.FlagSQL = false;
    g.UseRub = true;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(tmp.path() + "/COMMON");
    AssignFileNames();
    const FileTable& ft = fileTable();
    TypedFile<Naklad_1> hz(ft.nz_a);
    TypedFile<Prihod_2> tl(ft.nt_a);
    TypedFile<TAccountRec> money(ft.balans);
    hz.rewrite();
    tl.rewrite();
    money.rewrite();
    std::vector<Naklad_1> heads;
    std::vector<Prihod_2> lines;
    int32_t at = 0;
    for (int i = 0; i < kInvoices; ++i) {
      Naklad_1 z;
      z.setN(i + 1);
      z.setKod(1001 + i % 500);
      z.setD(static_cast<uint8_t>(1 + i % 28));
      z.setM(3);
      z.setG(24);
      z.setF2(true);
      z.setKurs(1);
      z.setBp(at);
      lines.emplace_back();  // the placeholder
      for (int k = 0; k < kLines; ++k) {
        Prihod_2 t;
        t.setNn(201 + k);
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
    for (int i = 0; i < kMoney; ++i) {
      TAccountRec a;
      a.setN(i + 1);
      a.setDNom(1 + (i * 7) % (kInvoices * 2));
      a.setKodI(1001 + (a.DNom() - 1) % 500);
      a.setSum(5);
      money.append(a);
    }
    hz.close();
    tl.close();
    money.close();
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_moduleMs, g_rawMs, g_firstMs;
std::vector<TimedRun> g_needed;
bench::Digest g_sum;

// The rows' figures, names and positions in their order.
void digestRows(const TMagNkl& m) {
  g_sum.reset();
  for (const TZagNkl& r : m.Rows) {
    g_sum.bytes(r.Rec.data(), Naklad_1::kSize);
    g_sum.add(int64_t(r.Pos));
    for (double v : {r.Sum, r.SumZ, r.MSum}) g_sum.add(v);
    g_sum.add(r.StPl);
    g_sum.add(r.StSd);
    g_sum.add(r.NewPrim);
    g_sum.add(int64_t(r.FlagM1) | int64_t(r.FlagM2) << 1 | int64_t(r.FlagM3) << 2 | int64_t(r.FlagEDI2) << 3);
  }
  g_sum.add(int64_t(m.Rows.size()));
}

void BM_RawReadThreeFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : bench::counted(state)) {
    uint64_t sum = bench::readFilesRaw({ft.nz_a.path, ft.nt_a.path, ft.balans.path});
    benchmark::DoNotOptimize(sum);
  }
}

void BM_NeededBytes(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  bench::RecordRuns lines;
  {
    TypedFile<Naklad_1> hz(ft.nz_a);
    hz.open();
    hz.forEachInPlace(0, hz.count(), [&](const Naklad_1& z, qint64) {
      if (z.ep() > z.bp()) lines.emplace_back(qint64(z.bp()) + 1, qint64(z.ep()) - z.bp());
    });
  }
  const bench::MappedRecords heads(ft.nz_a.path, Naklad_1::kSize);
  bench::PageBuffer rows(lines.size() * sizeof(TZagNkl));
  for (auto _ : bench::counted(state)) {
    const bench::RunTimer t;
    uint64_t sum = heads.fields(nullptr, {{0, Naklad_1::kSize}});
    // The lines' fields asked for some way ahead, as the load asks for them.
    sum += bench::lineFieldsAhead<Prihod_2::kSize, 291>(ft.nt_a.path, lines);
    // Of each money operation the sum, number, invoice and buyer, asked
    // for some way ahead, as the load reads them in place.
    if (const std::shared_ptr<const fs::MappedFile> m = fs::mapKept(ft.balans.path)) {
      const qint64 n = qint64(m->size()) / TAccountRec::kSize;
      for (qint64 i = 0; i < n; ++i) {
        const unsigned char* at = m->data() + i * TAccountRec::kSize;
        if (i + 16 < n) {
          __builtin_prefetch(at + 16 * TAccountRec::kSize + 172);
          __builtin_prefetch(at + 16 * TAccountRec::kSize + 731);
        }
        sum += bench::touchFields(at, {{172, 28}, {731, 4}});
      }
    } else {
      sum += bench::readFilesRaw({ft.balans.path});
    }
    for (size_t i = 0; i < lines.size(); ++i) std::memset(rows.data() + i * sizeof(TZagNkl), int(i), sizeof(TZagNkl));
    g_needed.push_back(t.run());
    benchmark::DoNotOptimize(rows.data());
    benchmark::DoNotOptimize(sum);
  }
}

void BM_JournalLoad(benchmark::State& state) {
  store();
  TMagNkl m;
  m.datb = fromQDate(QDate(2024, 3, 1));
  m.date = fromQDate(QDate(2024, 4, 1));
  if (g_firstMs.faults < 0) {
    g_firstMs = bench::timedRun([&] {
      FlatStoreLocker lock(FlatLockRead);
      m.SetData();
    });
  }
  for (auto _ : bench::counted(state)) {
    FlatStoreLocker lock(FlatLockRead);
    m.SetData();
    benchmark::DoNotOptimize(m.Rows.data());
  }
  if (bench::digestOn()) digestRows(m);
  state.counters["rows"] = static_cast<double>(m.Rows.size());
}

class Capture : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const TimedRun ms = bench::runOf(r);
      if (r.benchmark_name().find("Raw") != std::string::npos) g_rawMs = ms;
      if (r.benchmark_name().find("Journal") != std::string::npos) g_moduleMs = ms;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

BENCHMARK(BM_NeededBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadThreeFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  Capture rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  benchmark::Shutdown();
  printRatioLine("journal", g_moduleMs, bench::medianRun(g_needed), {}, "program",
                 "its fields read + rows written");
  printRatioLine("journal against its files read whole", g_moduleMs, g_rawMs);
  std::printf("journal's first load in the process: %.1f ms / %s\n", g_firstMs.ms,
              faultsText(g_firstMs.faults).c_str());
  g_sum.print("journal");
  return 0;
}
