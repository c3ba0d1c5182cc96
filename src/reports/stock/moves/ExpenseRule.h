#pragma once
// What one expense line of the period adds into its row of the turnover
// sheet, written once for the sheet's rows and for a pass that keeps a
// row's changing figures in a compact block of its own and puts them into
// the row at the end. QtCore.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/text/CodePage.h"
#include "base/records/Real48.h"
#include "model/RowHelpers.h"
#include "reports/stock/moves/ObVedom.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports::expense {

// A line's quantity and sums by its kind; no purchase sums for an operator
// who may not see purchase prices.
struct LineSums {
  long double kol = 0, doc = 0, base = 0, pur = 0, dAcc = 0, dPur = 0;
};
template <class Line>
inline LineSums lineSums(const Line& zt, int8_t DocKod, bool purchase) {
  LineSums s;
  s.kol = zt.kol();
  const long double kol = s.kol;
  switch (DocKod) {
    case ObLineRecv:
      s.doc = s.base = kol * zt.cen();
      s.pur = kol * zt.cz();
      break;
    case ObLineMove:
    case ObLineSale:
      s.doc = kol * zt.czg();
      s.base = kol * zt.cen();
      s.pur = kol * zt.cz();
      s.dAcc = s.doc - s.base;
      break;
    case ObLineReval:
      s.dAcc = kol * (static_cast<long double>(zt.sum()) - zt.cen());
      s.dPur = kol * (static_cast<long double>(zt.czg()) - zt.cz());
      break;
    default: break;
  }
  if (!purchase) s.pur = s.dPur = 0;
  return s;
}

// A line's text field (a length byte, then the bytes), at most cut
// characters: decoded only when it differs from what the row holds (the same
// goods' lines mostly repeat it), so most lines build no string. Offsets and
// lengths as Prihod_2 lays its fields out.
struct LineText {
  int off, len;
};
inline constexpr LineText kName5{499, 30}, kName7{561, 10}, kName8{0, 24};
inline void takeText(QString& dst, const unsigned char* b, LineText f, int cut) {
  const int n = std::min<int>(std::min<int>(b[0], f.len), cut);
  if (dst.size() == n && (n > 0 || !dst.isNull())) {
    const char16_t* d = reinterpret_cast<const char16_t*>(dst.constData());
    int i = 0;
    while (i < n && d[i] == cp::kCp1251ToUnicode[b[1 + i]]) ++i;
    if (i == n) return;
  }
  dst = cp::fromCp1251(reinterpret_cast<const char*>(b + 1), n);
}
template <class Line>
inline void takeText(QString& dst, const Line& zt, LineText f, int cut) {
  takeText(dst, zt.data() + f.off, f, cut);
}

// A text field's stored bytes as they lie in the line, kept undecoded: only
// the last line's counts, so it is decoded once, into the row at the end.
template <int Len>
struct LineBytes {
  unsigned char b[Len + 1];
};
template <int Len, class Line>
inline void takeText(LineBytes<Len>& dst, const Line& zt, LineText f, int) {
  std::memcpy(dst.b, zt.data() + f.off, Len + 1);
}

// A line's 6-byte reals that the rule reads, each decoded once: the rule
// reads the price four times, and a pass goes over hundreds of thousands of
// lines.
class DecodedLine {
 public:
  explicit DecodedLine(const Prihod_2& t)
      : t_(t), kol_(t.kol()), cen_(t.cen()), cz_(t.cz()), czg_(t.czg()), opt2_(t.opt2()), kmp_(t.kmp()),
        kmp2_(t.kmp2()), pnds_(t.pnds()), vol_(t.vol()) {}

  const unsigned char* data() const { return t_.data(); }
  double kol() const { return kol_; }
  double cen() const { return cen_; }
  double cz() const { return cz_; }
  double czg() const { return czg_; }
  double opt2() const { return opt2_; }
  double kmp() const { return kmp_; }
  double kmp2() const { return kmp2_; }
  double pnds() const { return pnds_; }
  double vol() const { return vol_; }
  double sum() const { return t_.sum(); }
  double snac2(int i) const { return t_.snac2(i); }
  uint8_t s() const { return t_.s(); }
  int32_t sn() const { return t_.sn(); }
  uint8_t art3() const { return t_.art3(); }

 private:
  const Prihod_2& t_;
  double kol_, cen_, cz_, czg_, opt2_, kmp_, kmp2_, pnds_, vol_;
};

// An expense line of the period into r: a TRepObVed, or a block with the
// same names for the figures the rule changes. zt is the line or the line
// decoded.
template <class Row, class Line>
inline void addExpense(Row& r, const Line& zt, const LineSums& s, int8_t DocKod, bool videoAddCen) {
  auto add = [](double& f, long double v) { f = R48(f + v); };
  const long double kol = s.kol;
  add(r.rk, kol);
  add(r.rzs, s.pur);
  add(r.rrs, s.doc);
  add(r.dzs, s.dPur);
  add(r.drs, s.dAcc);
  r.usum += static_cast<double>(kol * zt.cen());
  r.ucen = zt.cen();
  if (DocKod == ObLineSale) {
    r.sum_opt2 += zt.opt2() != 0 ? zt.opt2() : zt.cen();
    r.sum_cen += zt.cen();
  }
  if (videoAddCen) {
    const double norm = zt.snac2(7);
    r.sum_norm_cen += static_cast<double>(kol * (norm != 0 ? norm : zt.cz()));
  }
  if (zt.kmp() > 0) r.mip = zt.kmp();
  if (zt.kmp2() > 0) r.mip2 = zt.kmp2();
  r.gr = zt.s();
  r.sn = zt.sn();
  takeText(r.name5, zt, kName5, 30);
  takeText(r.name7, zt, kName7, 10);
  takeText(r.name8, zt, kName8, 30);
  r.pNDS = zt.pnds();
  r.vol = zt.vol();
  r.art3 = zt.art3();
}

}  // namespace lmw::reports::expense
