// The windows of the store and of the common procedures connected as in the
// program: the lock's wait window, the please-wait notice and the bell.
#include <gtest/gtest.h>

#include "common/ui/CommonUi.h"
#include "store/ui/StoreUi.h"

namespace {
class CommonUiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    lmw::installStoreUi();
    lmw::installCommonUi();
  }
};
[[maybe_unused]] auto* const kCommonUi = ::testing::AddGlobalTestEnvironment(new CommonUiEnvironment);
}  // namespace
