/*
 * Fills turnover statement rows from a document line (Set01) or a goods card (Set02). The static
 * Create methods make a default row and run the matching Set on it. Each derived Set first calls
 * its base, which goes through describe for the shared fields, and then adds its own prices or
 * date. GetIndString turns the finished row into a text key.
 */
#include "model/reports/stock/RepObVed.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "model/RowHelpers.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace {

// The figures and marks every constructor starts from are the members'
// defaults; the descriptive fields come from the source.
// A text field's first n characters: a character is one byte of the page,
// so its bytes are cut before they are decoded, without a text between.
QString firstOf(std::string_view bytes, size_t n) {
  // Taking the smaller of the two sizes keeps a field shorter than n from being read past its end.
  return cp::fromCp1251(bytes.data(), qsizetype(std::min(bytes.size(), n)));
}

// With a flag off the fields are skipped, not cleared, so a row that is reused would keep its
// earlier texts.
template <class Src>
void describe(TRepObVed& r, const Src& s, bool withName = true, bool withTexts = true) {
  if (withName) r.name = firstOf(s.nameView(), 120);
  r.sek = s.sek();
  r.gr = s.s();
  r.sn = s.sn();
  if (withTexts) {
    r.name5 = firstOf(s.name5View(), 30);
    r.name51 = firstOf(s.name51View(), 30);
    r.name7 = firstOf(s.name7View(), 10);
    r.name8 = firstOf(s.name8View(), 30);
  }
  r.dat_real = s.dat_real();
  r.pNDS = s.pnds();
  r.vol = s.vol();
  r.art3 = s.art3();
}

// The price part of a key: the price in hundred-thousandths, truncated.
QString pricePart(double price) {
  // A price of 12.5 gives "1250000"; digits beyond the fifth decimal do not separate keys.
  const double v = std::trunc(price * 100000);
  // The limit lies just under the largest qint64, which keeps the cast below defined. Writing the
  // test negated also rejects NaN.
  if (!(std::fabs(v) < 9.2e18)) throw std::range_error("price out of range in a row key");
  return QString::number(static_cast<qint64>(v));
}

}  // namespace

TRepObVed TRepObVed::Create01(const Prihod_2& zt) {
  TRepObVed r;
  r.Set01(zt);
  return r;
}

void TRepObVed::Set01(const Prihod_2& zt, bool withName, bool withTexts) {
  describe(*this, zt, withName, withTexts);
  nn = zt.nn();
  ps = zt.pst();
  // A zero or negative count becomes 1 here, but 0 for mip2.
  mip = zt.kmp() > 0 ? zt.kmp() : 1;
  mip2 = zt.kmp2() > 0 ? zt.kmp2() : 0;
  ucen = zt.cen();
}

TRepObVed TRepObVed::Create02(const Baz& b) {
  TRepObVed r;
  r.Set02(b);
  return r;
}

void TRepObVed::Set02(const Baz& b, bool withName, bool withTexts) {
  describe(*this, b, withName, withTexts);
  nn = b.model();
  ps = 0;
  mip = b.mip() > 0 ? b.mip() : 1;
  mip2 = b.mip2() > 0 ? b.mip2() : 0;
  ucen = b.p_c();
}

double TRepObVed::procNormCen() const {
  // Guards the division. Sales of 120 against a norm sum of 100 give 20.
  if (IsRowZero(sum_norm_cen)) return 0;
  return (rrs - sum_norm_cen) * 100 / sum_norm_cen;
}

int32_t TRepObVed::GetNN() const { return TruncInt32(nn); }

TRepObVedDC TRepObVedDC::Create01(const Prihod_2& zt, double zcen, double rcen) {
  TRepObVedDC r;
  r.Set01(zt, zcen, rcen);
  return r;
}

void TRepObVedDC::Set01(const Prihod_2& zt, double zcen_, double rcen_, bool withName) {
  // Only withName is passed on, so the four short texts are filled for these rows in any case.
  TRepObVed::Set01(zt, withName);
  zcen = R48(zcen_);
  rcen = R48(rcen_);
}

TRepObVedDC TRepObVedDC::Create02(const Baz& b) {
  TRepObVedDC r;
  r.Set02(b);
  return r;
}

void TRepObVedDC::Set02(const Baz& b) {
  TRepObVed::Set02(b);
  zcen = b.z_c();
  rcen = b.p_c();
}

TRepObVedDC TRepObVedDC::Create03(const Prihod_2& zt, double zcen, double rcen, uint8_t sek) {
  TRepObVedDC r = Create01(zt, zcen, rcen);
  // Must follow Create01, which has already written the line's own section.
  r.sek = sek;
  return r;
}

// Code 105, section 2 and prices 12.5 and 15 give "105=2=1250000=1500000". A part that is switched
// off leaves no gap, so keys are comparable only when built with the same flags.
QString TRepObVedDC::GetIndString(bool FlagSek, bool FlagZC, bool FlagRC) const {
  QString key = QString::number(GetNN());
  if (FlagSek) key += QLatin1Char('=') + QString::number(sek);
  if (FlagZC) key += QLatin1Char('=') + pricePart(zcen);
  if (FlagRC) key += QLatin1Char('=') + pricePart(rcen);
  return key;
}

TRepObVedDCD TRepObVedDCD::Create01(const Prihod_2& zt, int32_t dt, double zcen, double rcen) {
  TRepObVedDCD r;
  r.Set01(zt, dt, zcen, rcen);
  return r;
}

void TRepObVedDCD::Set01(const Prihod_2& zt, int32_t dt_, double zcen, double rcen, bool withName) {
  TRepObVedDC::Set01(zt, zcen, rcen, withName);
  dt = dt_;
}

// A card brings no document date, so dt stays 0.
TRepObVedDCD TRepObVedDCD::Create02(const Baz& b) {
  TRepObVedDCD r;
  r.Set02(b);
  return r;
}

TRepObVedDCD TRepObVedDCD::Create03(const Prihod_2& zt, int32_t dt, double zcen, double rcen, uint8_t sek) {
  TRepObVedDCD r = Create01(zt, dt, zcen, rcen);
  r.sek = sek;
  return r;
}

}  // namespace lmw
