#pragma once
// The operator record of the operator file (tab.dat): one operator or access
// template. Kod is the operator's code (negative for a deleted one); a
// template has Gr equal to its own code up to the sign.
#include "store/records/RecordFields.h"

namespace lmw {

struct TProt : StoreRecord<312> {
  LMW_U8(_Kod, set_Kod, 0)
  LMW_U8(Sec, setSec, 1)
  LMW_STR(Name, setName, 2, 20)
  LMW_STR(PassW, setPassW, 23, 20)
  uint32_t UserRight() const { return raw.u32(44); }
  void setUserRight(uint32_t v) { raw.setU32(44, v); }
  LMW_STR(DopUR, setDopUR, 48, 255)
  LMW_I32(Kod, setKod, 304)
  LMW_I32(Gr, setGr, 308)
};
static_assert(sizeof(TProt) == 312 && 48 + 256 == 304 && 308 + 4 == TProt::kSize);

}  // namespace lmw
