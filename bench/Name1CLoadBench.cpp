// The editor of the goods' export names loading 100,000 goods codes with
// their names on the embedded engine, against one bare fetch of the same
// rows of both tables in the same run.
#include "BenchSqlDb.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "common/StGCollect.h"
#include "exchange/files/accounting/Name1C.h"

using namespace lmw;

namespace {
constexpr int kCodes = 100000;

// 100 x 100 x 10 codes from three small recursive ranges (the engine's
// recursion stops at 1024 levels).
void fill(fb::Connection& c) {
  const QString codes = QStringLiteral(
      "WITH RECURSIVE R(I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < 99) "
      "SELECT A.I * 1000 + B.I * 10 + C.I + 1 AS K FROM R A CROSS JOIN R B CROSS JOIN R C WHERE C.I < 10");
  fb::Transaction tr(c, fb::TransOptions::write());
  for (const QString& sql :
       {QStringLiteral("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_NAME, BAZA_P_C) SELECT K, K, 'GOODS ' || K, 10 FROM (") +
            codes + QStringLiteral(")"),
        QStringLiteral("INSERT INTO NAME_1C (CODE_TOV, NAME_TOV) SELECT K, 'NAME1C ' || K FROM (") + codes +
            QStringLiteral(") WHERE MOD(K, 2) = 0")}) {
    fb::Query q(c, &tr);
    q.setSql(sql);
    q.execute();
  }
  tr.commit();
}

// Every row of a statement fetched and nothing read from it.
TimedRun fetchAll(fb::Connection& c, const QString& sql) {
  fb::Transaction tr(c, fb::TransOptions::read());
  fb::Query q(c, &tr);
  q.setSql(sql);
  bench::RunTimer t;
  for (q.open(); !q.eof(); q.next()) {
  }
  q.close();
  return t.run();
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir tmp(bench::benchRoot() + QStringLiteral("/lmw-name1c-bench-XXXXXX"));
  const fb::ConnectParams p = bench::createSqlBenchDb(tmp.path() + QStringLiteral("/bench.fdb"));
  {
    fb::Connection c;
    c.open(p);
    fill(c);
  }
  TimedRun load(0, 0), raw(0, 0);
  for (int k = 0; k < 3; ++k) {
    TStGCollect rows;
    load += bench::timedRun([&] { exchange::LoadName1CRows(rows); });
    if (rows.Count() != kCodes) std::fprintf(stderr, "loaded %d rows\n", rows.Count());
    fb::Connection c;
    c.open(p);
    raw += fetchAll(c, QStringLiteral("SELECT * FROM BAZA ORDER BY BAZA_ID DESC"));
    raw += fetchAll(c, QStringLiteral("SELECT * FROM NAME_1C"));
  }
  printRatioLine("goods export names, 100,000 codes (embedded engine)", TimedRun(load.ms / 3, load.faults / 3),
                 TimedRun(raw.ms / 3, raw.faults / 3), {4.2, 3}, "editor's load", "bare fetch");
  return 0;
}
