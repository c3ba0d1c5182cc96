// Golden bytes of the record layouts of the report rows: each record is
// written by hand from its layout table, read through the record class, and
// the same values set through the class give the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "RowsTestUtil.h"
#include "base/Rounding.h"
#include "model/reports/sales/ElemSPlan.h"
#include "model/journals/ElemWorkTA.h"
#include "model/exchange/ElemZFood.h"
#include "model/reports/sales/RecOLAP.h"
#include "model/docs/RecTL.h"
#include "model/reports/RepItogList.h"
#include "model/RowHelpers.h"

using namespace lmw;
using test::HandRecord;

namespace {
// Texts with Ё and long enough to show a shifted offset.
const QString kName = QStringLiteral("Ёлочные игрушки «Зима»");
// Plain Latin text, to go next to the Cyrillic name in the mailing record.
const QString kMail = QStringLiteral("shop@example.ru");
}  // namespace

// The offsets follow from the field sizes: an r48 takes 6 bytes, an i32 takes 4, and a text of 80
// takes 81 because its length byte comes first. So the name at 6 ends at 87, and the last field at
// 140 closes the record at 144.
TEST(RowLayouts, ResultOLAP) {
  HandRecord h(144);
  h.r48(0, 12345)
      .str(6, 80, kName)
      .i32(87, -7)
      .u8(91, 17)
      .r48(92, 12)
      .r48(98, 60)
      .r48(104, 120)
      .r48(110, 30)
      .r48(116, 5.5)
      .r48(122, 40)
      .r48(128, 2.25)
      .r48(134, 99.5)
      .i32(140, 321);
  // A slip in the hand-written table must stop the test here, before its bytes are used to judge
  // the record class.
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TResultOLAP>();
  EXPECT_EQ(r.NN(), 12345);
  EXPECT_EQ(r.Name(), kName);
  EXPECT_EQ(r.MD(), -7);
  EXPECT_EQ(r.Gr(), 17);
  EXPECT_EQ(r.Mip(), 12);
  EXPECT_EQ(r.SumOst(), 60);
  EXPECT_EQ(r.SumProd(), 120);
  EXPECT_EQ(r.SumNac(), 30);
  EXPECT_EQ(r.KolOst(), 5.5);
  EXPECT_EQ(r.KolProd(), 40);
  EXPECT_EQ(r.KOb(), 2.25);
  EXPECT_EQ(r.ProcTrust(), 99.5);
  EXPECT_EQ(r.Ind(), 321);
  // The way back: a getter and a setter with the same wrong offset would agree with each other,
  // but not with the hand-written bytes.
  TResultOLAP b;
  b.setNN(12345), b.setName(kName), b.setMD(-7), b.setGr(17), b.setMip(12), b.setSumOst(60), b.setSumProd(120);
  b.setSumNac(30), b.setKolOst(5.5), b.setKolProd(40), b.setKOb(2.25), b.setProcTrust(99.5), b.setInd(321);
  EXPECT_EQ(test::hexOf(b), h.hex());
}

// Every month has 31 slots, even the short ones, so the table takes 12 * 31 * 4 = 1488 bytes after
// the 12 of the header. For 1 February the offset is 12 + 31 * 4 = 136, and the value there is
// 201.
TEST(RowLayouts, WorkTAMarksAreMonthMajor) {
  HandRecord h(1500);
  h.i32(0, 9).i32(4, 1001).i32(8, 3);
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d) h.i32(12 + ((m - 1) * 31 + d - 1) * 4, m * 100 + d);
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TRecWorkTA>();
  EXPECT_EQ(r.Ind(), 9);
  EXPECT_EQ(r.CodeKl(), 1001);
  EXPECT_EQ(r.DayOfW(), 3);
  TRecWorkTA b;
  b.setInd(9), b.setCodeKl(1001), b.setDayOfW(3);
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d) {
      // The value m * 100 + d is different in every slot, so a table stored by day first would
      // fail at once.
      EXPECT_EQ(r.WorkTA(m, d), m * 100 + d);
      b.setWorkTA(m, d, m * 100 + d);
    }
  EXPECT_EQ(test::hexOf(b), h.hex());
  // A day or month outside the table is refused, not written next door.
  for (auto [m, d] : {std::pair{0, 1}, {13, 1}, {1, 0}, {1, 32}}) EXPECT_THROW(b.setWorkTA(m, d, 1), std::out_of_range);
}

TEST(RowLayouts, PrStep) {
  // The fields are packed without alignment: a double starts at offset 5, straight after a
  // one-byte flag. A plain struct with padding would not match these bytes.
  HandRecord h(207);
  h.i32(0, 4)
      .u8(4, 1)
      .f64(5, 46000.5)
      .f64(13, 46001)
      .f64(21, 46002)
      .u8(29, 1)
      .u8(30, 0)
      .u8(31, 1)
      .i32(32, 1234)
      .str(36, 120, kName)
      .i32(157, -1)
      .i32(161, -2)
      .i32(165, -3)
      .f64(169, 46014)
      .f64(177, 46011)
      .f64(185, 46012)
      .f64(193, 46013)
      .r48(201, 7.75);
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TRecPrStep>();
  EXPECT_EQ(r.Ind(), 4);
  EXPECT_TRUE(r.FlagDel());
  EXPECT_EQ(r.DatPlan(), 46000.5);
  EXPECT_EQ(r.DatPr(), 46001);
  EXPECT_EQ(r.DatClose(), 46002);
  EXPECT_TRUE(r.FlagPlan());
  EXPECT_FALSE(r.FlagPr());
  EXPECT_TRUE(r.FlagClose());
  EXPECT_EQ(r.CodeKl(), 1234);
  EXPECT_EQ(r.Prim(), kName);
  // Weighting the three numbers shows their order as well: -100 - 20 - 3 = -123.
  EXPECT_EQ(r.R1() * 100 + r.R2() * 10 + r.R3(), -123);
  EXPECT_EQ(r.DatStep4(), 46014);  // step 4 is stored first
  EXPECT_EQ(r.DatStep1(), 46011);
  EXPECT_EQ(r.DatStep2(), 46012);
  EXPECT_EQ(r.DatStep3(), 46013);
  EXPECT_EQ(r.R0(), 7.75);
  // FlagPr is left unset on purpose of the layout, where its byte is 0: a new record must start
  // with zeros for the bytes to match.
  TRecPrStep b;
  b.setInd(4), b.setFlagDel(true), b.setDatPlan(46000.5), b.setDatPr(46001), b.setDatClose(46002);
  b.setFlagPlan(true), b.setFlagClose(true), b.setCodeKl(1234), b.setPrim(kName), b.setR1(-1), b.setR2(-2);
  b.setR3(-3), b.setDatStep4(46014), b.setDatStep1(46011), b.setDatStep2(46012), b.setDatStep3(46013), b.setR0(7.75);
  EXPECT_EQ(test::hexOf(b), h.hex());
}

// The net code at 32 stands between the plan sums and the reserve numbers, so those start with R2
// at 36. The five reals from 52 end at 82.
TEST(RowLayouts, SalesPlan) {
  HandRecord h(82);
  h.f64(0, 46023)
      .i32(8, 5)
      .i32(12, 17)
      .i32(16, 1001)
      .r48(20, 1000)
      .r48(26, 1250)
      .i32(32, 3)
      .i32(36, 2)
      .i32(40, 3)
      .i32(44, 4)
      .i32(48, 5)
      .r48(52, 1.5)
      .r48(58, 2.5)
      .r48(64, 3.5)
      .r48(70, 4.5)
      .r48(76, 5.5);
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TRecSPlan>();
  EXPECT_EQ(r.Dat(), 46023);
  EXPECT_EQ(r.MgCode(), 5);
  EXPECT_EQ(r.GrCode(), 17);
  EXPECT_EQ(r.KlCode(), 1001);
  EXPECT_EQ(r.ZPlan(), 1000);
  EXPECT_EQ(r.RPlan(), 1250);
  EXPECT_EQ(r.NetCode(), 3);
  EXPECT_EQ(r.R2() + r.R3() + r.R4() + r.R5(), 14);
  EXPECT_EQ(r.D1() + r.D2() + r.D3() + r.D4(), 12);
  EXPECT_EQ(r.D5(), 5.5);
  TRecSPlan b;
  b.setDat(46023), b.setMgCode(5), b.setGrCode(17), b.setKlCode(1001), b.setZPlan(1000), b.setRPlan(1250);
  b.setNetCode(3), b.setR2(2), b.setR3(3), b.setR4(4), b.setR5(5), b.setD1(1.5), b.setD2(2.5), b.setD3(3.5);
  b.setD4(4.5), b.setD5(5.5);
  EXPECT_EQ(test::hexOf(b), h.hex());
}

// Three blocks follow the header: twelve reals from 20 to 92, five integers up to 112 and five
// reals up to 142. Each real holds its position, so ProcPlan, the third, lies at 20 + 6 * 2 = 32
// and must read 12.
TEST(RowLayouts, BonusPlan) {
  HandRecord h(142);
  h.f64(0, 46023).i32(8, 5).i32(12, 17).i32(16, 1001);
  for (int i = 0; i < 12; ++i) h.r48(20 + 6 * i, 10 + i);
  h.i32(92, 3).i32(96, 2).i32(100, 3).i32(104, 4).i32(108, 5);
  for (int i = 0; i < 5; ++i) h.r48(112 + 6 * i, 0.5 + i);
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TRecRevPlan>();
  // The getters are listed in the order of the layout, so that the index in this list is the index
  // of the field in the record.
  const std::vector<double> got = {r.ZPlan(),    r.RPlan(),      r.ProcPlan(),   r.VSumPlan(),
                                   r.NSumPlan(), r.RevSumPlan(), r.KSumPlan(),   r.ProcFakt(),
                                   r.VSumFakt(), r.NSumFakt(),   r.RevSumFakt(), r.KSumFakt()};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], 10 + i) << i;
  EXPECT_EQ(r.NetCode(), 3);
  EXPECT_EQ(r.R5(), 5);
  // The first two of the closing five reals have names of their own, and the numbered ones start
  // only at D3.
  EXPECT_EQ(r.ProcPlanKv(), 0.5);
  EXPECT_EQ(r.ProcFaktKv(), 1.5);
  EXPECT_EQ(r.D5(), 4.5);
  TRecRevPlan b;
  b.setDat(46023), b.setMgCode(5), b.setGrCode(17), b.setKlCode(1001);
  b.setZPlan(10), b.setRPlan(11), b.setProcPlan(12), b.setVSumPlan(13), b.setNSumPlan(14), b.setRevSumPlan(15);
  b.setKSumPlan(16), b.setProcFakt(17), b.setVSumFakt(18), b.setNSumFakt(19), b.setRevSumFakt(20), b.setKSumFakt(21);
  b.setNetCode(3), b.setR2(2), b.setR3(3), b.setR4(4), b.setR5(5);
  b.setProcPlanKv(0.5), b.setProcFaktKv(1.5), b.setD3(2.5), b.setD4(3.5), b.setD5(4.5);
  EXPECT_EQ(test::hexOf(b), h.hex());
}

// The name at 24 takes 121 bytes and ends at 145, and the closing date at 161 fills the record up
// to 169.
TEST(RowLayouts, EditCount) {
  HandRecord h(169);
  h.f64(0, 46020)
      .i32(8, 77)
      .i32(12, 1)
      .i32(16, 2)
      .i32(20, 3)
      .str(24, 120, kName)
      .r48(145, 12.5)
      .r48(151, 99.75)
      .i32(157, 4)
      .f64(161, 46021.25);
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TRecEditCount>();
  EXPECT_EQ(r.D(), 46020);
  EXPECT_EQ(r.DocNom(), 77);
  EXPECT_EQ(r.Code1() * 100 + r.Code2() * 10 + r.TCode(), 123);
  EXPECT_EQ(r.Name(), kName);
  EXPECT_EQ(r.Kol(), 12.5);
  EXPECT_EQ(r.Cen(), 99.75);
  EXPECT_EQ(r.CodeSek(), 4);
  EXPECT_EQ(r.EditD(), 46021.25);
  // The SQL form fills the same bytes field by field.
  TRecEditCountSQL q{46020, 77, 1, 2, 3, kName, 12.5, 99.75, 4, 46021.25, 555, 9};
  // The last two values of the SQL form, 555 and 9, have no place in the record: the bytes match
  // without them.
  EXPECT_EQ(test::hexOf(TRREditCount::Create(q).R), h.hex());
}

// The name runs from 6 to 87, the client code to 91, and the two reals to 97 and 103.
TEST(RowLayouts, OrderOfFood) {
  HandRecord h(103);
  h.r48(0, 100045).str(6, 80, kName).i32(87, 1005).r48(91, 2.5).r48(97, 45.5);
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TRecZFood>();
  EXPECT_EQ(r.NN(), 100045);
  EXPECT_EQ(r.Name(), kName);
  EXPECT_EQ(r.CodeKl(), 1005);
  EXPECT_EQ(r.Kol(), 2.5);
  EXPECT_EQ(r.Cen(), 45.5);
  TRecZFood b;
  b.setNN(100045), b.setName(kName), b.setCodeKl(1005), b.setKol(2.5), b.setCen(45.5);
  EXPECT_EQ(test::hexOf(b), h.hex());
  // The list element must hold the record it was made from unchanged.
  EXPECT_EQ(test::hexOf(TElemZFood::Create(r).Rec), h.hex());
}

// Three texts in a row, each with its length byte: 4 + 81 = 85, 85 + 51 = 136, 136 + 51 = 187.
// Mistaking a text's capacity for its stored size would shift everything after it.
TEST(RowLayouts, SupplierMailing) {
  HandRecord h(237);
  h.i32(0, 1002).str(4, 80, kName).str(85, 50, kMail).str(136, 50, QStringLiteral("резерв"));
  for (int i = 0; i < 5; ++i) h.i32(187 + 4 * i, i + 1);
  for (int i = 0; i < 5; ++i) h.r48(207 + 6 * i, i + 0.25);
  ASSERT_TRUE(h.tiled());
  const auto r = h.record<TRecPstMail>();
  EXPECT_EQ(r.Code(), 1002);
  EXPECT_EQ(r.Name(), kName);
  EXPECT_EQ(r.PstMail(), kMail);
  EXPECT_EQ(r.Reserv(), QStringLiteral("резерв"));
  EXPECT_EQ(r.R1() + r.R5(), 6);
  EXPECT_EQ(r.D1(), 0.25);
  EXPECT_EQ(r.D5(), 4.25);
  TRecPstMail b;
  b.setCode(1002), b.setName(kName), b.setPstMail(kMail), b.setReserv(QStringLiteral("резерв"));
  b.setR1(1), b.setR2(2), b.setR3(3), b.setR4(4), b.setR5(5);
  b.setD1(0.25), b.setD2(1.25), b.setD3(2.25), b.setD4(3.25), b.setD5(4.25);
  EXPECT_EQ(test::hexOf(b), h.hex());
  // The list element takes the record over byte for byte and starts unmarked for deletion.
  const auto e = TRecPstMailElem::CreateNew(r);
  EXPECT_EQ(test::hexOf(e.Rec), h.hex());
  EXPECT_FALSE(e.FDel);
}

// Results computed in extended precision are rounded to the 6-byte format
// once: a value just below a half of the last place stays down, where a
// detour through a double would round it up.
TEST(RowLayouts, ExtendedResultsRoundOnceToTheStoredFormat) {
  // The format keeps 40 significant bits, so the step between neighbours at 1 is 2^-39.
  const long double half = std::ldexp(1.0L, -40);  // half of the last place at 1
  // Far finer than a double can hold at 1, where its step is 2^-52, but within the 64 significant
  // bits of the x87 extended type.
  const long double tiny = std::ldexp(1.0L, -60);
  EXPECT_EQ(R48(1.0L + half - tiny), 1.0);
  // A tie goes to the even neighbour, as the codec does.
  EXPECT_EQ(R48(1.0L + half), 1.0);
  // Halfway between one step and two steps above 1. The even neighbour is the upper one here, so
  // this tie goes up, while the tie above went down.
  EXPECT_EQ(R48(1.0L + 3 * half), 1.0 + std::ldexp(1.0, -38));
  EXPECT_EQ(R48(-(1.0L + half - tiny)), -1.0);
  // As a double this value would become the exact tie and fall to 1.0; only rounding straight from
  // extended precision sees that it lies above the half.
  EXPECT_EQ(R48(1.0L + half + tiny), 1.0 + std::ldexp(1.0, -39));
  for (double v : {0.1, 118.0 * 100 / 118, -12345.678, 1e-30, 3e37})
    EXPECT_EQ(R48(v), StoreReal48(v)) << v;  // a double goes as the store codec takes it
  EXPECT_EQ(R48(0), 0);
  EXPECT_THROW(R48(1e300L), std::range_error);
}

// The rounding by the format's bits gives what rounding through the library
// gives, on values spread over the whole range, halfway values and values a
// hair off halfway, carries into a new bit and the edges of the 6-byte
// exponent.
TEST(RowLayouts, R48MatchesTheLibraryRoundingEverywhere) {
  // frexp gives a fraction from 0.5 up to 1, and scaling it by 2^40 leaves exactly the kept bits
  // before the point. nearbyint rounds there, with ties to even in the default mode. The later
  // cast to double loses nothing, as 40 bits fit into its 53.
  auto reference = [](long double x) {
    if (x != 0 && std::isfinite(x)) {
      int e2 = 0;
      const long double fr = std::frexp(x, &e2);
      x = std::ldexp(std::nearbyint(std::ldexp(fr, 40)), e2 - 40);
    }
    return StoreReal48(static_cast<double>(x));
  };
  // The seed is fixed, so every run tests the same values and a failure can be repeated.
  uint64_t seed = 88172645463325252ull;
  auto next = [&] {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return seed;
  };
  std::vector<long double> cases;
  for (int i = 0; i < 200000; ++i) {
    // Exponents from -120 to 119, inside the range of the format; its edges are added separately
    // below.
    const int e = int(next() % 240) - 120;
    // The shift leaves 53 random bits, which give a part below 0.5, so fr lies from 0.5 up to 1 as
    // frexp would return it.
    long double fr = 0.5L + static_cast<long double>(next() >> 11) * std::ldexp(1.0L, -54);
    // An odd multiple of 2^-41 lies halfway between two 40-bit fractions, and an even one is
    // itself such a fraction, so both sorts turn up.
    if (i % 4 == 1) fr = std::ldexp(std::floor(std::ldexp(fr, 41)) + 1, -41);  // a halfway value
    // All 40 kept bits are ones here, so rounding up makes the fraction 1.0 and the exponent must
    // rise by one.
    if (i % 4 == 2) fr = 1.0L - std::ldexp(1.0L, -int(41 + next() % 23));        // carries into a new bit
    if (i % 8 == 3)  // a hair above or below halfway, finer than a double holds
      fr = std::ldexp(std::floor(std::ldexp(fr, 41)) + 1, -41) +
           (next() & 1 ? 1 : -1) * std::ldexp(1.0L, -int(55 + next() % 9));
    cases.push_back((i & 8 ? -1 : 1) * std::ldexp(fr, e));
  }
  // Fractions just below 1 are repeated at the edges, because a carry there changes the exponent
  // exactly where the range of the format matters.
  for (int e : {-130, -129, -128, -127, 125, 126})
    for (long double fr : {0.5L, 0.75L, 1.0L - std::ldexp(1.0L, -41), 1.0L - std::ldexp(1.0L, -60)})
      cases.push_back(std::ldexp(fr, e));
  // Below the smallest normal extended number the leading bit of the mantissa is not set, which
  // code working on the bits has to allow for.
  cases.push_back(std::ldexp(1.0L, -16440));  // extended subnormal
  cases.push_back(0.1L), cases.push_back(-0.0L), cases.push_back(118.0L * 100 / 118);
  int bad = 0;
  for (long double x : cases) {
    double want = 0;
    bool threw = false;
    try {
      want = reference(x);
    } catch (const std::range_error&) {
      threw = true;
    }
    // Where the reference refuses a value, R48 must refuse it with the same exception and not
    // return a number.
    if (threw) {
      EXPECT_THROW(R48(x), std::range_error) << double(x);
      continue;
    }
    const double got = R48(x);
    // The bytes are compared because == holds 0.0 and -0.0 equal. Every mismatch is counted, but
    // only the first nine are printed, so a broken rounding doesn't flood the log.
    if (std::memcmp(&got, &want, sizeof got) != 0 && ++bad < 10) ADD_FAILURE() << double(x) << ": " << got << " vs " << want;
  }
  EXPECT_EQ(bad, 0);
}
