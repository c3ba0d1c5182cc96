/*
 * Checks a client's settlements: the rows TMagKl builds from invoices and journal operations, with
 * an opening row and a running balance, and the actions that start from a row, such as paying an
 * invoice or marking its receipt. Tests write the invoices and operations to files first and then
 * call Refresh, which has to be repeated before a stored change shows in the rows. The program's
 * operator new is replaced so that one test can measure the largest block a refresh asks for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "MoneyFixture.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "docs/money/MoneySettle.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

// The largest block this program's heap is asked for while a test looks.
namespace {
// Atomic because any thread of the program may allocate while a test is watching.
std::atomic<bool> g_watchHeap{false};
std::atomic<size_t> g_largestBlock{0};
}  // namespace

// Replaces the allocation function for the whole program, so it does no more than compare sizes
// unless a test is watching.
void* operator new(std::size_t n) {
  if (g_watchHeap.load(std::memory_order_relaxed) && n > g_largestBlock.load(std::memory_order_relaxed))
    g_largestBlock.store(n, std::memory_order_relaxed);
  // malloc may answer a request for 0 bytes with null, which would look like a failure here, so at
  // least 1 is asked for.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lmw::test {
namespace {

using namespace lmw::money;

class MoneySettle : public MoneyFile {
 protected:
  void SetUp() override {
    MoneyFile::SetUp();
    // The hook is global and may hold references to a test's local variables, so it is cleared
    // before and after each test.
    payDialogHook() = nullptr;
    globals().WorkYear = 2025, globals().WorkMonth = 3, globals().WorkDay = 15;
  }
  void TearDown() override {
    payDialogHook() = nullptr;
    MoneyFile::TearDown();
  }
  SettleParams params() const {
    SettleParams p;
    p.SelKl = 1002;
    p.datb = fromQDate(QDate(2025, 3, 10));
    p.date = fromQDate(QDate(2025, 4, 1));
    return p;
  }
  TMoneyJournal j;
  void pay(int day, int32_t kodI, int32_t kodP, double sum, int32_t dnom = 0) {
    TAccountRec r = op(day, 3, kodI, kodP, sum, QStringLiteral("к"));
    r.setDNom(dnom);
    j.Accept(r, -1);
  }
};

TEST_F(MoneySettle, OpeningRowRunningBalanceAndColumns) {
  // Before the 10th lie invoices 7 and 10 and the payments of 40 and 7, so the period opens at
  // -100 - 1 + 40 + 7 = -54, dated the day before it. Invoice 8 takes that to -104, the payment of
  // 20 to -84 and the payout of 5 to -89. The operation of 3 with the client on both sides gives
  // two rows and leaves -89.
  writeInvoices({{7, 5, 1002, {60, 40}}, {8, 12, 1002, {50}}, {9, 12, 1001, {999}}, {10, 2, 1002, {1}}});
  pay(6, 1002, 0, 40);        // before the period: raises the opening
  pay(14, 1002, 0, 20, 8);    // payment of invoice 8
  pay(15, 0, 1002, 5);        // payout
  pay(16, 1002, 1002, 3);     // both sides: two rows that cancel
  pay(1, 1002, 0, 7);         // in April: not read
  {
    TAccountRec late = op(2, 4, 1002, 0, 7);
    j.Accept(late, -1);
  }
  TMagKl m;
  m.Refresh(params());
  ASSERT_EQ(m.rows.size(), 6u);
  EXPECT_EQ(m.rows[0].DType, 6);
  EXPECT_DOUBLE_EQ(m.rows[0].Sum, -100 - 1 + 40 + 7);  // invoices 7 and 10, payment 40 and the 1st of March
  EXPECT_EQ(DateToShortStr(m.rows[0].Dat), QStringLiteral("09.03.25"));
  std::vector<int> kinds;
  for (const TPstRep& r : m.rows) kinds.push_back(r.DType);
  EXPECT_EQ(kinds, (std::vector<int>{6, 2, 5, 3, 3, 5}));
  EXPECT_DOUBLE_EQ(m.rows[1].SumIt, -54 - 50);
  EXPECT_DOUBLE_EQ(m.rows[2].SumIt, -84);
  EXPECT_DOUBLE_EQ(m.rows.back().SumIt, -89);
  EXPECT_EQ(m.Cell(1, 4), FmtNumDash(8, 2, 50));
  EXPECT_EQ(m.Cell(1, 3), FmtNumDash(8, 2, 0));
  // A negative balance goes into column 8 without its sign, and column 9 stays empty.
  EXPECT_EQ(m.Cell(1, 8), FmtNumDash(8, 2, 104));
  EXPECT_EQ(m.Cell(1, 9), FmtNumDash(8, 2, 0));
  EXPECT_TRUE(m.Cell(2, 2).startsWith(QStringLiteral("за нк. 8 к  Док.N ")));
  EXPECT_TRUE(m.Cell(1, 2).startsWith(QStringLiteral("р.нк. п8  Док.N 8")));
  // A document-type filter leaves dashes in the balance columns.
  SettleParams f = params();
  f.SelAcType = 1;
  m.Refresh(f);
  EXPECT_EQ(m.Cell(1, 8), FmtNumDash(8, 2, 0));
}

// A refresh looks at the journal and the invoices where the files' read
// windows hold them: however long the journal, it asks the heap for no
// block as large as the journal's records, and lists every operation of
// the client's from every part of the file.
TEST_F(MoneySettle, ARefreshReadsALongJournalWithoutCopyingIt) {
  // Invoice 7 precedes the period and opens it at -100, while invoice 8 belongs to another client
  // and must not count.
  writeInvoices({{7, 5, 1002, {60, 40}}, {8, 12, 1001, {50}}});
  std::vector<TAccountRec> ops;
  double paid = 0;
  int mine = 0;
  for (int i = 0; i < 2500; ++i) {
    // Every 97th operation is the client's, 26 in all, from the very first record to number 2425,
    // so a part of the file left unread would be missed in the count.
    const bool client = i % 97 == 0;
    TAccountRec r = op(11 + i % 5, 3, client ? 1002 : 1001, 0, 1 + i % 10);
    r.setN(i);
    ops.push_back(r);
    if (client) paid += r.Sum(), ++mine;
  }
  {
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.appendMany(ops.data(), qint64(ops.size()));
  }
  const size_t journalBytes = ops.size() * TAccountRec::kSize;
  TMagKl m;
  // Reset only now, because filling ops has already asked for blocks of the size being looked for.
  g_largestBlock = 0;
  g_watchHeap = true;
  m.Refresh(params());
  g_watchHeap = false;
  EXPECT_LT(g_largestBlock.load(), journalBytes) << "the refresh copied the journal";
  int payments = 0;
  double sum = 0;
  for (const TPstRep& r : m.rows)
    if (r.DType == 5) ++payments, sum += r.Sum;
  EXPECT_EQ(payments, mine);
  EXPECT_DOUBLE_EQ(sum, paid);
  ASSERT_FALSE(m.rows.empty());
  EXPECT_DOUBLE_EQ(m.rows.back().SumIt, paid - 100);
}

TEST_F(MoneySettle, LoneZeroOpeningRowIsRemovedAndAClientAtOrBelow1000ShowsNothing) {
  TMagKl m;
  m.Refresh(params());
  EXPECT_TRUE(m.rows.empty());
  SettleParams p = params();
  p.SelKl = 1000;
  // The operation gives client 1000 something to show, so the empty result comes from the code
  // limit and not from a lack of data.
  pay(12, 1000, 0, 5);
  m.Refresh(p);
  EXPECT_TRUE(m.rows.empty());
}

TEST_F(MoneySettle, InvoicePaidTwiceOnlyWarnsTheSecondTime) {
  writeInvoices({{8, 12, 1002, {50}}});
  TMagKl m;
  m.Refresh(params());
  // The zero opening row stays this time because the invoice follows it, which puts the invoice at
  // index 1.
  ASSERT_EQ(m.rows.size(), 2u);
  int calls = 0;
  payDialogHook() = [&](PayDialog& d) {
    ++calls;
    EXPECT_DOUBLE_EQ(d.docSum, 50);
    d.sum = d.docSum - d.paid;
    d.fine = 2;
    d.account = 1;
    d.note = QStringLiteral("нал");
    return true;
  };
  EXPECT_TRUE(PayRow(m, 1));
  // The refresh brings the stored payment into the rows. The second attempt then ends in a message
  // without opening the dialog, so calls stays at 1.
  m.Refresh(params());
  EXPECT_FALSE(PayRow(m, 1));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Оплата данной накладной была осуществлена раннее!"));
  // The payment and the fine are in the journal.
  j.StGListSetData();
  ASSERT_EQ(j.StGList.size(), 2u);
  // The payment and the fine are told apart by the payer, so the test doesn't depend on their
  // order in the list.
  const TAccountRec& p = j.StGList[0].bl.KodI() == 1002 ? j.StGList[0].bl : j.StGList[1].bl;
  const TAccountRec& f = j.StGList[0].bl.KodI() == 1002 ? j.StGList[1].bl : j.StGList[0].bl;
  EXPECT_EQ(p.DNom(), 8);
  EXPECT_EQ(p.DocKod(), 2);
  EXPECT_EQ(p.KodP(), 1);
  EXPECT_EQ(p.Coment(), QStringLiteral("оплата накладной нал"));
  EXPECT_DOUBLE_EQ(f.Sum(), 2);
  EXPECT_EQ(f.DocKod(), 0);
  EXPECT_TRUE(f.Coment().startsWith(QStringLiteral("накл. 8  ")));
}

TEST_F(MoneySettle, ReceiptMarkToggledTwiceComesBack) {
  writeInvoices({{8, 12, 1002, {50}}});
  TMagKl m;
  m.Refresh(params());
  ASSERT_EQ(m.rows[1].DType, 2);
  EXPECT_FALSE(m.Yellow(1));
  EXPECT_TRUE(m.ToggleCheck(1));
  EXPECT_TRUE(m.Yellow(1));
  // The mark has to survive a refresh, which shows that the toggle wrote it to the file and not
  // just to the row.
  m.Refresh(params());
  EXPECT_TRUE(m.Yellow(1));  // stored
  EXPECT_TRUE(m.ToggleCheck(1));
  m.Refresh(params());
  EXPECT_FALSE(m.Yellow(1));
  EXPECT_FALSE(m.ToggleCheck(0));  // the opening row has no mark
}

TEST_F(MoneySettle, NoticeFindsTheOperationByItsNumberWhateverTheJournalsPeriod) {
  TAccountRec old = op(2, 1, 0, 1002, 12);  // January
  j.Accept(old, -1);
  TAccountRec gone = op(3, 1, 0, 1002, 13);
  j.Accept(gone, -1);
  // The deleted record still exists in the file, so finding by number must also look at whether
  // the operation is live. Number 0, the placeholder's position, is refused as well.
  j.DeleteBalans(gone.n());
  TAccountRec got;
  ASSERT_TRUE(FindOperation(old.n(), got));
  EXPECT_DOUBLE_EQ(got.Sum(), 12);
  EXPECT_FALSE(FindOperation(gone.n(), got));
  EXPECT_FALSE(FindOperation(999, got));
  EXPECT_FALSE(FindOperation(0, got));
}

}  // namespace
}  // namespace lmw::test
