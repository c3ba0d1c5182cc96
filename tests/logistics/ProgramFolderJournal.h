#pragma once
// The processing journal of the program-made folder's two days (14 and
// 15.03.24), loaded at noon of the second as its window loads it.
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "logistics/NStep.h"

namespace lmw::test {

inline TDateTime folderNoon() { return EncodeDateSafe(15, 3, 24) + 12.0 / 24; }

inline TNStep folderJournal() {
  TNStep j;
  j.datb = EncodeDateSafe(14, 3, 24);
  j.date = EncodeDateSafe(16, 3, 24);
  j.Load(folderNoon());
  return j;
}

// The journal row of invoice n.
inline size_t journalRow(const TNStep& j, int32_t n) {
  for (size_t i = 0; i < j.Rows.size(); ++i)
    if (j.Rows[i].Rec.n() == n) return i;
  ADD_FAILURE() << "no invoice " << n;
  return 0;
}

}  // namespace lmw::test
