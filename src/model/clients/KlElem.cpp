/*
 * Copies counterparty cards between the stored record and the compact list items, field by field.
 * TKlElemOpt::Create takes a card apart and TKlElem::Create02 puts one together again, so a new
 * field has to be added to both or it is lost on the way there and back. Create02 starts from a
 * default Pk, and whatever it does not set keeps the default.
 */
#include "model/clients/KlElem.h"

namespace lmw {

TKlElem TKlElem::Create(const Pk& kl0) {
  TKlElem e;
  e.kl = kl0;
  return e;
}

TKlElem TKlElem::Create02(const TKlElemOpt& el) {
  TKlElem e;
  Pk& k = e.kl;
  k.setKod(el.Kod);
  k.setHh(el.Hh);
  k.setGrKod(el.Gr);
  k.setUserR(el.Right);
  k.setName(el.Name);
  k.setMCode(el.MCode);
  k.setMCode2(el.MCode2);
  k.setMCode3(el.MCode3);
  k.setMCode4(el.MCode4);
  k.setMCode5(el.MCode5);
  k.setDayOnCred(el.DayOnCred);
  k.setCodeNet(el.CodeNet);
  k.setCodeChan(el.CodeChan);
  k.setCodeChan2(el.CodeChan2);
  k.setPSale(el.PSale);
  k.setCarCode(el.CarCode);
  // The day index runs 0..6 on both sides; std::array does not check it, so the bound has to stay
  // equal to the size of CarCodeW and FlagDayR.
  for (int i = 0; i < 7; ++i) {
    k.setCarCodeW(i, el.CarCodeW[static_cast<size_t>(i)]);
    k.setFlagDayR(i, el.FlagDayR[static_cast<size_t>(i)]);
  }
  k.setCellCode(el.CellCode);
  k.setDocType(el.DocType);
  k.setOrgCode(el.OrgCode);
  k.setTTCode(el.TTCode);
  k.setDogDate(el.DogDate);
  k.setUID(el.UID);
  k.setGE(el.gE);
  k.setGN(el.gN);
  k.setFlagBon(el.FlagBon);
  k.setFlagDoc(el.FlagDoc);
  // Taken from the item, not worked out from the code again: the answer also depended on FlagSG,
  // which the item does not keep.
  e.FGrup = el.FGrup;
  return e;
}

TKlElem TKlElem::CreateIt() {
  TKlElem e;
  e.kl.setKod(-1);
  e.kl.setHh(-1);
  e.kl.setName(QStringLiteral("Итого :"));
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
  // Reads e.Kod, so it has to follow its assignment. With FlagSG set, codes 101 and 899 give true,
  // 100 and 1001 false; without it the result is false for any code.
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
