// The debts of the ST-Чикаго export (LoadDolg) over the debt benchmarks'
// store (20,000 invoices of ten lines) with its money operations made up to
// 200,000, each naming an invoice and a buyer, under the store's read lock
// as the export takes them, in the same run first against the fields it
// reads where the kept mappings show them (of each invoice its date,
// lines, flags, number and buyer; of the last six months' posted invoices'
// lines their quantity and price; of each operation its sum, number,
// invoice and buyer), then against a raw read of nz_a.dat, nt_a.dat and
// balans.dat whole.
#include <benchmark/benchmark.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "DebtsBenchStore.h"
#include "NeededBytes.h"
#include "base/Dates.h"

#include "exchange/salesforce/chicago/ChicagoExchange.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;

namespace {

constexpr int kOperations = 200000;

// The shared store, its operations made up to kOperations: the added ones
// pay the invoice of their number, a third of them naming another buyer.
bench::Store& store() {
  static bool grown = false;
  bench::Store& s = bench::store();
  if (!grown) {
    grown = true;
    TypedFile<TAccountRec> money(fileTable().balans);
    money.open();
    for (int i = qint32(money.count()); i < kOperations; ++i) {
      TAccountRec m;
      m.setN(i + 1);
      const int nom = 1 + i % bench::invoices();
      m.setKodI(1001 + (i % 3 ? nom % bench::kClients : (nom + 1) % bench::kClients));
      m.setDNom(nom);
      m.setSum(10);
      money.append(m);
    }
    money.close();
  }
  return s;
}

QString allGroups() {
  QString s;
  for (int g = 101; g <= 120; ++g) s += QString::number(g) + QLatin1Char(';');
  return s;
}

TimedRun g_dolgMs, g_rawMs, g_fieldsMs;
bench::Digest g_digest;

void BM_ChicagoLoadDolg(benchmark::State& state) {
  store();
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  const QString groups = allGroups();
  g_dolgMs = bench::meanMs(state, [&] {
    FlatStoreLocker lock(FlatLockRead);
    salesforce::ChicagoExchange x;
    x.SetGrK = groups;
    x.LoadDolg();
    benchmark::DoNotOptimize(x.ListD.size());
  });
  if (bench::digestOn()) {
    salesforce::ChicagoExchange x;
    x.SetGrK = groups;
    x.LoadDolg();
    g_digest.reset();
    for (const auto& d : x.ListD) {
      g_digest.add(int64_t(d.DocNom));
      g_digest.add(int64_t(d.CodeKl));
      g_digest.add(d.DocSum);
      g_digest.add(d.ASum);
      g_digest.add(d.DocDate);
    }
  }
}

// The fields LoadDolg reads, from the kept mappings, each asked ahead.
void BM_FieldsInPlace(benchmark::State& state) {
  store();
  const FileTable& t = fileTable();
  const TDateTime cutoff = fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0)).addMonths(-6));
  const bench::RecordRuns lines = bench::lineRuns<Naklad_1>(t.nz_a.path, [&](const Naklad_1& h) {
    return h.n() >= 1 && h.f1() && h.f2() && EncodeDateSafe(h.d(), h.m(), h.g()) >= cutoff;
  });
  const bench::MappedRecords nz(t.nz_a.path, Naklad_1::kSize), nt(t.nt_a.path, Prihod_2::kSize),
      balans(t.balans.path, TAccountRec::kSize);
  g_fieldsMs = bench::meanMs(state, [&] {
    FlatStoreLocker lock(FlatLockRead);
    uint64_t sum = nz.fields(nullptr, {{6, 3}, {62, 10}, {149, 4}, {362, 4}});
    sum += nt.fields(&lines, {{251, 40}});
    sum += balans.fields(nullptr, {{172, 28}, {731, 4}});
    benchmark::DoNotOptimize(sum);
  });
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  FileTable& t = fileTable();
  g_rawMs = bench::meanMs(state, [&] {
    uint64_t sum = bench::readFilesRaw({t.nz_a.path, t.nt_a.path, t.balans.path});
    benchmark::DoNotOptimize(sum);
  });
}

BENCHMARK(BM_ChicagoLoadDolg)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_FieldsInPlace)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // Before: every operation compared with every debt row, 32 times the read.
  printRatioLine("ST-Chicago debts", g_dolgMs, g_fieldsMs, {}, "program", "its fields read in place");
  printRatioLine("ST-Chicago debts against the whole files read raw", g_dolgMs, g_rawMs, {32, 3});
  g_digest.print("ST-Chicago debts");
  return 0;
}
