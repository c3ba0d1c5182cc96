// The exports' goods list over more rows than one block holds: the rows in
// the order of their codes' texts, found by key, each where it was made
// while more are added, and whole in a copy and after a move.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <utility>

#include "exchange/salesforce/optimum/Optimum.h"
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

}  // namespace
}  // namespace lmw
