#pragma once
// Records of the shared logs: the form-opening log (flog.dat),
// report runs (flogrep.dat), markup warnings (fwarn.dat), the journal of user actions and
// the automatic-order log.
#include "base/dates/DateTime.h"
#include "store/records/RecordFields.h"

namespace lmw {

// Report-run log: the fields of the form log at the same offsets, then the action flag and a text.
struct TLogRep : StoreRecord<176> {
  LMW_F64(DT, setDT, 0)
  LMW_I32(OperCode, setOperCode, 8)
  LMW_I32(WorkP, setWorkP, 12)
  LMW_I32(Code, setCode, 16)
  LMW_STR(Prim, setPrim, 20, 50)
  LMW_I32(FWork, setFWork, 71)
  LMW_STR(Info, setInfo, 75, 100)
};
static_assert(sizeof(TLogRep) == 176 && 75 + 101 == TLogRep::kSize);

// One markup-control warning.
struct TWarn : StoreRecord<131> {
  LMW_I32(DocType, setDocType, 0)
  LMW_I32(DocNom, setDocNom, 4)
  LMW_I32(SdKod, setSdKod, 8)
  LMW_I32(PlKod, setPlKod, 12)
  LMW_F64(DocDate, setDocDate, 16)
  LMW_I32(OperCode, setOperCode, 24)
  LMW_I32(WarnType, setWarnType, 28)
  LMW_R48(NN, setNN, 32)
  LMW_STR(Name, setName, 38, 80)
  LMW_R48(Kol, setKol, 119)
  LMW_R48(Proc, setProc, 125)
};
static_assert(sizeof(TWarn) == 131 && 38 + 81 == 119 && 125 + 6 == TWarn::kSize);

// One entry of the journal of user actions.
struct TReason : StoreRecord<147> {
  LMW_I32(DocType, setDocType, 0)
  LMW_I32(WorkType, setWorkType, 4)
  LMW_I32(DocNom, setDocNom, 8)
  LMW_I32(SdKod, setSdKod, 12)
  LMW_I32(PlKod, setPlKod, 16)
  LMW_R48(Sum, setSum, 20)
  LMW_F64(Date, setDate, 26)
  LMW_F64(DocDate, setDocDate, 34)
  LMW_I32(OperCode, setOperCode, 42)
  LMW_STR(SReason, setSReason, 46, 100)
};
static_assert(sizeof(TReason) == 147 && 46 + 101 == TReason::kSize);

// One order of the automatic-order log.
struct TLogPPC : StoreRecord<563> {
  LMW_F64(DT, setDT, 0)
  LMW_I32(OperCode, setOperCode, 8)
  LMW_I32(DocNom, setDocNom, 12)
  LMW_I32(KlCode, setKlCode, 16)
  LMW_STR(KlName, setKlName, 20, 100)
  LMW_R48(SumZ, setSumZ, 121)
  LMW_R48(SumDoc, setSumDoc, 127)
  LMW_R48(ProcSale, setProcSale, 133)
  LMW_STR(Prim, setPrim, 139, 250)
  LMW_STR(UID, setUID, 390, 50)
  LMW_I32(Status, setStatus, 441)
  LMW_I32(OrgCode, setOrgCode, 445)
  LMW_I32(ID, setID, 449)
  LMW_I32(R2, setR2, 453)
  LMW_I32(R3, setR3, 457)
  LMW_STR(R4, setR4, 461, 50)
  LMW_STR(R5, setR5, 512, 34)
  LMW_F64(DT1, setDT1, 547)
  LMW_F64(DT2, setDT2, 555)
};
static_assert(sizeof(TLogPPC) == 563 && 139 + 251 == 390 && 512 + 35 == 547 && 555 + 8 == TLogPPC::kSize);

// One record of "flog.dat"; the file has no header and records follow in
// time order.
class TLog {
 public:
  static constexpr int kSize = 71;
  static constexpr int kPrimLen = 50;
  rec::Bytes<kSize> b;

  TDateTime DT() const { return b.f64(0); }
  void SetDT(TDateTime v) { b.setF64(0, v); }
  int32_t OperCode() const { return b.i32(8); }
  void SetOperCode(int32_t v) { b.setI32(8, v); }
  int32_t WorkP() const { return b.i32(12); }
  void SetWorkP(int32_t v) { b.setI32(12, v); }
  int32_t Code() const { return b.i32(16); }
  void SetCode(int32_t v) { b.setI32(16, v); }
  QString Prim() const { return b.str(20, kPrimLen); }
  void SetPrim(const QString& s) { b.setStr(20, kPrimLen, s); }
};
static_assert(sizeof(TLog) == TLog::kSize);

}  // namespace lmw
