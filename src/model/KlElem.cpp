/*
 * Builds three list elements from a client record: one holding the whole record and two that copy
 * only selected fields. The copies are taken once, so later changes to the record do not reach
 * them.
 */
#include "model/KlElem.h"

namespace lmw {

TKlElem TKlElem::Create(const Pk& kl0) {
  TKlElem e;
  e.kl = kl0;
  return e;
}

TKlElemOpt TKlElemOpt::Create(const Pk& kl0, bool FlagSG) {
  TKlElemOpt e;
  e.Kod = kl0.kod();
  e.Hh = kl0.hh();
  e.Gr = kl0.GrKod();
  e.Right = kl0.UserR();
  e.Name = kl0.name();
  e.Prim02 = kl0.okkod02();
  e.BarCode = kl0.barcode();
  e.INN = kl0.inn();
  e.UID = kl0.UID();
  e.MCode = kl0.MCode();
  e.MCode2 = kl0.MCode2();
  e.MCode3 = kl0.MCode3();
  e.MCode4 = kl0.MCode4();
  e.MCode5 = kl0.MCode5();
  e.DayOnCred = kl0.DayOnCred();
  e.CodeNet = kl0.CodeNet();
  e.CodeChan = kl0.CodeChan();
  e.CodeChan2 = kl0.CodeChan2();
  e.PSale = kl0.PSale();
  e.CarCode = kl0.CarCode();
  // Both arrays are filled for the same seven indexes, 0 to 6.
  for (int i = 0; i < 7; ++i) {
    e.CarCodeW[static_cast<size_t>(i)] = kl0.CarCodeW(i);
    e.FlagDayR[static_cast<size_t>(i)] = kl0.FlagDayR(i);
  }
  e.CellCode = kl0.CellCode();
  e.DocType = kl0.DocType();
  e.OrgCode = kl0.OrgCode();
  e.TTCode = kl0.TTCode();
  e.DogDate = kl0.DogDate();
  e.gE = kl0.gE();
  e.gN = kl0.gN();
  e.FlagBon = kl0.FlagBon();
  e.FlagDoc = kl0.FlagDoc();
  // Both ends count: with FlagSG set, codes 101 and 899 give true, while 100 and 900 give false.
  // Without FlagSG it is false for every code.
  e.FGrup = FlagSG && e.Kod >= 101 && e.Kod <= 899;
  return e;
}

TKlElemMid TKlElemMid::Create(const Pk& kl0) {
  TKlElemMid e;
  e.Kod = kl0.kod();
  e.Gr = kl0.GrKod();
  e.Name = kl0.name();
  e.Adress = kl0.adress();
  e.Inn = kl0.inn();
  return e;
}

}  // namespace lmw
