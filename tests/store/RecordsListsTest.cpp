// Golden bytes of the list, price, log and operator records: every field is
// written through its setter into an empty record and must land, encoded as
// the store encodes it, at its offset and nowhere else; the getter reads it
// back.
#include <gtest/gtest.h>


#include "base/text/CodePage.h"
#include "base/records/Real48.h"
#include "store/records/RecordsLists.h"
#include "store/records/RecordsLogs.h"
#include "store/records/RecordsOper.h"
#include "store/records/RecordsPrices.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// A field: its offset, the bytes a sample value has there, and the record
// with that value set through the class.
template <class R>
struct Probe {
  // The getter's name, taken from the macro argument; a failed check prints it to tell which probe
  // of the list broke.
  const char* name;
  int off;
  // The expected encoding starting at off. A string has its length byte here but no filler up to
  // its capacity, since checkProbes expects zeros there.
  QByteArray bytes;
  // A plain function pointer, so the lambdas in the macros cannot capture: sample, first and count
  // must be constants, not local variables of the test.
  bool (*setAndReadBack)(R&);  // sets the sample, true when it reads back equal
};

// Lowest byte first, built by shifts so the result does not depend on the host. The cast to
// unsigned keeps the two's complement bits of a negative: 1005 gives ED 03 00 00 and -7 gives F9
// FF FF FF.
QByteArray i32(int32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  return b;
}
// The exponent comes first and the sign is the top bit of the last byte. 5.5 is 1.375 * 2^2, so
// the exponent byte is 129 + 2 = 83 hex and the fraction .375 leaves 30 hex at the end: 83 00 00
// 00 00 30. The bytes come from doubleToReal48 itself, so these probes check placement rather than
// the conversion.
QByteArray r48(double v) {
  QByteArray b(6, '\0');
  doubleToReal48(v, reinterpret_cast<unsigned char*>(b.data()));
  return b;
}
// Copies the double in host order, so the expected bytes are little-endian only on a little-endian
// host.
QByteArray f64(double v) {
  QByteArray b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}
// A length byte, then the CP1251 text with one byte per character: "Ящик" gives 04 DF F9 E8 EA.
// The count has to fit one byte, so a sample may have at most 255 characters.
QByteArray str(const QString& s) { return QByteArray(1, static_cast<char>(cp::toCp1251(s).size())) + cp::toCp1251(s); }

// Each probe gets a fresh record, so only its own setter has run when the bytes are compared.
// Comparing the whole record shows a write into a neighbouring field as well as a wrong offset.
template <class R>
void checkProbes(const std::vector<Probe<R>>& probes) {
  for (const Probe<R>& p : probes) {
    R r;
    // ASSERT returns from this function only: the remaining probes of the list are skipped, but
    // the caller's next checkProbes still runs.
    ASSERT_TRUE(p.setAndReadBack(r)) << p.name;
    // Every byte outside the probed field is expected to be zero, so a class whose empty record
    // starts with other defaults would fail here.
    QByteArray want(R::kSize, '\0');
    // Replaces as many bytes as it inserts, so want stays kSize long.
    want.replace(p.off, p.bytes.size(), p.bytes);
    EXPECT_EQ(test::toHex(r.data(), R::kSize), test::toHex(want)) << p.name;
  }
}

}  // namespace

// The sample v is used three times: encoded for the expected bytes, passed to the setter and
// compared with the getter. The comparison is exact, so a Real48 sample must fit its 40
// significant bits: 92.5 does, while 0.1 would come back different.
#define FIELD(R, get, set, off, enc, v) \
  Probe<R> {                            \
#get, off, enc(v), [](R& r) {         \
      r.set(v);                           \
      return r.get() == (v);              \
    } \
  }
// One probe for a whole array. Element i holds first + i + 0.5, so first 1 and count 7 give 1.5 to
// 7.5 in 42 bytes under the indices 1 to 7. Reading starts after the last element is set, so an
// element that overwrites its neighbour is noticed.
#define ARR(R, get, set, off, first, count)                                \
  Probe<R> {                                                               \
#get, off,                                                               \
        [] {                                                                 \
          QByteArray b;                                                      \
          for (int i = 0; i < count; ++i) b += r48(first + i + 0.5);         \
          return b;                                                          \
        }(),                                                                 \
        [](R& r) {                                                           \
          bool ok = true;                                                    \
          for (int i = 0; i < count; ++i) r.set(first + i, first + i + 0.5); \
          for (int i = 0; i < count; ++i) ok = ok && r.get(first + i) == first + i + 0.5; \
          return ok;                                                         \
        } \
  }
// The lambda's comma stands inside the parentheses of QByteArray(...), which keeps the
// preprocessor from splitting the argument there; braces alone would not.
#define U8F(R, get, set, off, v) \
  FIELD(                         \
      R, get, set, off, [](int x) { return QByteArray(1, static_cast<char>(x)); }, v)
#define I32F(R, get, set, off, v) FIELD(R, get, set, off, i32, v)
#define R48F(R, get, set, off, v) FIELD(R, get, set, off, r48, v)
#define F64F(R, get, set, off, v) FIELD(R, get, set, off, f64, v)
#define STRF(R, get, set, off, v) FIELD(R, get, set, off, str, QStringLiteral(v))

TEST(StoreRecordsLists, ListRecords) {
  checkProbes<TRecINN>({STRF(TRecINN, LongName, setLongName, 0, "ООО Рога"),
                        STRF(TRecINN, StINN, setStINN, 101, "7701"), STRF(TRecINN, StKPP, setStKPP, 132, "7701001"),
                        STRF(TRecINN, StAdres, setStAdres, 163, "Москва")});
  checkProbes<TBoxKind>({STRF(TBoxKind, Name, setName, 0, "Ящик"), R48F(TBoxKind, Price, setPrice, 256, 5.5)});
  // Three single bytes, then Real48 values at 3, 9 and 15 with no padding. 92.5 is 64 * 1.4453125,
  // so Kurs1 puts 87 00 00 00 00 39 into bytes 3 to 8.
  checkProbes<TVKurs>({U8F(TVKurs, d, setD, 0, 5), U8F(TVKurs, m, setM, 1, 6), U8F(TVKurs, g, setG, 2, 26),
                       R48F(TVKurs, Kurs1, setKurs1, 3, 92.5), R48F(TVKurs, Kurs2, setKurs2, 9, 99.25),
                       R48F(TVKurs, Kurs3, setKurs3, 15, 1.5)});
  checkProbes<TSale>({I32F(TSale, Code, setCode, 0, 1005), STRF(TSale, Name, setName, 4, "Клиент"),
                      R48F(TSale, Sale, setSale, 45, 7.5)});
  checkProbes<TSysSale>({R48F(TSysSale, Sum, setSum, 0, 1000), R48F(TSysSale, Sale, setSale, 6, 3)});
  checkProbes<TSysSaleBank>({R48F(TSysSaleBank, Sum, setSum, 0, 1000), R48F(TSysSaleBank, Sale1, setSale1, 6, 1),
                             R48F(TSysSaleBank, Sale2, setSale2, 12, 2), R48F(TSysSaleBank, Sale3, setSale3, 18, 3),
                             R48F(TSysSaleBank, Sale4, setSale4, 24, 4), R48F(TSysSaleBank, Sale5, setSale5, 30, 5)});
  checkProbes<TTovSale>({R48F(TTovSale, NN, setNN, 0, 1234), R48F(TTovSale, Sum, setSum, 6, 10),
                         R48F(TTovSale, Sale, setSale, 12, 2), STRF(TTovSale, Name, setName, 18, "Товар")});
  // Code is an int32 here but a six-byte Real48 in TDecodeNN below, which moves LCode from offset
  // 8 to 10.
  checkProbes<TDecodeKl>({I32F(TDecodeKl, WP, setWP, 0, 2), I32F(TDecodeKl, Code, setCode, 4, 1500),
                          I32F(TDecodeKl, LCode, setLCode, 8, 1600)});
  checkProbes<TDecodeNN>({I32F(TDecodeNN, WP, setWP, 0, 2), R48F(TDecodeNN, Code, setCode, 4, 1500),
                          R48F(TDecodeNN, LCode, setLCode, 10, 1600)});
}

TEST(StoreRecordsLists, PriceRecords) {
  // DopCen covers bytes 116 to 157 and DopCen2 158 to 199, directly before Kol at 200, so an index
  // off by one at the upper end would write into the next field.
  checkProbes<TPrice>({R48F(TPrice, NN, setNN, 0, 1234), U8F(TPrice, Art1, setArt1, 6, 1),
                       U8F(TPrice, Art2, setArt2, 7, 2), U8F(TPrice, Art3, setArt3, 8, 3), U8F(TPrice, Gr, setGr, 9, 4),
                       U8F(TPrice, SubGr, setSubGr, 10, 5), STRF(TPrice, Name, setName, 11, "Мыло"),
                       R48F(TPrice, Cen1, setCen1, 92, 1.5), R48F(TPrice, Cen2, setCen2, 98, 2.5),
                       R48F(TPrice, Cen3, setCen3, 104, 3.5), R48F(TPrice, Mip, setMip, 110, 12),
                       ARR(TPrice, DopCen, setDopCen, 116, 1, 7), ARR(TPrice, DopCen2, setDopCen2, 158, 1, 7),
                       R48F(TPrice, Kol, setKol, 200, 8)});
  // Only part of this record is probed; bytes 0 to 17, for one, have no probe. A setter that
  // strays into them still fails the comparison.
  checkProbes<TListPrice>({R48F(TListPrice, z_c, setZ_c, 18, 10), I32F(TListPrice, dt_pr, setDt_pr, 46, 260101),
                           F64F(TListPrice, dt_r, setDt_r, 54, 46000.5), R48F(TListPrice, p_c, setP_c, 62, 12),
                           ARR(TListPrice, snac, setSnac, 538, 1, 7), ARR(TListPrice, snac2, setSnac2, 580, 1, 7)});
  // The nine doubles from NN to Mip62 start at the odd offset 121 and run in steps of 8 up to 193,
  // so they are unaligned. ACen1 and ACen2 hold Real48 elements, 42 bytes each, and Opt2 after
  // them at 646 is a double again.
  checkProbes<TListCen>({STRF(TListCen, Name, setName, 0, "Сахар"),
                         F64F(TListCen, NN, setNN, 121, 5),
                         F64F(TListCen, Cen, setCen, 129, 6),
                         F64F(TListCen, Mip, setMip, 137, 7),
                         F64F(TListCen, Nal, setNal, 145, 8),
                         F64F(TListCen, MaxSale, setMaxSale, 153, 9),
                         F64F(TListCen, ZCen, setZCen, 161, 10),
                         F64F(TListCen, Mip2, setMip2, 169, 11),
                         F64F(TListCen, Mip61, setMip61, 177, 12),
                         F64F(TListCen, Mip62, setMip62, 185, 13),
                         I32F(TListCen, Gr, setGr, 193, 14),
                         I32F(TListCen, Dat, setDat, 197, 15),
                         I32F(TListCen, DtPr, setDtPr, 201, 16),
                         STRF(TListCen, NamePr, setNamePr, 205, "Завод"),
                         STRF(TListCen, Mera, setMera, 236, "шт"),
                         STRF(TListCen, CodePr, setCodePr, 247, "K1"),
                         STRF(TListCen, Prim, setPrim, 278, "прим"),
                         STRF(TListCen, Name8, setName8, 429, "n8"),
                         STRF(TListCen, Name51, setName51, 480, "n51"),
                         STRF(TListCen, BarCode, setBarCode, 531, "460"),
                         ARR(TListCen, ACen1, setACen1, 562, 1, 7),
                         ARR(TListCen, ACen2, setACen2, 604, 1, 7),
                         F64F(TListCen, Opt2, setOpt2, 646, 17)});
  checkProbes<TFoodList>({R48F(TFoodList, NN, setNN, 0, 300), STRF(TFoodList, Name, setName, 6, "Борщ"),
                          R48F(TFoodList, Cen1, setCen1, 87, 1), R48F(TFoodList, Cen2, setCen2, 93, 2),
                          R48F(TFoodList, Cen3, setCen3, 99, 3), I32F(TFoodList, Gr, setGr, 105, 4),
                          I32F(TFoodList, Nom, setNom, 109, 5)});
}

TEST(StoreRecordsLists, LogAndOperatorRecords) {
  checkProbes<TLogRep>({F64F(TLogRep, DT, setDT, 0, 46000.25), STRF(TLogRep, Prim, setPrim, 20, "Отчет"),
                        I32F(TLogRep, FWork, setFWork, 71, 2), STRF(TLogRep, Info, setInfo, 75, "инфо")});
  checkProbes<TWarn>({I32F(TWarn, DocType, setDocType, 0, 2), I32F(TWarn, DocNom, setDocNom, 4, 3),
                      I32F(TWarn, SdKod, setSdKod, 8, 4), I32F(TWarn, PlKod, setPlKod, 12, 1005),
                      F64F(TWarn, DocDate, setDocDate, 16, 46000), I32F(TWarn, OperCode, setOperCode, 24, 6),
                      I32F(TWarn, WarnType, setWarnType, 28, 1), R48F(TWarn, NN, setNN, 32, 1234),
                      STRF(TWarn, Name, setName, 38, "Товар"), R48F(TWarn, Kol, setKol, 119, 2),
                      R48F(TWarn, Proc, setProc, 125, 4.5)});
  // The six bytes of Sum at 20 put the doubles at 26 and 34, off any 8-byte boundary: the offsets
  // follow a packed layout, not C++ struct alignment.
  checkProbes<TReason>({I32F(TReason, DocType, setDocType, 0, 2), I32F(TReason, WorkType, setWorkType, 4, 3),
                        I32F(TReason, DocNom, setDocNom, 8, 4), I32F(TReason, SdKod, setSdKod, 12, 5),
                        I32F(TReason, PlKod, setPlKod, 16, 6), R48F(TReason, Sum, setSum, 20, 7.5),
                        F64F(TReason, Date, setDate, 26, 46000), F64F(TReason, DocDate, setDocDate, 34, 46001),
                        I32F(TReason, OperCode, setOperCode, 42, 8),
                        STRF(TReason, SReason, setSReason, 46, "причина")});
  checkProbes<TLogPPC>({F64F(TLogPPC, DT, setDT, 0, 46000), I32F(TLogPPC, OperCode, setOperCode, 8, 1),
                        I32F(TLogPPC, DocNom, setDocNom, 12, 2), I32F(TLogPPC, KlCode, setKlCode, 16, 1005),
                        STRF(TLogPPC, KlName, setKlName, 20, "Сеть"), R48F(TLogPPC, SumZ, setSumZ, 121, 200),
                        R48F(TLogPPC, SumDoc, setSumDoc, 127, 150), R48F(TLogPPC, ProcSale, setProcSale, 133, 5),
                        STRF(TLogPPC, Prim, setPrim, 139, "прим"), STRF(TLogPPC, UID, setUID, 390, "uid-1"),
                        I32F(TLogPPC, Status, setStatus, 441, 3), I32F(TLogPPC, OrgCode, setOrgCode, 445, 4),
                        I32F(TLogPPC, ID, setID, 449, 5), I32F(TLogPPC, R2, setR2, 453, 6),
                        I32F(TLogPPC, R3, setR3, 457, 7), STRF(TLogPPC, R4, setR4, 461, "r4"),
                        STRF(TLogPPC, R5, setR5, 512, "r5"), F64F(TLogPPC, DT1, setDT1, 547, 46001),
                        F64F(TLogPPC, DT2, setDT2, 555, 46002)});
  // _Kod is a byte at 0 and Kod an int32 at 304; setting either must leave the other's bytes zero.
  // UserRight has its own encoder for an unsigned sample with the top bit set: the cast keeps the
  // bits, giving 01 00 02 80 at offset 44.
  checkProbes<TProt>(
      {U8F(TProt, _Kod, set_Kod, 0, 3), U8F(TProt, Sec, setSec, 1, 4), STRF(TProt, Name, setName, 2, "Иванов"),
       STRF(TProt, PassW, setPassW, 23, "ABCD"),
       FIELD(
           TProt, UserRight, setUserRight, 44, [](uint32_t v) { return i32(static_cast<int32_t>(v)); }, 0x80020001u),
       STRF(TProt, DopUR, setDopUR, 48, "0101"), I32F(TProt, Kod, setKod, 304, -7), I32F(TProt, Gr, setGr, 308, 7)});
}

#undef FIELD
#undef ARR
#undef U8F
#undef I32F
#undef R48F
#undef F64F
#undef STRF
