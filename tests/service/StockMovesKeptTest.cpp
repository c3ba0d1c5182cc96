// The stock accumulators run again in the memory of their last run: a run
// after a longer or a shorter store gives what a fresh accumulator gives,
// the memory kept is that of the largest run, and a release gives it back.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "goods/price/PriceBuild.h"
#include "model/reports/stock/RecTest.h"
#include "service/CBazaTemp.h"
#include "service/RepBTest.h"
#include "service/ui/ServiceHooks.h"
#include "platform/sys/KeptThreads.h"
#include "store/LinesAhead.h"
#include "support/ProcIo.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

constexpr int kKeptKs = 9;
constexpr int kKeptPerDoc = 20;

// A store of `goods` items: opening stock on two accounts, receipts (every
// seventh at a price with decimals, whose key is looked up by its text),
// sales and transfers of 20 lines, and a current stock that differs from
// the documents for every fifth item.
void writeKeptStore(int goods, uint32_t seed) {
  const FileTable& ft = fileTable();
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  std::vector<Card> opening, current;
  for (int i = 1; i <= goods; ++i) {
    opening.push_back({card(i, 1, 2), {{1, 10}, {3, 5}}});
    current.push_back({card(i, 1, 2), {{1, i % 5 == 0 ? 9 : 10}, {3, 5}}});
  }
  writeCards(ft.initbaza, ft.initb_kc, opening);
  writeCards(ft.baza, ft.b_kcc, current);
  std::vector<Doc> receipts, sales, transfers;
  for (int d = 0; goods > 0 && d < goods / 10 + 1; ++d) {
    Doc r{.n = d + 1, .h = 1}, s{.n = d + 1, .h = 3}, t{.n = d + 1, .hi = 1, .hp = 2};
    for (int l = 0; l < kKeptPerDoc; ++l) {
      const int nn = 1 + int(rnd(uint32_t(goods)));
      r.lines.push_back(line(nn, 1 + rnd(3), nn % 7 == 0 ? 1.25 : 1, 2));
      s.lines.push_back(line(1 + int(rnd(uint32_t(goods))), 1, 1, 2));
      t.lines.push_back(line(1 + int(rnd(uint32_t(goods))), 1, 1, 2));
    }
    receipts.push_back(r), sales.push_back(s), transfers.push_back(t);
  }
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, receipts);
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, sales);
  writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, transfers);
  writeDocs<Work_1>(ft.wz_a, ft.wt_a, {});
  writeDocs<Prihod_1>(ft.az_a, ft.at_a, {});
}

// What a check leaves: every position in list order with its counts and
// names, and the number that differ.
std::vector<std::string> keptCheckResult(const TRepBTestCore& m) {
  std::vector<std::string> out{std::to_string(m.ItogCount) + " differ of " + std::to_string(m.size())};
  for (const TRecTest* r : m.ordered())
    out.push_back((QString::fromLatin1(m.GetKey(*r)) +
                   QStringLiteral("|%1|%2|%3|%4|").arg(r->kol1).arg(r->kol2).arg(r->r_kol1).arg(r->r_kol2) + r->name)
                      .toStdString());
  return out;
}

QByteArray keptFileBytes(const StoreFile& f) {
  QFile q(f.path);
  return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("missing");
}

class StockMovesKept : public ::testing::Test {
 protected:
  test::StoreFolder folder{kKeptKs};
};

TEST_F(StockMovesKept, ACheckAfterALongerOrShorterStoreFindsWhatAFreshOneDoes) {
  TRepBTestCore kept;
  size_t largest = 0;
  uint32_t seed = 3;
  // 1,500 items hold 3,000 positions and more: several chunks of them.
  for (const int goods : {1500, 40, 0, 2000, 300}) {
    writeKeptStore(goods, seed++);
    TRepBTestCore fresh;
    RunStockCheck(fresh);
    RunStockCheck(kept);
    const std::vector<std::string> want = keptCheckResult(fresh);
    ASSERT_EQ(keptCheckResult(kept), want) << goods;
    if (goods > 0) {
      EXPECT_GT(kept.ItogCount, 0) << goods;  // the fixture's differences are found
    }
    kept.reset();
    if (goods == 2000) largest = kept.KeptBytes();
    if (largest) {
      EXPECT_EQ(kept.KeptBytes(), largest) << goods;  // a shorter run takes no more
    }
  }
  EXPECT_GT(largest, size_t(2000) * 2 * sizeof(TRecTest));
  kept.ReleaseKept();
  EXPECT_EQ(kept.KeptBytes(), 0u);
  // Released, it runs as a fresh one.
  TRepBTestCore fresh;
  RunStockCheck(fresh);
  RunStockCheck(kept);
  EXPECT_EQ(keptCheckResult(kept), keptCheckResult(fresh));
}

TEST_F(StockMovesKept, StockAtADateAfterALongerOrShorterStoreWritesWhatAFreshRunDoes) {
  const FileTable& ft = fileTable();
  TFormCBazaTemp kept;
  size_t largest = 0;
  uint32_t seed = 11;
  for (const int goods : {1500, 40, 2000, 0, 300}) {
    writeKeptStore(goods, seed++);
    TFormCBazaTemp fresh;
    fresh.DTxt = QStringLiteral("01.01.24");
    fresh.Work();
    const QByteArray baza = keptFileBytes(ft.tempbaza), kcc = keptFileBytes(ft.tempb_kc);
    kept.DTxt = QStringLiteral("01.01.24");
    kept.Work();
    // Byte for byte: no card or block left from the longer run.
    ASSERT_EQ(keptFileBytes(ft.tempbaza), baza) << goods;
    ASSERT_EQ(keptFileBytes(ft.tempb_kc), kcc) << goods;
    if (goods == 2000) largest = kept.KeptBytes();
    if (largest) {
      EXPECT_EQ(kept.KeptBytes(), largest) << goods;
    }
  }
  // The cards written are kept with the positions.
  EXPECT_GT(largest, size_t(2000) * (sizeof(TRecTest) + sizeof(Baz)));
  kept.ReleaseKept();
  EXPECT_EQ(kept.KeptBytes(), 0u);
}

// The stock list as of a date: the build of the window keeps the stock as
// of a date's object between its builds (one object, writing what a fresh
// one writes) and gives it back with the window's release.
TEST_F(StockMovesKept, TheStockListKeepsItsStockAtADateUntilItsWindowCloses) {
  const FileTable& ft = fileTable();
  installServiceHooks();
  goods::TPriceBuild list;
  list.conds.CBoxDat = true;
  list.conds.MEDat = QStringLiteral("01.01.24");
  list.confirmOnDate = [] { return true; };
  const goods::PriceOnDateKept* first = nullptr;
  uint32_t seed = 21;
  for (const int goods : {300, 20, 600}) {
    writeKeptStore(goods, seed++);
    ASSERT_TRUE(list.BuildList()) << goods;
    const QByteArray baza = keptFileBytes(ft.tempbaza), kcc = keptFileBytes(ft.tempb_kc);
    ASSERT_NE(list.OnDateKept(), nullptr);
    if (!first) first = list.OnDateKept();
    EXPECT_EQ(list.OnDateKept(), first) << goods;  // kept, not made anew
    TFormCBazaTemp fresh;
    fresh.DTxt = list.conds.MEDat;
    fresh.Work();
    EXPECT_EQ(keptFileBytes(ft.tempbaza), baza) << goods;
    EXPECT_EQ(keptFileBytes(ft.tempb_kc), kcc) << goods;
  }
  list.ReleaseKept();  // what the window's close does
  EXPECT_EQ(list.OnDateKept(), nullptr);
}

// The passes over the documents copy their lines out of the files on a
// kept thread while they book the lines before, and map the line files
// meanwhile: a later run looks at the lines where they lie and copies none
// of them. The result is the same each time.
TEST_F(StockMovesKept, StockAtADateReadsTheDocumentsLinesBesideItsPassesThenLooksAtThemInPlace) {
  ASSERT_GE(test::threadBytesReadSoFar(), 0) << "/proc/thread-self/io gives no count of the bytes read";
  const FileTable& ft = fileTable();
  writeKeptStore(2000, 5);
  const long long lineBytes =
      QFileInfo(ft.pt_a.path).size() + QFileInfo(ft.nt_a.path).size() + QFileInfo(ft.vt_a.path).size();
  ASSERT_GT(lineBytes, 10LL << 20);
  const sys::PartsKeepToTheirThreads onThreads;  // no read taken over by the caller
  TFormCBazaTemp run;
  run.DTxt = QStringLiteral("01.01.24");
  const long long mine = test::threadBytesReadSoFar();
  long long beside = LinesAhead::runsReadBeside();
  run.Work();
  EXPECT_LT(test::threadBytesReadSoFar() - mine, lineBytes / 4);
  EXPECT_GE(LinesAhead::runsReadBeside() - beside, 10);
  const QByteArray baza = keptFileBytes(ft.tempbaza), kcc = keptFileBytes(ft.tempb_kc);
  for (int again = 0; again < 2; ++again) {
    const long long process = test::bytesReadSoFar();
    beside = LinesAhead::runsReadBeside();
    run.DTxt = QStringLiteral("01.01.24");
    run.Work();
    EXPECT_LT(test::bytesReadSoFar() - process, lineBytes / 4) << "the lines copied rather than looked at";
    EXPECT_EQ(LinesAhead::runsReadBeside(), beside);
    EXPECT_EQ(keptFileBytes(ft.tempbaza), baza);
    EXPECT_EQ(keptFileBytes(ft.tempb_kc), kcc);
  }
}

// The passes over the cards look at them where they lie: of a card they
// read a few fields, and of most cards only the place of its stock block.
// A check under the store's lock reads on its own thread few of the cards'
// bytes (of the stock files only its part of the opening one), and finds
// what it found before.
TEST_F(StockMovesKept, TheCheckLooksAtTheCardsWhereTheyLie) {
  ASSERT_GE(test::threadBytesReadSoFar(), 0) << "/proc/thread-self/io gives no count of the bytes read";
  const FileTable& ft = fileTable();
  writeKeptStore(3000, 9);
  TRepBTestCore m;
  RunStockCheck(m);  // the files' mappings are made by the first check
  const std::vector<std::string> want = keptCheckResult(m);
  ASSERT_GT(m.ItogCount, 0);
  m.reset();
  const long long cardBytes = QFileInfo(ft.initbaza.path).size() + QFileInfo(ft.baza.path).size();
  const long long openingStock = QFileInfo(ft.initb_kc.path).size();
  ASSERT_GT(cardBytes, 4 * openingStock);
  const sys::PartsKeepToTheirThreads onThreads;
  const long long mine = test::threadBytesReadSoFar();
  RunStockCheck(m);
  EXPECT_LT(test::threadBytesReadSoFar() - mine, cardBytes / 8 + openingStock);
  EXPECT_EQ(keptCheckResult(m), want);
}

// The opening stock is read in parts at once before the first pass can
// begin: the check's own thread reads a part of it rather than wait idle
// for the others, and finds what it found before.
TEST_F(StockMovesKept, TheCheckReadsAPartOfTheOpeningStockItself) {
  ASSERT_GE(test::threadBytesReadSoFar(), 0) << "/proc/thread-self/io gives no count of the bytes read";
  const FileTable& ft = fileTable();
  writeKeptStore(3000, 13);
  TRepBTestCore m;
  RunStockCheck(m);
  const std::vector<std::string> want = keptCheckResult(m);
  m.reset();
  const long long openingStock = QFileInfo(ft.initb_kc.path).size();
  ASSERT_GT(openingStock, 1LL << 20);
  const sys::PartsKeepToTheirThreads onThreads;
  const long long mine = test::threadBytesReadSoFar();
  RunStockCheck(m);
  // At most four parts: the caller's is a quarter of the file or more.
  EXPECT_GE(test::threadBytesReadSoFar() - mine, openingStock / 4 - (1 << 16));
  EXPECT_EQ(keptCheckResult(m), want);
}

}  // namespace
}  // namespace lmw
