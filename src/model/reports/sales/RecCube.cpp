/*
 * Builds the rows of the cross-tab analyses and computes the derived figures of a cell. The static
 * factories go through Cell and fill, while the public constructor sets the same fields directly
 * for callers that already hold the texts. Kol, SumZ and Sum stay zero for the report to
 * accumulate. A field added to the row has to be set in both fill and the constructor.
 */
#include "model/reports/sales/RecCube.h"

#include <utility>

#include "base/text/StrUtils.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "model/ShortText.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {

constexpr int kRecCubeName = 80;


}  // namespace

// Makes several directory lookups per buyer, so a run over many lines of one buyer should keep the
// result and pass it on.
TRecCube::Buyer TRecCube::BuyerOf(int32_t CodeKl_) {
  Buyer b;
  b.CodeKl = CodeKl_;
  b.NameKl = lmw::NameKl(CodeKl_, false).left(kRecCubeName);
  b.GrKl = GrupKl(CodeKl_);
  b.NameGrKl = lmw::NameKl(b.GrKl, false).left(kRecCubeName);
  return b;
}

TRecCube TRecCube::Cell(const Prihod_2& tl, int32_t gr, const Buyer& buyer, int32_t docNom) {
  TRecCube r = Cell(tl, gr, buyer, docNom, tl.name().left(kRecCubeName));
  // The name is looked up by Gr, so this has to follow the fill that sets it.
  r.SetGrName();
  return r;
}

TRecCube TRecCube::Cell(const Prihod_2& tl, int32_t gr, const Buyer& buyer, int32_t docNom, const QString& name) {
  TRecCube r;
  r.fill(tl, gr, buyer, docNom, name);
  return r;
}

void TRecCube::fill(const Prihod_2& tl, int32_t gr, const Buyer& buyer, int32_t docNom, QString name) {
  NN = TruncInt32(tl.nn());
  Gr = gr;
  CodeKl = buyer.CodeKl;
  NameKl = buyer.NameKl;
  GrKl = buyer.GrKl;
  NameGrKl = buyer.NameGrKl;
  DocNom = docNom;
  Mip = tl.kmp();
  Mip2 = tl.kmp2();
  Name = std::move(name);
}

TRecCube TRecCube::CreateNul(const Prihod_2& tl, int32_t CodeKl_, int32_t DocNom_) {
  return Cell(tl, tl.s(), BuyerOf(CodeKl_), DocNom_);
}

TRecCube TRecCube::CreateNul(const Prihod_2& tl, const Buyer& buyer, int32_t DocNom_) {
  return Cell(tl, tl.s(), buyer, DocNom_);
}

// Nothing is looked up or converted here: nn must already be the truncated goods code, and the
// group name must belong to tl.s(), since neither is checked.
TRecCube::TRecCube(const Prihod_2& tl, int32_t nn, const Buyer& buyer, int32_t DocNom_, QString name,
                   const QString& grupName)
    : NN(nn),
      Gr(tl.s()),
      CodeKl(buyer.CodeKl),
      GrKl(buyer.GrKl),
      DocNom(DocNom_),
      Mip(tl.kmp()),
      Mip2(tl.kmp2()),
      Name(std::move(name)),
      GrupName(grupName),
      NameKl(buyer.NameKl),
      NameGrKl(buyer.NameGrKl) {}

// Gr carries the facet number here instead of the goods group, so SetFacetName is the setter that
// reads the matching list.
TRecCube TRecCube::CreateNulFacet(const Prihod_2& tl, int32_t CodeKl_, int32_t DocNom_) {
  return Cell(tl, tl.sub_gr(), BuyerOf(CodeKl_), DocNom_);
}

TRecCube TRecCube::CreateNulFacetM(const Prihod_2& tl, int32_t CodeKl_, int32_t DocNom_) {
  TRecCube r = Cell(tl, tl.sub_gr(), BuyerOf(CodeKl_), DocNom_);
  // The full name replaces the one BuyerOf found, because the marks tested below are looked for in
  // the full name.
  r.NameGrKl = FullNameKS(r.GrKl).left(kRecCubeName);
  if (TrimCtl(r.NameGrKl) == QLatin1String("==") || TrimCtl(r.NameGrKl) == QLatin1String("==2==")) {
    // The buyer's card is read just for marked groups, which spares the other rows this lookup.
    const Pk buyer = AttrKS(CodeKl_);
    if (TrimCtl(r.NameGrKl) == QLatin1String("==")) r.NameGrKl = buyer.FullName().left(kRecCubeName);
    // The field is tested again after the first replacement, so a buyer whose own full name is
    // "==2==" also ends up with the note.
    if (TrimCtl(r.NameGrKl) == QLatin1String("==2==")) r.NameGrKl = buyer.okkod01().left(kRecCubeName);
  }
  return r;
}

void TRecCube::SetGrName() { GrupName = ListEntryName(namedLists().GrupNames, Gr); }
void TRecCube::SetClusterName() { GrupName = ListEntryName(namedLists().ClusterNames, Gr); }
void TRecCube::SetFacetName() { GrupName = ListEntryName(namedLists().FacetNames, Gr); }

// Sales of 150 on a cost of 120 leave a markup of 30, which is 25 percent of cost.
double TCubeCell::ItProc() const { return PercentR48(static_cast<long double>(ItSum) - ItSumZ, ItSumZ); }
// With 12 to a pack, a quantity of 24 gives 2 packages; a zero pack size returns the quantity
// itself and avoids the division.
double TCubeCell::ItMip() const { return IsRowZero(Mip) ? ItKol : R48(static_cast<long double>(ItKol) / Mip); }
double TCubeCell::ItMip2() const { return R48(static_cast<long double>(ItKol) * Mip2); }

TRecCubM TRecCubM::CreateNul(const Prihod_2& tl, TDateTime Dat_) {
  TRecCubM r;
  r.NN = TruncInt32(tl.nn());
  r.Dat = Dat_;
  return r;
}

TRecGridTP TRecGridTP::CreateNul(int32_t NewCodeKl, double NewNN) {
  TRecGridTP r;
  r.NN = R48(NewNN);
  r.CodeKl = NewCodeKl;
  // Units of 1 keep a quantity unchanged when it is divided by the pack or multiplied by the
  // weight, until real values are set.
  r.Mip = 1;
  r.Mip2 = 1;
  return r;
}

}  // namespace lmw
