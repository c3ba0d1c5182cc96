// The one stock mover of file mode under every document that moves stock:
// a sales invoice, a receipt, a transfer and a revaluation act posted over
// one store leave every stock record at what their lines add up to, and
// cancelling them brings it back; a container count that would leave 32
// bits is refused by each of them as the receipt always refused it, with
// nothing moved.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>
#include <map>
#include <vector>

#include "PostingStore.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/StockMover.h"
#include "store/lock/PostingGuard.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace posting;

namespace {

const Kind kAll[] = {Kind::Invoice, Kind::Receipt, Kind::Transfer, Kind::Revaluation};

class StockMoves : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  QTemporaryDir tmp;
  void SetUp() override { makeStore(tmp.path()); }
  bool shown(int code) const {
    const QString text = QString::fromUtf16(FindMessage(code)->text);
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text == text) return true;
    return false;
  }
};

// Sets the first container count of a card's stock on an account.
void setBoxes(double code, double price, int account, int32_t box1) {
  const Baz b = storedCard(code, price);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  kcc.open();
  Kcc k = kcc.read(int64_t(b.uk()) + account);
  k.setBox1(box1);
  kcc.write(int64_t(b.uk()) + account, k);
}

}  // namespace

TEST_F(StockMoves, FourDocumentsOverOneStoreLeaveEveryStockRecordAtTheSumOfTheirLines) {
  for (Kind k : kAll) {
    post(k, 1);
    ASSERT_TRUE(posted(k)) << kindName(k);
    ASSERT_TRUE(stockAgrees(std::string(kindName(k)) + " posted"));
  }
  // The guard and the intent log are left clear.
  EXPECT_EQ(readFile(fileTable().triger.path), QByteArray(8, '\0'));
  EXPECT_EQ(QFileInfo(fileTable().trigerjrn.path).size(), 0);
  // Posting a posted document again moves nothing.
  for (Kind k : kAll) post(k, 1);
  EXPECT_TRUE(stockAgrees("posted twice"));
  for (Kind k : {Kind::Revaluation, Kind::Invoice, Kind::Transfer, Kind::Receipt}) {
    post(k, 0);
    ASSERT_FALSE(posted(k)) << kindName(k);
    ASSERT_TRUE(stockAgrees(std::string(kindName(k)) + " cancelled"));
  }
}

TEST_F(StockMoves, UnattendedPostingsMoveTheSameStock) {
  for (Kind k : {Kind::Invoice, Kind::Receipt, Kind::Transfer}) {
    post(k, 1, true);
    ASSERT_TRUE(posted(k)) << kindName(k);
    ASSERT_TRUE(stockAgrees(std::string(kindName(k)) + " posted unattended"));
  }
}

TEST_F(StockMoves, AContainerCountPastThirtyTwoBitsIsRefusedByEveryDocumentWithNothingMoved) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  // Each posting would take one card's first container count past a bound:
  // the sale, the transfer and the act give from a record at the lowest
  // count, the receipt adds to one at the highest.
  struct Case {
    Kind kind;
    double code, price;
    int account;
    int32_t box1;
  } cases[] = {
      {Kind::Invoice, 1001, 10, 0, kMin},
      {Kind::Receipt, 1001, 10, 0, kMax - 1},
      {Kind::Transfer, 1002, 8, 0, kMin},
      {Kind::Revaluation, 1004, 30, 0, kMin},
  };
  globals().ControlKol = false;  // the checks let the counts through
  for (const Case& c : cases) {
    SCOPED_TRACE(kindName(c.kind));
    makeStore(tmp.path() + "/" + kindName(c.kind));
    globals().ControlKol = false;
    setBoxes(c.code, c.price, c.account, c.box1);
    const QByteArray stock = readFile(fileTable().b_kcc.path), goods = readFile(fileTable().baza.path);
    boxes.rec.clear();
    accept(c.kind);
    EXPECT_TRUE(shown(221));
    EXPECT_FALSE(posted(c.kind));
    // Every record as it was; the checks may have made a batch the document
    // needs, with empty stock.
    const QByteArray stockAfter = readFile(fileTable().b_kcc.path), goodsAfter = readFile(fileTable().baza.path);
    EXPECT_EQ(stockAfter.left(stock.size()), stock);
    EXPECT_EQ(stockAfter.mid(stock.size()).count('\0'), stockAfter.size() - stock.size());
    EXPECT_EQ(goodsAfter.left(goods.size()), goods);
    EXPECT_TRUE(guardClear());
  }
}

}  // namespace lmw::test

namespace lmw::test {

// A mover cuts back to the lengths it began with, so a second commit, whose
// undo would cut off the first one's new records, is refused.
TEST_F(StockMoves, AMoverCommitsOnce) {
  StockMover m;
  const Baz b = storedCard(1001, 10);
  m.applyLine(0, b, Prihod_2{}, 1);
  m.commit(TrigerTransfer, 1);
  EXPECT_THROW(m.commit(TrigerTransfer, 1), std::logic_error);
}

}  // namespace lmw::test

namespace lmw::test {

// Changed stock records that lie side by side are written together: records
// changed in a run, one changed and put back to its old value in the middle
// of it (so left out), and one apart from the run; the file afterwards holds
// exactly those changes, and every other byte as it was.
TEST_F(StockMoves, SideBySideRecordsAreWrittenTogetherAndAnUnchangedOneBetweenThemIsKept) {
  const Baz a = storedCard(1001, 10), b = storedCard(1002, 8);
  const QByteArray before = readFile(fileTable().b_kcc.path);
  const auto record = [](const QByteArray& file, int64_t at) { return file.mid(int(at * Kcc::kSize), Kcc::kSize); };
  Prihod_2 one;
  one.setKol(1);
  QByteArray expected = before;
  {
    StockMover m;
    for (int account : {0, 1, 2, 3}) m.applyLine(account, a, one, 1);
    m.applyLine(2, a, one, -1);  // back to its old value
    m.applyLine(1, b, one, 1);
    for (const auto& [at, k] : m.changedStock())
      expected.replace(int(at * Kcc::kSize), Kcc::kSize, QByteArray(reinterpret_cast<const char*>(k.data()), Kcc::kSize));
    m.commit(TrigerTransfer, 1);
  }
  const QByteArray after = readFile(fileTable().b_kcc.path);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(record(after, int64_t(a.uk()) + 2), record(before, int64_t(a.uk()) + 2));
  for (int64_t at : {int64_t(a.uk()), int64_t(a.uk()) + 3, int64_t(b.uk()) + 1})
    EXPECT_NE(record(after, at), record(before, at)) << at;
  EXPECT_TRUE(guardClear());
}

}  // namespace lmw::test

namespace lmw::test {

// Changed records a few kilobytes apart go in one write of the stretch
// between them, the records between read and written back: over a block of
// 4,001 stock records that all differ, changes next to each other, with
// gaps at and just past the merging bound, and a chain longer than a
// stretch's bound leave the file holding exactly those changes and every
// other byte as it was; cancelling brings back the file as it began.
TEST_F(StockMoves, RecordsAFewKilobytesApartAreWrittenAsOneStretchKeepingTheRecordsBetween) {
  globals().KSMax = 4000;
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.rewrite();
    std::vector<Kcc> all(4001);
    for (size_t i = 0; i < all.size(); ++i) {
      all[i].setKol(double(i) + 0.5);
      all[i].setBox1(int32_t(i * 3 + 1));
      all[i].setR_kol(double(i % 17));
    }
    kcc.file().appendMany(all.data(), qint64(all.size()));
  }
  const QByteArray before = readFile(fileTable().b_kcc.path);
  Baz card;
  card.setUk(0);
  Prihod_2 one;
  one.setKol(1);
  constexpr int gap = 8192 / Kcc::kSize;  // records between two that still go together
  std::vector<int> accounts = {0, 1, 3, 4 + gap, 5 + 2 * gap + 1, 4000};
  for (int a = 1200; a < 3900; a += 100) accounts.push_back(a);  // longer than one stretch
  for (int sign : {1, -1}) {
    QByteArray expected = before;
    {
      StockMover m;
      for (int a : accounts) m.applyLine(a, card, one, sign);
      if (sign == 1)
        for (const auto& [at, k] : m.changedStock())
          expected.replace(int(at * Kcc::kSize), Kcc::kSize,
                           QByteArray(reinterpret_cast<const char*>(k.data()), Kcc::kSize));
      m.commit(TrigerTransfer, 1);
    }
    const QByteArray after = readFile(fileTable().b_kcc.path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after, expected) << (sign == 1 ? "posted" : "cancelled");
    if (sign == 1) {
      for (int a : accounts)
        EXPECT_NE(after.mid(a * Kcc::kSize, Kcc::kSize), before.mid(a * Kcc::kSize, Kcc::kSize)) << a;
    }
    EXPECT_TRUE(guardClear());
  }
}

}  // namespace lmw::test

namespace lmw::test {

// The mover reads each stock record as it stands in the file: over a block
// of 4,001 records that all differ, records met forwards a few apart, then
// back before them, far ahead, the last one of the file, and one appended
// by another handle while the mover lives, and every third record in turn,
// each read as its stored bytes.
TEST_F(StockMoves, EachStockRecordIsReadAsStoredWhereverTheLinesMeetIt) {
  globals().KSMax = 4000;
  const auto stored = [](int i) {
    Kcc k;
    k.setKol(double(i) + 0.5);
    k.setBox1(int32_t(i * 3 + 1));
    k.setR_kol(double(i % 17));
    return k;
  };
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.rewrite();
    std::vector<Kcc> all;
    for (int i = 0; i < 4001; ++i) all.push_back(stored(i));
    kcc.file().appendMany(all.data(), qint64(all.size()));
  }
  Baz card;
  card.setUk(0);
  StockMover m;
  for (int a : {5, 6, 7, 60, 96, 97, 98, 200, 3, 0, 2500, 3999, 4000, 1}) {
    const Kcc& k = m.stock(a, card.uk());
    EXPECT_EQ(k.kol(), stored(a).kol()) << a;
    EXPECT_EQ(k.box1(), stored(a).box1()) << a;
    EXPECT_EQ(k.r_kol(), stored(a).r_kol()) << a;
  }
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    const Kcc extra = stored(4001);
    kcc.file().append(&extra);
  }
  // Then every third record front to back, as a posting of many goods side
  // by side meets them.
  StockMover sweep;
  for (int a = 0; a <= 4000; a += 3) {
    ASSERT_EQ(sweep.stock(a, card.uk()).kol(), stored(a).kol()) << a;
  }
  Baz next;
  next.setUk(4001);
  EXPECT_EQ(m.stock(0, next.uk()).kol(), stored(4001).kol());
  EXPECT_EQ(m.stock(4000, card.uk()).kol(), stored(4000).kol());
}

}  // namespace lmw::test

namespace lmw::test {

// Each stock record the lines meet gets every one of its lines, in record
// order, out of it, and back and forth: the mover finds a record met before
// without a table while they come in order, and through one made when they
// first do not. Met in record order, it looks at no slot of a table.
TEST_F(StockMoves, EveryLineReachesItsRecordInAnyOrderTheLinesMeetThem) {
  globals().KSMax = 4000;
  const auto storedKol = [](int i) { return double(i % 7) + 0.25; };
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.rewrite();
    std::vector<Kcc> all(4001);
    for (size_t i = 0; i < all.size(); ++i) all[i].setKol(storedKol(int(i)));
    kcc.file().appendMany(all.data(), qint64(all.size()));
  }
  struct Case {
    const char* name;
    std::vector<int> accounts;  // one line each, in the order met
    bool inOrder;
  };
  std::vector<int> sweep, twice;
  for (int a = 0; a <= 4000; a += 3) sweep.push_back(a);
  for (int a = 0; a < 2000; a += 2) twice.insert(twice.end(), {a, a + 1, a + 1, a});
  const Case cases[] = {
      {"one record", {17}, true},
      {"in record order", sweep, true},
      {"a card's two sides, each met twice", twice, true},
      {"back before the first", {10, 20, 30, 5, 40}, false},
      {"forth and back", {100, 3000, 100, 2999, 3000, 1, 4000, 100, 1}, false},
      {"in order, then each again from the start", [&] {
         std::vector<int> v = sweep;
         v.insert(v.end(), sweep.begin(), sweep.end());
         return v;
       }(), false},
  };
  Baz card;
  card.setUk(0);
  Prihod_2 one;
  one.setKol(1);
  for (const Case& c : cases) {
    std::map<int, int> lines;
    for (int a : c.accounts) ++lines[a];
    const uint64_t probes = StockMover::stockTableProbes();
    {
      StockMover m;
      for (int a : c.accounts) m.applyLine(a, card, one, 1);
      EXPECT_EQ(m.changedStock().size(), lines.size()) << c.name;
      m.commit(TrigerTransfer, 1);
    }
    if (c.inOrder) {
      EXPECT_EQ(StockMover::stockTableProbes(), probes) << c.name;
    }
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    for (int a = 0; a <= 4000; ++a) {
      const auto it = lines.find(a);
      ASSERT_EQ(kcc.read(a).kol(), storedKol(a) + (it == lines.end() ? 0 : it->second)) << c.name << ", record " << a;
    }
    kcc.close();
    // Back as stored for the next case.
    StockMover back;
    for (const auto& [a, n] : lines)
      for (int i = 0; i < n; ++i) back.applyLine(a, card, one, -1);
    back.commit(TrigerTransfer, 1);
  }
}

// A transfer's check meets its lines' cards in file order, and its posting
// asks for their stock records in record order: the posting and its
// cancelling look at no slot of the mover's table.
TEST_F(StockMoves, ATransferPostedAndCancelledFindsItsRecordsWithoutATable) {
  const uint64_t probes = StockMover::stockTableProbes();
  post(Kind::Transfer, 1);
  ASSERT_TRUE(posted(Kind::Transfer));
  ASSERT_TRUE(stockAgrees("transfer posted"));
  post(Kind::Transfer, 0);
  ASSERT_FALSE(posted(Kind::Transfer));
  ASSERT_TRUE(stockAgrees("transfer cancelled"));
  EXPECT_EQ(StockMover::stockTableProbes(), probes);
}

}  // namespace lmw::test

namespace lmw::test {

// A transfer's check meets its lines with their cards, notes the sides
// found, makes the missing batch (the second line's new price has none) and
// checks the stock in a few goes over its lines, not a go of its own for
// each time it clears or counts the lines' marks, and the marks come out as
// the check counted them; the posting then asks for each record it moves
// once.
TEST_F(StockMoves, ATransfersCheckAndPostingGoOverItsLinesAFewTimes) {
  const FileTable& t = fileTable();
  TVNkl v(QStringLiteral("FormVNkl"));
  auto [h, l] = readDoc<Vdok_1>(t.vz_a, t.vt_a);
  v.zv = h;
  fillBody(v, l);
  for (int i = 0; i < v.StGBody().Count(); ++i) {
    TNkElem& e = *v.BodyItem(i);
    e.c1 = e.c2 = e.c3 = e.c4 = e.c5 = 7;  // what an earlier check left
  }
  const int lines = v.StGBody().Count();
  const uint64_t goes = LineMarksGoes(), records = StockMover::stockAskedInPasses(),
                 oneByOne = StockMover::stockLookups();
  v.Sklad(1);
  // The posting asks its mover for each record it moves once, all in one
  // pass and none apart: the first line's card gives and takes, the
  // second's old batch gives and its new one takes.
  EXPECT_EQ(StockMover::stockAskedInPasses() - records, 4u);
  EXPECT_EQ(StockMover::stockLookups() - oneByOne, 0u);
  ASSERT_TRUE(posted(Kind::Transfer));
  ASSERT_TRUE(stockAgrees("transfer posted"));
  for (int i = 0; i < lines; ++i) {
    const TNkElem& e = *v.BodyItem(i);
    // Both sides met and passing, then the posting's two moves.
    EXPECT_EQ(e.c1, 4) << i;
    EXPECT_EQ(e.c2, 2) << i;
    EXPECT_EQ(e.c3, 2) << i;
    EXPECT_EQ(e.c4, 2) << i;
    EXPECT_EQ(e.c5, 2) << i;
  }
  // No go over the lines of its own to clear the marks before or after the
  // walk of the cards, nor to count the sides found.
  EXPECT_EQ(LineMarksGoes() - goes, 0u);
  // A revaluation act's check walks its cards the same way.
  const uint64_t actGoes = LineMarksGoes();
  post(Kind::Revaluation, 1);
  ASSERT_TRUE(posted(Kind::Revaluation));
  ASSERT_TRUE(stockAgrees("act posted"));
  EXPECT_EQ(LineMarksGoes() - actGoes, 0u);
}

}  // namespace lmw::test

namespace lmw::test {

// A line's amount added to a stock record, both ways: the quantity always
// moves; a line of no containers leaves the stored counts as they are, even
// at the edge of 32 bits; a line with containers moves each count, and one
// that would leave 32 bits raises with the record untouched.
TEST(StockMoverAmounts, ALineMovesTheQuantityAndOnlyTheContainerCountsItCarries) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    StockMover::LineAmount line;
    int sign;
    bool raises;
    double kol;
    int32_t box1, box2, box3;
  };
  const Case cases[] = {
      {"no containers, in", {2.5, 0, 0, 0}, 1, false, 12.5, 7, -3, kMost},
      {"no containers, out", {2.5, 0, 0, 0}, -1, false, 7.5, 7, -3, kMost},
      {"containers, in", {1, 1, 2, -4}, 1, false, 11, 8, -1, kMost - 4},
      {"containers, out", {1, 1, 2, 3}, -1, false, 9, 6, -5, kMost - 3},
      {"a count past 32 bits", {1, 0, 0, 1}, 1, true, 10, 7, -3, kMost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kcc k;
    k.setKol(10);
    k.setCen(3.25);
    k.setBox1(7);
    k.setBox2(-3);
    k.setBox3(kMost);
    k.setR_kol(4);
    k.setR_box1(9);
    Kcc want = k;
    want.setKol(c.kol);
    want.setBox1(c.box1);
    want.setBox2(c.box2);
    want.setBox3(c.box3);
    if (c.raises)
      EXPECT_THROW(StockMover::addAmount(k, c.line, c.sign), fs::IoError);
    else
      StockMover::addAmount(k, c.line, c.sign);
    EXPECT_TRUE(k == want);
    EXPECT_EQ(k.kol(), c.kol);
  }
}

}  // namespace lmw::test
