// The QLX sales document on the embedded engine: 20,000 invoice lines (500
// invoices of 40 lines, 2,000 goods, 500 clients) built with every object's
// lasting identifier, against the same sales query fetched and mapped and
// the document's bytes written into memory, in the same run. The first run
// makes and stores the identifiers; the one timed reads them (each once per
// run).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "BenchSqlDb.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/XmlSets.h"
#include "shell/ParamRec.h"

using namespace lmw;

namespace {

constexpr int kInvoices = 500, kLines = 40, kGoods = 2000;
const TDateTime kDatB = 45352, kDatE = 45400;  // 02.03.2024 to 19.04.2024
TimedRun g_program, g_raw;
double g_firstMs = 0;
bench::Digest g_digest;

// The document's digest apart from its clock time and identifiers.
void digestOf(const QByteArray& doc) {
  g_digest.reset();
  g_digest.add(bench::withoutTimeAndIds(doc));
}

bench::SqlBenchFolder& database() {
  static std::unique_ptr<bench::SqlBenchFolder> db;
  if (db) return *db;
  db = std::make_unique<bench::SqlBenchFolder>("qlx");
  DataMod().TestFormatSQL();
  InstallKlientDir();
  for (int i = 0; i < kInvoices; ++i) {
    Naklad_1 z = bench::postedInvoiceHeader(i + 1, 5 + i % 20, 3, 1001 + i);
    std::vector<Prihod_2> lines(kLines);
    for (int k = 0; k < kLines; ++k) {
      Prihod_2& l = lines[size_t(k)];
      l.setNn(10000 + (i * kLines + k) % kGoods);
      l.setS(1);
      l.setName(QStringLiteral("Товар номер %1").arg((i * kLines + k) % kGoods));
      l.setKol(k % 7 == 6 ? -1 : 1 + k % 5);
      l.setCzg(59);
      l.setCen(50);
      l.setPnds(18);
    }
    DataMod().SaveNewNkl(z, lines);
  }
  return *db;
}

maker::MakerRun qlxRun() {
  maker::MakerRun run;
  run.datb = kDatB;
  run.date = kDatE;
  run.settings.values[QStringLiteral("Code")] = QStringLiteral("Q12");
  return run;
}

// The first run, once, whichever side runs first: its time, and the size
// of the document every run makes.
qint64 firstRunBytes() {
  static const qint64 bytes = [] {
    database();
    bench::RunTimer t;
    maker::MakerRun run = qlxRun();
    maker::QlxGuids ids;
    const qint64 n = maker::QlxSalesBytes(run, ids).size();
    g_firstMs = t.run().ms;
    return n;
  }();
  return bytes;
}

void BM_QlxSalesDocument(benchmark::State& state) {
  firstRunBytes();
  for (auto _ : state) {
    bench::RunTimer t;
    maker::MakerRun run = qlxRun();
    maker::QlxGuids ids;
    const QByteArray doc = maker::QlxSalesBytes(run, ids);
    benchmark::DoNotOptimize(doc.size());
    g_program = t.run();
    if (bench::digestOn()) digestOf(doc);
    state.SetIterationTime(g_program.ms / 1000);
    state.counters["bytes"] = double(doc.size());
  }
}

void BM_SameQueryFetchedAndMapped(benchmark::State& state) {
  const bench::PageBuffer from(size_t(firstRunBytes()), 1);
  bench::PageBuffer doc(from.size());
  TDataMod& dm = DataMod();
  for (auto _ : state) {
    bench::RunTimer t;
    int64_t rows = 0;
    double sum = 0;
    fb::Query* q = dm.SelectRepNklNoBuf(kDatB, kDatE, -1, 1000, -1, -1, {}, {}, {}, {}, true, false, nullptr, false,
                                        false);
    if (!q) {
      state.SkipWithError("no query");
      return;
    }
    for (q->open(); !q->eof(); q->next(), ++rows) {
      const Naklad_1 z = TDataMod::FieldsToZagNkl(*q);
      const Prihod_2 l = TDataMod::FieldsToRecTlDadez(*q);
      sum += l.kol() + z.n();
    }
    q->close();
    // The document's identifiers, kept in the database since its first run.
    sum += bench::readIdentifiers(dm.DataBase, QStringLiteral("2002, 2003, 2004, 2005, 2006"));
    std::memcpy(doc.data(), from.data(), doc.size());
    benchmark::ClobberMemory();
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
    state.counters["rows"] = double(rows);
  }
}

}  // namespace

BENCHMARK(BM_SameQueryFetchedAndMapped)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QlxSalesDocument)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  std::printf("first run, identifiers made and stored: %.1f ms\n", g_firstMs);
  // Before: one read of the database for every identifier written.
  printRatioLine("QLX sales document", g_program, g_raw, {0, 3}, "program", "query fetched + identifiers read + document bytes written");
  g_digest.print("QLX sales document");
  return 0;
}
