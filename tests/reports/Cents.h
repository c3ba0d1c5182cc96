#pragma once
// A sum rounded to kopecks, as a report shows it, for comparing with a
// reference (no "-0").
#include <cmath>

namespace lmw::test {

inline double cents(double v) { return std::round(v * 100) / 100 + 0.0; }

}  // namespace lmw::test
