#pragma once
// The card Pk of every party named by a code: counterparties and their
// groups (klient.dat), accounting accounts and own organisations (bz_pk.dat).
// A card lives in the slot equal to its code.
#include "store/records/RecordFields.h"

namespace lmw {

struct Pk : StoreRecord<1882> {
  LMW_I16(_kod, set_kod, 0)
  LMW_I16(_hh, set_hh, 2)
  LMW_STR(name, setName, 4, 100)
  LMW_STR(bank, setBank, 105, 100)
  LMW_STR(adress, setAdress, 206, 100)
  LMW_STR(rs, setRs, 307, 20)
  LMW_STR(krs, setKrs, 328, 20)
  LMW_STR(bik, setBik, 349, 20)
  LMW_STR(tel, setTel, 370, 20)
  LMW_STR(kpp, setKpp, 391, 20)
  LMW_STR(inn, setInn, 412, 20)
  LMW_STR(okkod01, setOkkod01, 433, 100)
  LMW_I32(UserR, setUserR, 534)
  LMW_I16(_GrKod, set_GrKod, 538)
  LMW_I32(MCode, setMCode, 540)
  LMW_I32(DayOnCred, setDayOnCred, 544)
  LMW_I32(CodeNet, setCodeNet, 548)
  LMW_R48(PSale, setPSale, 552)
  LMW_I32(CarCode, setCarCode, 558)
  LMW_I32(CellCode, setCellCode, 562)
  LMW_I32(DocType, setDocType, 566)
  LMW_I32(MCode2, setMCode2, 570)
  LMW_I32(MCode3, setMCode3, 574)
  LMW_STR(okkod02, setOkkod02, 578, 100)
  LMW_I32(OrgCode, setOrgCode, 679)
  LMW_F64(DogDate, setDogDate, 683)
  LMW_STR(FullName, setFullName, 691, 100)
  LMW_STR(DopName, setDopName, 792, 100)
  LMW_STR(DopAdres, setDopAdres, 893, 100)
  LMW_STR(Prim3, setPrim3, 994, 100)
  LMW_STR(UID, setUID, 1095, 20)
  LMW_STR(DopRs, setDopRs, 1116, 20)
  LMW_STR(DopKrs, setDopKrs, 1137, 20)
  LMW_STR(DopBik, setDopBik, 1158, 20)
  LMW_STR(DopTel, setDopTel, 1179, 20)
  LMW_STR(DopKpp, setDopKpp, 1200, 20)
  LMW_STR(DopInn, setDopInn, 1221, 20)
  LMW_STR(DopBank, setDopBank, 1242, 100)
  LMW_I32(TTCode, setTTCode, 1343)
  LMW_F64(gN, setGN, 1347)
  LMW_F64(gE, setGE, 1355)
  LMW_I32_ARRAY(CarCodeW, setCarCodeW, 1363, 0, 7)
  LMW_BOOL(FlagBon, setFlagBon, 1391)
  LMW_I32(R1, setR1, 1392)
  LMW_I32(CodeChan2, setCodeChan2, 1396)
  LMW_I32(CodeChan, setCodeChan, 1400)
  LMW_BOOL_ARRAY(FlagDayR, setFlagDayR, 1404, 0, 7)  // Monday first
  LMW_STR(telefon, setTelefon, 1411, 50)
  LMW_STR(email, setEmail, 1462, 50)
  LMW_STR(barcode, setBarcode, 1513, 50)
  LMW_I32(kod, setKod, 1564)
  LMW_I32(hh, setHh, 1568)
  LMW_STR(OKPO, setOKPO, 1572, 25)
  LMW_STR(OGRN, setOGRN, 1598, 25)
  LMW_STR(OKPD, setOKPD, 1624, 25)
  LMW_STR(DopOKPO, setDopOKPO, 1650, 25)
  LMW_STR(DopOGRN, setDopOGRN, 1676, 25)
  LMW_STR(DopOKPD, setDopOKPD, 1702, 25)
  LMW_F64(DogDateBegin, setDogDateBegin, 1728)
  LMW_STR(DogNum, setDogNum, 1736, 20)
  LMW_I32(MCode4, setMCode4, 1757)
  LMW_I32(MCode5, setMCode5, 1761)
  LMW_I32(FlagDoc, setFlagDoc, 1765)
  LMW_I32(GrKod, setGrKod, 1769)
  LMW_I32(MinSum, setMinSum, 1773)
  LMW_I32(R5, setR5, 1777)
  LMW_STR(PrcName, setPrcName, 1781, 100)

  // The empty card: code -1, numbers 0, texts empty, every delivery day on.
  static Pk empty() {
    Pk p;
    p.setKod(-1);
    for (int i = 0; i < 7; ++i) p.setFlagDayR(i, true);
    return p;
  }
  bool isFree() const { return kod() == -1; }
};
static_assert(sizeof(Pk) == 1882 && 1781 + 101 == Pk::kSize);

// Bits of Pk::FlagDoc.
enum PkFlagDoc : int32_t {
  PkDocFounding = 1,
  PkDocDirectors = 2,
  PkDocTax = 4,
  PkDocLease = 8,
  PkDocTitle = 16,
  PkDocLimitControl = 32,
  PkDocNotUsed = 64,
  PkDocEdo = 128,
  PkDocEdoPlus = 256,
};

// Slots of the card files.
inline constexpr int kFirstClientGroup = 101;      // klient.dat: groups 101..999
inline constexpr int kFirstClient = 1001;          // klient.dat: counterparties from 1001
inline constexpr int kAccountSlots = 101;          // bz_pk.dat: accounts 0..100
inline int orgSlot(int org) { return org + 100; }  // bz_pk.dat: organisation N in slot N + 100

}  // namespace lmw
