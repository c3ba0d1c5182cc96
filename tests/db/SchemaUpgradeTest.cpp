// The start-up's upgrade of a database that older scripts made: what it
// lacks is added, and goods batches stored twice under one batch key are
// merged before the key becomes unique.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "db/DataMod.h"
#include "platform/fb/Error.h"

using namespace lmw;

namespace {

class SchemaUpgrade : public test::SqlFixture {
 protected:
  // What the start-up does on every database.
  void upgrade() {
    TDataMod m;
    m.TestFormatSQL();
    EXPECT_EQ(m.errorCount(), 0) << m.lastError().toStdString();
    m.DisConnectDB();
  }
  // A batch with the key columns the posting matches on.
  void batch(int id, int model, const char* price, int sek) {
    exec(QString("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_PS, BAZA_Z_C, BAZA_P_C, BAZA_DAT_R, BAZA_CBUT, "
                 "BAZA_DT_PR, BAZA_SEK, BAZA_OPT, BAZA_OPT2, BAZA_OPT3, BAZA_OPT4, BAZA_ORG_CODE, BAZA_SIZE_CODE, "
                 "BAZA_COLOR_CODE, BAZA_LX, BAZA_LY, BAZA_LZ, BAZA_NAME) VALUES (%1, %2, 1001, 5, %3, '2024-03-05', 0, "
                 "'2024-03-05', %4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Партия %1')")
             .arg(id)
             .arg(model)
             .arg(price)
             .arg(sek));
  }
  void stock(int id, int h, const char* kol, const char* rKol = "0") {
    exec(QString("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (%1, %2, %3, %4) "
                 "MATCHING (KCC_ID, KCC_H)")
             .arg(id)
             .arg(h)
             .arg(kol, rKol));
  }
};

TEST_F(SchemaUpgrade, BatchesStoredTwiceUnderOneKeyAreMergedAndTheKeyBecomesUnique) {
  exec("DROP INDEX UNQ_BAZA_KEY");
  batch(10, 5001, "12.5", 0);
  batch(11, 5001, "12.5", 0);  // twin of 10
  batch(12, 5001, "12.5", 3);  // another section: a batch of its own
  batch(13, 5001, "12.5", 0);  // third twin, the newest
  batch(20, 5002, "7", 0);
  stock(10, 0, "4");
  stock(10, 1, "2", "1");
  stock(11, 1, "3");
  stock(12, 1, "8");
  stock(13, 2, "-1");
  stock(20, 1, "6");

  upgrade();

  EXPECT_EQ(scalar("SELECT LIST(BAZA_ID, ',') FROM (SELECT BAZA_ID FROM BAZA ORDER BY BAZA_ID)"), "12,13,20");
  EXPECT_EQ(scalar("SELECT BAZA_NAME FROM BAZA WHERE BAZA_ID = 13"), "Партия 13");
  // The newest twin holds what all three held, account by account.
  EXPECT_EQ(scalar("SELECT LIST(KCC_H || '=' || CAST(KCC_KOL AS INTEGER) || '/' || CAST(KCC_R_KOL AS INTEGER), ' ') "
                   "FROM (SELECT * FROM KCC WHERE KCC_ID = 13 ORDER BY KCC_H)"),
            "0=4/0 1=5/1 2=-1/0");
  EXPECT_EQ(scalar("SELECT SUM(KCC_KOL) FROM KCC WHERE KCC_ID = 12"), "8.000000");
  EXPECT_EQ(scalar("SELECT SUM(KCC_KOL) FROM KCC WHERE KCC_ID = 20"), "6.000000");
  EXPECT_EQ(scalar("SELECT RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UNQ_BAZA_KEY'"), "1");

  // From now on a second batch with the key is refused; one that differs in
  // a single key column is not.
  EXPECT_THROW(batch(30, 5002, "7", 0), fb::Error);
  batch(31, 5002, "7.000001", 0);
  upgrade();  // again: nothing more to do
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "4");
}

TEST_F(SchemaUpgrade, ADatabaseWithoutTheOpeningStockCopiesGetsThemAndReplacingTheStockWorks) {
  exec("DROP TABLE INIT_BAZA_OLD");
  exec("DROP TABLE INIT_KCC_OLD");
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL, INIT_BAZA_NAME) VALUES (5, 1012, 'Товар')");
  exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (5, 1, 3)");
  {
    TDataMod before;
    EXPECT_FALSE(before.DeleteInitBaza());  // what the old database gave
    before.DisConnectDB();
  }
  upgrade();
  TDataMod m;
  EXPECT_TRUE(m.DeleteInitBaza()) << m.lastError().toStdString();
  m.DisConnectDB();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA"), "0");
  EXPECT_EQ(scalar("SELECT INIT_BAZA_NAME FROM INIT_BAZA_OLD WHERE INIT_BAZA_ID = 5"), "Товар");
  EXPECT_EQ(scalar("SELECT INIT_KCC_KOL FROM INIT_KCC_OLD WHERE INIT_KCC_ID = 5 AND INIT_KCC_H = 1"), "3.000000");
}

}  // namespace
