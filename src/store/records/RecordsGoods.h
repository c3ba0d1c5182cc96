#pragma once
// Records of the goods base: the goods card Baz and its stock record Kcc, the
// named-list entries and the opening debt.
#include "store/records/RecordFields.h"

namespace lmw {

// Goods card (baza.dat, initbaza.dat, tempbaza.dat, tbaza.dat). Its stock
// lies in the paired stock file: account k is record uk() + k.
struct Baz : StoreRecord<935> {
  LMW_I32(ps, setPs, 0)
  LMW_R48(model, setModel, 4)
  LMW_I32(uk, setUk, 10)
  LMW_R48(p_c, setP_c, 14)
  LMW_R48(kl, setKl, 20)
  LMW_R48(z_c, setZ_c, 26)
  LMW_R48(mip, setMip, 32)
  LMW_STR(name8, setName8, 38, 24)
  LMW_R48(vol, setVol, 63)
  LMW_F64(dsert, setDsert, 69)
  LMW_R48_ARRAY(snac2, setSnac2, 77, 1, 7)
  LMW_STR(name2, setName2, 119, 156)
  LMW_I32(dat_r, setDat_r, 276)
  LMW_U8(s, setS, 280)
  LMW_U8(prv, setPrv, 281)
  LMW_I16(h, setH, 282)
  LMW_R48(cbut, setCbut, 284)
  LMW_R48_ARRAY(snac, setSnac, 290, 1, 7)
  LMW_I32(dt_pr, setDt_pr, 332)
  LMW_R48(pnds, setPnds, 336)
  LMW_R48(pakc, setPakc, 342)
  LMW_BOOL(fbox, setFbox, 348)
  LMW_U8(sek, setSek, 349)
  LMW_STR(name3, setName3, 350, 30)
  LMW_STR(name4, setName4, 381, 30)
  LMW_R48(pnsp, setPnsp, 412)
  LMW_R48(mip2, setMip2, 418)
  LMW_R48(_vzc, set_vzc, 424)
  LMW_R48(_vc, set_vc, 430)
  LMW_R48(opt, setOpt, 436)
  LMW_R48(opt2, setOpt2, 442)
  LMW_R48(ppnds, setPpnds, 448)
  LMW_R48(ppakc, setPpakc, 454)
  LMW_R48(ppnsp, setPpnsp, 460)
  LMW_I32(sn, setSn, 466)
  LMW_BOOL(art1, setArt1, 470)
  LMW_U8(art2, setArt2, 471)
  LMW_U8(art3, setArt3, 472)
  LMW_U8(sub_gr, setSub_gr, 473)
  LMW_I32(dat_lp, setDat_lp, 474)
  LMW_I32(tvUID, setTvUID, 478)
  LMW_STR(name5, setName5, 482, 30)
  LMW_STR(name6, setName6, 513, 30)
  LMW_STR(name7, setName7, 544, 10)
  LMW_I32(org_code, setOrg_code, 555)
  LMW_I32(size_code, setSize_code, 559)
  LMW_I32(color_code, setColor_code, 563)
  LMW_BOOL(flag_price, setFlag_price, 567)
  LMW_R48(opt3, setOpt3, 568)
  LMW_R48(opt4, setOpt4, 574)
  LMW_R48(min_kl, setMin_kl, 580)
  LMW_R48(Lx, setLx, 586)
  LMW_R48(Ly, setLy, 592)
  LMW_R48(Lz, setLz, 598)
  LMW_F64(dat_real, setDat_real, 604)
  LMW_STR(name, setName, 612, 120)
  LMW_STR(name_fs, setName_fs, 733, 100)
  LMW_STR(name61, setName61, 834, 30)
  LMW_STR(name62, setName62, 865, 30)
  LMW_R48(mip61, setMip61, 896)
  LMW_R48(mip62, setMip62, 902)
  LMW_R48(vb, setVb, 908)
  LMW_STR(name51, setName51, 914, 20)
};
static_assert(sizeof(Baz) == 935 && 914 + 21 == Baz::kSize);

// Stock of one goods card on one accounting account (b_kcc.dat and twins).
struct Kcc : StoreRecord<42> {
  LMW_R48(kol, setKol, 0)
  LMW_R48(cen, setCen, 6)
  LMW_I32(box1, setBox1, 12)
  LMW_I32(box2, setBox2, 16)
  LMW_I32(box3, setBox3, 20)
  LMW_R48(r_kol, setR_kol, 24)
  LMW_I32(r_box1, setR_box1, 30)
  LMW_I32(r_box2, setR_box2, 34)
  LMW_I32(r_box3, setR_box3, 38)
};
static_assert(sizeof(Kcc) == 42 && 38 + 4 == Kcc::kSize);

// Entry of a numbered list of names (grname.dat and the other list files;
// grnamel.dat with long names): record i is entry i; Nom > 0 marks an entry
// in use, -1 a free one.
template <int Size, int NameLen>
struct NamedListEntry : StoreRecord<Size> {
  LMW_U8(Kod, setKod, 0)
  LMW_I32(Nom, setNom, 1)
  LMW_STR(Name, setName, 5, NameLen)
  bool inUse() const { return Nom() > 0; }
};
using TGrupName = NamedListEntry<46, 40>;
using TGrupNameLong = NamedListEntry<256, 250>;
static_assert(sizeof(TGrupName) == 46 && 5 + 41 == TGrupName::kSize);
static_assert(sizeof(TGrupNameLong) == 256 && 5 + 251 == TGrupNameLong::kSize);

// Opening debt of a counterparty, shop or group (initost.dat).
struct TInitOst : StoreRecord<16> {
  LMW_I32(Kod, setKod, 0)
  LMW_R48(SumOstR, setSumOstR, 4)
  LMW_R48(SumOstV, setSumOstV, 10)
};
static_assert(sizeof(TInitOst) == 16 && 10 + 6 == TInitOst::kSize);

// A named-list file holds entries 0..200.

}  // namespace lmw
