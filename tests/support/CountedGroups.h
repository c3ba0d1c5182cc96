#pragma once
// The client directory's source with its group look-ups counted, installed
// for a scope: for the tests that a walk asks a client's group once, not a
// record.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "model/clients/KlientLookup.h"

namespace lmw::test {

class CountedGroups : public KlientSource {
 public:
  CountedGroups() : inner_(klientSource()) { setKlientSource(this); }
  ~CountedGroups() override { setKlientSource(inner_); }
  CountedGroups(const CountedGroups&) = delete;
  CountedGroups& operator=(const CountedGroups&) = delete;
  QString NameKS(int32_t code) const override { return inner_->NameKS(code); }
  int32_t GrupKl(int32_t kod) const override {
    ++looks;
    return inner_->GrupKl(kod);
  }
  bool CardKS(int32_t code, Pk& card) const override { return inner_->CardKS(code, card); }
  QString NameOrgKS(int32_t n) const override { return inner_->NameOrgKS(n); }
  bool OrgCardKS(int32_t n, Pk& card) const override { return inner_->OrgCardKS(n, card); }
  mutable long looks = 0;

 private:
  const KlientSource* inner_;
};

// Each case run with its look-ups counted, then more() adds records of the
// same clients, then each case again: a run takes as many look-ups as before
// (some), and gives the same rows, not none. A case is {report, run}, run
// returning the rows (a list or a text).
template <class Case, size_t N>
void expectAskedOnceARun(const Case (&cases)[N], const std::function<void()>& more) {
  using Rows = decltype(cases[0].run());
  const auto counted = [](const Case& k) {
    CountedGroups groups;
    Rows rows = k.run();
    return std::make_pair(groups.looks, std::move(rows));
  };
  std::vector<std::pair<long, Rows>> few;
  for (const Case& k : cases) few.push_back(counted(k));
  more();
  for (size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(cases[i].report);
    const auto [many, rows] = counted(cases[i]);
    EXPECT_GT(few[i].first, 0);
    EXPECT_EQ(many, few[i].first);
    EXPECT_FALSE(rows.size() == 0);
    EXPECT_EQ(rows, few[i].second);
  }
}

}  // namespace lmw::test
