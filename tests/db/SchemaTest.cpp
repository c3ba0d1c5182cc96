/*
 * Checks a database built by the creation scripts: its tables and the rules that live in triggers,
 * defaults, keys and stored procedures. Most tests change rows with plain SQL and read the effect
 * back with scalar(), so no application code stands between them and the schema. The last two
 * drive SchemaRunner, whose run() performs one step, tells success by its result and leaves its
 * messages in memo().
 */
#include "db/Schema.h"

#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "platform/fb/Error.h"

using namespace lmw;

class Schema : public test::SqlFixture {
 protected:
  bool fromScripts() const override { return true; }
};

TEST_F(Schema, NewDatabaseHasTheTablesOfBothGroups) {
  EXPECT_EQ(scalar("SELECT VERNUM FROM TAB_VERSION"), "2");
  // With the two copies of the opening stock, the five tables of the hub and
  // With the two copies of the opening stock, the five tables of the hub and
  // handheld intake, the sales-force tables, the trade and exchange tables and
  // the journals' lists and turnover, the marking codes, the serial register and the direct-orders tables.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"), "142");
  // Ten checks, two columns in five tables. The message after << names the table and column, as
  // the failing line alone would not.
  for (const char* col : {"DOCS_CEN", "DOCS_CZG"})
    for (const char* t : {"PZ", "AZ", "NZ", "VZ", "NZ_ARH"})
      EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND "
                               "RDB$FIELD_NAME = '%2'")
                           .arg(t, col)),
                "1")
          << t << " " << col;
  // Firebird pads its system names with blanks, hence the trim.
  EXPECT_EQ(scalar("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE").trimmed(), "WIN1251");
}

TEST_F(Schema, DuplicateDocumentNumberGetsTheNextAboveTheHighest) {
  exec("INSERT INTO NZ (NZ_ID, NZ_N) VALUES (1, 10)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N) VALUES (2, 4)");
  // Number 4 is taken, so the row gets the highest number plus one, 10 + 1 = 11, and not the free
  // 5.
  exec("INSERT INTO NZ (NZ_ID, NZ_N) VALUES (3, 4)");
  EXPECT_EQ(scalar("SELECT NZ_N FROM NZ WHERE NZ_ID = 3"), "11");
  exec("INSERT INTO AZ (PZ_ID, PZ_N) VALUES (1, 5)");
  exec("INSERT INTO AZ (PZ_ID, PZ_N) VALUES (2, 5)");
  EXPECT_EQ(scalar("SELECT PZ_N FROM AZ WHERE PZ_ID = 2"), "6");
}

TEST_F(Schema, BatchesGetTheirAccountZeroRowAndDeleteOnlyWhenEmpty) {
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL) VALUES (1, 100)");
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL) VALUES (2, 200)");
  // Storing the batch created this row; the test never inserted it. That is why the next statement
  // for account 0 has to be UPDATE OR INSERT.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KCC WHERE KCC_ID = 1 AND KCC_H = 0 AND KCC_KOL = 0"), "1");
  exec("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL) VALUES (2, 0, -1) MATCHING (KCC_ID, KCC_H)");
  // Batch 2 now holds -1 and +1, which add up to 0. DEL_BAZA must still keep it, so being empty is
  // judged by account and not by the total.
  exec("INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL) VALUES (2, 1, 1)");
  exec("EXECUTE PROCEDURE DEL_BAZA(1)");
  exec("EXECUTE PROCEDURE DEL_BAZA(2)");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KCC WHERE KCC_ID = 1"), "0");
}

TEST_F(Schema, ClientChangesMoveTheVersionAndGroupsWithMembersStay) {
  const QString v0 = scalar("SELECT VER_KLIENT_NUM FROM VER_KLIENT");
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (3, 5, 'Группа')");
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_GRKOD) VALUES (2, 1, 5)");
  const QString v1 = scalar("SELECT VER_KLIENT_NUM FROM VER_KLIENT");
  EXPECT_NE(v0, v1);
  // With a client still in the group the procedure leaves it in place and raises no error. Once
  // the client's group code is 0, the same call deletes it.
  exec("EXECUTE PROCEDURE DEL_GROUP(5)");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_TYPE_ID = 3"), "1");
  exec("UPDATE KLIENT SET KLIENT_GRKOD = 0 WHERE KLIENT_TYPE_ID = 2");
  EXPECT_NE(scalar("SELECT VER_KLIENT_NUM FROM VER_KLIENT"), v1);
  exec("EXECUTE PROCEDURE DEL_GROUP(5)");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_TYPE_ID = 3"), "0");
}

TEST_F(Schema, JournalTriggersDefaultsAndKeys) {
  // The given 500 is not kept: the rows are numbered by the table, so the highest N is 2.
  exec("INSERT INTO FTRUST (N) VALUES (500)");
  exec("INSERT INTO FTRUST (N) VALUES (500)");
  EXPECT_EQ(scalar("SELECT MAX(N) FROM FTRUST"), "2");
  exec("INSERT INTO OPER_TAB (NAME, KOD) VALUES ('Иванов', 1)");
  EXPECT_EQ(scalar("SELECT RGT FROM OPER_TAB"), QString(201, '1'));
  exec("INSERT INTO OLD_DOLG (DAT, CODE, DOLG_SUM) VALUES ('2024-03-05', 7, 1)");
  // Only the sum differs, so the key must consist of date and client code.
  EXPECT_THROW(exec("INSERT INTO OLD_DOLG (DAT, CODE, DOLG_SUM) VALUES ('2024-03-05', 7, 2)"), fb::Error);
  exec("INSERT INTO PATHARH (ID) VALUES (1)");
  exec("INSERT INTO PATHARH_NKL (ID, NKL_N) VALUES (1, 77)");
  // The child row follows its parent both ways: the new ID is passed on, and the deletion below
  // removes it.
  exec("UPDATE PATHARH SET ID = 2");
  EXPECT_EQ(scalar("SELECT ID FROM PATHARH_NKL"), "2");
  exec("DELETE FROM PATHARH");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH_NKL"), "0");
}

TEST_F(Schema, StepsRunOnceAndReportInTheMemo) {
  SchemaRunner r(db.params);
  EXPECT_TRUE(r.run(SchemaStep::NewStep));
  EXPECT_EQ(r.memo(), (QStringList{"Старт ...", "Завершено."}));
  // The current creation step already made the trigger and the totals.
  EXPECT_FALSE(r.run(SchemaStep::AddProcDelBaza));
  EXPECT_EQ(r.memo().first(), "Старт ...");
  EXPECT_NE(r.memo().last(), "Завершено.");
  EXPECT_FALSE(r.run(SchemaStep::AddSumStep));
  // The failed steps before it must not keep the same runner from completing a later one.
  EXPECT_TRUE(r.run(SchemaStep::NewStepEgais)) << r.memo().join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_EGAIS_OUT'"), "1");
}

TEST_F(Schema, ClientCodeGeneratorsStartClearOfLowCodesAndAreOnlyRaised) {
  // GEN_ID with step 0 reads the generator without moving it. The checks below use step 1, which
  // moves it, so they show the code the next client would get.
  EXPECT_EQ(scalar("SELECT GEN_ID(K2_GEN, 0) FROM RDB$DATABASE"), "1000");
  EXPECT_EQ(scalar("SELECT GEN_ID(BAZA_GEN, 0) FROM RDB$DATABASE"), "1");
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD) VALUES (2, 1041)");
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD) VALUES (4, 9)");  // below its generator
  SchemaRunner r(db.params);
  ASSERT_TRUE(r.run(SchemaStep::SetGenKl)) << r.memo().join('\n').toStdString();
  // The highest stored code is 1041, so the next is 1042. The generators of types 3 and 4 stay at
  // 100: type 4 has only code 9, and lowering the generator to it would hand out low codes.
  EXPECT_EQ(scalar("SELECT GEN_ID(K2_GEN, 1) FROM RDB$DATABASE"), "1042");
  EXPECT_EQ(scalar("SELECT GEN_ID(K3_GEN, 1) FROM RDB$DATABASE"), "101");
  EXPECT_EQ(scalar("SELECT GEN_ID(K4_GEN, 1) FROM RDB$DATABASE"), "101");
  // The step must leave no helper procedures behind.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME STARTING WITH 'K2_SET'"), "0");
}
