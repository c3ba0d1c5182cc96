#pragma once
// The fields a goods card and a document line share under one name: a line
// made from a card and a card rebuilt from a line copy exactly these.
namespace lmw {

// The goods' description: names, codes, units, taxes and the sale-by date,
// without prices, packs of the card, batch keys or sort numbers.
// Texts go over as their stored bytes: the same bytes their decoded form
// would store, without decoding them.
template <class From, class To>
void CopyGoodsDescription(const From& f, To& t) {
  t.setNameView(f.nameView());
  t.setName2View(f.name2View());
  t.setName3View(f.name3View());
  t.setName4View(f.name4View());
  t.setName5View(f.name5View());
  t.setName51View(f.name51View());
  t.setName6View(f.name6View());
  t.setName7View(f.name7View());
  t.setName8View(f.name8View());
  t.setName_fsView(f.name_fsView());
  t.setName61View(f.name61View());
  t.setName62View(f.name62View());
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
