#pragma once
// The plans that may serve a client (by its manager, network and client
// condition), gathered once per client in a pass of the fact. A plan added
// in the pass (an unplanned sale) joins the lists of the clients met that
// it serves: throwing every list away instead made each later line walk
// the whole list of plans again, lines times plans over a month.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "reports/analytics/plans/PlanClients.h"

namespace lmw::reports {

template <class Elem>
class PlanCandidates {
 public:
  // The client's list, gathered at its first call from `list` (a plan
  // journal's entries) with serves(kod, e).
  template <class List, class Serves>
  const std::vector<Elem*>& of(int32_t kod, const PlanClient& c, List& list, Serves serves) {
    auto it = lists_.find(kod);
    if (it != lists_.end()) return it->second;
    ++walks_;
    std::vector<Elem*> out;
    for (auto& [key, e] : list)
      if (serves(kod, e)) out.push_back(&e);
    // The client conditions that may hold the client: itself and its groups
    // (the condition "every client" is told apart when a plan is added).
    std::vector<int32_t> conds{kod};
    for (const int32_t g : c.Chain)
      if (std::find(conds.begin(), conds.end(), g) == conds.end()) conds.push_back(g);
    for (const int32_t g : conds) holders_[g].push_back(kod);
    return lists_.emplace(kod, std::move(out)).first->second;
  }

  // A plan of client condition kl added to the list: it joins the list of
  // each client met that it serves, and joined(kod) is told of each.
  template <class Serves, class Joined>
  void added(Elem& e, int32_t kl, Serves serves, Joined joined) {
    const auto join = [&](int32_t kod, std::vector<Elem*>& l) {
      if (!serves(kod, e)) return;
      l.push_back(&e);
      joined(kod);
    };
    if (kl == -1) {
      for (auto& [kod, l] : lists_) join(kod, l);
      return;
    }
    const auto h = holders_.find(kl);
    if (h == holders_.end()) return;
    for (const int32_t kod : h->second) join(kod, lists_.at(kod));
  }

  void clear() {
    lists_.clear();
    holders_.clear();
  }
  // The walks of a whole list since the last resetWalks (one a client met).
  int64_t walks() const { return walks_; }
  void resetWalks() { walks_ = 0; }

 private:
  std::unordered_map<int32_t, std::vector<Elem*>> lists_;
  std::unordered_map<int32_t, std::vector<int32_t>> holders_;  // a client condition: the clients met it holds
  int64_t walks_ = 0;
};

}  // namespace lmw::reports
