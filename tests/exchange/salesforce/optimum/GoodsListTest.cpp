// The exports' goods list over more rows than one block holds: the rows in
// the order of their codes' texts, found by key, each where it was made
// while more are added, and whole in a copy and after a move.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <iterator>
#include <QStringList>
#include <utility>

#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/SfaTestEnv.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsGoods.h"

namespace lmw {
namespace {

using namespace sfa;

Baz goodsCard(int code) {
  Baz b;
  b.setModel(code);
  b.setName(QStringLiteral("Товар %1").arg(code));
  return b;
}

QStringList keysOf(const GoodsList& l) {
  QStringList k;
  for (const auto& [key, r] : l) k << key + QLatin1Char('=') + r.BzRec.name();
  return k;
}

TEST(GoodsList, ManyRowsInTextOrderFoundAndKept) {
  GoodsList l;
  // Codes 1001..1200 in a scattered order, then 99 and 5000 by key.
  for (int i = 0; i < 200; ++i) l.appendNew(goodsCard(1001 + (i * 37) % 200));
  l.putInOrder();
  const TBzListRec* first = &l.at(QStringLiteral("1001"));
  EXPECT_TRUE(l.emplace(QStringLiteral("99"), TBzListRec::CreateNew(goodsCard(99))).second);
  EXPECT_TRUE(l.emplace(QStringLiteral("5000"), TBzListRec::CreateNew(goodsCard(5000))).second);
  EXPECT_FALSE(l.emplace(QStringLiteral("1100"), TBzListRec::CreateNew(goodsCard(7))).second);
  EXPECT_EQ(&l.at(QStringLiteral("1001")), first);
  ASSERT_EQ(l.size(), 202u);
  QStringList want;
  for (int c = 1001; c <= 1200; ++c) want << QStringLiteral("%1=Товар %1").arg(c);
  want << QStringLiteral("5000=Товар 5000") << QStringLiteral("99=Товар 99");  // as texts: after "1200"
  EXPECT_EQ(keysOf(l), want);
  EXPECT_EQ(l.at(QStringLiteral("1100")).BzRec.name(), QStringLiteral("Товар 1100"));
  EXPECT_EQ(l.find(QStringLiteral("1201")), l.end());

  GoodsList copy = l;
  EXPECT_EQ(keysOf(copy), want);
  EXPECT_NE(&copy.at(QStringLiteral("1001")), first);
  copy.at(QStringLiteral("1001")).OstCount = 5;
  EXPECT_EQ(l.at(QStringLiteral("1001")).OstCount, 0);

  GoodsList moved = std::move(l);
  EXPECT_EQ(keysOf(moved), want);
  EXPECT_EQ(&moved.at(QStringLiteral("1001")), first);
  moved.clear();
  EXPECT_TRUE(moved.empty());
  moved.appendNew(goodsCard(1002));
  moved.putInOrder();
  EXPECT_EQ(keysOf(moved), QStringList({"1002=Товар 1002"}));
}

// Codes of every length up to the largest a card holds, put in order at
// once: a code's text comes before its longer continuations ("10" before
// "100" before "1001" before "1002"), as texts compare.
TEST(GoodsList, CodesOfManyLengthsPutInTextOrder) {
  const double codes[] = {1002, 9, 100, 99, 1, 10010, 10, 1001, 2, 999999, 1000000, 109, 11, 5000,
                          1099511627775.0, 1000000000, 20, 19, 1009, 10001};
  GoodsList l;
  for (double c : codes) {
    Baz b;
    b.setModel(c);
    l.appendNew(b);
  }
  l.putInOrder();
  QStringList walked;
  for (const auto& [key, r] : l) walked << key;
  ASSERT_EQ(walked.size(), qsizetype(std::size(codes)));
  QStringList sorted = walked;
  std::sort(sorted.begin(), sorted.end());  // QString's own order
  EXPECT_EQ(walked, sorted);
  EXPECT_EQ(walked.front(), QStringLiteral("1"));
  EXPECT_TRUE(walked.contains(QStringLiteral("1099511627775")));
  for (double c : codes) EXPECT_NE(l.find(CodeText(c)), l.end()) << c;
}

// The cards a goods walk meets are kept in room taken once for all the
// store's cards: grown a doubling at a time, each growth would copy every
// card met so far into fresh memory (a store of 100,000 cards, 17 times).
TEST(GoodsList, TheCardsMetTakeTheirRoomOnce) {
  test::SfaEnv e;
  const QString baza = fileTable().baza.path;
  {
    fs::RecordFile f(baza, Baz::kSize);
    f.open(fs::RecordFile::ReadWrite);
    std::vector<Baz> more;
    for (int i = 0; i < 3001; ++i) more.push_back(goodsCard(5001 + i));
    f.writeMany(f.count(), qint64(more.size()), more.data());
  }
  fs::RecordFile counted(baza, Baz::kSize);
  counted.open(fs::RecordFile::ReadOnly);
  const qint64 cards = counted.count();
  counted.close();
  GoodsList list;
  std::vector<GoodsCardBlock> met;
  {
    FlatStoreLocker lock(FlatLockRead);
    LoadGoodsList(list, GroupSet(), nullptr, GroupSet(), &met);
  }
  ASSERT_EQ(qint64(met.size()), cards);
  EXPECT_EQ(met.capacity(), met.size());
  EXPECT_EQ(list.at(QStringLiteral("8001")).BzRec.name(), QStringLiteral("Товар 8001"));
}

}  // namespace
}  // namespace lmw
