/*
 * Describes the journal records as fixed byte layouts: a field line gives the getter, the setter
 * and the offset, and for texts the length. A text of n characters takes n + 1 bytes, F64 takes 8,
 * R48 6, I32 4, and U8 and BOOL 1. Fields follow each other without padding, so many numbers sit
 * at unaligned offsets and are reached through the accessors. The assertions stop the build when a
 * size or a checked boundary no longer adds up. Moving a field or changing a length would make
 * existing files read wrongly.
 */
#pragma once
// Records of the journals kept in record files of the data folder, held
// whole by their journal items: powers of attorney and reconciliation acts
// (trust.dat, valid.dat), the invoice-merge log (flogunit.dat), the defects
// and orders journals (mreject.dat, mzakaz.dat), prepayments (mavans.dat),
// the retail sales log of the exchange server (nkl_log.dat), discount-card
// sales (dissale.dat) and route sheets (patharh.dat). Only the fields the
// program reads are named; the rest is carried byte for byte.
#include "store/records/RecordFields.h"

namespace lmw {

// The fields fill all 367 bytes. NamePlat, for example, starts at 32, takes 30 + 1 bytes and ends
// at 63, where KodDL begins.
struct TTrustRec : StoreRecord<367> {
  LMW_I32(n, setN, 0)
  LMW_F64(dat, setDat, 4)
  LMW_F64(datB, setDatB, 12)
  LMW_F64(datE, setDatE, 20)
  LMW_I32(KodPlat, setKodPlat, 28)
  LMW_STR(NamePlat, setNamePlat, 32, 30)
  LMW_I32(KodDL, setKodDL, 63)
  LMW_STR(NameDL, setNameDL, 67, 30)
  LMW_R48(DocSum, setDocSum, 98)
  LMW_I32(DocNom, setDocNom, 104)
  LMW_F64(DocDat, setDocDat, 108)
  LMW_I32(DNom1, setDNom1, 116)
  LMW_I32(Status, setStatus, 120)
  LMW_STR(Coment, setComent, 124, 100)
  LMW_STR(Coment2, setComent2, 225, 92)
  LMW_F64(FineSum, setFineSum, 318)
  LMW_U8(oper, setOper, 326)
  LMW_F64(s_time, setS_time, 327)
  LMW_U8(OrgCode, setOrgCode, 335)
  LMW_STR(OrgName, setOrgName, 336, 30)
};
// Besides the size, this checks the long texts: Coment from 124 takes 101 bytes up to Coment2 at
// 225, which takes 93 up to FineSum at 318. A changed length must be carried through every later
// offset.
static_assert(sizeof(TTrustRec) == 367 && 124 + 101 == 225 && 225 + 93 == 318 && 336 + 31 == TTrustRec::kSize);

// R1 to R5 are named by position only, but their bytes belong to the layout and must keep their
// places.
struct TLogUnit : StoreRecord<239> {
  LMW_F64(DT, setDT, 0)
  LMW_I32(OperCode, setOperCode, 8)
  LMW_I32(OldDocNom, setOldDocNom, 12)
  LMW_I32(NewDocNom, setNewDocNom, 16)
  LMW_I32(KlCode, setKlCode, 20)
  LMW_STR(KlName, setKlName, 24, 100)
  LMW_I32(R1, setR1, 125)
  LMW_I32(R2, setR2, 129)
  LMW_I32(R3, setR3, 133)
  LMW_STR(R4, setR4, 137, 50)
  LMW_STR(R5, setR5, 188, 50)
};
// Only the size is checked here. The last text, R5, starts at 188 and takes 51 bytes, which gives
// 239.
static_assert(sizeof(TLogUnit) == 239);

// The one-byte FlagDel at 4 puts DocDat at 5 and leaves the later numbers off their natural
// alignment. A plain struct with default padding would not match these bytes.
struct TRecReject : StoreRecord<610> {
  LMW_I32(Ind, setInd, 0)
  LMW_BOOL(FlagDel, setFlagDel, 4)
  LMW_F64(DocDat, setDocDat, 5)
  LMW_I32(DocNom, setDocNom, 13)
  LMW_I32(KlCode, setKlCode, 17)
  LMW_I32(Model, setModel, 21)
  LMW_STR(Name, setName, 25, 120)
  LMW_F64(Kol, setKol, 146)
  LMW_F64(ZCen, setZCen, 154)
  LMW_F64(RCen, setRCen, 162)
  LMW_I32(Gr, setGr, 170)
  LMW_I32(Code1, setCode1, 174)
  LMW_I32(Code2, setCode2, 178)
  LMW_STR(Prim1, setPrim1, 182, 100)
  LMW_STR(Prim2, setPrim2, 283, 100)
  LMW_STR(StDL, setStDL, 384, 100)
  LMW_STR(R2, setR2, 485, 100)
  LMW_F64(LastDat, setLastDat, 586)
  LMW_I32(Code3, setCode3, 594)
  LMW_I32(NormD, setNormD, 598)
  LMW_I32(Status, setStatus, 602)
  LMW_I32(DocT, setDocT, 606)
};
// Name ends at 25 + 121 = 146, where Kol starts, R2 ends at 586, where LastDat starts, and DocT
// closes the record at 610.
static_assert(sizeof(TRecReject) == 610 && 25 + 121 == 146 && 485 + 101 == 586 && 606 + 4 == TRecReject::kSize);

// The four texts ZName, ZTel, PName and PTel take 71 bytes each, from 627 up to TransDat at 911.
// Changing the length of one moves everything after it.
struct TRecZakaz : StoreRecord<1261> {
  LMW_I32(Ind, setInd, 0)
  LMW_BOOL(FlagDel, setFlagDel, 4)
  LMW_F64(DocDat, setDocDat, 5)
  LMW_STR(Name, setName, 13, 120)
  LMW_F64(Sum, setSum, 134)
  LMW_I32(DocNom, setDocNom, 142)
  LMW_I32(PayT, setPayT, 146)
  LMW_I32(PayS, setPayS, 150)
  LMW_I32(CodeCard, setCodeCard, 154)
  LMW_F64(OkDat, setOkDat, 158)
  LMW_I32(OkFlag, setOkFlag, 166)
  LMW_STR(Prim1, setPrim1, 170, 200)
  LMW_STR(Prim2, setPrim2, 371, 200)
  LMW_I32(TransT, setTransT, 572)
  LMW_STR(TransName, setTransName, 576, 50)
  LMW_STR(ZName, setZName, 627, 70)
  LMW_STR(ZTel, setZTel, 698, 70)
  LMW_STR(PName, setPName, 769, 70)
  LMW_STR(PTel, setPTel, 840, 70)
  LMW_F64(TransDat, setTransDat, 911)
  LMW_F64(TransTime, setTransTime, 919)
  LMW_STR(TransAdres, setTransAdres, 927, 200)
  LMW_I32(TransCall, setTransCall, 1128)
  LMW_I32(TransFlag, setTransFlag, 1132)
  LMW_I32(R1, setR1, 1136)
  LMW_I32(R2, setR2, 1140)
  LMW_STR(R3, setR3, 1144, 100)
  LMW_F64(R4, setR4, 1245)
  LMW_F64(R5, setR5, 1253)
};
// R3 ends at 1144 + 101 = 1245, where R4 starts, and R5 takes the last 8 bytes up to 1261.
static_assert(sizeof(TRecZakaz) == 1261 && 1144 + 101 == 1245 && 1253 + 8 == TRecZakaz::kSize);

// Each flag here is paired with its own date: FlagPrint with DatPrint, FlagCheck with DatCheck.
// The two flag bytes lie together at 868 and 869, before both dates.
struct TRecAvans : StoreRecord<1225> {
  LMW_I32(Ind, setInd, 0)
  LMW_STR(ID, setID, 4, 50)
  LMW_STR(SCode, setSCode, 55, 50)
  LMW_BOOL(FlagDel, setFlagDel, 106)
  LMW_F64(DocDat, setDocDat, 107)
  LMW_STR(NameT, setNameT, 115, 250)
  LMW_STR(Fio, setFio, 366, 250)
  LMW_STR(Tel, setTel, 617, 250)
  LMW_BOOL(FlagPrint, setFlagPrint, 868)
  LMW_BOOL(FlagCheck, setFlagCheck, 869)
  LMW_F64(DatPrint, setDatPrint, 870)
  LMW_F64(DatCheck, setDatCheck, 878)
  LMW_I32(Status, setStatus, 886)
  LMW_F64(DatStatus, setDatStatus, 890)
  LMW_I32(OperCode, setOperCode, 898)
  LMW_F64(Kol, setKol, 902)
  LMW_F64(Sum1, setSum1, 910)
  LMW_F64(Sum2, setSum2, 918)
  LMW_F64(SumAvans, setSumAvans, 926)
  LMW_F64(DatPost, setDatPost, 934)
  LMW_I32(R1, setR1, 942)
  LMW_I32(R2, setR2, 946)
  LMW_I32(R3, setR3, 950)
  LMW_I32(R4, setR4, 954)
  LMW_STR(R5, setR5, 958, 250)
  LMW_F64(R6, setR6, 1209)
  LMW_F64(R7, setR7, 1217)
};
// The checks follow the texts: ID ends at 55, Tel at 868 and R5 at 1209, each where the next field
// begins. R7 then ends the record at 1225.
static_assert(sizeof(TRecAvans) == 1225 && 4 + 51 == 55 && 617 + 251 == 868 && 958 + 251 == 1209 &&
              1217 + 8 == TRecAvans::kSize);

// Unlike the other records here, this one begins with texts and not with a number: Code1 at 0 and
// Code2 at 21 take 21 bytes each.
struct TNklLog : StoreRecord<548> {
  LMW_STR(Code1, setCode1, 0, 20)
  LMW_STR(Code2, setCode2, 21, 20)
  LMW_STR(NameT, setNameT, 42, 120)
  LMW_F64(Count, setCount, 163)
  LMW_F64(RCen, setRCen, 171)
  LMW_F64(UCen, setUCen, 179)
  LMW_F64(SCen, setSCen, 187)
  LMW_F64(ZCen, setZCen, 195)
  LMW_I32(WorkCode, setWorkCode, 203)
  LMW_STR(UID, setUID, 207, 50)
  LMW_BOOL(FlagLoad, setFlagLoad, 258)
  LMW_F64(Dat, setDat, 259)
  LMW_I32(DocNom, setDocNom, 267)
  LMW_I32(KlCode, setKlCode, 271)
  LMW_STR(KlName, setKlName, 275, 120)
  LMW_I32(CardNom, setCardNom, 396)
  LMW_I32(CardType, setCardType, 400)
  LMW_I32(CardProc, setCardProc, 404)
  LMW_STR(CodeTT, setCodeTT, 408, 10)
  LMW_STR(Prim, setPrim, 419, 120)
  LMW_F64(DatWork, setDatWork, 540)
};
static_assert(sizeof(TNklLog) == 548 && 42 + 121 == 163 && 275 + 121 == 396 && 419 + 121 == 540 &&
              540 + 8 == TNklLog::kSize);

// The layout closes with a single flag byte, FlagLoad at 218, so the size is the odd number 219.
struct TDisSale : StoreRecord<219> {
  LMW_I32(ID, setID, 0)
  LMW_I32(number, setNumber, 4)
  LMW_I32(typecard, setTypecard, 8)
  LMW_STR(code_shop, setCode_shop, 12, 10)
  LMW_F64(dat, setDat, 23)
  LMW_I32(docum, setDocum, 31)
  LMW_STR(name, setName, 35, 120)
  LMW_STR(code1, setCode1, 156, 20)
  LMW_STR(code2, setCode2, 177, 20)
  LMW_F64(count, setCount, 198)
  LMW_F64(sum, setSum, 206)
  LMW_I32(proc, setProc, 214)
  LMW_BOOL(FlagLoad, setFlagLoad, 218)
};
// The strict comparison leaves room for that byte: proc ends at 214 + 4 = 218, one below the size.
static_assert(sizeof(TDisSale) == 219 && 214 + 4 < TDisSale::kSize);

struct TRecPath : StoreRecord<1448> {
  // This count is part of the file format: 250 numbers of 4 bytes from offset 448 make up the end
  // of the 1448 bytes. Another value fails the assertion below.
  static constexpr int kNkItems = 250;
  LMW_I32(Ind, setInd, 0)
  LMW_BOOL(FlagDel, setFlagDel, 4)
  LMW_F64(Dat, setDat, 5)
  LMW_I32(CodeGZ, setCodeGZ, 13)
  LMW_I32(CodeCar, setCodeCar, 17)
  LMW_I32_ARRAY(NkItemsOld, setNkItemsOld, 21, 1, 63)  // the invoice list of the older format
  LMW_I32(FCode, setFCode, 273)
  LMW_F64(Sum, setSum, 277)
  LMW_F64(SumZ, setSumZ, 285)
  LMW_F64(Path, setPath, 293)
  LMW_F64(Cost, setCost, 301)
  LMW_U8(oper, setOper, 309)
  LMW_F64(s_time, setS_time, 310)
  LMW_I32(CodeCarT, setCodeCarT, 318)
  LMW_I32(CodeTeam, setCodeTeam, 322)
  float SumVol() const { return this->raw.f32(326); }
  // SumVol is a 4-byte float at 326..329, ending where CarNum starts, and has its accessors
  // written out. A double loses precision when it is stored here, to about seven significant
  // digits.
  void setSumVol(float v) { this->raw.setF32(326, v); }
  LMW_STR(CarNum, setCarNum, 330, 50)
  LMW_STR(TrendName, setTrendName, 381, 50)
  LMW_F64(Cost2, setCost2, 432)
  LMW_F64(SumMip2, setSumMip2, 440)
  LMW_I32_ARRAY(NkItems, setNkItems, 448, 1, kNkItems)  // invoice numbers; 0 or less: empty
};
// Both invoice lists are checked: the older one, 63 numbers from 21, ends at 273 where FCode
// starts, and the newer one ends the record.
static_assert(sizeof(TRecPath) == 1448 && 21 + 63 * 4 == 273 && 381 + 51 == 432 && 448 + 250 * 4 == TRecPath::kSize);

}  // namespace lmw
