#pragma once
// TestKlGrup(kod, cond) asked once a code in a run, for the walks of the
// layers below the client directory (above it KlCondOnce asks the
// directory's other conditions the same way, on the same table): the walks
// over every money operation ask a client's group at each, and each asking
// climbs its groups.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace lmw {

// A run's answers by client code: each code asked once, then read. Codes
// from 0 below kKeptCodes are kept (the table grows to the highest asked),
// others asked each time. close() fills it and stops its growing, so that
// from there on it is only read and the threads of a walk may read it. One
// thread's until then.
class KlCodeTable {
 public:
  static constexpr int32_t kKeptCodes = 1 << 22;
  // codes: the table's room at first (the client file's records, say).
  explicit KlCodeTable(size_t codes = 0) : known_(std::min(codes, size_t(kKeptCodes)), int8_t(-1)) {}
  template <class Ask>
  bool get(int32_t kod, const Ask& ask) const {
    if (kod < 0 || kod >= kKeptCodes || (closed_ && size_t(kod) >= known_.size())) return ask(kod);
    if (size_t(kod) >= known_.size())
      known_.resize(std::min(std::max(size_t(kod) + 1, known_.size() * 2), size_t(kKeptCodes)), int8_t(-1));
    int8_t& known = known_[size_t(kod)];
    if (known < 0) known = ask(kod) ? 1 : 0;
    return known == 1;
  }
  // Every code below codes asked now, and the table closed.
  template <class Ask>
  void close(int32_t codes, const Ask& ask) {
    closed_ = true;
    known_.assign(size_t(std::clamp(codes, 0, kKeptCodes)), int8_t(-1));
    for (size_t k = 0; k < known_.size(); ++k) known_[k] = ask(int32_t(k)) ? 1 : 0;
  }
  void closeEmpty() {
    closed_ = true;
    known_.clear();
  }

 private:
  bool closed_ = false;
  mutable std::vector<int8_t> known_;  // -1 not asked yet, else 0 or 1
};

// The groups as they stand when a code is first asked: make one a run.
class KlGrupOnce {
 public:
  static constexpr int32_t kKeptCodes = KlCodeTable::kKeptCodes;
  explicit KlGrupOnce(int32_t cond = -1, size_t codes = 0) : cond_(cond), known_(cond == -1 ? 0 : codes) {}
  int32_t cond() const { return cond_; }
  bool operator()(int32_t kod) const;

 private:
  int32_t cond_;
  KlCodeTable known_;
};

}  // namespace lmw
