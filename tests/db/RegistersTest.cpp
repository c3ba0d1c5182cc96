// Powers of attorney and reconciliation acts on the embedded engine.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {
namespace {

class Registers : public test::SqlFixture {
 protected:
  // A base record in which the number and the date vary; 150.25 is exact in binary, so the stored
  // sum can be compared without loss.
  TTrustRec rec(int32_t n, TDateTime dat) {
    TTrustRec r;
    r.setN(n);
    r.setDat(dat);
    r.setKodPlat(12);
    r.setNamePlat(QStringLiteral("Покупатель"));
    r.setDocSum(150.25);
    r.setStatus(1);
    r.setComent(QStringLiteral("к оплате"));
    r.setOper(7);
    r.setOrgCode(2);
    return r;
  }
  std::vector<TTrustRec> read(fb::Query* q) {
    std::vector<TTrustRec> out;
    // gtest's ASSERT macros need a function returning void, so a null query is reported here and
    // an empty list is returned.
    EXPECT_NE(q, nullptr);
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) out.push_back(TDataMod::FieldsToTrust(*q));
    q->close();
    return out;
  }
};

TEST_F(Registers, ActsAlwaysGetNewNumbersAndPowersKeepTheirsWithTheTriggerOff) {
  // Both acts ask for number 5, and neither clash nor overwrite follows: each is stored under its
  // own number.
  ASSERT_TRUE(dm->InsertFValid(rec(5, 46000)));
  ASSERT_TRUE(dm->InsertFValid(rec(5, 46000)));
  EXPECT_EQ(scalar("SELECT COUNT(DISTINCT N) FROM FVALID"), "2");

  // With the trigger active, a power of attorney passed with 0 is given a number by the database.
  ASSERT_TRUE(dm->InsertFTrust(rec(0, 46000)));
  EXPECT_NE(scalar("SELECT N FROM FTRUST"), "0");
  dm->DisConnectDB();  // the trigger change is seen by a new attachment
  exec("ALTER TRIGGER FTRUST_NEW INACTIVE");
  ASSERT_TRUE(dm->InsertFTrust(rec(77, 46000)));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FTRUST WHERE N = 77"), "1");

  const auto all = read(dm->SelectFTrust());
  ASSERT_EQ(all.size(), 2u);
  // The row order is not fixed, so the record is picked by its number.
  TTrustRec r = all[0].n() == 77 ? all[0] : all[1];
  EXPECT_EQ(r.NamePlat(), QStringLiteral("Покупатель"));
  EXPECT_DOUBLE_EQ(r.DocSum(), 150.25);
  r.setStatus(2);
  ASSERT_TRUE(dm->UpdateFTrust(r));
  EXPECT_EQ(scalar("SELECT STATUS FROM FTRUST WHERE N = 77"), "2");
  ASSERT_TRUE(dm->DeleteFTrust(77));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FTRUST"), "1");
}

TEST_F(Registers, TheShortJournalKeeps365DaysByTheServersDate) {
  // The 365th day back is still in the journal and the 366th is not; OPER tells which of the two
  // rows was read.
  exec("INSERT INTO FTRUST (DAT, OPER) VALUES (DATEADD(DAY, -365, CURRENT_DATE), 1)");
  exec("INSERT INTO FTRUST (DAT, OPER) VALUES (DATEADD(DAY, -366, CURRENT_DATE), 2)");
  const auto rows = read(dm->SelectFTrustMini());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].oper(), 1);
}

TEST_F(Registers, ActsByPeriodAndTextsCutToTheRecord) {
  ASSERT_TRUE(dm->InsertFValid(rec(0, 45990)));
  ASSERT_TRUE(dm->InsertFValid(rec(0, 46000)));
  // The end of the period is exclusive: the act of day 46000 is left out until the end moves to
  // 46001, and equal bounds give nothing.
  EXPECT_EQ(read(dm->SelectFValid(0, 46000)).size(), 1u);
  EXPECT_EQ(read(dm->SelectFValid(0, 46001)).size(), 2u);
  EXPECT_EQ(read(dm->SelectFValid(46000, 46000)).size(), 0u);
  EXPECT_EQ(read(dm->SelectFValid(45995, 46001)).size(), 1u);

  // Plain SQL stores values wider than the record, which the writer's own fields could not hold.
  exec("UPDATE FVALID SET COMENT = '" + QString(150, QLatin1Char('x')) + "', OPER = 300, NAMEDL = '" +
       QString(40, QLatin1Char('y')) + "'");
  const auto rows = read(dm->SelectFValid(0, 46001));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Coment().size(), 100);
  EXPECT_EQ(rows[0].NameDL().size(), 30);
  // The record keeps one byte: 300 - 256 = 44.
  EXPECT_EQ(rows[0].oper(), 300 & 0xFF);

  TTrustRec missing = rec(9999, 46000);
  EXPECT_TRUE(dm->UpdateFValid(missing));  // nothing to change is no error
  // The update of number 9999 must not have inserted a row either.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FVALID"), "2");
}

}  // namespace
}  // namespace lmw
