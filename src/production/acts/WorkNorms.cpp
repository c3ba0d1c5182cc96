/*
 * Reads production norms out of the norm storage by walking its headers. Two walks collect, for
 * the picker and for every saved norm; newestOf takes one match and ends its walk; NormLinesAt
 * goes straight to a known record. Nothing is cached, so each call reads the storage again.
 */
#include "production/acts/WorkNorms.h"

#include <algorithm>
#include <cmath>

#include "production/acts/WorkStorage.h"

namespace lmw {

namespace {

int64_t productCode(const Work_1& z) { return std::llround(z.tl().nn()); }

// Codes are compared after rounding to whole numbers, and lines are loaded only for the header
// that matches. Empty when none does.
std::optional<TNormRead> newestOf(int64_t code, bool active) {
  std::optional<TNormRead> out;
  NormStorage& st = normStorage();
  st.ForEachHeader(
      [&](int32_t pos, const Work_1& z) {
        if (z.n() < 1 || !z.f2() || (active && !z.f3()) || productCode(z) != code) return true;
        out = TNormRead{pos, z, st.LinesOf(z)};
        return false;
      },
      true);
  return out;
}

}  // namespace

std::vector<TZagNorm> NormsForProduct(double nn, const std::function<void(int, int)>& progress) {
  std::vector<TZagNorm> out;
  const int32_t count = progress ? normStorage().HeaderCount() : 0;
  normStorage().ForEachHeader([&](int32_t pos, const Work_1& z) {
    if (progress) progress(pos, count);
    const double p = z.tl().nn();
    // A norm whose product code is -1 passes for whatever product was asked.
    if (z.n() <= 0 || !z.f3() || (p != nn && p != -1)) return true;
    // Keeps the list sorted while reading: headers 5, 2, 5 give 2, 5, the second 5 being dropped.
    const auto at = std::lower_bound(out.begin(), out.end(), z.n(),
                                     [](const TZagNorm& e, int32_t n) { return e.Rec.n() < n; });
    if (at == out.end() || at->Rec.n() != z.n()) out.insert(at, TZagNorm::CreateNew(z, pos));
    return true;
  });
  return out;
}

std::vector<Prihod_2> NormLinesAt(int32_t pos, int32_t nom) {
  Work_1 z;
  std::vector<Prihod_2> lines;
  // Guards against a record that now holds a different norm.
  if (nom <= 0 || !normStorage().ReadAt(pos, z, &lines) || z.n() != nom) return {};
  return lines;
}

std::optional<TNormRead> NewestActiveNorm(int64_t code) { return newestOf(code, true); }
std::optional<TNormRead> NewestSavedNorm(int64_t code) { return newestOf(code, false); }

void ForEverySavedNorm(const std::function<void(const TNormRead&)>& f) {
  NormStorage& st = normStorage();
  st.ForEachHeader([&](int32_t pos, const Work_1& z) {
    if (z.n() >= 1 && z.f2()) f(TNormRead{pos, z, st.LinesOf(z)});
    return true;
  });
}

}  // namespace lmw
