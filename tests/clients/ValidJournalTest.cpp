/*
 * Runs the acts journal in both storage modes, files and SQL, and checks what a user would see in
 * its grid. The tests mostly follow one path: build acts, Add them, set the filter period, Load
 * the matching rows into StGList, then act on rows by their index in that list. Add writes to the
 * store without a check of the grid, so a Load comes before the first look at the rows. Deletion
 * is the operation where the two modes differ, and it has separate tests for each.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "ClientsFixture.h"
#include "ClientsSqlFixture.h"
#include "base/text/CodePage.h"
#include "base/NumberText.h"
#include "clients/ValidJournal.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// The year is fixed at 2024, so the day and month alone decide whether an act falls into a test's
// period. The buyer's name comes from the client directory, which the fixture must have filled
// before the call.
TTrustRec act(int d, int m, int32_t kodPlat, double sum, int32_t kodDL = 1, int32_t status = 0) {
  TTrustRec r = TValidJournal::NewAct();
  r.setDat(fromQDate(QDate(2024, m, d)));
  r.setKodPlat(kodPlat);
  r.setNamePlat(KlientDir().NameKS(kodPlat));
  r.setDocSum(sum);
  r.setKodDL(kodDL);
  r.setStatus(status);
  return r;
}

// Sets the two bounds and leaves the other filter fields as they were. The rows change only at the
// next Load, and an act dated exactly `to` stays out.
void periodOf(TValidJournal& j, QDate from, QDate to) {
  j.Filter.from = fromQDate(from);
  j.Filter.to = fromQDate(to);
}

// Acts of January to March 2024; the journal period ends on 01.03 (exclusive).
void fillAndFilter(TValidJournal& j) {
  // The acts go in out of date order, 20.02 before 10.02, so that the row checks below prove
  // sorting and not mere storage order.
  ASSERT_TRUE(j.Add(act(5, 1, 1001, 100, 1, 0)));
  ASSERT_TRUE(j.Add(act(20, 2, 1002, 200, 2, 2)));
  ASSERT_TRUE(j.Add(act(10, 2, 1001, 300, 2, 1)));
  ASSERT_TRUE(j.Add(act(1, 3, 1001, 400, 1, 0)));  // on the end date: not shown
  EXPECT_FALSE(j.Add(act(6, 1, 1001, 0)));         // a sum of 0 is not stored
  periodOf(j, QDate(2024, 1, 1), QDate(2024, 3, 1));
  j.Load();
  ASSERT_EQ(j.StGList.size(), 3u);
  EXPECT_EQ(j.CellText(0, 3).trimmed(), "100.00");  // two decimals, whole sums too
  EXPECT_EQ(j.CellText(1, 3).trimmed(), "300.00");  // by date
  EXPECT_EQ(j.Find("300.00", -1, true, false), 1);  // the search text holds the sum so too
  // Traced on the three acts of the period: representative 2 has the sums 200 and 300; item 2
  // finds the 200 and item 3 the 300, because item and stored status are numbered differently;
  // item 1 finds the 100. Buyer 1001 has two acts. The last case joins representative 1 with item
  // 3, which no act meets together, so the conditions must be combined with "and".
  struct Case {
    int32_t dl;
    int statusItem;
    int32_t kl;
    size_t rows;
  } cases[] = {{2, 0, -1, 2}, {-1, 2, -1, 1}, {-1, 3, -1, 1}, {-1, 1, -1, 1}, {-1, 0, 1001, 2}, {1, 3, -1, 0}};
  for (const Case& c : cases) {
    j.Filter.kodDL = c.dl;
    j.Filter.statusItem = c.statusItem;
    j.Filter.selKl = c.kl;
    j.Load();
    EXPECT_EQ(j.StGList.size(), c.rows) << c.dl << " " << c.statusItem << " " << c.kl;
  }
  // -1 means no restriction in both fields.
  j.Filter.kodDL = j.Filter.selKl = -1;
  j.Filter.statusItem = 2;  // "подписан"
  j.Load();
  ASSERT_EQ(j.StGList.size(), 1u);
  EXPECT_EQ(j.StGList[0].bl.Status(), 2);
  // The reset clears the period as well, so it has to be set again before the load.
  j.Filter = {};
  periodOf(j, QDate(2024, 1, 1), QDate(2024, 3, 1));
  j.Descending = true;
  j.Load();
  // Newest first puts the act of 20.02 on top, and a newly added act is then looked for at row 0.
  EXPECT_EQ(j.StGList[0].bl.DocSum(), 200);
  EXPECT_EQ(j.RowAfterAdd(), 0);
  j.Descending = false;
  // Sort reorders the rows already loaded, with no new Load. The order is then 100, 300, 200, and
  // the last row of buyer 1001 is the second.
  j.Sort();
  EXPECT_EQ(j.StGList[0].bl.DocSum(), 100);
  EXPECT_EQ(j.LastRowOf(1001), 1);
}

// A derived class gives the file mode tests a suite name of their own while the fixture's setup
// stays the same.
class ValidFile : public KlientDirFile {};
using ValidSql = KlientDirSqlLoaded;

}  // namespace

TEST(ValidRules, PeriodStatusesAndOperatorCodes) {
  // The period ends on the first day of the next month. From the 10th on it starts two months
  // back, before that three: 10.03 gives 01.01, while 09.03 gives 01.12 of the year before. The
  // December case checks that the end rolls into the next year.
  EXPECT_EQ(ValidPeriod(QDate(2024, 3, 10)), std::make_pair(QDate(2024, 1, 1), QDate(2024, 4, 1)));
  EXPECT_EQ(ValidPeriod(QDate(2024, 3, 9)), std::make_pair(QDate(2023, 12, 1), QDate(2024, 4, 1)));
  EXPECT_EQ(ValidPeriod(QDate(2024, 12, 31)), std::make_pair(QDate(2024, 10, 1), QDate(2025, 1, 1)));
  // The index is the position in the filter's list and the value is the stored status, with -1 for
  // no filter. Positions 2 and 3 are swapped against the statuses 2 and 1.
  const int32_t want[] = {-1, 0, 2, 1, 3, 4};
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(ValidFilterStatus(i), want[i]) << i;
  EXPECT_EQ(ValidStatusText(3), "не подписан (долг погашен)");
  // A status outside the known ones gets the same text as status 0.
  EXPECT_EQ(ValidStatusText(17), "выдан");
  EXPECT_EQ(ValidOperCode(255), 255);
  EXPECT_EQ(ValidOperCode(256), 0);  // never another operator's code
  EXPECT_EQ(ValidOperCode(-3), 0);
}

TEST_F(ValidFile, ActsAreFilteredByPeriodRepresentativeStatusAndBuyer) {
  TValidJournal j;
  fillAndFilter(j);
  // The hidden record 0 of a new file: acts are numbered from 1.
  TypedFile<TTrustRec> f(fileTable().valid);
  f.open();
  // Four acts plus the hidden record. The act with a sum of 0 was refused before it reached the
  // file.
  ASSERT_EQ(f.count(), 5);
  EXPECT_EQ(f.read(0).n(), -1);
  EXPECT_EQ(f.read(1).n(), 1);
}

TEST_F(ValidSql, ActsAreFilteredAsInFileMode) {
  TValidJournal j;
  fillAndFilter(j);
  // DISTINCT makes this a check of the numbers too: two acts sharing one would give 3.
  EXPECT_EQ(scalar("SELECT COUNT(DISTINCT N) FROM FVALID"), "4");  // the generator numbers them
}

TEST_F(ValidFile, DeleteMarksAndASecondDeleteRestores) {
  TValidJournal j;
  ASSERT_TRUE(j.Add(act(5, 2, 1001, 100)));
  ASSERT_TRUE(j.Add(act(6, 2, 1002, 50)));
  periodOf(j, QDate(2024, 1, 1), QDate(2024, 3, 1));
  j.Load();
  ASSERT_EQ(j.StGList.size(), 2u);
  // In file mode the row stays in the grid under its index, which is what lets the next call with
  // the same index undo the deletion.
  EXPECT_EQ(j.Delete(0), TValidJournal::DelResult::Deleted);
  EXPECT_EQ(j.CellText(0, 0), "Удал.");
  EXPECT_EQ(j.CellText(1, 0), "2");
  EXPECT_EQ(j.Delete(0), TValidJournal::DelResult::Restored);
  EXPECT_EQ(j.CellText(0, 0), "1");
  EXPECT_EQ(j.Delete(0), TValidJournal::DelResult::Deleted);
  j.Load();
  ASSERT_EQ(j.StGList.size(), 1u);  // gone on the next load
  EXPECT_EQ(j.StGList[0].bl.KodPlat(), 1002);
}

TEST_F(ValidFile, AnOldFilesFirstActIsNotDeleted) {
  {
    TypedFile<TTrustRec> f(fileTable().valid);
    f.rewrite();
    TTrustRec r = act(5, 2, 1001, 100);
    // Written past the journal, so that a real act sits at record 0 with number 0, where a file
    // made by Add has its hidden record.
    r.setN(0);
    f.append(r);
  }
  TValidJournal j;
  periodOf(j, QDate(2024, 1, 1), QDate(2024, 3, 1));
  j.Load();
  ASSERT_EQ(j.StGList.size(), 1u);
  EXPECT_EQ(j.Delete(0), TValidJournal::DelResult::Refused);
  // The second load reads the store again and shows that the refusal left no deletion mark behind.
  j.Load();
  EXPECT_EQ(j.StGList.size(), 1u);
}

TEST_F(ValidSql, DeleteRemovesTheRow) {
  TValidJournal j;
  ASSERT_TRUE(j.Add(act(5, 2, 1001, 100)));
  periodOf(j, QDate(2024, 1, 1), QDate(2024, 3, 1));
  j.Load();
  ASSERT_EQ(j.StGList.size(), 1u);
  // In SQL the row leaves the table and the grid at once, so there is nothing left to restore.
  EXPECT_EQ(j.Delete(0), TValidJournal::DelResult::Removed);
  EXPECT_TRUE(j.StGList.empty());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FVALID"), "0");
}

TEST_F(ValidFile, EditsStatusesCopiesAndMultiplies) {
  // Must be set before Add, which stamps the act with the current operator.
  globals().CurOperCode = 300;
  TValidJournal j;
  ASSERT_TRUE(j.Add(act(5, 2, 1001, 100)));
  periodOf(j, QDate(2024, 1, 1), QDate(2024, 3, 1));
  j.Load();
  EXPECT_EQ(j.StGList[0].bl.oper(), 0);  // 300 does not fit the byte
  globals().CurOperCode = 7;
  TTrustRec same = j.StGList[0].bl;
  same.setNamePlat("другое имя");
  // Edit compares the record with the stored one and returns false when nothing that counts has
  // changed.
  EXPECT_FALSE(j.Edit(0, same));  // the names alone are no change
  TTrustRec changed = j.StGList[0].bl;
  changed.setFineSum(5);
  EXPECT_TRUE(j.Edit(0, changed));
  j.SetStatus(0, 2);
  j.Load();
  ASSERT_EQ(j.StGList.size(), 1u);
  EXPECT_EQ(j.StGList[0].bl.FineSum(), 5);
  EXPECT_EQ(j.StGList[0].bl.Status(), 2);
  EXPECT_EQ(j.StGList[0].bl.oper(), 7);
  const TTrustRec copy = TValidJournal::CopyOf(j.StGList[0].bl);
  // Number 0 marks the copy as not yet stored, so each act made from it gets its own number.
  EXPECT_EQ(copy.n(), 0);
  // One new act for each code in the list, and they are in the grid without a Load.
  EXPECT_EQ(j.Multiply(copy, {"1002", "1003", "x"}), 3);
  ASSERT_EQ(j.StGList.size(), 4u);
  QStringList buyers;
  for (const TTrustElem& e : j.StGList) buyers << QString::number(e.bl.KodPlat());
  buyers.sort();
  EXPECT_EQ(buyers.join(","), "1001,1001,1002,1003");  // a code that is no number: the default buyer
  // Applies status 4 to a range starting at row 1: three of the four rows change and row 0 keeps
  // its status.
  j.SetStatus(1, 3, 4);
  j.Load();
  int fours = 0;
  for (const TTrustElem& e : j.StGList) fours += e.bl.Status() == 4;
  EXPECT_EQ(fours, 3);
  // The four acts share one date, so the test asks for the row of buyer 1002 instead of relying on
  // a fixed index.
  const int row1002 = j.LastRowOf(1002);
  EXPECT_EQ(j.Find("ивановА", -1, true, false), row1002);  // both sides upper-cased
  EXPECT_EQ(j.Find("ивановА", -1, true, true), -1);        // unless the case matters
  EXPECT_EQ(j.Find("ИВАНОВА", row1002, true, false), -1);  // no wrapping
  // A backward search starts before the given row, so the row count as start takes in the last
  // row.
  EXPECT_EQ(j.Find("ИВАНОВА", int(j.StGList.size()), false, false), row1002);
  EXPECT_EQ(j.Find("НЕТ ТАКОГО", -1, true, false), -1);
}

TEST_F(ValidFile, TheRegisterListsTheRowsInGridOrder) {
  globals().CurOperCode = 3;
  TValidJournal j;
  TTrustRec a = act(5, 2, 1001, 1234.5);
  a.setNameDL("Петров");
  ASSERT_TRUE(j.Add(a));
  TTrustRec b = act(6, 2, 1003, 10, 9, 3);
  // Without a name the register falls back to the representative's code in brackets, here [9].
  b.setNameDL("");
  ASSERT_TRUE(j.Add(b));
  periodOf(j, QDate(2024, 1, 1), QDate(2024, 3, 1));
  j.Load();
  const QString path = folder.tmp.path() + "/lvalid.txt";
  j.Register(path, "(все)", "(все)");
  // The report is in code page 1251 with CRLF line ends, so it is decoded before the comparison.
  const QStringList lines = cp::fromCp1251(test::readFile(path)).split("\r\n");
  ASSERT_GE(lines.size(), 14);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " Реестр актов сверок ");
  // The end date is printed as it stands in the filter, although acts of that day are not listed.
  EXPECT_EQ(lines[3], " с 01.01.24 по 01.03.24");
  EXPECT_EQ(lines[4], " торговый представитель (все)");
  EXPECT_EQ(lines[5], " статус (все)");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "+" + QString(96, '-') + "+");
  EXPECT_EQ(lines[8], "       Дата                         Покупатель       Сумма  Торг.представитель              Статус");
  EXPECT_EQ(lines[9], lines[7]);
  EXPECT_EQ(lines[10], "   05.02.24 " + QString("ИВАНОВ").leftJustified(34) + "     1234.50 " +
                           QString("Петров").leftJustified(19) + " " + QString("выдан").leftJustified(19));
  // Columns have fixed widths: the status is cut to 19 characters, and the sum is right-aligned in
  // 12.
  EXPECT_EQ(lines[11], "   06.02.24 " + QString("ВАСИЛЬЕВ").leftJustified(34) + "       10.00 " +
                           QString("[9]").leftJustified(19) + " " + QString("не подписан (долг погашен)").left(19));
  EXPECT_EQ(lines[12], lines[7]);
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14], "");
}
