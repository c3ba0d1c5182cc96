// The sales ledger in SQL mode over 10,000 invoices of 20 lines on the
// embedded engine, against one prepared select of the same headers and lines
// fetched by a bare cursor in the same run.
#include "BenchDigest.h"
#include "BenchSqlDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/books/TaxBooks.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

// Fills a temporary database with copies of one posted invoice, then times the ledger and the bare
// select in alternate rounds and prints the mean of each side, with a digest of the ledger's rows.
int main(int argc, char** argv) {
  constexpr int kInvoices = 10000, kLines = 20;
  QCoreApplication app(argc, argv);
  QTemporaryDir tmp(bench::benchRoot() + QStringLiteral("/lmw-taxbooks-sql-bench-XXXXXX"));
  globals().DirTemp = tmp.path();
  globals().DirBase = tmp.path();
  const fb::ConnectParams p = bench::createSqlBenchDb(tmp.path() + QStringLiteral("/bench.fdb"));
  bench::copyInvoices(p, bench::savePostedInvoice(10, 3, 1002, bench::benchSaleLines(kLines)), kInvoices);
  DataMod().DisConnectDB();
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  TParamRec& pr = reports::ParamRec();
  // The same bounds, 1.3.24 to 1.4.24, go to the bare select below; change both together or the
  // two sides read different periods.
  pr.db = 1, pr.mb = 3, pr.gb = 24;
  pr.de = 1, pr.me = 4, pr.ge = 24;
  pr.h = -1;
  pr.k = -1;
  const auto ledger = [] {
    // A fresh book each call, so no rows carry over between rounds; building it and copying its
    // rows out are timed too.
    reports::TBookProd b;
    b.Work();
    return b.Rows;
  };
  ledger();  // warm
  TimedRun run(0, 0), raw(0, 0);
  std::vector<TRepBookProd> rows;
  for (int k = 0; k < 3; ++k) {
    run += bench::timedRun([&] { rows = ledger(); });
    // The last argument is the line total, 10,000 * 20 = 200,000.
    raw += bench::bareSaleLines(p, EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24), qint64(kInvoices) * kLines);
  }
  // One row per invoice is expected; a mismatch is only reported, and the ratio still prints.
  if (rows.size() != size_t(kInvoices)) std::fprintf(stderr, "%zu ledger rows\n", rows.size());
  bench::Digest d;
  // Rows of the last round only, as each round overwrites them.
  for (const TRepBookProd& r : rows) {
    d.add(int64_t(r.n));
    for (double v : {r.k4, r.k5a, r.k5b, r.k6a, r.k6b, r.k7}) d.add(v);
  }
  // The directory is a local of main, so the global pointer is cleared before it dies.
  SetKlientDir(nullptr);
  printRatioLine("sales ledger, 10,000 invoices of 20 lines (embedded engine)", TimedRun(run.ms / 3, run.faults / 3),
                 TimedRun(raw.ms / 3, raw.faults / 3), {}, "program", "one select of the lines");
  d.print("sales ledger rows");
  return 0;
}
