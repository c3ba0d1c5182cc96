// The supplier settlement report without and with prices over a generated
// store of 20,000 goods cards of one supplier (opening stock on 4 accounts)
// and 300,000 document lines (receipts from it and sales invoices, three
// purchase prices a goods item), against the least the report must do in
// the same run: the opening cards and their stock, the header and line
// fields it reads from the mapped document files, and its print written
// raw; then against a raw read of the same files' bytes whole. The store
// lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/debts/RepPst.h"
#include "service/InitBaz.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000, kSlots = 4, kDocs = 15000, kPerDoc = 10, kPst = 7;
TimedRun g_pst, g_dc, g_raw, g_needed;
QString g_pstPrint;  // the print file the report without prices wrote
bench::Digest g_pstSum, g_dcSum;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-reppst-XXXXXX"));
    Globals& g = globals();
    g.DirBase = g.DirTemp = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.KSMax = kSlots - 1;
    g.DivPost = true;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.initbaza.path, Baz::kSize), k(ft.initb_kc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Kcc> stock(kSlots);
    for (int n = 0; n < kGoods; ++n) {
      Baz c;
      c.setModel(n + 1);
      c.setPs(kPst);
      c.setZ_c(10 + n % 7);
      c.setP_c(15 + n % 7);
      c.setUk(n * kSlots);
      c.setName(QStringLiteral("Товар %1").arg(n, 5, 10, QLatin1Char('0')));
      b.writeMany(n, 1, &c);
      for (int s = 0; s < kSlots; ++s) stock[size_t(s)] = Kcc(), stock[size_t(s)].setKol((n + s) % 5);
      k.writeMany(qint64(n) * kSlots, kSlots, stock.data());
    }
    // Receipts from the supplier, then sales invoices of its goods, half of
    // each before the period.
    auto documents = [](const QString& zPath, const QString& tPath, int headSize, auto head) {
      fs::RecordFile z(zPath, headSize), t(tPath, Prihod_2::kSize);
      z.rewrite();
      t.rewrite();
      std::vector<Prihod_2> lines(kPerDoc + 1);
      uint32_t seed = 7;
      qint64 bp = 0;
      for (int d = 0; d < kDocs; ++d) {
        for (int l = 1; l <= kPerDoc; ++l) {
          seed = seed * 1103515245u + 12345u;
          Prihod_2& x = lines[size_t(l)];
          x = Prihod_2();
          x.setNn(int((seed >> 8) % kGoods) + 1);
          x.setKol(1 + (seed >> 4) % 9);
          x.setCz(10 + (seed >> 12) % 3);
          x.setCen(15);
          x.setCzg(15 + (seed >> 14) % 2);
          x.setPst(kPst);
          x.setName(QStringLiteral("Товар"));
        }
        t.writeMany(bp, kPerDoc + 1, lines.data());
        head(z, d, bp);
        bp += kPerDoc + 1;
      }
    };
    documents(ft.pz_a.path, ft.pt_a.path, Prihod_1::kSize, [](fs::RecordFile& z, int d, qint64 bp) {
      Prihod_1 h;
      h.setN(d + 1), h.setF1(true), h.setF2(true), h.setK_p(kPst), h.setKurs(1);
      h.setD(uint8_t(d % 28 + 1)), h.setM(uint8_t(d % 2 ? 3 : 2)), h.setG(24);
      h.setBp(int32_t(bp)), h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
    });
    documents(ft.nz_a.path, ft.nt_a.path, Naklad_1::kSize, [](fs::RecordFile& z, int d, qint64 bp) {
      Naklad_1 h;
      h.setN(d + 1), h.setF1(true), h.setF2(true), h.setKod(1001 + d % 50), h.setKurs(1);
      h.setD(uint8_t(d % 28 + 1)), h.setM(uint8_t(d % 2 ? 3 : 2)), h.setG(24);
      h.setBp(int32_t(bp)), h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
    });
    for (const QString& p : {ft.az_a.path, ft.at_a.path, ft.balans.path}) {
      QFile f(p);
      f.open(QIODevice::WriteOnly);
    }
    TParamRec& p = reports::ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : state) {
    bench::RunTimer tm;
    tm.start();
    uint64_t sum = bench::readFilesRaw(
        {ft.initbaza.path, ft.initb_kc.path, ft.pz_a.path, ft.pt_a.path, ft.nz_a.path, ft.nt_a.path});
    benchmark::DoNotOptimize(sum);
    const TimedRun ms = tm.run();
    if (g_raw.ms <= 0 || ms.ms < g_raw.ms) g_raw = ms;  // the best run of each side: the machine is shared
    state.SetIterationTime(ms.ms / 1000);
  }
}

// Runs after the report: it writes the report's print again. The opening
// cards whole and their stock file; of every receipt and invoice header its
// date, lines, flags, number, organisation and supplier or buyer; of each
// posted one's lines the goods code, quantities, prices and supplier.
void BM_ReadNeededWriteRaw(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  auto posted = [](const auto& h) { return bench::postedHead(h); };
  const bench::RecordRuns pLines = bench::lineRuns<Prihod_1>(ft.pz_a.path, posted);
  const bench::RecordRuns nLines = bench::lineRuns<Naklad_1>(ft.nz_a.path, posted);
  const QByteArray print = bench::fileBytes(g_pstPrint);
  const bench::MappedRecords cards(ft.initbaza.path, Baz::kSize), pz(ft.pz_a.path, Prihod_1::kSize),
      pt(ft.pt_a.path, Prihod_2::kSize), nz(ft.nz_a.path, Naklad_1::kSize), nt(ft.nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer tm;
    uint64_t sum = cards.fields(nullptr, {{0, Baz::kSize}}) + bench::readFilesRaw({ft.initb_kc.path});
    sum += pz.fields(nullptr, {{4, 3}, {64, 10}, {102, 4}, {112, 4}, {156, 4}}) + pt.fields(&pLines, {{242, 49}, {1214, 4}});
    sum += nz.fields(nullptr, {{6, 3}, {62, 10}, {149, 8}, {362, 4}}) + nt.fields(&nLines, {{242, 49}, {1214, 4}});
    sum += bench::writeOutput(g_pstPrint + ".raw", print, false);
    benchmark::DoNotOptimize(sum);
    const TimedRun ms = tm.run();
    if (g_needed.ms <= 0 || ms.ms < g_needed.ms) g_needed = ms;
    state.SetIterationTime(ms.ms / 1000);
  }
  state.counters["written"] = double(print.size());
}

template <class R>
void runReport(benchmark::State& state, TimedRun& best, bench::Digest& sum) {
  store();
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer tm;
    tm.start();
    R r;
    r.Pst = kPst;
    r.Work();
    const TimedRun ms = tm.run();
    if (best.ms <= 0 || ms.ms < best.ms) best = ms;
    state.SetIterationTime(ms.ms / 1000);
    state.counters["rows"] = double(r.StGRep.size());
    if constexpr (std::is_same_v<R, reports::TRepPst>) g_pstPrint = globals().DirTemp + "/" + r.PrintFN;
    sum.reset();
    if (!bench::digestOn()) continue;
    for (const auto& row : r.StGRep) {
      sum.add(row.name);
      for (double x : {row.nn, row.zcen, row.rcen, row.ok, row.ozs, row.pk, row.pzs, row.rk, row.rzs, row.dk, row.dzs,
                       row.mip})
        sum.add(x);
      sum.add(int64_t(row.dt)), sum.add(int64_t(row.sn));
    }
    for (const auto& d : r.StGListDoc) sum.add(d.Sum), sum.add(d.Dat), sum.add(int64_t(d.DNom));
    sum.add(r.MemoPrint);
    sum.add(r.StGrid.texts);
    sum.file(globals().DirTemp + "/" + r.PrintFN);
  }
}

void BM_SupplierReport(benchmark::State& state) { runReport<reports::TRepPst>(state, g_pst, g_pstSum); }
void BM_SupplierReportWithPrices(benchmark::State& state) { runReport<reports::TRepPstDC>(state, g_dc, g_dcSum); }

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_SupplierReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_SupplierReportWithPrices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_ReadNeededWriteRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::keepStoreIfAsked(*store().tmp);
  printRatioLine("supplier report", g_pst, g_needed, {}, "program", "fields read + print written");
  printRatioLine("supplier report against whole files", g_pst, g_raw, {0, 3});
  printRatioLine("supplier report with prices", g_dc, g_raw, {0, 3});
  g_pstSum.print("supplier report");
  g_dcSum.print("supplier report with prices");
  return 0;
}
