// Where parts of whole documents begin: each cut is the first document at
// which the weight before it reaches that part's share, worked out here
// from the definition for every part at every document; each part's
// weight is its documents' own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sys/PartCuts.h"

namespace {

std::vector<size_t> cutsByDefinition(const std::vector<int64_t>& w, int parts, int64_t total) {
  std::vector<size_t> cuts(size_t(parts) + 1, w.size());
  cuts[0] = 0;
  for (int k = 1; k < parts; ++k) {
    int64_t seen = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      if (seen >= total * k / parts) {
        cuts[size_t(k)] = i;
        break;
      }
      seen += w[i];
    }
  }
  return cuts;
}

TEST(PartCuts, EachPartBeginsWhereTheWeightBeforeReachesItsShare) {
  struct Case {
    const char* what;
    std::vector<int64_t> weights;
  };
  std::vector<int64_t> ones(1000, 1), mixed;
  for (int i = 0; i < 997; ++i) mixed.push_back((i * 7919) % 13);  // zeros among them
  const std::vector<Case> cases{
      {"none", {}},
      {"one document", {5}},
      {"a line each", ones},
      {"mixed, with empty documents", mixed},
      {"one document outweighs the rest", {1, 1, 1000, 1, 1}},
      {"all empty", {0, 0, 0, 0}},
      {"fewer documents than parts", {3, 4}},
  };
  for (const Case& c : cases)
    for (const int parts : {1, 2, 3, 7, 8}) {
      int64_t total = 0;
      for (const int64_t x : c.weights) total += x;
      SCOPED_TRACE(testing::Message() << c.what << ", " << parts << " parts");
      const auto weightOf = [](int64_t x) { return x; };
      const std::vector<size_t> want = cutsByDefinition(c.weights, parts, total);
      EXPECT_EQ(lmw::sys::CutsByWeight(c.weights, parts, total, weightOf), want);
      // Each part's weight is what its documents add up to.
      std::vector<int64_t> weights{-1};
      const std::vector<size_t> got = lmw::sys::CutsByWeight(c.weights, parts, total, weightOf, &weights);
      EXPECT_EQ(got, want);
      ASSERT_EQ(got.size(), size_t(parts) + 1);
      EXPECT_EQ(got.front(), 0u);
      EXPECT_EQ(got.back(), c.weights.size());
      ASSERT_EQ(weights.size(), size_t(parts));
      for (int q = 0; q < parts; ++q) {
        int64_t sum = 0;
        for (size_t i = got[size_t(q)]; i < got[size_t(q) + 1]; ++i) sum += c.weights[i];
        EXPECT_EQ(weights[size_t(q)], sum) << "part " << q;
      }
    }
}

}  // namespace
