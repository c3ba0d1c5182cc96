// Sales control panel (3) in file mode against reading the bytes of the
// files it reads, raw, twice (the panel reads the sales files twice and the
// receipt files twice), in the same run: 500,000 invoice lines and 100,000
// receipt lines of 15 May 2024's quarter and the one before, the older in
// the archives "ArhNkl" and "ArhPrh". The store lives in /dev/shm when there
// is one.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchDocLines.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "reports/dashboards/DashBoard3.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

// A document takes kPerDoc + 1 = 21 records of its lines file, so the 500,000 and 100,000 lines
// are counted without that extra record.
constexpr int kGoods = 20000, kPerDoc = 20;
constexpr int kInvoices = 25000, kReceipts = 5000;  // 500,000 + 100,000 lines
// Each iteration overwrites these, so the ratio printed at the end compares the last run of each
// side, not a median.
TimedRun g_panel, g_raw;

// Writes the whole data set once, in its constructor; files gathers the eight paths that the raw
// side reads. The folder goes with tmp, so the Store has to outlive every benchmark.
struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  QStringList files;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-panels-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = 1;
    g.FlagVideoS = false;
    g.FlagSQL = false;
    for (const char* d : {"/dat", "/COMMON", "/ArhNkl", "/ArhPrh"}) QDir().mkpath(tmp->path() + d);
    AssignFileNames();
    // Group gr sits at index gr - 1, and the groups are dealt round 20 clusters: group 1 gets
    // cluster 2, group 19 cluster 20, group 20 cluster 1.
    for (int gr = 1; gr <= 200; ++gr) namedLists().ClusterOfGrup[size_t(gr - 1)] = 1 + gr % 20;
    // One generator serves both docs calls and the invoice headers, so changing the order of the
    // draws changes the data and with it the digest.
    bench::RandomLines gen(11, kGoods, kPerDoc);
    // 1 January to 15 May: before 1 April in the archives, from it in the
    // current files.
    const QDate first(2024, 1, 1), q(2024, 4, 1);
    // Both ends count: 135 days apart gives 136, and the last invoice, 24999 * 136 / 25000 = 135,
    // falls on 15 May.
    const int span = int(first.daysTo(QDate(2024, 5, 15))) + 1;
    const FileTable& ft = fileTable();
    // Writes count documents in date order, headers to z and lines to t; index 0 is the current
    // pair of files, 1 the archive pair. head builds the header record from the document's number,
    // day and first line position.
    auto docs = [&](int count, const QString& cur, const QString& curT, const QString& arh, const QString& arhT,
                    auto head) {
      // decltype only takes head's return type; head is not run here, so no random number is
      // drawn.
      fs::RecordFile z[2] = {{cur, decltype(head(0, QDate(), 0))::kSize}, {arh, decltype(head(0, QDate(), 0))::kSize}};
      fs::RecordFile t[2] = {{curT, Prihod_2::kSize}, {arhT, Prihod_2::kSize}};
      qint64 n[2] = {0, 0};
      for (int i = 0; i < 2; ++i) z[i].rewrite(), t[i].rewrite();
      for (int d = 0; d < count; ++d) {
        const QDate day = first.addDays(qint64(d) * span / count);
        const int k = day < q ? 1 : 0;
        gen.fill();
        // Positions count within the chosen file, so each file starts at 0: its third document has
        // n[k] = 2 and takes records 42 to 62, Ep being the last one, included.
        const qint64 bp = n[k] * (kPerDoc + 1);
        t[k].writeMany(bp, kPerDoc + 1, gen.lines.data());
        auto h = head(d, day, bp);
        z[k].writeMany(n[k]++, 1, &h);
      }
      files << cur << curT << arh << arhT;
    };
    docs(kInvoices, ft.nz_a.path, ft.nt_a.path, tmp->path() + "/ArhNkl/nz_a.dat", tmp->path() + "/ArhNkl/nt_a.dat",
         [&](int d, const QDate& day, qint64 bp) {
           Naklad_1 h;
           h.setN(d + 1), h.setF1(true), h.setF2(true), h.setH(1);
           h.setD(uint8_t(day.day())), h.setM(uint8_t(day.month())), h.setG(uint8_t(day.year() - 2000));
           h.setKod(1001 + int(gen.rnd(500)));
           h.setBp(int32_t(bp)), h.setEp(int32_t(bp + kPerDoc));
           return h;
         });
    docs(kReceipts, ft.pz_a.path, ft.pt_a.path, tmp->path() + "/ArhPrh/pz_a.dat", tmp->path() + "/ArhPrh/pt_a.dat",
         [&](int d, const QDate& day, qint64 bp) {
           Prihod_1 h;
           h.setN(d + 1), h.setF1(true), h.setF2(true);
           h.setD(uint8_t(day.day())), h.setM(uint8_t(day.month())), h.setG(uint8_t(day.year() - 2000));
           h.setBp(int32_t(bp)), h.setEp(int32_t(bp + kPerDoc));
           return h;
         });
  }
};

// Built at the first call; the benchmarks call it before their loops, which keeps the building out
// of the times.
Store& store() {
  static Store s;
  return s;
}

void BM_Panel3(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TDashBoard3 r;
    r.D = QDate(2024, 5, 15);
    r.CalcPanel();
    // The clock stops here, so the digest below costs the measured time nothing.
    g_panel = t.run();
    state.SetIterationTime(g_panel.ms / 1000);
    state.counters["pages"] = double(r.ListFiles.size());
    if (bench::digestOn()) {
      // The pages as written and the window's grid.
      bench::Digest d;
      // Only the file's name is added, not its path: the temporary folder is named differently in
      // each run.
      for (const QString& f : r.ListFiles) d.add(QFileInfo(f).fileName()), d.file(f);
      for (int row = 0; row < r.Grid.rows; ++row)
        for (int c = 0; c < r.Grid.cols; ++c) d.add(r.Grid.cell(c, row));
      d.print("panel (3)");
    }
  }
}

void BM_RawReadTwice(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(bench::readFilesRaw(s.files));
    benchmark::DoNotOptimize(bench::readFilesRaw(s.files));
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadTwice)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Panel3)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("panel (3), a quarter and its archive", g_panel, g_raw, {1.09, 2}, "panel (3)", "two raw reads");
  return 0;
}
