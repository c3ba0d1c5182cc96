// The journal, payment and whole-table header queries over small fixture
// rows on the embedded engine.
#include <gtest/gtest.h>

#include <set>

#include "support/SqlFixture.h"
#include "store/records/RecordsDocs.h"

namespace lmw {
namespace {

class Journals : public test::SqlFixture {
 protected:
  void nz(int id, int n, int f1, int f2, const char* dat, int kod = 1, int org = 0) {
    exec(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_F2, NZ_DAT, NZ_KOD, NZ_ORG_CODE) VALUES (%1, %2, %3, %4, '%5', %6, %7)")
             .arg(id).arg(n).arg(f1).arg(f2).arg(dat).arg(kod).arg(org));
  }
  // The column values of every row, keyed by the given integer column.
  std::map<int, QString> rows(fb::Query* q, const char* key, const char* col) {
    // Opens and closes the query itself, so it must be given unopened. Rows with the same key
    // overwrite each other, which means that the size of the map counts distinct keys and not
    // rows.
    std::map<int, QString> m;
    EXPECT_NE(q, nullptr);
    if (!q) return m;
    for (q->open(); !q->eof(); q->next()) m[q->asInt(key)] = q->isNull(col) ? QString("NULL") : q->asText(col);
    q->close();
    return m;
  }
  std::set<int> numbers(fb::Query* q, const char* key = "NZ_N") {
    std::set<int> s;
    for (const auto& [k, v] : rows(q, key, key)) s.insert(k);
    return s;
  }
  const TDateTime jan1 = fromQDate(QDate(2026, 1, 1)), feb1 = fromQDate(QDate(2026, 2, 1));
};

TEST_F(Journals, JournalsListCompleteDocumentsPostedOrNot) {
  // Document 1 qualifies with only the second flag set. Document 2 lacks that flag, document 3 has
  // number 0, document 4 lies before the period, and document 5 belongs to organisation 2.
  nz(1, 1, 0, 1, "2026-01-10");
  nz(2, 2, 1, 0, "2026-01-10");
  nz(3, 0, 1, 1, "2026-01-10");
  nz(4, 4, 1, 1, "2025-06-01");
  nz(5, 5, 1, 1, "2026-01-11", 1, 2);
  // 1000 selects documents of every organisation here, both 0 and 2, while 2 in the third call
  // keeps document 5 alone. A start date of 0 lets in the document of 2025 too.
  EXPECT_EQ(numbers(dm->SelectRepNklSumForMag(jan1, feb1, 1000)), (std::set<int>{1, 5}));
  EXPECT_EQ(numbers(dm->SelectRepNklSumForMag(0, feb1, 1000)), (std::set<int>{1, 4, 5}));
  EXPECT_EQ(numbers(dm->SelectRepNklSumForMag(jan1, feb1, 2)), (std::set<int>{5}));
  EXPECT_EQ(numbers(dm->SelectRepNklSumForMagWithMark(jan1, feb1, 1000)), (std::set<int>{1, 5}));

  // The mapper reads the full header column set.
  fb::Query* q = dm->SelectRepNklSumForMag(jan1, feb1, 2);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  EXPECT_EQ(TDataMod::FieldsToZagNkl(*q).n(), 5);
  q->close();

  exec("INSERT INTO BLOCK_DOC (DOCNOM, FLAG_WORK) VALUES (5, 1)");
  // Document 1 is in the period as well but has no BLOCK_DOC row, so it is not listed.
  EXPECT_EQ(rows(dm->SelectRepNklSumForMagViro(jan1, feb1), "NZ_N", "FLAG_WORK"), (std::map<int, QString>{{5, "1"}}));

  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_PTIME) VALUES (1, 1, 0, 1, '2026-01-10', '2026-03-05')");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_PTIME) VALUES (2, 2, 1, 0, '2026-01-10', '2026-03-05')");
  EXPECT_EQ(numbers(dm->SelectRepPrhSumForMag(jan1, feb1, 1000), "PZ_N"), (std::set<int>{1}));
  EXPECT_EQ(numbers(dm->SelectRepPrhSumForMagWithMark(jan1, feb1, 1000), "PZ_N"), (std::set<int>{1}));
  // This selection goes by PZ_PTIME and not by the document date: document 1 is dated January, is
  // found in March and is missing from the January period. Document 2 lacks the second flag and
  // stays out.
  EXPECT_EQ(numbers(dm->SelectRepPrhPayDat(fromQDate(QDate(2026, 3, 1)), fromQDate(QDate(2026, 4, 1))), "PZ_N"),
            (std::set<int>{1}));
  EXPECT_TRUE(numbers(dm->SelectRepPrhPayDat(jan1, feb1), "PZ_N").empty());
}

TEST_F(Journals, MarksOfManyLinesAreCutNotFatal) {
  nz(1, 1, 1, 1, "2026-01-10");
  // 30 marks of four digits make 120 characters even without separators, more than the 100 that
  // are kept. The order of the marks is not fixed, so the check uses the "10" they all begin with.
  for (int i = 0; i < 30; ++i) exec(QString("INSERT INTO NT (ID, NN, KOL, ART3) VALUES (1, %1, 1, %2)").arg(i).arg(1000 + i));
  nz(2, 2, 1, 1, "2026-01-10");
  exec("INSERT INTO NT (ID, NN, KOL, ART3) VALUES (2, 1, 1, 7)");
  exec("INSERT INTO NT (ID, NN, KOL, ART3) VALUES (2, 2, 1, 7)");
  const auto marks = rows(dm->SelectRepNklSumForMagWithMark(jan1, feb1, 1000), "NZ_N", "MARK");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks.at(1).size(), 100);
  EXPECT_TRUE(marks.at(1).startsWith("10"));
  // Both lines of this document carry mark 7, and it is listed once.
  EXPECT_EQ(marks.at(2), "7");
}

TEST_F(Journals, PaymentsCountOnlyTheInvoicesOwnClient) {
  nz(1, 5, 1, 1, "2026-01-10", 1);
  nz(2, 6, 1, 1, "2026-01-10", 1);
  nz(3, -1, 1, 1, "2026-01-10", 1);
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DNOM, BALANS_KODI, BALANS_SUM) VALUES (1, 5, 1, 30)");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DNOM, BALANS_KODI, BALANS_SUM) VALUES (2, 5, 1, 12.5)");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_DNOM, BALANS_KODI, BALANS_SUM) VALUES (3, 5, 2, 100)");
  // The payment of 100 names the same document but client 2, so document 5 gets 30 + 12.5 = 42.5.
  // A document without payments gives 0 here, and the one numbered -1 is left out.
  const auto sort = rows(dm->SelectRepNklSumSortWithPlata(feb1), "NZ_N", "PLATA");
  ASSERT_EQ(sort.size(), 2u);
  EXPECT_DOUBLE_EQ(sort.at(5).toDouble(), 42.5);
  EXPECT_DOUBLE_EQ(sort.at(6).toDouble(), 0);
  EXPECT_NE(sort.at(6), "NULL");
  // Unlike the selection above, this one gives NULL for a document without payments, so a caller
  // has to test for it before using the value.
  const auto dolg = rows(dm->SelectRepNklSumWithDolg(0, 0), "NZ_N", "PLATA");
  EXPECT_EQ(dolg.size(), 3u);  // no test of the number
  EXPECT_EQ(dolg.at(6), "NULL");
  EXPECT_DOUBLE_EQ(dolg.at(5).toDouble(), 42.5);

  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_K_P, DOCS_CZ) VALUES (1, 1, 1, 1, '2026-01-10', 9, 10)");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_K_P, DOCS_CZ) VALUES (2, 2, 1, 1, '2026-01-11', 9, 5)");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_K_P, DOCS_CZ) VALUES (3, 3, 0, 1, '2026-01-11', 9, 99)");
  // The two documents with both flags set add up to 10 + 5 = 15 for supplier code 9. The third has
  // its first flag at 0, and its 99 must not be counted.
  EXPECT_DOUBLE_EQ(rows(dm->SelectRepPrhSumOnly(feb1), "PZ_K_P", "DOCS_CZ").at(9).toDouble(), 15);
}

TEST_F(Journals, WholeTableReadsByNumberListsAndSets) {
  nz(1, 7, 0, 0, "2026-01-10");
  nz(2, 17, 1, 1, "2026-01-10");
  nz(3, 70, 1, 1, "2026-01-10");
  nz(4, 5, 0, 0, "2026-01-10");
  nz(5, 9, 1, 1, "2026-03-10");
  // The numbers 7, 17 and 70 share a digit, so a search for the bare digit would find all three.
  // Only the whole entry between semicolons may match.
  EXPECT_EQ(numbers(dm->SelectRepNklAll(";7;")), (std::set<int>{7}));
  EXPECT_EQ(numbers(dm->SelectRepNklAll(";7;70;")), (std::set<int>{7, 70}));
  // An entry that is not a number matches nothing. It must not end the SQL literal and turn the
  // condition into one that is true for every row.
  EXPECT_TRUE(numbers(dm->SelectRepNklAll(";x') OR (1=1;")).empty());
  EXPECT_EQ(numbers(dm->SelectRepNklAll()).size(), 5u);
  // With a period given, documents 7 and 5 drop out because their flags are 0, although their
  // dates fit. Document 9 is dated March.
  EXPECT_EQ(numbers(dm->SelectRepNklAll(jan1, feb1)), (std::set<int>{17, 70}));

  exec("INSERT INTO NT (ID, NN, KOL) VALUES (4, 11, 1)");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (5, 12, 1)");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (5, 13, 1)");
  exec("INSERT INTO BOX_TYPE (MODEL, CODE_TYPE) VALUES (12, 3)");
  fb::Query* q = dm->SelectRepNklFullSet({5, 9});
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(q->sql().contains("(5,9)"));
  EXPECT_EQ(rows(q, "NN", "NZ_N"), (std::map<int, QString>{{11, "5"}, {12, "9"}, {13, "9"}}));
  // Lines whose goods have no BOX_TYPE row stay in the result with NULL instead of disappearing.
  EXPECT_EQ(rows(dm->SelectRepNklFullSet2({5, 9}), "NN", "CODE_TYPE"),
            (std::map<int, QString>{{11, "NULL"}, {12, "3"}, {13, "NULL"}}));
  // An empty set gives a null pointer and not a query without rows, so callers must check the
  // result before opening it.
  EXPECT_EQ(dm->SelectRepNklFullSet({}), nullptr);

  // Both documents get the number, but 7 has its flags at 0 and is therefore not listed.
  exec("UPDATE NZ SET NZ_DOP_SF_N = 44 WHERE NZ_N IN (17, 7)");
  EXPECT_EQ(rows(dm->SelectRepNklListSF(), "NZ_N", "NZ_DOP_SF_N"), (std::map<int, QString>{{17, "44"}}));
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT) VALUES (1, 1, 0, 1, '2026-01-10')");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT) VALUES (2, 2, 0, 0, '2026-01-10')");
  // Without a period the flags are not tested and both documents come back. With a period,
  // document 2 is dropped for its zero flags, while document 1 needs only the second one.
  EXPECT_EQ(numbers(dm->SelectRepPrhAllNoBuf(), "PZ_N"), (std::set<int>{1, 2}));
  EXPECT_EQ(numbers(dm->SelectRepPrhAll(jan1, feb1), "PZ_N"), (std::set<int>{1}));
  EXPECT_EQ(numbers(dm->SelectRepPrhAllNoBuf(jan1, feb1), "PZ_N"), (std::set<int>{1}));
}

}  // namespace
}  // namespace lmw
