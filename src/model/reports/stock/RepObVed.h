#pragma once
// The rows of the goods turnover statements: one goods item (TRepObVed),
// one goods item and price pair (TRepObVedDC, found by its grouping key), and
// that row keyed by a document date as well (TRepObVedDCD). A statement makes
// a row from a goods card or from the first document line naming the goods
// and adds each movement into the row's figures by kind.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;
struct Baz;

class TRepObVed {
 public:
  // The statements hold their rows of every kind through this class.
  TRepObVed() = default;
  TRepObVed(const TRepObVed&) = default;
  TRepObVed(TRepObVed&&) noexcept = default;
  TRepObVed& operator=(const TRepObVed&) = default;
  TRepObVed& operator=(TRepObVed&&) noexcept = default;
  virtual ~TRepObVed() = default;

  QString name;  // up to 120
  double nn = 0;
  uint8_t sek = 0;
  int32_t ps = 0;
  // Receipts, expense, opening, revaluation and the marked-clients (or
  // closing) figures: quantity, purchase sum, selling sum.
  double pk = 0, pzs = 0, prs = 0;
  double rk = 0, rzs = 0, rrs = 0;
  double ok = 0, ozs = 0, ors = 0;
  double dk = 0, dzs = 0, drs = 0;
  double fk = 0, fzs = 0, frs = 0;
  double postk = 0;
  bool KeyF = false;
  double mip = 1, mip2 = 0;
  uint8_t gr = 0;
  int32_t sn = 0;
  QString name5, name51;  // up to 30
  QString name7;          // up to 10
  QString name8;          // up to 30
  double proc = 0;
  TDateTime dat_real = 0;
  bool FlagDel = false;
  TDateTime Dat = 0, DatMove = 0;
  double pNDS = 0;
  double vol = 0;
  double sum_opt2 = 0, sum_cen = 0, sum_norm_cen = 0;
  QString DopGr1, DopGr2, DopGr3;  // up to 50
  bool flag_price = false;
  double ucen = 0, usum = 0;
  int32_t art3 = 0;

  // From a document line (the supplier is the line's).
  static TRepObVed Create01(const Prihod_2& zt);
  // From a goods card (no supplier).
  static TRepObVed Create02(const Baz& b);
  // The same made in place, on a row just made with its defaults: a report
  // of a hundred thousand rows makes each where it keeps it. Without
  // withName the name stays empty, for a report that names its rows at the
  // end of its passes. Without withTexts name5, name51, name7 and name8
  // stay empty, for a report that shows none of them.
  void Set01(const Prihod_2& zt, bool withName = true, bool withTexts = true);
  void Set02(const Baz& b, bool withName = true, bool withTexts = true);

  // Sales at selling prices against sales at norm prices, in percent; 0
  // without a norm sum.
  double procNormCen() const;
  // The goods code truncated; a code outside 32 bits is a range error.
  int32_t GetNN() const;
};

class TRepObVedDC : public TRepObVed {
 public:
  double zcen = 0, rcen = 0;
  double r_kol = 0, rr_kol = 0, ro_kol = 0;

  static TRepObVedDC Create01(const Prihod_2& zt, double zcen, double rcen);
  static TRepObVedDC Create02(const Baz& b);
  void Set01(const Prihod_2& zt, double zcen, double rcen, bool withName = true);
  void Set02(const Baz& b);
  static TRepObVedDC Create03(const Prihod_2& zt, double zcen, double rcen, uint8_t sek);

  // The grouping key: the code, then "=" and the section, the purchase and
  // the selling price (each times 100000, truncated) as the flags ask.
  QString GetIndString(bool FlagSek, bool FlagZC, bool FlagRC) const;
};

class TRepObVedDCD : public TRepObVedDC {
 public:
  int32_t dt = 0;

  static TRepObVedDCD Create01(const Prihod_2& zt, int32_t dt, double zcen, double rcen);
  static TRepObVedDCD Create02(const Baz& b);
  void Set01(const Prihod_2& zt, int32_t dt, double zcen, double rcen, bool withName = true);
  static TRepObVedDCD Create03(const Prihod_2& zt, int32_t dt, double zcen, double rcen, uint8_t sek);
};

}  // namespace lmw
