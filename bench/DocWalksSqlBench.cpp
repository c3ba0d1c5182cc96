// Three walks over every transfer and receipt in SQL mode on the embedded
// engine (2,000 transfers, half of them revaluation acts, and 2,000
// receipts, each of 20 lines): the cash invoice's last-movement report, the
// stock list's last receipt dates and the revaluation search, each against
// the columns of the heads and lines it reads fetched by bare cursors in the
// same run.
#include "BenchDigest.h"
#include "BenchSqlDb.h"

#include <QCoreApplication>

#include "base/Dates.h"
#include "common/StGCollect.h"
#include "docs/cash/NalMiniRep.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "goods/price/PriceBuild.h"
#include "model/docs/NkElem.h"
#include "reports/analytics/misc/ChCen.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr int kLines = 20;
  const int docs = 2000 * bench::benchSizes().front();
  const bench::SqlBenchFolder folder("doc-walks-sql-bench");
  const fb::ConnectParams& p = folder.p;
  std::vector<Prihod_2> lines(kLines);
  for (int j = 0; j < kLines; ++j) {
    Prihod_2& t = lines[size_t(j)];
    t.setNn(1 + (j * 37) % 400);
    t.setKol(1 + j % 4);
    t.setCen(10 + j * 0.25);
    t.setCzg(11 + j * 0.3);
    t.setName(QStringLiteral("Товар %1").arg(t.nn()));
  }
  {
    TDataMod dm;
    dm.TestFormatSQL();
    Prihod_1 z;
    z.setN(1), z.setK_p(1501), z.setKurs(1);
    z.setD(10), z.setM(3), z.setG(24);
    z.setF1(true), z.setF2(true);
    bench::copyDocuments(p, prhColumns(), "PZ", "PT", "PZ_", dm.SaveNewPrh(z, lines), docs);
    Vdok_1 v;
    v.setN(1), v.setKurs(1);
    v.setD(10), v.setM(3), v.setG(24);
    v.setF1(true), v.setF2(true);
    v.setHi(2), v.setHp(1);
    bench::copyDocuments(p, vnkColumns(), "VZ", "VT", "VZ_", dm.SaveNewVnk(v, lines), docs);
  }
  DataMod().DisConnectDB();
  // Every second transfer a revaluation act on one account; the dates spread
  // over a year.
  {
    fb::Connection c;
    c.open(p);
    fb::Transaction tr(c, fb::TransOptions::write());
    fb::Query q(c, &tr);
    for (const char* sql : {"UPDATE VZ SET VZ_HI = VZ_HP WHERE MOD(VZ_N, 2) = 0",
                            "UPDATE VZ SET VZ_DAT = DATEADD(MOD(VZ_N, 365) DAY TO DATE '2024-01-01')",
                            "UPDATE PZ SET PZ_DAT = DATEADD(MOD(PZ_N * 7, 365) DAY TO DATE '2024-01-01')"}) {
      q.setSql(QString::fromLatin1(sql));
      q.execute();
    }
    tr.commit();
  }

  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setH(1);
  nk.ShName.fill(QString());
  nk.ShName[1] = QStringLiteral("Магазин");
  nk.ShName[2] = QStringLiteral("Склад");
  for (int j = 0; j < kLines; ++j)
    nk.StGBody().AtInsert(nk.StGBody().Count(), std::make_unique<TNkElem>(TNkElem::Create02(lines[size_t(j)])));
  bench::Digest miniSum;
  auto mini = [&] {
    miniSum.reset();
    MiniRep01(nk);
    for (const auto& [key, r] : NaklPrint(nk).ListItems) {
      miniSum.add(key);
      miniSum.add(r.Dat);
      miniSum.add(r.Dat2);
    }
  };
  bench::Digest datesSum;
  auto dates = [&] {
    datesSum.reset();
    goods::TPriceBuild b;
    b.conds.CBoxLastPr = true;
    b.zm.sh = 1;
    b.ShName[1] = QStringLiteral("Магазин");
    b.ShName[2] = QStringLiteral("Склад");
    std::vector<TListPrice> rows(400);
    for (int i = 0; i < 400; ++i) rows[size_t(i)].setModel(i + 1), rows[size_t(i)].setDatLastPr(EmptyDate);
    b.LoadLastPrhDatesSQL(rows);
    for (const TListPrice& r : rows) datesSum.add(r.DatLastPr());
  };
  bench::Digest actsSum;
  auto acts = [&] {
    actsSum.reset();
    reports::TRepChCen r;
    r.FindRePr(QStringLiteral("товар 1"));
    for (const auto& a : r.Rows) {
      actsSum.add(int64_t(a.Rec.n()));
      actsSum.add(a.Sum);
    }
  };
  mini();  // warm
  dates();
  acts();
  // Each walk's least: the head columns it keeps its documents by, and the
  // lines' ID with the columns it reads, each kind's heads and lines in a
  // bare select of their own, as the walks read them.
  const QString receiptHeads = QStringLiteral("SELECT PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT FROM PZ");
  const QString transferHeads = QStringLiteral("SELECT VZ_ID, VZ_N, VZ_F1, VZ_F2, VZ_DAT, VZ_HI, VZ_HP FROM VZ");
  struct Least {
    std::vector<QString> heads;
    std::vector<QString> lines;
    TimedRun run{0, 0};
  };
  // The transfers' lines of the walk's kind (between two accounts, or the
  // acts on one), each transfer's lines found by their index.
  auto transferLines = [](const char* cols, bool oneAccount) {
    return QStringLiteral("SELECT %1 FROM VZ z JOIN VT t ON (t.ID = z.VZ_ID) WHERE COALESCE(z.VZ_HI, 0) %2 "
                          "COALESCE(z.VZ_HP, 0) PLAN JOIN (z NATURAL, t INDEX (IND_VT_ID))")
        .arg(QLatin1String(cols), oneAccount ? QStringLiteral("=") : QStringLiteral("<>"));
  };
  Least forMini{{receiptHeads, transferHeads},
                {QStringLiteral("SELECT ID, NAME FROM PT"), transferLines("t.ID, t.NAME", false)}};
  Least forDates{{receiptHeads, transferHeads}, {QStringLiteral("SELECT ID, NN FROM PT"), transferLines("t.ID, t.NN", false)}};
  Least forActs{{transferHeads}, {transferLines("t.ID, t.NAME, t.KOL, t.CEN, t.CZG", true)}};
  TimedRun runMini(0, 0), runDates(0, 0), runActs(0, 0);
  constexpr int kRuns = 3;
  auto least = [&](Least& l, int64_t wantLines) {
    int64_t rows = 0, lines = 0;
    for (const QString& sql : l.heads) l.run += bench::bareRows(p, sql, rows);
    for (const QString& sql : l.lines) {
      l.run += bench::bareRows(p, sql, rows);
      lines += rows;
    }
    if (lines != wantLines) std::fprintf(stderr, "fetched %lld lines\n", (long long)lines);
  };
  for (int k = 0; k < kRuns; ++k) {
    runMini += bench::timedRun(mini);
    runDates += bench::timedRun(dates);
    runActs += bench::timedRun(acts);
    // Every receipt, half the transfers.
    least(forMini, 3 * int64_t(docs) * kLines / 2);
    least(forDates, 3 * int64_t(docs) * kLines / 2);
    least(forActs, int64_t(docs) * kLines / 2);
  }
  auto avg = [&](const TimedRun& r) { return TimedRun(r.ms / kRuns, r.faults / kRuns); };
  printRatioLine("last-movement report, 2,000 transfers and 2,000 receipts of 20 lines (embedded engine)",
                 avg(runMini), avg(forMini.run), {}, "program", "the heads' and lines' columns it reads");
  printRatioLine("last receipt dates of 400 goods", avg(runDates), avg(forDates.run), {}, "program",
                 "the heads' and lines' columns it reads");
  printRatioLine("revaluation search", avg(runActs), avg(forActs.run), {}, "program",
                 "the transfers' heads' and lines' columns it reads");
  miniSum.print("last-movement report");
  datesSum.print("last receipt dates");
  actsSum.print("revaluation acts");
  return 0;
}
