// The goods turnover table rebuilt from posted documents against a plain
// loop over the same lines, and the sales statistics.
#include <gtest/gtest.h>

#include <QDate>
#include <map>
#include <set>

#include "support/SqlFixture.h"
#include "model/reports/sales/RecPlanFakt.h"
#include "platform/sys/Clock.h"

namespace lmw {
namespace {

// One document with a single goods line. Aggregate initialisation may stop after kol, which leaves
// the document posted; sh2 has meaning for transfers alone.
struct Line {
  char kind;  // 'S' sale, 'R' receipt, 'T' transfer
  int32_t nn;
  QDate dat;
  int32_t sh, sh2;  // account (a transfer: from sh to sh2)
  double kol;
  bool posted = true;
};

// Writes documents on one attachment of its own, one header per line.
class DocWriter {
 public:
  // The transaction is declared after the connection and attached to it before open; the query is
  // created last, once the connection is open. Members are destroyed in reverse, so the query goes
  // before the transaction and the transaction before the connection.
  explicit DocWriter(const fb::ConnectParams& p) : t(c, fb::TransOptions::write()) { c.open(p), q = std::make_unique<fb::Query>(c, &t); }
  void run(const QString& sql) {
    q->setSql(sql);
    q->execute();
  }
  // One counter numbers all three document kinds, and the same number joins the header to its
  // goods line. NZ, PZ and VZ therefore each get ids with gaps, but no id is used twice.
  void add(const Line& l) {
    ++id;
    const QString d = l.dat.toString("yyyy-MM-dd");
    const int f1 = l.posted ? 1 : 0;
    switch (l.kind) {
      case 'S':
        run(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_F1, NZ_F2, NZ_H, NZ_KOD) VALUES (%1, %1, '%2', %3, 1, %4, 1)")
                .arg(id).arg(d).arg(f1).arg(l.sh));
        run(QString("INSERT INTO NT (ID, NN, KOL) VALUES (%1, %2, %3)").arg(id).arg(l.nn).arg(l.kol));
        break;
      case 'R':
        run(QString("INSERT INTO PZ (PZ_ID, PZ_N, PZ_DAT, PZ_F1, PZ_F2, PZ_H) VALUES (%1, %1, '%2', %3, 1, %4)")
                .arg(id).arg(d).arg(f1).arg(l.sh));
        run(QString("INSERT INTO PT (ID, NN, KOL) VALUES (%1, %2, %3)").arg(id).arg(l.nn).arg(l.kol));
        break;
      default:
        run(QString("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP) VALUES (%1, %1, '%2', %3, 1, %4, %5)")
                .arg(id).arg(d).arg(f1).arg(l.sh).arg(l.sh2));
        run(QString("INSERT INTO VT (ID, NN, KOL) VALUES (%1, %2, %3)").arg(id).arg(l.nn).arg(l.kol));
    }
  }
  // Until this runs, the rows are invisible to other connections, so a rebuild started earlier
  // would miss them.
  void commit() { t.commit(); }
  fb::Connection c;
  fb::Transaction t;
  std::unique_ptr<fb::Query> q;
  int id = 0;
};

class Turnover : public test::SqlFixture {
 protected:
  // The single source for both sides of the comparison: makeFixture writes these lines to the
  // database, and expected() adds up the same ones in memory.
  std::vector<Line> lines;
  const QDate d0{2026, 1, 1};

  void makeFixture() {
    // Deterministic mix over 70 days: models 1..5 move everywhere, model 6
    // is only ever received, one sale is not posted.
    uint32_t seed = 12345;
    // Linear congruential generator on wrapping 32-bit arithmetic, giving 0..n-1. The high half is
    // used because the low bits of such a generator repeat after short cycles.
    auto rnd = [&](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    for (int i = 0; i < 300; ++i) {
      Line l;
      const uint32_t k = rnd(3);
      l.kind = k == 0 ? 'S' : k == 1 ? 'R' : 'T';
      l.nn = 1 + static_cast<int32_t>(rnd(5));
      l.dat = d0.addDays(rnd(70));
      l.sh = static_cast<int32_t>(rnd(2));
      // A transfer runs from 0 to 1 or from 1 to 0, never within one account. Sales and receipts
      // carry the value too, but add() and expected() ignore it for them.
      l.sh2 = 1 - l.sh;
      // From 1 to 20.75 in quarter steps, which a double holds exactly, so the sums gain no
      // rounding error of their own.
      l.kol = 1 + rnd(20) + (rnd(4) * 0.25);
      lines.push_back(l);
    }
    lines.push_back({'R', 6, d0.addDays(3), 0, 0, 42});
    // The quantity is far above the others, so counting this unposted sale by mistake would show
    // at once in the stock and outflow of model 1.
    lines.push_back({'S', 1, d0.addDays(10), 0, 0, 1000, false});
    DocWriter w(db.params);
    for (const Line& l : lines) w.add(l);
    w.commit();
  }
  // Stock before d and outflow over [d-30, d) on the accounts, from the lines.
  void expected(const QDate& d, const std::set<int32_t>& accounts, std::map<int32_t, double>& ost,
                std::map<int32_t, double>& sale) {
    for (const Line& l : lines) {
      if (!l.posted) continue;
      const bool in = accounts.count(l.sh) > 0, in2 = accounts.count(l.sh2) > 0;
      // Both figures leave out day d itself. For d = d0 + 31 the window covers d0 + 1 to d0 + 30,
      // so documents of d0 count for stock but no longer for outflow.
      const bool before = l.dat < d, window = before && l.dat >= d.addDays(-30);
      double o = 0, s = 0;
      if (l.kind == 'R' && in) o += l.kol;
      if (l.kind == 'S' && in) o -= l.kol, s += l.kol;
      // With both accounts selected, a transfer of 5 gives o = -5 + 5 = 0 but s = 5: the stock
      // stays level, yet the move still counts as outflow.
      if (l.kind == 'T') {
        if (in) o -= l.kol, s += l.kol;
        if (in2) o += l.kol;
      }
      // The entry is created even when o is 0, so a model that moved only on other accounts is
      // expected with zero stock.
      if (before) ost[l.nn] += o;
      if (window) sale[l.nn] += s;
    }
  }
  // Rows are keyed by model alone, so the query must return one row per model; a second one would
  // overwrite the first instead of adding to it. A null query fails the test and yields an empty
  // map.
  std::map<int32_t, double> read(fb::Query* q, const char* col) {
    std::map<int32_t, double> m;
    EXPECT_NE(q, nullptr);
    if (!q) return m;
    for (q->open(); !q->eof(); q->next()) m[q->asInt("NN")] = q->asDouble(col);
    q->close();
    return m;
  }
};

// Compares in both directions and treats a missing model as zero, so a query may either omit a
// model without movement or return it with 0.
void expectSame(const std::map<int32_t, double>& want, const std::map<int32_t, double>& got, const QString& what) {
  for (const auto& [nn, v] : want) {
    const auto it = got.find(nn);
    const double g = it == got.end() ? 0 : it->second;
    EXPECT_NEAR(g, v, 1e-6) << what.toStdString() << " model " << nn;
  }
  for (const auto& [nn, v] : got)
    if (!want.count(nn)) {
      EXPECT_NEAR(v, 0, 1e-6) << what.toStdString() << " model " << nn;
    }
}

TEST_F(Turnover, TheRebuildGivesTheStockAndOutflowOfAPlainLoop) {
  makeFixture();
  ASSERT_TRUE(dm->RebuildTovOborot(0, 0, false));
  // On d0 nothing lies before the date, so zeros are expected; at d0 + 5 the window reaches back
  // past the first document; d0 + 90 lies after the last one, with a window starting at d0 + 60.
  const QDate dates[] = {d0, d0.addDays(5), d0.addDays(31), d0.addDays(40), d0.addDays(69), d0.addDays(90)};
  for (const auto& [accounts, text] : {std::pair{std::set<int32_t>{0}, QString("0")},
                                       std::pair{std::set<int32_t>{0, 1}, QString("0, 1")}}) {
    for (const QDate& d : dates) {
      std::map<int32_t, double> ost, sale;
      expected(d, accounts, ost, sale);
      const QString what = d.toString("dd.MM") + " / " + text;
      expectSame(ost, read(dm->SelectTovOborotKolOst(fromQDate(d), text), "KOL_OST"), "stock " + what);
      expectSame(sale, read(dm->SelectTovOborotKolSale(fromQDate(d), text), "KOL_SALE"), "outflow " + what);
    }
  }
  const auto ost = read(dm->SelectTovOborotKolOst(fromQDate(d0.addDays(90)), "0"), "KOL_OST");
  // at() throws when the model is absent, so this also demands the row itself, which expectSame
  // would not.
  EXPECT_EQ(ost.at(6), 42);  // only received: its stock, not 0
}

TEST_F(Turnover, OpeningStockCountsEveryBatchOfAModel) {
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL) VALUES (1, 7)");
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL) VALUES (2, 7)");
  exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (1, 0, 5)");
  exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (2, 0, 3)");
  ASSERT_TRUE(dm->RebuildTovOborot(0, 0, true));
  // Batches 1 and 2 both belong to model 7 on account 0, so 5 + 3 must merge into one opening row
  // of 8.
  EXPECT_EQ(scalar("SELECT KOL_PLUS FROM TOV_OBOROT WHERE NN = 7 AND DAT = '2000-01-01'").toDouble(), 8);
}

TEST_F(Turnover, APeriodRebuildReplacesItsRowsAndAFailureLeavesTheOldTable) {
  makeFixture();
  ASSERT_TRUE(dm->RebuildTovOborot(0, 0, false));
  // Row count and both totals in one string: duplicated or lost rows change it.
  const QString before = scalar("SELECT COUNT(*) || '/' || SUM(KOL_PLUS) || '/' || SUM(KOL_MINUS) FROM TOV_OBOROT");
  // Days 20 to 40 are already in the table. Adding them again without removing the old rows would
  // raise the totals.
  ASSERT_TRUE(dm->RebuildTovOborot(fromQDate(d0.addDays(20)), fromQDate(d0.addDays(40)), false));
  EXPECT_EQ(scalar("SELECT COUNT(*) || '/' || SUM(KOL_PLUS) || '/' || SUM(KOL_MINUS) FROM TOV_OBOROT"), before);

  dm->DisConnectDB();
  exec("CREATE EXCEPTION E_TEST_OB 'refused'");
  // Model 6 occurs in one receipt only, so the trigger lets other models through and refuses that
  // row. The unchanged digest afterwards shows that the whole rebuild was undone.
  exec("CREATE TRIGGER T_TEST_OB FOR TOV_OBOROT BEFORE INSERT OR UPDATE AS BEGIN "
       "IF (NEW.NN = 6) THEN EXCEPTION E_TEST_OB; END");
  EXPECT_FALSE(dm->RebuildTovOborot(0, 0, false));
  EXPECT_EQ(scalar("SELECT COUNT(*) || '/' || SUM(KOL_PLUS) || '/' || SUM(KOL_MINUS) FROM TOV_OBOROT"), before);
}

TEST_F(Turnover, WritersReplaceTheirOwnColumnAndTheDeleteHonoursOpenBounds) {
  ASSERT_FALSE(dm->UpdateTovOborotPlus(1, 0, 46000, 5));  // no transaction of the caller
  dm->ConnectDB();
  dm->TransW100.start();
  ASSERT_TRUE(dm->UpdateTovOborotPlus(1, 0, 46000, 5));
  ASSERT_TRUE(dm->UpdateTovOborotMinus(1, 0, 46000, 2));
  // Replaces the 2 written just before: the result is 3, not 5, and KOL_PLUS keeps its own 5.
  ASSERT_TRUE(dm->UpdateTovOborotMinus(1, 0, 46000, 3));
  ASSERT_TRUE(dm->UpdateTovOborotPlusV(1, 0, 46001, 1));
  dm->TransW100.commit();
  EXPECT_EQ(scalar("SELECT KOL_PLUS || '/' || KOL_MINUS FROM TOV_OBOROT WHERE DAT = '2025-12-09'"), "5.000000000000000/3.000000000000000");
  ASSERT_TRUE(dm->DeleteTovOborot(46000, 46000));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TOV_OBOROT"), "2");
  // A zero bound is open, so this deletes from 46001 onwards; two zeros empty the table.
  ASSERT_TRUE(dm->DeleteTovOborot(46001, 0));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TOV_OBOROT"), "1");
  ASSERT_TRUE(dm->DeleteTovOborot(0, 0));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TOV_OBOROT"), "0");
  // Only account codes reach the statement.
  fb::Query* q = dm->SelectTovOborotKolOst(46000, "0) OR (1=1");
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->sql().contains("1=1"));
}

TEST(ClassifyABC, SharesOfTheRunningMarkupTotal) {
  // Numbers the models 1, 2, 3 by position and packs each result as model * 10 + class, so 23
  // means model 2 in class 3.
  auto classes = [](std::vector<double> markups) {
    std::vector<TRecStatSale> in;
    int nn = 0;
    for (double m : markups) in.push_back(TRecStatSale::CreateNew(++nn, 0, m, 0));
    std::vector<int> out;
    for (const auto& r : ClassifyABC(in)) out.push_back(r.NN * 10 + r.CodeABC);
    return out;
  };
  EXPECT_EQ(classes({80, 15, 5}), (std::vector<int>{11, 22, 33}));  // exactly 80 % and 95 %
  EXPECT_EQ(classes({50, 46, 4}), (std::vector<int>{11, 23, 33}));  // first above 80 % already above 95 %
  // The running shares are 70, 90 and 100 %. Models 4 and 5, with zero and negative markup, get no
  // entry at all.
  EXPECT_EQ(classes({70, 20, 10, 0, -5}), (std::vector<int>{11, 22, 33}));
  EXPECT_TRUE(classes({}).empty());
}

class StatSale : public test::SqlFixture {};

TEST_F(StatSale, TheRebuildWritesClassesAndClientAveragesOfTheLastMonth) {
  // Fixes today at 10 March 2026, so the month under test runs from 10 February inclusive to 10
  // March exclusive; sales 1 and 7 sit on those two edges.
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
  DocWriter w(db.params);
  // The markup of a line is kol * (czg - cz): for sale 1 that is 4 * (30 - 10) = 80.
  auto sale = [&](int id, const char* dat, int kod, int nn, double kol, double czg, double cz, int f1 = 1) {
    w.run(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_F1, NZ_KOD) VALUES (%1, %1, '%2', %3, %4)")
              .arg(id).arg(dat).arg(f1).arg(kod));
    w.run(QString("INSERT INTO NT (ID, NN, KOL, CZG, CZ) VALUES (%1, %2, %3, %4, %5)").arg(id).arg(nn).arg(kol).arg(czg).arg(cz));
  };
  sale(1, "2026-02-10", 5, 1, 4, 30, 10);   // markup 80
  sale(2, "2026-03-09", 5, 1, 2, 10, 10);   // markup 0, client average (4 + 2) / 2
  sale(3, "2026-02-20", 6, 2, 1, 25, 10);   // 15
  sale(4, "2026-02-21", 6, 3, 1, 15, 10);   // 5
  sale(5, "2026-02-21", 6, 4, 1, 5, 10);    // negative: no class
  sale(6, "2026-02-09", 6, 9, 1, 500, 10);  // before the month
  sale(7, "2026-03-10", 6, 9, 1, 500, 10);  // today
  sale(8, "2026-02-22", 6, 9, 1, 500, 10, 0);  // not posted
  w.commit();
  // A leftover row for model 77. It is absent from the expected map, so the rebuild has to clear
  // old rows.
  ASSERT_TRUE(dm->InsertStatSale({77, 0, 0, 0, 1, 0}));
  ASSERT_TRUE(dm->RebuildStatSale());
  std::map<std::pair<int, int>, std::pair<double, int>> rows;
  fb::Query* q = dm->SelectStatSale();
  ASSERT_NE(q, nullptr);
  for (q->open(); !q->eof(); q->next())
    rows[{q->asInt("NN"), q->asInt("CODE_KL")}] = {q->asDouble("AVG_KOL"), q->asInt("CODE_ABC")};
  q->close();
  // Rows with client 0 carry the class and no average; rows with a client carry the average and
  // class 0. Markups 80, 15 and 5 reach 80, 95 and 100 %, hence classes 1, 2 and 3, while model 4
  // keeps only its client row.
  const std::map<std::pair<int, int>, std::pair<double, int>> want{
      {{1, 0}, {0, 1}}, {{2, 0}, {0, 2}}, {{3, 0}, {0, 3}}, {{1, 5}, {3, 0}},
      {{2, 6}, {1, 0}}, {{3, 6}, {1, 0}}, {{4, 6}, {1, 0}}};
  EXPECT_EQ(rows, want);
}

TEST_F(StatSale, MonitoringEntriesShowStockPriceGroupAndSales) {
  TRecDaysM r;
  r.ID = 3;
  r.CodeT = 8;
  r.NameT = "Молоко";
  r.Kol = 10;
  ASSERT_TRUE(dm->UpdateDaysM(r));
  r.Kol = 12;
  // Same ID again: the entry must be updated to 12, not added a second time, as the count of two
  // rows below confirms.
  ASSERT_TRUE(dm->UpdateDaysM(r));
  r.ID = 4;
  r.CodeT = 99;  // no batches
  ASSERT_TRUE(dm->UpdateDaysM(r));
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_Z_C, BAZA_S) VALUES (1, 8, 5, 3)");
  // An UPDATE that matches no row succeeds silently, so the stock row must exist by now; otherwise
  // only the OST_KOL check would reveal it.
  exec("UPDATE KCC SET KCC_KOL = 7 WHERE KCC_ID = 1");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT) VALUES (1, 1, DATEADD(DAY, -1, CURRENT_DATE))");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (1, 8, 2)");
  // Today's 50 must stay out of SALE_KOL, which is expected to hold just yesterday's 2.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT) VALUES (2, 2, CURRENT_DATE)");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (2, 8, 50)");
  fb::Query* q = dm->SelectDaysM();
  ASSERT_NE(q, nullptr);
  int seen = 0;
  for (q->open(); !q->eof(); q->next(), ++seen) {
    if (q->asInt("ID") == 3) {
      EXPECT_EQ(q->asDouble("KOL"), 12);
      EXPECT_EQ(q->asDouble("OST_KOL"), 7);
      EXPECT_EQ(q->asDouble("ZCEN"), 5);
      EXPECT_EQ(q->asInt("CODE_GR"), 3);
      EXPECT_EQ(q->asDouble("SALE_KOL"), 2);
    } else {
      // Entry 4 has no batches or sales, yet it must still be listed, with nulls rather than
      // zeros.
      EXPECT_TRUE(q->isNull("OST_KOL") && q->isNull("ZCEN") && q->isNull("SALE_KOL"));
    }
  }
  q->close();
  EXPECT_EQ(seen, 2);
  // r still holds entry 4 here, so entry 3 is the one that remains.
  ASSERT_TRUE(dm->DeleteDaysM(r));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DAYSM"), "1");
}

}  // namespace
}  // namespace lmw
