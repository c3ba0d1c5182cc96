// The defects journal: ids, marks of a document's records, the report sums
// by goods group and the buyer's last earlier sale.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "model/journals/RecordsJournal.h"
#include "model/docs/TrustElem.h"

using namespace lmw;

namespace {

const TDateTime kMar10 = 45361;  // 10.03.2024

class Rejects : public test::SqlFixture {
 protected:
  // An ind of -1 asks UpdateReject for a new id; another value names the row to write.
  TRecReject rec(int32_t ind, int32_t docNom, int32_t docT, int32_t kl, int32_t model, int32_t gr, double kol,
                 double zcen, double rcen) {
    TRecReject r;
    r.setInd(ind);
    r.setDocDat(kMar10);
    r.setDocNom(docNom);
    r.setDocT(docT);
    r.setKlCode(kl);
    r.setModel(model);
    r.setGr(gr);
    r.setKol(kol);
    r.setZCen(zcen);
    r.setRCen(rcen);
    r.setName("Печенье овсяное");
    r.setStDL("Иванова");
    r.setStatus(1);
    return r;
  }
  // Sums of the one day of kMar10 by goods group, as cost and sale totals. The map makes the
  // comparison independent of row order, and a null query gives an empty map after the failure is
  // recorded.
  std::map<int, std::pair<double, double>> grSums(const QString& bo) {
    std::map<int, std::pair<double, double>> out;
    fb::Query* q = dm->SelectRejectGrSum(kMar10, kMar10 + 1, bo);
    EXPECT_NE(q, nullptr);
    if (!q) return out;
    for (q->open(); !q->eof(); q->next())
      out[q->asInt("GR")] = {q->asDouble("ZS"), q->asDouble("RS")};
    q->close();
    return out;
  }
};

TEST_F(Rejects, NewAndExistingIdsAndDocumentMarks) {
  const int32_t a = dm->UpdateReject(rec(-1, 50, 0, 7, 100, 3, 2, 10, 15));
  const int32_t b = dm->UpdateReject(rec(-1, 50, 1, 7, 100, 3, 1, 10, 15));  // a transfer with the same number
  // The first id given out is above 1, and the next save takes the one right after it.
  EXPECT_GT(a, 1);
  EXPECT_EQ(b, a + 1);
  TRecReject again = rec(a, 50, 0, 7, 100, 3, 4, 10, 15);
  EXPECT_EQ(dm->UpdateReject(again), a);
  // Still two rows: the quantity 2 of the first was replaced by 4, and 4 + 1 = 5.
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || SUM(KOL) FROM REJECT"), "2 5.000000");

  EXPECT_TRUE(dm->TestReject(50, 0));
  // The document's records are only marked: the row stays in the table with FLAGDEL 1, and
  // TestReject no longer finds it.
  dm->DelDocReject(50, 0);
  EXPECT_FALSE(dm->TestReject(50, 0));
  EXPECT_TRUE(dm->TestReject(50, 1));  // told apart by the kind
  EXPECT_EQ(scalar(QString("SELECT FLAGDEL FROM REJECT WHERE ID = %1").arg(a)), "1");

  fb::Query* q = dm->SelectReject(kMar10, kMar10 + 1);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  // False tells the reader that the query has no last-sale columns, so LastDat stays 0;
  // SelectRejectPlus is read with true.
  const TRecReject r = TDataMod::FieldsToReject(*q, false);
  q->next();
  EXPECT_TRUE(q->eof());  // the deleted one is not read
  q->close();
  EXPECT_EQ(r.Ind(), b);
  EXPECT_EQ(r.DocT(), 1);
  EXPECT_EQ(r.Name(), "Печенье овсяное");
  EXPECT_EQ(r.StDL(), "Иванова");
  EXPECT_EQ(r.Status(), 1);
  EXPECT_EQ(r.LastDat(), 0);

  // Unlike the mark above, this removes the row itself; the one that remains is the marked record
  // a.
  dm->DeleteReject(b);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT"), "1");
}

TEST_F(Rejects, AFailedSaveIsReportedNotGivenAnId) {
  // A quantity the database refuses: the row is not stored.
  exec("ALTER TABLE REJECT ADD CONSTRAINT CHK_REJ CHECK (KOL < 1000)");
  // A refused write returns 0 even though the record came with an id of its own, 15, so the caller
  // must not take the id it passed as proof of a save.
  EXPECT_EQ(dm->UpdateReject(rec(15, 1, 0, 7, 100, 3, 5000, 1, 1)), 0);
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT"), "0");
  // Without the generator no new id can be drawn, and the result is -1, which tells this failure
  // from a refused write.
  exec("DROP GENERATOR REJECT_GEN");
  EXPECT_EQ(dm->UpdateReject(rec(-1, 1, 0, 7, 100, 3, 1, 1, 1)), -1);
}

TEST_F(Rejects, LastEarlierPositiveSaleAndSellByPeriod) {
  // Posted sales of model 100 to buyer 7: a positive one on 01.03, a
  // return on 05.03, and one after the record's date.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_F1, NZ_DAT) VALUES (1, 1, 1, 7, 1, '2024-03-01')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_F1, NZ_DAT) VALUES (2, 2, 1, 7, 1, '2024-03-05')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_F1, NZ_DAT) VALUES (3, 3, 1, 7, 1, '2024-03-20')");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (1, 100, 3)");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (2, 100, -1)");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (3, 100, 2)");
  // Two batches of one model carry different values; the joined report must still give one row per
  // record, and it shows 45.
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_SNAC2_6) VALUES (1, 100, 30)");
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_SNAC2_6) VALUES (2, 100, 45)");
  dm->UpdateReject(rec(-1, 9, 0, 7, 100, 3, 1, 1, 1));
  dm->UpdateReject(rec(-1, 9, 0, 8, 100, 3, 1, 1, 1));  // a buyer who never bought it
  fb::Query* q = dm->SelectRejectPlus(kMar10, kMar10 + 1);
  ASSERT_NE(q, nullptr);
  std::map<int, TRecReject> byKl;
  for (q->open(); !q->eof(); q->next()) {
    const TRecReject r = TDataMod::FieldsToReject(*q, true);
    // Keyed by buyer, since the order of the rows is not part of the check.
    byKl[r.KlCode()] = r;
  }
  q->close();
  ASSERT_EQ(byKl.size(), 2u);
  EXPECT_EQ(byKl[7].LastDat(), 45352);  // 01.03.2024
  EXPECT_EQ(byKl[7].NormD(), 45);
  // A buyer without an earlier sale keeps his row in the report, with a zero date.
  EXPECT_EQ(byKl[8].LastDat(), 0);
}

TEST_F(Rejects, GroupSumsByBranchTag) {
  exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (11, 3, 'Север')");
  exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (12, 3, 'Без тега')");
  // Buyers 7 and 8 belong to groups 11 and 12, and only group 11 gets a tag below. The report
  // therefore has to go from the record's buyer to his group and on to the tag.
  exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) VALUES (7, 2, 11, 'А')");
  exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) VALUES (8, 2, 12, 'Б')");
  dm->UpdateKlTag(1, 11, "Филиал 1");
  dm->UpdateReject(rec(-1, 1, 0, 7, 100, 3, 2, 10, 15));
  dm->UpdateReject(rec(-1, 2, 0, 8, 100, 3, 1, 4, 5));
  dm->UpdateReject(rec(-1, 3, 0, 8, 101, 4, 1, 1, 2));
  TRecReject gone = rec(-1, 4, 0, 7, 100, 3, 100, 1, 1);
  // Left in by mistake, this record would add 100 to both sums of group 3.
  gone.setFlagDel(true);
  dm->UpdateReject(gone);
  const auto all = grSums("(все)");
  // Group 3: 2 * 10 + 1 * 4 = 24 and 2 * 15 + 1 * 5 = 35. Group 4 has the single record of model
  // 101.
  EXPECT_EQ(all, (std::map<int, std::pair<double, double>>{{3, {24, 35}}, {4, {1, 2}}}));
  const auto branch = grSums("Филиал 1");
  // Buyer 7 alone is left: 2 * 10 = 20 and 2 * 15 = 30.
  EXPECT_EQ(branch, (std::map<int, std::pair<double, double>>{{3, {20, 30}}}));
}

TEST_F(Rejects, EmployeesAreUpserted) {
  TRecDL dl;
  dl.Code = 3;
  dl.Name = "Петров";
  dm->UpdateFileDL2(dl);
  dl.Name = "Петров П.";
  // The same Code with a new name must change the row, so one row is read back below.
  dm->UpdateFileDL2(dl);
  fb::Query* q = dm->SelectFileDL2();
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  EXPECT_EQ(q->asText("NAME"), "Петров П.");
  q->next();
  EXPECT_TRUE(q->eof());
  q->close();
}

}  // namespace
