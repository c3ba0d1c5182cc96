#pragma once
// The header of a new, unsaved invoice of 15.03.24 to the one-off client on
// account 0, as the save and post tests start from.
#include "store/records/RecordsDocs.h"

namespace lmw::test {

inline Naklad_1 newInvoiceHeader(int32_t n, int32_t lastWork = 0) {
  Naklad_1 z;
  z.setN(n);
  z.setKod(1001);
  z.setD(15);
  z.setM(3);
  z.setG(24);
  z.setKurs(1);
  z.setLastWork(lastWork);
  return z;
}

}  // namespace lmw::test
