// The КУБ goods list against a map of the codes' decimal texts: the walk in
// text order, the first card of a code kept within a batch and against the
// list (across blocks), the cards already held left where they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "exchange/salesforce/kub/KubGoodsList.h"

namespace lmw::sfa {
namespace {

Baz goodsCardOf(int32_t code, int batch) {
  Baz b;
  b.setModel(code);
  b.setName(QStringLiteral("%1/%2").arg(code).arg(batch));
  return b;
}

std::vector<std::string> walkOf(const KubGoodsList& l) {
  std::vector<std::string> out;
  for (const Baz& b : l) out.push_back(b.name().toStdString());
  return out;
}

TEST(KubGoodsList, WalksInTextOrderKeepingTheFirstCardOfACode) {
  KubGoodsList list;
  std::map<std::string, std::string> want;  // by the code's text: the card kept
  auto add = [&](int32_t code, int batch) {
    list.add(code, goodsCardOf(code, batch));
    want.try_emplace(std::to_string(code), std::to_string(code) + "/" + std::to_string(batch));
  };
  // Two blocks' worth, then a batch of codes held and new ones mixed, with
  // equal codes inside the batch.
  for (int32_t c = 1001; c <= 2500; ++c) add(c, 1);
  list.place();
  const Baz* held = list.find(1700);
  ASSERT_NE(held, nullptr);
  for (int32_t c = 2000; c <= 5000; ++c) add(c % 2 ? c : c * 10, 2);
  for (int32_t c : {0, 9, 10, 99, 100000, 2147483647, 1, 1001, 100010, 2147483647}) add(c, 3);
  list.place();
  std::vector<std::string> expected;
  for (const auto& [key, name] : want) expected.push_back(name);
  EXPECT_EQ(walkOf(list), expected);
  EXPECT_EQ(list.size(), want.size());
  EXPECT_EQ(list.find(1700), held);  // not moved by the second batch
  ASSERT_NE(list.find(2147483647), nullptr);
  EXPECT_EQ(list.find(2147483647)->name(), QStringLiteral("2147483647/3"));
  EXPECT_EQ(list.find(20000)->name(), QStringLiteral("20000/2"));
  EXPECT_EQ(list.find(2001)->name(), QStringLiteral("2001/1"));
  for (int32_t c : {-1, 2, 1000, 6000, 200000})
    EXPECT_EQ(list.find(c), nullptr) << c;
  // A batch of codes all held adds nothing; a cleared list starts anew.
  for (int32_t c = 1001; c <= 2500; ++c) list.add(c, goodsCardOf(c, 4));
  list.place();
  EXPECT_EQ(walkOf(list), expected);
  list.clear();
  EXPECT_TRUE(list.empty());
  list.add(5, goodsCardOf(5, 5));
  list.place();
  EXPECT_EQ(walkOf(list), std::vector<std::string>{"5/5"});
}

// The key of a code orders as its decimal text, a "-" before the digits.
TEST(KubGoodsList, TheKeyOrdersAsTheCodesText) {
  const int32_t inTextOrder[] = {-1, -10, -2, -2147483647, INT32_MIN, -9, 0, 1, 10, 1000000000, 1001, 2, 2147483647, 9};
  for (size_t i = 1; i < std::size(inTextOrder); ++i)
    EXPECT_LT(KubGoodsList::textOrder(inTextOrder[i - 1]), KubGoodsList::textOrder(inTextOrder[i]))
        << inTextOrder[i - 1] << " " << inTextOrder[i];
}

}  // namespace
}  // namespace lmw::sfa
