#pragma once
// Where parts of about as many lines each begin, in whole documents and in
// order: cuts[k] is the first document of part k, cuts[parts] the end. A
// part may be empty where one document outweighs the rest. total is the
// documents' weights added up; with weights, each part's own is put there.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lmw::sys {

template <class Docs, class Weight>
std::vector<size_t> CutsByWeight(const Docs& docs, int parts, int64_t total, Weight weightOf,
                                 std::vector<int64_t>* weights = nullptr) {
  std::vector<size_t> cuts(size_t(parts) + 1, docs.size());
  cuts[0] = 0;
  // The weight before each cut: a cut never reached lies at the end.
  std::vector<int64_t> before;
  if (weights) before.assign(size_t(parts) + 1, total);
  auto done = [&] {
    if (weights) {
      weights->resize(size_t(parts));
      before[0] = 0;
      for (size_t q = 0; q < size_t(parts); ++q) (*weights)[q] = before[q + 1] - before[q];
    }
    return cuts;
  };
  int64_t seen = 0;
  size_t k = 1;
  // Part k begins where the weight seen reaches total * k / parts: that
  // share is worked out once a cut, not at every document (a division
  // costs more than the rest of a document's step).
  auto share = [&](size_t at) { return total * int64_t(at) / parts; };
  int64_t next = parts > 1 ? share(k) : 0;
  for (size_t i = 0; i < docs.size() && k < size_t(parts); ++i) {
    while (seen >= next) {
      if (weights) before[k] = seen;
      cuts[k++] = i;
      if (k == size_t(parts)) return done();
      next = share(k);
    }
    seen += int64_t(weightOf(docs[i]));
  }
  return done();
}

}  // namespace lmw::sys
