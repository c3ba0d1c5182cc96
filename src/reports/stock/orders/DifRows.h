#pragma once
// The rows of a shortage report as its protocol is read: a record adds to
// the row of its key, found through an index, and the rows take name order
// once at the end, equal names in the order they were met, just as if each
// new row had been put after the rows of its name when it was made.
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "base/text/CodePage.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

// A goods code (compared as reals are by ==), a buyer and an account; 0 for
// those a kind does not keep apart.
struct DifRowKey {
  uint64_t nn = 0;
  int32_t kl = 0, sh = 0;
  bool operator==(const DifRowKey&) const = default;
};
struct DifRowKeyHash {
  size_t operator()(const DifRowKey& k) const {
    return spreadBits(spreadBits(k.nn) ^ (uint64_t(uint32_t(k.kl)) << 32 | uint32_t(k.sh)));
  }
};

template <class Row>
class DifRows {
 public:
  // The row of code nn with kl and sh, made by make() the first time; a code
  // that is no number equals no row, so such a record is a row of its own.
  template <class Make>
  Row& rowOf(double nn, int32_t kl, int32_t sh, Make make) {
    if (nn == nn) {
      const auto [at, fresh] = index_.emplace({realKeyBits(nn), kl, sh}, uint32_t(made_.size()));
      if (!fresh) {
        ++looked_;
        return made_[*at];
      }
    }
    made_.push_back(make());
    return made_.back();
  }
  // Appends the rows to `rows` (the report's list, empty: each run clears
  // it first) in the order of their names' bytes in Windows-1251.
  void into(std::vector<Row>& rows) {
    std::vector<QByteArray> names;
    names.reserve(made_.size());
    for (const Row& r : made_) names.push_back(cp::toCp1251(r.Rec.Name()));
    std::vector<uint32_t> order(made_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
    rows.reserve(rows.size() + made_.size());
    for (uint32_t i : order) rows.push_back(std::move(made_[i]));
    made_.clear();
  }
  // The rows a record was added to that were made before it.
  int64_t looked() const { return looked_; }

 private:
  std::vector<Row> made_;
  FlatIndex<DifRowKey, uint32_t, DifRowKeyHash> index_;
  int64_t looked_ = 0;
};

}  // namespace lmw::reports
