// What the representatives' clients bought, against their plans.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "base/messages/MessageBox.h"
#include "db/TableRecords.h"

using namespace lmw;

namespace {

// Builds buyers, assignments and invoices with plain SQL, then checks the sums computed by dm. The
// cluster sum is tested in steps: step 1 gives the buyer codes, step 2 the group codes, and both
// texts feed steps 3 and 4. The reads share Trans20, which stays open between calls.
class FactSums : public test::SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    // The single steps do not connect by themselves, so the connection must exist before the first
    // one.
    dm->ConnectDB();
  }
  void TearDown() override {
    // The steps return with Trans20 still active, so the open series of reads is ended here.
    if (dm->Trans20.active()) dm->Trans20.commit();
  }
  // Each buyer gets ten credit days, which the debt test relies on for SUM_NKL_RD.
  void klient(int kod, int gr) {
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD, KLIENT_DAYONCRED) "
                        "VALUES (2, %1, %2, 10)")
             .arg(kod)
             .arg(gr));
  }
  // The day selects the kind of assignment: 0 (30.12.1899) is for debts, 1 (31.12.1899) for sales.
  // The code may be that of a buyer or of a group.
  void assign(int code, int day, const char* dir) {
    exec(QStringLiteral("INSERT INTO WORK_TP (CODE_KL, DAT, STATUS, DIR_NAME) VALUES (%1, DATEADD(DAY, %2, "
                        "DATE '1899-12-30'), 0, '%3')")
             .arg(code)
             .arg(day)
             .arg(QLatin1String(dir)));
  }
  // Used for both NZ_ID and NZ_N, so the first invoice of a test can be addressed as NZ_N = 1.
  int nextId = 1;
  // An invoice with one line a group.
  void invoice(int kod, const char* date, int f1, std::vector<std::tuple<int, double, double, double>> lines) {
    // Each tuple holds group, quantity, price and cost, in that order. An f1 of 1 marks the
    // invoice as posted; 0 keeps it out of the sums.
    const int id = nextId++;
    exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_F1) VALUES (%1, %1, 1, %2, '%3', %4)")
             .arg(id)
             .arg(kod)
             .arg(QLatin1String(date))
             .arg(f1));
    for (auto [s, kol, czg, cz] : lines)
      exec(QStringLiteral("INSERT INTO NT (ID, S, KOL, CZG, CZ, KMP2) VALUES (%1, %2, %3, %4, %5, 0.5)")
               .arg(id)
               .arg(s)
               .arg(kol)
               .arg(czg)
               .arg(cz));
  }
  // April 1 is the excluded end of the period: an invoice of that very day does not count for
  // March.
  const TDateTime mar = fromQDate(QDate(2024, 3, 1)), apr = fromQDate(QDate(2024, 4, 1));
};

TEST_F(FactSums, CodeTextsOfBuyersAndClusterGroups) {
  klient(1500, 40);
  klient(1501, 40);
  klient(1502, 41);
  assign(40, 1, "tp1");
  assign(1500, 1, "tp1");  // also by its group: listed once
  assign(1502, 0, "tp1");  // for debts only
  QString st = dm->SelectFactSumClasterTP_step1(QStringLiteral("tp1"));
  // The text ";1500;1501;" loses its outer separators before the split, which would otherwise give
  // empty entries. Sorting follows because the order of the codes is not promised.
  QStringList codes = st.mid(1).chopped(1).split(';');
  codes.sort();
  EXPECT_TRUE(st.startsWith(';') && st.endsWith(';'));
  EXPECT_EQ(codes, (QStringList{"1500", "1501"}));
  // No buyers gives a lone separator, not an empty text, and steps 3 and 4 must accept it as an
  // empty list.
  EXPECT_EQ(dm->SelectFactSumClasterTP_step1(QStringLiteral("nobody")), ";");
  dm->Trans20.commit();  // a series of reads ends, the next sees new rows
  // Only rows of type 19 under parent 7 count, so the third row, of type 18, must not bring in
  // 300.
  exec("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_PARENT_KOD) VALUES (1, 19, 1, 101, 7)");
  exec("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_PARENT_KOD) VALUES (2, 19, 2, 205, 7)");
  exec("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_PARENT_KOD) VALUES (3, 18, 3, 300, 7)");
  st = dm->SelectFactSumClasterTP_step2(7);
  EXPECT_TRUE(st == ";101;205;" || st == ";205;101;") << st.toStdString();
  EXPECT_EQ(dm->SelectFactSumClasterTP_step2(8), ";");
  EXPECT_TRUE(dm->Trans20.active());
}

TEST_F(FactSums, ClusterSumsMarginAndBuyersAbove200) {
  klient(1500, 40);
  klient(1501, 40);
  klient(1502, 40);
  invoice(1500, "2024-03-03", 1, {{101, 2, 100, 80}});              // exactly 200: not active
  invoice(1501, "2024-03-04", 1, {{101, 1, 200.01, 150}});          // active
  invoice(1502, "2024-03-05", 1, {{205, 1, 150, 100}, {300, 1, 1000, 1}});  // 150 in the cluster
  invoice(1502, "2024-03-06", 0, {{205, 1, 900, 1}});               // not posted
  invoice(1502, "2024-04-01", 1, {{205, 1, 900, 1}});               // next month
  const QString kl = ";1500;1501;1502;", gr = ";101;205;";
  double delta = -1;
  // 2 * 100 + 200.01 + 150 = 550.01; group 300, the unposted invoice and the April one stay out.
  EXPECT_NEAR(dm->SelectFactSumClasterTP_step3(mar, apr, kl, gr, delta), 550.01, 1e-6);
  // The margin subtracts quantity times cost: 2 * 80, 150 and 100, which leaves 140.01.
  EXPECT_NEAR(delta, 550.01 - 160 - 150 - 100, 1e-6);
  // The limit of 200 is exclusive and applies to sales within the given groups: buyer 1500 has
  // exactly 200, and 1502 has only 150 there despite 1000 more in group 300.
  EXPECT_EQ(dm->SelectFactSumClasterTP_step4(mar, apr, kl, gr), 1);
  EXPECT_EQ(dm->SelectFactSumClasterTP_step4(mar, apr, ";", gr), 0);
  EXPECT_EQ(dm->SelectFactSumClasterTP_step3(mar, apr, ";", gr, delta), 0);
  // An empty list must also overwrite the output, which still held 140.01 from the call above.
  EXPECT_EQ(delta, 0);
  EXPECT_EQ(dm->SelectFactSumClasterTP_step3(mar, apr, kl, ";", delta), 0);
}

TEST_F(FactSums, ARepresentativeWithThreeThousandBuyersGetsWhatAPlainLoopGives) {
  // 3,000 buyers assigned one by one, a group of 20 more assigned whole, and
  // buyers of nobody's; every seventh buys.
  exec("CREATE TABLE DIGITS (D INTEGER)");
  // Four copies of the ten digits joined together produce the numbers below, so thousands of rows
  // need only one statement per table.
  for (int d = 0; d < 10; ++d) exec(QStringLiteral("INSERT INTO DIGITS VALUES (%1)").arg(d));
  // Gives 2000 to 5019: codes below 5000 belong to group 50, the last twenty to group 60.
  const QString numbers = QStringLiteral(
      "(SELECT 2000 + a.D * 1000 + b.D * 100 + c.D * 10 + e.D AS I FROM DIGITS a, DIGITS b, DIGITS c, DIGITS e "
      "WHERE 2000 + a.D * 1000 + b.D * 100 + c.D * 10 + e.D < 5020) n");
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD) SELECT 2, n.I, IIF(n.I >= 5000, 60, 50) FROM " +
       numbers);
  // 1899-12-31 is day 1, the same sales assignment that assign(60, 1, ...) makes for the whole
  // group.
  exec("INSERT INTO WORK_TP (CODE_KL, DAT, STATUS, DIR_NAME) SELECT n.I, '1899-12-31', 0, 'tp2' FROM " + numbers +
       " WHERE n.I < 5000");
  assign(60, 1, "tp2");
  klient(9000, 70);
  // Invoice numbers equal the buyer codes 2000, 2007 and so on up to 5017, which makes 432
  // invoices.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_F1) SELECT n.I, n.I, 1, n.I, '2024-03-10', 1 FROM " +
       numbers + " WHERE MOD(n.I - 2000, 7) = 0");
  exec("INSERT INTO NT (ID, S, KOL, CZG, CZ, KMP2) SELECT n.I, 101, 2, MOD(n.I, 300) + 0.25, 1, 0.5 FROM " + numbers +
       " WHERE MOD(n.I - 2000, 7) = 0");
  // Moves past the codes just used as invoice numbers, so the next invoice cannot collide with
  // them.
  nextId = 10000;
  invoice(9000, "2024-03-10", 1, {{101, 1, 5000, 1}});  // nobody's buyer
  double want = 0, wantGrav = 0, wantCost = 0;
  // Repeats the SQL formulas in plain code. For i = 2000 the price is 200 + 0.25, so two pieces
  // add 400.5 to the sum, 1 to the KMP2 total and 2 to the cost.
  for (int i = 2000; i < 5020; i += 7) {
    want += 2 * ((i % 300) + 0.25);
    wantGrav += 2 * 0.5;
    wantCost += 2;
  }
  exec("INSERT INTO LIST (LIST_ID, LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_PARENT_KOD) VALUES (1, 19, 1, 101, 7)");
  EXPECT_NEAR(dm->SelectFactSumClasterTP(mar, apr, QStringLiteral("tp2"), 7), want, 1e-6);
  double grav = -1, delta = -1;
  // Takes no cluster, yet must give the same sum, since the assigned buyers bought only from group
  // 101.
  EXPECT_NEAR(dm->SelectFactSumTPPlus(mar, apr, QStringLiteral("tp2"), grav, delta), want, 1e-6);
  EXPECT_NEAR(grav, wantGrav, 1e-6);
  EXPECT_NEAR(delta, want - wantCost, 1e-6);
  EXPECT_EQ(dm->SelectFactSumTPPlus(mar, apr, QStringLiteral("nobody"), grav, delta), 0);
  EXPECT_EQ(grav, 0);
  EXPECT_EQ(delta, 0);
}

TEST_F(FactSums, HandheldOrderSalesPlanRowAndErrorsInABox) {
  klient(1500, 40);
  invoice(1500, "2024-03-03", 1, {});
  // These invoices have no lines; the total under test is read from DOCS_CZG.
  exec("UPDATE NZ SET DOCS_CZG = 120 WHERE NZ_N = 1");
  invoice(1500, "2024-03-03", 0, {});
  exec("UPDATE NZ SET DOCS_CZG = 999 WHERE NZ_N = 2");
  // The representative is found by the code in brackets, ignoring case: (TP1) and (tp1) match,
  // (tp12) does not.
  exec("INSERT INTO FLOGPPC (FLOGPPC_DT, FLOGPPC_KLNAME, FLOGPPC_DOCNOM) VALUES ('2024-03-03 10:00', 'Ромашка (TP1)', 1)");
  exec("INSERT INTO FLOGPPC (FLOGPPC_DT, FLOGPPC_KLNAME, FLOGPPC_DOCNOM) VALUES ('2024-03-03 10:00', 'Ромашка (tp1)', 2)");
  exec("INSERT INTO FLOGPPC (FLOGPPC_DT, FLOGPPC_KLNAME, FLOGPPC_DOCNOM) VALUES ('2024-03-03 10:00', 'Ромашка (tp12)', 1)");
  exec("INSERT INTO PLFAK (STCODE, CODE, PLANSUM) VALUES ('tp1_03', 1001, 5000)");
  // Invoice 1 gives 120. Invoice 2 is also logged for tp1 but is not posted, so its 999 stays out.
  EXPECT_DOUBLE_EQ(dm->SelectFactSumTP(mar, apr, QStringLiteral("tp1")), 120);
  EXPECT_DOUBLE_EQ(dm->SelectFactSumTP(mar, apr, QStringLiteral("tp3")), 0);
  const TRecPF pf = dm->SelectPlanFaktTrans20(QStringLiteral("tp1_03"), 1001);
  EXPECT_EQ(pf.StCode, "tp1_03");
  EXPECT_DOUBLE_EQ(pf.PlanSum, 5000);
  // A missing plan row comes back as a record with zero, not as an error.
  EXPECT_EQ(dm->SelectPlanFaktTrans20(QStringLiteral("tp1_03"), 1002).PlanSum, 0);

  ScopedRecordingPresenter box;
  TDataMod notConnected;  // the steps do not connect: starting Trans20 fails
  // The failure returns the same ";" as a representative without buyers; only the message box
  // tells the two apart.
  EXPECT_EQ(notConnected.SelectFactSumClasterTP_step1(QStringLiteral("tp1")), ";");
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].caption, "Сообщение");
  EXPECT_FALSE(box.rec.journal[0].text.isEmpty());
  double grav = 0, delta = 0;
  EXPECT_EQ(notConnected.SelectFactSumTPPlus(mar, apr, QStringLiteral("tp1"), grav, delta), 0);
  EXPECT_EQ(box.rec.journal.size(), 1);  // swallowed without a box
}

TEST_F(FactSums, DebtFiguresOfTheDebtClientsAtTheDayAndAtTheMonthStart) {
  klient(1500, 40);
  assign(1500, 0, "tp1");
  assign(40, 0, "tp1");  // the buyer again through its group: two rows
  assign(1500, 1, "tp1");  // a sales assignment is no debt assignment
  exec("INSERT INTO INIT_DOLG (INIT_DOLG_ID, INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID, INIT_DOLG_SUM_R) "
       "VALUES (1, 1500, 1000, 30)");
  invoice(1500, "2024-02-20", 1, {});
  exec("UPDATE NZ SET DOCS_CZG = 100 WHERE NZ_N = 1");
  invoice(1500, "2024-03-12", 1, {});
  exec("UPDATE NZ SET DOCS_CZG = 50 WHERE NZ_N = 2");
  invoice(1500, "2024-03-15", 1, {});  // the day itself: not before it
  exec("UPDATE NZ SET DOCS_CZG = 7 WHERE NZ_N = 3");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM) "
       "VALUES (1, '2024-03-02', 1500, 1, 40)");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM) "
       "VALUES (2, '2024-03-02', 1500, 1500, 999)");
  // The time part must not count: if 0.7 were kept, the invoice of the 15th would come before the
  // limit and add its 7.
  fb::Query* q = dm->SelectAllDolgTP(fromQDate(QDate(2024, 3, 15)) + 0.7);
  ASSERT_NE(q, nullptr);
  int rows = 0;
  for (q->open(); !q->eof(); q->next()) {
    ++rows;
    EXPECT_DOUBLE_EQ(q->asDouble("SUM_INIT"), 30);
    // 100 from February plus 50 from March 12.
    EXPECT_DOUBLE_EQ(q->asDouble("SUM_NKL"), 150);
    // The figure at the month start holds only what came before March 1.
    EXPECT_DOUBLE_EQ(q->asDouble("SUM_NKL_1"), 100);
    EXPECT_DOUBLE_EQ(q->asDouble("SUM_NKL_RD"), 50);  // ten credit days: from 06.03
    EXPECT_TRUE(q->isNull("SUM_PRH"));
    // The second payment has the same code in BALANS_KODI and BALANS_KODP, and its 999 is not
    // counted.
    EXPECT_DOUBLE_EQ(q->asDouble("SUM_MONEY"), 40);
    // The payment of March 2 falls after the month start, and with nothing to sum the column is
    // NULL, not 0.
    EXPECT_TRUE(q->isNull("SUM_MONEY_1"));
  }
  q->close();
  // The two debt assignments give a row each with the same figures; the sales assignment adds
  // none.
  EXPECT_EQ(rows, 2);
}

}  // namespace
