// A sales invoice's check and its posting under one write lock: the
// posting's mover takes the goods and stock files the check opened and the
// stock records it read, and only while they still hold. Whatever comes
// between the check and the move (this process's own write, a set of files
// put in place as a restore or a compaction puts it, another workstation's
// posting in a bracket between), the stock comes out as the lines and the
// stored figures say.
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cstring>
#include <ostream>
#include <string>

#include "StoredGoods.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "support/FileOpens.h"
#include "support/SharedState.h"

namespace lmw::test {
namespace {

// The card of the goods code, by a walk of the goods file.
Baz card(double code) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  for (qint64 i = 1; i < baza.count(); ++i)
    if (const Baz b = baza.read(i); b.model() == code) return b;
  ADD_FAILURE() << "no card " << code;
  return {};
}
double stock(double code) { return ReadKccOpen(0, card(code).uk()).kol(); }

class NaklCheckedStock : public FreshFolderTest {
 protected:
  void SetUp() override {
    FreshFolderTest::SetUp();
    globals().ControlKol = true;
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Кофе"), 200), 1002);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("50"), 1001), 2);
    ASSERT_EQ(stock(1001), 50);
    ASSERT_EQ(stock(1002), 50);
  }
  // An invoice from the main warehouse: kol of each goods code.
  static void fill(TNakl& nk, const std::vector<std::pair<double, double>>& lines) {
    nk.zn.setH(0);
    for (const auto& [code, kol] : lines) {
      const Baz b = card(code);
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, kol, b.p_c(), 0, 0, 0, QString())));
    }
  }
  // The check and the posting in one write bracket, as the editor runs them.
  static void post(TNakl& nk) {
    const FlatStoreLocker lock(FlatLockWrite);
    ASSERT_TRUE(nk.ControlDoc(1));
    nk.BzAccept(1);
  }
};

// Another workstation on the folder: a child process that posts an invoice
// of kol of goods 1001 under its own write bracket.
void otherStationPosts(double kol) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool ok = false;
    try {
      TNakl nk(QStringLiteral("FormNakl"));
      nk.zn.setH(0);
      TypedFile<Baz> baza(fileTable().baza);
      baza.open();
      const Baz b = baza.read(1);
      baza.close();
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, kol, b.p_c(), 0, 0, 0, QString())));
      const FlatStoreLocker lock(FlatLockWrite);
      ok = nk.ControlDoc(1);
      if (ok) nk.BzAccept(1);
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's posting";
}

// A new stock file, the same but for kol on account 0 of goods 1001, put
// in place as a restore puts its files: written beside the store's (by a
// plain file write, as an archive is unpacked), then swapped in under the
// write lock.
void restoreStockWith(double kol) {
  const FlatStoreLockerIfFree lock(FlatLockWrite);
  const qint64 at = qint64(card(1001).uk()) * Kcc::kSize;
  QFile f(fileTable().b_kcc.path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  f.close();
  Kcc k;
  std::memcpy(k.data(), bytes.constData() + at, Kcc::kSize);
  k.setKol(kol);
  std::memcpy(bytes.data() + at, k.data(), Kcc::kSize);
  FileSetSwap set;
  QFile side(set.add(fileTable().b_kcc.path));
  ASSERT_TRUE(side.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(side.write(bytes), bytes.size());
  side.close();
  set.commit();
}

// The move opens neither file again and reads no stock record: the check
// opened them and read its line's record in the same bracket. The stock
// is read through the file (not mapped), as a store that no list mapped.
// One line: the changed records of neighbouring cards are written as one
// stretch, read first.
TEST_F(NaklCheckedStock, TheMoveOpensNoFileAndReadsNoStockTheCheckRead) {
  const ScopedRefusedMappings refused;
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, {{1001, 2}});
  FileOpens stockOpens(fileTable().b_kcc.path, true), goodsOpens(fileTable().baza.path, true);
  FileReads stockReads(fileTable().b_kcc.path);
  ASSERT_TRUE(stockOpens.watching() && goodsOpens.watching() && stockReads.watching());
  {
    const FlatStoreLocker lock(FlatLockWrite);
    stockOpens.take();
    goodsOpens.take();
    stockReads.take();
    ASSERT_TRUE(nk.ControlDoc(1));
    EXPECT_EQ(stockOpens.take(), 1);
    EXPECT_GE(goodsOpens.take(), 1);  // and the goods index's own walk, where it is made anew
    EXPECT_GE(stockReads.take(), 1);
    nk.BzAccept(1);
    EXPECT_EQ(stockOpens.take(), 0);
    EXPECT_EQ(goodsOpens.take(), 0);
    EXPECT_EQ(stockReads.take(), 0);
  }
  EXPECT_EQ(stock(1001), 48);
  EXPECT_EQ(stock(1002), 50);
}

// The goods file's status is looked at once in a posting's bracket, by the
// goods index's check that the file is still the one indexed: the check's
// and the move's looks at its kept mapping are served by that one.
TEST_F(NaklCheckedStock, ThePostingLooksAtTheGoodsFileOnceInItsBracket) {
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, {{1001, 2}, {1002, 3}});
  ASSERT_TRUE(fs::mapKept(fileTable().baza.path));  // as a list leaves it
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const FlatStoreLocker lock(FlatLockWrite);
    const quint64 looks = fs::statHeldLooks(fileTable().baza.path);
    ASSERT_TRUE(nk.ControlDoc(1));
    nk.BzAccept(1);
    EXPECT_EQ(fs::statHeldLooks(fileTable().baza.path) - looks, 1u);
  }
  EXPECT_EQ(stock(1001), 46);
  EXPECT_EQ(stock(1002), 44);
}

// The editor's own posting of a saved invoice: its checks, the header's
// look up and the posting open the stock file once between them. A write or
// a reopen slipped in between would leave the move to open it again.
TEST_F(NaklCheckedStock, TheEditorsPostingOpensTheStockOnceForItsCheckAndItsMove) {
  const ScopedRefusedMappings refused;
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, {{1001, 2}});
  nk.zn.setN(1);
  nk.Save();
  ASSERT_TRUE(nk.zn.f2());
  FileOpens stockOpens(fileTable().b_kcc.path, true);
  ASSERT_TRUE(stockOpens.watching());
  stockOpens.take();
  {
    // The bracket the editor's click holds.
    const std::unique_ptr<FlatStoreLocker> lock = invoiceStorage().SaveLock();
    nk.Sklad(1);
  }
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_EQ(stockOpens.take(), 1);
  EXPECT_EQ(stock(1001), 48);
  EXPECT_EQ(stock(1002), 50);
}

// What comes between the check and the move, or between two postings.
struct Between {
  const char* what;
  bool sameBracket;  // the move in the check's bracket, else in one after
  void (*between)();
  double kol1001, kol1002;
  bool twice = false;  // a whole posting before the check as well
};

void ownStockWrite() {
  KccFile kcc = KccFile::live();
  kcc.open();
  kcc.WriteKccKol(0, card(1001).uk(), 30);
}

const Between kBetween[] = {
    {"nothing", true, [] {}, 48, 49},
    {"this process writes the stock of 1001 (30)", true, ownStockWrite, 28, 49},
    {"a restore puts a stock file in place (1001: 70)", true, [] { restoreStockWith(70); }, 68, 49},
    {"a restore between the check's bracket and the move's", false, [] { restoreStockWith(70); }, 68, 49},
    {"another workstation posts 4 of 1001 between the check's bracket and the move's", false,
     [] { otherStationPosts(4); }, 44, 49},
    {"another workstation posts 4 of 1001 between two postings", true, [] { otherStationPosts(4); }, 42, 48, true},
};

void PrintTo(const Between& b, std::ostream* os) { *os << b.what; }

class NaklCheckedStockBetween : public NaklCheckedStock, public ::testing::WithParamInterface<Between> {};

// Whatever comes between, the stock is the stored figure less the lines (2
// of 1001, 1 of 1002; 50 of each received), read through the files.
TEST_P(NaklCheckedStockBetween, TheStockIsTheStoredFigureLessTheLines) {
  const Between& c = GetParam();
  const ScopedRefusedMappings refused;
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, {{1001, 2}, {1002, 1}});
  if (c.twice) {
    post(nk);
    c.between();
    post(nk);
  } else if (c.sameBracket) {
    const FlatStoreLocker lock(FlatLockWrite);
    ASSERT_TRUE(nk.ControlDoc(1));
    c.between();
    nk.BzAccept(1);
  } else {
    {
      const FlatStoreLocker lock(FlatLockWrite);
      ASSERT_TRUE(nk.ControlDoc(1));
    }
    c.between();
    const FlatStoreLocker lock(FlatLockWrite);
    nk.BzAccept(1);
  }
  EXPECT_EQ(stock(1001), c.kol1001);
  EXPECT_EQ(stock(1002), c.kol1002);
}

INSTANTIATE_TEST_SUITE_P(Cases, NaklCheckedStockBetween, ::testing::ValuesIn(kBetween),
                         [](const ::testing::TestParamInfo<Between>& i) { return "case" + std::to_string(i.index); });

}  // namespace
}  // namespace lmw::test
