// The sales statistics (hours, sum intervals, operators, forwarders and
// storekeepers; all sections and one) and the purchase statistics by
// operator in SQL mode, over a month of 5,000 invoices of 10 lines and 2,000
// receipts of 5 lines on the embedded engine, one in ten of another account
// than the report's, against what they must fetch by a bare cursor in the
// same run: the period's headers with their totals, and the columns of their
// lines the figures add (quantity and weight of each invoice line, each
// receipt line's document).
#include "BenchDigest.h"
#include "BenchSqlDb.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "base/Dates.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/statistics/StatSale.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

// The invoices' times and staff spread over the hours and codes, their days
// over the month, one in ten of another account (left out of the report).
void spreadInvoices(const fb::ConnectParams& p) {
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  for (const char* sql : {"UPDATE NZ SET NZ_S_TIME = DATEADD(MOD(NZ_N, 15) + 7 HOUR TO CAST(NZ_DAT AS TIMESTAMP)), "
                          "NZ_OPER = MOD(NZ_N, 7), NZ_ST_1 = MOD(NZ_N, 5), NZ_ST_2 = MOD(NZ_N, 3), "
                          "NZ_DAT = DATEADD(MOD(NZ_N, 28) DAY TO NZ_DAT)",
                          "UPDATE NZ SET NZ_H = IIF(MOD(NZ_N, 10) = 0, 2, 1)"}) {
    q.setSql(QString::fromLatin1(sql));
    q.execute();
  }
  t.commit();
}

// Receipts 1..count of 5 of the lines each, by the data module, their days,
// hours and operators in turn, one in ten of another account.
void saveReceipts(int count, const std::vector<Prihod_2>& lines) {
  TDataMod dm;
  dm.TestFormatSQL();
  std::vector<Prihod_2> prh(lines.begin(), lines.begin() + 5);
  for (Prihod_2& t : prh) t.setCen(t.czg());
  for (int i = 1; i <= count; ++i) {
    Prihod_1 z;
    z.setN(i);
    z.setD(uint8_t(1 + i % 20));
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKurs(1);
    z.setK_p(2001);
    z.setH(i % 10 == 0 ? 2 : 1);
    z.setOper(uint8_t(i % 4));
    z.setS_time(EncodeDateSafe(uint8_t(1 + i % 20), 3, 24) + (7 + i % 14) / 24.0);
    dm.SaveNewPrh(z, prh);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr int kLines = 10, kPrhLines = 5;  // the receipts take the first 5 of the invoice's lines
  const int invoices = 5000 * bench::benchSizes().front(), receipts = 2000 * bench::benchSizes().front();
  QTemporaryDir tmp(bench::benchRoot() + QStringLiteral("/lmw-statsale-sql-bench-XXXXXX"));
  globals().DirTemp = tmp.path();
  const fb::ConnectParams p = bench::createSqlBenchDb(tmp.path() + QStringLiteral("/bench.fdb"));
  std::vector<Prihod_2> invoice(kLines);
  for (int j = 0; j < kLines; ++j) {
    Prihod_2& t = invoice[size_t(j)];
    t.setNn(1 + j);
    t.setS(1);
    t.setKol(j % 5 == 4 ? -0.3 : 0.1 * (1 + j % 4));  // fractions: the sums' order shows in their last bits
    t.setCzg(10 + j * 0.25);
    t.setKmp2(0.125 + j * 0.3);
    t.setSek(uint8_t(1 + j % 3));
    t.setName(QStringLiteral("Товар %1").arg(j + 1));
  }
  bench::copyInvoices(p, bench::savePostedInvoice(1, 3, 1001, invoice), invoices, [](int i) { return 1001 + i % 300; });
  spreadInvoices(p);
  saveReceipts(receipts, invoice);
  DataMod().DisConnectDB();
  globals().RepSQLMode = true;
  TParamRec& par = reports::ParamRec();
  par.db = 1, par.mb = 3, par.gb = 24;
  par.de = 1, par.me = 4, par.ge = 24;
  reports::SetRepAccount(par, 1, {});
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  bench::Digest sale, sek, pok;
  // The print and the figures behind it to the bit: a sum added in another
  // order shows here though its print rounds it away.
  const auto figures = [](bench::Digest& d, const reports::TStatSale& s) {
    d.reset();
    d.add(s.Text);
    for (const auto* v : {&s.NabItCount, &s.NabGravity, &s.CarGravity1, &s.CarGravity2})
      for (double x : *v) d.add(x);
    for (const auto* v : {&s.DocStCount, &s.NabDocStCount, &s.CarDocStCount1, &s.CarDocStCount2})
      for (int32_t x : *v) d.add(int64_t(x));
  };
  auto work = [&] {
    reports::TStatSale s;
    s.C.CBoxTime = s.C.CBoxOper = s.C.CBoxCar = s.C.CBoxNab = true;
    s.Work();
    figures(sale, s);
    reports::TStatSale k;
    k.C.CBoxOper = k.C.CBoxNab = true;
    k.C.EdSek = QStringLiteral("2");
    k.Work();
    figures(sek, k);
    reports::TStatPok b;
    b.C.CBoxOper = true;
    b.Work();
    figures(pok, b);
  };
  work();  // warm
  const QString heads = QStringLiteral("SELECT z.*, z.DOCS_CEN, z.DOCS_SUM, z.DOCS_CZ, z.DOCS_CZG FROM NZ z "
                                       "WHERE z.NZ_F1 = 1 AND z.NZ_F2 = 1 AND z.NZ_N > 0 AND z.NZ_DAT >= :DATB "
                                       "AND z.NZ_DAT < :DATE");
  const QString lines = QStringLiteral("SELECT t.ID, t.KOL, t.KMP2 FROM NZ z, NT t WHERE z.NZ_ID = t.ID "
                                       "AND z.NZ_F1 = 1 AND z.NZ_F2 = 1 AND z.NZ_N > 0 AND z.NZ_DAT >= :DATB "
                                       "AND z.NZ_DAT < :DATE");
  const QString prhHeads = QStringLiteral("SELECT z.*, z.DOCS_CEN, z.DOCS_SUM, z.DOCS_CZ, z.DOCS_CZG FROM PZ z "
                                          "WHERE z.PZ_F1 = 1 AND z.PZ_F2 = 1 AND z.PZ_N > 0 AND z.PZ_DAT >= :DATB "
                                          "AND z.PZ_DAT < :DATE ORDER BY z.PZ_ID");
  const QString prhLines = QStringLiteral("SELECT t.ID FROM PZ z, PT t WHERE z.PZ_ID = t.ID "
                                          "AND z.PZ_F1 = 1 AND z.PZ_F2 = 1 AND z.PZ_N > 0 AND z.PZ_DAT >= :DATB "
                                          "AND z.PZ_DAT < :DATE");
  const TDateTime from = EncodeDateSafe(1, 3, 24), to = EncodeDateSafe(1, 4, 24);
  TimedRun run(0, 0), raw(0, 0);
  constexpr int kRuns = 3;
  for (int k = 0; k < kRuns; ++k) {
    run += bench::timedRun(work);
    fb::Connection c;
    c.open(p);
    int64_t rows = 0;
    // The sales side reads the headers and lines twice (with and without a
    // section), the purchases once.
    for (int twice = 0; twice < 2; ++twice) {
      raw += bench::bareFetch(c, heads, from, to, rows);
      if (rows != invoices) std::fprintf(stderr, "fetched %lld invoices\n", (long long)rows);
      raw += bench::bareFetch(c, lines, from, to, rows);
      if (rows != qint64(invoices) * kLines) std::fprintf(stderr, "fetched %lld lines\n", (long long)rows);
    }
    raw += bench::bareFetch(c, prhHeads, from, to, rows);
    if (rows != receipts) std::fprintf(stderr, "fetched %lld receipts\n", (long long)rows);
    raw += bench::bareFetch(c, prhLines, from, to, rows);
    if (rows != qint64(receipts) * kPrhLines) std::fprintf(stderr, "fetched %lld receipt lines\n", (long long)rows);
  }
  printRatioLine("sales and purchase statistics, 5,000 invoices of 10 lines and 2,000 receipts of 5 (embedded engine)",
                 TimedRun(run.ms / kRuns, run.faults / kRuns), TimedRun(raw.ms / kRuns, raw.faults / kRuns), {},
                 "program", "selects of the headers and lines");
  sale.print("sales statistics");
  sek.print("sales statistics of section 2");
  pok.print("purchase statistics");
  return 0;
}
