/*
 * Lays out the fixed-size records of the goods documents as raw bytes, with accessors that read
 * and write fields at literal offsets. The document walks take a header type as a template
 * argument and need only its bp() and ep(), which lead them to Prihod_2 records in a second file.
 * All four headers share that pair under the same names, though at different offsets. Since these
 * offsets are the file format itself, moving a field or changing its width makes existing files
 * read wrongly. Prihod_2 must stay above Work_1, which copies a whole line in and out of its own
 * bytes.
 */
#pragma once
// Records of the goods documents: the line Prihod_2 shared by every document
// and the headers Naklad_1 (sales invoices), Prihod_1 (receipts, revaluation
// acts), Vdok_1 (internal transfers) and Work_1 (production acts and norms).
// A header owns the lines bp()+1 .. ep() of its lines file; record bp() is
// the placeholder line.
#include "store/records/RecordFields.h"

namespace lmw {

// The prefetch in LinesInPlace names byte ranges of this record as plain numbers: 242 up to 369
// covers nn to sek, and 1214 up to 1218 covers pst. If those fields move, the ranges must move
// with them, or the scans ask for the wrong cache lines while still giving right results.
struct Prihod_2 : StoreRecord<1218> {
  // A text takes one byte more than its stated length: name8 with length 24 fills bytes 0..24, so
  // vol starts at 25. A 6-byte real array follows the same packing: the seven values of snac2
  // start at 39 and end before 81, where name2 begins.
  LMW_STR(name8, setName8, 0, 24)
  LMW_R48(vol, setVol, 25)
  LMW_F64(dsert, setDsert, 31)
  LMW_R48_ARRAY(snac2, setSnac2, 39, 1, 7)
  LMW_STR(name2, setName2, 81, 156)
  LMW_I32(dt_r, setDt_r, 238)
  LMW_R48(nn, setNn, 242)
  LMW_U8(s, setS, 248)
  LMW_I16(rowNum, setRowNum, 249)
  LMW_R48(kol, setKol, 251)
  LMW_R48(kmp, setKmp, 257)
  LMW_STR(mera_old, setMera_old, 263, 3)
  LMW_R48(cen, setCen, 267)
  LMW_R48(sum, setSum, 273)
  LMW_R48(cz, setCz, 279)
  LMW_R48(czg, setCzg, 285)
  LMW_I32(box1, setBox1, 291)
  LMW_I32(box2, setBox2, 295)
  LMW_I32(box3, setBox3, 299)
  LMW_R48(cbut, setCbut, 303)
  LMW_R48_ARRAY(snac, setSnac, 309, 1, 7)
  LMW_I32(dt_pr, setDt_pr, 351)
  LMW_R48(pnds, setPnds, 355)
  LMW_R48(pakc, setPakc, 361)
  LMW_BOOL(fbox, setFbox, 367)
  LMW_U8(sek, setSek, 368)
  LMW_STR(name3, setName3, 369, 30)
  LMW_STR(name4, setName4, 400, 30)
  LMW_R48(pnsp, setPnsp, 431)
  LMW_R48(kmp2, setKmp2, 437)
  LMW_R48(opt, setOpt, 443)
  LMW_R48(opt2, setOpt2, 449)
  LMW_R48(opt_n, setOpt_n, 455)
  LMW_R48(opt2_n, setOpt2_n, 461)
  LMW_R48(ppnds, setPpnds, 467)
  LMW_R48(ppakc, setPpakc, 473)
  LMW_R48(ppnsp, setPpnsp, 479)
  LMW_I32(sn, setSn, 485)
  LMW_U8(sek_n, setSek_n, 489)
  LMW_U8(prv, setPrv, 490)
  LMW_BOOL(art1, setArt1, 491)
  LMW_U8(art2, setArt2, 492)
  LMW_U8(art3, setArt3, 493)
  LMW_U8(sub_gr, setSub_gr, 494)
  LMW_I32(tvUID, setTvUID, 495)
  LMW_STR(name5, setName5, 499, 30)
  LMW_STR(name6, setName6, 530, 30)
  LMW_STR(name7, setName7, 561, 10)
  LMW_I32(org_code, setOrg_code, 572)
  LMW_I32(size_code, setSize_code, 576)
  LMW_I32(color_code, setColor_code, 580)
  LMW_R48(opt3, setOpt3, 584)
  LMW_R48(opt4, setOpt4, 590)
  LMW_R48(opt3_n, setOpt3_n, 596)
  LMW_R48(opt4_n, setOpt4_n, 602)
  LMW_R48(min_kl, setMin_kl, 608)
  LMW_R48(Lx, setLx, 614)
  LMW_R48(Ly, setLy, 620)
  LMW_R48(Lz, setLz, 626)
  LMW_F64(dat_real, setDat_real, 632)
  LMW_STR(name, setName, 640, 120)
  LMW_STR(prim, setPrim, 761, 250)
  LMW_STR(name_fs, setName_fs, 1012, 100)
  LMW_STR(name61, setName61, 1113, 30)
  LMW_STR(name62, setName62, 1144, 30)
  LMW_R48(mip61, setMip61, 1175)
  LMW_R48(mip62, setMip62, 1181)
  LMW_R48(vb, setVb, 1187)
  LMW_STR(name51, setName51, 1193, 20)
  LMW_I32(pst, setPst, 1214)
};
// LinesInPlace steps from line to line with ++p, which moves by sizeof, while RecordSpan
// multiplies by kSize. Both land on the same record only while the two are equal, so no padding,
// virtual method or extra data member may be added.
static_assert(sizeof(Prihod_2) == 1218 && 1214 + 4 == Prihod_2::kSize);

struct Naklad_1 : StoreRecord<370> {
  LMW_I16(FirstOper, setFirstOper, 0)
  LMW_I32(code_tt, setCode_tt, 2)
  LMW_U8(d, setD, 6)
  LMW_U8(m, setM, 7)
  LMW_U8(g, setG, 8)
  LMW_STR(pl, setPl, 9, 25)
  LMW_STR(prim, setPrim, 35, 20)
  LMW_I32(dop_na, setDop_na, 56)
  LMW_BOOL(fw, setFw, 60)
  LMW_BOOL(fnal, setFnal, 61)
  LMW_I32(bp, setBp, 62)
  LMW_I32(ep, setEp, 66)
  LMW_BOOL(f1, setF1, 70)
  LMW_BOOL(f2, setF2, 71)
  LMW_BOOL(f3, setF3, 72)
  LMW_BOOL(f4, setF4, 73)
  LMW_U8(flag5, setFlag5, 74)
  LMW_U8(car_code, setCar_code, 75)
  LMW_I16(h, setH, 76)
  LMW_R48(proc, setProc, 78)
  LMW_R48(kurs, setKurs, 84)
  LMW_U8(prov, setProv, 90)
  LMW_U8(oper, setOper, 91)
  LMW_F64(s_time, setS_time, 92)
  LMW_F64(ptime, setPtime, 100)
  LMW_STR(prim2, setPrim2, 108, 40)
  LMW_I32(n, setN, 149)
  LMW_I32(org_code, setOrg_code, 153)
  LMW_U8(st_1, setSt_1, 157)
  LMW_U8(st_2, setSt_2, 158)
  LMW_U8(st_3, setSt_3, 159)
  LMW_F64(tst_1, setTst_1, 160)
  LMW_F64(tst_2, setTst_2, 168)
  LMW_F64(tst_3, setTst_3, 176)
  LMW_BOOL(fprint, setFprint, 184)
  LMW_I32(dop_day_n, setDop_day_n, 185)
  LMW_I32(dop_sf_n, setDop_sf_n, 189)
  LMW_F64(sf_time, setSf_time, 193)
  LMW_I32(box_count, setBox_count, 201)
  LMW_I32(car_nom, setCar_nom, 205)
  LMW_F64(ppc_time, setPpc_time, 209)
  LMW_STR(prim3, setPrim3, 217, 80)
  LMW_F64(ppc_time2, setPpc_time2, 298)
  LMW_I32(LastOper, setLastOper, 306)
  LMW_I32(LastWork, setLastWork, 310)
  LMW_F64(LastTime, setLastTime, 314)
  LMW_I32(StatusR, setStatusR, 322)
  LMW_F64(DatR, setDatR, 326)
  LMW_I32(StatusD, setStatusD, 334)
  LMW_I32(ICar1, setICar1, 338)
  LMW_I32(ICar2, setICar2, 342)
  LMW_I32(CellCode, setCellCode, 346)
  LMW_F64(LastPrintTime, setLastPrintTime, 350)
  LMW_I32(n_day, setN_day, 358)
  LMW_I32(kod, setKod, 362)
  LMW_I32(dop_n, setDop_n, 366)
  static constexpr int kBpOffset = 62, kEpOffset = 66;
};
static_assert(sizeof(Naklad_1) == 370 && 366 + 4 == Naklad_1::kSize);

// n_ and n are separate fields, 16 bits at 0 and 32 bits at 102, as are _k_p at 2 and k_p at 156.
// A value above 32767 fits only the wider one of each pair.
struct Prihod_1 : StoreRecord<160> {
  LMW_I16(n_, setN_, 0)
  LMW_I16(_k_p, set_k_p, 2)
  LMW_U8(d, setD, 4)
  LMW_U8(m, setM, 5)
  LMW_U8(g, setG, 6)
  LMW_STR(prim, setPrim, 7, 46)
  LMW_R48(kurs_e, setKurs_e, 54)
  LMW_I32(n_d, setN_d, 60)
  LMW_I32(bp, setBp, 64)
  LMW_I32(ep, setEp, 68)
  LMW_BOOL(f1, setF1, 72)
  LMW_BOOL(f2, setF2, 73)
  LMW_BOOL(f3, setF3, 74)
  LMW_BOOL(fr, setFr, 75)
  LMW_U8(f5, setF5, 76)
  LMW_U8(s, setS, 77)
  LMW_I16(h, setH, 78)
  LMW_R48(pr_nsp, setPr_nsp, 80)
  LMW_R48(kurs, setKurs, 86)
  LMW_U8(prov, setProv, 92)
  LMW_U8(oper, setOper, 93)
  LMW_F64(s_time, setS_time, 94)
  LMW_I32(n, setN, 102)
  LMW_R48(pr_trans, setPr_trans, 106)
  LMW_I32(org_code, setOrg_code, 112)
  LMW_F64(ptime, setPtime, 116)
  LMW_I32(dop_sf_n, setDop_sf_n, 124)
  LMW_F64(sf_time, setSf_time, 128)
  LMW_I32(dop_nk_n, setDop_nk_n, 136)
  LMW_I32(LastOper, setLastOper, 140)
  LMW_I32(LastWork, setLastWork, 144)
  LMW_F64(LastTime, setLastTime, 148)
  LMW_I32(k_p, setK_p, 156)
  static constexpr int kBpOffset = 64, kEpOffset = 68;
};
static_assert(sizeof(Prihod_1) == 160 && 156 + 4 == Prihod_1::kSize);

// The opening fields that transfers and production acts share.
#define LMW_VDOK_HEAD            \
  LMW_I16(n_, setN_, 0)          \
  LMW_U8(d, setD, 2)             \
  LMW_U8(m, setM, 3)             \
  LMW_U8(g, setG, 4)             \
  LMW_I32(bp, setBp, 5)          \
  LMW_I32(ep, setEp, 9)          \
  LMW_BOOL(f1, setF1, 13)        \
  LMW_BOOL(f2, setF2, 14)        \
  LMW_BOOL(f3, setF3, 15)        \
  LMW_BOOL(f4, setF4, 16)        \
  LMW_U8(f5, setF5, 17)          \
  LMW_STR(prim, setPrim, 18, 41) \
  LMW_I16(hi, setHi, 60)         \
  LMW_I16(hp, setHp, 62)

struct Vdok_1 : StoreRecord<119> {
  // The shared opening ends with hp at 62..63, so the first field of the record's own starts at
  // 64, here as in Work_1. A change in the macro's length shifts both layouts.
  LMW_VDOK_HEAD
  LMW_U8(s, setS, 64)
  LMW_R48(p, setP, 65)
  LMW_R48(sum2, setSum2, 71)
  LMW_R48(proc, setProc, 77)
  LMW_R48(kurs, setKurs, 83)
  LMW_U8(prov, setProv, 89)
  LMW_U8(oper, setOper, 90)
  LMW_F64(s_time, setS_time, 91)
  LMW_I32(n, setN, 99)
  LMW_I32(LastOper, setLastOper, 103)
  LMW_I32(LastWork, setLastWork, 107)
  LMW_F64(LastTime, setLastTime, 111)
  static constexpr int kBpOffset = 5, kEpOffset = 9;
};
static_assert(sizeof(Vdok_1) == 119 && 111 + 8 == Vdok_1::kSize);

// The embedded line splits the header's own fields: prov ends at 76, the line fills 77..1294, and
// oper resumes at 1295. A field of the product therefore lies at 77 plus its offset in Prihod_2,
// for example kol at 77 + 251 = 328.
struct Work_1 : StoreRecord<1308> {
  LMW_VDOK_HEAD
  LMW_R48(proc, setProc, 64)
  LMW_R48(kurs, setKurs, 70)
  LMW_U8(prov, setProv, 76)
  LMW_U8(oper, setOper, 1295)
  LMW_F64(s_time, setS_time, 1296)
  LMW_I32(n, setN, 1304)
  // The product of the act: a whole line record kept inside the header.
  static constexpr int kTlOffset = 77;
  // Returns a copy, so setting a field on the result leaves the header as it was; to change the
  // product, take tl(), edit it and hand it back through setTl().
  Prihod_2 tl() const {
    Prihod_2 line;
    std::memcpy(line.data(), data() + kTlOffset, Prihod_2::kSize);
    return line;
  }
  // Overwrites all 1218 bytes of the embedded line, including fields the caller never set, so
  // start from tl() when only some of them should change.
  void setTl(const Prihod_2& line) { std::memcpy(data() + kTlOffset, line.data(), Prihod_2::kSize); }
  // These repeat the offsets of bp and ep in LMW_VDOK_HEAD as literals, and no assertion compares
  // them. Moving the pair there means changing them both here and in Vdok_1.
  static constexpr int kBpOffset = 5, kEpOffset = 9;
};
// The last sum ties the embedded line to the field behind it: 77 + 1218 = 1295, the offset of
// oper. If Prihod_2 grew, the build would stop here before setTl() could write over oper, s_time
// and n.
static_assert(sizeof(Work_1) == 1308 && 1304 + 4 == Work_1::kSize && 77 + 1218 == 1295);

}  // namespace lmw
