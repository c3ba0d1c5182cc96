#pragma once
// Where parts of about as many lines each begin, in whole documents and in
// order: cuts[k] is the first document of part k, cuts[parts] the end. A
// part may be empty where one document outweighs the rest.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lmw::sys {

template <class Docs, class Weight>
std::vector<size_t> CutsByWeight(const Docs& docs, int parts, int64_t total, Weight weightOf) {
  std::vector<size_t> cuts(size_t(parts) + 1, docs.size());
  cuts[0] = 0;
  int64_t seen = 0;
  size_t k = 1;
  for (size_t i = 0; i < docs.size() && k < size_t(parts); ++i) {
    while (k < size_t(parts) && seen >= total * int64_t(k) / parts) cuts[k++] = i;
    seen += int64_t(weightOf(docs[i]));
  }
  return cuts;
}

}  // namespace lmw::sys
