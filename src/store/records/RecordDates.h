#pragma once
// The dates of store records by their day, month and year fields: the
// records of a store share few dates, and each one encoded anew goes
// through the calendar. A walk keeps one for its run.
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/Dates.h"

namespace lmw {

class RecordDates {
 public:
  // EncodeDateSafe(d, m, y), remembered for the fields' usual ranges.
  TDateTime of(int32_t d, int32_t m, int32_t y) {
    if (uint32_t(d) > 0xff || uint32_t(m) > 0xff || uint32_t(y) > 0x7fff) return EncodeDateSafe(d, m, y);
    const uint32_t key = uint32_t(d) | uint32_t(m) << 8 | uint32_t(y) << 16;
    Slot& s = slots_[(key * 2654435761u) >> 20];
    if (s.key != key) s = {key, EncodeDateSafe(d, m, y)};
    return s.day;
  }

 private:
  struct Slot {
    uint32_t key = UINT32_MAX;  // no key: the year stays below 0x8000
    TDateTime day = 0;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(4096);
};

}  // namespace lmw
