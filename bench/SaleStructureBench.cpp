// The sales and stock structures over a generated year: 20,000 goods cards
// in twenty groups with their opening stock on three accounts and 300,000
// invoice lines, in file mode. The structure by goods groups (its text) and
// the analysis by goods item (its text and grid), each against reading the
// opening goods files and the invoice files' bytes raw in the same run. The
// store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchCardFiles.h"
#include "BenchDigest.h"
#include "BenchRatio.h"
#include "SalesBenchStore.h"
#include "base/Globals.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/structures/GrupSale.h"
#include "reports/sales/structures/SaleA.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000, kGroups = 20, kAccounts = 3;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
// Every timed run of each side; the ratios take each side's median.
std::vector<TimedRun> g_groups, g_goods, g_raw;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = bench::newSalesStore(QStringLiteral("salestruct"));
    Globals& g = globals();
    g.DefShSkl = 1;
    // Each card's group and prices are those its invoice lines carry; the
    // opening stock lies on accounts 1..3.
    const int perCard = g.KSMax + 1;
    bench::writeCardsAndStock(
        kGoods, perCard,
        [&](Baz& c, int n, int) {
          const int nn = n + 1;
          c.setModel(nn);
          c.setName(QStringLiteral("Товар %1").arg(n));
          c.setS(uint8_t(1 + nn % kGroups));
          c.setZ_c(10 + nn % 7);
          c.setP_c(12 + nn % 9);
          c.setUk(n * perCard);
        },
        [](Kcc& k, int j, int s) {
          if (s >= 1 && s <= kAccounts) k.setKol(50 + (j * 7 + s) % 40);
        });
    const FileTable& ft = fileTable();
    QFile::remove(ft.initbaza.path);
    QFile::remove(ft.initb_kc.path);
    QFile::copy(ft.baza.path, ft.initbaza.path);
    QFile::copy(ft.b_kcc.path, ft.initb_kc.path);
    bench::writeYearOfSales(kGoods, kDocs, kPerDoc, 7);
    // No receipts, transfers, production or revaluation acts: their files
    // are there and empty.
    for (const StoreFile* f : {&ft.pz_a, &ft.pt_a, &ft.vz_a, &ft.vt_a, &ft.wz_a, &ft.wt_a, &ft.az_a, &ft.at_a}) {
      QFile e(f->path);
      e.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    TGrupNameList& groups = namedLists().GrupNames;
    for (int i = 0; i < kGroups; ++i) {
      // Names out of code order, as a shop's list has them.
      groups[size_t(i)].setNom(i + 1);
      groups[size_t(i)].setName(QStringLiteral("Группа %1").arg((i * 7) % kGroups, 2, 10, QLatin1Char('0')));
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

// The year of 2024 on the three accounts.
void yearOf2024() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  std::array<uint8_t, 13> marked{};
  for (int a = 1; a <= kAccounts; ++a) marked[size_t(a / 8)] |= uint8_t(1u << (a % 8));
  reports::SetRepAccount(p, -1, marked);
  globals().FlagSQL = false;
  globals().RepSQLMode = false;
}

bench::Digest g_groupsDigest, g_goodsDigest;

void digestOf(const reports::TRepGrupSale& s, bench::Digest& d) {
  if (!bench::digestOn()) return;
  d.reset();
  d.add(int64_t(s.StGRep.size()));
  for (const TRecGrupSale& r : s.StGRep) {
    d.add(r.NameGr), d.add(int64_t(r.CodeGr));
    for (double v : {r.KolB, r.ZSumB, r.RSumB, r.KolE, r.ZSumE, r.RSumE, r.KolS, r.ZSumS, r.RSumS}) d.add(v);
  }
  // The text file but its first line, the run's time stamp.
  QFile f(globals().DirTemp + QLatin1Char('/') + s.PrintFN);
  if (!f.open(QIODevice::ReadOnly)) return d.add(int64_t(-1));
  const QByteArray text = f.readAll();
  d.add(text.mid(text.indexOf('\n') + 1));
}

void digestOf(const reports::TSaleA& s, bench::Digest& d) {
  if (!bench::digestOn()) return;
  d.reset();
  d.add(int64_t(s.StGRep.size()));
  for (const auto& r : s.StGRep) {
    d.add(r->NN), d.add(r->Name);
    for (double v : {r->RKol, r->RSumR, r->RSumZ, r->OstKol, r->OSumZ, r->OSumU, r->OstKolBegin, r->PKol}) d.add(v);
  }
  d.add(s.Text.mid(1));  // the first line is the run's time stamp
  d.add(int64_t(s.StGrid.rows)), d.add(int64_t(s.StGrid.cols));
  d.add(s.StGrid.texts);
}

void BM_StructureByGroups(benchmark::State& state) {
  store();
  yearOf2024();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TRepGrupSale s;
    s.Work();
    const TimedRun run = t.run();
    g_groups.push_back(run);
    state.SetIterationTime(run.ms / 1000);
    double sold = 0, opening = 0;
    for (const TRecGrupSale& r : s.StGRep) sold += r.KolS, opening += r.KolB;
    state.counters["groups"] = double(s.StGRep.size());
    state.counters["sold"] = sold;
    state.counters["opening"] = opening;
    digestOf(s, g_groupsDigest);
  }
}

void BM_AnalysisByGoods(benchmark::State& state) {
  store();
  yearOf2024();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TSaleA s;
    s.Work();
    const TimedRun run = t.run();
    g_goods.push_back(run);
    state.SetIterationTime(run.ms / 1000);
    double sold = 0;
    for (const auto& r : s.StGRep) sold += r->RKol;
    state.counters["rows"] = double(s.StGRep.size());
    state.counters["sold"] = sold;
    digestOf(s, g_goodsDigest);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  bench::rawReadLoop(state, {ft.initbaza.path, ft.initb_kc.path, ft.nz_a.path, ft.nt_a.path}, g_raw);
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureByGroups)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisByGoods)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratios before: the analysis by goods with its rows found by text keys
// in a hash of texts and each line's names decoded.
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  const TimedRun raw = bench::medianRun(g_raw);
  printRatioLine("file mode", bench::medianRun(g_groups), raw, {1.8, 3}, "structure by groups", "raw read");
  printRatioLine("file mode", bench::medianRun(g_goods), raw, {4.2, 3}, "analysis by goods", "raw read");
  g_groupsDigest.print("structure by groups");
  g_goodsDigest.print("analysis by goods");
  return 0;
}
