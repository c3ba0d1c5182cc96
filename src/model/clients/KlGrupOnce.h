#pragma once
// TestKlGrup(kod, cond) asked once a code in a run, for the walks of the
// layers below the client directory (above it KlCondOnce::group does the
// same with the directory's other conditions): the walks over every money
// operation ask a client's group at each, and each asking climbs its groups.
#include <cstdint>
#include <vector>

namespace lmw {

// The groups as they stand when a code is first asked: make one a run. Codes
// from 0 below kKeptCodes are kept, others asked each time. One thread's.
class KlGrupOnce {
 public:
  static constexpr int32_t kKeptCodes = 1 << 22;
  explicit KlGrupOnce(int32_t cond = -1) : cond_(cond) {}
  int32_t cond() const { return cond_; }
  bool operator()(int32_t kod) const;

 private:
  int32_t cond_;
  mutable std::vector<int8_t> known_;  // -1 not asked yet, else 0 or 1
};

}  // namespace lmw
