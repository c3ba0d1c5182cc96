/*
 * Runs opening stock batches and their quantities through a real database and reads them back as
 * lists, totals and archived copies. A batch is written first with InsertInitBaza, and the id it
 * returns ties the quantity rows of InsertInitKcc to it, one row per account. The readers are then
 * checked against sums small enough to do by hand. The last test moves the stock to the archive
 * tables with DeleteInitBaza and checks that a failed move changes nothing.
 */
#include <gtest/gtest.h>

#include "ColumnFill.h"
#include "support/SqlFixture.h"
#include "db/BazColumns.h"
#include "model/goods/BzElem.h"

using namespace lmw;
using test::filled;
using test::hex;

class OpeningStock : public test::SqlFixture {
 protected:
  Kcc kcc(double kol, double rKol = 0) {
    Kcc k;
    k.setKol(kol);
    k.setR_kol(rKol);
    return k;
  }
  // The table name is spliced into the text because SQL cannot bind an identifier as a parameter,
  // so pass literals only.
  int count(const char* table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
};

TEST_F(OpeningStock, BatchesReadBackAndListPerAccount) {
  Baz b = filled(bazColumns());
  b.setModel(70);
  const int32_t id = dm->InsertInitBaza(b, true);
  EXPECT_EQ(id, 2);
  const int32_t bare = dm->InsertInitBaza(filled(bazColumns()), true);  // no quantity rows
  dm->InsertInitKcc(id, 0, kcc(3, 1), true);
  dm->InsertInitKcc(id, 5, kcc(-1), true);
  // Were a box column NULL in both rows, the SUM would be NULL and not 0, so this also shows that
  // the boxes are written as zeros.
  EXPECT_EQ(scalar("SELECT SUM(INIT_KCC_BOX1 + INIT_KCC_BOX2 + INIT_KCC_BOX3 + INIT_KCC_R_BOX1 + INIT_KCC_R_BOX2 + "
                   "INIT_KCC_R_BOX3) FROM INIT_KCC"),
            "0");
  std::vector<TBzElem> all, perAccount, one;
  dm->SelectInitBaza(all);
  ASSERT_EQ(all.size(), 2u);
  Baz expected = b;
  // The records are compared as bytes, and these two fields come back as zero whatever the written
  // batch held.
  expected.set_vzc(0);
  expected.set_vc(0);
  EXPECT_EQ(hex(all[0].b), hex(expected));
  EXPECT_EQ(all[1].ID, bare);
  dm->SelectInitBazaWithKol(perAccount, -1);
  ASSERT_EQ(perAccount.size(), 2u);  // the bare batch has no row
  // Accounts 0 and 5 add up to 5 and quantities 3 and -1 to 2; adding the two rows keeps the check
  // independent of their order.
  EXPECT_EQ(perAccount[0].Sh + perAccount[1].Sh, 5);
  EXPECT_EQ(perAccount[0].b.kl() + perAccount[1].b.kl(), 2);
  dm->SelectInitBazaWithKol(one, 5);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].b.kl(), -1);
  // -1 takes the accounts together, 3 - 1 = 2, while 0 is a real account with its own 3.
  EXPECT_EQ(dm->GetInitBazaKol(id, -1), 2);
  EXPECT_EQ(dm->GetInitBazaKol(id, 0), 3);
}

TEST_F(OpeningStock, TotalsFilterByBoundPrices) {
  Baz b = filled(bazColumns());
  b.setModel(71);
  b.setZ_c(2.5);
  b.setP_c(4);
  b.setPs(9);
  const int32_t id = dm->InsertInitBaza(b, true);
  dm->InsertInitKcc(id, 1, kcc(10, 2), true);
  dm->InsertInitKcc(id, 2, kcc(1), true);
  // 10 + 1 = 11 units, so the sums are 11 * 2.5 = 27.5 and 11 * 4 = 44; the second quantity, 2,
  // does not enter them.
  const auto all = dm->GetInitBazaSum(71, 9, -1, -1, 0, -1, -1, -1);
  EXPECT_EQ(all.SumKol, 11);
  EXPECT_EQ(all.SumRKol, 2);
  EXPECT_EQ(all.SumZ, 27.5);
  EXPECT_EQ(all.SumU, 44);
  // Account 1 alone, with both prices equal to the batch's, leaves 10; a price of 2.6 on the next
  // line matches no batch and gives 0.
  EXPECT_EQ(dm->GetInitBazaSum(71, -1, -1, 1, 0, 2.5, 4, -1).SumKol, 10);
  EXPECT_EQ(dm->GetInitBazaSum(71, -1, -1, -1, 0, 2.6, -1, -1).SumKol, 0);
  EXPECT_EQ(dm->GetInitBazaSum(72, -1, -1, -1, 0, -1, -1, -1).SumZ, 0);
  // The start values cannot be results, so the call must overwrite both; account 2 holds one unit,
  // hence 2.5 and 4.
  double z = -7, p = -7;
  dm->GetSumInitBaza(2, z, p);
  EXPECT_EQ(z, 2.5);
  EXPECT_EQ(p, 4);
  // The sn column is not changed by this call and keeps b.sn(), while sub_gr on the next line
  // takes the 5.
  dm->UpdateInitBazaLong(QStringLiteral("sn"), 71, 5);
  dm->UpdateInitBazaLong(QStringLiteral("sub_gr"), 71, 5);
  EXPECT_EQ(scalar("SELECT INIT_BAZA_SUB_GR || '/' || INIT_BAZA_SN FROM INIT_BAZA"),
            QStringLiteral("5/%1").arg(b.sn()));
}

TEST_F(OpeningStock, ReplacingKeepsACopyAndFailsWhole) {
  const int32_t a = dm->InsertInitBaza(filled(bazColumns()), true);
  dm->InsertInitKcc(a, 0, kcc(1), true);
  ASSERT_TRUE(dm->DeleteInitBaza());
  EXPECT_EQ(count("INIT_BAZA"), 0);
  EXPECT_EQ(count("INIT_KCC"), 0);  // gone with their batches
  const int32_t b = dm->InsertInitBaza(filled(bazColumns()), true);
  dm->InsertInitKcc(b, 0, kcc(2), true);
  ASSERT_TRUE(dm->DeleteInitBaza());
  // The second call replaced the archived batches, so a is gone from INIT_BAZA_OLD, while the
  // archived quantities pile up.
  EXPECT_EQ(scalar("SELECT LIST(INIT_BAZA_ID) FROM INIT_BAZA_OLD"), QString::number(b));
  EXPECT_EQ(count("INIT_KCC_OLD"), 2);  // both replacements' quantities

  // A step that fails undoes the ones before it: the stock stays.
  const int32_t c = dm->InsertInitBaza(filled(bazColumns()), true);
  dm->InsertInitKcc(c, 0, kcc(3), true);
  exec("ALTER TABLE INIT_KCC_OLD ADD EXTRA INTEGER");  // the copy no longer fits
  EXPECT_FALSE(dm->DeleteInitBaza());
  EXPECT_EQ(count("INIT_BAZA"), 1);
  // The archive still names b, so its replacement was undone together with the rest.
  EXPECT_EQ(scalar("SELECT LIST(INIT_BAZA_ID) FROM INIT_BAZA_OLD"), QString::number(b));
}
