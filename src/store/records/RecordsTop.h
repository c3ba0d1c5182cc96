#pragma once
// One typical money operation ("atopn.top" of the forms folder); the older
// file "acctop.top" holds the first 77 bytes of each record, up to KodGrPol.
#include "store/records/RecordFields.h"

namespace lmw {

struct TTopRec : StoreRecord<105> {
  static constexpr int kOldSize = 77;

  LMW_I32(n, setN, 0)
  LMW_STR(Name, setName, 4, 40)
  LMW_I32(CodeSdal, setCodeSdal, 45)
  LMW_I32(CodePol, setCodePol, 49)
  LMW_I32(KodShSdal, setKodShSdal, 53)
  LMW_I32(KodKlSdal, setKodKlSdal, 57)
  LMW_I32(KodGrSdal, setKodGrSdal, 61)
  LMW_I32(KodShPol, setKodShPol, 65)
  LMW_I32(KodKlPol, setKodKlPol, 69)
  LMW_I32(KodGrPol, setKodGrPol, 73)
  LMW_I32(CodeOrg, setCodeOrg, 77)
  LMW_I32(CodeProv, setCodeProv, 81)
  LMW_I32(R1, setR1, 85)
  LMW_I32(R2, setR2, 89)
  LMW_I32(R3, setR3, 93)
  LMW_I32(R4, setR4, 97)
  LMW_I32(R5, setR5, 101)
};
static_assert(sizeof(TTopRec) == 105 && 101 + 4 == TTopRec::kSize && 73 + 4 == TTopRec::kOldSize);

}  // namespace lmw
