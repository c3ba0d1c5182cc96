/*
 * Turns goods cards, receipt lines, order positions, food entries and group names into TBzElem
 * items, which join a copy of the card to the quantities and prices chosen for it. The factories
 * set the card first, clear the remaining state, then enter the selection and finish with
 * SetDadezName. The rarely needed price history and note live in a separate block created on the
 * first write; until then reads go to shared defaults. Further methods format prices and history,
 * convert the chosen price and extract the identity fields.
 */
#include "model/goods/BzElem.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Ean13.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "model/goods/DopCen.h"
#include "model/goods/GoodsFields.h"
#include "model/docs/NkElem.h"
#include "store/lock/FlatStoreLock.h"
#include "store/GoodsNumber.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

namespace {

// Guards the divisions below, so that a divisor that is zero but for rounding noise is not used.
bool isZero(double x) { return std::fabs(x) <= 1e-12; }

// The goods code as an integer text (its integer part).
QString codeText(double model) { return QString::number(static_cast<qint64>(std::trunc(model))); }

// "123.45" in at least W characters, with the program's decimal separator.
QString fmt42(double x) { return FormatFixed(4, 2, x, DefaultFormatSettings()); }

}  // namespace

// Leaves the card b untouched but drops the history block with its note, so whatever goes into the
// selection or the block must be written after this call.
void TBzElem::Reset() {
  KeySel = false;
  F = false;
  KolSel = KolRez = KolShP = KolSale = CenSel = RCenSel = 0;
  Opt1Sel = Opt2Sel = Opt3Sel = Opt4Sel = 0;
  Box1Sel = Box2Sel = Box3Sel = Box1All = Box2All = Box3All = Box1Rez = Box2Rez = Box3Rez = 0;
  SekSel = 0;
  Nom = 0;
  more_.p.reset();
  resetDates_ = true;
  ItKol = 0;
  FlagInfo = false;
  Sh = 0;
  ID = 0;
}

TBzElemMore::TBzElemMore() { InfoDat.fill(EmptyDate); }

void TBzElemMore::InsertInfo(int I, double Kol, double Cen, double CenZ, TDateTime Dat) {
  const auto at = static_cast<size_t>(I);
  for (size_t k = kInfoCount - 1; k > at; --k) {
    InfoKol[k] = InfoKol[k - 1];
    InfoCen[k] = InfoCen[k - 1];
    InfoCenZ[k] = InfoCenZ[k - 1];
    InfoDat[k] = InfoDat[k - 1];
  }
  InfoKol[at] = Kol;
  InfoCen[at] = Cen;
  InfoCenZ[at] = CenZ;
  InfoDat[at] = Dat;
}

// Both blocks are shared by all items without their own, hence the const reference; changes go
// through EditMore. They differ only in their dates: EmptyDate after Reset, zero after ClearInfo.
const TBzElemMore& TBzElem::NoMore(bool resetDates) {
  static const TBzElemMore reset;
  static const TBzElemMore zero = [] {
    TBzElemMore m;
    m.InfoDat.fill(0);
    return m;
  }();
  return resetDates ? reset : zero;
}

// Keeps the history newest first. With dates 30, 20, 10 a new 20 goes behind the existing 20 and
// ahead of 10. When no stored date is older, the entry is discarded.
void TBzElem::InsertInfoByDate(TDateTime Dat, double Kol, double Cen, double CenZ) {
  const auto& dates = More().InfoDat;
  for (int i = 0; i < kInfoCount; ++i)
    if (dates[static_cast<size_t>(i)] < Dat) {
      // EditMore may create the block at this point, leaving dates bound to the shared default, so
      // the loop must end here.
      EditMore().InsertInfo(i, Kol, Cen, CenZ, Dat);
      return;
    }
}

TBzElemMore& TBzElem::EditMore() {
  // Starts from the same default that reads have been seeing, so the first write changes no other
  // value.
  if (!more_.p) more_.p = std::make_unique<TBzElemMore>(NoMore(resetDates_));
  return *more_.p;
}

// The card copied in once; every other field starts as Reset leaves it.
TBzElem::TBzElem(const Baz& bz) : b(bz), resetDates_(true) {}

// TrimStrMode(name, 5) worked on the stored bytes: Windows-1251 maps the
// bytes up to the blank, the blank and '_' to themselves and nothing else
// to them, so trimming before the one decoding gives the same text.
QString TBzElem::DadezName() const {
  if (!dadez_) return {};
  const unsigned char* p = b.data() + 612;
  // The first byte is the length, capped at 120 whatever it says. The first loop drops trailing
  // bytes up to 32, the second trailing blanks and underscores: "AB_ _ " shrinks from 6 to 5, then
  // to 2 bytes, "AB".
  int n = std::min<int>(p[0], 120);
  const char* s = reinterpret_cast<const char*>(p + 1);
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32) --n;
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '_')) --n;
  return cp::fromCp1251(s, n);
}

TBzElem TBzElem::Create01(const Baz& bz, double KolRez, double KolShP, double KolSale, const QString& /*note*/,
                          int32_t Box1All, int32_t Box2All, int32_t Box3All, int32_t Box1Rez, int32_t Box2Rez,
                          int32_t Box3Rez, int32_t NewNom) {
  TBzElem e(bz);
  e.Set01(KolRez, KolShP, KolSale, Box1All, Box2All, Box3All, Box1Rez, Box2Rez, Box3Rez, NewNom);
  return e;
}

// Changes neither the card nor the selected quantity and prices, so it can also refresh an
// existing item.
void TBzElem::Set01(double KolRez_, double KolShP_, double KolSale_, int32_t Box1All_, int32_t Box2All_,
                    int32_t Box3All_, int32_t Box1Rez_, int32_t Box2Rez_, int32_t Box3Rez_, int32_t NewNom) {
  KolRez = KolRez_;
  KolShP = KolShP_;
  KolSale = KolSale_;
  Box1All = Box1All_;
  Box2All = Box2All_;
  Box3All = Box3All_;
  Box1Rez = Box1Rez_;
  Box2Rez = Box2Rez_;
  Box3Rez = Box3Rez_;
  Nom = NewNom;
  SetDadezName();
}

TBzElem TBzElem::Create01(const Baz& bz, int32_t NewNom, int32_t NewID, int32_t NewSh) {
  TBzElem e;
  e.b = bz;
  e.Reset();
  e.Nom = NewNom;
  e.ID = NewID;
  e.Sh = NewSh;
  // Stores the code in the item's copy of the card, not in bz: model 1234 with a blank name6 gives
  // "1234". Name6() makes the same substitution without storing it.
  if (TrimCtl(e.b.name6()).isEmpty()) e.b.setName6(codeText(e.b.model()));
  e.SetDadezName();
  return e;
}

TBzElem TBzElem::CreateSQL(const Baz& bz, int32_t NewID) {
  TBzElem e;
  e.b = bz;
  e.Reset();
  e.ID = NewID;
  e.SetDadezName();
  return e;
}

TBzElem TBzElem::Create05(const Baz& bz, bool Key, int32_t NewNom) {
  TBzElem e(bz);
  e.KeySel = Key;
  e.Nom = NewNom;
  e.SetDadezName();
  return e;
}

// Builds the same item as Create05, but on the heap and owned by the caller.
std::unique_ptr<TBzElem> TBzElem::New05(const Baz& bz, bool Key, int32_t NewNom) {
  std::unique_ptr<TBzElem> e(new TBzElem(bz));
  e->KeySel = Key;
  e->Nom = NewNom;
  e->SetDadezName();
  return e;
}

// ZCen and PCen go both into the card and into the selection, so the chosen prices start equal to
// the card's.
TBzElem TBzElem::Create04(const Baz& bz, double Kol, double ZCen, double PCen, int32_t Box1, int32_t Box2, int32_t Box3,
                          int32_t DatR, int32_t DtPr, double Cbut, uint8_t Sek, double Opt, double Opt2, double Opt3,
                          double Opt4, uint8_t Prv, int32_t SizeCode, int32_t ColorCode, double Lx, double Ly,
                          double Lz) {
  TBzElem e;
  e.b = bz;
  Baz& c = e.b;
  c.setZ_c(ZCen);
  c.setP_c(PCen);
  c.setOpt(Opt);
  c.setOpt2(Opt2);
  c.setOpt3(Opt3);
  c.setOpt4(Opt4);
  c.setDat_r(DatR);
  c.setDt_pr(DtPr);
  c.setCbut(Cbut);
  c.setSek(Sek);
  c.setPrv(Prv);
  c.setSize_code(SizeCode);
  c.setColor_code(ColorCode);
  c.setLx(Lx);
  c.setLy(Ly);
  c.setLz(Lz);
  c.setKl(0);
  // Has to precede the selection below, since it zeroes those same fields.
  e.Reset();
  e.KeySel = true;
  e.KolSel = Kol;
  e.CenSel = ZCen;
  e.RCenSel = PCen;
  e.Box1Sel = Box1;
  e.Box2Sel = Box2;
  e.Box3Sel = Box3;
  e.SetDadezName();
  return e;
}

TBzElem TBzElem::Create03(const Prihod_2& tl) {
  TBzElem e;
  Baz& c = e.b;
  CopySameNamedGoodsFields(tl, c);
  // These fields have different names in the receipt line and the card, so the copy of same-named
  // fields does not cover them.
  c.setModel(tl.nn());
  c.setZ_c(tl.cz());
  c.setP_c(tl.cen());
  c.setMip(tl.kmp());
  c.setMip2(tl.kmp2());
  c.setDat_r(tl.dt_r());
  c.setPs(tl.pst());
  e.Reset();
  // The block is created only for a non-empty note, after Reset, which would have dropped it.
  if (QString prim = tl.prim(); !prim.isEmpty()) e.EditMore().Prim = std::move(prim);
  e.SetDadezName();
  return e;
}

TBzElem TBzElem::Create07(const TRecPos& Rec) { return Create07(Rec, GetNextLNN); }

// The number source is a parameter, so a caller can replace GetNextLNN; it is called only when the
// position has no code of 1000 or more.
TBzElem TBzElem::Create07(const TRecPos& Rec, const std::function<double()>& NextGoodsNumber) {
  TBzElem e;
  Baz& c = e.b;
  c.setName(Rec.name);
  c.setName2(Rec.name2);
  c.setName3(Rec.name3);
  c.setName4(Rec.name4);
  c.setName5(Rec.name5);
  c.setName6(Rec.name6);
  c.setName7(Rec.name7);
  c.setName8(Rec.name8);
  c.setName_fs(Rec.name_fs);
  c.setName51(Rec.name51);
  c.setName61(Rec.name61);
  c.setName62(Rec.name62);
  c.setModel(Rec.nn);
  c.setDat_r(Rec.dat_r);
  c.setCbut(Rec.cbut);
  c.setZ_c(Rec.z_c);
  c.setP_c(Rec.p_c);
  c.setMip(Rec.mip);
  c.setMip2(Rec.mip2);
  c.setS(Rec.s);
  c.setPrv(Rec.prv);
  c.setDt_pr(Rec.dt_pr);
  c.setDsert(Rec.dsert);
  c.setVol(Rec.vol);
  c.setPnds(Rec.pnds);
  c.setPakc(Rec.pakc);
  c.setPnsp(Rec.pnsp);
  c.setPpnds(Rec.ppnds);
  c.setPpakc(Rec.ppakc);
  c.setPpnsp(Rec.ppnsp);
  c.setFbox(Rec.fbox);
  c.setSek(Rec.sek);
  c.setOpt(Rec.opt);
  c.setOpt2(Rec.opt2);
  c.setOpt3(Rec.opt3);
  c.setOpt4(Rec.opt4);
  c.setArt1(Rec.art1);
  c.setArt2(Rec.art2);
  c.setArt3(Rec.art3);
  c.setSub_gr(Rec.sub_gr);
  c.setTvUID(Rec.tvUID);
  c.setSize_code(Rec.size_code);
  c.setColor_code(Rec.color_code);
  c.setFlag_price(Rec.flag_price);
  c.setMin_kl(Rec.min_kl);
  c.setLx(Rec.Lx);
  c.setLy(Rec.Ly);
  c.setLz(Rec.Lz);
  c.setDat_real(Rec.dat_real);
  c.setMip61(Rec.mip61);
  c.setMip62(Rec.mip62);
  c.setVb(Rec.vb);
  // Markups are numbered from 1, so element 0 of StNac and StNac2 is not read.
  for (int i = 1; i <= 7; ++i) {
    c.setSnac(i, Rec.StNac[static_cast<size_t>(i)]);
    c.setSnac2(i, Rec.StNac2[static_cast<size_t>(i)]);
  }
  c.setPs(1002);
  // A code of 999 or less is replaced by a new number, while 1000 is kept. The write lock is held
  // while the number is taken and ends with this block.
  if (c.model() < 1000) {
    FlatStoreLocker lock(FlatLockWrite);
    c.setModel(NextGoodsNumber());
  }
  // Comes after the numbering because the barcode is built from the final model; a name6 already
  // filled is kept.
  if (globals().FlagAutoBarCode && TrimCtl(c.name6()).isEmpty()) c.setName6(GenBarCode13(c.size_code(), c.model()));
  e.Reset();
  e.KeySel = true;
  e.KolSel = Rec.KolSel;
  e.CenSel = Rec.z_c;
  e.RCenSel = Rec.p_c;
  e.Box1Sel = Rec.Box1Sel;
  e.Box2Sel = Rec.Box2Sel;
  e.Box3Sel = Rec.Box3Sel;
  e.SetDadezName();
  return e;
}

TBzElem TBzElem::Create08(const TFoodList& Rec) {
  TBzElem e;
  Baz& c = e.b;
  c.setModel(Rec.NN());
  c.setName(Rec.Name());
  c.setP_c(Rec.Cen1());
  c.setPs(1002);
  c.setS(1);
  c.setSub_gr(1);
  c.setSize_code(1);
  c.setColor_code(1);
  c.setFlag_price(true);
  c.setMip61(1);
  c.setMip62(1);
  c.setDat_real(EmptyDate);
  e.Reset();
  e.KeySel = true;
  e.SetDadezName();
  return e;
}

// Presents a goods group as a card: group 12 named "Tea" becomes "//Tea" with 12 in both model and
// s. Unlike Create08, it leaves KeySel false.
TBzElem TBzElem::Create09(const TGrupName& Rec) {
  TBzElem e;
  Baz& c = e.b;
  c.setName(QStringLiteral("//") + Rec.Name());
  c.setModel(Rec.Kod());
  c.setS(Rec.Kod());
  c.setSub_gr(1);
  c.setSize_code(1);
  c.setColor_code(1);
  c.setMip61(1);
  c.setMip62(1);
  c.setDat_real(EmptyDate);
  e.Reset();
  e.SetDadezName();
  return e;
}

// Works from the card's prices, so editing CenSel or RCenSel does not affect the result.
double TBzElem::DopCen(int32_t Ind) const { return DopCenOf(b, Ind, b.z_c(), b.p_c(), DopCen15::IfMaxSale); }

QString TBzElem::DopCenSt(int32_t Ind) const {
  if (Ind < 1 || Ind > 7) return {};
  // With the rules on, values 1..3 have their rule three places further: Ind 2 is governed by
  // snac(5). Rule 0 shows the value as a fixed price; 1 and 2 show the computed price with the
  // value as a percentage. Other rules give an empty text, and Ind 4..7 print the plain value.
  if (DopCenRulesOn() && Ind <= 3) {
    const QString pct = FmtKolZero(4, 2, QStringLiteral("- "), b.snac(Ind));
    switch (DopCenRule(b.snac(Ind + 3))) {
      case 0: return fmt42(b.snac(Ind)) + QStringLiteral(" (фикс.)");
      case 1: return fmt42(DopCen(Ind)) + QStringLiteral(" (зак.цена +") + pct + QStringLiteral("%)");
      case 2: return fmt42(DopCen(Ind)) + QStringLiteral(" (учет.цена +") + pct + QStringLiteral("%)");
      default: return {};
    }
  }
  return fmt42(b.snac(Ind));
}

QString TBzElem::InfoString() const {
  const TBzElemMore& m = More();
  const TFormatSettings fs = DefaultFormatSettings();
  QString s;
  for (int i = 0; i < kInfoCount; ++i) {
    if (!(m.InfoKol[i] > 0)) continue;
    s += FmtKolZero(4, 2, QStringLiteral("- "), m.InfoKol[i]) + QStringLiteral(" * ") + FmtNumDash(4, 2, m.InfoCen[i]) +
         QStringLiteral(" (") + FormatDateTimeSettings(fs.ShortDateFormat, m.InfoDat[i], fs) + QStringLiteral(") # ");
  }
  // The cut is by length alone, so a long history may end in the middle of an entry.
  return s.left(255);
}

// Shows InfoCenZ as the main price and InfoCen in the brackets, where InfoString has the date.
QString TBzElem::InfoStringZ() const {
  const TBzElemMore& m = More();
  QString s;
  for (int i = 0; i < kInfoCount; ++i) {
    if (!(m.InfoKol[i] > 0)) continue;
    s += FmtKolZero(4, 2, QStringLiteral("- "), m.InfoKol[i]) + QStringLiteral(" * ") + FmtNumDash(4, 2, m.InfoCenZ[i]) +
         QStringLiteral(" (") + FmtNumDash(4, 2, m.InfoCen[i]) + QStringLiteral(") # ");
  }
  return s.left(255);
}

void TBzElem::ClearInfo() {
  // Without its own block the item reads the default one whose dates are
  // zeros: a list of the catalogue cleared makes no block an item.
  if (!more_.p) {
    resetDates_ = false;
    return;
  }
  // The block stays allocated and its Prim is kept; only the history is cleared.
  TBzElemMore& m = *more_.p;
  m.InfoKol.fill(0);
  m.InfoCen.fill(0);
  m.InfoCenZ.fill(0);
  m.InfoDat.fill(0);
}

double TBzElem::RubCenSel(double K) const { return RoundDig(globals().DigCen, CenSel * K); }

// Inverse of RubCenSel up to rounding: with two decimals, V 10 and K 3 store 3.33, and
// RubCenSel(3) then gives 9.99. A zero K leaves CenSel as it was.
void TBzElem::SetValCen(double K, double V) {
  if (isZero(K)) return;
  CenSel = RoundDig(globals().DigCen, V / K);
}

QString TBzElem::SpecName5() const { return globals().FlagSpecSort ? ArticleAfterDash(b.name5()) : b.name5(); }

QString TBzElem::Name6() const {
  const QString s = TrimCtl(b.name6());
  return s.isEmpty() ? codeText(b.model()) : s;
}

double TBzElem::Bonus() const {
  const double z = b.z_c(), p = b.p_c();
  if (isZero(z)) return 0;
  // Up to a ratio of 1.2 the bonus is 4% of the difference, above it 1.2% of z: for z 100, p 110
  // gives 0.4 and p 150 gives 1.2. A p below z makes it negative.
  return p / z <= 1.2 ? 0.04 * (p - z) : 0.012 * z;
}

// Pairs the names as Create03 does (model with nn, z_c with cz, p_c with cen). Selected quantities
// and prices take no part, so items of one card that differ only in selection have equal
// identities.
GoodsIdentity BazIdentity(const Baz& b) {
  GoodsIdentity g;
  g.nn = b.model();
  g.pst = b.ps();
  g.cz = b.z_c();
  g.cen = b.p_c();
  g.dtR = b.dat_r();
  g.cbut = b.cbut();
  g.dtPr = b.dt_pr();
  g.sek = b.sek();
  g.opt = b.opt();
  g.opt2 = b.opt2();
  g.opt3 = b.opt3();
  g.opt4 = b.opt4();
  g.orgCode = b.org_code();
  g.sizeCode = b.size_code();
  g.colorCode = b.color_code();
  g.lx = b.Lx();
  g.ly = b.Ly();
  g.lz = b.Lz();
  return g;
}

GoodsIdentity TBzElem::Identity() const { return BazIdentity(b); }

}  // namespace lmw
