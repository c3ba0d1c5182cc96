// Two walks in SQL mode on the embedded engine: every receipt's lines for the
// cash invoice's purchase information (2,000 receipts of 20 lines), and the
// branch and team lists from 300 client groups with their tags, each against
// the columns it reads fetched by bare cursors in the same run.
#include "BenchDigest.h"
#include "BenchSqlDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "clients/MagGrupDolg.h"
#include "db/dm/Clients.h"
#include "docs/invoices/InvoiceStorage.h"
#include "logistics/RepDistr.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

// Builds a throwaway database, then times the program's own reading of it against plain selects.
// One receipt is saved through the data module and multiplied, and the client groups are inserted
// one by one with their tags. Two lambdas then do the program's work and feed what they read into
// digests. Each runs once untimed, then in three rounds side by side with its selects. The ratios
// and digests are printed last.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr int kLines = 20, kGroups = 300;
  const int receipts = 2000 * bench::benchSizes().front();
  QTemporaryDir tmp(bench::benchRoot() + QStringLiteral("/lmw-receipt-walk-sql-bench-XXXXXX"));
  QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
  // Set before the data module is created, and the folder is made first, so that temporary files
  // have somewhere to go.
  globals().DirTemp = tmp.path() + QStringLiteral("/temp");
  const fb::ConnectParams p = bench::createSqlBenchDb(tmp.path() + QStringLiteral("/bench.fdb"));
  {
    TDataMod dm;
    dm.TestFormatSQL();
    std::vector<Prihod_2> lines(kLines);
    for (int j = 0; j < kLines; ++j) {
      Prihod_2& t = lines[size_t(j)];
      // 37 shares no factor with 400, so the 20 codes are all different: j = 0 gives 1, j = 1
      // gives 38, j = 11 wraps to 8.
      t.setNn(1 + (j * 37) % 400);
      t.setS(1 + j % 3);
      t.setKol(1 + j % 4);
      t.setCz(10 + j * 0.25);
      t.setName(QStringLiteral("Товар %1").arg(j + 1));
    }
    Prihod_1 z;
    z.setN(1), z.setK_p(1501), z.setKurs(1);
    z.setD(10), z.setM(3), z.setG(24);
    z.setF1(true), z.setF2(true);
    bench::copyDocuments(p, prhColumns(), "PZ", "PT", "PZ_", dm.SaveNewPrh(z, lines), receipts);
    for (int g = 101; g < 101 + kGroups; ++g) {
      Pk k;
      k.setKod(g);
      k.setName(QStringLiteral("Группа %1").arg(g));
      dm.InsertKlient(3, k, true);
      dm.UpdateKlTag(1, g, QStringLiteral("Филиал %1").arg(g % 7));
      // Only odd groups get the second tag: 101 has both (101 % 7 = 3, 101 % 5 = 1), 102 just the
      // first.
      if (g % 2) dm.UpdateKlTag(2, g, QStringLiteral("Отдел %1").arg(g % 5));
    }
  }
  DataMod().DisConnectDB();

  bench::Digest sum;
  auto walk = [&] {
    // Emptied at every call, so the digest printed at the end covers one walk, however many rounds
    // ran.
    sum.reset();
    invoiceStorage().WalkReceipts([](const Prihod_1& h) { return h.f1() && h.n() >= 1; },
                                  [&](const Prihod_1& h, const Prihod_2& l) {
                                    // Added once per line, so a receipt's number enters the digest
                                    // 20 times.
                                    sum.add(int64_t(h.n()));
                                    sum.add(l.nn());
                                    sum.add(l.kol());
                                    sum.add(l.cz());
                                  });
  };
  bench::Digest teams;
  auto lists = [&] {
    teams.reset();
    teams.add(TRepDistr::Branches());
    TMagGrupDolg g;
    g.LoadTeams();
    teams.add(g.Teams);
  };
  walk();  // warm
  lists();
  TimedRun run(0, 0), raw(0, 0), runLists(0, 0), rawLists(0, 0);
  for (int k = 0; k < 3; ++k) {
    run += bench::timedRun(walk);
    // The least the walk reads: the heads' columns it keeps its receipts
    // by and hands on, then the lines' ID and the columns its caller reads.
    int64_t rows = 0;
    raw += bench::bareRows(p, QStringLiteral("SELECT PZ_ID, PZ_N, PZ_F1, PZ_DAT, PZ_K_P FROM PZ"), rows);
    raw += bench::bareRows(p, QStringLiteral("SELECT ID, NN, KOL, CZ FROM PT"), rows);
    // Checked after the second select, so it is the lines that are counted: 2,000 receipts give
    // 40,000. A mismatch is only reported, and the run goes on.
    if (rows != int64_t(receipts) * kLines) std::fprintf(stderr, "fetched %lld lines\n", (long long)rows);
    runLists += bench::timedRun(lists);
    // The left join keeps groups that have no tag, and a group with two tags comes back as two
    // rows.
    rawLists += bench::bareRows(p, QStringLiteral("SELECT k.KLIENT_KOD, t.CODE_TAG, t.TAG FROM KLIENT k "
                                           "LEFT JOIN KLIENT_TAG t ON (t.CODE = k.KLIENT_KOD) "
                                           "WHERE k.KLIENT_TYPE_ID = 3"),
                         rows);
  }
  // The sums cover three rounds, so the divisor must follow the loop's count.
  printRatioLine("every receipt's lines, 2,000 receipts of 20 lines (embedded engine)",
                 TimedRun(run.ms / 3, run.faults / 3), TimedRun(raw.ms / 3, raw.faults / 3), {}, "program",
                 "the heads' and lines' columns it reads");
  printRatioLine("branches and teams of 300 groups (embedded engine)", TimedRun(runLists.ms / 3, runLists.faults / 3),
                 TimedRun(rawLists.ms / 3, rawLists.faults / 3), {}, "program", "one select of the groups' tags");
  sum.print("receipt lines");
  teams.print("branches and teams");
  return 0;
}
