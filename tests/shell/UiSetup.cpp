// The shell's windows connected as in the program: the store's wait window,
// the common procedures' windows and the shell's registrations.
#include <gtest/gtest.h>

#include "common/ui/CommonUi.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/ShellWindows.h"
#include "store/ui/StoreUi.h"

namespace {
class ShellUiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    lmw::installStoreUi();
    lmw::installCommonUi();
    lmw::shell::registerShellWindows(lmw::shell::windowRegistry());
  }
};
[[maybe_unused]] auto* const kShellUi = ::testing::AddGlobalTestEnvironment(new ShellUiEnvironment);
}  // namespace
