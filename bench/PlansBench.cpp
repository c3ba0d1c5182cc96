// The sales planning journal's fact: 1,000 plans over the sales of a month,
// 10,000 invoices of 20 lines (200,000 lines) of 500 clients in ten groups,
// against what it reads in the same run: the headers whole, raw, as the pass
// reads them into its buffers, and of the lines of the month's posted
// invoices the fields it sums (group, quantity and prices, bytes 248-290),
// from the lines file's kept mapping as the pass looks at them; then against
// reading the invoice files' bytes raw. The store lives in /dev/shm when
// there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "platform/fs/RecordFile.h"
#include "reports/analytics/plans/SalePlan.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

// Client codes run from 1001 to 1500 and group codes from 101 to 110. The store writer and the
// plan generator both rely on these ranges, so a plan drawn from them names a card that exists.
constexpr int kClients = 500, kGroups = 10;
constexpr int kDocs = 10000, kPerDoc = 20;  // 200,000 lines
constexpr int kPlans = 1000;
TimedRun g_fact, g_raw, g_needed;
bench::Digest g_digest;  // the rows shown: their keys, records and facts

// A linear congruential generator whose state wraps modulo 2^32. The low eight bits are dropped
// because they repeat with short periods. Fixed seeds give the same store and plans on every run,
// so m must not be zero and an added or reordered draw changes all the data after it.
struct Rng {
  uint32_t seed;
  uint32_t operator()(uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  }
};

// Each card sits at the record number equal to its code: k = 13 goes to record 1014 with code
// 1014, group 104 and network 1. Records up to 1000 that are not groups carry code -1 to mark the
// gap.
void writeClients(const FileTable& ft) {
  fs::RecordFile f(ft.klient.path, Pk::kSize);
  f.rewrite();
  std::vector<Pk> cards(size_t(1001 + kClients));
  for (int i = 0; i <= 1000; ++i) {
    Pk& c = cards[size_t(i)];
    c.set_kod(-1);
    c.setKod(-1);
    if (i >= 101 && i < 101 + kGroups) {
      c.set_kod(int16_t(i));
      c.setKod(i);
      c.setName(QStringLiteral("Группа %1").arg(i));
    }
  }
  for (int k = 0; k < kClients; ++k) {
    Pk& c = cards[size_t(1001 + k)];
    const int kod = 1001 + k;
    c.set_kod(int16_t(kod));
    c.setKod(kod);
    c.setHh(kod);
    c.setName(QStringLiteral("Клиент %1").arg(kod));
    c.set_GrKod(int16_t(101 + k % kGroups));
    c.setGrKod(101 + k % kGroups);
    c.setMCode(1 + k % 20);
    c.setCodeNet(k % 6);
  }
  f.writeMany(0, qint64(cards.size()), cards.data());
}

// An invoice takes 21 records: slot 0 stays blank and the lines fill slots 1 to 20. Bp holds the
// blank slot's number and Ep the last line's, so the second invoice has Bp 21 and Ep 41.
void writeInvoices(const FileTable& ft) {
  fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> lines(kPerDoc + 1);
  Rng rnd{7u};
  qint64 bp = 0;
  for (int d = 0; d < kDocs; ++d) {
    for (int l = 1; l <= kPerDoc; ++l) {
      Prihod_2& x = lines[size_t(l)];
      x = Prihod_2();
      const int nn = int(rnd(20000)) + 1;
      x.setNn(nn);
      // The group follows from the goods number, so one item is always in one group: nn = 123
      // gives group 24, cz 14 and czg 19.
      x.setS(uint8_t(1 + nn % 50));
      x.setKol(1 + rnd(4));
      x.setCz(10 + nn % 7);
      x.setCzg(13 + nn % 9);
    }
    t.writeMany(bp, kPerDoc + 1, lines.data());
    Naklad_1 h;
    h.setN(d + 1);
    h.setF1(true);
    h.setF2(true);
    h.setD(uint8_t(d % 28 + 1));
    h.setM(3);
    h.setG(24);
    h.setBp(int32_t(bp));
    h.setEp(int32_t(bp + kPerDoc));
    h.setKod(1001 + int32_t(rnd(kClients)));
    z.writeMany(d, 1, &h);
    bp += kPerDoc + 1;
  }
}

// The folders and flags go into the globals before the file names are assigned, and the client
// file is written before dir.Init. As dir is declared after tmp, it is destroyed before the
// temporary folder is removed.
struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  TKlientDir dir;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-plans-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.SPlanDir = tmp->path() + "/SPLAN";
    g.KSMax = 3;
    g.FlagSQL = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    writeClients(fileTable());
    writeInvoices(fileTable());
    SetKlientDir(&dir);
    dir.Init();
  }
};

// Built once, on the first call, and shared by the benchmarks; each calls it before its timer
// starts, so any of them can run alone.
Store& store() {
  static Store s;
  return s;
}

// 1,000 distinct plans: managers, goods groups and filters, clients and
// their groups, networks.
void addPlans(reports::TSalePlan& j) {
  Rng rnd{11u};
  j.Filters.Items.push_back(TRecGrupFilter::CreateNew(10000, QStringLiteral("Ф"), QStringLiteral("1;2;3;4;5;"),
                                                      QStringLiteral("3;")));
  // The loop counts the list's size, not the draws, so a draw that does not lengthen the list is
  // followed by another.
  while (j.ListPlan.size() < size_t(kPlans)) {
    TRecSPlan r = j.NewRec();
    const uint32_t kind = rnd(4);
    r.setMgCode(rnd(3) == 0 ? 1000 : int32_t(1 + rnd(20)));
    // A quarter of the draws take 1000, a quarter the filter added above, and half a single group
    // from 1 to 50, the range the invoice lines use.
    r.setGrCode(kind == 0 ? 1000 : kind == 1 ? 10000 : int32_t(1 + rnd(50)));
    r.setKlCode(rnd(3) == 0 ? -1 : rnd(2) == 0 ? int32_t(101 + rnd(kGroups)) : int32_t(1001 + rnd(kClients)));
    r.setNetCode(rnd(2) == 0 ? 1000 : int32_t(rnd(6)));
    j.ListPlan.add(reports::TSalePlan::GetIndex(r), reports::TSalePlan::Make(r));
  }
}

void BM_SalesJournalFact(benchmark::State& state) {
  store();
  for (auto _ : state) {
    // A fresh journal for each iteration keeps facts from carrying over; filling it stays outside
    // the timer.
    reports::TSalePlan j;
    j.SelDat = EncodeDateSafe(1, 3, 24);
    addPlans(j);
    bench::RunTimer t;
    j.RefreshFakt();
    g_fact = t.run();
    if (bench::digestOn()) {
      // Reset each time, so the digest covers the last iteration alone, as g_fact does.
      g_digest.reset();
      for (const TElemSPlan& e : j.Rows) {
        g_digest.add(reports::TSalePlan::GetIndex(e.Rec));
        g_digest.bytes(e.Rec.data(), e.Rec.kSize);
        // The facts the pass sums, which the records do not hold.
        g_digest.add(e.ZFakt);
        g_digest.add(e.RFakt);
      }
    }
    // The manual time is given in seconds, while the run holds milliseconds.
    state.SetIterationTime(g_fact.ms / 1000);
    state.counters["plans"] = double(j.ListPlan.size());
  }
}

void BM_ReadNeededFields(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  // The runs and the mapping are prepared before the loop, so only the reading is timed.
  const bench::RecordRuns march = bench::lineRuns<Naklad_1>(
      ft.nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h) && h.m() == 3 && h.g() == 24; });
  const bench::MappedRecords nt(ft.nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw({ft.nz_a.path});
    // Offset 248 and length 43 cover bytes 248 to 290 of a line; they must follow the layout of
    // Prihod_2.
    sum += nt.fields(&march, {{248, 43}});
    benchmark::DoNotOptimize(sum);
    g_needed = t.run();
    state.SetIterationTime(g_needed.ms / 1000);
  }
}

void BM_RawReadInvoiceFiles(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path}));
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_ReadNeededFields)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadInvoiceFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesJournalFact)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("sales journal fact", g_fact, g_needed, {}, "1,000 plans",
                 "headers read + the lines' fields in place");
  printRatioLine("sales journal fact against the invoice files read raw", g_fact, g_raw, {}, "1,000 plans", "raw read");
  g_digest.print("sales journal fact");
  std::printf("sales journal fact: aim <= 3\n");
  // The registered directory is a member of the static store, which is destroyed after main
  // returns, so the pointer is cleared first.
  SetKlientDir(nullptr);
  return 0;
}
