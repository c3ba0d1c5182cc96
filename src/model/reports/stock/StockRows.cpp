/*
 * Makes report rows from a goods card or a document line by copying fields, cutting texts to the
 * row's widths and leaving totals such as KolP or SaleKol at zero. A stock row instead keeps a
 * whole card, and its makers finish in tail(), which brings the card's name bytes and zero mip
 * values into a fixed form. Two helpers work on the raw name bytes, so a name can be handled
 * without building a QString.
 */
#include "model/reports/stock/StockRows.h"

#include <algorithm>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {
// The name field of a card: a length byte and up to 120 bytes.
constexpr int kNameOff = 612, kNameLen = 120;
}  // namespace

// Built once, on the first call, by decoding each byte to Unicode and encoding it back; later
// calls return the same table, so the pointer may be kept.
const unsigned char* cp1251RoundTrip() {
  static const auto table = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[size_t(i)] = static_cast<unsigned char>(cp::toCp1251(QChar(cp::kCp1251ToUnicode[i])));
    return t;
  }();
  return table.data();
}

// The result points into b's own bytes and has no terminator, so it is good only while b lives
// unchanged. A length byte of 200 is read as 120.
StoredName storedCardName(const Baz& b) {
  const unsigned char* d = b.data();
  return {d + kNameOff + 1, std::min<int>(d[kNameOff], kNameLen)};
}

TOstSpecElem TOstSpecElem::CreateNew(const Baz& bz) {
  TOstSpecElem e;
  e.b = bz;
  e.tail();
  return e;
}

// Resets the quantities, FDel and Info too, so a reused row carries nothing over from its former
// card.
void TOstSpecElem::AssignNew(const Baz& bz) {
  b = bz;
  tail();
}

// Fields not set here keep what a default Baz holds. The line's nn becomes the card's model, the
// same pairing the Create01 and Create02 makers rely on.
TOstSpecElem TOstSpecElem::CreateNew(const Prihod_2& tl) {
  TOstSpecElem e;
  Baz& b = e.b;
  b.setName(tl.name());
  b.setName2(tl.name2());
  b.setName3(tl.name3());
  b.setName4(tl.name4());
  b.setName5(tl.name5());
  b.setName6(tl.name6());
  b.setName7(tl.name7());
  b.setName8(tl.name8());
  b.setName_fs(tl.name_fs());
  b.setDat_r(tl.dt_r());
  b.setCbut(tl.cbut());
  b.setZ_c(tl.cz());
  b.setPs(tl.pst());
  b.setP_c(tl.cen());
  b.setMip(tl.kmp());
  b.setMip2(tl.kmp2());
  b.setS(tl.s());
  b.setModel(tl.nn());
  b.setPrv(tl.prv());
  for (int i = 1; i <= 7; ++i) {
    b.setSnac(i, tl.snac(i));
    b.setSnac2(i, tl.snac2(i));
  }
  b.setDsert(tl.dsert());
  b.setVol(tl.vol());
  b.setDt_pr(tl.dt_pr());
  b.setPnds(tl.pnds());
  b.setPakc(tl.pakc());
  b.setPnsp(tl.pnsp());
  b.setPpnds(tl.ppnds());
  b.setPpakc(tl.ppakc());
  b.setPpnsp(tl.ppnsp());
  b.setFbox(tl.fbox());
  b.setSek(tl.sek());
  b.setOpt(tl.opt());
  b.setOpt2(tl.opt2());
  b.setOpt3(tl.opt3());
  b.setOpt4(tl.opt4());
  b.setSn(tl.sn());
  b.setArt1(tl.art1());
  b.setArt2(tl.art2());
  b.setArt3(tl.art3());
  b.setSub_gr(tl.sub_gr());
  b.setTvUID(tl.tvUID());
  b.setOrg_code(tl.org_code());
  b.setSize_code(tl.size_code());
  b.setColor_code(tl.color_code());
  b.setFlag_price(true);
  b.setMin_kl(tl.min_kl());
  b.setLx(tl.Lx());
  b.setLy(tl.Ly());
  b.setLz(tl.Lz());
  b.setDat_real(tl.dat_real());
  b.setName61(tl.name61());
  b.setName62(tl.name62());
  b.setMip61(tl.mip61());
  b.setMip62(tl.mip62());
  b.setVb(tl.vb());
  // Last, because it corrects the mip values and the name just copied.
  e.tail();
  return e;
}

void TOstSpecElem::tail() {
  // What setName(name().left(120)) writes, without making the text: the
  // length cut to 120 and every byte as its round trip gives it.
  {
    // Writes straight into the card; byte 0 of the field is the length, so the text runs from 1 to
    // n and bytes past n stay as they were.
    unsigned char* d = b.data();
    const int n = std::min<int>(d[kNameOff], kNameLen);
    d[kNameOff] = static_cast<unsigned char>(n);
    const unsigned char* rt = cp1251RoundTrip();
    for (int i = 1; i <= n; ++i) d[kNameOff + i] = rt[d[kNameOff + i]];
  }
  KolPr = KolSale = KolReturn = 0;
  // Only an exact zero is replaced by 1; other values pass unchanged.
  if (b.mip() == 0) b.setMip(1);
  if (b.mip2() == 0) b.setMip2(1);
  FDel = false;
  Info.clear();
}

double TOstSpecElem::ProcNac() const {
  if (IsRowZero(b.z_c())) return 0;
  // With z_c 80 and p_c 100 this is 20 * 100 / 80 = 25; a p_c below z_c gives a negative percent.
  return R48((static_cast<long double>(b.p_c()) - b.z_c()) * 100 / b.z_c());
}

TOborotElem TOborotElem::CreateNew(const Prihod_2& tl) {
  TOborotElem e;
  e.NN = tl.nn();
  e.Sek = tl.sek();
  e.Name = tl.name().left(80);
  e.Mip = tl.kmp();
  return e;
}

TRepObVedGr TRepObVedGr::Create01(const Prihod_2& tl) {
  TRepObVedGr r;
  r.name = tl.name().left(120);
  r.nn = tl.nn();
  r.name5 = tl.name5().left(30);
  r.name7 = tl.name7().left(10);
  r.Gr = tl.s();
  r.Sek = tl.sek();
  return r;
}

// The card's counterpart of Create01: the same widths, with nn taken from the card's model.
TRepObVedGr TRepObVedGr::Create02(const Baz& b) {
  TRepObVedGr r;
  r.name = b.name().left(120);
  r.nn = b.model();
  r.name5 = b.name5().left(30);
  r.name7 = b.name7().left(10);
  r.Gr = b.s();
  r.Sek = b.sek();
  return r;
}

TRecTK TRecTK::Create01(int32_t KlCode, double nn) {
  TRecTK r;
  r.KlCode = KlCode;
  r.nn = nn;
  return r;
}

TRecMin TRecMin::Create(const QString& Name, double NN, int32_t SizeCode) {
  TRecMin r;
  r.Name = Name.left(80);
  r.NN = NN;
  r.SizeCode = SizeCode;
  return r;
}

// The sale price comes from the caller, not from the line.
TRepSORT TRepSORT::Create01(const Prihod_2& tl, double cen) {
  TRepSORT r;
  r.Name = tl.name().left(80);
  r.NN = tl.nn();
  r.Gr = tl.s();
  r.Pst = tl.pst();
  r.SaleCen = R48(cen);
  return r;
}

TRepSORT TRepSORT::Create02(const Baz& bz, double cen) {
  TRepSORT r;
  r.Name = bz.name().left(80);
  r.NN = bz.model();
  r.Gr = bz.s();
  r.Pst = bz.ps();
  r.SaleCen = R48(cen);
  return r;
}

// Rating and the per-client arrays K and D start at zero.
TRepDistrib TRepDistrib::Create(double NN, double Mip, const QString& Name, int32_t Gr, int32_t SizeCode,
                                int32_t Sek) {
  TRepDistrib r;
  r.NN = NN;
  r.Mip = Mip;
  r.Name = Name.left(80);
  r.Gr = Gr;
  r.SizeCode = SizeCode;
  r.Sek = Sek;
  return r;
}

TRecKol TRecKol::Create(double NN, const std::array<double, 101>& m01, const std::array<double, 101>& m02) {
  TRecKol r;
  r.NN = NN;
  r.m01 = m01;
  r.m02 = m02;
  return r;
}

// Each shorter overload works out one more argument and passes it on, so the row is filled in one
// place only.
TRepAlco TRepAlco::Create(const Prihod_2& tl) { return Create(tl, PackDateToDate(tl.dt_pr())); }

TRepAlco TRepAlco::Create(const Prihod_2& tl, TDateTime datP) { return Create(tl, datP, tl.name().left(100)); }

// The name is moved in uncut, so the caller must have limited it to 100 characters.
TRepAlco TRepAlco::Create(const Prihod_2& tl, TDateTime datP, QString name) {
  TRepAlco r;
  r.NN = tl.nn();
  r.Name = std::move(name);
  r.DatP = datP;
  r.Cen = tl.czg();
  r.Kol = tl.kol();
  r.SumSale = R48(static_cast<long double>(tl.kol()) * tl.czg());
  // With no client source set, the supplier name stays empty instead of failing.
  const KlientSource* k = klientSource();
  r.PostName = (k ? k->NameKS(tl.pst()) : QString()).left(24);
  return r;
}

// Uses the sum, not Cen, so it stays right for a row that has gathered several lines: sums 100 and
// 600 over quantities 10 and 30 give 700 / 40 = 17.5.
double TRepAlco::MedCen() const { return IsRowZero(Kol) ? 0 : DivR48(SumSale, Kol); }

}  // namespace lmw
