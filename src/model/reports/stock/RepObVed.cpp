#include "model/reports/stock/RepObVed.h"

#include <cmath>
#include <stdexcept>

#include "model/RowHelpers.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw {

namespace {

// The figures and marks every constructor starts from are the members'
// defaults; the descriptive fields come from the source.
template <class Src>
void describe(TRepObVed& r, const Src& s) {
  r.name = s.name().left(120);
  r.sek = s.sek();
  r.gr = s.s();
  r.sn = s.sn();
  r.name5 = s.name5().left(30);
  r.name51 = s.name51().left(30);
  r.name7 = s.name7().left(10);
  r.name8 = s.name8().left(30);
  r.dat_real = s.dat_real();
  r.pNDS = s.pnds();
  r.vol = s.vol();
  r.art3 = s.art3();
}

// The price part of a key: the price in hundred-thousandths, truncated.
QString pricePart(double price) {
  const double v = std::trunc(price * 100000);
  if (!(std::fabs(v) < 9.2e18)) throw std::range_error("price out of range in a row key");
  return QString::number(static_cast<qint64>(v));
}

}  // namespace

TRepObVed TRepObVed::Create01(const Prihod_2& zt) {
  TRepObVed r;
  describe(r, zt);
  r.nn = zt.nn();
  r.ps = zt.pst();
  r.mip = zt.kmp() > 0 ? zt.kmp() : 1;
  r.mip2 = zt.kmp2() > 0 ? zt.kmp2() : 0;
  r.ucen = zt.cen();
  return r;
}

TRepObVed TRepObVed::Create02(const Baz& b) {
  TRepObVed r;
  describe(r, b);
  r.nn = b.model();
  r.ps = 0;
  r.mip = b.mip() > 0 ? b.mip() : 1;
  r.mip2 = b.mip2() > 0 ? b.mip2() : 0;
  r.ucen = b.p_c();
  return r;
}

double TRepObVed::procNormCen() const {
  if (IsRowZero(sum_norm_cen)) return 0;
  return (rrs - sum_norm_cen) * 100 / sum_norm_cen;
}

int32_t TRepObVed::GetNN() const { return TruncInt32(nn); }

TRepObVedDC TRepObVedDC::Create01(const Prihod_2& zt, double zcen, double rcen) {
  TRepObVedDC r;
  static_cast<TRepObVed&>(r) = TRepObVed::Create01(zt);
  r.zcen = R48(zcen);
  r.rcen = R48(rcen);
  return r;
}

TRepObVedDC TRepObVedDC::Create02(const Baz& b) {
  TRepObVedDC r;
  static_cast<TRepObVed&>(r) = TRepObVed::Create02(b);
  r.zcen = b.z_c();
  r.rcen = b.p_c();
  return r;
}

TRepObVedDC TRepObVedDC::Create03(const Prihod_2& zt, double zcen, double rcen, uint8_t sek) {
  TRepObVedDC r = Create01(zt, zcen, rcen);
  r.sek = sek;
  return r;
}

QString TRepObVedDC::GetIndString(bool FlagSek, bool FlagZC, bool FlagRC) const {
  QString key = QString::number(GetNN());
  if (FlagSek) key += QLatin1Char('=') + QString::number(sek);
  if (FlagZC) key += QLatin1Char('=') + pricePart(zcen);
  if (FlagRC) key += QLatin1Char('=') + pricePart(rcen);
  return key;
}

TRepObVedDCD TRepObVedDCD::Create01(const Prihod_2& zt, int32_t dt, double zcen, double rcen) {
  TRepObVedDCD r;
  static_cast<TRepObVedDC&>(r) = TRepObVedDC::Create01(zt, zcen, rcen);
  r.dt = dt;
  return r;
}

TRepObVedDCD TRepObVedDCD::Create02(const Baz& b) {
  TRepObVedDCD r;
  static_cast<TRepObVedDC&>(r) = TRepObVedDC::Create02(b);
  return r;
}

TRepObVedDCD TRepObVedDCD::Create03(const Prihod_2& zt, int32_t dt, double zcen, double rcen, uint8_t sek) {
  TRepObVedDCD r = Create01(zt, dt, zcen, rcen);
  r.sek = sek;
  return r;
}

}  // namespace lmw
