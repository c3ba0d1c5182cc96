#pragma once
// The check that a walk looks at its files where the store's mappings hold
// them, for the walks that read a few fields of each record in place of a
// copy: the bytes read a later run, and the same result read the ordinary
// way.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <functional>
#include <string>

#include "support/ProcIo.h"
#include "support/SharedState.h"

namespace lmw::test {

// run() once, from which the mappings are kept; a second run reads fewer
// than half of filesBytes (the bytes of the files it would copy) and gives
// the same, and so does a run with mappings refused. The first run's result,
// for the caller to hold to what it must show.
inline std::string expectLooksWhereTheyLie(qint64 filesBytes, const std::function<std::string()>& run) {
  const std::string first = run();
  const long long before = bytesReadSoFar();
  EXPECT_GE(before, 0) << "/proc/self/io gives no count of the bytes read";
  const std::string mapped = run();
  if (before >= 0) {
    EXPECT_LT(bytesReadSoFar() - before, filesBytes / 2) << "the files read rather than looked at";
  }
  EXPECT_EQ(mapped, first);
  const ScopedRefusedMappings refused;
  EXPECT_EQ(run(), mapped);
  return first;
}

}  // namespace lmw::test
