#pragma once
// A posted sales invoice of 2024 with no lines: a walk reads its header as
// any other's, and it moves no figure.
#include <cstdint>

#include "store/records/RecordsDocs.h"

namespace lmw::test {

inline Naklad_1 invoiceOfNoLines(int32_t n, int day, int month, int32_t kod) {
  Naklad_1 z;
  z.setN(n);
  z.setD(uint8_t(day));
  z.setM(uint8_t(month));
  z.setG(24);
  z.setKod(kod);
  z.setF1(true);
  z.setF2(true);
  return z;
}

}  // namespace lmw::test
