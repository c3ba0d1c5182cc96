#pragma once
// Records of price lists, price tags and the dishes of the production lists.
#include "store/records/RecordFields.h"

namespace lmw {

// One row of a price-list file.
struct TPrice : StoreRecord<206> {
  LMW_R48(NN, setNN, 0)
  LMW_BOOL(Art1, setArt1, 6)
  LMW_U8(Art2, setArt2, 7)
  LMW_U8(Art3, setArt3, 8)
  LMW_U8(Gr, setGr, 9)
  LMW_U8(SubGr, setSubGr, 10)
  LMW_STR(Name, setName, 11, 80)
  LMW_R48(Cen1, setCen1, 92)
  LMW_R48(Cen2, setCen2, 98)
  LMW_R48(Cen3, setCen3, 104)
  LMW_R48(Mip, setMip, 110)
  LMW_R48_ARRAY(DopCen, setDopCen, 116, 1, 7)
  LMW_R48_ARRAY(DopCen2, setDopCen2, 158, 1, 7)
  LMW_R48(Kol, setKol, 200)
};
static_assert(sizeof(TPrice) == 206 && 11 + 81 == 92 && 158 + 42 == 200 && 200 + 6 == TPrice::kSize);

// One row of the stock list's work file: a goods batch with its stock on
// the chosen accounts. A model of -1 marks a dropped row, -2 a group heading.
struct TListPrice : StoreRecord<2090> {
  LMW_R48(model, setModel, 0)
  LMW_R48(kol, setKol, 6)
  LMW_R48(mip, setMip, 12)
  LMW_R48(z_c, setZ_c, 18)
  LMW_R48(proc, setProc, 24)
  LMW_R48(cbut, setCbut, 30)
  LMW_R48(r_kol, setR_kol, 36)
  LMW_I32(ps, setPs, 42)
  LMW_I32(dt_pr, setDt_pr, 46)
  LMW_I32(dt_lp, setDt_lp, 50)
  LMW_F64(dt_r, setDt_r, 54)
  LMW_R48(p_c, setP_c, 62)
  LMW_STR(name, setName, 68, 120)
  LMW_STR(name2, setName2, 189, 156)
  LMW_STR(name3, setName3, 346, 30)
  LMW_STR(name4, setName4, 377, 30)
  LMW_STR(name5, setName5, 408, 30)
  LMW_STR(name6, setName6, 439, 30)
  LMW_STR(name7, setName7, 470, 10)
  LMW_STR(name8, setName8, 481, 24)
  LMW_U8(s, setS, 506)
  LMW_I32(box1, setBox1, 507)
  LMW_I32(box2, setBox2, 511)
  LMW_I32(box3, setBox3, 515)
  LMW_R48(pnds, setPnds, 519)
  LMW_R48(pakc, setPakc, 525)
  LMW_R48(pnsp, setPnsp, 531)
  LMW_U8(sek, setSek, 537)
  LMW_R48_ARRAY(snac, setSnac, 538, 1, 7)
  LMW_R48_ARRAY(snac2, setSnac2, 580, 1, 7)
  LMW_R48(opt, setOpt, 622)
  LMW_R48(opt2, setOpt2, 628)
  LMW_R48(opt3, setOpt3, 634)
  LMW_R48(opt4, setOpt4, 640)
  LMW_I32(sn, setSn, 646)
  LMW_R48(mip2, setMip2, 650)
  LMW_R48(vol, setVol, 656)
  LMW_R48_ARRAY(K, setK, 662, 1, 200)
  LMW_BOOL(FUse, setFUse, 1862)
  LMW_STR(name61, setName61, 1863, 30)
  LMW_STR(name62, setName62, 1894, 30)
  LMW_R48(mip61, setMip61, 1925)
  LMW_R48(mip62, setMip62, 1931)
  LMW_STR(name51, setName51, 1937, 20)
  LMW_U8(sub_gr, setSub_gr, 1958)
  LMW_I32(size_code, setSize_code, 1959)
  LMW_I32(color_code, setColor_code, 1963)
  LMW_F64(DatLastPr, setDatLastPr, 1967)
  LMW_STR(name_fs, setName_fs, 1975, 100)
  LMW_R48(min_kl, setMin_kl, 2076)
  LMW_I32(org_code, setOrg_code, 2082)
  LMW_I32(art3, setArt3, 2086)
};
static_assert(sizeof(TListPrice) == 2090 && 662 + 1200 == 1862 && 1975 + 101 == 2076 && 2086 + 4 == TListPrice::kSize);

// One price tag or label to print.
struct TListCen : StoreRecord<654> {
  LMW_STR(Name, setName, 0, 120)
  LMW_F64(NN, setNN, 121)
  LMW_F64(Cen, setCen, 129)
  LMW_F64(Mip, setMip, 137)
  LMW_F64(Nal, setNal, 145)
  LMW_F64(MaxSale, setMaxSale, 153)
  LMW_F64(ZCen, setZCen, 161)
  LMW_F64(Mip2, setMip2, 169)
  LMW_F64(Mip61, setMip61, 177)
  LMW_F64(Mip62, setMip62, 185)
  LMW_I32(Gr, setGr, 193)
  LMW_I32(Dat, setDat, 197)
  LMW_I32(DtPr, setDtPr, 201)
  LMW_STR(NamePr, setNamePr, 205, 30)
  LMW_STR(Mera, setMera, 236, 10)
  LMW_STR(CodePr, setCodePr, 247, 30)
  LMW_STR(Prim, setPrim, 278, 150)
  LMW_STR(Name8, setName8, 429, 50)
  LMW_STR(Name51, setName51, 480, 50)
  LMW_STR(BarCode, setBarCode, 531, 30)
  LMW_R48_ARRAY(ACen1, setACen1, 562, 1, 7)
  LMW_R48_ARRAY(ACen2, setACen2, 604, 1, 7)
  LMW_F64(Opt2, setOpt2, 646)
};
static_assert(sizeof(TListCen) == 654 && 531 + 31 == 562 && 604 + 42 == 646 && 646 + 8 == TListCen::kSize);

// One finished product (dish) of the production lists.
struct TFoodList : StoreRecord<113> {
  LMW_R48(NN, setNN, 0)
  LMW_STR(Name, setName, 6, 80)
  LMW_R48(Cen1, setCen1, 87)
  LMW_R48(Cen2, setCen2, 93)
  LMW_R48(Cen3, setCen3, 99)
  LMW_I32(Gr, setGr, 105)
  LMW_I32(Nom, setNom, 109)
};
static_assert(sizeof(TFoodList) == 113 && 6 + 81 == 87 && 109 + 4 == TFoodList::kSize);

}  // namespace lmw
