// The store's windows connected as in the program: a lock that cannot be
// taken at once shows the wait window.
#include <gtest/gtest.h>

#include "store/ui/StoreUi.h"

namespace {
class StoreUiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { lmw::installStoreUi(); }
};
[[maybe_unused]] auto* const kStoreUi = ::testing::AddGlobalTestEnvironment(new StoreUiEnvironment);
}  // namespace
