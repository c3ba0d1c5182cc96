/*
 * Turns a list of glass pieces into total area, area by kind and the calculation string, and reads
 * such a string back into pieces. The string carries count and sizes but no kind, so a round trip
 * loses the kinds.
 */
#include "production/glass/GlassCalc.h"

#include <algorithm>
#include <cmath>

#include "base/records/Real48.h"

namespace lmw {

namespace {

// The value as a 6-byte real field holds it.
double asReal48(double v) {
  unsigned char b[6];
  doubleToReal48(v, b);
  return real48ToDouble(b);
}

// To the nearest whole number, halves to even.
long long evenRound(double v) { return static_cast<long long>(std::nearbyint(v)); }

bool toInt(const QString& s, int32_t& v) {
  bool ok = false;
  v = s.toInt(&ok);
  return ok;
}

}  // namespace

GlassTotals GlassCalc(const std::vector<TGlassElem>& lines) {
  GlassTotals r;
  for (const TGlassElem& e : lines) {
    const long double area = static_cast<long double>(e.X) * e.N * e.Y;
    // Rounded after each piece, not once at the end; the totals by kind stay in full double.
    r.ResultIt = asReal48(static_cast<double>(r.ResultIt + area));
    // Two pieces of 1.2 by 0.5 m add 1.2 to the area and "(2)1200*500;" to the string.
    r.ResultSt += QLatin1Char('(') + QString::number(e.N) + QLatin1Char(')') + QString::number(evenRound(e.X * 1000)) +
                  QLatin1Char('*') + QString::number(evenRound(e.Y * 1000)) + QLatin1Char(';');
    // The cut can fall inside a piece; GlassLines then drops that tail, as it has no ";".
    r.ResultSt.truncate(255);
    auto it = std::find_if(r.ByKind.begin(), r.ByKind.end(), [&](const TGlassSumElem& s) { return s.T == e.T; });
    if (it != r.ByKind.end())
      it->Itog += static_cast<double>(area);
    else
      r.ByKind.insert(std::upper_bound(r.ByKind.begin(), r.ByKind.end(), e.T,
                                       [](int32_t t, const TGlassSumElem& s) { return t < s.T; }),
                      TGlassSumElem::Create01(e.T, static_cast<double>(area)));
  }
  return r;
}

std::vector<TGlassElem> GlassLines(const QString& st) {
  std::vector<TGlassElem> out;
  if (st.trimmed().isEmpty()) return out;
  QString rest = st;
  for (qsizetype end = rest.indexOf(QLatin1Char(';')); end >= 0; end = rest.indexOf(QLatin1Char(';'))) {
    const QString seg = rest.left(end + 1);
    rest.remove(0, end + 1);
    const qsizetype o = seg.indexOf(QLatin1Char('(')), c = seg.indexOf(QLatin1Char(')')),
                    x = seg.indexOf(QLatin1Char('*')), s = seg.size() - 1;
    int32_t n = 0, len = 0, wid = 0;
    // A mark not found is -1, so the order tests reject it too.
    if (o < 0 || c < o || x < c || !toInt(seg.mid(o + 1, c - o - 1), n) || !toInt(seg.mid(c + 1, x - c - 1), len) ||
        !toInt(seg.mid(x + 1, s - x - 1), wid))
      continue;
    // Numbers follow the accepted pieces, so a skipped segment leaves no gap.
    const int32_t nom = out.empty() ? 0 : out.back().Nom + 1;
    out.push_back(TGlassElem::Create02(nom, n, len, wid));
  }
  return out;
}

}  // namespace lmw
