/*
 * Builds document lines from a goods card or a stored line and reads derived values back from
 * them. The card factories start from CreateBz, which fills the record from the card, and then
 * overwrite what their kind of line needs, so their own setters must come after that call. The
 * working marks outside tl keep their defaults in all the factories here. The getters work on tl
 * as it stands, without caching.
 */
#include "model/docs/NkElem.h"

#include "base/Dates.h"
#include "base/Identity.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "model/goods/DopCen.h"
#include "model/goods/GoodsFields.h"

namespace lmw {

TNkElem TNkElem::CreateBz(const Baz& bz, double Kol, int32_t Box1, int32_t Box2, int32_t Box3) {
  TNkElem e;
  Prihod_2& t = e.tl;
  // Copies the fields both records name alike; the setters below carry over those whose names
  // differ, such as z_c to cz and dat_r to dt_r. A renamed field in either record may need a line
  // here.
  CopySameNamedGoodsFields(bz, t);
  t.setNn(bz.model());
  t.setCz(bz.z_c());
  t.setCen(bz.p_c());
  t.setKmp(bz.mip());
  t.setKmp2(bz.mip2());
  t.setDt_r(bz.dat_r());
  t.setPst(bz.ps());
  // Both section fields start from the card's sek; Create04 later replaces sek_n alone.
  t.setSek_n(bz.sek());

  t.setKol(Kol);
  t.setBox1(Box1);
  t.setBox2(Box2);
  t.setBox3(Box3);
  return e;
}

TNkElem TNkElem::Create01(const Baz& bz, double Kol, double Czg, int32_t Box1, int32_t Box2, int32_t Box3,
                          const QString& Prim) {
  TNkElem e = CreateBz(bz, Kol, Box1, Box2, Box3);
  e.tl.setCzg(Czg);
  e.tl.setPrim(Prim);
  return e;
}

TNkElem TNkElem::Create01(const Baz& bz, double Kol, double Czg, const QString& Prim) {
  return Create01(bz, Kol, Czg, 0, 0, 0, Prim);
}

TNkElem TNkElem::Create01c(const Baz& bz, double Sum, double Czg) {
  TNkElem e = CreateBz(bz, 0, 0, 0, 0);
  // The note holds a key of the card's five codes instead of a caller's text, and the line carries
  // a sum with quantity and boxes at 0.
  e.tl.setPrim(KeyOf5Codes(bz.tvUID(), bz.size_code(), bz.color_code(), bz.art2(), bz.art3()));
  e.tl.setSum(Sum);
  e.tl.setCzg(Czg);
  return e;
}

TNkElem TNkElem::Create04(const Baz& bz, double Kol, double Czg, int32_t Box1, int32_t Box2, int32_t Box3,
                          uint8_t SekN) {
  TNkElem e = CreateBz(bz, Kol, Box1, Box2, Box3);
  e.tl.setCzg(Czg);
  e.tl.setSek_n(SekN);
  return e;
}

TNkElem TNkElem::Create04Plus(const Baz& bz, double Kol, double Czg, int32_t Box1, int32_t Box2, int32_t Box3,
                              uint8_t SekN, double Opt2N) {
  TNkElem e = Create04(bz, Kol, Czg, Box1, Box2, Box3, SekN);
  e.tl.setOpt2_n(Opt2N);
  return e;
}

TNkElem TNkElem::Create05(const Baz& bz, double Kol, double Czg, double Sum, double OptN, double Opt2N, double Opt3N,
                          double Opt4N, int32_t Box1, int32_t Box2, int32_t Box3) {
  // Create06 sets price and sum, so just the four *_n prices are left to add; a change there
  // reaches these lines too.
  TNkElem e = Create06(bz, Kol, Czg, Sum, Box1, Box2, Box3);
  e.tl.setOpt_n(OptN);
  e.tl.setOpt2_n(Opt2N);
  e.tl.setOpt3_n(Opt3N);
  e.tl.setOpt4_n(Opt4N);
  return e;
}

TNkElem TNkElem::Create06(const Baz& bz, double Kol, double Czg, double Sum, int32_t Box1, int32_t Box2, int32_t Box3) {
  TNkElem e = CreateBz(bz, Kol, Box1, Box2, Box3);
  e.tl.setCzg(Czg);
  e.tl.setSum(Sum);
  return e;
}

TNkElem TNkElem::Create02(const Prihod_2& t) {
  TNkElem e;
  e.tl = t;
  return e;
}

TNkElem TNkElem::Create08(const Prihod_2& t) {
  TNkElem e = Create02(t);
  // Price, boxes and the note stay as stored; a caller that sets a new quantity must set the sum
  // as well, since nothing here recalculates it.
  e.tl.setKol(0);
  e.tl.setSum(0);
  return e;
}

TNkElem TNkElem::CreateDef() {
  TNkElem e;
  Prihod_2& t = e.tl;
  t.setMera_old(QStringLiteral("   "));
  // The packed dates take EmptyPackDate and dat_real takes EmptyDate; the two constants belong to
  // different date fields and must not be swapped.
  t.setDt_r(EmptyPackDate);
  t.setDt_pr(EmptyPackDate);
  t.setDat_real(EmptyDate);
  t.setS(1);
  t.setPst(1002);
  t.setKmp(1);
  t.setSn(1);
  t.setSek(1);
  t.setSek_n(1);
  t.setSub_gr(1);
  t.setMip61(1);
  t.setMip62(1);
  return e;
}

double TNkElem::DopCen(int32_t Ind) const { return DopCenOf(tl, Ind, tl.cz(), tl.cen(), DopCen15::Always); }

// Rounds once, after multiplying: with DigCen 2, a price of 12.5 and K 3.333 give 41.6625,
// returned as 41.66.
double TNkElem::RubCen(double K) const { return RoundDig(globals().DigCen, tl.czg() * K); }

// "AB-12-3" gives "12-3", since the first dash counts, and "AB12" comes back whole.
QString TNkElem::SpecName5() const { return ArticleAfterDash(tl.name5()); }

// SN and UIN are named items inside the note, not fields of their own, so replacing the whole note
// with setPrim loses them unless the new text holds them too.
QString TNkElem::GetSN() const { return CommaTextValue(tl.prim(), QStringLiteral("SN")); }
QString TNkElem::GetUIN() const { return CommaTextValue(tl.prim(), QStringLiteral("UIN")); }
// The note keeps its other items; a text beyond the field's width is cut.
void TNkElem::SetSN(const QString& St) { tl.setPrim(CommaTextSetValue(tl.prim(), QStringLiteral("SN"), St)); }
void TNkElem::SetUIN(const QString& St) { tl.setPrim(CommaTextSetValue(tl.prim(), QStringLiteral("UIN"), St)); }

// A snapshot that does not follow later changes of tl. Quantity, sum, czg, boxes and the note are
// left out, so lines that differ in these alone give equal identities.
GoodsIdentity TNkElem::Identity() const {
  GoodsIdentity g;
  g.nn = tl.nn();
  g.pst = tl.pst();
  g.cz = tl.cz();
  g.cen = tl.cen();
  g.dtR = tl.dt_r();
  g.cbut = tl.cbut();
  g.dtPr = tl.dt_pr();
  g.sek = tl.sek();
  g.sekN = tl.sek_n();
  g.opt = tl.opt();
  g.opt2 = tl.opt2();
  g.opt3 = tl.opt3();
  g.opt4 = tl.opt4();
  g.optN = tl.opt_n();
  g.opt2N = tl.opt2_n();
  g.opt3N = tl.opt3_n();
  g.opt4N = tl.opt4_n();
  g.orgCode = tl.org_code();
  g.sizeCode = tl.size_code();
  g.colorCode = tl.color_code();
  g.lx = tl.Lx();
  g.ly = tl.Ly();
  g.lz = tl.Lz();
  return g;
}

namespace {
// One counter for each thread, so no lock is needed. Nothing resets it: measure a check by the
// difference between two readings on the same thread.
thread_local uint64_t g_lineMarksGoes = 0;
}  // namespace

void NoteLineMarksGo() { ++g_lineMarksGoes; }
uint64_t LineMarksGoes() { return g_lineMarksGoes; }

}  // namespace lmw
