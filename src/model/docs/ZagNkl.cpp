/*
 * Builds the rows of the document journals from stored headers. Each factory copies the record
 * whole into Rec and notes its position; all but the norms row also cut the party names and seed
 * the New... fields from the record's getters. From then on Rec and the New... fields are
 * independent: nothing here carries an edited value back into Rec.
 */
#include "model/docs/ZagNkl.h"

#include "base/Dates.h"
#include "base/Rounding.h"

namespace lmw {

namespace {
// Party names are kept to 50 characters.
QString party(const QString& s) { return s.left(50); }
}  // namespace

TZagPrh TZagPrh::CreateNew(const Prihod_1& NewRec, int32_t NewPos, double NewSum, const QString& NewStPl,
                           const QString& NewStSd, bool NewFlagM1, bool NewFlagM2, bool NewFlagM3) {
  TZagPrh z;
  z.Rec = NewRec;
  z.Pos = NewPos;
  z.Sum = StoreReal48(NewSum);
  z.StPl = party(NewStPl);
  z.StSd = party(NewStSd);
  z.NewProv = NewRec.prov();
  z.NewPrim = NewRec.prim();
  z.NewNSF = NewRec.dop_sf_n();
  z.NewNNK = NewRec.dop_nk_n();
  z.NewDSF = NewRec.sf_time();
  z.NewKurs = NewRec.kurs();
  z.NewPTime = NewRec.ptime();
  z.FlagM1 = NewFlagM1;
  z.FlagM2 = NewFlagM2;
  z.FlagM3 = NewFlagM3;
  return z;
}

// Reads everything from Rec, so it must run after Rec is assigned; otherwise the New... fields
// would hold an empty record's values. FlagWork, the FlagM and the FlagEDI fields are not touched.
void TZagNkl::SetCommon() {
  NewProv = Rec.prov();
  NewPTime = Rec.ptime();
  NewPrim = Rec.prim();
  NewPrim2 = Rec.prim2();
  NewNSF = Rec.dop_sf_n();
  NewDSF = Rec.sf_time();
  NewDatR = Rec.DatR();
  FlagEdit = FlagDel = false;
  MSum = 0;
  SbisInfo1.clear();
  SbisInfo2.clear();
  FlagSend = false;
  SbisCode = 0;
}

TZagNkl TZagNkl::CreateNew(const Naklad_1& NewRec, int32_t NewPos, double NewSum, double NewSumZ,
                           const QString& NewStPl, const QString& NewStSd, int32_t NewFlagWork, bool NewFlagM1,
                           bool NewFlagM2, bool NewFlagM3, bool NewFlagEDI, bool NewFlagEDI2) {
  // The 0 stands for NewSumNac and selects the seven-argument overload, which does the shared
  // work; the flags it does not take are set afterwards.
  TZagNkl z = CreateNew(NewRec, NewPos, NewSum, NewSumZ, 0, NewStPl, NewStSd);
  z.FlagWork = NewFlagWork;
  z.FlagM1 = NewFlagM1;
  z.FlagM2 = NewFlagM2;
  z.FlagM3 = NewFlagM3;
  z.FlagEDI = NewFlagEDI;
  z.FlagEDI2 = NewFlagEDI2;
  return z;
}

TZagNkl TZagNkl::CreateNew(const Naklad_1& NewRec, int32_t NewPos, double NewSum, double NewSumZ, double NewSumNac,
                           const QString& NewStPl, const QString& NewStSd) {
  TZagNkl z;
  z.Rec = NewRec;
  z.Pos = NewPos;
  // The sums keep full double precision here, while receipts and transfers pass theirs through
  // StoreReal48.
  z.Sum = NewSum;
  z.SumZ = NewSumZ;
  z.SumNac = NewSumNac;
  z.StPl = party(NewStPl);
  z.StSd = party(NewStSd);
  z.SetCommon();
  return z;
}

// Pos is 0 whatever the record's place in its file.
TZagNkl TZagNkl::CreateNew(const Naklad_1& NewRec) { return CreateNew(NewRec, 0, 0, 0, 0, QString(), QString()); }

// Computed from Rec at each call, so it follows the record.
TDateTime TZagNkl::GetDocDat() const { return EncodeDateSafe(Rec.d(), Rec.m(), Rec.g()); }

TZagVnk TZagVnk::CreateNew(const Vdok_1& NewRec, int32_t NewPos, double NewSum, const QString& NewStPl,
                           const QString& NewStSd) {
  TZagVnk z;
  z.Rec = NewRec;
  z.Pos = NewPos;
  z.Sum = StoreReal48(NewSum);
  z.StPl = party(NewStPl);
  z.StSd = party(NewStSd);
  // The date parts are copied unchecked, so an impossible date in the record reaches the editable
  // fields as it is.
  z.NewDay = NewRec.d();
  z.NewMonth = NewRec.m();
  z.NewYear = NewRec.g();
  z.NewProv = NewRec.prov();
  z.NewPrim = NewRec.prim();
  return z;
}

TZagNorm TZagNorm::CreateNew(const Work_1& NewRec, int32_t NewPos) {
  TZagNorm z;
  z.Rec = NewRec;
  z.Pos = NewPos;
  return z;
}

}  // namespace lmw
