#pragma once
// What the plans' fact asks of a client for every sold line, resolved once
// per client and pass: its first three manager codes, its trade network and
// the chain of its groups (for "the client lies in group G").
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lmw::reports {

struct PlanClient {
  int32_t Mg[3] = {0, 0, 0};
  int32_t Net = 0;
  std::vector<int32_t> Chain;  // the client's groups, nearest first
};

class TPlanClients {
 public:
  const PlanClient& Of(int32_t kod);
  // TestKlGrup(kod, cond) over the resolved chain.
  bool InGroup(int32_t kod, int32_t cond);
  void Clear() { items_.clear(); }

 private:
  std::unordered_map<int32_t, PlanClient> items_;
};

}  // namespace lmw::reports
