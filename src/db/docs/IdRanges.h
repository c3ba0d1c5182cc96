#pragma once
// Document IDs cut into ranges for a statement each: a read over a range of
// IDs takes the lines of many documents at once where one a document would
// be a statement (a round trip to a server) each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lmw {

// The IDs ascending, without repeats, cut into ranges of neighbours whose
// span stays within twice their count, each of at most `most` IDs: a
// statement over a range never reads more than twice the documents it was
// asked for, however the IDs lie.
inline std::vector<std::pair<int32_t, int32_t>> idRanges(std::vector<int32_t> ids, size_t most = SIZE_MAX) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::vector<std::pair<int32_t, int32_t>> ranges;
  size_t count = 0;  // the IDs of the last range
  for (int32_t id : ids) {
    if (!ranges.empty() && count < most && int64_t(id) - ranges.back().first + 1 <= 2 * int64_t(count + 1)) {
      ranges.back().second = id;
      ++count;
    } else {
      ranges.emplace_back(id, id);
      count = 1;
    }
  }
  return ranges;
}

}  // namespace lmw
