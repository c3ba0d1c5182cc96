// A line's batch identity made from the record's bytes is the one made from
// its decoded fields, for each pass's prices: the booking finds a line's
// position by it, so a wrong field or a zero read differently would part one
// batch in two or join two.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "service/stockmoves/BatchIdent.h"
#include "store/records/RecordsDocs.h"

namespace lmw {
namespace {

struct PassPrices {
  const char* pass;
  const stockmoves::LinePricesAt* at;
  std::function<uint8_t(const Prihod_2&)> sek;
  std::function<std::vector<double>(const Prihod_2&)> prices;
};

std::vector<PassPrices> passes() {
  return {
      {"plain", &stockmoves::kPlainPrices, [](const Prihod_2& t) { return t.sek(); },
       [](const Prihod_2& t) { return std::vector<double>{t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4()}; }},
      {"transfer in", &stockmoves::kTransferInPrices, [](const Prihod_2& t) { return t.sek_n(); },
       [](const Prihod_2& t) {
         return std::vector<double>{t.cz(), t.czg(), t.opt(), t.opt2_n(), t.opt3(), t.opt4()};
       }},
      {"revalued", &stockmoves::kRevaluedPrices, [](const Prihod_2& t) { return t.sek(); },
       [](const Prihod_2& t) {
         return std::vector<double>{t.czg(), t.sum(), t.opt_n(), t.opt2_n(), t.opt3_n(), t.opt4_n()};
       }},
  };
}

// Lines of random bytes, and of every real's exponent byte zero (a zero
// value whatever its other bytes) or its value whole, negative or
// fractional; the dates now and then the empty one.
std::vector<Prihod_2> lines() {
  uint32_t seed = 7;
  auto rnd = [&]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const int reals[] = {Prihod_2::nnAt,  Prihod_2::cbutAt, Prihod_2::czAt,     Prihod_2::cenAt,    Prihod_2::czgAt,
                       Prihod_2::sumAt, Prihod_2::optAt,  Prihod_2::opt2At,   Prihod_2::opt3At,   Prihod_2::opt4At,
                       Prihod_2::opt_nAt, Prihod_2::opt2_nAt, Prihod_2::opt3_nAt, Prihod_2::opt4_nAt, Prihod_2::LxAt,
                       Prihod_2::LyAt,  Prihod_2::LzAt};
  const double values[] = {1, 12, -3, 0.1, 1234.5678, 99999999999.0, 1e-30};
  std::vector<Prihod_2> v;
  for (int k = 0; k < 400; ++k) {
    Prihod_2 t;
    for (int b = 0; b < Prihod_2::kSize; ++b) t.data()[b] = static_cast<unsigned char>(rnd());
    for (int at : reals) switch (rnd() % 3) {
        case 0:
          t.data()[at] = 0;
          break;
        case 1:
          doubleToReal48(values[rnd() % std::size(values)], t.data() + at);
          break;
        default:
          break;  // the random bytes
      }
    if (rnd() % 4 == 0) t.setDt_r(EmptyPackDate);
    if (rnd() % 4 == 0) t.setDt_pr(EmptyPackDate);
    if (rnd() % 2 == 0) t.setPst(0), t.setOrg_code(0), t.setColor_code(0);
    v.push_back(t);
  }
  return v;
}

TEST(StockBatchIdent, ALineFromItsBytesIsTheLineFromItsFields) {
  const std::vector<Prihod_2> all = lines();
  for (bool sql : {false, true}) {
    globals().FlagSQL = sql;
    for (const PassPrices& p : passes())
      for (size_t k = 0; k < all.size(); ++k) {
        const Prihod_2& t = all[k];
        const std::vector<double> c = p.prices(t);
        uint32_t want[StockBatchId::kBytes / 4 + 1], got[StockBatchId::kBytes / 4 + 1],
            ofBytes[StockBatchId::kBytes / 4 + 1];
        const stockmoves::Ident id = stockmoves::lineFields(t, p.sek(t), c[0], c[1], c[2], c[3], c[4], c[5]);
        const uint32_t n = id.compact(want);
        ASSERT_EQ(stockmoves::lineCompact(t, p.sek(t), *p.at, got), n) << p.pass << " line " << k << " sql " << sql;
        EXPECT_EQ(std::memcmp(got, want, 4 * n), 0) << p.pass << " line " << k << " sql " << sql;
        // The form a lookup by the identity's bytes makes.
        ASSERT_EQ(stockmoves::compactId(id.bytes(), ofBytes), n) << p.pass << " line " << k << " sql " << sql;
        EXPECT_EQ(std::memcmp(ofBytes, want, 4 * n), 0) << p.pass << " line " << k << " sql " << sql;
      }
  }
  globals().FlagSQL = false;
}

// A real of either zero is one field, and an identity differing in one
// field from another, zero or not, has another compact form.
TEST(StockBatchIdent, ZerosOfEitherSignAreOneAndEveryFieldCounts) {
  auto compact = [](const stockmoves::Ident& id) {
    uint32_t w[StockBatchId::kBytes / 4 + 1];
    const uint32_t n = id.compact(w);
    return std::vector<uint32_t>(w, w + n);
  };
  stockmoves::Ident base{};
  base.nn = 1001;
  base.ps = 7;
  base.zc = 10;
  base.uc = 12.5;
  stockmoves::Ident negZero = base;
  negZero.cbut = -0.0;
  negZero.Lz = -0.0;
  EXPECT_EQ(compact(negZero), compact(base));
  std::vector<std::vector<uint32_t>> seen{compact(base)};
  for (int f = 0; f < 18; ++f) {
    stockmoves::Ident other = base;
    double* reals[] = {&other.nn, &other.cbut, &other.zc, &other.uc, &other.opt, &other.opt2,
                       &other.opt3, &other.opt4, &other.Lx, &other.Ly, &other.Lz};
    int32_t* ints[] = {&other.ps, &other.dat, &other.dt_pr, &other.sek, &other.org, &other.size, &other.color};
    if (f < 11)
      *reals[f] = *reals[f] == 0 ? 3 : 0;
    else
      *ints[f - 11] = *ints[f - 11] == 0 ? 3 : 0;
    for (const auto& s : seen) EXPECT_NE(compact(other), s) << "field " << f;
    seen.push_back(compact(other));
  }
}

}  // namespace
}  // namespace lmw
