#pragma once
// The fields a goods card and a document line share under one name: a line
// made from a card and a card rebuilt from a line copy exactly these.
namespace lmw {

// The goods' description: names, codes, units, taxes and the sale-by date,
// without prices, packs of the card, batch keys or sort numbers.
template <class From, class To>
void CopyGoodsDescription(const From& f, To& t) {
  t.setName(f.name());
  t.setName2(f.name2());
  t.setName3(f.name3());
  t.setName4(f.name4());
  t.setName5(f.name5());
  t.setName51(f.name51());
  t.setName6(f.name6());
  t.setName7(f.name7());
  t.setName8(f.name8());
  t.setName_fs(f.name_fs());
  t.setName61(f.name61());
  t.setName62(f.name62());
  t.setS(f.s());
  for (int i = 1; i <= 7; ++i) {
    t.setSnac(i, f.snac(i));
    t.setSnac2(i, f.snac2(i));
  }
  t.setDsert(f.dsert());
  t.setVol(f.vol());
  t.setPnds(f.pnds());
  t.setPakc(f.pakc());
  t.setPnsp(f.pnsp());
  t.setPpnds(f.ppnds());
  t.setPpakc(f.ppakc());
  t.setPpnsp(f.ppnsp());
  t.setFbox(f.fbox());
  t.setPrv(f.prv());
  t.setArt1(f.art1());
  t.setArt3(f.art3());
  t.setSub_gr(f.sub_gr());
  t.setTvUID(f.tvUID());
  t.setMin_kl(f.min_kl());
  t.setDat_real(f.dat_real());
  t.setMip61(f.mip61());
  t.setMip62(f.mip62());
  t.setVb(f.vb());
}

template <class From, class To>
void CopySameNamedGoodsFields(const From& f, To& t) {
  CopyGoodsDescription(f, t);
  t.setCbut(f.cbut());
  t.setDt_pr(f.dt_pr());
  t.setSek(f.sek());
  t.setOpt(f.opt());
  t.setOpt2(f.opt2());
  t.setOpt3(f.opt3());
  t.setOpt4(f.opt4());
  t.setSn(f.sn());
  t.setArt2(f.art2());
  t.setOrg_code(f.org_code());
  t.setSize_code(f.size_code());
  t.setColor_code(f.color_code());
  t.setLx(f.Lx());
  t.setLy(f.Ly());
  t.setLz(f.Lz());
}

}  // namespace lmw
