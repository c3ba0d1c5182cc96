// The accounting export in SQL mode over 10,000 invoices of 20 lines on the
// embedded engine, against one prepared select of the same lines fetched by
// a bare cursor in the same run.
#include "BenchDigest.h"
#include "BenchSqlDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {
constexpr int kInvoices = 10000;
constexpr int kLines = 20;
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Its destructor deletes the database and the exported files, so it is declared ahead of the
  // objects that use them and goes after them.
  QTemporaryDir tmp(bench::benchRoot() + QStringLiteral("/lmw-buh-sql-bench-XXXXXX"));
  QDir().mkpath(tmp.path() + QStringLiteral("/out"));
  QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
  globals().DirTemp = tmp.path() + QStringLiteral("/temp");
  const fb::ConnectParams p = bench::createSqlBenchDb(tmp.path() + QStringLiteral("/bench.fdb"));
  {
    TDataMod dm;
    dm.TestFormatSQL();
    Naklad_1 z;
    z.setN(1);
    z.setD(10);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKurs(1);
    z.setKod(1002);
    std::vector<Prihod_2> lines = bench::benchSaleLines(kLines);
    // One invoice goes through the program's own save; what that returns is the pattern for the
    // bulk copy, which spares 10,000 full saves.
    bench::copyInvoices(p, dm.SaveNewNkl(z, lines), kInvoices);
  }
  DataMod().DisConnectDB();
  TKlientDir dir;
  dir.Init();
  // Only the address of a local is handed over, so it is taken back before main returns.
  SetKlientDir(&dir);
  exchange::TExpBuh7 e;
  e.cond.UseNkl = true;
  // March 2024: the invoice dated 10.3.24 falls inside.
  e.cond.DtB = EncodeDateSafe(1, 3, 24);
  e.cond.DtE = EncodeDateSafe(1, 4, 24);
  e.cond.Dir = tmp.path() + QStringLiteral("/out");
  e.Work();  // warm
  // Sums over the rounds, divided by 3 when printed; that divisor must follow the loop's count.
  TimedRun run(0, 0), raw(0, 0);
  for (int k = 0; k < 3; ++k) {
    run += bench::timedRun([&] { e.Work(); });
    // The line count passed is 10,000 * 20 = 200,000, multiplied in 64 bits.
    raw += bench::bareSaleLines(p, e.cond.DtB, e.cond.DtE, qint64(kInvoices) * kLines);
  }
  bench::Digest files;
  if (bench::digestOn())
    for (const QString& n : QDir(e.cond.Dir).entryList(QDir::Files)) {
      // The name is hashed too, so a renamed file changes the digest even with equal contents.
      files.add(n);
      files.file(e.cond.Dir + '/' + n);
    }
  SetKlientDir(nullptr);
  printRatioLine("accounting export, 10,000 invoices of 20 lines (embedded engine)", TimedRun(run.ms / 3, run.faults / 3),
                 TimedRun(raw.ms / 3, raw.faults / 3), {5.8, 3}, "program", "one select of the lines");
  files.print("accounting export files");
  return 0;
}
