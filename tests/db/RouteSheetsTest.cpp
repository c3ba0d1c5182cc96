// The route-sheet archive and the quantity-correction protocol on the
// embedded engine.
#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "db/journals/ModelLists.h"
#include "model/journals/RecordsJournal.h"
#include "model/reports/RepItogList.h"

namespace lmw {
namespace {

// Drives the data module through dm on an embedded SQL engine and checks the outcome twice:
// through the module's own reads, and through raw SQL run by scalar(), which doesn't depend on the
// module's mapping code. The helpers build records and drain queries into vectors, so the tests
// compare plain values. Where a write has to fail halfway, exec() first plants a trigger that
// raises an exception, or drops a generator. Row counts are absolute, so a test needs its tables
// empty when it starts. The closing test calls SysSaleProc directly and needs no database.
class RouteSheets : public test::SqlFixture {
 protected:
  TRecPath sheet(int32_t fcode, TDateTime dat) {
    TRecPath r;
    r.setFlagDel(true);  // never stored as deleted
    r.setDat(dat);
    r.setFCode(fcode);
    r.setCodeCar(7);
    r.setSum(1234.5);
    r.setSumVol(2.5f);
    r.setOper(3);
    r.setCarNum(QStringLiteral("А123ВС"));
    r.setNkItems(1, 101);
    // Slots 1, 2 and 250 hold positive numbers and must be stored, while the negative one in slot
    // 3 must be skipped. That is why the tests expect three rows in PATHARH_NKL, although four
    // slots are set.
    r.setNkItems(2, 205);
    r.setNkItems(250, 999);
    r.setNkItems(3, -5);
    return r;
  }
  std::vector<TRecPath> listed(TDateTime b, TDateTime e, int32_t fcode) {
    std::vector<TRecPath> out;
    fb::Query* q = dm->SelectPathArh(b, e, fcode);
    // ASSERT_NE can't be used here because it expands to a bare return, which a function returning
    // a vector doesn't allow. Hence the expectation followed by an explicit exit on null.
    EXPECT_NE(q, nullptr);
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) out.push_back(TDataMod::FieldsToPathArh(*q));
    q->close();
    return out;
  }
};

TEST_F(RouteSheets, ASheetKeepsItsInvoicesThroughAnEditAndLeavesNoneWhenDeleted) {
  ASSERT_TRUE(dm->InsertPathArh(sheet(2, 46000)));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH_NKL"), "3");
  EXPECT_EQ(scalar("SELECT FLAGDEL FROM PATHARH"), "0");

  auto rows = listed(45999, 46001, 2);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].CarNum(), QStringLiteral("А123ВС"));
  EXPECT_DOUBLE_EQ(rows[0].Sum(), 1234.5);
  EXPECT_FLOAT_EQ(rows[0].SumVol(), 2.5f);
  EXPECT_EQ(rows[0].oper(), 3);
  // Listing fills the sheet's own fields but leaves the invoice slots at zero; the numbers come
  // separately from SelectPathArhItems, looked up by Ind.
  EXPECT_EQ(rows[0].NkItems(1), 0);
  EXPECT_TRUE(listed(45999, 46001, 0).empty());  // another branch's archive
  // The period is compared with its time part: a sheet dated 46000 lies before 46000.5 and drops
  // out.
  EXPECT_TRUE(listed(46000.5, 46001, 2).empty());

  QString st;
  ASSERT_TRUE(dm->SelectPathArhItems(rows[0].Ind(), st));
  // The string ends with a separator, so a plain split would give an empty last element. Sorting
  // then makes the check independent of the order in which the rows come back.
  QStringList got = st.split(';', Qt::SkipEmptyParts);
  got.sort();
  EXPECT_EQ(got, (QStringList{"101", "205", "999"}));
  EXPECT_TRUE(st.endsWith(';'));

  // This copy came from the listing, so its invoice slots are empty. UpdatePathArh must therefore
  // leave the stored invoice rows alone; rewriting them from the record would wipe all three.
  TRecPath edited = rows[0];
  edited.setCarNum(QStringLiteral("В777"));
  ASSERT_TRUE(dm->UpdatePathArh(edited));
  EXPECT_EQ(scalar("SELECT CARNUM FROM PATHARH"), "В777");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH_NKL"), "3");

  ASSERT_TRUE(dm->DeletePathArh(rows[0].Ind()));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH_NKL"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH"), "0");
}

TEST_F(RouteSheets, AFailedInvoiceRowStoresNoSheetAtAll) {
  exec("CREATE EXCEPTION E_TEST_NKL 'refused'");
  // Only 205 is refused, while 101 and 999 would pass. The sheet and its invoices must therefore
  // share one transaction, or a partial sheet would remain.
  exec("CREATE TRIGGER T_TEST_NKL FOR PATHARH_NKL BEFORE INSERT AS BEGIN "
       "IF (NEW.NKL_N = 205) THEN EXCEPTION E_TEST_NKL; END");
  EXPECT_FALSE(dm->InsertPathArh(sheet(0, 46000)));
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH_NKL"), "0");
}

TEST_F(RouteSheets, WithoutAGeneratorNothingIsStored) {
  exec("DROP GENERATOR PATHARH_GEN");
  EXPECT_FALSE(dm->InsertPathArh(sheet(0, 46000)));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH"), "0");
}

class EditCounts : public test::SqlFixture {
 protected:
  TRecEditCountSQL corr(int32_t doc, int32_t gr, const QString& name = QStringLiteral("Товар")) {
    TRecEditCountSQL r;
    r.D = 46000;
    r.DocNom = doc;
    r.Code1 = 11;
    r.Gr = gr;
    r.NN = 500 + doc;
    r.Name = name;
    r.Kol = 1.5;
    r.Cen = 10.25;
    r.EditD = 46000.5;
    return r;
  }
  // Opens and closes the query but doesn't delete it. Works for both forms of SelectFProtEdC,
  // since the rows map to the same record.
  std::vector<TRecEditCountSQL> read(fb::Query* q) {
    std::vector<TRecEditCountSQL> out;
    EXPECT_NE(q, nullptr);
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) out.push_back(TDataMod::FieldsToRecEditCount(*q));
    q->close();
    return out;
  }
};

TEST_F(EditCounts, JoinedWithPickersEachZoneGivesARowAndGroupsAreMatchedWhole) {
  // The name is 130 letters long and must come back as 120. The letter is Cyrillic, two bytes in
  // UTF-8, so the cut has to count characters and not bytes.
  ASSERT_TRUE(dm->InsertFProtEdC(corr(1, 3, QString(130, QChar(0x42F)))));
  ASSERT_TRUE(dm->InsertFProtEdC(corr(2, 15)));
  // Groups 1 and 13 are traps for substring matching against "3;15": 1 occurs inside 15, and 13
  // contains a 3.
  ASSERT_TRUE(dm->InsertFProtEdC(corr(3, 1)));
  ASSERT_TRUE(dm->InsertFProtEdC(corr(4, 13)));
  ASSERT_TRUE(dm->InsertFProtEdC(corr(5, 3)));  // no picker
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE) VALUES (1, 1, 41)");
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE) VALUES (1, 2, 42)");
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE) VALUES (2, 1, 43)");
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE) VALUES (3, 1, 44)");
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE) VALUES (4, 1, 45)");
  // The row exists, but a zero NABCODE counts as having no picker.
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE) VALUES (5, 1, 0)");

  const auto plain = read(dm->SelectFProtEdC(46000, 46001));
  ASSERT_EQ(plain.size(), 5u);
  for (const auto& r : plain) {
    if (r.DocNom == 1) {
      EXPECT_EQ(r.Name.size(), 120);
    }
  }

  // A null group list means no group filter, yet it still selects the joined form. Both forms give
  // five rows here for different reasons, so the checks below look at the documents themselves.
  const auto all = read(dm->SelectFProtEdC(46000, 46001, QString()));
  EXPECT_EQ(all.size(), 5u);  // 1 twice, 2, 3, 4; not 5
  int doc1 = 0;
  for (const auto& r : all) {
    EXPECT_NE(r.DocNom, 5);
    if (r.DocNom == 1) {
      ++doc1;
      // In the joined form Code1 carries the picker's code in place of the 11 that corr() stored.
      EXPECT_TRUE(r.Code1 == 41 || r.Code1 == 42);
    }
  }
  EXPECT_EQ(doc1, 2);

  const auto some = read(dm->SelectFProtEdC(46000, 46001, QStringLiteral("3;15")));
  std::vector<int32_t> docs;
  for (const auto& r : some) docs.push_back(r.DocNom);
  std::sort(docs.begin(), docs.end());
  // Document 1 matches by group 3 and appears once per picker; document 2 matches by group 15.
  EXPECT_EQ(docs, (std::vector<int32_t>{1, 1, 2}));
  EXPECT_EQ(dm->SelectFProtEdC(46000, 46001, QStringLiteral("3;15"))->sql().contains("3;15"), false);
}

class ModelLists : public test::SqlFixture {};

TEST_F(ModelLists, FlagsAreRowsAndListsStandInTextOrder) {
  EXPECT_FALSE(dm->TestActTov(20));
  // A sentinel: when the model has no row, TestControlBox must return false and leave the output
  // argument untouched.
  double box = 7;
  EXPECT_FALSE(dm->TestControlBox(20, box));
  EXPECT_EQ(box, 7);
  EXPECT_EQ(dm->TestBonusProc(20), 0);
  EXPECT_EQ(dm->GetBoxType(20), 0);

  ASSERT_TRUE(dm->UpdateActTov(20));
  // Repeating the call must succeed without adding a second row, hence the count of two after
  // three calls.
  ASSERT_TRUE(dm->UpdateActTov(20));
  ASSERT_TRUE(dm->UpdateActTov(100));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIST_ACT_TOV"), "2");
  EXPECT_TRUE(dm->TestActTov(20));
  // Models are compared as text, so "100" comes before "20".
  EXPECT_EQ(dm->SelectActTov(), (QStringList{"100", "20"}));
  ASSERT_TRUE(dm->DeleteActTov(20));
  EXPECT_FALSE(dm->TestActTov(20));

  ASSERT_TRUE(dm->UpdateControlBox(20, 12));
  ASSERT_TRUE(dm->UpdateControlBox(20, 24));
  EXPECT_TRUE(dm->TestControlBox(20, box));
  EXPECT_EQ(box, 24);
  EXPECT_EQ(dm->SelectControlBox().at("20"), 24);
  ASSERT_TRUE(dm->UpdateBonusProc(5, 3.5));
  EXPECT_EQ(dm->TestBonusProc(5), 3.5);
  ASSERT_TRUE(dm->UpdateAkc(9));
  ASSERT_TRUE(dm->UpdateBonusBox(9));
  EXPECT_TRUE(dm->TestAkc(9) && dm->TestBonusBox(9));
  ASSERT_TRUE(dm->UpdateBoxType(5, 4));
  ASSERT_TRUE(dm->UpdateBoxType(5, 6));
  EXPECT_EQ(dm->GetBoxType(5), 6);
}

TEST_F(ModelLists, NamedListsTakeCatalogueNamesAndSkipModelsWithoutOne) {
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_NAME) VALUES (1, 5, 'Чай__  ')");
  // Repeats the same model and name, which must collapse into one entry. The trailing underscores
  // and spaces are stripped from the displayed name.
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_NAME) VALUES (2, 5, 'Чай__  ')");
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_NAME) VALUES (3, 5, 'Кофе')");
  ASSERT_TRUE(dm->UpdateActTov(5));
  ASSERT_TRUE(dm->UpdateActTov(6));  // no catalogue row
  EXPECT_EQ(dm->SelectActTovWithName(), (QStringList{"Кофе   [ 5 ]", "Чай   [ 5 ]"}));
}

TEST_F(ModelLists, TheScaleIsRewrittenWholeOrNotAtAll) {
  ASSERT_TRUE(dm->ReplaceSysSale({{1000, 3}, {5000, 5}}));
  exec("CREATE EXCEPTION E_TEST_SALE 'refused'");
  exec("CREATE TRIGGER T_TEST_SALE FOR SYS_SALE BEFORE INSERT AS BEGIN "
       "IF (NEW.PROC < 0) THEN EXCEPTION E_TEST_SALE; END");
  // The first step is acceptable and the second is refused, so by then the old scale may already
  // be deleted. Both changes must roll back, leaving the steps 1000 and 5000.
  EXPECT_FALSE(dm->ReplaceSysSale({{2000, 4}, {3000, -1}}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SYS_SALE"), "2");
  const auto steps = dm->LoadSysSale();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].DocSum, 1000);

  // An attachment reading while the rewrite is under way sees the old scale.
  fb::Connection other;
  other.open(db.params);
  // Declared between the connection and the query, so that leaving the scope destroys the query
  // first, then the transaction, then the connection. It is still in scope during the rewrite
  // below, which has to succeed regardless.
  fb::Transaction t(other, fb::TransOptions::read());
  fb::Query q(other, &t);
  q.setSql("SELECT COUNT(*) AS C FROM SYS_SALE");
  q.open();
  EXPECT_EQ(q.asInt("C"), 2);
  q.close();
  ASSERT_TRUE(dm->ReplaceSysSale({{2000, 4}}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SYS_SALE"), "1");
}

TEST(SysSaleRule, TheHighestThresholdStrictlyBelowTheSumApplies) {
  const std::vector<TSysSaleStep> scale{{1000, 3}, {5000, 5}, {10000, 7}};
  struct Case {
    double sum, proc;
  } cases[] = {{0, 0}, {1000, 0}, {1000.01, 3}, {5000, 3}, {7000, 5}, {10000, 5}, {20000, 7}};
  for (const Case& c : cases) EXPECT_EQ(SysSaleProc(scale, c.sum), c.proc) << c.sum;
  EXPECT_EQ(SysSaleProc({}, 5000), 0);
}

}  // namespace
}  // namespace lmw
