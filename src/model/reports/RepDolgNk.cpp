/*
 * Computes what is still owed on documents and how old the debt is, and makes the small rows that
 * carry such sums. The factories round incoming amounts with R48, and the balances are worked out
 * from the stored fields on each call, so a later change of a payment field shows at once. The
 * ageing methods share one day count, taken from the clock or from a day the caller passes.
 */
#include "model/reports/RepDolgNk.h"

#include <cmath>
#include <limits>

#include "model/RowHelpers.h"
#include "platform/sys/Clock.h"

namespace lmw {

// MSum, RSum and DOfKr are not set here, though DolgSum and the day count use them: fill them
// before asking for either.
TRepDolgNk TRepDolgNk::CreateNul(int32_t NewCodeKl, int32_t NewCodeMg, int32_t NewDocNom, TDateTime NewDocDat,
                                 double NewDocSum) {
  TRepDolgNk r;
  r.CodeKl = NewCodeKl;
  r.CodeMg = NewCodeMg;
  r.DocNom = NewDocNom;
  r.DocDat = NewDocDat;
  r.DocSum = R48(NewDocSum);
  return r;
}

// Subtracts in long double and rounds once at the end: 1000 less 300 and 50 gives 650.
double TRepDolgNk::DolgSum() const { return R48(static_cast<long double>(DocSum) - MSum - RSum); }

TDateTime TRepDolgNk::Today() { return fromQDate(sys::clock().today()); }

int64_t TRepDolgNk::DaysFromDue() const { return DaysFromDue(Today()); }

// Counts the distance between today and DocDat plus DOfKr, without a sign. With DocDat 45000,
// DOfKr 10 and today 45030 the result is 20.
int64_t TRepDolgNk::DaysFromDue(TDateTime today) const {
  // Whole days, as the stored dates and the clock's today are: the count in
  // whole numbers is the one the general path below rounds to. A whole
  // number below 1e9 is the one its integer part gives back (no call into
  // the library's floor, twice a row of a report of many invoices).
  if (std::fabs(today) < 1e9 && std::fabs(DocDat) < 1e9 && double(int64_t(today)) == today &&
      double(int64_t(DocDat)) == DocDat) {
    const int64_t n = int64_t(today) - int64_t(DocDat) - DOfKr;
    return n < 0 ? -n : n;
  }
  // Rounding to whole milliseconds before the division keeps a tiny binary error from losing a
  // day; the remaining part of a day is dropped, so 2.75 days count as 2. The negated comparison
  // below also catches NaN, which must not reach llround.
  const long double ms =
      std::fabs((static_cast<long double>(today) - (static_cast<long double>(DocDat) + DOfKr))) * 86400000.0L;
  // A date-time far outside the calendar ages as the longest debt, never as
  // an overflowed count.
  if (!(ms < 9.0e18L)) return std::numeric_limits<int64_t>::max() / 86400000;
  return static_cast<int64_t>(std::llround(ms)) / 86400000;
}

double TRepDolgNk::DolgSumTest() const { return DaysFromDue() > DOfKr ? DolgSum() : 0.0; }

// The bands exclude their lower bound and include the upper: day 14 belongs here, day 15 to
// DolgSum14.
double TRepDolgNk::DolgSum7() const {
  const int64_t n = DaysFromDue();
  return n > 7 && n <= 14 ? DolgSum() : 0.0;
}

double TRepDolgNk::DolgSum14() const {
  const int64_t n = DaysFromDue();
  return n > 14 && n <= 21 ? DolgSum() : 0.0;
}

double TRepDolgNk::DolgSum21() const {
  const int64_t n = DaysFromDue();
  return n > 21 && n <= 28 ? DolgSum() : 0.0;
}

double TRepDolgNk::DolgSum28() const { return DaysFromDue() > 28 ? DolgSum() : 0.0; }

// Gives the same figures as the five separate methods from one day count and one balance. Passing
// one today to all rows keeps a report consistent across midnight. The test figure overlaps the
// bands, so it must not be added to them.
void TRepDolgNk::Ageing(TDateTime today, double& test, double& d7, double& d14, double& d21, double& d28) const {
  const int64_t n = DaysFromDue(today);
  const double v = DolgSum();
  test = n > DOfKr ? v : 0.0;
  d7 = n > 7 && n <= 14 ? v : 0.0;
  d14 = n > 14 && n <= 21 ? v : 0.0;
  d21 = n > 21 && n <= 28 ? v : 0.0;
  d28 = n > 28 ? v : 0.0;
}

TRepMTP TRepMTP::CreateNul(int32_t NewCodeKl, int32_t NewCodeMg, int32_t NewDocNom, TDateTime NewDocDat,
                           double NewDocSum, double NewMTPSum) {
  TRepMTP r;
  r.CodeKl = NewCodeKl;
  r.CodeMg = NewCodeMg;
  r.DocNom = NewDocNom;
  r.DocDat = NewDocDat;
  r.DocSum = R48(NewDocSum);
  r.MTPSum = R48(NewMTPSum);
  return r;
}

// Copies the document's part of Source, but takes the payment sum and date from the arguments.
TRepMTP TRepMTP::CreateDbl(const TRepMTP& Source, double NewMSum, TDateTime NewMDat) {
  TRepMTP r = CreateNul(Source.CodeKl, Source.CodeMg, Source.DocNom, Source.DocDat, Source.DocSum, Source.MTPSum);
  r.NameKl = Source.NameKl.left(40);
  r.MSum = R48(NewMSum);
  r.MDat = NewMDat;
  return r;
}

// The share of MTPSum that falls on this payment: MSum 250 of DocSum 1000 with MTPSum 80 gives 20.
double TRepMTP::MTPSumAsM() const { return DivR48(static_cast<long double>(MSum) * MTPSum, DocSum); }

TRecDocSum TRecDocSum::Create(int32_t NewDocN, double NewSum, TDateTime NewDT, TDateTime NewRealDT) {
  TRecDocSum r;
  r.DocN = NewDocN;
  r.Sum = R48(NewSum);
  r.DT = NewDT;
  r.RealDT = NewRealDT;
  return r;
}

TElemDivS TElemDivS::Create(int32_t NewDNom, double NewDSum) { return TElemDivS{NewDNom, R48(NewDSum)}; }

TRecDogList TRecDogList::Create(int32_t NewDocNom, TDateTime NewDocDate, double NewDocSum, int32_t NewDocKl) {
  TRecDogList r;
  r.DocNom = NewDocNom;
  r.DocDate = NewDocDate;
  r.DocSum = R48(NewDocSum);
  r.DocKl = NewDocKl;
  return r;
}

double TRecDogList::DolgSum() const { return R48(static_cast<long double>(DocSum) - MoneySum); }

TRecDolg TRecDolg::CreateNew(int32_t NewDocNom, int32_t NewCodeKl, double NewDocSum, double NewASum,
                             TDateTime NewDocDate) {
  // The values go in by position, so they must follow the members' order; swapping the two sums
  // would still compile.
  return TRecDolg{NewDocNom, NewCodeKl, R48(NewDocSum), R48(NewASum), NewDocDate};
}

}  // namespace lmw
