#include "docs/SizeRows.h"

namespace lmw {

double TSizeRow::Kol() const {
  double kol = 0;
  for (double v : K) kol += v;
  return kol;
}

std::vector<TSizeRow> FoldBySizes(const std::vector<Prihod_2>& lines,
                                  const std::function<bool(const Prihod_2& row, const Prihod_2& line)>& samePrice) {
  std::vector<TSizeRow> rows;
  for (const Prihod_2& t : lines) {
    TSizeRow* into = nullptr;
    for (TSizeRow& r : rows)
      if (r.tl.nn() == t.nn() && samePrice(r.tl, t)) {
        into = &r;
        break;
      }
    if (!into) {
      rows.push_back(TSizeRow{t, {}});
      into = &rows.back();
    }
    // Goods without a size (or with a code beyond the list) still count in
    // the row's quantity; they get no size column.
    const int sc = t.size_code() >= 1 && t.size_code() <= 200 ? t.size_code() : 0;
    into->K[static_cast<size_t>(sc)] += t.kol();
  }
  return rows;
}

std::vector<int> UsedSizes(const std::vector<TSizeRow>& rows) {
  std::vector<int> sizes;
  for (int s = 1; s <= 200; ++s) {
    double sum = 0;
    for (const TSizeRow& r : rows) sum += r.K[static_cast<size_t>(s)];
    if (sum != 0) sizes.push_back(s);
  }
  return sizes;
}

}  // namespace lmw
