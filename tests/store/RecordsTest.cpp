// Golden bytes of every record kind: each field is encoded by hand at the
// offset of the layout table below, read back through the record class, and
// a record built through its setters must give the same bytes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "base/records/Real48.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// The encodings a table entry can have. The kinds ending in A are arrays of their base kind; RAW
// marks bytes that count for coverage but are neither sampled, read nor set by checkGolden.
enum Kind { U8, BOOL, I16, U16, I32, R48, F64, STR, R48A, I32A, BOOLA, RAW };

// One table row. The accessors go through QVariant so that fields of different C++ types fit in
// one vector; get and set stay null for a RAW row.
template <class R>
struct Field {
  const char* name;
  int off;
  Kind kind;
  // For a string this leaves out the length byte, for RAW it is the number of bytes, and single
  // values pass 0.
  int len;  // string capacity or array length
  // The index already includes first; accessors of single values ignore it.
  QVariant (*get)(const R&, int);
  void (*set)(R&, int, const QVariant&);
  int first = 0;  // first array index
};

// The size a field takes in the record. T(..., 38, 24) takes 24 + 1 = 25 bytes, so the next field
// starts at 63; an R48A of 7 takes 42.
int fieldBytes(Kind k, int len) {
  switch (k) {
    case U8:
    case BOOL: return 1;
    case I16:
    case U16: return 2;
    case I32: return 4;
    case R48: return 6;
    case F64: return 8;
    case STR: return len + 1;
    case R48A: return 6 * len;
    case I32A: return 4 * len;
    case BOOLA: return len;
    case RAW: return len;
  }
  // Every kind returns above. A kind added without a case would count as zero bytes, and the
  // coverage check would then report its bytes as unowned.
  return 0;
}

// A value for a field that tells fields apart and survives the encoding.
QVariant sample(Kind k, int off, int len, int i) {
  switch (k) {
    // The modulus keeps the value within a byte, and neighbouring offsets differ by 7 modulo 251:
    // offset 280 gives 1963 % 251 = 206, offset 281 gives 213.
    case U8: return QVariant::fromValue<uint>((off * 7 + 3) % 251);
    case BOOL:
    // Parity makes adjacent flags alternate, so a flag written one byte off shows up as a wrong
    // value.
    case BOOLA: return (off + i) % 2 == 0;
    // Negative, to check the sign on reading: offset 282 gives -283, stored as E5 FE.
    case I16: return -(off + 1);
    // Above 32767 for the offsets in use, so a getter that treated the field as signed would fail:
    // offset 178 gives 59822, which would read as -5714.
    case U16: return 60000 - off;
    case I32:
    // Array elements differ by 1 and the offset counts three times, so DNomAr at 209 holds
    // -100627, -100628 and so on.
    case I32A: return -100000 - off * 3 - i;
    case R48:
    // Halves and eighths at these offsets fit Real48 exactly, so nothing is lost in rounding.
    // Offset 4 gives -4.125, stored as 83 00 00 00 00 84.
    case R48A: return -(off + i * 0.5 + 0.125);
    case F64: return 45000.75 + off + i;
    // The offset inside the text tells strings apart. With capacity 24 at offset 38 the text
    // starts as "Ёж38" and is padded to 12 characters; with capacity 3 at offset 263, "Ёж263" is
    // cut to "Ёж2".
    case STR: {
      // Cyrillic, full length for the short fields, cut for the long ones.
      QString s = QStringLiteral("Ёж%1").arg(off);
      while (s.size() < std::min(len, 12)) s += QChar(static_cast<char16_t>(0x0410 + (s.size() % 32)));
      // Keeps the sample within the field, which putHand relies on because it copies the text
      // without checking the capacity.
      return s.left(len);
    }
    case RAW: return {};
  }
  return {};
}

// Writes one value into b without going through the record class, so that a wrong offset there
// cannot hide. b must already have the record's full size, since the writes go through a raw
// pointer and do not grow it. The index i counts from 0 even for arrays whose class counts from 1.
void putHand(QByteArray& b, Kind k, int off, int len, const QVariant& v, int i = 0) {
  auto* p = reinterpret_cast<unsigned char*>(b.data());
  switch (k) {
    case U8: p[off] = static_cast<unsigned char>(v.toUInt()); break;
    case BOOL: p[off] = v.toBool() ? 1 : 0; break;
    case BOOLA: p[off + i] = v.toBool() ? 1 : 0; break;
    case I16:
    case U16: {
      // The cast wraps modulo 65536, so one branch serves both signs: -283 becomes 65253 and 60000
      // stays as it is.
      const auto u = static_cast<uint16_t>(v.toInt());
      p[off] = u & 0xff;
      p[off + 1] = u >> 8;
      break;
    }
    case I32:
    case I32A: {
      const auto u = static_cast<uint32_t>(v.toInt());
      // Elements follow each other every 4 bytes; for a single value i is 0 and o equals off.
      const int o = off + 4 * i;
      for (int j = 0; j < 4; ++j) p[o + j] = (u >> (8 * j)) & 0xff;
      break;
    }
    case R48:
    // The one encoding not spelled out here: it relies on doubleToReal48, whose output
    // KnownBytesAtTheirOffsets checks against literal bytes.
    case R48A: doubleToReal48(v.toDouble(), p + off + 6 * i); break;
    case F64: {
      const double d = v.toDouble();
      // memcpy because the offset is often unaligned, such as 69 for dsert of Baz.
      std::memcpy(p + off, &d, 8);  // little-endian host
      break;
    }
    case STR: {
      const QByteArray t = cp::toCp1251(v.toString());
      // The length is counted after the conversion, in bytes. What follows the text up to the
      // capacity stays zero, as a setter on an empty record must also leave it.
      p[off] = static_cast<unsigned char>(t.size());
      std::memcpy(p + off + 1, t.constData(), t.size());
      (void)len;
      break;
    }
    case RAW: break;
  }
}

// Works in three steps: the table must cover the record, the getters must read the hand-made
// bytes, and the setters must reproduce them. A failed ASSERT in the first step ends this call, so
// a broken table does not cause a flood of wrong values later.
template <class R>
void checkGolden(const std::vector<Field<R>>& fields) {
  // The table tiles the record: every byte belongs to exactly one field.
  std::vector<int> owner(R::kSize, 0);
  for (const auto& f : fields)
    for (int j = 0; j < fieldBytes(f.kind, f.len); ++j) {
      // Has to come before the increment, which would otherwise write past the end of owner when
      // an entry runs beyond the record.
      ASSERT_LT(f.off + j, R::kSize) << f.name;
      ++owner[f.off + j];
    }
  // A count of 0 is a gap in the table and 2 is an overlap. This also ties kSize to the end of the
  // last field.
  for (int j = 0; j < R::kSize; ++j) ASSERT_EQ(owner[j], 1) << "byte " << j;

  // Starts as zeros, so the unused tail of a string and the bytes of a RAW row stay zero, matching
  // a built record in which nothing has set them.
  QByteArray hand(R::kSize, '\0');
  for (const auto& f : fields) {
    if (f.kind == RAW) continue;
    const bool arr = f.kind == R48A || f.kind == I32A || f.kind == BOOLA;
    // A single value goes through the loop once with i = 0; only array kinds use len as a count,
    // since for a string it is the capacity.
    for (int i = 0; i < (arr ? f.len : 1); ++i) putHand(hand, f.kind, f.off, f.len, sample(f.kind, f.off, f.len, i), i);
  }
  R read;
  // Fills the record from outside its setters, so the getters are checked alone.
  std::memcpy(read.data(), hand.constData(), R::kSize);
  // Collects every field in one record, so a setter that also touches a field set earlier shows in
  // the final comparison.
  R built;
  for (const auto& f : fields) {
    if (f.kind == RAW) continue;
    const bool arr = f.kind == R48A || f.kind == I32A || f.kind == BOOLA;
    for (int i = 0; i < (arr ? f.len : 1); ++i) {
      // The same arguments as for hand, and sample depends on nothing else, so both sides use the
      // same value.
      const QVariant want = sample(f.kind, f.off, f.len, i);
      // The table counts elements from 0, the class from first: element 0 of snac is read as index
      // 1.
      const QVariant got = f.get(read, i + f.first);
      // Getters return different C++ types, so each group is converted to a common one before
      // comparing. toLongLong holds the signed and unsigned integers alike and keeps their signs.
      if (f.kind == R48 || f.kind == R48A || f.kind == F64)
        EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()) << f.name << "[" << i << "]";
      else if (f.kind == STR)
        EXPECT_EQ(got.toString(), want.toString()) << f.name;
      else if (f.kind == BOOL || f.kind == BOOLA)
        EXPECT_EQ(got.toBool(), want.toBool()) << f.name;
      else
        EXPECT_EQ(got.toLongLong(), want.toLongLong()) << f.name;
      f.set(built, i + f.first, want);
    }
  }
  // Compared as hex text so that a failure prints readable bytes. Unused string tails are
  // included, so a setter that leaves anything but zero there fails too.
  EXPECT_EQ(test::toHex(built.data(), R::kSize), test::toHex(hand)) << "setters give other bytes";
}

// A row for a single value. The setter's argument is converted from QVariant to the type the
// getter returns, which decltype finds without creating a record; getter and setter therefore have
// to agree on the type.
#define S(R, get, set, off, kind, len)                                                                                    \
  Field<R> {                                                                                                              \
#get, off, kind, len,                                                                                                 \
        [](const R& r,                                                                                                    \
           int) { return QVariant::fromValue(r.get()); },                                                                 \
                                                       [](R & r, int,                                                     \
                                                          const QVariant&                                                 \
                                                              v) { r.set(                                                 \
                                                                       v.value<decltype(std::declval<R>().get())>()); } \
  }
// The array form: the index is passed to both accessors, and first gives the class's lowest index,
// 1 for the Baz arrays and 0 for those of Pk.
#define A(R, get, set, off, kind, len, first)                                            \
  Field<R> {                                                                             \
#get, off, kind, len, [](const R& r, int i) { return QVariant::fromValue(r.get(i)); }, \
        [](R& r, int i, const QVariant& v) { r.set(i, v.value<decltype(std::declval<R>().get(0))>()); }, first \
  }
#define I(R, get, set, off) S(R, get, set, off, I32, 0)
// Signed 16-bit. The one unsigned field, _DocNom of TAccountRec, calls S with U16 directly.
#define W(R, get, set, off) S(R, get, set, off, I16, 0)
#define B(R, get, set, off) S(R, get, set, off, U8, 0)
#define L(R, get, set, off) S(R, get, set, off, BOOL, 0)
#define RR(R, get, set, off) S(R, get, set, off, R48, 0)
#define D(R, get, set, off) S(R, get, set, off, F64, 0)
// len is the capacity without the length byte, so the next offset is off + len + 1.
#define T(R, get, set, off, len) S(R, get, set, off, STR, len)

// Rows stand in offset order for easy checking, but checkGolden does not need that order; it needs
// every byte covered once.
TEST(StoreRecords, BazGolden) {
  // The last row, name51, starts at 914 and takes 21 bytes, so the record must be 935 bytes long.
  // art1 is a BOOL, while art2 and art3 beside it are whole bytes. Both seven-element arrays are
  // indexed 1 to 7.
  checkGolden<Baz>({I(Baz, ps, setPs, 0),
                    RR(Baz, model, setModel, 4),
                    I(Baz, uk, setUk, 10),
                    RR(Baz, p_c, setP_c, 14),
                    RR(Baz, kl, setKl, 20),
                    RR(Baz, z_c, setZ_c, 26),
                    RR(Baz, mip, setMip, 32),
                    T(Baz, name8, setName8, 38, 24),
                    RR(Baz, vol, setVol, 63),
                    D(Baz, dsert, setDsert, 69),
                    A(Baz, snac2, setSnac2, 77, R48A, 7, 1),
                    T(Baz, name2, setName2, 119, 156),
                    I(Baz, dat_r, setDat_r, 276),
                    B(Baz, s, setS, 280),
                    B(Baz, prv, setPrv, 281),
                    W(Baz, h, setH, 282),
                    RR(Baz, cbut, setCbut, 284),
                    A(Baz, snac, setSnac, 290, R48A, 7, 1),
                    I(Baz, dt_pr, setDt_pr, 332),
                    RR(Baz, pnds, setPnds, 336),
                    RR(Baz, pakc, setPakc, 342),
                    L(Baz, fbox, setFbox, 348),
                    B(Baz, sek, setSek, 349),
                    T(Baz, name3, setName3, 350, 30),
                    T(Baz, name4, setName4, 381, 30),
                    RR(Baz, pnsp, setPnsp, 412),
                    RR(Baz, mip2, setMip2, 418),
                    RR(Baz, _vzc, set_vzc, 424),
                    RR(Baz, _vc, set_vc, 430),
                    RR(Baz, opt, setOpt, 436),
                    RR(Baz, opt2, setOpt2, 442),
                    RR(Baz, ppnds, setPpnds, 448),
                    RR(Baz, ppakc, setPpakc, 454),
                    RR(Baz, ppnsp, setPpnsp, 460),
                    I(Baz, sn, setSn, 466),
                    L(Baz, art1, setArt1, 470),
                    B(Baz, art2, setArt2, 471),
                    B(Baz, art3, setArt3, 472),
                    B(Baz, sub_gr, setSub_gr, 473),
                    I(Baz, dat_lp, setDat_lp, 474),
                    I(Baz, tvUID, setTvUID, 478),
                    T(Baz, name5, setName5, 482, 30),
                    T(Baz, name6, setName6, 513, 30),
                    T(Baz, name7, setName7, 544, 10),
                    I(Baz, org_code, setOrg_code, 555),
                    I(Baz, size_code, setSize_code, 559),
                    I(Baz, color_code, setColor_code, 563),
                    L(Baz, flag_price, setFlag_price, 567),
                    RR(Baz, opt3, setOpt3, 568),
                    RR(Baz, opt4, setOpt4, 574),
                    RR(Baz, min_kl, setMin_kl, 580),
                    RR(Baz, Lx, setLx, 586),
                    RR(Baz, Ly, setLy, 592),
                    RR(Baz, Lz, setLz, 598),
                    D(Baz, dat_real, setDat_real, 604),
                    T(Baz, name, setName, 612, 120),
                    T(Baz, name_fs, setName_fs, 733, 100),
                    T(Baz, name61, setName61, 834, 30),
                    T(Baz, name62, setName62, 865, 30),
                    RR(Baz, mip61, setMip61, 896),
                    RR(Baz, mip62, setMip62, 902),
                    RR(Baz, vb, setVb, 908),
                    T(Baz, name51, setName51, 914, 20)});
}

TEST(StoreRecords, SmallRecordsGolden) {
  // The fields from r_kol on start at 24, and the last int32 ends the record at 42 bytes.
  checkGolden<Kcc>({RR(Kcc, kol, setKol, 0), RR(Kcc, cen, setCen, 6), I(Kcc, box1, setBox1, 12),
                    I(Kcc, box2, setBox2, 16), I(Kcc, box3, setBox3, 20), RR(Kcc, r_kol, setR_kol, 24),
                    I(Kcc, r_box1, setR_box1, 30), I(Kcc, r_box2, setR_box2, 34), I(Kcc, r_box3, setR_box3, 38)});
  checkGolden<TGrupName>(
      {B(TGrupName, Kod, setKod, 0), I(TGrupName, Nom, setNom, 1), T(TGrupName, Name, setName, 5, 40)});
  // The same first two fields as TGrupName; only the capacity of Name differs, making 256 bytes
  // instead of 46.
  checkGolden<TGrupNameLong>(
      {B(TGrupNameLong, Kod, setKod, 0), I(TGrupNameLong, Nom, setNom, 1), T(TGrupNameLong, Name, setName, 5, 250)});
  // Two Real48 values after an int32 make 16 bytes, the size the range test for TypedFile below
  // counts on.
  checkGolden<TInitOst>(
      {I(TInitOst, Kod, setKod, 0), RR(TInitOst, SumOstR, setSumOstR, 4), RR(TInitOst, SumOstV, setSumOstV, 10)});
}

// The table of the product line, which Work_1 also holds whole inside its header.
std::vector<Field<Prihod_2>> lineFields() {
  using P = Prihod_2;
  // pst at 1214 ends the record at 1218 bytes. That number appears again as the length of the RAW
  // row in the Work_1 table, so a change of the line's size has to be made there too. The capacity
  // of 3 for mera_old is shorter than the sample text and so makes sample cut it.
  return {T(P, name8, setName8, 0, 24),
          RR(P, vol, setVol, 25),
          D(P, dsert, setDsert, 31),
          A(P, snac2, setSnac2, 39, R48A, 7, 1),
          T(P, name2, setName2, 81, 156),
          I(P, dt_r, setDt_r, 238),
          RR(P, nn, setNn, 242),
          B(P, s, setS, 248),
          W(P, rowNum, setRowNum, 249),
          RR(P, kol, setKol, 251),
          RR(P, kmp, setKmp, 257),
          T(P, mera_old, setMera_old, 263, 3),
          RR(P, cen, setCen, 267),
          RR(P, sum, setSum, 273),
          RR(P, cz, setCz, 279),
          RR(P, czg, setCzg, 285),
          I(P, box1, setBox1, 291),
          I(P, box2, setBox2, 295),
          I(P, box3, setBox3, 299),
          RR(P, cbut, setCbut, 303),
          A(P, snac, setSnac, 309, R48A, 7, 1),
          I(P, dt_pr, setDt_pr, 351),
          RR(P, pnds, setPnds, 355),
          RR(P, pakc, setPakc, 361),
          L(P, fbox, setFbox, 367),
          B(P, sek, setSek, 368),
          T(P, name3, setName3, 369, 30),
          T(P, name4, setName4, 400, 30),
          RR(P, pnsp, setPnsp, 431),
          RR(P, kmp2, setKmp2, 437),
          RR(P, opt, setOpt, 443),
          RR(P, opt2, setOpt2, 449),
          RR(P, opt_n, setOpt_n, 455),
          RR(P, opt2_n, setOpt2_n, 461),
          RR(P, ppnds, setPpnds, 467),
          RR(P, ppakc, setPpakc, 473),
          RR(P, ppnsp, setPpnsp, 479),
          I(P, sn, setSn, 485),
          B(P, sek_n, setSek_n, 489),
          B(P, prv, setPrv, 490),
          L(P, art1, setArt1, 491),
          B(P, art2, setArt2, 492),
          B(P, art3, setArt3, 493),
          B(P, sub_gr, setSub_gr, 494),
          I(P, tvUID, setTvUID, 495),
          T(P, name5, setName5, 499, 30),
          T(P, name6, setName6, 530, 30),
          T(P, name7, setName7, 561, 10),
          I(P, org_code, setOrg_code, 572),
          I(P, size_code, setSize_code, 576),
          I(P, color_code, setColor_code, 580),
          RR(P, opt3, setOpt3, 584),
          RR(P, opt4, setOpt4, 590),
          RR(P, opt3_n, setOpt3_n, 596),
          RR(P, opt4_n, setOpt4_n, 602),
          RR(P, min_kl, setMin_kl, 608),
          RR(P, Lx, setLx, 614),
          RR(P, Ly, setLy, 620),
          RR(P, Lz, setLz, 626),
          D(P, dat_real, setDat_real, 632),
          T(P, name, setName, 640, 120),
          T(P, prim, setPrim, 761, 250),
          T(P, name_fs, setName_fs, 1012, 100),
          T(P, name61, setName61, 1113, 30),
          T(P, name62, setName62, 1144, 30),
          RR(P, mip61, setMip61, 1175),
          RR(P, mip62, setMip62, 1181),
          RR(P, vb, setVb, 1187),
          T(P, name51, setName51, 1193, 20),
          I(P, pst, setPst, 1214)};
}

TEST(StoreRecords, LineGolden) { checkGolden<Prihod_2>(lineFields()); }

TEST(StoreRecords, HeadersGolden) {
  using N = Naklad_1;
  // Ends at 366 + 4 = 370 bytes. The number fields n, n_day, kod and dop_n are separate int32
  // values, each with its own offset.
  checkGolden<N>({W(N, FirstOper, setFirstOper, 0),
                  I(N, code_tt, setCode_tt, 2),
                  B(N, d, setD, 6),
                  B(N, m, setM, 7),
                  B(N, g, setG, 8),
                  T(N, pl, setPl, 9, 25),
                  T(N, prim, setPrim, 35, 20),
                  I(N, dop_na, setDop_na, 56),
                  L(N, fw, setFw, 60),
                  L(N, fnal, setFnal, 61),
                  I(N, bp, setBp, 62),
                  I(N, ep, setEp, 66),
                  L(N, f1, setF1, 70),
                  L(N, f2, setF2, 71),
                  L(N, f3, setF3, 72),
                  L(N, f4, setF4, 73),
                  B(N, flag5, setFlag5, 74),
                  B(N, car_code, setCar_code, 75),
                  W(N, h, setH, 76),
                  RR(N, proc, setProc, 78),
                  RR(N, kurs, setKurs, 84),
                  B(N, prov, setProv, 90),
                  B(N, oper, setOper, 91),
                  D(N, s_time, setS_time, 92),
                  D(N, ptime, setPtime, 100),
                  T(N, prim2, setPrim2, 108, 40),
                  I(N, n, setN, 149),
                  I(N, org_code, setOrg_code, 153),
                  B(N, st_1, setSt_1, 157),
                  B(N, st_2, setSt_2, 158),
                  B(N, st_3, setSt_3, 159),
                  D(N, tst_1, setTst_1, 160),
                  D(N, tst_2, setTst_2, 168),
                  D(N, tst_3, setTst_3, 176),
                  L(N, fprint, setFprint, 184),
                  I(N, dop_day_n, setDop_day_n, 185),
                  I(N, dop_sf_n, setDop_sf_n, 189),
                  D(N, sf_time, setSf_time, 193),
                  I(N, box_count, setBox_count, 201),
                  I(N, car_nom, setCar_nom, 205),
                  D(N, ppc_time, setPpc_time, 209),
                  T(N, prim3, setPrim3, 217, 80),
                  D(N, ppc_time2, setPpc_time2, 298),
                  I(N, LastOper, setLastOper, 306),
                  I(N, LastWork, setLastWork, 310),
                  D(N, LastTime, setLastTime, 314),
                  I(N, StatusR, setStatusR, 322),
                  D(N, DatR, setDatR, 326),
                  I(N, StatusD, setStatusD, 334),
                  I(N, ICar1, setICar1, 338),
                  I(N, ICar2, setICar2, 342),
                  I(N, CellCode, setCellCode, 346),
                  D(N, LastPrintTime, setLastPrintTime, 350),
                  I(N, n_day, setN_day, 358),
                  I(N, kod, setKod, 362),
                  I(N, dop_n, setDop_n, 366)});
  using P = Prihod_1;
  // n_ and _k_p are 16-bit fields at the front, n and k_p separate 32-bit ones at 102 and 156.
  // They get different samples, such as -3 for _k_p and -100468 for k_p, so a later setter that
  // also wrote the short field would be caught.
  checkGolden<P>({W(P, n_, setN_, 0),
                  W(P, _k_p, set_k_p, 2),
                  B(P, d, setD, 4),
                  B(P, m, setM, 5),
                  B(P, g, setG, 6),
                  T(P, prim, setPrim, 7, 46),
                  RR(P, kurs_e, setKurs_e, 54),
                  I(P, n_d, setN_d, 60),
                  I(P, bp, setBp, 64),
                  I(P, ep, setEp, 68),
                  L(P, f1, setF1, 72),
                  L(P, f2, setF2, 73),
                  L(P, f3, setF3, 74),
                  L(P, fr, setFr, 75),
                  B(P, f5, setF5, 76),
                  B(P, s, setS, 77),
                  W(P, h, setH, 78),
                  RR(P, pr_nsp, setPr_nsp, 80),
                  RR(P, kurs, setKurs, 86),
                  B(P, prov, setProv, 92),
                  B(P, oper, setOper, 93),
                  D(P, s_time, setS_time, 94),
                  I(P, n, setN, 102),
                  RR(P, pr_trans, setPr_trans, 106),
                  I(P, org_code, setOrg_code, 112),
                  D(P, ptime, setPtime, 116),
                  I(P, dop_sf_n, setDop_sf_n, 124),
                  D(P, sf_time, setSf_time, 128),
                  I(P, dop_nk_n, setDop_nk_n, 136),
                  I(P, LastOper, setLastOper, 140),
                  I(P, LastWork, setLastWork, 144),
                  D(P, LastTime, setLastTime, 148),
                  I(P, k_p, setK_p, 156)});
  using V = Vdok_1;
  // Here too a 16-bit n_ at 0 stands beside a 32-bit n at 99; LastTime ends the record at 119
  // bytes.
  checkGolden<V>({W(V, n_, setN_, 0),
                  B(V, d, setD, 2),
                  B(V, m, setM, 3),
                  B(V, g, setG, 4),
                  I(V, bp, setBp, 5),
                  I(V, ep, setEp, 9),
                  L(V, f1, setF1, 13),
                  L(V, f2, setF2, 14),
                  L(V, f3, setF3, 15),
                  L(V, f4, setF4, 16),
                  B(V, f5, setF5, 17),
                  T(V, prim, setPrim, 18, 41),
                  W(V, hi, setHi, 60),
                  W(V, hp, setHp, 62),
                  B(V, s, setS, 64),
                  RR(V, p, setP, 65),
                  RR(V, sum2, setSum2, 71),
                  RR(V, proc, setProc, 77),
                  RR(V, kurs, setKurs, 83),
                  B(V, prov, setProv, 89),
                  B(V, oper, setOper, 90),
                  D(V, s_time, setS_time, 91),
                  I(V, n, setN, 99),
                  I(V, LastOper, setLastOper, 103),
                  I(V, LastWork, setLastWork, 107),
                  D(V, LastTime, setLastTime, 111)});
  using Wk = Work_1;
  // tl is a whole line record, bytes 77 to 1294, with oper following at 1295. It is RAW because no
  // single value describes it; its accessors are null, which works only because checkGolden skips
  // RAW rows. WorkActCarriesItsProductLine checks its content instead.
  checkGolden<Wk>({W(Wk, n_, setN_, 0),        B(Wk, d, setD, 2),
                   B(Wk, m, setM, 3),          B(Wk, g, setG, 4),
                   I(Wk, bp, setBp, 5),        I(Wk, ep, setEp, 9),
                   L(Wk, f1, setF1, 13),       L(Wk, f2, setF2, 14),
                   L(Wk, f3, setF3, 15),       L(Wk, f4, setF4, 16),
                   B(Wk, f5, setF5, 17),       T(Wk, prim, setPrim, 18, 41),
                   W(Wk, hi, setHi, 60),       W(Wk, hp, setHp, 62),
                   RR(Wk, proc, setProc, 64),  RR(Wk, kurs, setKurs, 70),
                   B(Wk, prov, setProv, 76),   Field<Wk>{"tl", 77, RAW, 1218, {}, {}},
                   B(Wk, oper, setOper, 1295), D(Wk, s_time, setS_time, 1296),
                   I(Wk, n, setN, 1304)});
}

TEST(StoreRecords, WorkActCarriesItsProductLine) {
  Prihod_2 line;
  line.setName(QStringLiteral("Хлеб ржаной"));
  line.setKol(12.5);
  line.setPst(77);
  Work_1 act;
  // Set before the line on purpose of the last check below: n at 1304 lies behind the line, so a
  // copy running too far would change it.
  act.setN(9);
  act.setTl(line);
  // The line starts at 77 and its name at 640 within it, so byte 717 holds the length; "Хлеб
  // ржаной" has 11 characters including the space.
  EXPECT_EQ(act.data()[77 + 640], 11);  // name length byte inside the header
  // Compares the whole line record, which includes kol and pst as well as the name.
  EXPECT_EQ(act.tl(), line);
  EXPECT_EQ(act.tl().name(), QStringLiteral("Хлеб ржаной"));
  EXPECT_EQ(act.n(), 9);
}

TEST(StoreRecords, PkGolden) {
  // Three codes exist twice, as 16-bit fields with an underscore (_kod, _hh, _GrKod) and as 32-bit
  // fields without. CarCodeW and FlagDayR have seven elements indexed from 0, unlike the Baz
  // arrays. PrcName ends the record at 1781 + 101 = 1882 bytes.
  checkGolden<Pk>({W(Pk, _kod, set_kod, 0),
                   W(Pk, _hh, set_hh, 2),
                   T(Pk, name, setName, 4, 100),
                   T(Pk, bank, setBank, 105, 100),
                   T(Pk, adress, setAdress, 206, 100),
                   T(Pk, rs, setRs, 307, 20),
                   T(Pk, krs, setKrs, 328, 20),
                   T(Pk, bik, setBik, 349, 20),
                   T(Pk, tel, setTel, 370, 20),
                   T(Pk, kpp, setKpp, 391, 20),
                   T(Pk, inn, setInn, 412, 20),
                   T(Pk, okkod01, setOkkod01, 433, 100),
                   I(Pk, UserR, setUserR, 534),
                   W(Pk, _GrKod, set_GrKod, 538),
                   I(Pk, MCode, setMCode, 540),
                   I(Pk, DayOnCred, setDayOnCred, 544),
                   I(Pk, CodeNet, setCodeNet, 548),
                   RR(Pk, PSale, setPSale, 552),
                   I(Pk, CarCode, setCarCode, 558),
                   I(Pk, CellCode, setCellCode, 562),
                   I(Pk, DocType, setDocType, 566),
                   I(Pk, MCode2, setMCode2, 570),
                   I(Pk, MCode3, setMCode3, 574),
                   T(Pk, okkod02, setOkkod02, 578, 100),
                   I(Pk, OrgCode, setOrgCode, 679),
                   D(Pk, DogDate, setDogDate, 683),
                   T(Pk, FullName, setFullName, 691, 100),
                   T(Pk, DopName, setDopName, 792, 100),
                   T(Pk, DopAdres, setDopAdres, 893, 100),
                   T(Pk, Prim3, setPrim3, 994, 100),
                   T(Pk, UID, setUID, 1095, 20),
                   T(Pk, DopRs, setDopRs, 1116, 20),
                   T(Pk, DopKrs, setDopKrs, 1137, 20),
                   T(Pk, DopBik, setDopBik, 1158, 20),
                   T(Pk, DopTel, setDopTel, 1179, 20),
                   T(Pk, DopKpp, setDopKpp, 1200, 20),
                   T(Pk, DopInn, setDopInn, 1221, 20),
                   T(Pk, DopBank, setDopBank, 1242, 100),
                   I(Pk, TTCode, setTTCode, 1343),
                   D(Pk, gN, setGN, 1347),
                   D(Pk, gE, setGE, 1355),
                   A(Pk, CarCodeW, setCarCodeW, 1363, I32A, 7, 0),
                   L(Pk, FlagBon, setFlagBon, 1391),
                   I(Pk, R1, setR1, 1392),
                   I(Pk, CodeChan2, setCodeChan2, 1396),
                   I(Pk, CodeChan, setCodeChan, 1400),
                   A(Pk, FlagDayR, setFlagDayR, 1404, BOOLA, 7, 0),
                   T(Pk, telefon, setTelefon, 1411, 50),
                   T(Pk, email, setEmail, 1462, 50),
                   T(Pk, barcode, setBarcode, 1513, 50),
                   I(Pk, kod, setKod, 1564),
                   I(Pk, hh, setHh, 1568),
                   T(Pk, OKPO, setOKPO, 1572, 25),
                   T(Pk, OGRN, setOGRN, 1598, 25),
                   T(Pk, OKPD, setOKPD, 1624, 25),
                   T(Pk, DopOKPO, setDopOKPO, 1650, 25),
                   T(Pk, DopOGRN, setDopOGRN, 1676, 25),
                   T(Pk, DopOKPD, setDopOKPD, 1702, 25),
                   D(Pk, DogDateBegin, setDogDateBegin, 1728),
                   T(Pk, DogNum, setDogNum, 1736, 20),
                   I(Pk, MCode4, setMCode4, 1757),
                   I(Pk, MCode5, setMCode5, 1761),
                   I(Pk, FlagDoc, setFlagDoc, 1765),
                   I(Pk, GrKod, setGrKod, 1769),
                   I(Pk, MinSum, setMinSum, 1773),
                   I(Pk, R5, setR5, 1777),
                   T(Pk, PrcName, setPrcName, 1781, 100)});
}

TEST(StoreRecords, AccountRecGolden) {
  using M = TAccountRec;
  // The split arrays have 51 slots each: the numbers take 204 bytes from 209 and the sums 306 from
  // 413, ending at org_code at 719. _DocNom at 178 is unsigned 16-bit, with the separate 32-bit
  // DocNom at 196.
  checkGolden<M>({W(M, n_, setN_, 0),
                  B(M, d, setD, 2),
                  B(M, m, setM, 3),
                  B(M, g, setG, 4),
                  W(M, _KodI, set_KodI, 5),
                  W(M, _KodP, set_KodP, 7),
                  T(M, NameI, setNameI, 9, 30),
                  T(M, NameP, setNameP, 40, 30),
                  T(M, Coment, setComent, 71, 100),
                  RR(M, Sum, setSum, 172),
                  S(M, _DocNom, set_DocNom, 178, U16, 0),
                  B(M, DocKod, setDocKod, 180),
                  I(M, DNom, setDNom, 181),
                  RR(M, SumB, setSumB, 185),
                  B(M, CodeB, setCodeB, 191),
                  I(M, n, setN, 192),
                  I(M, DocNom, setDocNom, 196),
                  B(M, oper, setOper, 200),
                  D(M, s_time, setS_time, 201),
                  A(M, DNomAr, setDNomAr, 209, I32A, 51, 0),
                  A(M, SumAr, setSumAr, 413, R48A, 51, 0),
                  B(M, org_code, setOrg_code, 719),
                  T(M, Coment2, setComent2, 720, 10),
                  I(M, KodI, setKodI, 731),
                  I(M, KodP, setKodP, 735)});
}

// The expected bytes are literals here, so an error in doubleToReal48 or toCp1251, which the
// golden tables use themselves, cannot cancel out.
TEST(StoreRecords, KnownBytesAtTheirOffsets) {
  Baz b;
  b.setModel(1.0);
  b.setName(QStringLiteral("Аб"));
  // 1.0 has exponent 0, stored as 129 or 81 hex, and its leading mantissa bit is implied, so the
  // other bytes are zero.
  EXPECT_EQ(test::toHex(b.data() + 4, 6), QStringLiteral("81 00 00 00 00 00"));
  // Length 2, then the CP1251 codes of the capital А and the small б.
  EXPECT_EQ(test::toHex(b.data() + 612, 3), QStringLiteral("02 C0 E1"));
  Kcc k;
  k.setKol(-1.0);
  // Differs from 1.0 only in the top bit of the last byte, the sign.
  EXPECT_EQ(test::toHex(k.data(), 6), QStringLiteral("81 00 00 00 00 80"));
  // A zero exponent byte is zero whatever the mantissa holds.
  k.data()[24] = 0;
  // Fills the mantissa bytes of r_kol; the last one, AB hex, also has the sign bit set, and the
  // value must still be zero.
  for (int i = 25; i < 30; ++i) k.data()[i] = 0xAB;
  EXPECT_EQ(k.r_kol(), 0.0);
}

TEST(StoreRecords, TextsAreCutAndCountedBytesOnlyAreRead) {
  TAccountRec a;
  // Ten characters more than the 30 that fit. The text occupies bytes 10 to 39 and NameP begins at
  // 40, where an uncut copy would land first.
  a.setNameI(QString(40, QChar(0x0416)));
  EXPECT_EQ(a.NameI().size(), 30);
  EXPECT_EQ(a.data()[9], 30);
  EXPECT_EQ(a.data()[40], 0);  // the next field is untouched
  // Bytes after the length carry no meaning.
  Pk p;
  p.setName(QStringLiteral("Ок"));
  // Starts behind the length byte at 4 and the two letters, and 98 bytes reach 104, the end of the
  // field, leaving bank at 105 alone.
  std::memset(p.data() + 4 + 1 + 2, 'Z', 98);
  EXPECT_EQ(p.name(), QStringLiteral("Ок"));
}

TEST(StoreRecords, ArrayIndexOutsideTheFieldIsRefused) {
  TAccountRec a;
  // 51 is the first index past the 51 slots. Without the check the write would land at 209 + 4 *
  // 51 = 413, in the first sum.
  EXPECT_THROW(a.setDNomAr(51, 7), std::out_of_range);
  // A getter must refuse as well, and a negative index counts as outside.
  EXPECT_THROW(a.SumAr(-1), std::out_of_range);
  Baz b;
  EXPECT_THROW(b.setSnac(0, 1.0), std::out_of_range);  // prices 1..7
  EXPECT_NO_THROW(b.setSnac(7, 1.0));
}

TEST(StoreRecords, EmptyCardAndEmptySplit) {
  const Pk p = Pk::empty();
  // The code of an empty card is -1, not 0, and every day flag is on, so empty() differs from a
  // record of zero bytes.
  EXPECT_EQ(p.kod(), -1);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(p.FlagDayR(i));
  EXPECT_EQ(p.name(), QString());
  TAccountRec a;
  // Gives slot 3 a number and a sum first, so that clearSplit has something to undo.
  a.setDNomAr(3, 120);
  a.setSumAr(3, 5.5);
  a.clearSplit();
  for (int i = 0; i < TAccountRec::kSplitSlots; ++i) {
    // A freed slot has number -1 and sum 0, in each of the 51 slots.
    EXPECT_EQ(a.DNomAr(i), -1);
    EXPECT_EQ(a.SumAr(i), 0.0);
  }
}

TEST(StoreRecords, UsedSplitSlotsAreThoseNamingADocument) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int32_t>> numbers;  // slot, number; the rest free (-1)
    // Bit k stands for slot k; 51 slots need more than 32 bits.
    uint64_t used;
  };
  // A slot counts as used when its number is above zero, so 0, -5 and INT32_MIN leave their bits
  // clear and INT32_MAX sets bit 8. The ones are cast to uint64_t before shifting, because a
  // 32-bit int cannot be shifted by 47 or 50. Slots 47 to 49 give three neighbouring bits, 7 <<
  // 47.
  const Case cases[] = {
      {"none", {}, 0},
      {"first and last", {{0, 1}, {50, 2000000000}}, uint64_t(1) | uint64_t(1) << 50},
      {"zero and negatives are free", {{3, 0}, {4, -5}, {7, INT32_MIN}, {8, INT32_MAX}}, uint64_t(1) << 8},
      {"across the groups of four", {{47, 9}, {48, 9}, {49, 9}}, uint64_t(7) << 47},
  };
  for (const Case& c : cases) {
    TAccountRec a;
    a.clearSplit();
    // Nonzero sums show whether the scan reads past the last number. A 52nd number would come from
    // bytes 413 to 416, the start of the first sum: 12345.5 begins 8E 00 00 00, which as an int32
    // is 142 and would wrongly set bit 51.
    for (int k = 0; k < TAccountRec::kSplitSlots; ++k) a.setSumAr(k, 12345.5);  // the sums after the numbers
    for (const auto& [k, nom] : c.numbers) a.setDNomAr(k, nom);
    EXPECT_EQ(a.usedSplitSlots(), c.used) << c.what;
  }
  TAccountRec all;
  // k + 1 rather than k, because a number of 0 would leave slot 0 free. The expected mask has bits
  // 0 to 50 set and none above.
  for (int k = 0; k < TAccountRec::kSplitSlots; ++k) all.setDNomAr(k, k + 1);
  EXPECT_EQ(all.usedSplitSlots(), (uint64_t(1) << 51) - 1);
}

#undef S
#undef A
#undef I
#undef W
#undef B
#undef L
#undef RR
#undef D
#undef T

}  // namespace

TEST(TypedFile, ForEachPassesEveryRecordOfTheRangeWithItsNumberAcrossReadWindows) {
  QTemporaryDir tmp;
  TypedFile<TInitOst> f(tmp.path() + "/ost.dat");
  f.rewrite();
  // 150000 * 16 = 2400000 bytes, against 2097152 in two megabytes.
  constexpr int kN = 150000;  // more than two megabytes of 16-byte records
  std::vector<TInitOst> recs(kN);
  for (int i = 0; i < kN; ++i) {
    recs[size_t(i)].setKod(i);
    // Halves up to 74999.5 fit Real48 exactly, so the check below can use == on the sum.
    recs[size_t(i)].setSumOstR(i * 0.5);
  }
  f.file().writeMany(0, kN, recs.data());
  // The whole file, a range from just before record 65536 (one megabyte in) to past the second
  // megabyte, the last record alone, and an empty range.
  for (const auto& [from, count] : {std::pair<qint64, qint64>{0, kN}, {65530, 70000}, {kN - 1, 1}, {7, 0}}) {
    // next starts at from and grows with each call, so a skipped, repeated or misplaced record
    // breaks the comparison with n.
    qint64 next = from, seen = 0;
    // Gathers the result over the range, so a fault gives one message instead of up to 150000.
    bool same = true;
    f.forEach(from, count, [&](const TInitOst& r, qint64 n) {
      same = same && n == next && r.Kod() == n && r.SumOstR() == n * 0.5;
      ++next;
      ++seen;
    });
    EXPECT_TRUE(same) << from;
    // Needed beside same, which stays true when the callback is not called at all; for the empty
    // range seen must be 0.
    EXPECT_EQ(seen, count) << from;
  }
  // The first of the two records exists and the second lies past the end; such a range must throw
  // rather than be quietly shortened.
  EXPECT_THROW(f.forEach(kN - 1, 2, [](const TInitOst&, qint64) {}), fs::IoError);
}

namespace {
// A record kind that counts the records made empty.
struct MadeEmpty : StoreRecord<12> {
  // Shared by the whole class, including the records the test makes itself, so only the difference
  // between two readings means anything.
  static inline int made = 0;
  // Counts default construction only; the implicit copy and move constructors leave made
  // unchanged.
  MadeEmpty() { ++made; }
  // An int32 in bytes 0 to 3 and a double in 4 to 11 fill the 12 bytes.
  LMW_I32(kod, setKod, 0)
  LMW_F64(sum, setSum, 4)
};
}  // namespace

TEST(TypedFile, ReadGivesTheFilesBytesWithoutMakingAnEmptyRecordFirst) {
  QTemporaryDir tmp;
  TypedFile<MadeEmpty> f(tmp.path() + "/rec.dat");
  f.rewrite();
  constexpr int kN = 200000;  // more than two read windows
  // Makes 200000 default records, each of which raises the counter.
  std::vector<MadeEmpty> recs(kN);
  for (int i = 0; i < kN; ++i) recs[size_t(i)].setKod(i), recs[size_t(i)].setSum(i * 0.25);
  f.file().writeMany(0, kN, recs.data());
  // Taken after recs is filled and before the first read, so that only the reads can change it.
  const int before = MadeEmpty::made;
  bool same = true;
  // Jumps forward and back so that a read cannot rely on the previous one's position. Record 87381
  // occupies bytes 1048572 to 1048583 and so lies across the one-megabyte mark at 1048576.
  for (qint64 n : {qint64(0), qint64(1), qint64(kN / 2), qint64(87381), qint64(kN - 1), qint64(3)}) {
    const MadeEmpty r = f.read(n);
    // Quarters are exact in a double, so == is enough; a record from the wrong position would show
    // in kod as well.
    same = same && r.kod() == n && r.sum() == n * 0.25;
  }
  EXPECT_TRUE(same);
  // Each read copied the window's bytes; none zeroed a record first.
  EXPECT_EQ(MadeEmpty::made, before);
  // kN is the first number past the end, as the records count from 0.
  EXPECT_THROW(f.read(kN), fs::IoError);
  EXPECT_THROW(f.read(-1), fs::IoError);
}
