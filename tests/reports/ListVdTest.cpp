// The registers of internal transfers between two accounts and of one
// account: which transfers, their signs by direction, the rate, the percent,
// VAT, totals, the texts and the grids.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListVd.h"
#include "store/FileTable.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

struct Transfers : test::RegisterStore {
  Transfers() : RegisterStore("transfers.json") {}
};

// Keeps the order of the rows, so comparing the result checks both which transfers were selected
// and how they are sorted.
std::vector<int> listVdNumbers(const std::vector<TRecReport>& rows) {
  std::vector<int> out;
  for (const TRecReport& r : rows) out.push_back(r.n);
  return out;
}

// Returns a reference into StGRep, so fetch the row again after another Work(). A missing number
// records a failure and returns an empty static record, which lets the remaining checks run
// without a null case.
const TRecReport& row(const TListVd& vd, int n) {
  for (const TRecReport& r : vd.StGRep)
    if (r.n == n) return r;
  static TRecReport none;
  ADD_FAILURE() << "no row " << n;
  return none;
}

// Gives -1 when no line matches. Callers assert a result above 0 before indexing, which also makes
// the line before the heading valid.
qsizetype listVdLineStarting(const QStringList& t, const QString& head) {
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t[i].startsWith(head)) return i;
  return -1;
}

}  // namespace

TEST(ListVd, NoAccountInRoublesEveryRowTimesItsRate) {
  Transfers s;
  TListVd vd;
  vd.Work();
  // 4 is dated on the end.
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{1, 2, 3, 5}));
  const TRecReport& r = row(vd, 1);
  // Lines 2 x (12, 10, 8) and 1 x (5, 5, 4) with two containers of 1.5,
  // all times the rate 2.
  EXPECT_NEAR(r.sump, (29 + 3) * 2, 1e-9);
  // Goods come to 2 x 10 + 5 = 25 and containers to 2 x 1.5 = 3, so 28 at the rate 2 gives 56.
  EXPECT_NEAR(r.sumi, (25 + 3) * 2, 1e-9);
  EXPECT_NEAR(r.zsum, (20 + 3) * 2, 1e-9);
  // The revaluation is 29 - 25 = 4 before the rate; containers add the same 3 to both sums and
  // drop out.
  EXPECT_NEAR(r.dsum, 4 * 2, 1e-9);
  EXPECT_NEAR(r.sumb, 18, 1e-9);
  // VAT is taken out of a sum that already includes it: 24 x 20 / 120 = 4. The 24 is the first
  // line alone, 2 x 12, and unlike the sums above it is not multiplied by the rate.
  EXPECT_NEAR(r.SumRNDS20, 24.0 * 20 / 120, 1e-9);
  EXPECT_NEAR(r.SumRNDS10, 5.0 * 10 / 110, 1e-9);
  EXPECT_NEAR(r.SumZNDS20, 16.0 * 20 / 120, 1e-9);
  EXPECT_EQ(r.box1, 2);
  // Inside one account with no account chosen: the full sums.
  EXPECT_NEAR(row(vd, 3).zsum, 9, 1e-9);
  // Only the first transfer carries a percent: 64 less 10 % is 57.6, and the other three add 45,
  // giving 102.6.
  EXPECT_NEAR(vd.b_sump_p, 64 * 0.9 + 20 + 18 + 7, 1e-9);
  // With this choice the rate is no longer applied, so 64 becomes 32.
  vd.C.RGValRub = 1;
  vd.Work();
  EXPECT_NEAR(row(vd, 1).sump, 32, 1e-9);
}

TEST(ListVd, SignsFollowTheReceivingAccount) {
  Transfers s;
  TListVd vd;
  vd.C.RGValRub = 1;
  vd.sh1 = 2;
  // The marked set widens the selection to transfers into 2 or 3, while the sign still follows sh1
  // alone. That is how transfer 1, from 2 into 3, and transfer 5, from 4 into 3, get listed here.
  vd.h_set_1 = codeSetOf<Set100>({2, 3});
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{1, 2, 3, 5}));
  // Out of 2: negative, containers still added.
  EXPECT_NEAR(row(vd, 1).sump, -29 + 3, 1e-9);
  EXPECT_NEAR(row(vd, 1).sumi, -25 + 3, 1e-9);
  EXPECT_NEAR(row(vd, 1).zsum, -20 + 3, 1e-9);
  // The revaluation keeps its plus sign although the sums of this outgoing transfer are negative.
  EXPECT_NEAR(row(vd, 1).dsum, 4, 1e-9);
  // Into 2: positive.
  EXPECT_NEAR(row(vd, 2).sump, 20, 1e-9);
  EXPECT_NEAR(row(vd, 2).zsum, 10, 1e-9);
  // Inside 2: only the revaluation; no purchase sum, no purchase VAT.
  EXPECT_EQ(row(vd, 3).sump, 0);
  EXPECT_EQ(row(vd, 3).zsum, 0);
  EXPECT_EQ(row(vd, 3).SumZNDS20, 0);
  EXPECT_NEAR(row(vd, 3).SumRNDS20, 18.0 * 20 / 120, 1e-9);
  EXPECT_NEAR(row(vd, 3).dsum, 6, 1e-9);
  // On neither side: nothing but VAT and books sums.
  EXPECT_EQ(row(vd, 5).sump, 0);
  EXPECT_EQ(row(vd, 5).dsum, 0);
  // Incoming and outgoing sums are totalled apart: 20 comes from transfer 2 and -26 from transfer
  // 1, while 3 and 5 add nothing to either.
  EXPECT_NEAR(vd.b_sum1p, 20, 1e-9);
  EXPECT_NEAR(vd.b_sum2p, -26, 1e-9);
  // Only the transfers into 2 without the marked set.
  vd.h_set_1.fill(0);
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{2, 3}));
  // -1 means no account chosen. It is reset so that the sending account, sh2, selects alone.
  vd.sh1 = -1;
  vd.sh2 = 4;
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{5}));
}

TEST(ListVd, SectionTypeAndNoteFilters) {
  Transfers s;
  TListVd vd;
  vd.C.RGValRub = 1;
  // The section filter works on lines as well as transfers: only the line worth 5 remains in the
  // sum, yet the containers still count in full, giving 8 instead of 32.
  vd.C.EdSek = QStringLiteral("2");
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{1}));
  EXPECT_NEAR(row(vd, 1).sump, 5 + 3, 1e-9);
  // Conditions stay in C between runs, so each filter is cleared before the next one is tried.
  vd.C.EdSek.clear();
  vd.C.CBoxTypeOnly = true;
  vd.C.TypeOnlyCode = 4;
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{2}));
  // TypeOnlyCode stays at 4, but transfer 1 is listed again below, so the code counts only while
  // this flag is on.
  vd.C.CBoxTypeOnly = false;
  vd.C.EdPrim = QStringLiteral("скл");
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{1}));
}

TEST(ListVd, TextWidthsAndTotalsAndGrid) {
  Transfers s;
  {
    TListVd vd;
    vd.C.RGValRub = 1;
    vd.Work();
    EXPECT_EQ(vd.PrintFN, QStringLiteral("report3-FormListVd.txt"));
    const QStringList& t = vd.MemoPrint;
    EXPECT_EQ(t[1], QStringLiteral(" Список внутренних накладных на учетный счет "));
    EXPECT_EQ(t[3], QStringLiteral(" с учетного счета "));
    const qsizetype head = listVdLineStarting(t, QStringLiteral("|Номер|"));
    ASSERT_GT(head, 0);
    // Runs from the frame line above the heading and leaves out the last two lines, which are not
    // part of the table.
    for (qsizetype i = head - 1; i < t.size() - 2; ++i) EXPECT_EQ(t[i].size(), 118) << t[i].toStdString();
    const qsizetype total = listVdLineStarting(t, QStringLiteral("|") + QString(58, QLatin1Char(' ')) + QStringLiteral("Итого "));
    ASSERT_GT(total, 0);
    // 32 + 20 + 18 + 7 at receiving prices.
    EXPECT_TRUE(t[total].startsWith(QStringLiteral("|") + QString(58, QLatin1Char(' ')) +
                                    QStringLiteral("Итого |       77.00|")));
    // With no account chosen every transfer counts as received, so this sum equals the total.
    EXPECT_TRUE(t[total + 1].contains(QStringLiteral("В том числе получил |       77.00|")));
    EXPECT_EQ(vd.StGrid.cols, 8);
    // One heading row plus four transfers. Cells are addressed by column first, then row, so
    // cell(4, 1) belongs to the first transfer.
    EXPECT_EQ(vd.StGrid.rows, 5);
    EXPECT_EQ(vd.StGrid.cell(4, 1), QStringLiteral("     32.00"));
  }
  {
    // Both globals widen the print, so they are switched on only after the block above has
    // measured the plain width of 118.
    globals().VideoBox = true;
    globals().FlagProc = true;
    TListVd vd;
    vd.C.RGValRub = 1;
    vd.C.CBoxTK = true;
    vd.C.CBoxZNDS = vd.C.CBoxRNDS = true;
    vd.Work();
    const QStringList& t = vd.MemoPrint;
    const qsizetype head = listVdLineStarting(t, QStringLiteral("|Номер|"));
    ASSERT_GT(head, 0);
    // The optional columns bring the width to 207; the 19 is the container group, three
    // five-character counts with their separators.
    EXPECT_EQ(t[head].size(), 118 + 19 + 26 + 44);
    // The first transfer stands two lines below the heading. Its containers appear as a count and
    // stay out of the sums: 29 x 0.9 = 26.10 and 25 x 0.9 = 22.50, not 32 x 0.9.
    EXPECT_EQ(t[head + 2].size(), 118 + 19 + 26 + 44) << t[head + 2].toStdString();
    // Containers by count, the sums less the document's 10 %.
    EXPECT_TRUE(t[head + 2].contains(QStringLiteral("    2     0     0 |       26.10|       22.50|")))
        << t[head + 2].toStdString();
    // Three container columns follow the usual eight, so index 8 is the first of them.
    EXPECT_EQ(vd.StGrid.cols, 11);
    EXPECT_EQ(vd.StGrid.cell(8, 1), QStringLiteral("    2"));
  }
}

TEST(ListVd1, OneAccountSignedByTheRememberedAccount) {
  Transfers s;
  TListVd1 vd;
  vd.C.RGValRub = 1;
  vd.C.CBoxZNDS = vd.C.CBoxRNDS = true;  // not read in this register
  // Here sh2 selects transfers with the account on either side, which drops 5, while the
  // remembered ParamRec().h decides the signs. The two are set separately and may differ, as the
  // second half shows.
  vd.sh2 = 2;
  ParamRec().h = 2;
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(row(vd, 1).sump, -29 + 3, 1e-9);
  EXPECT_NEAR(row(vd, 2).sump, 20, 1e-9);
  EXPECT_EQ(row(vd, 3).sump, 0);
  EXPECT_NEAR(row(vd, 3).dsum, 6, 1e-9);
  // The VAT stays 0 although both flags are on; the two-account register gives 4 for this
  // transfer.
  EXPECT_EQ(row(vd, 1).SumRNDS20, 0);
  EXPECT_EQ(vd.PrintFN, QStringLiteral("rep31-FormListVd1.txt"));
  EXPECT_EQ(vd.MemoPrint[1], QStringLiteral(" Список внутренних накладных  по учетному счету ") +
                                 KlientDir().NameKS(2) + QStringLiteral(" /2/"));
  const qsizetype head = listVdLineStarting(vd.MemoPrint, QStringLiteral("|Номер|"));
  ASSERT_GT(head, 0);
  EXPECT_EQ(vd.MemoPrint[head].size(), 118);
  // No account in this window, another remembered: all listed, signs by 3.
  vd.sh2 = -1;
  // Seen from account 3 the directions turn round: transfer 1 now comes in as 32 and transfer 2
  // goes out as -20. Transfer 3, inside account 2, touches 3 on neither side and loses even its
  // revaluation of 6.
  ParamRec().h = 3;
  vd.Work();
  EXPECT_EQ(listVdNumbers(vd.StGRep), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_NEAR(row(vd, 1).sump, 29 + 3, 1e-9);
  EXPECT_NEAR(row(vd, 2).sump, -20, 1e-9);
  EXPECT_NEAR(row(vd, 2).zsum, -10, 1e-9);
  EXPECT_EQ(row(vd, 3).dsum, 0);
  EXPECT_NEAR(row(vd, 5).sump, 7, 1e-9);
}
