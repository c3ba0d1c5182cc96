#pragma once
// A posted sales invoice of 2024 with no lines: a walk reads its header as
// any other's, and it moves no figure.
#include <cstdint>

#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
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

// n such invoices of the 15th of March, numbered from first, appended to the
// data folder's invoices under the store's write lock.
inline void appendInvoicesOfNoLines(int n, int32_t first, int32_t kod) {
  const FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Naklad_1> invoices(fileTable().nz_a);
  invoices.open();
  for (int i = 0; i < n; ++i) invoices.append(invoiceOfNoLines(first + i, 15, 3, kod));
}

}  // namespace lmw::test
