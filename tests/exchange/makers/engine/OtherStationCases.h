#pragma once
// The second workstation of the manufacturer-report test programs: the
// cases of OtherStationCases.cpp, built into each of them, on the data
// folder named in LMW_MAKER_FOLDER. A run starts one of them once it holds
// the store's lock and checks it waits.
#include <gtest/gtest.h>

#include <functional>

#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw::test {

inline constexpr char kOtherStationFolder[] = "LMW_MAKER_FOLDER";

// A case of the other workstation and the word it says once its work is
// done.
struct OtherCase {
  const char* suite;
  const char* done;
};
// Writes a goods card under the write lock: waits for a run's read lock.
inline constexpr OtherCase kCardWrite{"DISABLED_OtherStationCardWriter", "written"};
// Reads the goods file under the read lock: waits only for a write lock.
inline constexpr OtherCase kCatalogueRead{"DISABLED_OtherStationCatalogueReader", "read"};

// A run's progress hook: at the run's first step, the lock held, starts
// the other's case and sees it wait, and wait again on a retry.
inline std::function<void(int, int, int, int)> startTheOtherInTheRun(OtherStation& other, OtherCase c) {
  return [&other, c, started = false](int, int, int, int) mutable {
    if (started) return;
    started = true;
    EXPECT_TRUE(flatStoreLockHeld());
    ASSERT_NO_FATAL_FAILURE(other.startWaiting(c.suite));
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting(c.done));  // the run still holds the lock
  };
}

inline qint64 goodsCards() {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  return baza.count();
}

}  // namespace lmw::test
