// The ОПТИМУМ, SalesWorks and Агент+ exports in file mode over a generated store of 100,000 goods
// cards with 10 accounts each and 20,000 sales invoices of five lines over
// 2024, against reading the same files' bytes raw (baza.dat, b_kcc.dat,
// nz_a.dat, nt_a.dat) in the same run. The stock of the three branches is
// gathered in one pass of the cards, looked up by code in an index of the
// sorted goods list. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "SalesBenchStore.h"
#include "WrittenFiles.h"
#include "base/Globals.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kGoods = 100000;
constexpr int kSlots = 10;
constexpr int kDocs = 20000, kPerDoc = 5;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_export, g_raw, g_sw, g_exportRw, g_swRw, g_agent, g_agentRw;
bench::Digest g_cdcDigest, g_swDigest, g_agentDigest;

// The files an export wrote, by name, folders in turn: the bytes of each,
// but for the date of the last change a dBase header carries (the day the
// run wrote it).
void digestFolder(bench::Digest& d, const QString& dir) {
  const QDir q(dir);
  for (const QString& name : q.entryList(QDir::Files, QDir::Name)) {
    d.add(name);
    QFile f(q.filePath(name));
    QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) && b.size() >= 4) b[1] = b[2] = b[3] = 0;
    d.add(b);
  }
  for (const QString& sub : q.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    d.add(sub);
    digestFolder(d, q.filePath(sub));
  }
}

void writeCards(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(1000);
  std::vector<Kcc> stock(size_t(1000) * kSlots);
  for (int i = 0; i < kGoods; i += 1000) {
    for (int j = 0; j < 1000; ++j) {
      Baz& c = cards[size_t(j)];
      c = Baz();
      c.setModel(1001 + (i + j) % (kGoods - 5000));  // some codes in two batches
      c.setP_c(10 + (i + j) % 7);
      c.setS(uint8_t(1 + (i + j) % 5));
      c.setName(QStringLiteral("Товар ") + QString::number(i + j));
      c.setUk((i + j) * kSlots);
      for (int s = 0; s < kSlots; ++s) {
        Kcc& r = stock[size_t(j) * kSlots + size_t(s)];
        r = Kcc();
        r.setKol(s <= 3 ? 5 + s : 0);
      }
    }
    b.writeMany(i, 1000, cards.data());
    k.writeMany(qint64(i) * kSlots, qint64(stock.size()), stock.data());
  }
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-sfa-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kSlots - 1;
    g.FlagSQL = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeCards(ft.baza.path, ft.b_kcc.path);
    bench::writeYearOfSales(kGoods, kDocs, kPerDoc, 11u);
    // The files a store of the program holds besides, empty here.
    for (const StoreFile* f : {&ft.initbaza, &ft.initb_kc, &ft.pz_a, &ft.pt_a, &ft.az_a, &ft.at_a, &ft.vz_a,
                               &ft.vt_a, &ft.wz_a, &ft.wt_a, &ft.balans, &ft.klient})
      if (!QFile::exists(f->path)) {
        QFile e(f->path);
        e.open(QIODevice::WriteOnly);
      }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_CdcExportFileMode(benchmark::State& state) {
  store();
  for (auto _ : state) {
    sfa::CdcState s;
    s.OutBox = store().tmp->path() + QStringLiteral("/mob");
    for (int b = 0; b < 3; ++b) s.Branch[size_t(b)].Sh = b + 1;
    s.DatBegin = fromQDate(QDate(2024, 1, 1));
    s.DatEnd = fromQDate(QDate(2025, 1, 1));
    bench::RunTimer t;
    sfa::CdcExport(s).ExportAll();
    g_export.push_back(t.run());
    state.SetIterationTime(g_export.back().ms / 1000);
    state.counters["goods"] = double(s.ListB.size());
    if (bench::digestOn()) {
      g_cdcDigest.reset();
      digestFolder(g_cdcDigest, s.OutBox);
    }
  }
}

// The SalesWorks export over the same store: sixteen dBase tables, the
// opening stock of the period's start, the documents of the year.
void BM_SalesWorksExportFileMode(benchmark::State& state) {
  store();
  for (auto _ : state) {
    sfa::SwState s;
    s.MobDir = store().tmp->path() + QStringLiteral("/sw");
    s.Sh = 1;
    s.DatBegin = fromQDate(QDate(2024, 12, 18));
    s.DatEnd = fromQDate(QDate(2025, 1, 1));
    s.WarehCode = QStringLiteral("VRN-1");
    s.MainPriceID = QStringLiteral("2800000");
    bench::RunTimer t;
    sfa::SwExport(s).ExportAll();
    g_sw.push_back(t.run());
    state.SetIterationTime(g_sw.back().ms / 1000);
    state.counters["goods"] = double(s.ListB.size());
    if (bench::digestOn()) {
      g_swDigest.reset();
      digestFolder(g_swDigest, s.MobDir);
    }
  }
}

// The Агент+ export over the same store: the stock of the first account,
// the debts, the sales of the year by day, buyer and code, the buyers (the
// store's client and money files are empty: the debts and the customers'
// files have no rows).
void BM_AgentPlusExportFileMode(benchmark::State& state) {
  store();
  for (auto _ : state) {
    sfa::AgentState s;
    s.MobDir = store().tmp->path() + QStringLiteral("/ap");
    // Each run's files take the moment in their names: the last run's go.
    QDir(s.OutBox()).removeRecursively();
    s.Sh = 1;
    s.DatBegin = fromQDate(QDate(2024, 1, 1));
    s.DatEnd = fromQDate(QDate(2025, 1, 1));
    bench::RunTimer t;
    sfa::AgentExport(s).ExportAll();
    g_agent.push_back(t.run());
    state.SetIterationTime(g_agent.back().ms / 1000);
    state.counters["goods"] = double(s.ListB.size());
    state.counters["buyers"] = double(s.ListCodeKl.size());
    if (bench::digestOn()) {
      g_agentDigest.reset();
      digestFolder(g_agentDigest, s.OutBox());
    }
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const std::vector<QString> files{ft.baza.path, ft.b_kcc.path, ft.nz_a.path, ft.nt_a.path};
  bench::rawReadLoop(state, files, g_raw);
}

// The writers' baselines: the same files read raw, then the files each
// export wrote (as its last run left them) written raw.
void rawReadAndWrite(benchmark::State& state, const QString& outDir, std::vector<TimedRun>& out) {
  store();
  const FileTable& ft = fileTable();
  bench::WrittenFiles written;
  written.take({outDir});
  if (written.empty()) return state.SkipWithError("the export has not run");
  bench::rawReadWriteLoop(state, {ft.baza.path, ft.b_kcc.path, ft.nz_a.path, ft.nt_a.path}, written,
                          store().tmp->path() + QStringLiteral("/raw-out"), out);
}
void BM_RawReadWriteCdcFiles(benchmark::State& state) {
  rawReadAndWrite(state, store().tmp->path() + QStringLiteral("/mob"), g_exportRw);
}
void BM_RawReadWriteSwFiles(benchmark::State& state) {
  rawReadAndWrite(state, store().tmp->path() + QStringLiteral("/sw/OUT"), g_swRw);
}
void BM_RawReadWriteAgentFiles(benchmark::State& state) {
  rawReadAndWrite(state, store().tmp->path() + QStringLiteral("/ap/OUT"), g_agentRw);
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdcExportFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesWorksExportFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteCdcFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteSwFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentPlusExportFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteAgentFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The digests' runs stamp their rows at one moment (the debts' six months
  // back from it take no invoice of the store's year, as today's do not).
  std::unique_ptr<sys::ManualClock> fixed;
  if (bench::digestOn()) {
    fixed = std::make_unique<sys::ManualClock>();
    sys::setClock(fixed.get());
  }
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*store().tmp);
  // First, each writer against the least its run must do: the same reads
  // and the bytes it wrote (about 10 MB of text for ОПТИМУМ, 119 MB of
  // tables for SalesWorks, 85 MB of them the daily stock) written raw. The
  // SalesWorks run writes its tables on a thread beside its reading, so it
  // may come in under this serial baseline.
  printRatioLine("ОПТИМУМ export", bench::medianRun(g_export), bench::medianRun(g_exportRw), {}, "program",
                 "raw read + raw write of its files");
  printRatioLine("SalesWorks export", bench::medianRun(g_sw), bench::medianRun(g_swRw), {}, "program",
                 "raw read + raw write of its files");
  printRatioLine("Агент+ export", bench::medianRun(g_agent), bench::medianRun(g_agentRw), {}, "program",
                 "raw read + raw write of its files");
  // Then against the reads alone.
  // Before: the goods list walked node by node in each of four steps, its
  // codes put in one by one through a search by text, the large files built
  // as UTF-16 texts and converted at the end, every invoice's lines read and
  // copied; measured at 8.3 here (5.06 before the walks of the stock were
  // joined).
  printRatioLine("ОПТИМУМ export", bench::medianRun(g_export), bench::medianRun(g_raw), {8.3, 3});
  // The SalesWorks tables go through the program's dBase table class; the
  // daily stock alone is 14 rows a goods item (1.33 million rows here).
  // Before: the first build, every row written through to the file and
  // every number formatted, then read back and formatted again by the
  // table class, measured in the same way.
  printRatioLine("SalesWorks export", bench::medianRun(g_sw), bench::medianRun(g_raw), {96.96, 3});
  // Before: the goods list's rows (whole cards) made by the run and read by
  // every step, one lookup a sales line, measured at 4.0–4.8 here.
  printRatioLine("Агент+ export", bench::medianRun(g_agent), bench::medianRun(g_raw), {4.78, 3});
  g_cdcDigest.print("ОПТИМУМ export");
  g_swDigest.print("SalesWorks export");
  g_agentDigest.print("Агент+ export");
  sys::setClock(nullptr);
  return 0;
}
