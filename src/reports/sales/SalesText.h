#pragma once
// Small helpers of the sales analyses' texts and readers: fixed-width
// numbers, the counted-document test, a query opened on first use and the
// goods-group sets as the report queries take them.
#include <QString>
#include <cmath>
#include <set>

#include "base/SmallProcs.h"
#include "db/DataModCore.h"
#include "platform/fb/Query.h"

namespace lmw::reports::salestext {

inline QString num(int w, int d, long double v) { return QString::asprintf("%*.*f", w, d, double(v)); }
inline QString q(int w, double v) { return num(w, KolDigits2(v), v); }
inline QString right(int w, const QString& s) { return s.rightJustified(w); }
inline QString dash(int w) { return QString(w, QLatin1Char('-')); }
inline bool zero(long double v) { return std::fabs(double(v)) < 1e-12; }

// A posted, completely saved document with a number.
template <class H>
bool counts(const H& h) {
  return h.n() > 0 && h.f1() && h.f2();
}

inline fb::Query* opened(fb::Query* q) {
  if (q && !q->isOpen()) q->open();
  return q;
}

inline TDataModCore::TGrSet groupBits(const std::set<int>& s) {
  TDataModCore::TGrSet out{};
  for (int g : s) out[size_t(g / 8)] |= uint8_t(1u << (g % 8));
  return out;
}

}  // namespace lmw::reports::salestext
