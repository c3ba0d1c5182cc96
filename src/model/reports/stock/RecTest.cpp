#include "model/reports/stock/RecTest.h"

#include <algorithm>

#include "base/Rounding.h"
#include "base/records/RecordBytes.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace {

// The attributes a line and a card name alike.
template <class Source>
void SameNamed(TRecTest& r, const Source& x, bool texts = true) {
  r.dt_pr = x.dt_pr();
  r.cbut = x.cbut();
  r.org_code = x.org_code();
  r.size_code = x.size_code();
  r.color_code = x.color_code();
  r.Lx = x.Lx();
  r.Ly = x.Ly();
  r.Lz = x.Lz();
  r.s = x.s();
  if (texts) {
    // An empty field is left as the empty text it starts as: most of them
    // are, and decoding one costs a call for nothing.
    const unsigned char* p = x.data();
    if (p[Source::name2At]) r.name2 = x.name2();
    if (p[Source::name5At]) r.name5 = x.name5();
    if (p[Source::name6At]) r.name6 = x.name6();
    if (p[Source::name7At]) r.name7 = x.name7();
  }
  r.pnds = x.pnds();
  r.pnsp = x.pnsp();
  r.sn = x.sn();
  r.dat_real = x.dat_real();
  r.vol = x.vol();
}

}  // namespace

TRecTest TRecTest::Create01(const Prihod_2& tl, uint8_t NewSek, double NewZc, double NewUc, double NewOpt,
                            double NewOpt2, double NewOpt3, double NewOpt4, uint8_t NewSh, bool texts) {
  TRecTest r;
  r.Sh = NewSh;
  if (texts) r.name = tl.name().left(80);
  r.nn = tl.nn();
  r.ps = tl.pst();
  r.dat = tl.dt_r();
  r.zc = StoreReal48(NewZc);
  r.uc = StoreReal48(NewUc);
  r.opt = StoreReal48(NewOpt);
  r.opt2 = StoreReal48(NewOpt2);
  r.opt3 = StoreReal48(NewOpt3);
  r.opt4 = StoreReal48(NewOpt4);
  r.sek = NewSek;
  r.mip = tl.kmp();
  r.mip2 = tl.kmp2();
  SameNamed(r, tl, texts);
  return r;
}

TRecTest TRecTest::Create02(const Baz& b, uint8_t sh_) {
  TRecTest r;
  r.Sh = sh_;
  // The first 80 characters decoded, one byte each, rather than the whole
  // name cut afterwards.
  r.name = rec::getShortStr(b.data(), Baz::nameAt, std::min(80, Baz::nameMax));
  r.nn = b.model();
  r.ps = b.ps();
  r.dat = b.dat_r();
  r.zc = b.z_c();
  r.uc = b.p_c();
  r.opt = b.opt();
  r.opt2 = b.opt2();
  r.opt3 = b.opt3();
  r.opt4 = b.opt4();
  r.sek = b.sek();
  r.mip = b.mip();
  r.mip2 = b.mip2();
  SameNamed(r, b);
  return r;
}

}  // namespace lmw
