/*
 * Makes the rows of the stock-now reports and computes the ratios of the purchase-order row. The
 * scan rows value a given quantity Q at the prices of a card or document line, and take their
 * goods text from ScanGoodsText. The TRecScanOst overloads for a card form a chain: the first
 * picks the date, the next makes the goods text, and the last fills the row, so a caller that
 * already has either value can enter further down.
 */
#include "model/reports/stock/StockNowRows.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace {
// Serves as the divisor test of the ratios below, so tiny remainders count as zero as well.
bool zero(double v) { return std::fabs(v) <= 1e-12; }
}  // namespace

TRepOstSt TRepOstSt::CreateNul(int32_t NewKod, const QString& NewName) {
  TRepOstSt r;
  r.Kod = NewKod;
  r.Name = NewName.left(80);
  return r;
}

TRecSimpZ TRecSimpZ::CreateNul(double NewNN, const QString& NewName, int32_t NewCodePst) {
  const double t = std::trunc(NewNN);
  // The range is tested after truncation, so 2147483647.9 still passes as 2147483647. The negated
  // form also turns away NaN, and the cast below is reached only with a value that fits.
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
    throw std::range_error("goods code out of range");
  TRecSimpZ r;
  r.NN = int32_t(t);
  r.Name = NewName.left(80);
  r.CodePst = NewCodePst;
  return r;
}

// Markup on the purchase price in percent: 80 bought and 100 sold gives 25.
double TRecSimpZ::ProcNac() const { return zero(ZCen) ? 0 : (UCen - ZCen) * 100 / ZCen; }
// Days the stock lasts: 30 in stock at 4 a day is 7.5. Without sales the result is a fixed 1000,
// which a real quotient can also reach or exceed.
double TRecSimpZ::OstOfDay() const { return zero(SaleOfDay) ? 1000 : OstKol / SaleOfDay; }
double TRecSimpZ::ZOfDay() const { return zero(SaleOfDay) ? 1000 : KolZ / SaleOfDay; }

TWorkElem TWorkElem::CreateNul(const QString& Name, double Model) {
  TWorkElem r;
  r.Model = Model;
  r.NameModel = Name.left(40);
  return r;
}

TRecOstSh TRecOstSh::CreateNew(const QString& Shop, double OstKol, double ZSum, double RSum, double SaleKol,
                               double SaleZSum, double SaleRSum, bool FlagItog) {
  // The row without a brand goes through the other overload with an empty one, so both fill the
  // same fields.
  return CreateNew(Shop, QString(), OstKol, ZSum, RSum, SaleKol, SaleZSum, SaleRSum, FlagItog);
}

TRecOstSh TRecOstSh::CreateNew(const QString& Shop, const QString& Brand, double OstKol, double ZSum, double RSum,
                               double SaleKol, double SaleZSum, double SaleRSum, bool FlagItog) {
  TRecOstSh r;
  r.Shop = Shop;
  r.Brand = Brand;
  r.OstKol = OstKol, r.ZSum = ZSum, r.RSum = RSum;
  r.SaleKol = SaleKol, r.SaleZSum = SaleZSum, r.SaleRSum = SaleRSum;
  r.FlagItog = FlagItog;
  return r;
}

TRecPattern TRecPattern::CreateNew(const QString& NewName) {
  TRecPattern r;
  r.Name = NewName;
  return r;
}

QString ScanGoodsText(double model, const QString& name, bool FlagName) {
  // The code is written without its fraction, so 1234.0 reads "1234".
  return FlagName ? TrimStrMode(name, 5) : QString::number(qint64(std::trunc(model)));
}

TRecScanOst TRecScanOst::CreateNul(const Baz& b, double Q, bool FlagName) {
  // The fixed date stands in when the card has no last receipt date, and for this one
  // configuration even when it has.
  const bool none = globals().ConfigCode == QLatin1String("Brosk") || IsEmptyPackDate(b.dat_lp());
  return CreateNul(b, Q, FlagName, none ? kDateTime2000 : PackDateToDate(b.dat_lp()));
}

TRecScanOst TRecScanOst::CreateNul(const Baz& b, double Q, bool FlagName, TDateTime Dat) {
  return CreateNul(b, Q, FlagName, Dat, ScanGoodsText(b.model(), b.name(), FlagName));
}

TRecScanOst TRecScanOst::CreateNul(const Baz& b, double Q, bool FlagName, TDateTime Dat, const QString& key) {
  TRecScanOst r;
  // With FlagName set, key is already the trimmed name and is reused; otherwise it holds the code
  // and the name is trimmed here. The key must therefore have been made with the same FlagName.
  r.Name = FlagName ? key : TrimStrMode(b.name(), 5);
  r.NN = key;
  r.Kol = Q;
  r.SumZ = Q * b.z_c();
  r.SumR = Q * b.p_c();
  // An opt2 price of 0 falls back to p_c: 3 pieces with opt2 0 and p_c 10 count as 30.
  r.SumOpt2 = Q * (b.opt2() != 0 ? b.opt2() : b.p_c());
  r.Dat = Dat;
  return r;
}

TRecScanOst TRecScanOst::CreateItog() {
  TRecScanOst r;
  // The total row carries its caption in both texts, so it shows whichever of them a report
  // prints.
  r.NN = r.Name = QStringLiteral("Итого :");
  return r;
}

}  // namespace lmw

namespace lmw {

TRecScanOstSh TRecScanOstSh::CreateNul(const Baz& b, const QString& NewNameSh, double Q, bool FlagName) {
  TRecScanOstSh r;
  r.NN = ScanGoodsText(b.model(), b.name(), FlagName);
  r.NameSh = NewNameSh;
  r.Kol = Q;
  r.SumZ = Q * b.z_c();
  r.SumR = Q * b.p_c();
  return r;
}

TRecScanOstSh TRecScanOstSh::CreateNul(const Prihod_2& tl, const QString& NewNameSh, double Q, bool FlagName) {
  TRecScanOstSh r;
  r.NN = ScanGoodsText(tl.nn(), tl.name(), FlagName);
  r.NameSh = NewNameSh;
  r.Kol = Q;
  r.SumZ = Q * tl.cz();
  // A line's selling value is taken from cen, where the card overload uses p_c.
  r.SumR = Q * tl.cen();
  return r;
}

}  // namespace lmw
