// The handheld package's two walks of the sales lines in SQL mode (every
// line for the last prices, the recent lines for the SKU data set) over
// 5,000 invoices of 20 lines and 300 buyers on the embedded engine, against
// the line columns each walk needs fetched by a bare cursor in the same
// run.
#include "BenchDigest.h"
#include "BenchSqlDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr int kLines = 20;
  const int invoices = 5000 * bench::benchSizes().front();
  QTemporaryDir tmp(bench::benchRoot() + QStringLiteral("/lmw-handheld-sales-sql-bench-XXXXXX"));
  QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
  globals().DirTemp = tmp.path() + QStringLiteral("/temp");
  const fb::ConnectParams p = bench::createSqlBenchDb(tmp.path() + QStringLiteral("/bench.fdb"));
  {
    std::vector<Prihod_2> lines(kLines);
    for (int j = 0; j < kLines; ++j) {
      Prihod_2& t = lines[size_t(j)];
      t.setNn(1 + (j * 37) % 400);
      t.setS(1 + j % 3);
      t.setKol(j % 5 == 4 ? -1 : 1 + j % 4);  // a return line in five
      t.setCzg(10 + j * 0.25);
      t.setSek(1);
      t.setName(QStringLiteral("Товар %1").arg(j + 1));
    }
    bench::copyInvoices(p, bench::savePostedInvoice(10, 3, 1001, lines), invoices, [](int i) { return 1001 + i % 300; });
  }
  DataMod().DisConnectDB();
  reps::HandheldStorage& st = reps::handheldStorage();
  const TDateTime from = EncodeDateSafe(1, 3, 24);
  bench::Digest sum;
  auto work = [&] {
    sum.reset();
    st.ForEachSaleLine([](int32_t) { return true; }, [&](const reps::SaleLine& l) {
      sum.add(int64_t(l.kod) << 32 | l.nn);
      sum.add(l.date);
      sum.add(l.kol);
      sum.add(l.czg);
    });
    for (const reps::SkuRow& r : st.SkuRows(from)) {
      sum.add(int64_t(r.kod) << 32 | r.nn);
      sum.add(int64_t(r.s));
      sum.add(r.date);
      sum.add(r.kol);
    }
  };
  work();  // warm
  // The line columns the walks read, of the invoices they walk.
  const QString lines = QStringLiteral("SELECT t.ID, t.NN, t.S, t.KOL, t.CZG FROM NZ z, NT t WHERE z.NZ_ID = t.ID "
                                       "AND z.NZ_F1 = 1 AND z.NZ_F2 = 1 AND z.NZ_N > 0 AND z.NZ_DAT >= :DATB "
                                       "AND z.NZ_DAT < :DATE");
  TimedRun run(0, 0), raw(0, 0);
  for (int k = 0; k < 3; ++k) {
    run += bench::timedRun(work);
    fb::Connection c;
    c.open(p);
    for (int walk = 0; walk < 2; ++walk) {
      int64_t rows = 0;
      raw += bench::bareFetch(c, lines, walk == 0 ? 0 : from, 2958465.0, rows);
      if (rows != qint64(invoices) * kLines) std::fprintf(stderr, "fetched %lld lines\n", (long long)rows);
    }
  }
  printRatioLine("handheld sales walks, 5,000 invoices of 20 lines (embedded engine)",
                 TimedRun(run.ms / 3, run.faults / 3), TimedRun(raw.ms / 3, raw.faults / 3), {}, "program",
                 "two selects of the lines");
  sum.print("handheld sales lines");
  return 0;
}
